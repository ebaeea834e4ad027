#include "omtable.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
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
    if (this != &other) {
        copy_from(other);
    }
    return *this;
}

OmTable::~OmTable() = default;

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
    m_cell = other.m_cell;
}

bool OmTable::operator==(const OmTable& other) const
{
    return m_columnHeader == other.m_columnHeader &&
           m_columnHandler.size() == other.m_columnHandler.size() &&
           m_useColumnHeaders == other.m_useColumnHeaders && m_rowHeader == other.m_rowHeader &&
           m_rowHandler.size() == other.m_rowHandler.size() &&
           m_useRowHeaders == other.m_useRowHeaders && m_cell == other.m_cell;
}

void OmTable::set_defaults(bool)
{
    clear();
    m_useColumnHeaders = true;
    m_useRowHeaders = true;
}

void OmTable::clear()
{
    m_columnHeader.clear();
    m_columnHandler.clear();
    m_rowHeader.clear();
    m_rowHandler.clear();
    m_cell.clear();
    set_size(1, 1);
}

void OmTable::set_size(int columns, int rows)
{
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const auto ncols = static_cast<std::size_t>(columns);
    const auto nrows = static_cast<std::size_t>(rows);
    const std::size_t old_columns = m_columnHeader.size();
    const std::size_t old_rows = m_cell.size();

    while (m_columnHeader.size() > ncols) {
        m_columnHeader.pop_back();
        m_columnHandler.remove(m_columnHandler.size() - 1);
    }
    m_columnHeader.reserve(ncols);
    while (m_columnHeader.size() < ncols) {
        m_columnHeader.push_back(OmTableEntry::blank());
        m_columnHandler.push_back(new OmDataHandler());
    }
    while (m_rowHeader.size() > nrows) {
        m_rowHeader.pop_back();
        m_rowHandler.remove(m_rowHandler.size() - 1);
    }
    if (nrows > m_rowHeader.capacity()) {
        // Geometric growth, so filling a table row by row stays linear.
        const std::size_t capacity = std::max(nrows, m_rowHeader.capacity() * 2);
        m_rowHeader.reserve(capacity);
        m_rowHandler.reserve(static_cast<int>(capacity));
        m_cell.reserve(capacity);
    }
    while (m_rowHeader.size() < nrows) {
        m_rowHeader.push_back(OmTableEntry::blank());
        m_rowHandler.push_back(new OmDataHandler());
    }
    m_cell.resize(nrows);
    // Every row already has the old column count, so when that is unchanged
    // only the new rows need cells: growing row by row stays linear.
    const std::size_t from = ncols == old_columns ? std::min(old_rows, nrows) : 0;
    for (std::size_t r = from; r < nrows; ++r) {
        auto& row = m_cell[r];
        if (row.size() > ncols) {
            row.resize(ncols);
        } else if (row.size() < ncols) {
            row.reserve(ncols);
            row.resize(ncols, blank_cell());
        }
    }
}

bool OmTable::has_cell(int column, int row) const
{
    return column >= 0 && row >= 0 && column < get_columns() && row < get_rows();
}

const OmTableEntry& OmTable::get_entry(int column, int row) const
{
    if (get_columns() == 0 || get_rows() == 0) {
        return blank_cell();
    }
    if (!has_cell(column, row)) {
        column = 0;
        row = 0;
    }
    return m_cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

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
    return m_cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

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
    OmTableEntry& cell = m_cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    cell = entry;
    m_columnHandler[column]->process(cell);
    m_rowHandler[row]->process(cell);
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
    if (m_rowHeader.empty()) {
        return blank_cell();
    }
    if (row < 0 || row >= get_rows()) {
        row = 0;
    }
    return m_rowHeader[static_cast<std::size_t>(row)];
}

OmTableEntry& OmTable::edit_row_header(int row)
{
    if (m_rowHeader.empty()) {
        m_scratch = blank_cell();
        return m_scratch;
    }
    if (row < 0 || row >= get_rows()) {
        row = 0;
    }
    return m_rowHeader[static_cast<std::size_t>(row)];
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
    m_rowHeader[static_cast<std::size_t>(row)] = entry;
}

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

void OmTable::remove_column(int column)
{
    if (column < 0 || column >= get_columns()) {
        return;
    }
    m_columnHeader.erase(m_columnHeader.begin() + column);
    m_columnHandler.remove(column);
    for (auto& row : m_cell) {
        row.erase(row.begin() + column);
    }
}

void OmTable::swap_rows(int first, int second)
{
    if (first == second || first < 0 || second < 0 || first >= get_rows() || second >= get_rows()) {
        return;
    }
    const auto a = static_cast<std::size_t>(first);
    const auto b = static_cast<std::size_t>(second);
    m_cell[a].swap(m_cell[b]);
    std::swap(m_rowHeader[a], m_rowHeader[b]);
}

