/*
 * Shows rows that each carry an id, and keeps selection, expansion, sorting and scroll position
 * across a refill. A refill runs start_refill(), then add() for the rows, then complete_refill();
 * between the two the widget's signals are blocked, so clearing and filling do not disturb the
 * remembered ids. m_selected and m_expanded hold ids, not row pointers, because the rows are
 * deleted each time. Column widths are worked out from the contents or stored and restored as a
 * system value, and the tree can be exported as CSV.
 */
#include "omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/format.h"

#include <QHeaderView>
#include <QScrollBar>

#include <cstdlib>
#include <fstream>

namespace
{

// Upper limit of the texts taken per row, both when filling and when exporting.
const int C_Columns = 8;

} // namespace

OmTreeWidgetQt::OmTreeWidgetQt(QWidget* parent) : QTreeWidget(parent)
{
    set_defaults(false);
}

OmTreeWidgetQt::~OmTreeWidgetQt() = default;

void OmTreeWidgetQt::set_defaults(bool)
{
    // Forgets the selection, but m_expanded is left as it is.
    m_selected.clear();
    m_hscrollPos = m_vscrollPos = m_sortColumn = 0;
    m_refilling = false;
    // Uniform rows: the view never lays out each row to learn its height.
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, &OmTreeWidgetQt::item_activated,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemExpanded, this, &OmTreeWidgetQt::item_expanded,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemCollapsed, this, &OmTreeWidgetQt::item_collapsed,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &OmTreeWidgetQt::selection_changed,
            Qt::UniqueConnection);
}

QTreeWidgetItem* OmTreeWidgetQt::add(const OmId& id, bool selected,
                                     const std::vector<std::string>& texts)
{
    auto* row = new QTreeWidgetItem();
    // The row joins the tree before it is filled, because setSelected() and setExpanded() have no
    // effect on an item without a view.
    addTopLevelItem(row);
    fill_item(row, id, selected, texts);
    return row;
}

QTreeWidgetItem* OmTreeWidgetQt::add(const OmId& id, const std::vector<std::string>& texts)
{
    // Without an explicit flag the row is selected if its id was selected before the refill.
    return add(id, m_selected.is_marked(id), texts);
}

QTreeWidgetItem* OmTreeWidgetQt::add(QTreeWidgetItem* parent, const OmId& id, bool selected,
                                     const std::vector<std::string>& texts)
{
    auto* row = new QTreeWidgetItem(parent);
    fill_item(row, id, selected, texts);
    return row;
}

QTreeWidgetItem* OmTreeWidgetQt::add(QTreeWidgetItem* parent, const OmId& id,
                                     const std::vector<std::string>& texts)
{
    return add(parent, id, m_selected.is_marked(id), texts);
}

void OmTreeWidgetQt::fill_item(QTreeWidgetItem* row, const OmId& id, bool selected,
                               const std::vector<std::string>& texts)
{
    // The id travels as a QLine in the user data of column 0; get_item_id() reads it back from the
    // same place, so both must change together.
    row->setData(0, Qt::UserRole, id.to_qline());
    // Surplus texts are dropped: ten texts fill the first eight columns, three fill three.
    const int n = std::min<int>(C_Columns, static_cast<int>(texts.size()));
    for (int c = 0; c < n; ++c) {
        row->setText(c, QString::fromUtf8(texts[c].c_str()));
    }
    if (selected) {
        row->setSelected(true);
        // Remembers the first selected row of this fill, which complete_refill() may make the
        // current one.
        if (m_firstSelected == nullptr) {
            m_firstSelected = row;
        }
    }
    if (m_expanded.is_marked(id)) {
        row->setExpanded(true);
    }
}

OmId OmTreeWidgetQt::get_item_id(const QTreeWidgetItem* row) const
{
    return row != nullptr ? OmId::from_qline(row->data(0, Qt::UserRole).toLine()) : OmId();
}

QTreeWidgetItem* OmTreeWidgetQt::get_item(const OmId& id) const
{
    // Searches depth first, a parent before its children, and builds the full row list on each
    // call. If an id occurs twice, the first row is returned; an unknown id gives nullptr.
    for (QTreeWidgetItem* row : get_all_items()) {
        if (get_item_id(row).compare(id)) {
            return row;
        }
    }
    return nullptr;
}

