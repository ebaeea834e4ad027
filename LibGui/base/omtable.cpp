/*
 * Holds a grid of cells by column, with headers and data handlers, and writes it as CSV or HTML.
 * m_order maps each displayed row to the slot that stores its cells and row header, so sorting and
 * swapping move slot numbers and leave the cells alone; code that reads a row must go through it.
 * Row handlers, by contrast, are indexed by displayed row. Setters that name a place past the edge
 * grow the table through set_size, which keeps headers, handlers and columns at matching counts.
 */
#include "omtable.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibGui/base/omtablesorter.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkuptable.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <sstream>

namespace
{
// One shared blank serves as the fill for new cells and as the answer when there is no cell to
// refer to, so the getters can return a reference in every case.
const OmTableEntry& blank_cell()
{
    static const OmTableEntry cell = OmTableEntry::blank();
    return cell;
}
} // namespace

OmTable::OmTable()
{
    set_defaults(true);
}

OmTable::OmTable(const OmTable& other)
{
    copy_from(other);
}

OmTable& OmTable::operator=(const OmTable& other)
{
    // Copying a table onto itself would lose its handlers: copy_from clears them before it reads
    // how many the other table has.
    if (this != &other) {
        copy_from(other);
    }
    return *this;
}

OmTable::~OmTable() = default;

// Makes as many new handlers as the other table has, because set_entry indexes them by column and
// row without a check. The order is copied along with the cells, so the slot numbers keep their
// meaning.
void OmTable::copy_from(const OmTable& other)
{
    // A handler's kind and state belong to the table it was given to.
    m_columnHeader = other.m_columnHeader;
    m_columnHandler.clear();
    m_columnHandler.reserve(other.m_columnHandler.size());
    for (int i = 0; i < other.m_columnHandler.size(); ++i) {
        m_columnHandler.push_back(new OmDataHandler());
    }
    m_useColumnHeaders = other.m_useColumnHeaders;
    m_rowHeader = other.m_rowHeader;
    m_rowHandler.clear();
    m_rowHandler.reserve(other.m_rowHandler.size());
    for (int i = 0; i < other.m_rowHandler.size(); ++i) {
        m_rowHandler.push_back(new OmDataHandler());
    }
    m_useRowHeaders = other.m_useRowHeaders;
    m_column = other.m_column;
    m_order = other.m_order;
}

// Handlers count by their number only, not by what they do. Equal header lists also mean equal
// column counts, which the cell loop below relies on.
bool OmTable::operator==(const OmTable& other) const
{
    if (m_columnHeader != other.m_columnHeader ||
        m_columnHandler.size() != other.m_columnHandler.size() ||
        m_useColumnHeaders != other.m_useColumnHeaders ||
        m_rowHandler.size() != other.m_rowHandler.size() ||
        m_useRowHeaders != other.m_useRowHeaders || get_rows() != other.get_rows()) {
        return false;
    }
    // With equal orders the slots correspond and whole columns can be compared. Otherwise each row
    // is looked up through both orders: cells b, a with order 1, 0 equal cells a, b with order 0,
    // 1.
    if (m_order == other.m_order) {
        return m_rowHeader == other.m_rowHeader && m_column == other.m_column;
    }
    // The same rows in the same display order, whatever slots they are in.
    for (std::size_t r = 0; r < m_order.size(); ++r) {
        const std::uint32_t mine = m_order[r];
        const std::uint32_t theirs = other.m_order[r];
        if (m_rowHeader[mine] != other.m_rowHeader[theirs]) {
            return false;
        }
        for (std::size_t c = 0; c < m_column.size(); ++c) {
            if (m_column[c][mine] != other.m_column[c][theirs]) {
                return false;
            }
        }
    }
    return true;
}

void OmTable::set_defaults(bool)
{
    clear();
    m_useColumnHeaders = true;
    m_useRowHeaders = true;
}

// Ends with one blank cell rather than none, and leaves the two header switches as they were.
void OmTable::clear()
{
    m_columnHeader.clear();
    m_columnHandler.clear();
    m_rowHeader = OmTableColumn();
    m_rowHandler.clear();
    m_column.clear();
    m_order.clear();
    set_size(1, 1);
}

