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
#include <QElapsedTimer>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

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
// A fill in place of more rows than this gives the rows on screen, and a
// few beside them for a short scroll, their values at once (a row's values
// cost some 50,000 instructions); the others follow in slices of this many
// nanoseconds while the window is idle, and are sized once they are in.
constexpr std::size_t C_RowsAtOnce = 200;
constexpr std::size_t C_RowsBeside = 10;
constexpr qint64 C_SliceNanos = 4000000;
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
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    // A turn of its own after the fill's, its paint included.
    m_sliceTimer->setInterval(1);
    connect(m_sliceTimer, &QTimer::timeout, this, &RirizTreeQt::put_slice);
    // A row scrolled into view never shows the values of before the fill.
    // Cut with the other watches: the base classes' destructors still move
    // the scroll bar.
    m_watches.push_back(
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RirizTreeQt::put_in_view));
}

void RirizTreeQt::watch_changes()
{
    const auto touched = [this] { m_touched = true; };
    const auto rowsTouched = [this] {
        m_touched = true;
        m_rowsTouched = true;
    };
    QAbstractItemModel* rows = model();
    m_watched = selectionModel();
    m_watches = {
        connect(rows, &QAbstractItemModel::dataChanged, this, rowsTouched),
        connect(rows, &QAbstractItemModel::rowsInserted, this, rowsTouched),
        connect(rows, &QAbstractItemModel::rowsRemoved, this, rowsTouched),
        connect(rows, &QAbstractItemModel::rowsMoved, this, rowsTouched),
        connect(rows, &QAbstractItemModel::columnsInserted, this, rowsTouched),
        connect(rows, &QAbstractItemModel::columnsRemoved, this, rowsTouched),
        connect(rows, &QAbstractItemModel::layoutChanged, this, rowsTouched),
        connect(rows, &QAbstractItemModel::modelReset, this, rowsTouched),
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
    // Rows still to come from the last fill go on (nothing moved), are
    // checked again below, or go with a refill.
    if (!m_pending.empty() && !pending_valid()) {
        drop_pending();
        m_filled.hasInputs = false;
    }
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
    drop_pending();
    OmPtrArray<RirizEntry> top(false);
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        RirizEntry* entry = ririz.get_entry_index(i);
        if (is_live(entry)) {
            top.push_back(entry);
        }
    }
    display_order(top);
    // Most passes change a few cells at most (an edit, a plan that moves
    // some dates): the rows on show stay, with their scroll position, and
    // take the values that changed; the view redraws only those.
    // Rows changed outside a fill may hold what a fill never sets.
    std::vector<Shown> shown;
    if (!m_rowsTouched && selectionModel() == m_watched && rows_on_show(top, shown) &&
        states_as_filled(shown)) {
        // A tree resized or a column dragged since the last fill is sized
        // again, as a refill would size it; its rows stay.
        bool changed = !sized_as_filled();
        // As during a refill, the tree tells no one of the values it takes.
        const bool blocked = blockSignals(true);
        // The rows on screen now, the rest in later turns.
        scroll_to_selected();
        std::size_t first = 0;
        std::size_t last = shown.size();
        if (isVisible() && shown.size() > C_RowsAtOnce) {
            QTreeWidgetItem* upper = itemAt(0, 0);
            std::size_t at = 0;
            while (at < shown.size() && shown[at].row != upper) {
                ++at;
            }
            at = at < shown.size() ? at : 0;
            std::size_t below = at;
            const int height = viewport()->height();
            for (QTreeWidgetItem* row = upper; row != nullptr && below < shown.size();
                 row = itemBelow(row)) {
                if (visualItemRect(row).top() > height) {
                    break;
                }
                ++below;
            }
            first = at > C_RowsBeside ? at - C_RowsBeside : 0;
            last = std::min(shown.size(), below + C_RowsBeside);
        }
        for (std::size_t k = first; k < last; ++k) {
            const Shown& s = shown[k];
            changed = put_cells(*s.row, *s.entry, ririz, data) || changed;
        }
        // A fill makes the first selected row current at its first column.
        if (currentItem() != nullptr && currentColumn() != 0) {
            setCurrentItem(currentItem(), 0, QItemSelectionModel::NoUpdate);
        }
        // Sized as a refill sizes them, for the values now on show.
        const int sized = changed ? resize_columns() : OmErrC_ok;
        blockSignals(blocked);
        OM_PROPAGATE(sized);
        if (changed) {
            fit_title();
        }
        note_filled(known ? &inputs : nullptr);
        if (first > 0 || last < shown.size()) {
            m_pendingProject = &ririz;
            m_pendingData = &data;
            leave_rows(shown, first, last);
        }
        return OmErrC_ok;
    }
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
    scroll_to_selected();
    note_filled(known ? &inputs : nullptr);
    return OmErrC_ok;
}

