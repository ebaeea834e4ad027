// The table model: growth, fallbacks, handlers, sorting, CSV and HTML.
#include "LibCore/textstr/format.h"
#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omtable.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "common/omerrorfixture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

// Exercises a table model through its public calls and compares the resulting texts, colours, row
// order and written CSV or HTML with expected values. Small tests spell out the expected result.
// The larger sorting tests keep a second, plainer model beside the table, apply the same changes
// to both and compare the two as whole tables. The helpers first build entries and tables from
// plain text and read output back as strings. Random tests use fixed seeds, so a failing round or
// step comes back on the next run.
const OmColour C_White(100, 100, 100, 100);

// Everything but the text is fixed, so tables built along different paths from the same texts can
// be compared whole with ==. The colour is the one a blank entry has, which lets colour checks
// tell a handler's change from no change.
OmTableEntry cell(const std::string& text)
{
    return OmTableEntry(text, OmId(), C_White, -1);
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
// function that returns a string. After a failed write the caller still gets whatever text was
// written.
std::string csv_of(const OmTable& table)
{
    std::ostringstream s;
    EXPECT_EQ(table.write_csv(s), OmErrC_ok);
    return s.str();
}

// Binary mode keeps line ends as they are on disk, so exact comparisons hold on any platform. A
// file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the cells it sees and marks them, so tests can tell which ran.
class CountingHandler : public OmDataHandler
{
public:
    explicit CountingHandler(const char* mark) : m_mark(mark) {}
    void process(OmTableEntry& entry) override
    {
        ++m_count;
        // Appending instead of replacing keeps a trace of the order of handlers: "a" passed
        // through "c" and then "r" ends as "acr".
        entry.set_text(entry.get_text() + m_mark);
    }
    int m_count = 0;
    std::string m_mark;
};

class OmTableTest : public OmErrorFixture
{
};

TEST_F(OmTableTest, NewTableIsOneBlankCell)
{
    OmTable t;
    EXPECT_EQ(t.get_columns(), 1);
    EXPECT_EQ(t.get_rows(), 1);
    EXPECT_EQ(t.get_entry(0, 0), OmTableEntry::blank());
    EXPECT_EQ(t.get_entry(0, 0).get_colour(), C_White);
    // The corner above the row headers is written as nothing at all, while an empty header or cell
    // is written as a pair of quotes. One blank cell therefore gives two lines: corner and column
    // header, then row header and cell.
    EXPECT_EQ(csv_of(t), ",\"\",\n\"\",\"\",\n");
}

TEST_F(OmTableTest, SizeAndGrowth)
{
    struct Case {
        int columns, rows, want_columns, want_rows;
    };
    // Sizes below one are raised to one: 0 columns by -3 rows gives a table of 1 by 1.
    const Case cases[] = {{0, -3, 1, 1}, {3, 2, 3, 2}, {1, 5, 1, 5}, {10, 1, 10, 1}};
    for (const auto& c : cases) {
        OmTable t;
        // Stored before the resize, so the loop also shows that changing the size keeps the cells
        // that still fit.
        t.set_entry(cell("keep"), 0, 0);
        t.set_size(c.columns, c.rows);
        EXPECT_EQ(t.get_columns(), c.want_columns);
        EXPECT_EQ(t.get_rows(), c.want_rows);
        EXPECT_EQ(t.get_entry(0, 0).get_text(), "keep");
        EXPECT_EQ(t.get_entry(c.want_columns - 1, c.want_rows - 1).get_colour(), C_White);
    }

    // Storing beyond the edge grows the table; only the stored cell is processed.
    OmTable t;
    auto* handler = new CountingHandler("*");
    // Setting a handler beyond the edge grows the table just as storing a cell does: column 4 on a
    // one-column table makes five columns.
    t.set_column_data_handler(handler, 4);
    EXPECT_EQ(t.get_columns(), 5);
    t.set_entry(cell("x"), 4, 2);
    EXPECT_EQ(t.get_columns(), 5);
    EXPECT_EQ(t.get_rows(), 3);
    // Storing at row 2 also creates rows 0 to 2 of column 4 as needed. A count of 1 shows that the
    // blank cells made by growth do not pass through the handler.
    EXPECT_EQ(handler->m_count, 1);
    EXPECT_EQ(t.get_entry(4, 2).get_text(), "x*");
    EXPECT_EQ(t.get_entry(3, 2).get_text(), "");
}

TEST_F(OmTableTest, IndexFallbacks)
{
    OmTable t;
    t.set_size(3, 3);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // The text is the column digit followed by the row digit, so "21" is column 2, row 1,
            // and a wrong read shows which cell it came from.
            t.set_entry(cell(std::to_string(c) + std::to_string(r)), c, r);
        }
        t.set_column_header(cell("h" + std::to_string(c)), c);
    }
    // Pairs of column and row, each with one index out of range and the other 0. An index outside
    // the table, negative or too large, is read as 0, so each pair must give "00".
    const int reads[][2] = {{-1, 0}, {0, 99}, {99, 0}, {0, -5}};
    for (const auto& r : reads) {
        EXPECT_EQ(t.get_entry(r[0], r[1]).get_text(), "00") << r[0] << "," << r[1];
    }
    EXPECT_EQ(t.get_column_header(5).get_text(), "h0");
    EXPECT_EQ(t.get_row_header(-1), t.get_row_header(0));

    // Negative writes are ignored; a handler given with one stays the caller's.
    const OmTable before = t;
    t.set_entry(cell("no"), -1, 0);
    t.set_column_header(cell("no"), -1);
    // This object lives on the stack. If the table took it over despite the negative row, it would
    // be destroyed a second time at the end of the test.
    OmDataHandlerRange mine(0, 1);
    t.set_row_data_handler(&mine, -1);
    EXPECT_EQ(t, before);
}

