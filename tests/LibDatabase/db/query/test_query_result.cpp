// Fields with date ranges, and the result table: columns, row titles, ids,
// totals, running totals and group subtotals.
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDatabase/db/querytest.h"
#include "LibDate/date/omlocale.h"

#include <memory>

namespace
{

// Builds small result tables by hand and checks how date ranges expand into columns and how a
// table sorts, totals and groups its rows. The fill helper adds the fields, then an id and the
// cells of each row, and finalises last. The rows helper flattens the finished table to one string
// a row, so a test compares the whole table at once. Date texts are read under a fixed clock, set
// before each test and removed after it.
class QueryResultTest : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        query_register_test_classes();
        OmDateUtils::set_clock([] { return C_TestClock; });
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }

    // The time parts default to midnight, so day(2024, 1, 31) is the start of that day; a slot
    // that covers the whole day has to pass 23, 59, 59.
    static OmDate day(int year, int month, int d, int h = 0, int m = 0, int s = 0)
    {
        return OmDate(year, month, d, h, m, s, 0, OmDate::C_DefaultTime);
    }

    // Prints to whole seconds, so a difference below one second between two slots would not show
    // in a comparison made with this text.
    static std::string slot_text(const OmDateSlot& slot)
    {
        return slot.m_start.to_string("%Y-%m-%d %H:%M:%S") + ".." +
               slot.m_end.to_string("%Y-%m-%d %H:%M:%S");
    }

    // A result with the given fields (titles) filled with rows of cells.
    static void fill(OmQueryResult& result, const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& rows)
    {
        result.clear();
        for (const std::string& t : titles) {
            result.add_field(OmQueryField(t, "e", "v", ""));
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The id goes to the result by pointer and is not freed here. Row r names object r +
            // 100, so the second row given to fill is object 101 wherever sorting moves it.
            auto* id = new OmQueryId;
            id->add_id(OmId(static_cast<int>(r) + 100, -1, -1));
            result.add_id(id);
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                result.set_entry(OmTableEntry(rows[r][c], OmId(), OmColour(100, 100, 100, 100), -1),
                                 static_cast<int>(c), static_cast<int>(r));
            }
        }
        // Must come after the cells. With row headers in use it takes the first column away as
        // titles: three titles leave two columns. Cells are therefore placed by their column
        // before that shift, and a test that wants no headers calls set_userowheaders(false)
        // before fill.
        result.finalise();
    }

    // A row reads "a:1|2" with row headers and "1|2" without them, so the colon after the title is
    // this helper's and not part of the header.
    static std::vector<std::string> rows(const OmQueryResult& result)
    {
        std::vector<std::string> out;
        for (int r = 0; r < result.get_rows(); ++r) {
            std::string row =
                result.get_userowheaders() ? result.get_row_header(r).get_text() + ":" : "";
            for (int c = 0; c < result.get_columns(); ++c) {
                row += (c > 0 ? "|" : "") + result.get_entry(c, r).get_text();
            }
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(QueryResultTest, MonthlyRangeSlots)
{
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> periods;
    };
    // Slots touch without overlapping: each ends at the last second before the next begins.
    // February runs to the 29th because 2024 is a leap year.
    const std::vector<std::string> three = {
        "2024-01-01 00:00:00..2024-01-31 23:59:59",
        "2024-02-01 00:00:00..2024-02-29 23:59:59",
        "2024-03-01 00:00:00..2024-03-31 23:59:59",
    };
    // A slot is made for each month that begins before the end. An end of 15-Mar still gives all
    // of March, while 1-Mar at midnight stops after February. An end equal to or before the start,
    // or an unreadable start, gives no slots, and the loop expects OmErrC_ok for these too.
    const Case cases[] = {
        {"1-Jan-2024 12:00AM", "1-Apr-2024 12:00AM", three},
        {"1-Jan-2024 12:00AM", "15-Mar-2024", three},
        {"1-Jan-2024 12:00AM", "1-Mar-2024 12:00AM", {three[0], three[1]}},
        {"1-Jan-2024 12:00AM", "1-Jan-2024 12:00AM", {}},
        {"1-Feb-2024 12:00AM", "1-Jan-2024 12:00AM", {}},
        {"no date at all", "1-Jan-2024 12:00AM", {}},
    };
    for (const Case& c : cases) {
        const OmQueryField f("%b-%Y", "e", "Cost", "", 2, c.start, c.end, "1 month");
        std::vector<OmDateSlot> periods;
        EXPECT_EQ(f.expand_dates(periods), OmErrC_ok) << c.start << " " << c.end;
        std::vector<std::string> texts;
        for (const OmDateSlot& s : periods) {
            texts.push_back(slot_text(s));
        }
        EXPECT_EQ(texts, c.periods) << c.start << " " << c.end;
    }
}

TEST_F(QueryResultTest, RangeWithoutEndOrTooLongIsRefused)
{
    // Shared by the calls below, so each emptiness check also shows that a refused range left
    // nothing behind.
    std::vector<OmDateSlot> periods;
    const OmQueryField no_end("%Y", "e", "Cost", "", 2, "1-Jan-2024", "", "1 day");
    EXPECT_TRUE(isomwarn(no_end.expand_dates(periods)));
    EXPECT_EQ(omuserinfo_get(), "The range of column %Y has no readable end (\"\").");
    EXPECT_TRUE(periods.empty());
    clear_errors();

    // Daily slots over 24 years would be 8766 columns. The range is refused as a whole, not cut
    // short at some limit.
    const OmQueryField many("%Y", "e", "Cost", "", 2, "1-Jan-2000", "1-Jan-2024", "1 day");
    EXPECT_TRUE(isomwarn(many.expand_dates(periods)));
    EXPECT_TRUE(periods.empty());
    clear_errors();

    // The refusal reaches the run: no columns are made.
    OmQueryResult result;
    EXPECT_TRUE(isomwarn(result.add_field(no_end)));
    EXPECT_EQ(result.get_nfields(), 0);
    clear_errors();

    // A step of zero days would never reach the end. It gives no slots and, unlike the range
    // without an end, no warning.
    const OmQueryField stuck("%Y", "e", "Cost", "", 2, "1-Jan-2024", "1-Jan-2025", "0 days");
    EXPECT_EQ(stuck.expand_dates(periods), OmErrC_ok);
    EXPECT_TRUE(periods.empty());
}

TEST_F(QueryResultTest, FieldKindsAndExpandedColumns)
{
    const OmQueryField plain("Name", "e", "Title", "", 7, "", "", "");
    EXPECT_EQ(plain.get_field_type(), OmQueryField::E_Plain);
    EXPECT_FALSE(plain.needs_expand());
    const OmQueryField range("%b-%Y", "E", "Cost", "Format=%.2f", 2, "1-Jan-2024 12:00AM",
                             "1-Apr-2024 12:00AM", "1 month");
    // The same range texts as above, but with type 1 in place of 2: add_field accepts the field
    // and makes no column from it.
    const OmQueryField no_expansion("X", "e", "Cost", "", 1, "1-Jan-2024", "1-Apr-2024", "1 month");

    OmQueryResult result;
    ASSERT_EQ(result.add_field(plain), OmErrC_ok);
    ASSERT_EQ(result.add_field(range), OmErrC_ok);
    ASSERT_EQ(result.add_field(no_expansion), OmErrC_ok);
    // One plain column and three months make four; the last field adds none.
    ASSERT_EQ(result.get_nfields(), 4);
    std::vector<std::string> titles;
    for (int i = 0; i < result.get_nfields(); ++i) {
        titles.push_back(result.get_field_no(i)->get_title());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Jan-2024", "Feb-2024", "Mar-2024"}));
    const OmQueryField& feb = *result.get_field_no(2);
    // A column made from a range keeps the range type but already carries its own slot, so
    // needs_expand is false and it is not split again.
    EXPECT_EQ(feb.get_field_type(), OmQueryField::E_DateRange);
    EXPECT_FALSE(feb.needs_expand());
    // The field was given the kind as "E"; kinds are kept in lower case.
    EXPECT_EQ(feb.get_objects(), "e");
    EXPECT_EQ(feb.get_qualifier("Format"), "%.2f");
    // The slot is also written into the Start qualifier as text, and that text must read back to
    // the very same date.
    EXPECT_EQ(OmDateUtils::read_date(feb.get_qualifier("Start"), nullptr, nullptr),
              feb.get_date_range().m_start);
    EXPECT_EQ(slot_text(feb.get_date_range()), "2024-02-01 00:00:00..2024-02-29 23:59:59");

    // Row headers are in use unless switched off, so Name becomes the row title and the months
    // move one column to the left.
    result.finalise();
    EXPECT_EQ(result.get_nfields(), 3);
    EXPECT_EQ(result.get_column_header(0).get_text(), "Jan-2024");
}

TEST_F(QueryResultTest, FieldRecordKeepsEverything)
{
    const OmQueryField f("", "e+r", "", "", 7, "", "", "");
    std::string text;
    ASSERT_EQ(f.object_to_string(text, 0), OmErrC_ok);
    OmObject* read = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read, 0), OmErrC_ok);
    // Takes ownership before the first ASSERT, which leaves the test at once when it fails.
    std::unique_ptr<OmObject> owner(read);
    auto* back = dynamic_cast<OmQueryField*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, f);
    EXPECT_EQ(back->get_field_type(), OmQueryField::E_Plain);
    // Type 7 was passed in and counts as plain, yet the record keeps the number as given.
    EXPECT_NE(text.find("!FieldType!7\n"), std::string::npos) << text;

    const OmQueryField slot_field("T", "e", "v", "A=1",
                                  OmDateSlot(day(2024, 1, 1), day(2024, 1, 31, 23, 59, 59)));
    ASSERT_EQ(slot_field.object_to_string(text, 0), OmErrC_ok);
    OmObject* read2 = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read2, 0), OmErrC_ok);
    std::unique_ptr<OmObject> owner2(read2);
    EXPECT_EQ(*dynamic_cast<OmQueryField*>(read2), slot_field);
}

