// A read-only model over an OmTable for a table view: the view asks only for
// the cells it paints, so a table of any size is shown without an item per
// cell. Sorting is the view's own: it orders the rows shown and leaves the
// table as it is.
#pragma once

#include <QAbstractTableModel>

#include <vector>

class OmTable;
class OmTableEntry;

class OmTableModelQt : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OmTableModelQt(QObject* parent = nullptr);

    // Shows the table, not owned, in its own row order. The caller calls
    // this again after changing the table's size; until then reads of cells
    // beyond it give the table's first cell.
    void set_table(const OmTable* table, bool read_only, bool selectable);
    const OmTable* get_table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By the bytes of one column's texts (-1: the table's own order); rows
    // with equal texts keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The table's row shown in a view row, and back; -1 outside the table.
    int table_row(int row) const;
    int view_row(int table_row) const;
    // The cell shown at a view row and column.
    const OmTableEntry& entry(int row, int column) const;

private:
    const OmTable* m_table = nullptr;
    // The table's row of each view row, and the view row of each table row.
    std::vector<int> m_order;
    std::vector<int> m_place;
    int m_columns = 0;
    bool m_readOnly = true;
    bool m_selectable = true;
};