// Sizes below 1 are raised to 1. Rows are cut first, then columns are cut or added, then rows are
// added, so that all columns have the same length at each stage.
void OmTable::set_size(int columns, int rows)
{
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const auto ncols = static_cast<std::size_t>(columns);
    const auto nrows = static_cast<std::size_t>(rows);

    if (nrows < m_order.size()) {
        // The rows kept are the first ones shown, wherever their slots are.
        store_in_order();
        // With order 2, 0, 1 and two rows to keep, the rows in slots 2 and 0 must survive; cutting
        // the columns without the reordering above would drop slot 2.
        for (auto& cells : m_column) {
            cells.resize(nrows, blank_cell());
        }
        m_rowHeader.resize(nrows, blank_cell());
        m_order.resize(nrows);
        // Handlers belong to displayed positions, so they need no reordering and simply go from
        // the end.
        while (m_rowHandler.size() > rows) {
            m_rowHandler.remove(m_rowHandler.size() - 1);
        }
    }
    // Read after any cut, so that a new column starts with as many cells as the existing ones; the
    // row growth below then treats them alike.
    const std::size_t old_rows = m_order.size();

    while (m_columnHeader.size() > ncols) {
        m_columnHeader.pop_back();
        m_columnHandler.remove(m_columnHandler.size() - 1);
        m_column.pop_back();
    }
    m_columnHeader.reserve(ncols);
    m_column.reserve(ncols);
    while (m_columnHeader.size() < ncols) {
        m_columnHeader.push_back(OmTableEntry::blank());
        m_columnHandler.push_back(new OmDataHandler());
        m_column.emplace_back();
        m_column.back().resize(old_rows, blank_cell());
    }

    if (nrows > old_rows) {
        if (nrows > m_order.capacity()) {
            // Geometric growth, so filling a table row by row stays linear.
            const std::size_t capacity = std::max(nrows, m_order.capacity() * 2);
            m_rowHandler.reserve(static_cast<int>(capacity));
            m_order.reserve(capacity);
        }
        // New rows take the next slots, so every slot stays in use.
        m_rowHeader.resize(nrows, blank_cell());
        while (m_rowHandler.size() < rows) {
            m_rowHandler.push_back(new OmDataHandler());
        }
        // The slots in use are some ordering of 0 to old_rows - 1, so r is the next free number.
        for (std::size_t r = old_rows; r < nrows; ++r) {
            m_order.push_back(static_cast<std::uint32_t>(r));
        }
        for (auto& cells : m_column) {
            cells.resize(nrows, blank_cell());
        }
    }
}

// Moves the cells so that slot and displayed row agree. With cells a, b, c and order 2, 0, 1 the
// table shows c, a, b; afterwards the cells are stored that way and the order is 0, 1, 2.
void OmTable::store_in_order()
{
    bool in_order = true;
    for (std::size_t r = 0; r < m_order.size() && in_order; ++r) {
        in_order = m_order[r] == r;
    }
    if (in_order) {
        return;
    }
    // The row header and every column need the same old order, so m_order is reset only after all
    // of them are gathered.
    m_rowHeader.gather(m_order);
    for (auto& cells : m_column) {
        cells.gather(m_order);
    }
    for (std::size_t r = 0; r < m_order.size(); ++r) {
        m_order[r] = static_cast<std::uint32_t>(r);
    }
}

bool OmTable::has_cell(int column, int row) const
{
    return column >= 0 && row >= 0 && column < get_columns() && row < get_rows();
}

// A position outside the table gives the first displayed cell, not a blank. The shared blank is
// for a table without columns, which remove_column can leave, or without rows.
const OmTableEntry& OmTable::get_entry(int column, int row) const
{
    if (get_columns() == 0 || get_rows() == 0) {
        return blank_cell();
    }
    if (!has_cell(column, row)) {
        column = 0;
        row = 0;
    }
    return m_column[static_cast<std::size_t>(column)][m_order[static_cast<std::size_t>(row)]];
}