TEST_F(OmTableTest, HandlersRunColumnThenRow)
{
    OmTable t;
    t.set_size(2, 2);
    // Only column 1 and row 1 have handlers, so the three cells cover both, row only and column
    // only: (1,1) gives "acr", (0,1) gives "br" and (1,0) gives "dc".
    t.set_column_data_handler(new CountingHandler("c"), 1);
    t.set_row_data_handler(new CountingHandler("r"), 1);
    t.set_entry(cell("a"), 1, 1);
    t.set_entry(cell("b"), 0, 1);
    t.set_entry(cell("d"), 1, 0);
    EXPECT_EQ(t.get_entry(1, 1).get_text(), "acr");
    EXPECT_EQ(t.get_entry(0, 1).get_text(), "br");
    EXPECT_EQ(t.get_entry(1, 0).get_text(), "dc");
    // Editing in place and headers run no handler.
    t.edit_entry(1, 1).set_text("e");
    t.set_row_header(cell("h"), 1);
    EXPECT_EQ(t.get_entry(1, 1).get_text(), "e");
    EXPECT_EQ(t.get_row_header(1).get_text(), "h");
}

TEST_F(OmTableTest, AssignmentGivesPlainHandlers)
{
    OmTable t;
    t.set_row_data_handler(new OmDataHandlerRange(10, 20), 0);
    t.set_entry(cell("5"), 0, 0);
    // 5 lies below the range of 10 to 20, so the range handler recolours the cell as it is stored.
    EXPECT_EQ(t.get_entry(0, 0).get_colour(), OmColour(80, 80, 100, 100));

    OmTable copy;
    copy = t;
    // The tables are equal although their handlers differ: the comparison looks at contents, and
    // the colour already given to the cell is copied with it.
    EXPECT_EQ(copy, t);
    EXPECT_EQ(dynamic_cast<OmDataHandlerRange*>(copy.get_row_data_handler(0)), nullptr);
    copy.set_entry(cell("25"), 0, 0);
    // 25 is outside 10 to 20 as well, but the copy has no range handler, so the entry keeps the
    // colour it came with.
    EXPECT_EQ(copy.get_entry(0, 0).get_colour(), C_White);

    OmTable constructed(t);
    EXPECT_EQ(constructed, t);
    EXPECT_EQ(dynamic_cast<OmDataHandlerRange*>(constructed.get_row_data_handler(0)), nullptr);
}

// Column 0 holds the key, column 1 the original row number and the row header "h" plus the key.
// After a sort, column 1 spells out the permutation and the header can be checked against the key.
// The table grows row by row from its initial single cell, so an empty key list still gives one
// blank row.
OmTable keyed_table(const std::vector<std::string>& keys)
{
    OmTable t;
    for (std::size_t r = 0; r < keys.size(); ++r) {
        const int row = static_cast<int>(r);
        t.set_entry(cell(keys[r]), 0, row);
        t.set_entry(cell("row" + std::to_string(r)), 1, row);
        t.set_row_header(cell("h" + keys[r]), row);
    }
    return t;
}

std::vector<std::string> column_texts(const OmTable& t, int column)
{
    std::vector<std::string> out;
    for (int r = 0; r < t.get_rows(); ++r) {
        out.push_back(t.get_entry(column, r).get_text());
    }
    return out;
}

