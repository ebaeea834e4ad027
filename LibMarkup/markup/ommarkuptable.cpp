/*
 * Stores a table as a list of title cells and a list of rows, with cells and rows held by pointer.
 * The rule throughout is that every row has as many cells as there are titles; set_columns and
 * set_rows keep it while growing, and sort relies on it when it reads a column. Writing goes
 * through set_cell and set_title, which grow the table first, while the const lookups never grow
 * it.
 */
#include "ommarkuptable.h"

#include "LibCore/omdump.h"
#include "ommarkuptextelement.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

// A row taken out of the table while the rows are sorted.
struct TableLine {
    std::string key;
    int index;
    std::unique_ptr<OmMarkupTable::Row> row;
};

// The paragraph made afresh, as OmMarkupParagraph(text, 0, 0) makes it, in
// place: a table of reports fills tens of thousands of cells, and a copy of
// a new paragraph would make every element twice.
void fill_paragraph(OmMarkupParagraph& paragraph, const std::string& text)
{
    // Passing true resets the paragraph's formatting too, along with its old elements and levels.
    // The formatting of the cell around it is not touched, so a cell that is filled again keeps
    // its colours.
    paragraph.set_defaults(true);
    paragraph.add_element(new OmMarkupTextElement(text, false));
}

} // namespace

OmMarkupTable::OmMarkupTable() : OmMarkupElement(true)
{
    set_defaults(false);
}

OmMarkupTable::OmMarkupTable(const OmMarkupTable& other) : OmMarkupElement(false)
{
    set_defaults(false);
    *this = other;
}

OmMarkupTable& OmMarkupTable::operator=(const OmMarkupTable& other)
{
    if (this == &other) {
        return *this;
    }
    // Copies are made before the old cells go: the source may sit inside one
    // of them.
    OmPtrArray<OmMarkupTableCell> titles(true);
    titles.reserve(other.m_title.size());
    for (const OmMarkupTableCell* cell : other.m_title) {
        // The copy constructor is needed here because it carries the cell's colours; cell
        // assignment copies only the content.
        titles.push_back(new OmMarkupTableCell(*cell));
    }
    OmPtrArray<Row> rows(true);
    rows.reserve(other.m_row.size());
    for (const Row* source : other.m_row) {
        auto row = std::make_unique<Row>(true);
        row->reserve(source->size());
        for (const OmMarkupTableCell* cell : *source) {
            row->push_back(new OmMarkupTableCell(*cell));
        }
        rows.push_back(row.release());
    }
    OmMarkupElement::operator=(other);
    m_title.clear();
    m_title.take_all(titles);
    m_row.clear();
    m_row.take_all(rows);
    return *this;
}

OmMarkupTable::~OmMarkupTable() = default;

OmMarkupElement* OmMarkupTable::clone() const
{
    return new OmMarkupTable(*this);
}

bool OmMarkupTable::operator==(const OmMarkupTable& other) const
{
    if (!OmMarkupElement::operator==(other) || m_title.size() != other.m_title.size() ||
        m_row.size() != other.m_row.size()) {
        return false;
    }
    for (int c = 0; c < m_title.size(); ++c) {
        // Cells compare by content, so two tables that differ only in cell colours are equal. The
        // formatting of the table itself does count.
        if (!(*m_title[c] == *other.m_title[c])) {
            return false;
        }
    }
    for (int r = 0; r < m_row.size(); ++r) {
        const Row& a = *m_row[r];
        const Row& b = *other.m_row[r];
        if (a.size() != b.size()) {
            return false;
        }
        for (int c = 0; c < a.size(); ++c) {
            if (!(*a[c] == *b[c])) {
                return false;
            }
        }
    }
    return true;
}

void OmMarkupTable::set_defaults(bool all)
{
    if (all) {
        OmMarkupElement::set_defaults(true);
    }
    m_title.clear();
    m_row.clear();
}

void OmMarkupTable::set_columns(int count)
{
    // Every row has as many cells as there are titles, so a table that is
    // wide enough needs no walk over its rows.
    if (count <= m_title.size()) {
        return;
    }
    // Titles and rows must grow together, or the early return above would later leave short rows
    // unnoticed. Going from 2 to 4 columns with 3 rows adds 2 titles and 2 cells to each row.
    while (m_title.size() < count) {
        m_title.push_back(new OmMarkupTableCell());
    }
    for (Row* row : m_row) {
        while (row->size() < count) {
            row->push_back(new OmMarkupTableCell());
        }
    }
}