TEST_F(QueryResultTest, RowTitlesAndIds)
{
    OmQueryResult result;
    fill(result, {"Name", "Jan", "Feb"}, {{"b", "1", "2"}, {"a", "3", "4"}});
    EXPECT_EQ(result.get_nfields(), 2);
    EXPECT_EQ(result.get_columns(), 2);
    EXPECT_EQ(rows(result), (std::vector<std::string>{"b:1|2", "a:3|4"}));
    // Column -1 stands for the row titles, so a comes before b.
    result.sort(-1);
    EXPECT_EQ(rows(result), (std::vector<std::string>{"a:3|4", "b:1|2"}));
    // A cell's id still names its row's objects after sorting.
    const OmId cell = result.get_entry(1, 0).get_id();
    // Row a was filled second, so its cell must lead to object 101. The cell's m_id is the index
    // into the list of row ids; the row number is not used, since sorting changes it.
    EXPECT_EQ(result.get_id_no(cell.m_id)->get_id_no(0), OmId(101, -1, -1));
    EXPECT_EQ(result.get_row_header(0).get_id(), cell);
}

TEST_F(QueryResultTest, NoRowsAndNoFields)
{
    OmQueryResult result;
    result.set_userowheaders(false);
    fill(result, {"A", "B"}, {});
    EXPECT_EQ(result.get_columns(), 2);
    // An empty table still reports one row of blank cells but no ids, so get_nids tells whether
    // anything was found and get_rows does not.
    EXPECT_EQ(result.get_rows(), 1);
    EXPECT_EQ(result.get_nids(), 0);
    EXPECT_EQ(result.get_column_header(1).get_text(), "B");
    // A summary on an empty result takes the empty row, so rows and ids agree.
    result.add_summary({"TOTAL"}, "%.0f", OmQueryResult::E_Total, true, -5);
    EXPECT_EQ(result.get_rows(), 1);
    EXPECT_EQ(rows(result), (std::vector<std::string>{"TOTAL|0"}));

    // No fields: finishing leaves no error behind.
    OmQueryResult bare;
    fill(bare, {}, {{}});
    // A code of -1 means that no error has been raised.
    EXPECT_EQ(last_raised().code, -1);
    EXPECT_EQ(bare.get_nfields(), 0);
}