TEST_F(OmTableTest, SortOrders)
{
    struct Case {
        std::vector<std::string> keys;
        int column;
        std::vector<std::string> rows;
        const char* note;
    };
    // Each case lists the keys, the column to sort by and the original rows in their expected new
    // order. For b, a, B, a the order is B, a, a, b, since capitals have lower byte values, and
    // the two a's stay as row1, row3. The byte 0xC3 must come after "z"; compared as signed char
    // it would be negative and come first.
    const Case cases[] = {
        {{"b", "a", "B", "a"}, 0, {"row2", "row1", "row3", "row0"}, "ties keep their order"},
        {{"9", "10", "1"}, 0, {"row2", "row1", "row0"}, "digits compare as characters"},
        {{"ab", "a", "abc"}, 0, {"row1", "row0", "row2"}, "a prefix comes first"},
        {{"\xc3\xa9", "z", "Z"}, 0, {"row2", "row1", "row0"}, "bytes compare unsigned"},
        {{"b", "a", "c"}, -1, {"row1", "row0", "row2"}, "by row headers"},
        {{"b", "a"}, 2, {"row0", "row1"}, "column outside the table"},
        {{"b", "a"}, -2, {"row0", "row1"}, "below -1"},
    };
    for (const auto& c : cases) {
        OmTable t = keyed_table(c.keys);
        // Switched off on purpose: sorting by column -1 must still use the row headers even when
        // they are not to be written out.
        t.set_userowheaders(false);
        t.sort(c.column);
        EXPECT_EQ(column_texts(t, 1), c.rows) << c.note;
        // Row headers travel with their rows.
        for (int r = 0; r < t.get_rows(); ++r) {
            EXPECT_EQ(t.get_row_header(r).get_text(), "h" + t.get_entry(0, r).get_text()) << c.note;
        }
    }
}

// A row handler belongs to a position, not to the contents of the row. The keys b, a make the sort
// exchange both rows, yet the handler set for row 1 must still be found at row 1.
TEST_F(OmTableTest, SortKeepsRowHandlersInPlace)
{
    OmTable t = keyed_table({"b", "a"});
    auto* second = new CountingHandler("!");
    t.set_row_data_handler(second, 1);
    t.sort(0);
    EXPECT_EQ(t.get_row_data_handler(1), second);
}

// The neighbour-exchange passes the order is defined by.
void reference_sort(OmTable& t, int column)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // The bound r + 1 keeps the neighbour inside the table; with a single row the loop body
        // never runs and the sort ends after one pass.
        for (int r = 0; r + 1 < t.get_rows(); ++r) {
            const std::string& a =
                column < 0 ? t.get_row_header(r).get_text() : t.get_entry(column, r).get_text();
            const std::string& b = column < 0 ? t.get_row_header(r + 1).get_text()
                                              : t.get_entry(column, r + 1).get_text();
            // The strict comparison never exchanges equal keys. That keeps ties in their order and
            // also ends the outer loop, which would otherwise swap two equal neighbours for ever.
            // For b, a, B the first pass gives a, B, b, the second B, a, b, and the third finds
            // nothing to swap.
            if (b < a) {
                t.swap_rows(r, r + 1);
                swapped = true;
            }
        }
    }
}

TEST_F(OmTableTest, SortMatchesNeighbourExchangeOnRandomTables)
{
    // The standard fixes the output of this generator for a given seed, so the same tables are
    // built in every run.
    std::mt19937 random(7);
    // NUL among the bytes and shared prefixes around sixteen bytes long, so
    // keys differ just before, at and after the bytes compared in one go.
    const std::string alphabet("aAbB0 9\xff\0", 9);
    const std::size_t prefixes[] = {0, 0, 7, 8, 14, 15, 16, 17, 24};
    for (int round = 0; round < 80; ++round) {
        std::vector<std::string> keys;
        const int rows = 1 + static_cast<int>(random() % 60);
        for (int r = 0; r < rows; ++r) {
            // The first 40 rounds use keys of at most two characters, which gives many ties and
            // empty keys. Later rounds put a run of p's in front, so that keys differ only near
            // its end.
            std::string key(round < 40 ? 0 : prefixes[random() % 9], 'p');
            const int length = static_cast<int>(random() % 3);
            for (int i = 0; i < length; ++i) {
                key += alphabet[random() % alphabet.size()];
            }
            keys.push_back(key);
        }
        // Gives -1, 0 or 1: row headers, keys or the "row" texts. The last also move, since
        // "row10" sorts before "row2".
        const int column = static_cast<int>(random() % 3) - 1;
        OmTable fast = keyed_table(keys);
        // Copied before either sort, because both must start from the same order for ties to come
        // out alike.
        OmTable slow = fast;
        fast.sort(column);
        reference_sort(slow, column);
        ASSERT_EQ(fast, slow) << "round " << round;
    }
}

// Rows as plain records, sorted by std::stable_sort on the text of one field:
// the order the table must give for any size and any run of sorts.
struct Record {
    std::string header;
    // Indexed by column; the position of a record in its vector is the row.
    std::vector<std::string> cells;
};

// Builds a fresh table in the order of the records, with no handlers set and no sort behind it.
// Comparing a sorted table with it checks headers, cells and size in one step. Empty records would
// give the initial one-cell table, not one without rows.
OmTable table_of(const std::vector<Record>& records)
{
    OmTable t;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const int row = static_cast<int>(r);
        t.set_row_header(cell(records[r].header), row);
        for (std::size_t c = 0; c < records[r].cells.size(); ++c) {
            t.set_entry(cell(records[r].cells[c]), static_cast<int>(c), row);
        }
    }
    return t;
}

