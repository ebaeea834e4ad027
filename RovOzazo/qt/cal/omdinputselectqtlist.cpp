// The food and exercise lists of the chooser, which the calorie main window
// uses for its own lists too.
#include "omdinputselectqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdinputtarget.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr double C_NoBlank = std::numeric_limits<double>::max();

// The background of a rating; rating 0 and unknown ratings keep the default.
bool rating_colour(int rating, QColor& colour)
{
    switch (rating) {
    case 1:
        colour = QColor(200, 255, 200);
        return true;
    case 2:
        colour = QColor(255, 200, 200);
        return true;
    case 3:
        colour = QColor(100, 255, 100);
        return true;
    case 4:
        colour = QColor(255, 100, 100);
        return true;
    default:
        return false;
    }
}

// The rating backgrounds of one fill, made once: the rows share them
// instead of each cell making its own brush.
class RatingBrushes
{
public:
    RatingBrushes()
    {
        for (int rating = 0; rating < C_Ratings; ++rating) {
            QColor colour;
            m_set[rating] = rating_colour(rating, colour);
            if (m_set[rating]) {
                m_brush[rating] = QBrush(colour);
            }
        }
    }
    void paint(QTreeWidgetItem& row, int column, int rating) const
    {
        if (rating >= 0 && rating < C_Ratings && m_set[rating]) {
            row.setBackground(column, m_brush[rating]);
        } else if (row.data(column, Qt::BackgroundRole).isValid()) {
            // A kept row loses the colour of its earlier rating.
            row.setData(column, Qt::BackgroundRole, QVariant());
        }
    }

private:
    static constexpr int C_Ratings = 5;
    QBrush m_brush[C_Ratings];
    bool m_set[C_Ratings] = {};
};

// The texts of one fill, one QString per distinct value: amounts, serving
// names, sizes and units repeat across a long list, and a cell that shares
// the text of an earlier one spares its formatting, its conversion and its
// allocation. A slot holds the last value that hashed to it, so a list of
// all-different values costs one look per cell and the memo stays small.
class SharedTexts
{
public:
    // Room for about one text per row, up to a few thousand.
    explicit SharedTexts(std::size_t rows)
    {
        while (m_mask + 1 < rows && m_mask + 1 < C_MostSlots) {
            m_mask = m_mask * 2 + 1;
        }
        m_numbers.resize(m_mask + 1);
        m_texts.resize(m_mask + 1);
    }

    // The text of `value` made by `make`, held as a cell holds it; `code`
    // tells apart the ways of making it (one per column). Keyed by the
    // bits, so -0 keeps its sign.
    template <typename Make> const QVariant& number(double value, int code, const Make& make)
    {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof value, "a double is 64 bits");
        std::memcpy(&bits, &value, sizeof bits);
        const std::uint64_t key = bits ^ (static_cast<std::uint64_t>(code) * C_Mix);
        Number& slot = m_numbers[slot_of(key)];
        if (!slot.used || slot.bits != bits || slot.code != code) {
            slot.text = make();
            slot.bits = bits;
            slot.code = code;
            slot.used = true;
        }
        return slot.text;
    }
    const QString& text(const std::string& value)
    {
        Text& slot = m_texts[slot_of(std::hash<std::string>()(value))];
        if (!slot.used || slot.value != value) {
            slot.text = QString::fromStdString(value);
            slot.value = value;
            slot.used = true;
        }
        return slot.text;
    }

private:
    static constexpr std::size_t C_MostSlots = 4096;
    static constexpr std::uint64_t C_Mix = 0x9E3779B97F4A7C15ULL;
    std::size_t slot_of(std::uint64_t key) const
    {
        key ^= key >> 29;
        key *= C_Mix;
        return static_cast<std::size_t>(key >> 40) & m_mask;
    }
    struct Number {
        std::uint64_t bits = 0;
        int code = 0;
        bool used = false;
        QVariant text;
    };
    struct Text {
        std::string value;
        bool used = false;
        QString text;
    };
    std::size_t m_mask = 63;
    std::vector<Number> m_numbers;
    std::vector<Text> m_texts;
};