void OmMarkupTable::set_rows(int count)
{
    if (count < 0 || count <= m_row.size()) {
        return;
    }
    const int columns = m_title.size();
    m_row.reserve(count);
    while (m_row.size() < count) {
        // A row gets its full width before it joins the table, which keeps rows and titles in
        // step.
        auto row = std::make_unique<Row>(true);
        row->reserve(columns);
        for (int c = 0; c < columns; ++c) {
            row->push_back(new OmMarkupTableCell());
        }
        m_row.push_back(row.release());
    }
}

OmMarkupTableCell* OmMarkupTable::set_cell(const std::string& text, int column, int row)
{
    if (column < 0 || row < 0) {
        return nullptr;
    }
    // Columns grow first, so new rows are made at the final width. In an empty table, column 2 and
    // row 1 give 3 titles and 2 rows of 3 cells, of which one is filled. The returned pointer
    // stays valid through later growth and sorting, which move pointers and not cells, but not
    // through set_defaults or an assignment to the table.
    set_columns(column + 1);
    set_rows(row + 1);
    OmMarkupTableCell* cell = (*m_row[row])[column];
    fill_paragraph(cell->m_paragraph, text);
    return cell;
}

OmMarkupTableCell* OmMarkupTable::set_title(const std::string& text, int column)
{
    if (column < 0) {
        return nullptr;
    }
    // A title beyond the last column widens every row as well.
    set_columns(column + 1);
    OmMarkupTableCell* cell = m_title[column];
    fill_paragraph(cell->m_paragraph, text);
    return cell;
}

int OmMarkupTable::sort(int column)
{
    // Checking against the titles is enough for all rows, since each has the same width.
    if (column < 0 || column >= m_title.size() || m_row.empty()) {
        return OmErrC_ok;
    }
    std::vector<TableLine> lines;
    lines.reserve(static_cast<std::size_t>(m_row.size()));
    // Rows are taken from the last to the first, so the indexes still to be visited do not shift.
    // The key must be read before take removes the row from the table. Keys are text, so "10"
    // sorts before "9".
    for (int r = m_row.size() - 1; r >= 0; --r) {
        TableLine line;
        line.key = (*m_row[r])[column]->m_paragraph.get_raw_text();
        line.index = r;
        line.row.reset(m_row.take(r));
        lines.push_back(std::move(line));
    }
    // Stable over the reversed list, so equal keys come out in the reverse
    // of their earlier order at every table size.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TableLine& a, const TableLine& b) { return a.key < b.key; });
    // The rows go back in key order. With keys "b", "a", "b" in rows 0, 1, 2 the result is the old
    // rows 1, 2, 0; sorting by the same column again swaps the two equal rows back.
    for (TableLine& line : lines) {
        m_row.push_back(line.row.release());
    }
    return OmErrC_ok;
}

const OmMarkupTableCell& OmMarkupTable::get_title(int column) const
{
    if (column < 0 || column >= m_title.size()) {
        // The blank cell is a member, so the reference is good for as long as the table lives.
        return m_blank;
    }
    return *m_title[column];
}

const OmMarkupTableCell& OmMarkupTable::get_cell(int column, int row) const
{
    if (row < 0 || row >= m_row.size()) {
        return m_blank;
    }
    const Row& cells = *m_row[row];
    if (column < 0 || column >= cells.size()) {
        return m_blank;
    }
    return *cells[column];
}

bool OmMarkupTable::has_titles() const
{
    for (const OmMarkupTableCell* cell : m_title) {
        // A title counts once set_title has filled it, whatever the text. Titles made only by
        // growing the table have no elements and do not count.
        if (cell->has_data()) {
            return true;
        }
    }
    return false;
}

std::ostream& OmMarkupTable::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupTable", os, indent);
    for (int c = 0; c < m_title.size(); ++c) {
        d.write_heading("m_title", c);
        m_title[c]->dump(os, indent + 1);
    }
    for (int r = 0; r < m_row.size(); ++r) {
        for (const OmMarkupTableCell* cell : *m_row[r]) {
            // The heading carries the row number only; the cells of a row follow in column order
            // under the same number.
            d.write_heading("row", r);
            cell->dump(os, indent + 1);
        }
    }
    d.write_heading("Base Class");
    OmMarkupElement::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupTable& table)
{
    return table.dump(os, 0);
}