// Three kinds of key, each aimed at a different part of text comparison. The number of rows
// matters only to kind 0, where it sets how often keys repeat.
std::string random_key(std::mt19937& random, int kind, int rows)
{
    switch (kind) {
    case 0: // numbers as text, with repeats
        // About half as many values as rows, so ties are common: 300 rows draw from "key 0" to
        // "key 150".
        return "key " + std::to_string(random() % static_cast<unsigned>(rows / 2 + 1));
    case 1: { // short keys over bytes that test signedness and NUL padding
        // The explicit length keeps the NUL and the bytes after it, where a plain literal would
        // end the string. "a" and "a" followed by a NUL are then different keys, and the shorter
        // must come first.
        const std::string alphabet("aB0\xff\0\x80 ", 7);
        std::string key;
        const int length = static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) {
            key += alphabet[random() % alphabet.size()];
        }
        return key;
    }
    default: { // long shared prefixes ending around the sixteenth byte
        const std::size_t prefixes[] = {0, 8, 14, 15, 16, 17, 30};
        std::string key(prefixes[random() % 7], 'p');
        // The alphabet holds p itself, so a tail can lengthen the prefix: 15 p's with the tail "p"
        // equal 16 p's with no tail. Ties and prefixes thus arise between keys built from
        // different lengths.
        const std::string alphabet("pq\0\xfe", 4);
        const int length = static_cast<int>(random() % 4);
        for (int i = 0; i < length; ++i) {
            key += alphabet[random() % alphabet.size()];
        }
        return key;
    }
    }
}

TEST_F(OmTableTest, SortMatchesStableSortAtEverySize)
{
    std::mt19937 random(17);
    // 63, 64 and 65 sit on either side of a power of two, so a change of method at such a size
    // would be covered from both sides.
    const int sizes[] = {2, 63, 64, 65, 300, 2500};
    for (const int rows : sizes) {
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<Record> records;
            for (int r = 0; r < rows; ++r) {
                // Column 1 takes the next kind of key after that of the header and column 0.
                // Column 2 holds the original row number, which is unique, so two tied rows in the
                // wrong order make the tables differ.
                records.push_back(
                    Record{random_key(random, kind, rows),
                           {random_key(random, kind, rows),
                            random_key(random, (kind + 1) % 3, rows), "row" + std::to_string(r)}});
            }
            OmTable t = table_of(records);
            // Each sort starts from the order the one before left.
            for (const int column : {0, 1, -1, 0, 1, 2, -1}) {
                t.sort(column);
                // The records are sorted in step with the table and never rebuilt, so ties carry
                // over the order left by earlier columns, just as they must in the table.
                std::stable_sort(
                    records.begin(), records.end(), [column](const Record& a, const Record& b) {
                        return column < 0 ? a.header < b.header : a.cells[column] < b.cells[column];
                    });
                // ASSERT stops here because each later sort builds on this order and would only
                // repeat the same failure.
                ASSERT_EQ(t, table_of(records))
                    << rows << " rows, keys of kind " << kind << ", column " << column;
            }
            // Shrinking keeps the first rows shown; growing adds blank rows.
            const int kept = std::max(1, rows * 2 / 3);
            records.resize(static_cast<std::size_t>(kept));
            t.set_size(3, kept);
            ASSERT_EQ(t, table_of(records)) << rows << " rows cut to " << kept;
            t.set_size(3, kept + 2);
            // Two rows were added after row kept - 1, so kept + 1 is the last of them. It must be
            // blank rather than show a row that was cut just before.
            EXPECT_EQ(t.get_entry(2, kept + 1), OmTableEntry::blank());
            EXPECT_EQ(t.get_entry(2, kept - 1).get_text(), records.back().cells[2]);
        }
    }
}