void RirizTreeQt::scroll_to_selected()
{
    if (m_scrollSelected && m_selected.size() > 0) {
        QTreeWidgetItem* row = get_item(m_selected.first());
        if (row != nullptr) {
            scrollToItem(row, QAbstractItemView::EnsureVisible);
        }
    }
    m_scrollSelected = false;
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
    if (m_expanded.is_marked(entry.get_id(), -1, -1)) {
        OmPtrArray<RirizEntry> children(false);
        shown_children(entry, children);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(children.size());
        for (int i = 0; i < children.size(); ++i) {
            rows.push_back(make_row(*children[i], ririz, data, made));
        }
        row->addChildren(rows);
    }
    // After the children: whether they are on show decides the indicator.
    put_cells(*row, entry, ririz, data);
    return row;
}

void RirizTreeQt::shown_children(const RirizEntry& entry, OmPtrArray<RirizEntry>& children) const
{
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        RirizEntry* child = entry.get_child_no(i);
        if (is_live(child)) {
            children.push_back(child);
        }
    }
    display_order(children);
}

namespace
{
// Sets a value only where the row holds another, so a row on show that
// still shows it is not redrawn.
bool put(QTreeWidgetItem& row, int column, int role, const QVariant& value)
{
    if (row.data(column, role) == value) {
        return false;
    }
    row.setData(column, role, value);
    return true;
}

bool put_icon(QTreeWidgetItem& row, int column, const QIcon& icon)
{
    // Icons have no equality: the same image shares one icon.
    if (row.icon(column).cacheKey() == icon.cacheKey()) {
        return false;
    }
    row.setIcon(column, icon);
    return true;
}
} // namespace

bool RirizTreeQt::put_cells(QTreeWidgetItem& row, const RirizEntry& entry, const Zizev& ririz,
                            const RirizQtData& data) const
{
    bool changed = false;
    const int n = static_cast<int>(m_column.size());
    const QColor background = data.get_colour(entry, false, OmDateSlot());
    const QVariant back = background.isValid() ? QVariant(QBrush(background)) : QVariant();
    const QVariant fore =
        background.isValid() ? QVariant(QBrush(OmQtUtils::get_foreground(background))) : QVariant();
    for (int k = 0; k < n; ++k) {
        const int c = m_column[static_cast<std::size_t>(k)];
        const QString text = QString::fromStdString(RirizDisplay::get_column_value(c, entry));
        if (row.text(k) != text || !row.data(k, Qt::DisplayRole).isValid()) {
            row.setData(k, Qt::DisplayRole, text);
            changed = true;
        }
        // The entry's own icon in the first column, the baseline image in
        // its column.
        if (k == 0) {
            changed = put_icon(row, k, data.get_icon(entry, true, false, false, data.get_user())) ||
                      changed;
        } else {
            changed =
                put_icon(row, k,
                         c == 3 ? data.get_icon(RirizDisplay::baseline_image(entry)) : QIcon()) ||
                changed;
        }
        if (c != 0 && c != 8) {
            changed = put(row, k, Qt::TextAlignmentRole,
                          static_cast<int>(Qt::AlignRight | Qt::AlignVCenter)) ||
                      changed;
        }
        changed = put(row, k, Qt::BackgroundRole, back) || changed;
        changed = put(row, k, Qt::ForegroundRole, fore) || changed;
    }
    if (n == 0) {
        changed = put(row, 0, Qt::DisplayRole, QString()) || changed;
    }
    QVariant bold;
    if (ririz.get_session_id() >= 0 && ririz.get_session_id() == entry.get_id()) {
        QFont font;
        font.setWeight(QFont::Bold);
        bold = font;
    }
    changed = put(row, 0, Qt::FontRole, bold) || changed;
    // A row shows it has children until they are on show.
    const bool filled = m_expanded.is_marked(entry.get_id(), -1, -1) && row.childCount() > 0;
    const QTreeWidgetItem::ChildIndicatorPolicy policy =
        entry.get_nchildren() > 0 && !filled ? QTreeWidgetItem::ShowIndicator
                                             : QTreeWidgetItem::DontShowIndicatorWhenChildless;
    if (row.childIndicatorPolicy() != policy) {
        row.setChildIndicatorPolicy(policy);
        changed = true;
    }
    return changed;
}