// Changes through the reference do not pass the data handlers, as set_entry's do. The scratch cell
// is reset at each call that returns it, so what is written there never reaches the table.
OmTableEntry& OmTable::edit_entry(int column, int row)
{
    if (get_columns() == 0 || get_rows() == 0) {
        m_scratch = blank_cell();
        return m_scratch;
    }
    if (!has_cell(column, row)) {
        column = 0;
        row = 0;
    }
    return m_column[static_cast<std::size_t>(column)].edit(m_order[static_cast<std::size_t>(row)]);
}

// Negative positions are ignored, while those past the edge enlarge the table: setting column 4,
// row 9 of a 1 by 1 table makes it 5 by 10.
void OmTable::set_entry(const OmTableEntry& entry, int column, int row)
{
    if (column < 0 || row < 0) {
        return;
    }
    if (column >= get_columns()) {
        set_size(column + 1, get_rows());
    }
    if (row >= get_rows()) {
        set_size(get_columns(), row + 1);
    }
    // Fetched after the growth above, which may have created them.
    OmDataHandler* column_handler = m_columnHandler[column];
    OmDataHandler* row_handler = m_rowHandler[row];
    OmTableColumn& cells = m_column[static_cast<std::size_t>(column)];
    cells.change(m_order[static_cast<std::size_t>(row)], [&](OmTableEntry& cell) {
        cell = entry;
        // The column's handler goes first, so the row's handler works on its result.
        column_handler->process(cell);
        row_handler->process(cell);
    });
}

const OmTableEntry& OmTable::get_column_header(int column) const
{
    if (m_columnHeader.empty()) {
        return blank_cell();
    }
    if (column < 0 || column >= get_columns()) {
        column = 0;
    }
    return m_columnHeader[static_cast<std::size_t>(column)];
}

// Does not grow the table as set_column_header does: an index out of range gives the header of
// column 0.
OmTableEntry& OmTable::edit_column_header(int column)
{
    if (m_columnHeader.empty()) {
        m_scratch = blank_cell();
        return m_scratch;
    }
    if (column < 0 || column >= get_columns()) {
        column = 0;
    }
    return m_columnHeader[static_cast<std::size_t>(column)];
}

const OmTableEntry& OmTable::get_row_header(int row) const
{
    if (m_rowHeader.size() == 0) {
        return blank_cell();
    }
    if (row < 0 || row >= get_rows()) {
        row = 0;
    }
    // A row header lies in the same slot as its row's cells, so it follows them through a sort or
    // swap.
    return m_rowHeader[m_order[static_cast<std::size_t>(row)]];
}

OmTableEntry& OmTable::edit_row_header(int row)
{
    if (m_rowHeader.size() == 0) {
        m_scratch = blank_cell();
        return m_scratch;
    }
    if (row < 0 || row >= get_rows()) {
        row = 0;
    }
    return m_rowHeader.edit(m_order[static_cast<std::size_t>(row)]);
}

void OmTable::set_column_header(const OmTableEntry& entry, int column)
{
    if (column < 0) {
        return;
    }
    if (column >= get_columns()) {
        set_size(column + 1, get_rows());
    }
    m_columnHeader[static_cast<std::size_t>(column)] = entry;
}

void OmTable::set_row_header(const OmTableEntry& entry, int row)
{
    if (row < 0) {
        return;
    }
    if (row >= get_rows()) {
        set_size(get_columns(), row + 1);
    }
    m_rowHeader.change(m_order[static_cast<std::size_t>(row)],
                       [&entry](OmTableEntry& cell) { cell = entry; });
}

// An index out of range gives the handler of column 0, so a change to it affects that column. The
// scratch handler stands in when there are no columns, and set_entry does not use it.
OmDataHandler* OmTable::get_column_data_handler(int column) const
{
    if (m_columnHandler.empty()) {
        return &m_scratchHandler;
    }
    if (column < 0 || column >= m_columnHandler.size()) {
        column = 0;
    }
    return m_columnHandler[column];
}

OmDataHandler* OmTable::get_row_data_handler(int row) const
{
    if (m_rowHandler.empty()) {
        return &m_scratchHandler;
    }
    if (row < 0 || row >= m_rowHandler.size()) {
        row = 0;
    }
    return m_rowHandler[row];
}

