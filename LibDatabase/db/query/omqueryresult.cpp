/*
 * Holds the outcome of a query run as a table with two parallel lists: m_field describes the
 * columns and m_id the rows. Fields and row ids are added first, the cells are set from outside,
 * and finalise then settles row titles, column headings and cell ids. add_summary and post_process
 * expect that finished layout, and both take m_id.size() as the number of rows to work on. Every
 * row they append also gets an entry in m_id, which keeps the two in step. A totals row added
 * after grouping therefore counts the group rows too.
 */
#include "omqueryresult.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtableentry.h"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <set>

namespace
{

OmTableEntry make_entry(const std::string& text, const OmId& id)
{
    return OmTableEntry(text, id, OmColour(100, 100, 100, 100), -1);
}

// ASCII letters and digits only, whatever the locale. Any other character, including each byte of
// a multi-byte one, ends a prefix in aggregate.
bool is_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The range of sorted texts that begin with the prefix.
std::pair<std::size_t, std::size_t> prefix_range(const std::vector<std::string>& sorted,
                                                 const std::string& prefix)
{
    // In sorted order the texts sharing a prefix stand together, starting at the first text not
    // less than the prefix. For "A", "B-1", "B-2", "C" and the prefix "B-" the result is {1, 3},
    // the end being exclusive. Without a match both numbers are equal.
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix);
    const auto last = std::partition_point(
        first, sorted.end(), [&prefix](const std::string& t) { return match_start(prefix, t); });
    return {static_cast<std::size_t>(first - sorted.begin()),
            static_cast<std::size_t>(last - sorted.begin())};
}

} // namespace

