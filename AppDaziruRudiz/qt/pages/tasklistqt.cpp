/*
 * Shows a tree of entry sets as headings with coloured rows beneath. initialise only stores a
 * title; update then refills the tree through display_set and the recursive fill_set, which share
 * one RowMemo for brushes and date texts. The selection is held both here and in the tree widget:
 * m_selected survives a refill and restores the marks, while user actions copy the tree's record
 * back and are sent on as signals.
 */
#include "tasklistqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"

#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

namespace
{
// Each row supplies exactly this many texts: summary, due date, priority, duration and an empty
// last one.
constexpr int C_Columns = 5;
constexpr int C_DurationColumn = 3;
} // namespace

// What many rows of one fill share: the brushes of a handful of colours (made
// once instead of twice per cell) and the texts of their dates.
class TaskListQt::RowMemo
{
public:
    // An invalid colour leaves the cell with its default look. The brushes are searched one by
    // one, which is cheap for the few colours in use.
    void paint(QTreeWidgetItem& row, int column, const OmColour& colour)
    {
        const QColor back = OmQtUtils::to_qcolor(colour);
        if (!back.isValid()) {
            return;
        }
        const QRgb key = back.rgba();
        auto found = std::find_if(m_brushes.begin(), m_brushes.end(),
                                  [key](const Brushes& b) { return b.key == key; });
        if (found == m_brushes.end()) {
            m_brushes.push_back({key, QBrush(back), QBrush(OmQtUtils::get_foreground(back))});
            // push_back may reallocate the vector and invalidate found, so the iterator is taken
            // again.
            found = m_brushes.end() - 1;
        }
        row.setBackground(column, found->back);
        row.setForeground(column, found->fore);
    }

    // The due column's text: many rows share a date, and the text is the
    // same for each while the list fills.
    const std::string& date_text(const OmDate& date)
    {
        // The key goes down to the microsecond and includes the time zone, so dates that differ in
        // any of these never share a text.
        const DateKey key{date.get_year(), date.get_day_of_year(), date.get_second_of_day(),
                          date.get_microsecond(), date.get_timezone()};
        auto found = m_dates.find(key);
        if (found == m_dates.end()) {
            found = m_dates.emplace(key, date.to_string("%C")).first;
        }
        // The reference stays valid while more dates are added, because a map does not move its
        // elements.
        return found->second;
    }

private:
    using DateKey = std::tuple<int, int, int, int, int>;
    std::map<DateKey, std::string> m_dates;
    struct Brushes {
        QRgb key;
        QBrush back;
        QBrush fore;
    };
    std::vector<Brushes> m_brushes;
};

namespace
{
// The pages name the list after the application; in Project mode the
// application is called "Project" on screen, as the welcome text says.
QString shown_title(const std::string& title)
{
    QString text = QString::fromStdString(title);
    if (Zizev::is_project()) {
        text.replace(QStringLiteral("Zizev"), QStringLiteral("Project"));
    }
    return text;
}
} // namespace

