/*
 * Adds up numbers in a grid whose columns are spans of time and whose rows are ids. initialise has
 * to lay out the grid first; after that a date is turned into a column by date_index, an id into a
 * row by get_row_for_id, and writes reach the number through cell, which refuses positions outside
 * the grid. A date or id without a place becomes -1 and its value is dropped without an error.
 */
#include "omdatetable.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omduration.h"

#include <cmath>
#include <ostream>

// The remembered lookup may be copied along because the ids it refers to are copied with it.
OmDateTable& OmDateTable::operator=(const OmDateTable& other)
{
    if (this != &other) {
        m_header = other.m_header;
        m_id = other.m_id;
        m_row = other.m_row;
        m_lastId = other.m_lastId;
        m_lastRow = other.m_lastRow;
    }
    return *this;
}

// The remembered lookup is left out: two tables with the same contents are equal whatever was last
// asked of them.
bool OmDateTable::operator==(const OmDateTable& other) const
{
    return m_header == other.m_header && m_id == other.m_id && m_row == other.m_row;
}

void OmDateTable::set_defaults(bool)
{
    m_header.clear();
    m_id.clear();
    m_row.clear();
    m_lastId = -1;
    m_lastRow = -1;
}

// Calling this again drops all values added so far. The columns must be in ascending order without
// overlaps, which date_index relies on and nothing here checks.
int OmDateTable::initialise(const std::vector<OmDateSlot>& columns, const std::vector<int>& ids)
{
    m_header = columns;
    m_id = ids;
    m_row.assign(ids.size(), std::vector<double>(columns.size(), 0.0));
    // Without this reset a repeated id could give a later row than a fresh scan: with 7 remembered
    // at row 1 and new ids 7, 7, the old answer would still pass the test in get_row_for_id,
    // though the first match is row 0.
    m_lastId = -1;
    m_lastRow = -1;
    return OmErrC_ok;
}

int OmDateTable::date_index(const OmDate& date) const
{
    const int n = static_cast<int>(m_header.size());
    // The empty test has to come first, as front and back need at least one column.
    if (n == 0 || date < m_header.front().m_start || date > m_header.back().m_end) {
        return -1;
    }
    int lo = 0;
    int hi = n - 1;
    while (lo <= hi) {
        // The first try is placed by proportion instead of in the middle: with ten daily columns,
        // a date 3.5 days after the first start gives about 3.5 / 10 * 10, so column 3 is tried.
        // The try is held between lo and hi, so each pass drops at least one column and the loop
        // ends.
        const double span = (m_header[static_cast<std::size_t>(hi)].m_end -
                             m_header[static_cast<std::size_t>(lo)].m_start)
                                .get_as_days();
        const double off = (date - m_header[static_cast<std::size_t>(lo)].m_start).get_as_days();
        int tried = lo;
        if (span > 0.0) {
            const double guess = off / span * static_cast<double>(hi - lo + 1);
            if (guess >= static_cast<double>(hi)) {
                tried = hi;
            } else if (guess > static_cast<double>(lo)) {
                tried = static_cast<int>(guess);
            }
        }
        const OmDateSlot& column = m_header[static_cast<std::size_t>(tried)];
        if (column.within(date)) {
            return tried;
        }
        if (date < column.m_start) {
            hi = tried - 1;
        } else {
            lo = tried + 1;
        }
    }
    // The bounds crossed: the date lies after column hi and before column lo.
    if (hi >= 0 && lo < n) {
        const OmDuration gap = m_header[static_cast<std::size_t>(lo)].m_start -
                               m_header[static_cast<std::size_t>(hi)].m_end;
        // With one column ending at 09:59:59 and the next starting at 10:00:00, half a second past
        // 09:59:59 counts for the earlier column; a gap of a minute gives -1.
        if (!(gap > OmDuration(1))) {
            return hi;
        }
    }
    return -1;
}