std::vector<QTreeWidgetItem*> OmTreeWidgetQt::get_all_items() const
{
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        items.push_back(topLevelItem(i));
        get_child_items(items, topLevelItem(i));
    }
    return items;
}

void OmTreeWidgetQt::get_child_items(std::vector<QTreeWidgetItem*>& items,
                                     QTreeWidgetItem* row) const
{
    for (int i = 0; i < row->childCount(); ++i) {
        items.push_back(row->child(i));
        get_child_items(items, row->child(i));
    }
}

OmIdList OmTreeWidgetQt::get_ids() const
{
    OmIdList ids;
    // Top-level rows only; children are not included.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        ids.add(get_item_id(topLevelItem(i)));
    }
    return ids;
}

void OmTreeWidgetQt::set_expanded(const OmId& id, bool expanded)
{
    // Changes only the remembered ids, not the rows on screen; fill_item() applies them when rows
    // are next added. The check keeps an id from being stored twice.
    if (expanded) {
        if (m_expanded.index_of(id) < 0) {
            m_expanded.add(id);
        }
    } else {
        m_expanded.remove(id);
    }
}

int OmTreeWidgetQt::start_refill()
{
    // Blocked before clear(), so that losing the old rows does not reach selection_changed() and
    // empty m_selected, which add() still needs.
    blockSignals(true);
    m_refilling = true;
    // Read now because clear() resets both scroll bars.
    m_hscrollPos = horizontalScrollBar()->value();
    m_vscrollPos = verticalScrollBar()->value();
    if (isSortingEnabled()) {
        m_sortColumn = header()->sortIndicatorSection();
        m_sortOrder = header()->sortIndicatorOrder();
        // Rows go in unsorted and are sorted once at the end.
        setSortingEnabled(false);
        // Tells complete_refill() that sorting was on and has to be switched back on.
        setProperty("omResort", true);
    }
    const int n = columnCount();
    // The last column takes up the remaining width and the others can be dragged: of three
    // columns, 0 and 1 are interactive and 2 stretches.
    for (int c = 0; c + 1 < n; ++c) {
        header()->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    if (n > 0) {
        header()->setSectionResizeMode(n - 1, QHeaderView::Stretch);
    }
    updateGeometry();
    // clear() deletes the rows, so this pointer would dangle, as would any row pointer a caller
    // still holds.
    m_firstSelected = nullptr;
    clear();
    return OmErrC_ok;
}

int OmTreeWidgetQt::complete_refill()
{
    int v = resize_columns();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        // Signals must come back on this path too, or the tree would stay silent after a failed
        // refill.
        m_refilling = false;
        blockSignals(false);
        return omerrorvalue();
    }
    if (property("omResort").toBool()) {
        setProperty("omResort", false);
        setSortingEnabled(true);
        sortItems(m_sortColumn, m_sortOrder);
    }
    if (currentItem() == nullptr && m_firstSelected != nullptr) {
        // NoUpdate moves the current row without touching the selection.
        setCurrentItem(m_firstSelected, 0, QItemSelectionModel::NoUpdate);
    }
    // Comes after sorting and setting the current row, since the latter can scroll the view.
    horizontalScrollBar()->setValue(m_hscrollPos);
    verticalScrollBar()->setValue(m_vscrollPos);
    m_refilling = false;
    blockSignals(false);
    return OmErrC_ok;
}