// Every way a cell can change, mixed with sorts: each sort must order the
// cells as they are then, whatever was stored, edited, grown, cut, removed,
// exchanged or copied since the last one.
TEST_F(OmTableTest, SortFollowsEveryChangeOfTheCells)
{
    std::mt19937 random(23);
    for (int round = 0; round < 6; ++round) {
        int columns = 3;
        // A plain mirror of the table. Each step below changes both, and the model's vector order
        // is always the row order the table should show.
        std::vector<Record> model;
        const int start_rows = round < 3 ? 40 : 300;
        for (int r = 0; r < start_rows; ++r) {
            Record record{random_key(random, r % 3, start_rows), {}};
            for (int c = 0; c < columns; ++c) {
                record.cells.push_back(random_key(random, (r + c) % 3, start_rows));
            }
            model.push_back(record);
        }
        OmTable t = table_of(model);
        // Stored cells of column 1 get a mark: the key is the stored text's.
        std::vector<bool> marked(static_cast<std::size_t>(columns), false);
        t.set_column_data_handler(new CountingHandler("~"), 1);
        // Set together with the handler, after the table was filled: the cells already there carry
        // no mark, and only those stored from now on get one.
        marked[1] = true;
        // Brings the model to a new size the way the table does it: the first rows and columns
        // stay, new cells are empty and new columns have no mark. Cells are resized in every
        // record, since added records start without any.
        const auto resize_model = [&model, &marked, &columns](int ncols, int nrows) {
            columns = ncols;
            marked.resize(static_cast<std::size_t>(ncols), false);
            model.resize(static_cast<std::size_t>(nrows), Record{"", {}});
            for (auto& record : model) {
                record.cells.resize(static_cast<std::size_t>(ncols));
            }
        };
        for (int step = 0; step < 400; ++step) {
            const int rows = static_cast<int>(model.size());
            const int r = static_cast<int>(random() % static_cast<unsigned>(rows));
            const int c = static_cast<int>(random() % static_cast<unsigned>(columns));
            const std::string key = random_key(random, static_cast<int>(random() % 3), rows);
            const auto kc = static_cast<std::size_t>(c);
            const auto kr = static_cast<std::size_t>(r);
            bool sort = false;
            switch (random() % 10) {
            case 0: { // stored, now and then one row or column beyond the edge
                const int row = random() % 8 == 0 ? rows : r;
                const int column = random() % 8 == 0 ? columns : c;
                t.set_entry(cell(key), column, row);
                // Must come before the assignment below, which may index the new row or column.
                // The maxima leave the size alone when the store was inside the table.
                resize_model(std::max(columns, column + 1), std::max(rows, row + 1));
                model[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] =
                    key + (marked[static_cast<std::size_t>(column)] ? "~" : "");
                break;
            }
            case 1:
                t.edit_entry(c, r).set_text(key);
                // No mark is added even in a marked column, because editing in place runs no
                // handler.
                model[kr].cells[kc] = key;
                break;
            case 2:
                t.set_row_header(cell(key), r);
                model[kr].header = key;
                break;
            case 3:
                t.edit_row_header(r).set_text(key);
                model[kr].header = key;
                break;
            case 4: // edits in place by the hundred, then one more sort
                // Half the rows plus twenty: 170 edits for 300 rows, 40 for 40 rows. Rows are
                // picked at random, so some are edited more than once and the last text counts.
                for (int i = 0; i < rows / 2 + 20; ++i) {
                    const auto row = random() % static_cast<unsigned>(rows);
                    const std::string text = random_key(random, i % 3, rows);
                    t.edit_entry(c, static_cast<int>(row)).set_text(text);
                    model[row].cells[kc] = text;
                }
                sort = true;
                break;
            case 5: { // rows cut or added, a column added or cut
                // Changes the columns by -1, 0 or 1 and the rows by -20 to 20, with one as the
                // least. The draws above take remainders by both counts, so neither may reach
                // zero.
                const int ncols = std::max(1, columns + static_cast<int>(random() % 3) - 1);
                const int nrows = std::max(1, rows + static_cast<int>(random() % 41) - 20);
                t.set_size(ncols, nrows);
                resize_model(ncols, nrows);
                break;
            }
            case 6:
                if (columns > 1) {
                    t.remove_column(c);
                    for (auto& record : model) {
                        record.cells.erase(record.cells.begin() + c);
                    }
                    // The handler moves with its column: when column 0 goes, the marked column 1
                    // becomes column 0 and its mark must follow.
                    marked.erase(marked.begin() + c);
                    --columns;
                }
                break;
            case 7: {
                const int other = static_cast<int>(random() % static_cast<unsigned>(rows));
                // The other row may be the same one, in which case nothing may change.
                t.swap_rows(r, other);
                std::swap(model[kr], model[static_cast<std::size_t>(other)]);
                break;
            }
            case 8: { // a copy goes on in place of the table, with plain handlers
                const OmTable copy(t);
                t = copy;
                // Assignment replaces the marking handler by a plain one, so cells stored from
                // here on get no mark. Marks already in the texts stay, as they are part of the
                // contents.
                marked.assign(marked.size(), false);
                break;
            }
            default:
                sort = true;
                break;
            }
            // Other steps are followed by a sort only one time in four, so several different
            // changes usually pile up before the table is ordered and compared again.
            if (sort || random() % 4 == 0) {
                // With three columns this gives -1 to 2, so row headers are chosen as often as any
                // one column.
                const int column =
                    static_cast<int>(random() % static_cast<unsigned>(columns + 1)) - 1;
                t.sort(column);
                std::stable_sort(
                    model.begin(), model.end(), [column](const Record& a, const Record& b) {
                        return column < 0 ? a.header < b.header
                                          : a.cells[static_cast<std::size_t>(column)] <
                                                b.cells[static_cast<std::size_t>(column)];
                    });
                // Compared only after a sort, but over the whole table, so a change lost in any
                // step since the last comparison shows up here too.
                ASSERT_EQ(t, table_of(model))
                    << "round " << round << ", step " << step << ", sorted by column " << column;
            }
        }
    }
}