// Null for a position outside the grid, so callers can pass on the -1 of a failed lookup. The
// pointer is good only until the grid is laid out again.
double* OmDateTable::cell(int column, int row)
{
    if (column < 0 || row < 0 || column >= static_cast<int>(m_header.size()) ||
        row >= static_cast<int>(m_row.size())) {
        return nullptr;
    }
    auto& values = m_row[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(values.size())) {
        return nullptr;
    }
    return &values[static_cast<std::size_t>(column)];
}

// Adds one value per row, values[r] going to row r. A date that is not ok or lies outside the
// columns still returns OmErrC_ok, so the result does not tell whether anything was added.
int OmDateTable::add(const OmDate& date, const std::vector<double>& values)
{
    if (!date.is_ok()) {
        return OmErrC_ok;
    }
    const int column = date_index(date);
    if (column < 0) {
        return OmErrC_ok;
    }
    // A short list only fills the rows it has values for.
    const std::size_t rows = std::min(values.size(), m_row.size());
    for (std::size_t r = 0; r < rows; ++r) {
        if (double* c = cell(column, static_cast<int>(r))) {
            *c += values[r];
        }
    }
    return OmErrC_ok;
}

void OmDateTable::add(const OmDate& date, int row, double value)
{
    if (!date.is_ok()) {
        return;
    }
    if (double* c = cell(date_index(date), row)) {
        *c += value;
    }
}

void OmDateTable::set(const OmDate& date, int row, double value)
{
    if (!date.is_ok()) {
        return;
    }
    if (double* c = cell(date_index(date), row)) {
        *c = value;
    }
}

void OmDateTable::set(int column, int row, double value)
{
    if (double* c = cell(column, row)) {
        *c = value;
    }
}

// An unknown id gives row -1, which cell refuses, so nothing is set.
void OmDateTable::set_for_id(const OmDate& date, int id, double value)
{
    set(date, get_row_for_id(id), value);
}

// The cast only borrows the range check of cell; nothing is written. A position outside the grid
// reads as 0.0, just like a cell that was never filled.
double OmDateTable::get_value(int column, int row) const
{
    return const_cast<OmDateTable*>(this)->cell(column, row) != nullptr
               ? m_row[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
               : 0.0;
}

OmDateSlot OmDateTable::get_date_for_column(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_header.size())) {
        return OmDateSlot();
    }
    return m_header[static_cast<std::size_t>(column)];
}

int OmDateTable::get_id_for_row(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_id.size())) {
        return -1;
    }
    return m_id[static_cast<std::size_t>(row)];
}

// If an id occurs twice, the first row wins. Misses are not remembered, so each one scans all ids.
int OmDateTable::get_row_for_id(int id) const
{
    // The remembered row is used only if it still holds the id, which keeps repeated calls for one
    // id from scanning.
    if (m_lastRow >= 0 && m_lastId == id && m_lastRow < static_cast<int>(m_id.size()) &&
        m_id[static_cast<std::size_t>(m_lastRow)] == id) {
        return m_lastRow;
    }
    for (std::size_t r = 0; r < m_id.size(); ++r) {
        if (m_id[r] == id) {
            m_lastId = id;
            m_lastRow = static_cast<int>(r);
            return m_lastRow;
        }
    }
    return -1;
}

std::ostream& OmDateTable::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateTable", os, indent);
    for (std::size_t c = 0; c < m_header.size(); ++c) {
        d.add_entry(om_sprintf("m_header[%d]", static_cast<int>(c)),
                    m_header[c].m_start.to_string("%D %T") + " - " +
                        m_header[c].m_end.to_string("%D %T"));
    }
    std::string ids;
    for (int id : m_id) {
        ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    d.add_entry("m_id", ids);
    for (std::size_t r = 0; r < m_row.size(); ++r) {
        std::string values;
        for (double v : m_row[r]) {
            values += (values.empty() ? "" : " ") + om_sprintf("%g", v);
        }
        d.add_entry(om_sprintf("m_row[%d]", static_cast<int>(r)), values);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateTable& table)
{
    return table.dump(os, 0);
}