bool match_start(const std::string& prefix, const std::string& text)
{
    // compare cuts the length to what text holds, so a text shorter than the prefix simply does
    // not match. An empty prefix matches every text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

int title_matches(const std::string& prefix, const std::vector<std::string>& titles)
{
    return static_cast<int>(std::count_if(
        titles.begin(), titles.end(), [&prefix](const auto& t) { return match_start(prefix, t); }));
}

bool already_found(const std::string& text, const std::vector<std::string>& list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

OmQueryResult::OmQueryResult()
{
    set_defaults(false);
}

OmQueryResult::OmQueryResult(const OmQueryResult& other) : OmTable(other)
{
    m_field = other.m_field;
    m_id = other.m_id;
    m_prompt = other.m_prompt;
}

OmQueryResult& OmQueryResult::operator=(const OmQueryResult& other)
{
    if (this != &other) {
        OmTable::operator=(other);
        m_field = other.m_field;
        m_id = other.m_id;
        m_prompt = other.m_prompt;
    }
    return *this;
}

OmQueryResult::~OmQueryResult() = default;

bool OmQueryResult::operator==(const OmQueryResult& other) const
{
    // The sizes are compared first so that the loops below can index both sides with one counter.
    // The loops compare the objects behind the pointers, not the addresses.
    if (!OmTable::operator==(other) || m_field.size() != other.m_field.size() ||
        m_id.size() != other.m_id.size() || m_prompt != other.m_prompt) {
        return false;
    }
    for (int i = 0; i < m_field.size(); ++i) {
        if (*m_field[i] != *other.m_field[i]) {
            return false;
        }
    }
    for (int i = 0; i < m_id.size(); ++i) {
        if (*m_id[i] != *other.m_id[i]) {
            return false;
        }
    }
    return true;
}

void OmQueryResult::set_defaults(bool all)
{
    if (all) {
        OmTable::set_defaults(true);
    }
    m_field.clear();
    m_id.clear();
    m_prompt.clear();
}

void OmQueryResult::clear()
{
    m_field.clear();
    m_id.clear();
    OmTable::clear();
}

const OmQueryField* OmQueryResult::get_field_no(int index) const
{
    return index >= 0 && index < m_field.size() ? m_field[index] : nullptr;
}

const OmQueryId* OmQueryResult::get_id_no(int index) const
{
    return index >= 0 && index < m_id.size() ? m_id[index] : nullptr;
}

int OmQueryResult::add_field(const OmQueryField& field)
{
    if (!field.needs_expand()) {
        return m_field.push_back(new OmQueryField(field));
    }
    // A field that needs expanding but is not a date range adds no column and still reports
    // success.
    if (field.get_field_type() != OmQueryField::E_DateRange) {
        return OmErrC_ok;
    }
    std::vector<OmDateSlot> periods;
    // All periods are worked out before the first column is added, so a refused range leaves the
    // columns as they were.
    OM_PROPAGATE(field.expand_dates(periods));
    for (const OmDateSlot& slot : periods) {
        // The title of a date-range field serves as the date format: each period's start date
        // written in that format becomes the title of its column.
        OM_PROPAGATE(m_field.push_back(new OmQueryField(slot.m_start.to_string(field.get_title()),
                                                        field.get_objects(), field.get_field(),
                                                        field.get_qualifiers(), slot)));
    }
    return OmErrC_ok;
}

// Takes over the pointer: callers pass an object made with new and do not delete it.
int OmQueryResult::add_id(OmQueryId* id)
{
    return m_id.push_back(id);
}

void OmQueryResult::finalise()
{
    // A result without fields has no first field to turn into row titles.
    if (get_userowheaders() && m_field.size() > 0) {
        // The first field is dropped here and its column after the loop, because the loop still
        // reads the titles from column 0. With the fields Name and Price, the names become row
        // headers and Price moves to position 0 in both the field list and the table. Calling
        // finalise again with row headers on would use up another column.
        m_field.remove(0);
        for (int r = 0; r < get_rows(); ++r) {
            set_row_header(get_entry(0, r), r);
        }
        remove_column(0);
    }
    for (int c = 0; c < m_field.size(); ++c) {
        set_column_header(make_entry(m_field[c]->get_title(), OmId(-1, -1, -1)), c);
    }
    map_row_ids();
}

// Gives each row header and cell the row's present position as its id. Rows appended later are not
// covered, so add_summary and aggregate set the ids of their own cells.
void OmQueryResult::map_row_ids()
{
    for (int r = 0; r < get_rows(); ++r) {
        const OmId id(r, -1, -1);
        edit_row_header(r).set_id(id);
        for (int c = 0; c < get_columns(); ++c) {
            edit_entry(c, r).set_id(id);
        }
    }
}

int OmQueryResult::next_row() const
{
    return m_id.size() == 0 ? 0 : get_rows();
}

// The titles fill the cells from the left, and for E_Total the columns after them receive sums.
// With the titles {"Total"}, no row headers and prices 10 and 5 in column 1, the new row reads
// "Total" and 15 in the given format. An empty title still occupies its column and so suppresses
// the sum there.
int OmQueryResult::add_summary(const std::vector<std::string>& titles, const std::string& format,
                               int type, bool enabled, int number)
{
    if (!enabled) {
        return OmErrC_ok;
    }
    const int row = next_row();
    const OmId row_id(row, -1, -1);
    std::vector<std::string> rest = titles;
    // With row headers the first title goes to the header, and the remaining ones move left to
    // match the columns.
    if (get_userowheaders() && !rest.empty()) {
        set_row_header(make_entry(rest.front(), row_id), row);
        rest.erase(rest.begin());
    }
    // Counted before the new row gets its id, so the row being built is not part of its own sums.
    const int nids = m_id.size();
    for (int c = 0; c < m_field.size(); ++c) {
        std::string text;
        if (c < static_cast<int>(rest.size())) {
            text = rest[static_cast<std::size_t>(c)];
        } else if (type == E_Total) {
            double sum = 0.0;
            for (int r = 0; r < nids; ++r) {
                sum += omlocale()->to_double(get_entry(c, r).get_text());
            }
            text = omlocale()->to_string(sum, format);
        }
        set_entry(make_entry(text, row_id), c, row);
    }
    auto* id = new OmQueryId;
    // The caller's number takes the place of an object id, which keeps one m_id entry per row.
    id->add_id(OmId(number, -1, -1));
    return add_id(id);
}

int OmQueryResult::post_process(int function, int first, const std::string& format)
{
    // Any other function code leaves the result unchanged and reports success.
    if (function == E_Cumulative) {
        cumulate(first, format);
    } else if (function == E_Aggregate) {
        aggregate(first, format);
    }
    return OmErrC_ok;
}

void OmQueryResult::cumulate(int first, const std::string& format)
{
    const int nids = m_id.size();
    // Runs left to right because each cell adds its left neighbour, which already holds a running
    // sum: 1, 2, 3 becomes 1, 3, 6. Column first keeps its value, and the lower bound of 1 keeps c
    // - 1 valid when first is negative. The neighbour is read back from its formatted text, so
    // rounding by the format carries into later columns.
    for (int c = std::max(first + 1, 1); c < m_field.size(); ++c) {
        for (int r = 0; r < nids; ++r) {
            OmTableEntry cell = get_entry(c, r);
            const double sum = omlocale()->to_double(get_entry(c - 1, r).get_text()) +
                               omlocale()->to_double(cell.get_text());
            cell.set_text(omlocale()->to_string(sum, format));
            set_entry(cell, c, r);
        }
    }
}

// Appends a subtotal row for each title prefix that ends in a character other than a letter or
// digit and is shared by several rows. The titles "UK-Gas", "UK-Oil-1" and "UK-Oil-2" give the
// groups "UK-" with three rows and "UK-Oil-" with two.
void OmQueryResult::aggregate(int first, const std::string& format)
{
    const bool headers = get_userowheaders();
    const int nrows = m_id.size();
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(nrows));
    for (int r = 0; r < nrows; ++r) {
        titles.push_back(headers ? get_row_header(r).get_text() : get_entry(0, r).get_text());
    }
    // Rows ordered by title: the rows whose title begins with a prefix are
    // one run of this order, so counts and sums need no scan of all rows.
    std::vector<int> order(static_cast<std::size_t>(nrows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&titles](int a, int b) {
        return titles[static_cast<std::size_t>(a)] < titles[static_cast<std::size_t>(b)];
    });
    std::vector<std::string> sorted;
    sorted.reserve(titles.size());
    for (int r : order) {
        sorted.push_back(titles[static_cast<std::size_t>(r)]);
    }

    std::set<std::string> groups;
    for (const std::string& title : titles) {
        std::string prefix;
        int last = 0;
        for (char ch : title) {
            prefix += ch;
            if (is_alnum(ch)) {
                continue;
            }
            const auto range = prefix_range(sorted, prefix);
            const int count = static_cast<int>(range.second - range.first);
            // A longer prefix that covers as many rows as the last accepted one would repeat the
            // same subtotal, so it is skipped: "A-B-1" and "A-B-2" give "A-" but not "A-B-". The
            // set removes repeats found through other titles and puts the groups in text order.
            if (count > 1 && count != last) {
                groups.insert(prefix);
                last = count;
            }
        }
    }

    const int ncolumns = m_field.size();
    const int start = std::max(first, 0);
    // Running sums per column over the title order.
    std::vector<std::vector<double>> running(
        static_cast<std::size_t>(std::max(ncolumns - start, 0)));
    for (int c = start; c < ncolumns; ++c) {
        auto& sums = running[static_cast<std::size_t>(c - start)];
        // Entry i holds the sum of the first i rows in title order, hence one entry more than
        // there are rows. Values 10, 5, 7 give 0, 10, 15, 22, and the range {1, 3} sums to 22 - 10
        // = 12.
        sums.assign(static_cast<std::size_t>(nrows) + 1, 0.0);
        for (int i = 0; i < nrows; ++i) {
            sums[static_cast<std::size_t>(i) + 1] =
                sums[static_cast<std::size_t>(i)] +
                omlocale()->to_double(get_entry(c, order[static_cast<std::size_t>(i)]).get_text());
        }
    }
    // Group rows count towards a later group only through a title in
    // column 0 that holds a sum, which happens without row headers when the
    // summed columns start at 0.
    const bool group_rows_count = !headers && start == 0;
    std::vector<int> group_rows;

    int index = 0;
    for (const std::string& g : groups) {
        ++index;
        // The position must be taken before add_id, since next_row looks at the number of ids to
        // tell whether the result is still empty.
        const int row = next_row();
        auto* id = new OmQueryId;
        // Group rows carry -10, -20, -30 and so on, in group order, in place of an object id.
        id->add_id(OmId(-10 * index, -1, -1));
        add_id(id);
        const OmId row_id(row, -1, -1);
        set_row_header(make_entry(g, OmId(-1, -1, -1)), row);
        // Columns before the first summed one repeat the group's title.
        for (int c = 0; c < std::min(first, ncolumns); ++c) {
            set_entry(make_entry(g, row_id), c, row);
        }
        const auto range = prefix_range(sorted, g);
        for (int c = start; c < ncolumns; ++c) {
            const auto& sums = running[static_cast<std::size_t>(c - start)];
            double sum = sums[range.second] - sums[range.first];
            if (group_rows_count) {
                for (int earlier : group_rows) {
                    if (match_start(g, get_entry(0, earlier).get_text())) {
                        sum += omlocale()->to_double(get_entry(c, earlier).get_text());
                    }
                }
            }
            set_entry(make_entry(omlocale()->to_string(sum, format), row_id), c, row);
        }
        // Noted after the cells are set, so a group can add earlier group rows but not itself.
        group_rows.push_back(row);
    }
}

std::ostream& OmQueryResult::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryResult", os, indent);
    for (int i = 0; i < m_field.size(); ++i) {
        d.write_heading("m_field", i);
        m_field[i]->dump(os, d.get_indent() + 1);
    }
    for (int i = 0; i < m_id.size(); ++i) {
        d.write_heading("m_id", i);
        m_id[i]->dump(os, d.get_indent() + 1);
    }
    for (std::size_t i = 0; i < m_prompt.size(); ++i) {
        d.add_entry("m_prompt", m_prompt[i], static_cast<int>(i));
    }
    d.write_heading("Base Class");
    return OmTable::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryResult& result)
{
    return result.dump(os, 0);
}