TEST_F(OmTableTest, EditsAfterSortingFollowTheShownOrder)
{
    const std::vector<std::string> keys = {"d", "b", "e", "a", "c"};
    OmTable t = keyed_table(keys);
    t.sort(0);
    // Reads, edits, headers and row exchanges address rows as shown.
    EXPECT_EQ(column_texts(t, 0), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Row 1 shows "b" at this point. The new "B" would sort first, yet it stays at row 1, because
    // storing a cell does not sort again.
    t.set_entry(cell("B"), 0, 1);
    t.edit_entry(1, 1).set_text("second");
    t.set_row_header(cell("hB"), 1);
    // The shown rows 0 and 4 are "a" and "e". Taken by the order in which the rows were first
    // stored, the call would exchange "d" and "c" instead.
    t.swap_rows(0, 4);
    EXPECT_EQ(column_texts(t, 0), (std::vector<std::string>{"e", "B", "c", "d", "a"}));
    EXPECT_EQ(t.get_row_header(1).get_text(), "hB");
    EXPECT_EQ(t.get_entry(1, 1).get_text(), "second");
    EXPECT_EQ(t.get_row_header(4).get_text(), "ha");

    // The same table built in the shown order compares equal and writes the
    // same CSV, HTML and dump.
    OmTable built = keyed_table({"e", "B", "c", "d", "a"});
    for (int r = 0; r < 5; ++r) {
        // keyed_table numbers column 1 from row0 in the order of its own keys, so these texts have
        // to be taken over before the tables can be equal.
        built.set_entry(cell(t.get_entry(1, r).get_text()), 1, r);
    }
    EXPECT_EQ(t, built);
    EXPECT_EQ(csv_of(t), csv_of(built));
    EXPECT_EQ(t.to_html(), built.to_html());
    std::ostringstream dump_t, dump_built;
    dump_t << t;
    dump_built << built;
    EXPECT_EQ(dump_t.str(), dump_built.str());

    // Growing adds rows after the shown ones; shrinking keeps the first shown.
    t.set_entry(cell("f"), 0, 5);
    EXPECT_EQ(column_texts(t, 0), (std::vector<std::string>{"e", "B", "c", "d", "a", "f"}));
    t.set_size(3, 3);
    EXPECT_EQ(column_texts(t, 0), (std::vector<std::string>{"e", "B", "c"}));
    EXPECT_EQ(t.get_row_header(2).get_text(), "hc");
    t.set_size(3, 4);
    // Row 3 held "d" before the cut. Growing again must give a blank row and not bring the old one
    // back.
    EXPECT_EQ(t.get_entry(0, 3), OmTableEntry::blank());
    t.remove_column(0);
    // The former column 1 is now column 0, and its rows still follow the shown order.
    EXPECT_EQ(t.get_entry(0, 1).get_text(), "second");
    EXPECT_NE(t, built);
}

TEST_F(OmTableTest, RemoveColumn)
{
    OmTable t;
    t.set_size(3, 2);
    for (int c = 0; c < 3; ++c) {
        t.set_column_header(cell("C" + std::to_string(c)), c);
        t.set_entry(cell("v" + std::to_string(c)), c, 0);
    }
    t.remove_column(1);
    // Only two columns are left, so this index is outside the table and the call must change
    // nothing.
    t.remove_column(7);
    EXPECT_EQ(t.get_columns(), 2);
    EXPECT_EQ(t.get_entry(1, 0).get_text(), "v2");
    EXPECT_EQ(t.get_column_header(1).get_text(), "C2");

    // The last column gone: rows and row headers remain, reads fall back to a blank.
    OmTable one;
    one.set_size(1, 2);
    one.set_row_header(cell("r0"), 0);
    one.set_row_header(cell("r1"), 1);
    one.remove_column(0);
    EXPECT_EQ(one.get_columns(), 0);
    EXPECT_EQ(one.get_rows(), 2);
    EXPECT_EQ(one.get_entry(0, 0), OmTableEntry::blank());
    EXPECT_EQ(one.get_column_header(0), OmTableEntry::blank());
    // Even with no column left, asking for a handler gives an object, in line with the blank
    // entries given for cells and headers.
    EXPECT_NE(one.get_column_data_handler(0), nullptr);
    EXPECT_EQ(csv_of(one), ",\n\"r0\",\n\"r1\",\n");
    // Storing works from zero columns as well: the table grows to one column and the text lands in
    // the existing row 1.
    one.set_entry(cell("back"), 0, 1);
    EXPECT_EQ(one.get_columns(), 1);
    EXPECT_EQ(one.get_entry(0, 1).get_text(), "back");
}

// Holds the texts that need care on output: markup characters, double quotes, an empty cell, and a
// line break together with a comma.
OmTable small_table()
{
    OmTable t;
    t.set_column_header(cell("Name"), 0);
    t.set_column_header(cell("Note"), 1);
    t.set_row_header(cell("1"), 0);
    t.set_row_header(cell("2"), 1);
    t.set_entry(cell("Tom & <Jerry>"), 0, 0);
    t.set_entry(cell("say \"hi\""), 1, 0);
    t.set_entry(cell(""), 0, 1);
    t.set_entry(cell("two\nlines, comma"), 1, 1);
    return t;
}

TEST_F(OmTableTest, ExactCsvForEachHeaderSwitch)
{
    struct Case {
        bool columns, rows;
        const char* csv;
    };
    // The empty corner field appears only when both kinds of header are on. A double quote inside
    // a text is doubled, and a line break is written as it is between the quotes, so one table row
    // can span two lines of the file.
    const Case cases[] = {
        {true, true,
         ",\"Name\",\"Note\",\n"
         "\"1\",\"Tom & <Jerry>\",\"say \"\"hi\"\"\",\n"
         "\"2\",\"\",\"two\nlines, comma\",\n"},
        {true, false,
         "\"Name\",\"Note\",\n"
         "\"Tom & <Jerry>\",\"say \"\"hi\"\"\",\n"
         "\"\",\"two\nlines, comma\",\n"},
        {false, true,
         "\"1\",\"Tom & <Jerry>\",\"say \"\"hi\"\"\",\n"
         "\"2\",\"\",\"two\nlines, comma\",\n"},
        {false, false,
         "\"Tom & <Jerry>\",\"say \"\"hi\"\"\",\n"
         "\"\",\"two\nlines, comma\",\n"},
    };
    for (const auto& c : cases) {
        OmTable t = small_table();
        t.set_usecolumnheaders(c.columns);
        t.set_userowheaders(c.rows);
        EXPECT_EQ(csv_of(t), c.csv) << c.columns << c.rows;
    }
}

TEST_F(OmTableTest, CsvReadsBackToTheSameCells)
{
    OmTable t = small_table();
    t.set_entry(cell("=1+2"), 0, 2);
    // The text is two quotes. Each is doubled and the field is quoted, so the file holds six in a
    // row, which must read back as two.
    t.set_entry(cell("\"\""), 1, 2);
    // With both headers off, record r holds exactly the cells of row r, and field c is column c
    // without a shift.
    t.set_usecolumnheaders(false);
    t.set_userowheaders(false);
    QTemporaryDir dir;
    const std::string path = dir.filePath("table.csv").toStdString();
    ASSERT_EQ(t.export_table(path), OmErrC_ok);
    std::istringstream in(read_file(path));
    for (int r = 0; r < t.get_rows(); ++r) {
        // Reads one record, not one line: the second row contains a line break inside quotes and
        // must still come back as a single set of fields.
        const std::vector<std::string> fields = om_read_csv(in);
        // Every line ends with a comma: one empty field more than cells.
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(t.get_columns() + 1)) << r;
        for (int c = 0; c < t.get_columns(); ++c) {
            EXPECT_EQ(fields[static_cast<std::size_t>(c)], t.get_entry(c, r).get_text());
        }
        EXPECT_EQ(fields.back(), "");
    }
    // After the last row nothing may be left over; a read at the end of the input gives no fields
    // at all.
    EXPECT_TRUE(om_read_csv(in).empty());
}

