#include "ririztreeqt.h"

#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/entryorder.h"
#include "AppDaziruRudiz/ririz/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/framework/omqtutils.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>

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
}

RirizTreeQt::~RirizTreeQt() = default;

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
    OM_PROPAGATE(start_refill());
    setup_columns();
    OmPtrArray<RirizEntry> top(false);
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        RirizEntry* entry = ririz.get_entry_index(i);
        if (is_live(entry)) {
            top.push_back(entry);
        }
    }
    display_order(top);
    for (int i = 0; i < top.size(); ++i) {
        const int r = fill_tree_item(*top[i], nullptr, ririz, data);
        if (isomwarn(r)) {
            complete_refill();
            OM_PROPAGATE(r);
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
    return OmErrC_ok;
}

int RirizTreeQt::fill_tree_item(const RirizEntry& entry, QTreeWidgetItem* parent,
                                const Zizev& ririz, const RirizQtData& data)
{
    const OmId key = entry.get_ids(-1);
    QTreeWidgetItem* row =
        parent != nullptr ? add(parent, key, std::vector<std::string>()) : add(key, {});
    const int user = data.get_user();
    for (int k = 0; k < static_cast<int>(m_column.size()); ++k) {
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
    if (!m_column.empty()) {
        row->setIcon(0, data.get_icon(entry, true, false, false, user));
    }
    const QColor background = data.get_colour(entry, false, OmDateSlot());
    if (background.isValid()) {
        const QBrush back(background);
        const QBrush fore(OmQtUtils::get_foreground(background));
        for (int k = 0; k < columnCount(); ++k) {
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
        return OmErrC_ok;
    }
    OmPtrArray<RirizEntry> children(false);
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        RirizEntry* child = entry.get_child_no(i);
        if (is_live(child)) {
            children.push_back(child);
        }
    }
    display_order(children);
    for (int i = 0; i < children.size(); ++i) {
        OM_PROPAGATE(fill_tree_item(*children[i], row, ririz, data));
    }
    // Qt ignores an expansion asked for before the row had children.
    if (row->childCount() > 0) {
        const bool blocked = blockSignals(true);
        row->setExpanded(true);
        blockSignals(blocked);
    } else if (entry.get_nchildren() > 0) {
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return OmErrC_ok;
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
