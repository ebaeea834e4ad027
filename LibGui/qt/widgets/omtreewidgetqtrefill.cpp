// Refill, column sizing, stored column widths and CSV export of the tree.
#include "LibGui/qt/framework/omsavefileqt.h"
#include "omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omidstring.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/numbertext.h"
#include "LibGui/base/omcolumndetails.h"

#include <QHeaderView>
#include <QScrollBar>

#include <climits>
#include <sstream>

namespace
{

const int C_RefillColumns = 8;

// The row and the rows below it that are not hidden, the row's parents
// being expanded.
int shown_rows(const QTreeWidgetItem& row)
{
    int shown = row.isHidden() ? 0 : 1;
    if (row.childCount() > 0 && row.isExpanded()) {
        for (int i = 0; i < row.childCount(); ++i) {
            shown += shown_rows(*row.child(i));
        }
    }
    return shown;
}

int text_width(const QTreeWidgetItem* row, int column, const QString& text)
{
    const QVariant f = row->data(column, Qt::FontRole);
    const QFont font = f.isValid() ? f.value<QFont>() : QFont();
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

int OmTreeWidgetQt::start_refill()
{
    return begin_refill(nullptr);
}

int OmTreeWidgetQt::start_refill(QList<QTreeWidgetItem*>& taken)
{
    return begin_refill(&taken);
}

int OmTreeWidgetQt::begin_refill(QList<QTreeWidgetItem*>* taken)
{
    blockSignals(true);
    m_refilling = true;
    m_hscrollPos = horizontalScrollBar()->value();
    m_vscrollPos = verticalScrollBar()->value();
    if (isSortingEnabled()) {
        m_sortColumn = header()->sortIndicatorSection();
        m_sortOrder = header()->sortIndicatorOrder();
        // Rows go in unsorted and are sorted once at the end.
        setSortingEnabled(false);
        setProperty("omResort", true);
    }
    const int n = columnCount();
    for (int c = 0; c + 1 < n; ++c) {
        header()->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    if (n > 0) {
        header()->setSectionResizeMode(n - 1, QHeaderView::Stretch);
    }
    updateGeometry();
    if (taken != nullptr) {
        // Unselected first, as clear() leaves the rows it deletes.
        selectionModel()->clear();
        *taken = invisibleRootItem()->takeChildren();
    }
    clear();
    // Rows that vanish take their anchors with them.
    m_tickAnchor = m_prevTickAnchor = nullptr;
    // Taken in at the first row: callers often empty the ticks after the
    // refill starts and tick the rows again as they add them, and a view
    // of the old ticks would only learn of ticks added past its own count.
    m_tickLookup.clear();
    return OmErrC_ok;
}

int OmTreeWidgetQt::complete_refill()
{
    const int v = resize_columns();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        m_refilling = false;
        blockSignals(false);
        return omerrorvalue();
    }
    if (property("omResort").toBool()) {
        setProperty("omResort", false);
        setSortingEnabled(true);
        sortItems(m_sortColumn, m_sortOrder);
    }
    fit_row_heights();
    horizontalScrollBar()->setValue(m_hscrollPos);
    verticalScrollBar()->setValue(m_vscrollPos);
    // Ticks of rows that are no longer at the top level are dropped.
    if (m_ticked.size() > 0) {
        OmIdLookup top;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            top.add(get_item_id(topLevelItem(i)));
        }
        std::vector<OmId> dropped;
        for (const OmId& t : m_ticked) {
            if (!top.contains(t)) {
                dropped.push_back(t);
            }
        }
        if (static_cast<int>(dropped.size()) == m_ticked.size()) {
            m_ticked.clear();
        } else {
            for (const OmId& t : dropped) {
                m_ticked.remove(t);
            }
        }
    }
    m_tickLookup.clear();
    m_refilling = false;
    blockSignals(false);
    return OmErrC_ok;
}

int OmTreeWidgetQt::load(const OmIdString& rows)
{
    start_refill();
    for (int i = 0; i < rows.size(); ++i) {
        const OmId& id = rows.get_row_id(i);
        add(id, m_selected.is_marked(id), {rows.get_row_name(i)});
    }
    OM_PROPAGATE(complete_refill());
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
    if (m_modeColumn >= 0) {
        if (OmColumnDetails* details = m_colSpec.edit_column(m_modeColumn)) {
            details->m_hidden = m_mode == 0;
        }
    }
    int min_height = minimumHeight();
    int max_height = maximumHeight();
    bool vscroll = false;
    // Counted once: nothing below changes the rows or their height.
    const int rows_height = contents_height();
    m_colSpec.adjust_height(height(), rows_height, horizontalScrollBar()->sizeHint().height() + 5,
                            min_height, max_height, vscroll);
    // Rows of their own heights: the toolkit measures a column on a copy of
    // the laid-out rows and, noting the heights of the rows on show in it,
    // copies every row. Asking for the row at the foot of the view notes
    // the same heights first, so the measuring only reads them.
    if (!uniformRowHeights() && topLevelItemCount() > 0) {
        indexAt(QPoint(0, viewport()->height()));
    }
    std::vector<int> actual;
    std::vector<int> contents;
    QTreeWidgetItem* head = headerItem();
    for (int c = 0; c < n; ++c) {
        actual.push_back(columnWidth(c));
        // Measuring lays out the text of up to a thousand rows: only the
        // columns whose width follows their contents are measured.
        int w = 0;
        if (m_colSpec.uses_contents(c)) {
            w = sizeHintForColumn(c);
            if (head != nullptr && !header()->isHidden()) {
                w = std::max(w, text_width(head, c, head->text(c)) + 10);
            }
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
        m_colSpec.adjust_height(height(), rows_height, 5, min_height, max_height, vscroll);
        if (!vscroll) {
            m_colSpec.calculate(width(), 5, true, actual, contents, widths, min_width, max_width,
                                hscroll);
        }
    }
    max_width = std::min(max_width, window()->width());
    setMinimumWidth(std::min(min_width, max_width));
    setMaximumWidth(max_width);
    setMinimumHeight(min_height);
    setMaximumHeight(max_height);
    for (int c = 0; c < static_cast<int>(widths.size()) && c < n; ++c) {
        setColumnWidth(c, widths[c]);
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
        return 5;
    }
    // Rows are of one height: one row measured stands for all shown rows,
    // so sizing costs no layout pass per row.
    const int measured = visualItemRect(topLevelItem(0)).height();
    const int row = std::max(1, measured > 0 ? measured : sizeHintForRow(0));
    // Rows not hidden below expanded rows only: the walk never enters a
    // collapsed row.
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        shown += shown_rows(*topLevelItem(i));
    }
    int h = 5 + shown * row;
    if (!header()->isHidden()) {
        h += row;
    }
    return h;
}

int OmTreeWidgetQt::item_width(QTreeWidgetItem* row, int column, int depth) const
{
    int w = text_width(row, column, row->text(column)) + 30 + indentation() * (depth + 1);
    for (int i = 0; i < row->childCount(); ++i) {
        w = std::max(w, item_width(row->child(i), column, depth + 1));
    }
    return w;
}

int OmTreeWidgetQt::item_depth(QTreeWidgetItem& row) const
{
    int depth = 0;
    for (int i = 0; i < row.childCount(); ++i) {
        depth = std::max(depth, item_depth(*row.child(i)));
    }
    return depth + 1;
}

std::string OmTreeWidgetQt::columns_tag() const
{
    return window()->objectName().toStdString() + "." + objectName().toStdString() + ".columns";
}

int OmTreeWidgetQt::store_columns()
{
    std::string value;
    for (int c = 0; c < columnCount(); ++c) {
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
    for (int i = 0; i < static_cast<int>(pieces.size()) && i < columnCount(); ++i) {
        setColumnWidth(i, static_cast<int>(om_read_integer(pieces[i], INT_MIN, INT_MAX)));
    }
    if (columnCount() > 0) {
        resizeColumnToContents(columnCount() - 1);
    }
    return OmErrC_ok;
}

int OmTreeWidgetQt::export_csv()
{
    return OmSaveFileQt::ask_export_csv(this, window());
}

int OmTreeWidgetQt::write_item(QTreeWidgetItem& row, std::ostream& out,
                               std::vector<std::string>& path)
{
    if (row.childCount() == 0) {
        std::string line;
        for (const std::string& p : path) {
            om_csv_append(line, p);
            line += ',';
        }
        const int n = std::min(row.columnCount(), C_RefillColumns);
        for (int c = 0; c < n; ++c) {
            om_csv_append(line, row.text(c).toUtf8().toStdString());
            line += ',';
        }
        line += '\n';
        out << line;
        return OmErrC_ok;
    }
    path.push_back(row.text(0).toUtf8().toStdString());
    for (int i = 0; i < row.childCount(); ++i) {
        OM_PROPAGATE(write_item(*row.child(i), out, path));
    }
    path.pop_back();
    return OmErrC_ok;
}

int OmTreeWidgetQt::write_csv(const std::string& file_name)
{
    std::ostringstream out;
    int depth = 1;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        depth = std::max(depth, item_depth(*topLevelItem(i)));
    }
    QTreeWidgetItem* head = headerItem();
    const std::string first = head != nullptr ? head->text(0).toUtf8().toStdString() : "";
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
    return OmSaveFileQt::write_export(file_name, out.str());
}

void OmTreeWidgetQt::confirm_export_csv(const string& fileName)
{
    OmSaveFileQt::finish_export(fileName, [this](const std::string& f) { return write_csv(f); });
}