int OmTreeWidgetQt::resize_columns()
{
    const int n = columnCount();
    // A tree without columns has nothing to size (and the layout would
    // reject empty width lists).
    if (n == 0) {
        return OmErrC_ok;
    }
    int min_height = minimumHeight();
    int max_height = maximumHeight();
    bool vscroll = false;
    // Each scroll bar takes room that can make the other one necessary. The first pass therefore
    // reserves space for both; when the widths turn out to need no horizontal bar, the height is
    // worked out again with a margin of 5, and only if that needs no vertical bar are the widths
    // worked out again.
    m_colSpec.adjust_height(height(), contents_height(),
                            horizontalScrollBar()->sizeHint().height() + 5, min_height, max_height,
                            vscroll);
    std::vector<int> actual;
    std::vector<int> contents;
    QTreeWidgetItem* head = headerItem();
    for (int c = 0; c < n; ++c) {
        actual.push_back(columnWidth(c));
        int w = sizeHintForColumn(c);
        if (head != nullptr && !header()->isHidden()) {
            const QVariant f = head->data(c, Qt::FontRole);
            const QFont font = f.isValid() ? f.value<QFont>() : QFont();
            // A column should fit its header as well as its cells: cells of 40 pixels under a
            // header text of 55 ask for 65.
            w = std::max(w, QFontMetrics(font).horizontalAdvance(head->text(c)) + 10);
        }
        contents.push_back(w);
    }
    std::vector<int> widths;
    int min_width = minimumWidth();
    int max_width = maximumWidth();
    bool hscroll = false;
    m_colSpec.calculate(width(), verticalScrollBar()->sizeHint().width() + 5, true, actual,
                        contents, widths, min_width, max_width, hscroll);
    if (!hscroll) {
        m_colSpec.adjust_height(height(), contents_height(), 5, min_height, max_height, vscroll);
        if (!vscroll) {
            m_colSpec.calculate(width(), 5, true, actual, contents, widths, min_width, max_width,
                                hscroll);
        }
    }
    // The tree never asks for more than its window's width, and the minimum is held below the
    // maximum: with a minimum of 500, a maximum of 900 and a window of 400, both become 400.
    max_width = std::min(max_width, window()->width());
    setMinimumWidth(std::min(min_width, max_width));
    setMaximumWidth(max_width);
    setMinimumHeight(min_height);
    setMaximumHeight(max_height);
    for (int c = 0; c < static_cast<int>(widths.size()) && c < n; ++c) {
        setColumnWidth(c, widths[c]);
        // A width of 0 hides the column, and any other width shows it again.
        setColumnHidden(c, widths[c] == 0);
    }
    return OmErrC_ok;
}

int OmTreeWidgetQt::item_height(QTreeWidgetItem* row) const
{
    int h = visualItemRect(row).height();
    // Collapsed rows hide their children: nothing below them counts.
    if (row->isExpanded()) {
        for (int i = 0; i < row->childCount(); ++i) {
            h += item_height(row->child(i));
        }
    }
    return h;
}

int OmTreeWidgetQt::contents_height() const
{
    const int n = topLevelItemCount();
    if (n == 0) {
        // Only the margin; the header is not counted for an empty tree.
        return 5;
    }
    // Rows are of one height: one row measured stands for all shown rows.
    const int row = std::max(1, visualItemRect(topLevelItem(0)).height() > 0
                                    ? visualItemRect(topLevelItem(0)).height()
                                    : sizeHintForRow(0));
    int shown = 0;
    for (QTreeWidgetItemIterator it(const_cast<OmTreeWidgetQt*>(this),
                                    QTreeWidgetItemIterator::NotHidden);
         *it != nullptr; ++it) {
        const QTreeWidgetItem* p = (*it)->parent();
        bool visible = true;
        for (; p != nullptr; p = p->parent()) {
            // A row counts only if all its ancestors are expanded; one collapsed ancestor at any
            // level hides it.
            visible = visible && p->isExpanded();
        }
        shown += visible ? 1 : 0;
    }
    // Three shown rows of 20 pixels give 5 + 60 = 65, and a visible header, counted as one more
    // row, makes 85.
    int h = 5 + shown * row;
    if (!header()->isHidden()) {
        h += row;
    }
    return h;
}

int OmTreeWidgetQt::item_depth(QTreeWidgetItem& row) const
{
    // Counts levels including the row itself: a leaf is 1, a row with only leaves below it is 2.
    int depth = 0;
    for (int i = 0; i < row.childCount(); ++i) {
        depth = std::max(depth, item_depth(*row.child(i)));
    }
    return depth + 1;
}

std::string OmTreeWidgetQt::columns_tag() const
{
    // Built from object names, for example "Main.tree.columns", so the tree must already sit in
    // its window and renaming either object loses the stored widths. Trees with equal names share
    // one entry.
    return window()->objectName().toStdString() + "." + objectName().toStdString() + ".columns";
}

