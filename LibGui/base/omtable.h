// The toolkit-free grid that screens, reports and query results fill: rows
// and columns of cells, a header cell and a data handler per column and per
// row, sorting by one column, CSV export and HTML through the markup layer.
// Cell addresses take the column first and the row second.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omdatahandler.h"
#include "LibGui/base/omtablecolumn.h"
#include "LibGui/base/omtableentry.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class OmTable
{
public:
    OmTable();
    // Handlers are not copied: the copy gets one plain handler per slot.
    OmTable(const OmTable& other);
    OmTable& operator=(const OmTable& other);
    virtual ~OmTable();

    // Handlers count only by number.
    bool operator==(const OmTable& other) const;
    bool operator!=(const OmTable& other) const { return !(*this == other); }

    // As clear, with both header switches on; the flag has no effect.
    void set_defaults(bool all = true);
    // Back to 1 x 1 blank cells and plain handlers; the switches stay.
    void clear();

    int get_columns() const { return static_cast<int>(m_columnHeader.size()); }
    int get_rows() const { return static_cast<int>(m_rowHeader.size()); }
    // Never below 1 x 1; keeps what fits.
    void set_size(int columns, int rows);

    // An index outside the table gives the first cell of the first row.
    const OmTableEntry& get_entry(int column, int row) const;
    // As get_entry, for changing in place; no handler runs. The reference
    // is for changes made before the next sort or change of size.
    OmTableEntry& edit_entry(int column, int row);
    // Stores a copy of the entry, growing the table as needed, then runs the
    // column's handler and the row's handler on the stored cell. A negative
    // index stores nothing.
    virtual void set_entry(const OmTableEntry& entry, int column, int row);

    // An index outside the list gives header 0.
    const OmTableEntry& get_column_header(int column) const;
    OmTableEntry& edit_column_header(int column);
    const OmTableEntry& get_row_header(int row) const;
    // As edit_entry.
    OmTableEntry& edit_row_header(int row);
    // A negative index does nothing; one beyond the end grows the table.
    void set_column_header(const OmTableEntry& entry, int column);
    void set_row_header(const OmTableEntry& entry, int row);

    bool get_usecolumnheaders() const { return m_useColumnHeaders; }
    void set_usecolumnheaders(bool on) { m_useColumnHeaders = on; }
    bool get_userowheaders() const { return m_useRowHeaders; }
    void set_userowheaders(bool on) { m_useRowHeaders = on; }

    // The handler of the slot, still owned by the table; slot 0's for an
    // index outside the list.
    OmDataHandler* get_column_data_handler(int column) const;
    OmDataHandler* get_row_data_handler(int row) const;
    // The table takes a new handler and deletes the one it replaces. With a
    // negative index (or no handler) nothing happens and the handler stays
    // the caller's; an index beyond the end grows the table.
    void set_column_data_handler(OmDataHandler* handler, int column);
    void set_row_data_handler(OmDataHandler* handler, int row);

    void remove_column(int column);
    // Rows of cells and their headers change places; row handlers stay.
    void swap_rows(int first, int second);
    // Ascending by the bytes of one column's texts (-1: the row header
    // texts); rows with equal keys keep their order.
    void sort(int column);

    // CSV: every field quoted and followed by a comma, one line per row, the
    // headers as switched on. export_table writes the file whole through a
    // temporary file, so a failed write never leaves a truncated export.
    int write_csv(std::ostream& os) const;
    int export_table(const std::string& filename) const;
    // The texts as an HTML table; every text is escaped by the renderer.
    std::string to_html() const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    void copy_from(const OmTable& other);
    // The page of rows first_row to end_row - 1, with the title row or not.
    std::string html_page(int first_row, int end_row, bool titles) const;
    bool has_cell(int column, int row) const;
    // Moves every row's cells and header to the slot of its place, so the
    // slots are in display order again.
    void store_in_order();

    std::vector<OmTableEntry> m_columnHeader;
    OmPtrArray<OmDataHandler> m_columnHandler{true};
    bool m_useColumnHeaders = true;
    // Row headers and cells are kept by slot; m_order lists the slot of each
    // row in display order, so sorting and exchanging rows move no cell.
    OmTableColumn m_rowHeader;
    OmPtrArray<OmDataHandler> m_rowHandler{true};
    bool m_useRowHeaders = true;
    // The cells of each column by slot: a column's cells lie together, so
    // walking one column is a walk through memory in order.
    std::vector<OmTableColumn> m_column;
    std::vector<std::uint32_t> m_order;

    // What reads and edits fall back to once the last column was removed.
    OmTableEntry m_scratch;
    mutable OmDataHandler m_scratchHandler;
};

std::ostream& operator<<(std::ostream& os, const OmTable& table);