TaskListQt::TaskListQt(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("TaskListQt"));
    }
    resize(258, 231);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setWindowTitle(tr("Form"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    taskList = new OmTreeWidgetQt(this);
    taskList->setObjectName(QStringLiteral("taskList"));
    taskList->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    taskList->setContextMenuPolicy(Qt::CustomContextMenu);
    taskList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    taskList->setTextElideMode(Qt::ElideNone);
    taskList->setRootIsDecorated(false);
    taskList->setItemsExpandable(true);
    taskList->setExpandsOnDoubleClick(true);
    taskList->setColumnCount(C_Columns);
    taskList->header()->setVisible(true);
    // The empty last column takes the spare width, so the columns with text need not stretch.
    taskList->header()->setStretchLastSection(true);
    taskList->setHeaderLabels(
        {shown_title("Zizev"), tr("Due"), tr("Priority"), tr("Duration"), QString()});
    verticalLayout->addWidget(taskList);

    connect(taskList, &OmTreeWidgetQt::idSelected, this, &TaskListQt::selection_changed);
    connect(taskList, &OmTreeWidgetQt::idActivated, this, &TaskListQt::item_activated);
    connect(taskList, &QWidget::customContextMenuRequested, this, &TaskListQt::context_requested);
    connect(taskList, &OmTreeWidgetQt::displaySelected, this, &TaskListQt::display_selected);

    for (int c = 0; c < C_Columns - 1; ++c) {
        taskList->m_colSpec.add(true, false, 0, 10000);
    }
    taskList->m_colSpec.add(true, true, 0, 10000);
    taskList->set_select_arrow(true);
}

TaskListQt::~TaskListQt() = default;

std::ostream& TaskListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TaskListQt", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const TaskListQt& list)
{
    return list.dump(os, 0);
}

// Must come before update, which writes the stored title into the header.
int TaskListQt::initialise(const std::string& title)
{
    m_title = title;
    return OmErrC_ok;
}

// A set with neither lines nor subsets hides the whole widget and returns at once, leaving the old
// rows in the tree. Any other set shows it again and refills it.
int TaskListQt::update(const Zizev& ririz, const RirizQtData& data, const EntrySet& set,
                       const OmDateSlot& slot, int user, bool durations)
{
    if (set.size() == 0 && set.get_nsubsets() == 0) {
        hide();
        return OmErrC_ok;
    }
    show();
    // The rows come back selected from the list's own record.
    taskList->m_selected = m_selected;
    OM_PROPAGATE(taskList->start_refill());
    // The result is held back so that complete_refill runs even when filling fails. Only then are
    // the errors returned, the one from filling first.
    const int r = display_set(ririz, data, set, slot, user, nullptr);
    const int done = taskList->complete_refill();
    OM_PROPAGATE(r);
    OM_PROPAGATE(done);
    taskList->setColumnHidden(C_DurationColumn, !durations);
    taskList->headerItem()->setText(0, shown_title(m_title));
    return OmErrC_ok;
}

int TaskListQt::display_set(const Zizev&, const RirizQtData& data, const EntrySet& set,
                            const OmDateSlot&, int, QTreeWidgetItem* parent)
{
    // The memo lives for one fill only, so the next fill formats its date texts afresh.
    RowMemo memo;
    return fill_set(data, set, parent, memo);
}

// Adds one set and, by recursion, its subsets. A titled set gets a heading that its rows and
// subsets go under; an untitled one puts them straight under parent, or at the top level when
// parent is null. An untitled set with two titled subsets thus gives two top-level headings.
int TaskListQt::fill_set(const RirizQtData& data, const EntrySet& set, QTreeWidgetItem* parent,
                         RowMemo& memo)
{
    QTreeWidgetItem* target = parent;
    if (!set.get_title().empty()) {
        const std::vector<std::string> texts{set.get_title(), "", "", "", ""};
        QTreeWidgetItem* header = parent == nullptr
                                      ? taskList->add(OmId(-1, -1, -1), false, texts)
                                      : taskList->add(parent, OmId(-1, -1, -1), false, texts);
        QFont font = header->font(0);
        font.setPointSize(parent == nullptr ? 16 : 14);
        header->setFont(0, font);
        // A heading names no entry: selecting it would select nothing.
        header->setFlags(header->flags() & ~Qt::ItemIsSelectable);
        target = header;
    }
    // The rows are filled before they join the list, which then takes them
    // in one go: a row in the list reports every value set on it to the
    // view. Selection and expansion need the list, so they follow.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(set.size());
    std::vector<OmId> ids;
    std::vector<bool> picked;
    ids.reserve(static_cast<size_t>(set.size()));
    picked.reserve(static_cast<size_t>(set.size()));
    for (int i = 0; i < set.size(); ++i) {
        const EntrySetLine& line = set.get_line(i);
        const RirizEntry* entry = line.m_ririzEntry;
        if (entry == nullptr) {
            // A line without an entry adds to none of the three lists, so rows, ids and picked
            // keep matching indexes.
            continue;
        }
        const std::vector<std::string> texts{entry->get_summary(), memo.date_text(line.m_entryDate),
                                             RirizDisplay::get_priority_column(*entry),
                                             line.m_entryDuration.to_string(true), ""};
        const OmId id = entry->get_ids(-1);
        auto* row = new QTreeWidgetItem();
        taskList->fill_item(row, id, false, texts);
        // Columns 0 to 2 take the line's row colour, while the duration column has a colour of its
        // own.
        for (int c = 0; c < C_DurationColumn; ++c) {
            memo.paint(*row, c, line.m_rowColour);
        }
        memo.paint(*row, C_DurationColumn, line.m_entryDurColour);
        row->setIcon(0, data.get_icon(*entry, true, false, !line.m_isActive, data.get_user()));
        rows.push_back(row);
        ids.push_back(id);
        picked.push_back(m_selected.is_marked(entry->get_id(), -1, -1));
    }
    if (target == nullptr) {
        taskList->addTopLevelItems(rows);
    } else {
        target->addChildren(rows);
    }
    // Marking rows must not look like a user's selection, which would reach selection_changed and
    // replace m_selected midway. The earlier blocking state is put back afterwards, so a block set
    // by a caller survives.
    const bool blocked = taskList->blockSignals(true);
    for (int i = 0; i < rows.size(); ++i) {
        const auto n = static_cast<size_t>(i);
        if (picked[n]) {
            rows[i]->setSelected(true);
            if (taskList->currentItem() == nullptr) {
                // The first selected row becomes current if there is none yet. NoUpdate leaves the
                // selection as it is, where the default would change it.
                taskList->setCurrentItem(rows[i], 0, QItemSelectionModel::NoUpdate);
            }
        }
        if (taskList->m_expanded.is_marked(ids[n])) {
            rows[i]->setExpanded(true);
        }
    }
    taskList->blockSignals(blocked);
    for (int i = 0; i < set.get_nsubsets(); ++i) {
        OM_PROPAGATE(fill_set(data, set.get_subset(i), target, memo));
    }
    if (target != nullptr) {
        target->setExpanded(true);
        // A negative total is not shown, but zero is. This comes after the subsets, so a heading's
        // own total overwrites one written by an untitled subset.
        if (!(set.get_duration() < OmDuration())) {
            target->setText(C_DurationColumn,
                            QString::fromStdString(set.get_duration().to_string(true)));
            memo.paint(*target, C_DurationColumn, set.get_durcolour());
        }
    }
    return OmErrC_ok;
}

// Does nothing if the tree already holds these ids. Signals are blocked while the rows change, so
// a selection set from outside is not reported back as a new one.
void TaskListQt::set_selected(const OmIdList& ids)
{
    if (ids == taskList->m_selected) {
        return;
    }
    m_selected = ids;
    taskList->m_selected = ids;
    const bool blocked = taskList->blockSignals(true);
    // Every row: on the pages each entry sits under a header row.
    for (QTreeWidgetItem* row : taskList->get_all_items()) {
        const OmId id = taskList->get_item_id(row);
        // Headings carry the id -1 and are never selected; rows missing from ids are deselected.
        row->setSelected(id.m_id >= 0 && ids.is_marked(id.m_id, -1, -1));
    }
    taskList->blockSignals(blocked);
}

// Copies the tree's record before emitting, so the next refill restores what the user chose.
void TaskListQt::selection_changed()
{
    m_selected = taskList->m_selected;
    Q_EMIT selected(m_selected);
}

// Activating a row narrows the recorded selection to that entry. selected goes out before edit, so
// receivers know the selection when editing starts.
void TaskListQt::item_activated(const OmId& id)
{
    m_selected.clear();
    m_selected.add(id);
    Q_EMIT selected(m_selected);
    Q_EMIT edit(id.m_id);
}

void TaskListQt::context_requested(const QPoint& pos)
{
    // The id is that of the first selected entry, not of the row at pos, and is -1 when nothing is
    // selected.
    const int id = m_selected.size() > 0 ? m_selected.first().m_id : -1;
    Q_EMIT context_menu(id, pos, this);
}