bool RirizTreeQt::layout_kept() const
{
    return rows_laid_as_filled() && sized_as_filled();
}

bool RirizTreeQt::rows_laid_as_filled() const
{
    // Sorting by a column orders the rows apart from the fill.
    if (!m_filled.valid || m_filled.columns != m_column || isSortingEnabled() ||
        m_filled.font != font()) {
        return false;
    }
    return columnCount() == static_cast<int>(m_column.size()) &&
           topLevelItemCount() == m_filled.top;
}

bool RirizTreeQt::sized_as_filled() const
{
    const int n = columnCount();
    if (m_filled.size != size() || m_filled.windowWidth != window()->width() ||
        static_cast<int>(m_filled.widths.size()) != n) {
        return false;
    }
    for (int c = 0; c < n; ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (columnWidth(c) != m_filled.widths[k] || isColumnHidden(c) != m_filled.hidden[k]) {
            return false;
        }
    }
    return true;
}

bool RirizTreeQt::rows_on_show(const OmPtrArray<RirizEntry>& top, std::vector<Shown>& shown) const
{
    // A row put in or taken out by anyone else shows in the counts.
    if (!rows_laid_as_filled() || topLevelItemCount() != top.size()) {
        return false;
    }
    shown.reserve(static_cast<std::size_t>(top.size()));
    const int columns = std::max(1, static_cast<int>(m_column.size()));
    const Qt::ItemFlags plain = QTreeWidgetItem().flags();
    // Each row on show with the entry a fill would make it for, in visiting
    // order: the same entries, the same children under the rows opened, and
    // nothing that a fill does not set.
    const auto take = [&](QTreeWidgetItem* row, const RirizEntry& entry) {
        if (row == nullptr || row->isHidden() || row->flags() != plain ||
            row->columnCount() != columns ||
            OmId::from_qline(row->data(0, Qt::UserRole).toLine()) != entry.get_ids(-1)) {
            return false;
        }
        shown.push_back({row, &entry, entry.get_ids(-1)});
        return true;
    };
    const std::function<bool(QTreeWidgetItem*, const RirizEntry&)> walk =
        [&](QTreeWidgetItem* row, const RirizEntry& entry) {
            if (!take(row, entry)) {
                return false;
            }
            if (!m_expanded.is_marked(entry.get_id(), -1, -1)) {
                return row->childCount() == 0;
            }
            OmPtrArray<RirizEntry> children(false);
            shown_children(entry, children);
            if (row->childCount() != children.size()) {
                return false;
            }
            for (int i = 0; i < children.size(); ++i) {
                if (!walk(row->child(i), *children[i])) {
                    return false;
                }
            }
            return true;
        };
    for (int i = 0; i < top.size(); ++i) {
        if (!walk(topLevelItem(i), *top[i])) {
            return false;
        }
    }
    return true;
}

