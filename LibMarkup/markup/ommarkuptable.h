// A markup table: one title cell per column and rows of cells, each cell a
// paragraph. Tables only grow; a lookup outside the table gives a blank cell.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "ommarkuptablecell.h"

class OmMarkupTable : public OmMarkupElement
{
public:
    using Row = OmPtrArray<OmMarkupTableCell>;

    OmMarkupTable();
    OmMarkupTable(const OmMarkupTable& other);
    OmMarkupTable& operator=(const OmMarkupTable& other);
    ~OmMarkupTable() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    bool operator==(const OmMarkupTable& other) const;
    bool operator!=(const OmMarkupTable& other) const { return !(*this == other); }

    void set_defaults(bool all);

    // Grow the table; a smaller or negative count changes nothing.
    void set_columns(int count);
    void set_rows(int count);

    // Fill a cell or a column title with a new paragraph of the text,
    // growing the table as needed; null (and no change) for a negative
    // position. Callers colour the returned cell.
    OmMarkupTableCell* set_cell(const std::string& text, int column, int row);
    OmMarkupTableCell* set_title(const std::string& text, int column);

    // Orders the rows by the raw text of a column, bytes compared unsigned;
    // rows with equal keys end in the reverse of their earlier order. A
    // column outside the table changes nothing.
    int sort(int column);

    int get_ncolumns() const { return m_title.size(); }
    int get_nrows() const { return m_row.size(); }
    // The blank cell for a position outside the table.
    const OmMarkupTableCell& get_title(int column) const;
    const OmMarkupTableCell& get_cell(int column, int row) const;
    // True when at least one title cell has content.
    bool has_titles() const;

private:
    OmPtrArray<OmMarkupTableCell> m_title{true};
    OmPtrArray<Row> m_row{true};
    OmMarkupTableCell m_blank;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupTable& table);