TEST_F(OmTableTest, ExportFailures)
{
    OmTable t = small_table();
    QTemporaryDir dir;
    // The directory "missing" is never created, so opening the file for writing fails.
    const std::string path = dir.filePath("missing/table.csv").toStdString();
    const int value = t.export_table(path);
    EXPECT_TRUE(isomwarn(value));
    const Raised r = last_raised();
    EXPECT_EQ(r.code, static_cast<int>(OmErrC_FileCreate));
    EXPECT_EQ(r.severity, 1);
    // Clears the first failure so that the check at the end can only see the one raised by the
    // broken stream.
    clear_errors();

    // A stream that fails is reported, not passed off as a written table.
    struct FailingBuf : std::streambuf {
        // The buffer has no space of its own, so every character written ends up here and is
        // refused, which puts the stream into a failed state at the first output.
        int overflow(int) override { return traits_type::eof(); }
    } buf;
    std::ostream broken(&buf);
    EXPECT_TRUE(isomwarn(t.write_csv(broken)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_FileWrite));
}

TEST_F(OmTableTest, ExportReplacesAnEarlierFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.csv").toStdString();
    {
        // The inner block closes the stream, so the old text is on disk before the export starts.
        std::ofstream old(path);
        old << "old content that is longer than the new one\n";
    }
    OmTable t;
    t.set_usecolumnheaders(false);
    t.set_userowheaders(false);
    t.set_entry(cell("x"), 0, 0);
    ASSERT_EQ(t.export_table(path), OmErrC_ok);
    // The new content is shorter than the old, so any rest of the earlier file would show up after
    // it.
    EXPECT_EQ(read_file(path), "\"x\",\n");
}

