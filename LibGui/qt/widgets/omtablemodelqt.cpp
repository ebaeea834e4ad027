/*
 * Maps view rows to table rows through two arrays that are inverses of each other: m_order is read
 * to fetch a shown row, m_place to find where a table row is shown. Cells and row headers are read
 * from the table on request, through m_order. Sorting rearranges only these arrays and moves the
 * persistent indexes along, so selections stay on their cells. set_table() has to run before there
 * is anything to show, and it fixes the row and column counts until its next call.
 */
#include "omtablemodelqt.h"

#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <numeric>
#include <string>

namespace
{

QColor to_qcolor(const OmColour& c)
{
    // Scales components from 0..100 to 0..255 and cuts the fraction: 50 gives 127.
    return QColor(static_cast<int>(255 * c.get_red() / 100),
                  static_cast<int>(255 * c.get_green() / 100),
                  static_cast<int>(255 * c.get_blue() / 100));
}

} // namespace

OmTableModelQt::OmTableModelQt(QObject* parent) : QAbstractTableModel(parent) {}

void OmTableModelQt::set_table(const OmTable* table, bool read_only, bool selectable)
{
    // The reset makes views drop their selection and current cell, so a caller that wants them
    // back has to save them first.
    beginResetModel();
    m_table = table;
    m_readOnly = read_only;
    m_selectable = selectable;
    const int rows = table != nullptr ? table->get_rows() : 0;
    m_columns = table != nullptr ? table->get_columns() : 0;
    m_order.resize(static_cast<std::size_t>(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    // The table's own order is its own inverse, so a plain copy will do.
    m_place = m_order;
    endResetModel();
}

int OmTableModelQt::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int OmTableModelQt::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

int OmTableModelQt::table_row(int row) const
{
    return row >= 0 && row < static_cast<int>(m_order.size())
               ? m_order[static_cast<std::size_t>(row)]
               : -1;
}

int OmTableModelQt::view_row(int table_row) const
{
    return table_row >= 0 && table_row < static_cast<int>(m_place.size())
               ? m_place[static_cast<std::size_t>(table_row)]
               : -1;
}

// Does not check for a null table; callers do that first. The table takes the column before the
// row.
const OmTableEntry& OmTableModelQt::entry(int row, int column) const
{
    return m_table->get_entry(column, table_row(row));
}

QVariant OmTableModelQt::data(const QModelIndex& index, int role) const
{
    if (m_table == nullptr || !index.isValid()) {
        return QVariant();
    }
    const OmTableEntry& cell = entry(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(cell.get_text());
    case Qt::BackgroundRole:
        return QBrush(to_qcolor(cell.get_colour()));
    case Qt::UserRole:
        return cell.get_id().to_qline();
    default:
        return QVariant();
    }
}

QVariant OmTableModelQt::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_table == nullptr || role != Qt::DisplayRole || section < 0) {
        return QVariant();
    }
    if (orientation == Qt::Horizontal) {
        return section < m_columns ? QVariant(QString::fromStdString(
                                         m_table->get_column_header(section).get_text()))
                                   : QVariant();
    }
    // Row headers go through the order as well, so a header moves with its row when sorted.
    const int row = table_row(section);
    return row >= 0 ? QVariant(QString::fromStdString(m_table->get_row_header(row).get_text()))
                    : QVariant();
}

Qt::ItemFlags OmTableModelQt::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::NoItemFlags;
    if (!index.isValid()) {
        return flags;
    }
    if (m_selectable) {
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    }
    if (!m_readOnly) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void OmTableModelQt::sort(int column, Qt::SortOrder order)
{
    // A negative column passes on purpose: it restores the table's order below.
    if (m_table == nullptr || column >= m_columns) {
        return;
    }
    // Announced before anything moves, so that views can save their state as persistent indexes.
    // These are then noted by table row, the one number that sorting does not change.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rows(before.size());
    for (int i = 0; i < before.size(); ++i) {
        rows[static_cast<std::size_t>(i)] = table_row(before[i].row());
    }
    if (column < 0) {
        std::iota(m_order.begin(), m_order.end(), 0);
    } else {
        // Each row's text looked up once per comparison, from the column's
        // own store: no conversion to toolkit strings.
        const OmTable& table = *m_table;
        // Starts from the order now shown, so sorting by column 2 and then by column 1 leaves
        // equal texts of column 1 ordered by column 2. Descending swaps the operands instead of
        // reversing the result, which keeps ties in order too. Bytes are compared, so "10" comes
        // before "9".
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const std::string& x = table.get_entry(column, a).get_text();
            const std::string& y = table.get_entry(column, b).get_text();
            return order == Qt::AscendingOrder ? x < y : y < x;
        });
    }
    // Rebuilds the inverse: an order of 2, 0, 1 gives places 1, 2, 0. It has to be done before
    // view_row() is used below.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        m_place[static_cast<std::size_t>(m_order[i])] = static_cast<int>(i);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        after.push_back(index(view_row(rows[static_cast<std::size_t>(i)]), before[i].column()));
    }
    // The indexes have to be moved before layoutChanged, when views read them again.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