// Cells already in the column are not processed again; the new handler acts on entries set from
// then on. A null handler or a negative column changes nothing.
void OmTable::set_column_data_handler(OmDataHandler* handler, int column)
{
    if (handler == nullptr || column < 0) {
        return;
    }
    if (column >= get_columns()) {
        set_size(column + 1, get_rows());
    }
    m_columnHandler.set(column, handler);
}

void OmTable::set_row_data_handler(OmDataHandler* handler, int row)
{
    if (handler == nullptr || row < 0) {
        return;
    }
    if (row >= get_rows()) {
        set_size(get_columns(), row + 1);
    }
    m_rowHandler.set(row, handler);
}

// May take away the last column, though set_size never goes below one; this is why the getters
// test for an empty table. Rows, their headers and m_order stay.
void OmTable::remove_column(int column)
{
    if (column < 0 || column >= get_columns()) {
        return;
    }
    m_columnHeader.erase(m_columnHeader.begin() + column);
    m_columnHandler.remove(column);
    m_column.erase(m_column.begin() + column);
}

// Only the slot numbers trade places: cells and row headers appear to move, while row handlers
// stay with their positions.
void OmTable::swap_rows(int first, int second)
{
    if (first == second || first < 0 || second < 0 || first >= get_rows() || second >= get_rows()) {
        return;
    }
    std::swap(m_order[static_cast<std::size_t>(first)], m_order[static_cast<std::size_t>(second)]);
}

// Column -1 sorts by the row headers. Other columns outside the table, and tables with fewer than
// two rows, are left alone.
void OmTable::sort(int column)
{
    if (column < -1 || column >= get_columns() || get_rows() < 2) {
        return;
    }
    // Only the display order changes; the cells stay in their slots.
    OmTableSorter::sort(column < 0 ? m_rowHeader : m_column[static_cast<std::size_t>(column)],
                        m_order);
}

int OmTable::write_csv(std::ostream& os) const
{
    // The text is built in a buffer handed to the stream in large pieces:
    // a stream call per field costs more than the field.
    const std::size_t C_Flush = 64 * 1024;
    std::string text;
    text.reserve(C_Flush + 4096);
    // A comma follows every field, the last one too: column headers a and b with row headers on
    // give the line ",a,b,", whose empty first field stands above the row headers.
    const auto field = [&text](const OmTableEntry& entry) {
        om_csv_append(text, entry.get_text());
        text += ',';
    };
    if (m_useColumnHeaders) {
        if (m_useRowHeaders) {
            text += ',';
        }
        for (const auto& header : m_columnHeader) {
            field(header);
        }
        text += '\n';
    }
    for (const std::uint32_t slot : m_order) {
        if (m_useRowHeaders) {
            field(m_rowHeader[slot]);
        }
        for (const auto& cells : m_column) {
            field(cells[slot]);
        }
        text += '\n';
        // Tested once per row, so the text may pass the limit by up to a row; the spare 4096 bytes
        // reserved above take that overrun for rows of ordinary length.
        if (text.size() >= C_Flush) {
            os.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first lets the test below also see errors that appear only when buffered data is
    // written out.
    os.flush();
    if (!os) {
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the table.");
    }
    return OmErrC_ok;
}

int OmTable::export_table(const std::string& filename) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure on the
    // way leaves an existing file as it was.
    QSaveFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                          filename.c_str());
    }
    std::ostringstream text;
    const int value = write_csv(text);
    if (isomwarn(value)) {
        file.cancelWriting();
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    const std::string bytes = text.str();
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // A full disk or a failed close must not pass for a complete export.
    if (written != static_cast<qint64>(bytes.size()) || !file.commit()) {
        file.cancelWriting();
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the file %s", filename.c_str());
    }
    return OmErrC_ok;
}

namespace
{
// Rows per markup page when a large table is rendered in parts: the markup
// tree of a whole large table costs several hundred bytes per cell.
const int C_HtmlBlockRows = 256;
} // namespace

