#include "ririztreeqt.h"

#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDatabase/db/objects/omlockable.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omqtutils.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace
{
// The live entries of a level in display order; the list does not own them.
void display_order(OmPtrArray<RirizEntry>& list)
{
    EntryOrder::sort(list, EntryOrder::compare_of(RirizEntry::E_SortDisplay));
}

bool is_live(const RirizEntry* entry)
{
    return entry != nullptr && entry->get_obj_state() != OmDBObject::E_StateDeleted;
}
} // namespace

namespace
{
// Rows measured when a column is sized to its contents.
constexpr int C_MeasuredRows = 100;
} // namespace

RirizTreeQt::RirizTreeQt(QWidget* parent) : OmTreeWidgetQt(parent)
{
    set_defaults(false);
    // The tree is filled again on every change of selection, and each
    // fill sizes its columns to their contents. Measuring the rows on
    // screen and their neighbours, not a thousand rows per column, keeps
    // a key press on a large project from waiting on text layout.
    header()->setResizeContentsPrecision(C_MeasuredRows);
    watch_changes();
}

void RirizTreeQt::watch_changes()
{
    const auto touched = [this] { m_touched = true; };
    QAbstractItemModel* rows = model();
    m_watched = selectionModel();
    m_watches = {
        connect(rows, &QAbstractItemModel::dataChanged, this, touched),
        connect(rows, &QAbstractItemModel::rowsInserted, this, touched),
        connect(rows, &QAbstractItemModel::rowsRemoved, this, touched),
        connect(rows, &QAbstractItemModel::rowsMoved, this, touched),
        connect(rows, &QAbstractItemModel::columnsInserted, this, touched),
        connect(rows, &QAbstractItemModel::columnsRemoved, this, touched),
        connect(rows, &QAbstractItemModel::layoutChanged, this, touched),
        connect(rows, &QAbstractItemModel::modelReset, this, touched),
        connect(m_watched, &QItemSelectionModel::selectionChanged, this, touched),
        connect(m_watched, &QItemSelectionModel::currentChanged, this, touched),
        connect(this, &QTreeView::expanded, this, touched),
        connect(this, &QTreeView::collapsed, this, touched),
    };
}

RirizTreeQt::~RirizTreeQt()
{
    for (const QMetaObject::Connection& watch : m_watches) {
        disconnect(watch);
    }
}