bool RirizTreeQt::states_as_filled(const std::vector<Shown>& shown) const
{
    const QTreeWidgetItem* current = nullptr;
    for (const Shown& s : shown) {
        const bool selected = m_selected.is_marked(s.id);
        if (selected && current == nullptr) {
            current = s.row;
        }
        const bool expanded = m_expanded.is_marked(s.id) || s.row->childCount() > 0;
        if (s.row->isSelected() != selected || s.row->isExpanded() != expanded) {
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
    m_rowsTouched = false;
    m_filled.columns = m_column;
    note_widths();
    m_filled.font = font();
}

void RirizTreeQt::note_widths()
{
    m_filled.widths.clear();
    m_filled.hidden.clear();
    for (int c = 0; c < columnCount(); ++c) {
        m_filled.widths.push_back(columnWidth(c));
        m_filled.hidden.push_back(isColumnHidden(c));
    }
    m_filled.size = size();
    m_filled.windowWidth = window()->width();
}

void RirizTreeQt::leave_rows(const std::vector<Shown>& shown, std::size_t first, std::size_t last)
{
    // Those below the screen first: a user more often scrolls down.
    m_pending.reserve(shown.size() - (last - first));
    for (std::size_t k = last; k < shown.size(); ++k) {
        m_pending.push_back({shown[k].row, shown[k].id});
    }
    for (std::size_t k = 0; k < first; ++k) {
        m_pending.push_back({shown[k].row, shown[k].id});
    }
    m_pendingDone.assign(m_pending.size(), 0);
    m_pendingNext = 0;
    m_pendingChanged = false;
    m_pendingStructure = m_pendingProject->get_last_structure_change();
    ++m_leftFills;
    m_sliceTimer->start();
}

void RirizTreeQt::drop_pending()
{
    m_pending.clear();
    m_pendingDone.clear();
    m_pendingAt.clear();
    m_pendingNext = 0;
    m_pendingChanged = false;
    m_sliceTimer->stop();
}

bool RirizTreeQt::pending_valid() const
{
    // Rows put in, taken out or changed by anyone else, other columns or
    // another structure: the rows kept may no longer be those of the entries.
    return !m_rowsTouched && selectionModel() == m_watched && m_filled.columns == m_column &&
           columnCount() == static_cast<int>(m_column.size()) &&
           topLevelItemCount() == m_filled.top && m_pendingProject != nullptr &&
           m_pendingProject->get_last_structure_change() == m_pendingStructure;
}

void RirizTreeQt::abandon_pending()
{
    drop_pending();
    // The next fill makes the rows as a first fill would.
    m_filled.hasInputs = false;
    m_rowsTouched = true;
    Q_EMIT refreshDisplay();
}

bool RirizTreeQt::put_pending(std::size_t n)
{
    m_pendingDone[n] = 1;
    const Pending& p = m_pending[n];
    const RirizEntry* entry = m_pendingProject->get_entry_id(p.id.m_id);
    if (!is_live(entry) || entry->get_ids(-1) != p.id) {
        return false;
    }
    m_pendingChanged =
        put_cells(*p.row, *entry, *m_pendingProject, *m_pendingData) || m_pendingChanged;
    return true;
}

void RirizTreeQt::put_slice()
{
    put_rows(C_SliceNanos);
}

void RirizTreeQt::put_rows(qint64 budget)
{
    if (m_pending.empty()) {
        return;
    }
    if (!pending_valid()) {
        abandon_pending();
        return;
    }
    const bool touched = m_touched;
    const bool blocked = blockSignals(true);
    QElapsedTimer clock;
    clock.start();
    bool gone = false;
    for (int k = 0; m_pendingNext < m_pending.size() && !gone; ++k) {
        if (budget >= 0 && (k & 31) == 31 && clock.nsecsElapsed() > budget) {
            break;
        }
        const std::size_t n = m_pendingNext++;
        gone = m_pendingDone[n] == 0 && !put_pending(n);
    }
    blockSignals(blocked);
    // The values this tree put are its own, as in a fill.
    m_touched = touched;
    m_rowsTouched = false;
    if (gone) {
        abandon_pending();
    } else if (m_pendingNext >= m_pending.size()) {
        end_pending();
    } else {
        m_sliceTimer->start();
    }
}

void RirizTreeQt::put_in_view()
{
    if (m_pending.empty()) {
        return;
    }
    if (!pending_valid()) {
        abandon_pending();
        return;
    }
    if (m_pendingAt.empty()) {
        m_pendingAt.reserve(m_pending.size());
        for (std::size_t n = 0; n < m_pending.size(); ++n) {
            m_pendingAt.emplace(m_pending[n].row, n);
        }
    }
    const bool touched = m_touched;
    const bool blocked = blockSignals(true);
    const int height = viewport()->height();
    bool gone = false;
    for (QTreeWidgetItem* row = itemAt(0, 0); row != nullptr && !gone; row = itemBelow(row)) {
        if (visualItemRect(row).top() > height) {
            break;
        }
        const auto found = m_pendingAt.find(row);
        if (found != m_pendingAt.end() && m_pendingDone[found->second] == 0) {
            gone = !put_pending(found->second);
        }
    }
    blockSignals(blocked);
    m_touched = touched;
    m_rowsTouched = false;
    if (gone) {
        abandon_pending();
    }
}

void RirizTreeQt::end_pending()
{
    const bool changed = m_pendingChanged;
    drop_pending();
    if (!changed) {
        return;
    }
    // Sized as a fill that put every row at once sizes them.
    const bool touched = m_touched;
    const bool blocked = blockSignals(true);
    const int sized = resize_columns();
    blockSignals(blocked);
    omhandle_error(sized, 2);
    fit_title();
    note_widths();
    m_touched = touched;
    m_rowsTouched = false;
}

void RirizTreeQt::complete_rows()
{
    put_rows(-1);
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