// The value column of each target id, -1 for a target without one: a
// table by id, as target ids are small, or a map for ids that are not.
class ColumnOf
{
public:
    explicit ColumnOf(const std::vector<const OmDCalTarget*>& columns)
    {
        int highest = -1;
        for (const OmDCalTarget* target : columns) {
            highest = std::max(highest, target->get_id());
        }
        const bool table = highest < C_TableIds;
        if (table) {
            m_table.assign(static_cast<std::size_t>(highest + 1), -1);
        }
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int id = columns[k]->get_id();
            if (table && id >= 0) {
                int& column = m_table[static_cast<std::size_t>(id)];
                column = column < 0 ? static_cast<int>(k) : column;
            } else {
                m_map.emplace(id, static_cast<int>(k));
            }
        }
    }
    int operator()(int id) const
    {
        if (id >= 0 && static_cast<std::size_t>(id) < m_table.size()) {
            return m_table[static_cast<std::size_t>(id)];
        }
        if (m_map.empty()) {
            return -1;
        }
        const auto it = m_map.find(id);
        return it == m_map.end() ? -1 : it->second;
    }

private:
    static constexpr int C_TableIds = 1 << 16;
    std::vector<int> m_table;
    std::unordered_map<int, int> m_map;
};

// The recency ranking of the listed inputs: the recent set's scores (a use
// counts from 1 at the start of the covered time to about the weight at its
// end, falling with the power of its age in days) in flat arrays by listing
// position. The recent set's keyed entries cost more than the rest of a
// long fill, and only its best input is wanted here.
class Ranking
{
public:
    Ranking()
    {
        m_range.m_start = OmDateUtils::now();
        m_range.m_end = m_range.m_start;
    }

    void reserve(std::size_t inputs)
    {
        m_ids.reserve(inputs);
        m_rows.reserve(inputs);
        m_position.reserve(inputs);
    }
    // An input listed twice (a category named twice) keeps its first row.
    void list(int id, QTreeWidgetItem* row)
    {
        if (m_position.emplace(id, m_ids.size()).second) {
            m_ids.push_back(id);
            m_rows.push_back(row);
        }
    }
    bool empty() const { return m_ids.empty(); }
    QTreeWidgetItem* row(int id) const
    {
        const auto it = m_position.find(id);
        return it == m_position.end() ? nullptr : m_rows[it->second];
    }

    // Every use of a listed input widens the covered time; uses of inputs
    // not listed are ignored. The best score wins; among equal scores the
    // input listed later, so a file without records offers its last input.
    int best(const OmPtrArray<OmDRecord>& records, double weight, double exponent)
    {
        struct Use {
            std::size_t position;
            const OmDate* date;
        };
        std::vector<Use> uses;
        uses.reserve(static_cast<std::size_t>(records.size()));
        for (const OmDRecord* record : records) {
            const auto it = m_position.find(record->get_input_oneoff());
            if (it != m_position.end()) {
                const OmDate& date = record->get_time().m_start;
                widen(date);
                uses.push_back({it->second, &date});
            }
        }
        const double span = (m_range.m_end - m_range.m_start).get_as_days() + 1.0;
        const double floor = std::pow(1.0 / span, exponent);
        std::vector<double> score(m_ids.size(), 0.0);
        for (const Use& use : uses) {
            const double age = (m_range.m_end - *use.date).get_as_days() + 1.0;
            score[use.position] += (std::pow(1.0 / age, exponent) - floor) * (weight - 1.0) + 1.0;
        }
        std::size_t top = 0;
        for (std::size_t i = 1; i < score.size(); ++i) {
            if (score[i] >= score[top]) {
                top = i;
            }
        }
        return m_ids.empty() ? -1 : m_ids[top];
    }

private:
    // As the recent set widens its range: blank dates never move it.
    void widen(const OmDate& date)
    {
        OmDate& start = m_range.m_start;
        OmDate& end = m_range.m_end;
        if (!end.is_ok()) {
            end = date.is_ok() ? date : start;
        } else if (date.is_ok() && end < date) {
            end = date;
        }
        if (!start.is_ok()) {
            start = date;
        } else if (date.is_ok() && date < start) {
            start = date;
        }
    }

    OmDateSlot m_range;
    std::vector<int> m_ids;
    std::vector<QTreeWidgetItem*> m_rows;
    std::unordered_map<int, std::size_t> m_position;
};