void RirizTreeQt::set_defaults(bool)
{
    m_scrollSelected = false;
    m_systemExpanded.clear();
    m_column.clear();
    // Queued: the refill that follows runs after the expansion's own
    // handling has returned.
    connect(this, &QTreeWidget::itemExpanded, this, &RirizTreeQt::refreshDisplay,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    set_select_arrow(true);
    // Titles are read whole: columns take the width of their contents.
    m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

std::ostream& RirizTreeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizTreeQt", os, indent);
    d.add("m_scrollSelected", m_scrollSelected);
    d.add("m_systemExpanded", m_systemExpanded.size());
    d.add("m_column", static_cast<int>(m_column.size()));
    d.write_heading("Base Class");
    return OmTreeWidgetQt::dump(os, indent + 1);
}

void RirizTreeQt::add_column(int column, bool clear)
{
    if (clear) {
        m_column.clear();
    }
    m_column.push_back(column);
}

void RirizTreeQt::setup_columns()
{
    const int n = static_cast<int>(m_column.size());
    if (columnCount() != n) {
        setColumnCount(n);
    }
    QStringList titles;
    for (int c : m_column) {
        titles << QString::fromStdString(c >= 0 && c < RirizDisplay::C_ColumnCount
                                             ? RirizDisplay::get_column_title(c)
                                             : std::string());
    }
    setHeaderLabels(titles);
}

int RirizTreeQt::fill_tree(const Zizev& ririz, const RirizQtData& data, const OmIdList* selected)
{
    if (selected != nullptr) {
        m_selected = *selected;
    }
    Inputs inputs;
    const bool known = inputs_of(ririz, data, inputs);
    // A selection model put in by anyone else is not watched.
    if (known && !m_scrollSelected && !m_touched && selectionModel() == m_watched &&
        m_filled.hasInputs && inputs.still(m_filled.inputs) && layout_kept()) {
        // Nothing the rows are made from has moved since they were made:
        // the pass costs a look at the stamps, not a row per entry.
        QTreeWidgetItemIterator hidden(this, QTreeWidgetItemIterator::Hidden);
        if (*hidden == nullptr) {
            ++m_skipped;
            return OmErrC_ok;
        }
    }
    OmPtrArray<RirizEntry> top(false);
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        RirizEntry* entry = ririz.get_entry_index(i);
        if (is_live(entry)) {
            top.push_back(entry);
        }
    }
    display_order(top);
    // The rows are made before they join the tree, which then takes them
    // in one go: a row in the tree reports every value set on it to the
    // view. Selection and expansion need the tree, so they follow.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(top.size());
    std::vector<Made> made;
    made.reserve(static_cast<std::size_t>(top.size()));
    for (int i = 0; i < top.size(); ++i) {
        rows.push_back(make_row(*top[i], ririz, data, made));
    }
    // Most passes change nothing the tree shows: the rows on show stay,
    // with their scroll position and column widths.
    if (!m_scrollSelected && shows_already(rows, made)) {
        qDeleteAll(rows);
        m_filled.hasInputs = known;
        m_filled.inputs = std::move(inputs);
        m_touched = false;
        return OmErrC_ok;
    }
    OM_PROPAGATE(start_refill());
    setup_columns();
    addTopLevelItems(rows);
    for (const Made& m : made) {
        // As a row filled in the tree: selected, current if the first
        // selected, opened if marked, and a parent opened on its children.
        if (m_selected.is_marked(m.id)) {
            m.row->setSelected(true);
            if (currentItem() == nullptr) {
                setCurrentItem(m.row, 0, QItemSelectionModel::NoUpdate);
            }
        }
        if (m_expanded.is_marked(m.id) || m.row->childCount() > 0) {
            m.row->setExpanded(true);
        }
    }
    OM_PROPAGATE(complete_refill());
    fit_title();
    if (m_scrollSelected && m_selected.size() > 0) {
        QTreeWidgetItem* row = get_item(m_selected.first());
        if (row != nullptr) {
            scrollToItem(row, QAbstractItemView::EnsureVisible);
        }
    }
    m_scrollSelected = false;
    note_filled(known ? &inputs : nullptr);
    return OmErrC_ok;
}

bool RirizTreeQt::Inputs::still(const Inputs& last) const
{
    const bool clock =
        seconds == last.seconds || (seconds / 60 == last.seconds / 60 && last.seconds % 60 != 0);
    return clock && project == last.project && data == last.data && stamps == last.stamps &&
           structure == last.structure && display == last.display && locks == last.locks &&
           locale == last.locale && user == last.user && sortorder == last.sortorder &&
           selected == last.selected && expanded == last.expanded && cut == last.cut &&
           columns == last.columns;
}

bool RirizTreeQt::inputs_of(const Zizev& ririz, const RirizQtData& data, Inputs& out) const
{
    // A running session's spent time grows with the clock; an object in an
    // editor changes without a stamp until the edit ends.
    if (ririz.get_session_id() >= 0 || OmLockable::held_locks() > 0) {
        return false;
    }
    out.display = ririz.get_display_stamp();
    if (out.display < 0) {
        return false;
    }
    out.project = &ririz;
    out.data = &data;
    out.stamps = OmUpdateCounter::get_counter(false);
    out.structure = ririz.get_last_structure_change();
    out.locks = OmLockable::lock_events();
    out.locale = OmLocale::generation();
    out.seconds = OmDateUtils::now().get_time_t();
    out.user = data.get_user();
    out.sortorder = ririz.get_settings().get_sortorder();
    out.selected = m_selected;
    out.expanded = m_expanded;
    out.cut = OmDBClipboardQt::get_cut_ids();
    out.columns = m_column;
    return true;
}