TEST_F(QueryResultTest, SummaryTotals)
{
    OmQueryResult headed;
    fill(headed, {"Name", "Jan", "Feb"}, {{"a", "1", "2"}, {"b", "n/a", "4.5"}});
    headed.add_summary({"TOTAL"}, "%.1f", OmQueryResult::E_Total, true, -1);
    // Cells that are not numbers are left out of the sum: Jan is 1 alone, Feb is 2 + 4.5 = 6.5.
    EXPECT_EQ(rows(headed), (std::vector<std::string>{"a:1|2", "b:n/a|4.5", "TOTAL:1.0|6.5"}));
    // The last argument of add_summary becomes the object id of the new row. The negative number
    // keeps it apart from the rows of real objects.
    EXPECT_EQ(headed.get_id_no(2)->get_id_no(0), OmId(-1, -1, -1));
    EXPECT_EQ(headed.get_entry(0, 2).get_id(), OmId(2, -1, -1));

    OmQueryResult plain;
    plain.set_userowheaders(false);
    fill(plain, {"Name", "Jan"}, {{"a", "1"}, {"b", "2"}});
    // Without row headers the label takes the first column, so only Jan is summed there: 1 + 2 =
    // 3.
    plain.add_summary({"TOTAL"}, "%.0f", OmQueryResult::E_Total, true, -1);
    // This call and the next add one blank row between them, with its id; the label X does not
    // appear and the TOTAL row stays as it was.
    plain.add_summary({}, "%.0f", 1, true, -2);
    plain.add_summary({"X"}, "%.0f", OmQueryResult::E_Total, false, -3);
    EXPECT_EQ(rows(plain), (std::vector<std::string>{"a|1", "b|2", "TOTAL|3", "|"}));
    EXPECT_EQ(plain.get_nids(), 4);
}

