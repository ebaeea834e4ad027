// The food and exercise lists of the chooser, which the calorie main window
// uses for its own lists too.
#include "omdinputselectqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/maths/omrecentset.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QList>
#include <QScrollBar>
#include <QSignalBlocker>

#include <limits>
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

void set_rating(QTreeWidgetItem& row, int column, int rating)
{
    QColor colour;
    if (rating_colour(rating, colour)) {
        row.setBackground(column, QBrush(colour));
    }
}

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
    tree.clear();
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
    tree.setColumnCount(headings.size());
    tree.setHeaderLabels(headings);

    OmRecentSet<int> ranking(true);
    std::vector<string> categories;
    if (!category.empty()) {
        categories = om_tokenise(category, ',');
    } else {
        categories = cal.get_input_categories(food);
    }
    // Rows are filled before they join the tree and join it in one batch: a
    // row in the tree tells the view of every cell set, which dominated the
    // fill of a long list.
    const QIcon favourite(":/LibGui/images/32/HeartFilled.png");
    QList<QTreeWidgetItem*> groups;
    std::vector<QTreeWidgetItem*> chosen;
    for (const string& raw : categories) {
        const string name = om_clean_string(raw, true, true, true, true);
        const OmPtrArray<const OmDInput> items = cal.get_inputs(name, food, search, ratings);
        if (items.empty()) {
            continue;
        }
        // A category row carries no input: its id is -1.
        auto* group = new QTreeWidgetItem();
        tree.fill_item(group, OmId(-1, -1, -1), false, {name});
        QList<QTreeWidgetItem*> rows;
        rows.reserve(items.size());
        for (const OmDInput* item : items) {
            ranking.add_value(item->get_id());
            const OmId id(item->get_id(), -1, -1);
            auto* row = new QTreeWidgetItem();
            tree.fill_item(row, id, false,
                           {item->get_name(), item->get_servingname(),
                            om_double_to_string(item->get_servingsize(), "%.1f", C_NoBlank),
                            item->get_servingunits()});
            if (keepSelection && kept.is_marked(id)) {
                chosen.push_back(row);
            }
            if (item->get_favourite()) {
                row->setIcon(0, favourite);
            }
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const int column = 4 + static_cast<int>(k);
                const OmDCalTarget& target = *columns[k];
                row->setText(column, QString::fromStdString(
                                         item->format_total(target.get_id(), target.get_units())));
                set_rating(*row, column, item->get_rating(target.get_id()));
            }
            set_rating(*row, 0, item->get_rating(-1));
            rows.append(row);
        }
        group->addChildren(rows);
        groups.append(group);
    }
    tree.addTopLevelItems(groups);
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

    for (const OmDRecord* record : cal.query_records(OmDateSlot(), -1)) {
        ranking.add_value_date_restricted(record->get_input_oneoff(), record->get_time().m_start);
    }
    const std::vector<int> ranked = ranking.calculate(100.0, 2.0);

    if (keepSelection) {
        selection = kept;
        if (QTreeWidgetItem* row = tree.get_item(OmId(kept.first_id(), -1, -1))) {
            tree.scrollToItem(row);
        }
    } else if (!ranked.empty()) {
        // The scores come lowest first; among equal scores the input listed
        // later stands later, so the last is the one to offer.
        const OmId best(ranked.back(), -1, -1);
        if (QTreeWidgetItem* row = tree.get_item(best)) {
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