// The input rows of one list kept between its fills. A keystroke in the
// search refills the list with mostly the same inputs: deleting thousands
// of rows and building them again cost most of the refill. A fill takes
// the rows of the inputs it lists again and sets every cell it fills, so a
// kept row shows what a new one would; rows not listed wait, detached,
// under one holder item. Anything else that adds or removes rows of the
// tree makes the next fill start afresh, so no row is ever owned twice.
class InputRows : public QObject
{
public:
    static InputRows& of(OmTreeWidgetQt& tree)
    {
        for (QObject* child : tree.children()) {
            if (auto* rows = dynamic_cast<InputRows*>(child)) {
                return *rows;
            }
        }
        return *new InputRows(tree);
    }

    // Empties the tree, keeping the rows this object put there when they
    // fit the coming fill: the same source, kind, columns and tick mode.
    void begin(const void* source, bool food, const QStringList& headings)
    {
        m_filling = true;
        // A row leaving the tree keeps its selected state unless the
        // selection is cleared first.
        m_tree.selectionModel()->clear();
        const Key key{source, food, headings, m_tree.get_mode_column()};
        if (!(key == m_key)) {
            m_parked = std::make_unique<QTreeWidgetItem>();
            m_rows.clear();
            m_key = key;
        } else if (m_outside) {
            // The rows of the last fill may be gone: only the waiting ones
            // are still this object's.
            for (auto it = m_rows.begin(); it != m_rows.end();) {
                it = it->second.fill == m_fill ? m_rows.erase(it) : std::next(it);
            }
        } else {
            for (QTreeWidgetItem* group : m_tree.invisibleRootItem()->takeChildren()) {
                group->takeChildren();
                delete group;
            }
            for (QTreeWidgetItem* row : m_extra) {
                delete row;
            }
        }
        m_extra.clear();
        m_outside = false;
        m_tree.clear();
        m_parked->takeChildren();
        ++m_fill;
    }

    void reserve(std::size_t rows) { m_rows.reserve(rows); }

    // A kept row of the input, or a new one; an input listed twice gets a
    // new row the second time.
    QTreeWidgetItem* row(int id)
    {
        const auto it = m_rows.find(id);
        if (it == m_rows.end()) {
            auto* row = new QTreeWidgetItem();
            m_rows.emplace(id, Kept{row, m_fill});
            return row;
        }
        if (it->second.fill == m_fill) {
            m_extra.push_back(new QTreeWidgetItem());
            return m_extra.back();
        }
        it->second.fill = m_fill;
        return it->second.row;
    }

    // The fill is in the tree: the rows not listed wait, detached, for a
    // later fill.
    void end()
    {
        QList<QTreeWidgetItem*> waiting;
        for (const auto& kept : m_rows) {
            if (kept.second.fill != m_fill) {
                waiting.append(kept.second.row);
            }
        }
        m_parked->addChildren(waiting);
        m_filling = false;
    }

private:
    struct Key {
        const void* source = nullptr;
        bool food = false;
        QStringList headings;
        int modeColumn = -1;
        bool operator==(const Key& other) const
        {
            return source == other.source && food == other.food && headings == other.headings &&
                   modeColumn == other.modeColumn;
        }
    };
    // A row and the last fill that listed it.
    struct Kept {
        QTreeWidgetItem* row;
        unsigned long long fill;
    };

    explicit InputRows(OmTreeWidgetQt& tree) : QObject(&tree), m_tree(tree)
    {
        const QAbstractItemModel* model = tree.model();
        const auto outside = [this] {
            if (!m_filling) {
                m_outside = true;
            }
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, outside);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, outside);
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, outside);
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, outside);
    }

    OmTreeWidgetQt& m_tree;
    Key m_key;
    // One row per input id: in the tree when the last fill listed it,
    // otherwise owned by m_parked. Second rows of inputs listed twice are
    // in m_extra.
    std::unordered_map<int, Kept> m_rows;
    std::vector<QTreeWidgetItem*> m_extra;
    std::unique_ptr<QTreeWidgetItem> m_parked = std::make_unique<QTreeWidgetItem>();
    unsigned long long m_fill = 0;
    bool m_filling = false;
    bool m_outside = false;
};

} // namespace

int OmDInputSelectQt::display_foods(OmTreeWidgetQt& tree, const ZaZorad& ririz,
                                    const string& search, const string& category,
                                    OmIdList& selection, char ratings, bool keepSelection)
{
    return display_inputs(tree, ririz, true, search, category, selection, ratings, keepSelection);
}

