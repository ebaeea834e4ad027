/*
 * Shows an EntrySet as a tree with nested subsets under heading rows, and reports selection,
 * activation and context menu requests as signals. update() hides the widget for an empty set, or
 * else refills the tree through the recursive display_set(). The selection is held twice, here and
 * in the tree widget: the copy here is handed to the tree before a refill and taken back when the
 * user selects rows. set_selected() writes both copies without emitting a signal.
 */
#include "tasklistqt.h"

#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/entryset.h"
#include "AppDaziruRudiz/ririz/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFont>
#include <QHeaderView>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// The fifth column has no title or text; it takes up the spare width as the stretched last
// section.
constexpr int C_Columns = 5;
// Columns before this one are painted in the line's row colour, while this one has a colour of its
// own.
constexpr int C_DurationColumn = 3;

// An invalid colour leaves the cell with its default look. Otherwise the text colour is worked out
// from the background, so both are set together.
void paint(QTreeWidgetItem& row, int column, const OmColour& colour)
{
    const QColor back = OmQtUtils::to_qcolor(colour);
    if (!back.isValid()) {
        return;
    }
    row.setBackground(column, QBrush(back));
    row.setForeground(column, QBrush(OmQtUtils::get_foreground(back)));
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
    // Without this policy Qt does not emit customContextMenuRequested, and context_requested()
    // would not run.
    taskList->setContextMenuPolicy(Qt::CustomContextMenu);
    taskList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    taskList->setTextElideMode(Qt::ElideNone);
    taskList->setRootIsDecorated(false);
    taskList->setItemsExpandable(true);
    taskList->setExpandsOnDoubleClick(true);
    taskList->setColumnCount(C_Columns);
    taskList->header()->setVisible(true);
    taskList->header()->setStretchLastSection(true);
    taskList->setHeaderLabels(
        {QStringLiteral("Zizev"), tr("Due"), tr("Priority"), tr("Duration"), QString()});
    verticalLayout->addWidget(taskList);

    connect(taskList, &OmTreeWidgetQt::idSelected, this, &TaskListQt::selection_changed);
    connect(taskList, &OmTreeWidgetQt::idActivated, this, &TaskListQt::item_activated);
    connect(taskList, &QWidget::customContextMenuRequested, this, &TaskListQt::context_requested);
    connect(taskList, &OmTreeWidgetQt::displaySelected, this, &TaskListQt::display_selected);

    // One specification per column, in column order: the loop covers columns 0 to 3, and the call
    // after it covers column 4, the only one with the second flag set.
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

// Only stores the title; it appears as the heading of the first column at the next update() that
// shows rows.
int TaskListQt::initialise(const std::string& title)
{
    m_title = title;
    return OmErrC_ok;
}

int TaskListQt::update(const Zizev& ririz, const RirizQtData& data, const EntrySet& set,
                       const OmDateSlot& slot, int user, bool durations)
{
    // A set without lines of its own still shows if it has subsets. When hidden, the tree keeps
    // its old rows, and m_selected is left alone.
    if (set.size() == 0 && set.get_nsubsets() == 0) {
        hide();
        return OmErrC_ok;
    }
    show();
    // The rows come back selected from the list's own record.
    taskList->m_selected = m_selected;
    OM_PROPAGATE(taskList->start_refill());
    // The result is held back so that complete_refill() also runs after a failure and the refill
    // is not left open. The error from filling is then reported first.
    const int r = display_set(ririz, data, set, slot, user, nullptr);
    const int done = taskList->complete_refill();
    OM_PROPAGATE(r);
    OM_PROPAGATE(done);
    taskList->setColumnHidden(C_DurationColumn, !durations);
    taskList->headerItem()->setText(0, QString::fromStdString(m_title));
    return OmErrC_ok;
}

// Adds one level of the set below parent, where null means the top of the tree. A titled set gets
// a heading row and puts its lines and subsets under it; an untitled one adds them straight to
// parent. An untitled set with one subset "Today" of two lines thus gives one top-level heading
// with two rows below it.
int TaskListQt::display_set(const Zizev& ririz, const RirizQtData& data, const EntrySet& set,
                            const OmDateSlot& slot, int user, QTreeWidgetItem* parent)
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
    for (int i = 0; i < set.size(); ++i) {
        const EntrySetLine& line = set.get_line(i);
        const RirizEntry* entry = line.m_ririzEntry;
        if (entry == nullptr) {
            continue;
        }
        const std::vector<std::string> texts{entry->get_summary(), line.m_entryDate.to_string("%C"),
                                             RirizDisplay::get_priority_column(*entry),
                                             line.m_entryDuration.to_string(true), ""};
        // Asks by entry number alone, so an entry that stands on several lines is selected on all
        // of them.
        const bool on = m_selected.is_marked(entry->get_id(), -1, -1);
        const OmId id = entry->get_ids(-1);
        QTreeWidgetItem* row =
            target == nullptr ? taskList->add(id, on, texts) : taskList->add(target, id, on, texts);
        for (int c = 0; c < C_DurationColumn; ++c) {
            paint(*row, c, line.m_rowColour);
        }
        paint(*row, C_DurationColumn, line.m_entryDurColour);
        row->setIcon(0, data.get_icon(*entry, true, false, !line.m_isActive, data.get_user()));
    }
    for (int i = 0; i < set.get_nsubsets(); ++i) {
        OM_PROPAGATE(display_set(ririz, data, set.get_subset(i), slot, user, target));
    }
    // Done after the subsets, because Qt ignores expanding a row that has no children yet. An
    // untitled subset also writes its total to this same row, and the total of the enclosing set
    // then replaces it.
    if (target != nullptr) {
        target->setExpanded(true);
        // A total equal to the default OmDuration is shown; only a smaller one leaves the cell as
        // it is.
        if (!(set.get_duration() < OmDuration())) {
            target->setText(C_DurationColumn,
                            QString::fromStdString(set.get_duration().to_string(true)));
            paint(*target, C_DurationColumn, set.get_durcolour());
        }
    }
    return OmErrC_ok;
}