// Renders the displayed rows from first_row up to, but not including, end_row. Equal bounds give
// the empty table that to_html takes as its frame.
std::string OmTable::html_page(int first_row, int end_row, bool titles) const
{
    OmMarkupPage page(false);
    auto* table = new OmMarkupTable();
    // Data columns start at 1 when the row headers take column 0.
    const int first = m_useRowHeaders ? 1 : 0;
    table->set_columns(get_columns() + first);
    table->set_rows(end_row - first_row);
    if (titles) {
        int next = 0;
        if (m_useRowHeaders) {
            table->set_title(std::string(), 0);
            next = 1;
        }
        for (const auto& header : m_columnHeader) {
            table->set_title(header.get_text(), next++);
        }
    }
    for (int r = first_row; r < end_row; ++r) {
        const std::uint32_t slot = m_order[static_cast<std::size_t>(r)];
        if (m_useRowHeaders) {
            // Rows count from 0 within each page: with first_row 256, displayed row 258 becomes
            // row 2.
            table->set_cell(m_rowHeader[slot].get_text(), 0, r - first_row);
        }
        int next = first;
        for (const auto& cells : m_column) {
            table->set_cell(cells[slot].get_text(), next++, r - first_row);
        }
    }
    page.append(table);
    return OmHtmlRenderer::to_string(page);
}

std::string OmTable::to_html() const
{
    // A title row only when a header has text: a title set, even empty,
    // counts as content for the renderer.
    const bool titles = m_useColumnHeaders &&
                        std::any_of(m_columnHeader.begin(), m_columnHeader.end(),
                                    [](const OmTableEntry& h) { return !h.get_text().empty(); });
    const int rows = get_rows();
    // Up to 256 rows go in one piece; 600 rows become parts of 256, 256 and 88, and only the first
    // carries the titles.
    if (rows <= C_HtmlBlockRows) {
        return html_page(0, rows, titles);
    }

    // Large tables go through the renderer a block of rows at a time. Each
    // part is the page frame around its rows, and the frame is what an empty
    // table renders to; so the frame's start, every part's rows and the
    // frame's end make the page of the whole table. Should a part not fit
    // that frame, the whole table is rendered at once.
    const std::string frame = html_page(0, 0, false);
    std::string html;
    std::size_t common = 0;
    std::string tail;
    for (int r = 0; r < rows; r += C_HtmlBlockRows) {
        const std::string part =
            html_page(r, std::min(rows, r + C_HtmlBlockRows), titles && r == 0);
        if (r == 0) {
            // The match may run past the frame's start into the rows, which does no harm. With
            // frame [p][/p] and part [p][r]1[/r][/p] the common start is "[p][" and the tail
            // "/p]"; the middle, "r]1[/r][", ends with the bracket that the next part or the tail
            // needs.
            while (common < frame.size() && common < part.size() && part[common] == frame[common]) {
                ++common;
            }
            tail = frame.substr(common);
            // Sized from the first part: 600 rows reserve room for four such parts, one more than
            // needed.
            html.reserve(part.size() * static_cast<std::size_t>(rows / C_HtmlBlockRows + 2));
            html.append(frame, 0, common);
        }
        // The size test comes first: it keeps the subtractions below from wrapping under zero and
        // the start and tail from overlapping within a part.
        if (part.size() < common + tail.size() || part.compare(0, common, frame, 0, common) != 0 ||
            part.compare(part.size() - tail.size(), tail.size(), tail) != 0) {
            return html_page(0, rows, titles);
        }
        html.append(part, common, part.size() - common - tail.size());
    }
    html += tail;
    return html;
}

std::ostream& OmTable::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTable", os, indent);
    d.add("columns", get_columns());
    d.add("rows", get_rows());
    d.add("m_useColumnHeaders", m_useColumnHeaders);
    d.add("m_useRowHeaders", m_useRowHeaders);
    for (std::size_t c = 0; c < m_columnHeader.size(); ++c) {
        d.add("m_columnHeader", m_columnHeader[c].get_text(), static_cast<int>(c));
    }
    // Rows are printed as displayed and numbered by position, so the slots do not show in the
    // output.
    for (std::size_t r = 0; r < m_order.size(); ++r) {
        const std::uint32_t slot = m_order[r];
        std::string line = m_rowHeader[slot].get_text() + ":";
        for (const auto& cells : m_column) {
            line += " " + om_csv_out(cells[slot].get_text());
        }
        d.add("row", line, static_cast<int>(r));
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTable& table)
{
    return table.dump(os, 0);
}