int OmDInputSelectQt::display_exercise(OmTreeWidgetQt& tree, const ZaZorad& ririz,
                                       const string& search, const string& category,
                                       OmIdList& selection, char ratings, bool keepSelection)
{
    return display_inputs(tree, ririz, false, search, category, selection, ratings, keepSelection);
}

int OmDInputSelectQt::display_inputs(OmTreeWidgetQt& tree, const ZaZorad& ririz, bool food,
                                     const string& search, const string& category,
                                     OmIdList& selection, char ratings, bool keepSelection)
{
    const QSignalBlocker block(&tree);
    const OmIdList kept = selection;
    const int scroll = tree.verticalScrollBar()->value();
    const OmCalMgr& cal = ririz.calC();

    std::vector<const OmDCalTarget*> columns;
    for (const OmDCalTarget* target : cal.get_sorted_targets()) {
        if (target->is_relevant(food, !food, "") && target->get_value() != 0) {
            columns.push_back(target);
        }
    }
    QStringList headings;
    if (food) {
        headings << "Food"
                 << "Serve";
    } else {
        headings << "Exercise"
                 << "Session";
    }
    headings << "Size"
             << "Units";
    for (const OmDCalTarget* target : columns) {
        headings << QString::fromStdString(target->get_name() + ", " +
                                           OmUnits::get_unit_name(target->get_units()));
    }
    InputRows& pool = InputRows::of(tree);
    pool.begin(&ririz, food, headings);
    tree.setColumnCount(headings.size());
    tree.setHeaderLabels(headings);

    Ranking ranking;
    std::vector<string> categories;
    if (!category.empty()) {
        categories = om_tokenise(category, ',');
    } else {
        categories = cal.get_input_categories(food);
    }
    for (string& name : categories) {
        name = om_clean_string(name, true, true, true, true);
    }
    const std::vector<std::vector<const OmDInput*>> found =
        cal.get_inputs_by_category(categories, food, search, ratings);
    std::size_t listed = 0;
    for (const std::vector<const OmDInput*>& items : found) {
        listed += items.size();
    }
    ranking.reserve(listed);
    pool.reserve(listed);
    SharedTexts texts(listed);
    const QVariant blank{QString()};
    // Rows are filled before they join the tree and join it in one batch: a
    // row in the tree tells the view of every cell set, which dominated the
    // fill of a long list.
    const QIcon favourite(":/LibGui/images/32/HeartFilled.png");
    const RatingBrushes brushes;
    const ColumnOf column_of(columns);
    std::vector<const OmDInputTarget*> cells(columns.size());
    QList<QTreeWidgetItem*> groups;
    std::vector<QTreeWidgetItem*> chosen;
    for (std::size_t g = 0; g < categories.size(); ++g) {
        const std::vector<const OmDInput*>& items = found[g];
        if (items.empty()) {
            continue;
        }
        // A category row carries no input: its id is -1. Names are always
        // shown as text, even one that looks like an image name.
        auto* group = new QTreeWidgetItem();
        const QString name = QString::fromStdString(categories[g]);
        tree.fill_item(group, OmId(-1, -1, -1), false, &name, 1);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(static_cast<int>(items.size()));
        for (std::size_t n = 0; n < items.size(); ++n) {
            const OmDInput* item = items[n];
            // The items and their amounts lie all over the heap: asking for
            // the item two rows on and for the next row's amounts while
            // this row is made hides most of the wait for them.
            if (n + 2 < items.size()) {
                const char* ahead = reinterpret_cast<const char*>(items[n + 2]);
                for (std::size_t offset = 0; offset < sizeof(OmDInput); offset += 64) {
                    __builtin_prefetch(ahead + offset);
                }
            }
            if (n + 1 < items.size()) {
                const OmDInput* next = items[n + 1];
                for (int i = 0; i < next->get_ntargets(); ++i) {
                    __builtin_prefetch(next->get_target_no(i));
                }
            }
            const OmId id(item->get_id(), -1, -1);
            QTreeWidgetItem* row = pool.row(item->get_id());
            ranking.list(item->get_id(), row);
            // The item's first amount for each column's target, found in one
            // pass over its amounts rather than a search per column.
            // The same pass finds the item's overall rating as get_rating(-1)
            // answers it: the highest, unless an amount names no target.
            std::fill(cells.begin(), cells.end(), nullptr);
            int overall = 0;
            const OmDInputTarget* unnamed = nullptr;
            for (int i = 0; i < item->get_ntargets(); ++i) {
                const OmDInputTarget* amount = item->get_target_no(i);
                overall = std::max(overall, amount->get_rating());
                if (unnamed == nullptr && amount->get_target() == -1) {
                    unnamed = amount;
                }
                const int k = column_of(amount->get_target());
                if (k >= 0 && cells[static_cast<std::size_t>(k)] == nullptr) {
                    cells[static_cast<std::size_t>(k)] = amount;
                }
            }
            // The colours from the last column back, then the texts in
            // order: a new row sizes its columns once at the first colour,
            // and each text joins the row's texts at their end (a text set
            // before those of the columns ahead of it costs a comparison
            // with each blank put there for them).
            for (std::size_t k = columns.size(); k-- > 0;) {
                const OmDInputTarget* amount = cells[k];
                brushes.paint(*row, 4 + static_cast<int>(k),
                              amount != nullptr ? amount->get_rating() : 0);
            }
            const auto size = [&] {
                return QString::fromStdString(
                    om_double_to_string(item->get_servingsize(), "%.1f", C_NoBlank));
            };
            const QString serving[] = {QString::fromStdString(item->get_name()),
                                       texts.text(item->get_servingname()),
                                       texts.number(item->get_servingsize(), -1, size).toString(),
                                       texts.text(item->get_servingunits())};
            tree.fill_item(row, id, false, serving, 4);
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const int column = 4 + static_cast<int>(k);
                const OmDCalTarget& target = *columns[k];
                // As the item's format_total and get_rating answer for a
                // target: no amount or a negative total is a blank.
                const OmDInputTarget* amount = cells[k];
                const bool shown = amount != nullptr && amount->get_total() >= 0.0;
                const auto format = [&] {
                    return QString::fromStdString(
                        OmUnits::to_text(amount->get_total(), target.get_units(), -1, true, false));
                };
                row->setData(column, Qt::DisplayRole,
                             shown ? texts.number(amount->get_total(), column, format) : blank);
            }
            if (keepSelection && kept.is_marked(id)) {
                chosen.push_back(row);
            }
            if (item->get_favourite()) {
                row->setIcon(0, favourite);
            } else if (row->data(0, Qt::DecorationRole).isValid()) {
                row->setData(0, Qt::DecorationRole, QVariant());
            }
            brushes.paint(*row, 0, unnamed != nullptr ? unnamed->get_rating() : overall);
            rows.append(row);
        }
        group->addChildren(rows);
        groups.append(group);
    }
    tree.addTopLevelItems(groups);
    pool.end();
    for (QTreeWidgetItem* group : groups) {
        group->setExpanded(true);
    }
    for (QTreeWidgetItem* row : chosen) {
        row->setSelected(true);
    }
    // Sizing a column to its contents looks only at the rows in view; over
    // every row of a long list it cost more than the fill itself.
    tree.header()->setResizeContentsPrecision(0);
    for (int c = tree.columnCount() - 1; c >= 0; --c) {
        tree.resizeColumnToContents(c);
    }

    // The rows are known by their ids from the fill; a search through the
    // tree would read every row's id back. Id -1 names the first group.
    const auto row_of = [&](int id) {
        return id == -1 ? (groups.empty() ? nullptr : groups.front()) : ranking.row(id);
    };
    if (keepSelection) {
        // The ranking would go unused: the records are not read.
        selection = kept;
        if (QTreeWidgetItem* row = row_of(kept.first_id())) {
            tree.scrollToItem(row);
        }
    } else if (!ranking.empty()) {
        const OmId best(ranking.best(cal.query_records(OmDateSlot(), -1), 100.0, 2.0), -1, -1);
        if (QTreeWidgetItem* row = row_of(best.m_id)) {
            row->setSelected(true);
            tree.setCurrentItem(row);
            tree.scrollToItem(row);
        }
        selection.add(best);
    } else {
        tree.verticalScrollBar()->setValue(scroll);
    }
    return OmErrC_ok;
}