void TaskListQt::set_selected(const OmIdList& ids)
{
    // Compares with the tree's copy, so being handed back the selection it already has touches no
    // rows.
    if (ids == taskList->m_selected) {
        return;
    }
    m_selected = ids;
    taskList->m_selected = ids;
    // Keeps setSelected() from coming back through selection_changed() and emitting selected
    // again. The earlier state is restored afterwards, in case a caller had already blocked the
    // signals.
    const bool blocked = taskList->blockSignals(true);
    // Every row: on the pages each entry sits under a header row.
    for (QTreeWidgetItem* row : taskList->get_all_items()) {
        const OmId id = taskList->get_item_id(row);
        // Heading rows carry the id -1, so the first test keeps them unselected whatever the list
        // holds.
        row->setSelected(id.m_id >= 0 && ids.is_marked(id.m_id, -1, -1));
    }
    taskList->blockSignals(blocked);
}

void TaskListQt::selection_changed()
{
    // Copied before the signal goes out, so a receiver that calls update() refills with the new
    // selection.
    m_selected = taskList->m_selected;
    Q_EMIT selected(m_selected);
}

void TaskListQt::item_activated(const OmId& id)
{
    // Activation narrows the selection to the one entry, and selected goes out before edit so that
    // receivers know the selection by the time editing starts.
    m_selected.clear();
    m_selected.add(id);
    Q_EMIT selected(m_selected);
    Q_EMIT edit(id.m_id);
}

void TaskListQt::context_requested(const QPoint& pos)
{
    // With several rows selected the first id stands for them all; -1 means that nothing is
    // selected. The position is in the coordinates of the tree's viewport, as Qt reports it for
    // scroll areas.
    const int id = m_selected.size() > 0 ? m_selected.first().m_id : -1;
    Q_EMIT context_menu(id, pos, this);
}