TEST_F(OmTableTest, ExactHtml)
{
    const std::string head = "<html lang=\"en\">\n<head>\n<title></title>\n</head>\n<body>\n"
                             "<table border cellpadding=5>\n";
    const std::string tail = "</table>\n</body>\n</html>\n";

    OmTable t = small_table();
    // Column headers and the corner become th cells, while row headers are ordinary td cells.
    // Markup characters and quotes are escaped, and the line break in the last cell becomes a br.
    EXPECT_EQ(t.to_html(), head +
                               "<tr>\n<th><p></p>\n</th>\n<th><p>Name</p>\n</th>\n"
                               "<th><p>Note</p>\n</th>\n</tr>\n"
                               "<tr>\n<td><p>1</p>\n</td>\n"
                               "<td><p>Tom &amp; &lt;Jerry&gt;</p>\n</td>\n"
                               "<td><p>say &quot;hi&quot;</p>\n</td>\n</tr>\n"
                               "<tr>\n<td><p>2</p>\n</td>\n<td><p></p>\n</td>\n"
                               "<td><p>two<br>lines, comma</p>\n</td>\n</tr>\n" +
                               tail);

    // Column headers on but all empty: the renderer writes no title row.
    OmTable plain;
    plain.set_userowheaders(false);
    // Markup inside a cell must come out escaped and be shown as text, not turned into a link.
    plain.set_entry(cell("<a href=\"radarudidizar://delete\">x</a>"), 0, 0);
    plain.set_entry(cell("y"), 1, 0);
    EXPECT_EQ(plain.to_html(),
              head +
                  "<tr>\n<td><p>&lt;a href=&quot;radarudidizar://delete&quot;&gt;x&lt;/a&gt;</p>\n"
                  "</td>\n<td><p>y</p>\n</td>\n</tr>\n" +
                  tail);
}

// A large table is rendered in parts; the result must be the page the
// renderer gives for the whole table in one markup table.
TEST_F(OmTableTest, LargeTableHtmlIsTheRenderersPage)
{
    std::mt19937 random(3);
    const char* texts[] = {"plain", "<b>", "a & b", "\"q\"", "", "line\nbreak", "\xc3\xa9"};
    struct Case {
        int rows;
        bool column_headers, row_headers, titled;
    };
    // 2049 and 1025 rows are one more than a power of two, which leaves a short remainder if the
    // parts have such a size. The last case has column headers switched on but all empty, so no
    // title row is expected.
    const Case cases[] = {{3000, true, true, true},
                          {2049, true, false, true},
                          {1025, false, true, true},
                          {4100, true, true, false}};
    for (const auto& c : cases) {
        OmTable t;
        t.set_usecolumnheaders(c.column_headers);
        t.set_userowheaders(c.row_headers);
        for (int col = 0; col < 3; ++col) {
            t.set_column_header(cell(c.titled ? "T" + std::to_string(col) : ""), col);
        }
        for (int r = 0; r < c.rows; ++r) {
            // Set even when row headers are switched off, so that case also checks that they are
            // left out of the page.
            t.set_row_header(cell(std::to_string(r)), r);
            for (int col = 0; col < 3; ++col) {
                t.set_entry(cell(texts[random() % 7]), col, r);
            }
        }

        OmMarkupPage page(false);
        auto* table = new OmMarkupTable();
        // Row headers take up column 0 of the markup table, so the data columns move one to the
        // right when they are shown.
        const int first = c.row_headers ? 1 : 0;
        if (c.column_headers && c.titled) {
            if (c.row_headers) {
                // The corner above the row headers gets an empty title, so that the titles stay
                // above their own columns.
                table->set_title("", 0);
            }
            for (int col = 0; col < 3; ++col) {
                table->set_title(t.get_column_header(col).get_text(), col + first);
            }
        }
        for (int r = 0; r < c.rows; ++r) {
            if (c.row_headers) {
                table->set_cell(t.get_row_header(r).get_text(), 0, r);
            }
            for (int col = 0; col < 3; ++col) {
                table->set_cell(t.get_entry(col, r).get_text(), col + first, r);
            }
        }
        page.append(table);
        EXPECT_EQ(t.to_html(), OmHtmlRenderer::to_string(page)) << c.rows;
    }
}

} // namespace
