/*
 * Shows a table through its own model and carries the user's state over each refill. populate()
 * saves the sort, scroll position and current cell, swaps the table, then sorts, selects, sizes
 * the columns and scrolls, in that order, since each step relies on the ones before. Rows in the
 * public methods are view rows, which the model translates to table rows. Signals of the view are
 * blocked during a refill, so itemSelectionChanged does not report it.
 */
#include "omtableviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "omtablefitqt.h"
#include "omtablemodelqt.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <ostream>
#include <unordered_set>

OmTableViewQt::OmTableViewQt(QWidget* parent) : QTableView(parent)
{
    // The view is the model's parent and deletes it, as setModel() takes no ownership. setModel()
    // also creates the selection model, so the connection can only be made after it.
    m_model = new OmTableModelQt(this);
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT itemSelectionChanged(); });
    m_colSpec.set_widget(false, false, false, minimumWidth(), maximumWidth(), false, false,
                         minimumHeight(), maximumHeight());
}

std::ostream& OmTableViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTableViewQt", os, indent);
    d.write();
    return m_colSpec.dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmTableViewQt& view)
{
    return view.dump(os, 0);
}

int OmTableViewQt::rowCount() const
{
    return m_model->rowCount();
}

int OmTableViewQt::columnCount() const
{
    return m_model->columnCount();
}

std::string OmTableViewQt::get_value(int row, int column) const
{
    // The model's entry() checks neither the table nor the row, so both are checked here.
    if (m_model->get_table() == nullptr || m_model->table_row(row) < 0 || column < 0 ||
        column >= columnCount()) {
        return std::string();
    }
    return m_model->entry(row, column).get_text();
}

OmId OmTableViewQt::get_id(int row, int column) const
{
    if (m_model->get_table() == nullptr || m_model->table_row(row) < 0 || column < 0 ||
        column >= columnCount()) {
        return OmId(-1, -1, -1);
    }
    return m_model->entry(row, column).get_id();
}

std::vector<OmId> OmTableViewQt::selected_ids() const
{
    std::vector<OmId> ids;
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    ids.reserve(static_cast<std::size_t>(cells.size()));
    for (const QModelIndex& cell : cells) {
        ids.push_back(get_id(cell.row(), cell.column()));
    }
    return ids;
}

void OmTableViewQt::select_cell(int row, int column, bool on)
{
    // Adds or removes this one cell and leaves the rest of the selection alone.
    selectionModel()->select(m_model->index(row, column),
                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int OmTableViewQt::populate(const OmTable& table, const OmIdList& selected, bool read_only,
                            bool selectable)
{
    // The refill is no selection by the user.
    const QSignalBlocker block(this);
    // A first fill shows the table's own order; later ones keep the order
    // the user chose by a header.
    const bool sorting = isSortingEnabled();
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    if (sorting) {
        if (m_filled) {
            sortColumn = horizontalHeader()->sortIndicatorSection();
            sortOrder = horizontalHeader()->sortIndicatorOrder();
        }
        // Off while the table is swapped, so that setting the indicator below does not sort yet;
        // turning it on again does the one sort.
        setSortingEnabled(false);
    }
    const int hscroll = horizontalScrollBar()->value();
    const int vscroll = verticalScrollBar()->value();
    OmId current(-1, -1, -1);
    const int currentColumn = currentIndex().isValid() ? currentIndex().column() : -1;
    if (currentColumn >= 0) {
        // Remembered by id because rows may move. This reads the table shown until now, which must
        // still be alive here unless forget_table() was called.
        current = get_id(currentIndex().row(), currentColumn);
    }

    m_model->set_table(&table, read_only, selectable);
    m_filled = true;
    if (sorting) {
        horizontalHeader()->setSortIndicator(sortColumn, sortOrder);
        // Sorts by the indicator; -1 keeps the table's order.
        setSortingEnabled(true);
    }
    if (selectable) {
        apply_selection(selected);
        if (currentColumn >= 0 && currentColumn < columnCount()) {
            for (int r = 0; r < rowCount(); ++r) {
                // The first row with the same id number in the same column gets the current cell;
                // if none has it, no current cell is set.
                if (get_id(r, currentColumn).m_id == current.m_id) {
                    selectionModel()->setCurrentIndex(m_model->index(r, currentColumn),
                                                      QItemSelectionModel::NoUpdate);
                    break;
                }
            }
        }
    }
    OM_PROPAGATE(resize_columns());
    // Restored after the columns have their widths, which the scroll range depends on. A value
    // beyond the range is cut to its end.
    horizontalScrollBar()->setValue(hscroll);
    verticalScrollBar()->setValue(vscroll);
    return OmErrC_ok;
}

void OmTableViewQt::forget_table()
{
    const QSignalBlocker block(this);
    // Leaves a model of no rows and no columns, for which get_value() and get_id() give their
    // empty answers.
    m_model->set_table(nullptr, true, true);
}

// Selects the marked cells as ranges, joining neighbours in a row. It needs the final sort,
// because the ranges are in view rows while the walk is over table rows.
void OmTableViewQt::apply_selection(const OmIdList& selected)
{
    if (selected.size() == 0) {
        return;
    }
    // Most cells are ruled out by their id alone.
    std::unordered_set<int> marked;
    for (int i = 0; i < selected.size(); ++i) {
        marked.insert(selected[i].m_id);
    }
    const OmTable& table = *m_model->get_table();
    QItemSelection selection;
    for (int r = 0; r < table.get_rows(); ++r) {
        const int row = m_model->view_row(r);
        int first = -1;
        // Runs one step past the last column, where on stays false, to close a range that reaches
        // the edge. With columns 1, 2 and 4 of five marked, the ranges are 1 to 2 and 4 to 4.
        for (int c = 0; c <= columnCount(); ++c) {
            bool on = false;
            if (c < columnCount()) {
                const OmId& id = table.get_entry(c, r).get_id();
                on = marked.count(id.m_id) != 0 && selected.is_marked(id.m_id, c, -1);
            }
            if (on && first < 0) {
                first = c;
            } else if (!on && first >= 0) {
                selection.select(m_model->index(row, first), m_model->index(row, c - 1));
                first = -1;
            }
        }
    }
    // One call for all ranges, so the selection changes once and not per range.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

int OmTableViewQt::contents_height() const
{
    const int rows = rowCount();
    if (rows == 0) {
        return 5;
    }
    // The header's length is kept by the header: no walk of the rows.
    int h = 5 + verticalHeader()->length();
    if (columnCount() > 0) {
        // Adds the last row's height a second time: ten rows of 20 pixels give 5 + 200 + 20 = 225.
        h += rowHeight(rows - 1);
    }
    return h;
}

int OmTableViewQt::resize_columns()
{
    const int n = columnCount();
    // Without columns the view keeps its size limits as they are.
    if (n == 0) {
        return OmErrC_ok;
    }
    std::vector<int> actual;
    std::vector<int> wanted;
    const QFontMetrics header(horizontalHeader()->font());
    for (int c = 0; c < n; ++c) {
        actual.push_back(columnWidth(c));
        // The view measures a bounded number of rows, whatever the table's size.
        int w = sizeHintForColumn(c);
        const QString title = m_model->headerData(c, Qt::Horizontal).toString();
        // A column wants the wider of its cells and its title plus 10: cells of 60 and a title of
        // 80 give 90.
        w = std::max(w, header.boundingRect(title).width() + 10);
        wanted.push_back(w);
    }
    om_fit_table_columns(*this, m_colSpec, contents_height(), actual, wanted);
    return OmErrC_ok;
}