void OmTable::sort(int column)
{
    const int rows = get_rows();
    if (column < -1 || column >= get_columns() || rows < 2) {
        return;
    }
    // The keys compare as unsigned bytes, a prefix first (std::string's
    // order), and the sort is stable: the same order as repeated neighbour
    // exchanges, without their quadratic cost. The first sixteen bytes of
    // each key, zero-padded and read big-endian, and its length decide most
    // comparisons without a visit to the row (rows lie scattered in memory,
    // so each visit is a wait in a large table): where the heads differ they
    // order as the whole keys do, and equal heads of keys no longer than the
    // head order by length.
    const std::size_t C_Head = 16;
    struct Key {
        std::uint64_t head[2];
        const std::string* text;
        std::uint32_t row;
        std::uint32_t size; // up to one past the head
    };
    const auto text_of = [this, column](std::size_t r) -> const std::string& {
        return column < 0 ? m_rowHeader[r].get_text()
                          : m_cell[r][static_cast<std::size_t>(column)].get_text();
    };
    std::vector<Key> keys(static_cast<std::size_t>(rows));
    const std::size_t C_Ahead = 16;
    for (std::size_t r = 0; r < keys.size(); ++r) {
        if (column >= 0 && r + C_Ahead < keys.size()) {
            __builtin_prefetch(&m_cell[r + C_Ahead][static_cast<std::size_t>(column)]);
        }
        const std::string& text = text_of(r);
        Key& key = keys[r];
        for (std::size_t w = 0; w < 2; ++w) {
            std::uint64_t head = 0;
            for (std::size_t i = w * 8; i < w * 8 + 8; ++i) {
                head <<= 8;
                if (i < text.size()) {
                    head |= static_cast<unsigned char>(text[i]);
                }
            }
            key.head[w] = head;
        }
        key.text = &text;
        key.row = static_cast<std::uint32_t>(r);
        key.size = static_cast<std::uint32_t>(std::min(text.size(), C_Head + 1));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.head[0] != b.head[0]) {
            return a.head[0] < b.head[0];
        }
        if (a.head[1] != b.head[1]) {
            return a.head[1] < b.head[1];
        }
        if (a.size <= C_Head || b.size <= C_Head) {
            return a.size < b.size;
        }
        return *a.text < *b.text;
    });
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].row;
    }

    std::vector<std::vector<OmTableEntry>> cells;
    std::vector<OmTableEntry> headers;
    cells.reserve(order.size());
    headers.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + C_Ahead < order.size()) {
            __builtin_prefetch(&m_rowHeader[order[i + C_Ahead]]);
            __builtin_prefetch(&m_cell[order[i + C_Ahead]]);
        }
        cells.push_back(std::move(m_cell[order[i]]));
        headers.push_back(std::move(m_rowHeader[order[i]]));
    }
    m_cell = std::move(cells);
    m_rowHeader = std::move(headers);
}

int OmTable::write_csv(std::ostream& os) const
{
    if (m_useColumnHeaders) {
        if (m_useRowHeaders) {
            os << ',';
        }
        for (const auto& header : m_columnHeader) {
            header.export_csv(os);
            os << ',';
        }
        os << '\n';
    }
    for (std::size_t r = 0; r < m_cell.size(); ++r) {
        if (m_useRowHeaders) {
            m_rowHeader[r].export_csv(os);
            os << ',';
        }
        for (const auto& cell : m_cell[r]) {
            cell.export_csv(os);
            os << ',';
        }
        os << '\n';
    }
    os.flush();
    if (!os) {
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the table.");
    }
    return OmErrC_ok;
}

int OmTable::export_table(const std::string& filename) const
{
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

std::string OmTable::html_page(int first_row, int end_row, bool titles) const
{
    OmMarkupPage page(false);
    auto* table = new OmMarkupTable();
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
        const auto row = static_cast<std::size_t>(r);
        if (m_useRowHeaders) {
            table->set_cell(m_rowHeader[row].get_text(), 0, r - first_row);
        }
        int next = first;
        for (const auto& cell : m_cell[row]) {
            table->set_cell(cell.get_text(), next++, r - first_row);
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
            while (common < frame.size() && common < part.size() && part[common] == frame[common]) {
                ++common;
            }
            tail = frame.substr(common);
            html.reserve(part.size() * static_cast<std::size_t>(rows / C_HtmlBlockRows + 2));
            html.append(frame, 0, common);
        }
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
    for (std::size_t r = 0; r < m_cell.size(); ++r) {
        std::string line = m_rowHeader[r].get_text() + ":";
        for (const auto& cell : m_cell[r]) {
            line += " " + om_csv_out(cell.get_text());
        }
        d.add("row", line, static_cast<int>(r));
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTable& table)
{
    return table.dump(os, 0);
}