int OmTreeWidgetQt::store_columns()
{
    std::string value;
    for (int c = 0; c < columnCount(); ++c) {
        // Three columns become "120,80,40,", which restore_columns() splits at the commas.
        value += std::to_string(columnWidth(c)) + ",";
    }
    OmParam* param = omparam();
    if (param == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(param->set_system_value(columns_tag(), value));
    return OmErrC_ok;
}

int OmTreeWidgetQt::restore_columns()
{
    OmParam* param = omparam();
    const std::string value = param != nullptr ? param->get_system_value(columns_tag()) : "";
    if (value.empty()) {
        return OmErrC_ok;
    }
    const std::vector<std::string> pieces = om_tokenise(value, ',');
    // Bounded by both counts, so a value stored with more or fewer columns still applies as far as
    // it goes.
    for (int i = 0; i < static_cast<int>(pieces.size()) && i < columnCount(); ++i) {
        setColumnWidth(i, std::atoi(pieces[i].c_str()));
    }
    if (columnCount() > 0) {
        // The last column is sized by its contents, whatever width was stored for it.
        resizeColumnToContents(columnCount() - 1);
    }
    return OmErrC_ok;
}

int OmTreeWidgetQt::write_item(QTreeWidgetItem& row, std::ostream& out,
                               std::vector<std::string>& path)
{
    // Only leaves produce a line, led by the first-column texts of their ancestors. A leaf C with
    // second text x below A and B gives "A,B,C,x,"; other columns of A and B are not exported.
    if (row.childCount() == 0) {
        for (const std::string& p : path) {
            out << om_csv_out(p) << ",";
        }
        const int n = std::min(row.columnCount(), C_Columns);
        for (int c = 0; c < n; ++c) {
            out << om_csv_out(row.text(c).toUtf8().toStdString()) << ",";
        }
        out << "\n";
        return OmErrC_ok;
    }
    path.push_back(row.text(0).toUtf8().toStdString());
    for (int i = 0; i < row.childCount(); ++i) {
        OM_PROPAGATE(write_item(*row.child(i), out, path));
    }
    // Takes this row's name off again, so that its next sibling starts with the ancestors only.
    path.pop_back();
    return OmErrC_ok;
}

int OmTreeWidgetQt::write_csv(const std::string& file_name)
{
    std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
    if (!out) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not write to %s", file_name.c_str());
    }
    // Starts at 1 so that an empty tree still gets a full header line.
    int depth = 1;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        depth = std::max(depth, item_depth(*topLevelItem(i)));
    }
    QTreeWidgetItem* head = headerItem();
    const std::string first = head != nullptr ? head->text(0).toUtf8().toStdString() : "";
    // The first heading is repeated once per level: with depth 3 and columns Name and Size the
    // header is "Name,Name,Name,Size,", four cells like the deepest rows.
    for (int d = 0; d < depth; ++d) {
        out << om_csv_out(first) << ",";
    }
    for (int c = 1; c < columnCount(); ++c) {
        out << om_csv_out(head != nullptr ? head->text(c).toUtf8().toStdString() : "") << ",";
    }
    out << "\n";
    std::vector<std::string> path;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        OM_PROPAGATE(write_item(*topLevelItem(i), out, path));
    }
    out.flush();
    out.close();
    // A full disk or a failed close is not a finished export.
    if (out.fail()) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not write to %s", file_name.c_str());
    }
    return OmErrC_ok;
}

void OmTreeWidgetQt::confirm_export_csv(const std::string& file_name)
{
    // No name, nothing to export; this is not reported as an error.
    if (file_name.empty()) {
        return;
    }
    int v = write_csv(file_name);
    // A slot has no caller to return an error to, so a failure ends in omhandle_error() here.
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

void OmTreeWidgetQt::item_activated(QTreeWidgetItem* row)
{
    Q_EMIT idActivated(get_item_id(row));
}

void OmTreeWidgetQt::item_expanded(QTreeWidgetItem* row)
{
    set_expanded(get_item_id(row), true);
}

void OmTreeWidgetQt::item_collapsed(QTreeWidgetItem* row)
{
    set_expanded(get_item_id(row), false);
}

void OmTreeWidgetQt::selection_changed()
{
    if (m_refilling) {
        return;
    }
    // Rebuilt from the current selection each time, not adjusted row by row.
    m_selected.clear();
    for (QTreeWidgetItem* row : selectedItems()) {
        m_selected.add(get_item_id(row));
    }
}

std::ostream& OmTreeWidgetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTreeWidgetQt", os, indent);
    d.add("m_refilling", m_refilling);
    return d.write();
}
