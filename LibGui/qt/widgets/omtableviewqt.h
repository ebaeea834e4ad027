// The table view of large read-only tables such as query results: shows an
// OmTable through OmTableModelQt, keeps the user's sort, scroll position and
// current cell across refills, marks selected cells by id, sizes its columns
// by its column layout, and reports selection changes.
#pragma once

#include "LibGui/base/omcolumnspec.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QTableView>

#include <iosfwd>
#include <string>
#include <vector>

class OmTable;
class OmTableModelQt;

class OmTableViewQt : public QTableView
{
    Q_OBJECT
public:
    explicit OmTableViewQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Shows the table (not owned; it must outlive the view or be shown
    // again). The cells that selected marks by their id and column (a
    // column of -1 marks every cell) are selected. The first fill shows the
    // table's order; the user's sort, the scroll position and the current
    // cell stay across later fills.
    int populate(const OmTable& table, const OmIdList& selected, bool read_only, bool selectable);
    // Shows nothing: an owner whose table dies before the view calls this
    // first, since the view may still paint or measure on its way out.
    void forget_table();
    int resize_columns();

    int rowCount() const;
    int columnCount() const;
    // The text and id of the cell shown at a view row and column.
    std::string get_value(int row, int column) const;
    OmId get_id(int row, int column) const;
    // The ids of the selected cells, in the toolkit's order of selection.
    std::vector<OmId> selected_ids() const;
    void select_cell(int row, int column, bool on);
    OmTableModelQt* table_model() const { return m_model; }

    OmColumnSpec m_colSpec{OmColumnSpec::E_KeepWidth, -1};

Q_SIGNALS:
    // Every change of the selected cells.
    void itemSelectionChanged();

private:
    int contents_height() const;
    void apply_selection(const OmIdList& selected);

    OmTableModelQt* m_model = nullptr;
    bool m_filled = false;
};

std::ostream& operator<<(std::ostream& os, const OmTableViewQt& view);