QTreeWidgetItem* RirizTreeQt::make_row(const RirizEntry& entry, const Zizev& ririz,
                                       const RirizQtData& data, std::vector<Made>& made)
{
    const OmId key = entry.get_ids(-1);
    auto* row = new QTreeWidgetItem();
    row->setData(0, Qt::UserRole, key.to_qline());
    made.push_back({row, key});
    const int user = data.get_user();
    const int n = static_cast<int>(m_column.size());
    for (int k = 0; k < n; ++k) {
        const int c = m_column[static_cast<std::size_t>(k)];
        row->setData(k, Qt::DisplayRole,
                     QString::fromStdString(RirizDisplay::get_column_value(c, entry)));
        if (c == 3) {
            row->setIcon(k, data.get_icon(RirizDisplay::baseline_image(entry)));
        }
        if (c != 0 && c != 8) {
            row->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    if (n == 0) {
        row->setData(0, Qt::DisplayRole, QString());
    } else {
        row->setIcon(0, data.get_icon(entry, true, false, false, user));
    }
    const QColor background = data.get_colour(entry, false, OmDateSlot());
    if (background.isValid()) {
        const QBrush back(background);
        const QBrush fore(OmQtUtils::get_foreground(background));
        for (int k = 0; k < n; ++k) {
            row->setBackground(k, back);
            row->setForeground(k, fore);
        }
    }
    if (ririz.get_session_id() >= 0 && ririz.get_session_id() == entry.get_id()) {
        QFont font = row->font(0);
        font.setWeight(QFont::Bold);
        row->setFont(0, font);
    }
    if (!m_expanded.is_marked(entry.get_id(), -1, -1)) {
        if (entry.get_nchildren() > 0) {
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        return row;
    }
    OmPtrArray<RirizEntry> children(false);
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        RirizEntry* child = entry.get_child_no(i);
        if (is_live(child)) {
            children.push_back(child);
        }
    }
    display_order(children);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(children.size());
    for (int i = 0; i < children.size(); ++i) {
        rows.push_back(make_row(*children[i], ririz, data, made));
    }
    row->addChildren(rows);
    if (rows.isEmpty() && entry.get_nchildren() > 0) {
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return row;
}

namespace
{
// Everything a row holds in one column, as a fill sets it.
bool same_cell(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column)
{
    for (const int role : {Qt::DisplayRole, Qt::UserRole, Qt::TextAlignmentRole, Qt::BackgroundRole,
                           Qt::ForegroundRole, Qt::FontRole}) {
        if (a.data(column, role) != b.data(column, role)) {
            return false;
        }
    }
    // Icons have no equality: the same image shares one icon.
    return a.icon(column).cacheKey() == b.icon(column).cacheKey();
}

bool same_rows(const QTreeWidgetItem& shown, const QTreeWidgetItem& made, int columns)
{
    if (shown.childCount() != made.childCount() || shown.flags() != made.flags() ||
        shown.childIndicatorPolicy() != made.childIndicatorPolicy() || shown.isHidden() ||
        shown.columnCount() != made.columnCount()) {
        return false;
    }
    for (int c = 0; c < std::max(columns, made.columnCount()); ++c) {
        if (!same_cell(shown, made, c)) {
            return false;
        }
    }
    for (int i = 0; i < made.childCount(); ++i) {
        if (!same_rows(*shown.child(i), *made.child(i), columns)) {
            return false;
        }
    }
    return true;
}
} // namespace

bool RirizTreeQt::layout_kept() const
{
    // Sorting by a column orders the rows apart from the fill.
    if (!m_filled.valid || m_filled.columns != m_column || isSortingEnabled() ||
        m_filled.size != size() || m_filled.windowWidth != window()->width() ||
        m_filled.font != font()) {
        return false;
    }
    const int n = columnCount();
    if (n != static_cast<int>(m_column.size()) || static_cast<int>(m_filled.widths.size()) != n) {
        return false;
    }
    for (int c = 0; c < n; ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (columnWidth(c) != m_filled.widths[k] || isColumnHidden(c) != m_filled.hidden[k]) {
            return false;
        }
    }
    return topLevelItemCount() == m_filled.top;
}

bool RirizTreeQt::shows_already(const QList<QTreeWidgetItem*>& top,
                                const std::vector<Made>& made) const
{
    // A row put in or taken out by anyone else shows in the counts.
    if (!layout_kept() || topLevelItemCount() != top.size()) {
        return false;
    }
    const int n = columnCount();
    for (int i = 0; i < top.size(); ++i) {
        if (!same_rows(*topLevelItem(i), *top[i], n)) {
            return false;
        }
    }
    // The rows are alike, one for one: their states must be a fill's too.
    std::vector<QTreeWidgetItem*> shown;
    shown.reserve(made.size());
    for (QTreeWidgetItemIterator it(const_cast<RirizTreeQt*>(this)); *it != nullptr; ++it) {
        shown.push_back(*it);
    }
    if (shown.size() != made.size()) {
        return false;
    }
    const QTreeWidgetItem* current = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const bool selected = m_selected.is_marked(made[i].id);
        if (selected && current == nullptr) {
            current = shown[i];
        }
        const bool expanded = m_expanded.is_marked(made[i].id) || made[i].row->childCount() > 0;
        if (shown[i]->isSelected() != selected || shown[i]->isExpanded() != expanded) {
            return false;
        }
    }
    return currentItem() == current;
}

void RirizTreeQt::note_filled(const Inputs* inputs)
{
    m_filled.valid = true;
    m_filled.top = topLevelItemCount();
    m_filled.hasInputs = inputs != nullptr;
    if (inputs != nullptr) {
        m_filled.inputs = *inputs;
    }
    m_touched = false;
    m_filled.columns = m_column;
    m_filled.widths.clear();
    m_filled.hidden.clear();
    for (int c = 0; c < columnCount(); ++c) {
        m_filled.widths.push_back(columnWidth(c));
        m_filled.hidden.push_back(isColumnHidden(c));
    }
    m_filled.size = size();
    m_filled.windowWidth = window()->width();
    m_filled.font = font();
}

void RirizTreeQt::set_system_expanded(const OmId& id, bool expand)
{
    set_expanded(id, expand);
    if (expand) {
        m_systemExpanded.add(id);
    } else {
        m_systemExpanded.remove(id);
    }
}

void RirizTreeQt::clear_expanded(bool system_only)
{
    if (system_only) {
        for (const OmId& id : m_systemExpanded) {
            m_expanded.remove(id);
        }
    } else {
        m_expanded.clear();
    }
    m_systemExpanded.clear();
}

void RirizTreeQt::fit_title()
{
    if (columnCount() == 0) {
        return;
    }
    // Titles are what a user reads: the width the other columns leave goes
    // to them, so a title shown after a refill or an expansion is not cut.
    // The spare width the column sizing gave the last column comes back
    // to the titles; the header still stretches that one to the edge.
    const int last = columnCount() - 1;
    int others = 0;
    for (int c = 1; c <= last; ++c) {
        if (isColumnHidden(c)) {
            continue;
        }
        if (c == last) {
            const int needed = std::max(sizeHintForColumn(c), header()->sectionSizeHint(c));
            setColumnWidth(c, needed);
            others += needed;
        } else {
            others += columnWidth(c);
        }
    }
    const int contents = std::max(sizeHintForColumn(0), header()->sectionSizeHint(0));
    setColumnWidth(0, std::max(contents, viewport()->width() - others));
}

void RirizTreeQt::resizeEvent(QResizeEvent* event)
{
    OmTreeWidgetQt::resizeEvent(event);
    fit_title();
}