TEST_F(QueryResultTest, CumulativeColumns)
{
    OmQueryResult result;
    result.set_userowheaders(false);
    fill(result, {"A", "B", "C"}, {{"1", "2", "3"}, {"10", "20", "30"}});
    // Sums run from left to right along each row, not down the columns: 1, then 1 + 2 = 3, then 3
    // + 3 = 6.
    result.post_process(OmQueryResult::E_Cumulative, 0, "%.0f");
    EXPECT_EQ(rows(result), (std::vector<std::string>{"1|3|6", "10|30|60"}));
    // The sum starts afresh at the given column. Column 2 is the last, so nothing is added to it
    // and 6 stays 6.
    result.post_process(OmQueryResult::E_Cumulative, 2, "%.0f");
    EXPECT_EQ(rows(result), (std::vector<std::string>{"1|3|6", "10|30|60"}));
    // A kind of processing that is not known leaves the table alone.
    result.post_process(7, 0, "%.0f");
    EXPECT_EQ(rows(result), (std::vector<std::string>{"1|3|6", "10|30|60"}));
}

TEST_F(QueryResultTest, AggregateGroups)
{
    struct Case {
        std::vector<std::string> titles;
        std::vector<std::string> groups;
    };
    // A group is a part of the title up to a colon that at least two rows share. Amounts are 1, 2,
    // 3 in order, so A is 1 + 2 + 3 = 6 and the nested A:B is 1 + 2 = 3. Car has one row and gets
    // no subtotal, and "abc" and "abd" share letters but no colon. In "Food::3" the header is
    // "Food:" and the second colon comes from the loop below.
    const Case cases[] = {
        {{"Food:Groceries", "Food:Dining", "Car:Fuel"}, {"Food::3"}},
        {{"A:B:x", "A:B:y", "A:c"}, {"A::6", "A:B::3"}},
        {{"abc", "abd", "x1"}, {}},
        {{":x", ":y"}, {"::3"}},
        {{"Food: Dining", "Food: Fun"}, {"Food::3"}},
    };
    for (const Case& c : cases) {
        OmQueryResult result;
        std::vector<std::vector<std::string>> data;
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            data.push_back({c.titles[i], std::to_string(i + 1)});
        }
        fill(result, {"Name", "Amount"}, data);
        result.post_process(OmQueryResult::E_Aggregate, 0, "%.0f");
        std::vector<std::string> groups;
        // Subtotals come after all the original rows, which is why the loop starts at the number
        // of titles.
        for (int r = static_cast<int>(c.titles.size()); r < result.get_rows(); ++r) {
            groups.push_back(result.get_row_header(r).get_text() + ":" +
                             result.get_entry(0, r).get_text());
            // Group rows are numbered -10, -20 and so on, so their ids differ from one another and
            // from those of real objects.
            EXPECT_EQ(result.get_id_no(r)->get_id_no(0),
                      OmId(-10 * (r - static_cast<int>(c.titles.size()) + 1), -1, -1));
            EXPECT_EQ(result.get_row_header(r).get_id(), OmId(-1, -1, -1));
        }
        EXPECT_EQ(groups, c.groups) << c.titles[0];
    }
}

TEST_F(QueryResultTest, AggregateWithoutRowHeadersLabelsTheTitleColumns)
{
    OmQueryResult result;
    result.set_userowheaders(false);
    fill(result, {"Name", "Amount"}, {{"A:x", "1"}, {"A:y", "2"}, {"B:z", "4"}});
    // Starting at column 1 keeps the titles out of the sums. The group label then goes into column
    // 0, and B, with a single row, gets no subtotal.
    result.post_process(OmQueryResult::E_Aggregate, 1, "%.0f");
    EXPECT_EQ(rows(result), (std::vector<std::string>{"A:x|1", "A:y|2", "B:z|4", "A:|3"}));
    EXPECT_EQ(result.get_entry(1, 3).get_id(), OmId(3, -1, -1));
}

TEST_F(QueryResultTest, CopiesCompareEqual)
{
    OmQueryResult result;
    fill(result, {"Name", "Jan"}, {{"a", "1"}});
    result.set_prompt({"x"});
    OmQueryResult copy(result);
    EXPECT_EQ(copy, result);
    copy.set_prompt({});
    // The prompt values are part of a result's equality, not only its cells.
    EXPECT_NE(copy, result);
}

} // namespace
