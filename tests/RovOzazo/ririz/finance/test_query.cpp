// The finance query: its cells by row object and value name, the total that
// goes straight to a range, its errors, stored form and copies; and the
// report the finance manager builds on it.
#include "financetest.h"

#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/finance/omfinancequery.h"

#include <random>
#include <vector>

namespace
{

// Adds to the finance fixture two helpers: one writes an expected amount as the locale shows it,
// the other builds the query field for a value name with or without a date range.
class QueryTest : public FinanceFixture
{
protected:
    // The locale's currency text before an amount.
    static std::string money(const std::string& digits)
    {
        // Formats zero, cuts its last four characters ("0.00") and puts the digits after what
        // remains. With "$0.00" this turns "-15.50" into "$-15.50", so the minus follows the
        // currency. The digits must already have their group separators.
        const std::string zero = omlocale()->to_currency(0.0, std::string(), std::string());
        return zero.substr(0, zero.size() - 4) + digits;
    }
    // A cell of the value name over the slot (none: every date).
    static OmQueryField cell(const std::string& name, const OmDateSlot* slot = nullptr)
    {
        return slot != nullptr ? OmQueryField("T", "c", name, "", *slot)
                               : OmQueryField("T", "c", name, "");
    }
};

TEST_F(QueryTest, CellsByRowAndValueName)
{
    // Account rows answer to Account names and budget rows to Budget names; no row, or the
    // database itself, stands for the whole book and is called TOTAL.
    const Book b = build_book();
    // December holds the first five amounts of the Cheque sum below: 2500 - 120 - 45.50 - 500 - 80
    // = 1,754.50.
    const OmDateSlot december(at(2026, 12, 1), at(2026, 12, 31, 23, 59));
    OmFinanceQuery query;
    // Income and Expense show the net total split by its sign, not the sums of money in and money
    // out. Cheque nets 1,139.50, so that is its income and its expense is 0.00. Fun nets -15.50 in
    // December, so its expense is 15.50 and its income 0.00.
    const struct {
        OmDBObject* row;
        const char* name;
        bool dated;
        std::string expected;
    } cases[] = {
        {b.cheque, "AccountName", false, "Cheque"},
        // 2500 - 120 - 45.50 - 500 - 80 + 1000 - 25 - 60 - 1500 - 30; Cheque
        // to Cheque adds nothing.
        {b.cheque, "AccountTotal", false, money("1,139.50")},
        {b.cheque, "AccountIncome", false, money("1,139.50")},
        {b.cheque, "AccountExpense", false, money("0.00")},
        {b.cheque, "AccountTotal", true, money("1,754.50")},
        {b.old, "AccountTotal", false, money("500.00")},
        {b.food, "BudgetName", false, "Food"},
        {b.food, "BudgetTotal", false, money("710.00")},
        {b.fun, "BudgetTotal", false, money("929.50")},
        {b.fun, "BudgetTotal", true, money("-15.50")},
        {b.fun, "BudgetExpense", true, money("15.50")},
        {b.fun, "BudgetIncome", true, money("0.00")},
        {nullptr, "AccountName", false, "TOTAL"},
        {nullptr, "BudgetName", false, "TOTAL"},
        // Only sides naming an account and a budget: the two transfers and
        // Cheque to Cheque leave it alone.
        {nullptr, "AccountTotal", false, money("1,639.50")},
        {nullptr, "BudgetTotal", true, money("2,254.50")},
        {m_ririz.get(), "AccountName", false, "TOTAL"},
    };
    for (const auto& c : cases) {
        std::vector<OmDBObject*> objects;
        // A null row passes an empty list, which asks for the whole book.
        if (c.row != nullptr) {
            objects.push_back(c.row);
        }
        const OmQueryField field = cell(c.name, c.dated ? &december : nullptr);
        std::string out;
        EXPECT_EQ(query.get_value(*m_ririz, objects, field, out), OmErrC_ok) << c.name;
        EXPECT_EQ(out, c.expected) << c.name << (c.dated ? " in December" : "");
    }
}

// A name can be known and still be wrong for its row, such as BudgetName on an account or
// AccountExpense on the whole book. The call must then report it with severity 1, name the value
// in the text and leave the output string alone.
TEST_F(QueryTest, UnknownValuesLeaveTheCellAlone)
{
    const Book b = build_book();
    OmFinanceQuery query;
    const struct {
        OmDBObject* row;
        const char* name;
    } cases[] = {{nullptr, "AccountExpense"}, {nullptr, "BudgetIncome"}, {b.cheque, "BudgetName"},
                 {b.food, "AccountTotal"},    {b.cheque, "Balance"},     {b.rent, "BudgetExpense"}};
    for (const auto& c : cases) {
        std::vector<OmDBObject*> objects;
        if (c.row != nullptr) {
            objects.push_back(c.row);
        }
        // Preset so that clearing the output, not just filling it, would be noticed.
        std::string out = "kept";
        const int r = query.get_value(*m_ririz, objects, cell(c.name), out);
        EXPECT_EQ(dbcore_severity(r), 1) << c.name;
        EXPECT_EQ(last_raised().code, static_cast<int>(OmQuery::OmErrC_MissingObjectType));
        EXPECT_NE(last_raised().text.find(std::string("Unknown value ") + c.name),
                  std::string::npos)
            << last_raised().text;
        EXPECT_EQ(out, "kept");
    }

    // The query needs the finance database type; a plain OmDatabase fails the cast and gives an
    // error before any cell is worked out.
    OmDatabase plain;
    std::string out;
    EXPECT_TRUE(isomerr(query.get_value(plain, {}, cell("AccountName"), out)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_DynamicCast));
    EXPECT_NE(last_raised().text.find("Could not cast to a ZaZorad."), std::string::npos);
}

TEST_F(QueryTest, RangeEndsAreIncluded)
{
    const Book b = build_book();
    OmFinanceQuery query;
    // Gathers the transactions that the query_total calls below work on, so the book must be
    // complete by now.
    query.pre_group(m_ririz.get());
    const int c = b.cheque->get_id();
    const OmDate gift = at(2027, 1, 2);
    const OmDate coffee = at(2027, 1, 3, 8);
    // Both ends lie exactly on a transaction, so both count: 1000.00 in and 25.00 out. The two
    // checks after it move one end inward and lose just the transaction on that end. The -1 leaves
    // the budget open.
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(gift, coffee)), cents(100000 - 2500));
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(gift + OmDuration(0, 1, 0), coffee)),
              cents(-2500));
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(gift, coffee - OmDuration(0, 1, 0))),
              cents(100000));
    // A range of no length takes every date.
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(gift, gift)), cents(113950));
    // A blank range also takes the whole list, giving the same 1,139.50. It is used again below to
    // show that the later income is missing.
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(OmDate::E_InitBlank)), cents(113950));
    // The list is gathered once: a transaction made later is not in it.
    transaction(OmDTransaction::C_Income, 999999, gift, -1, c);
    EXPECT_EQ(query.query_total(c, -1, OmDateSlot(OmDate::E_InitBlank)), cents(113950));
}

// The query works on its gathered list and may skip whole blocks; the finance manager's
// query_total, asked with the same ids and range, gives the total to compare with.
TEST_F(QueryTest, SkippingInBlocksGivesTheFullScanTotal)
{
    // Many transactions on few dates, so blocks of 50 start and end on equal
    // dates, and ranges that start and end exactly on transaction dates.
    std::vector<int> accounts;
    std::vector<int> budgets;
    for (int i = 0; i < 3; ++i) {
        accounts.push_back(account("A" + std::to_string(i))->get_id());
        budgets.push_back(budget("B" + std::to_string(i))->get_id());
    }
    std::mt19937 random(113);
    std::vector<OmDate> dates;
    // Forty dates shared by 700 transactions put about 17 on each, so a block of 50 will often
    // begin or end in the middle of a date.
    for (int i = 0; i < 40; ++i) {
        dates.push_back(at(2026, 1, 1) +
                        OmDuration(static_cast<std::int64_t>(random() % 300), 0, 0));
    }
    // Undated transactions sort after every dated one and lie in no range;
    // ranges with an undated end are asked too.
    dates.push_back(OmDate(OmDate::E_InitBlank));
    // Gives one of the ids or -1, each equally likely: with three ids, one draw in four is -1. In
    // a transaction that leaves a side without an account or budget; in a question it leaves that
    // filter open.
    const auto pick = [&random](const std::vector<int>& ids) {
        const int k = static_cast<int>(random() % (ids.size() + 1));
        return k == static_cast<int>(ids.size()) ? -1 : ids[static_cast<std::size_t>(k)];
    };
    for (int i = 0; i < 700; ++i) {
        // Both sides may draw the same account or budget, so transfers onto themselves are covered
        // too. C++ does not fix the order in which these arguments draw, so another compiler may
        // build a different book from the same seed; the comparison holds for any book.
        transaction(OmDTransaction::C_Expense, static_cast<long long>(random() % 10000) + 1,
                    dates[random() % dates.size()], pick(accounts), pick(accounts), pick(budgets),
                    pick(budgets));
    }
    OmFinanceQuery query;
    // Comes after the last transaction because later ones would not be in the gathered list.
    query.pre_group(m_ririz.get());
    for (int i = 0; i < 300; ++i) {
        OmDate start = dates[random() % dates.size()];
        OmDate end = dates[random() % dates.size()];
        // Dates are drawn in any order, so they are swapped to keep the start from falling after
        // the end. Equal dates stay as they are and ask for the range of no length.
        if (end < start) {
            std::swap(start, end);
        }
        const OmDateSlot range(start, end);
        const int a = pick(accounts);
        const int b = pick(budgets);
        // Stops at the first difference, as the message already names the account, budget and
        // range needed to repeat it.
        ASSERT_EQ(query.query_total(a, b, range), fin().query_total(a, b, 0, 0, range))
            << "account " << a << " budget " << b << " from " << start << " to " << end;
    }
}

TEST_F(QueryTest, StoredFormAndCopies)
{
    const Book b = build_book();
    OmFinanceQuery query;
    query.set_name("Summary");
    query.set_text("Field: Title=Account, Value=AccountName, From=c;\n"
                   "Condition: ID=-1,\n       From=c;\n");
    // The text is parsed first, so the stored form is taken from a query that is known to be
    // valid.
    ASSERT_EQ(query.parse(false, nullptr), OmErrC_ok) << last_raised().text;
    const std::string text = text_of(query);
    EXPECT_EQ(text.rfind("{OmFinanceQuery\n", 0), 0u) << text;
    const std::unique_ptr<OmFinanceQuery> read = read_as<OmFinanceQuery>(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_name(), "Summary");
    EXPECT_EQ(read->get_text(), query.get_text());
    // Writing the query read back must give the same text to the letter, which would show a field
    // that was lost or changed on the way.
    EXPECT_EQ(text_of(*read), text);

    // A copy carries the query, never the gathered transactions.
    query.pre_group(m_ririz.get());
    // The copy is equal to its source although only the source has gathered transactions, so the
    // comparison must leave that list out.
    const OmFinanceQuery copy(query);
    EXPECT_EQ(copy, query);
    // With no list of its own the copy adds up nothing and gives 0, while the source still gives
    // 1,639.50.
    EXPECT_EQ(copy.query_total(-1, -1, OmDateSlot(OmDate::E_InitBlank)), cents(0));
    EXPECT_EQ(query.query_total(-1, -1, OmDateSlot(OmDate::E_InitBlank)), cents(163950));

    OmObject* made = nullptr;
    // An account is not a query, so it cannot be the object to copy from. On this error the
    // pointer stays null and there is nothing to delete.
    EXPECT_TRUE(isomerr(OmFinanceQuery::create_omobject(made, b.cheque)));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_DynamicCast));
    EXPECT_NE(last_raised().text.find("Dynamic cast to OmFinanceQuery failed."), std::string::npos);
    // Without a source a new query is made, and it belongs to the caller, who deletes it below.
    ASSERT_EQ(OmFinanceQuery::create_omobject(made, nullptr), OmErrC_ok);
    EXPECT_NE(dynamic_cast<OmFinanceQuery*>(made), nullptr);
    delete made;
}

// Runs reports through the finance manager and compares them as plain texts, so that the tests
// need not go through OmQueryResult cell by cell.
class ReportQueryTest : public QueryTest
{
protected:
    struct Table {
        std::vector<std::string> columns;
        std::vector<std::string> rows;
        // Indexed by row and then column, the reverse of get_entry, which takes the column first.
        std::vector<std::vector<std::string>> cells;
    };
    // The flag chooses accounts or budgets as rows, and an id of -1 asks for all of them. The kind
    // and breakdown are passed on as the texts the manager knows.
    Table run(bool accounts, int id, const std::string& kind, const std::string& breakdown)
    {
        OmQueryResult result;
        // An EXPECT, because the ASSERT macros of GoogleTest return without a value and cannot
        // stand in a function that returns a Table.
        EXPECT_EQ(fin().execute_query(accounts, id, kind, breakdown, result), OmErrC_ok)
            << last_raised().text;
        Table t;
        for (int c = 0; c < result.get_columns(); ++c) {
            t.columns.push_back(result.get_column_header(c).get_text());
        }
        for (int r = 0; r < result.get_rows(); ++r) {
            t.rows.push_back(result.get_row_header(r).get_text());
            t.cells.emplace_back();
            for (int c = 0; c < result.get_columns(); ++c) {
                t.cells.back().push_back(result.get_entry(c, r).get_text());
            }
        }
        return t;
    }
};

// The same result object is used for both calls. The first fills it, so the second must clear what
// is there and not merely add nothing. The account remains; it is the lack of transactions that
// makes the book empty.
TEST_F(ReportQueryTest, AnEmptyBookResetsTheResult)
{
    OmDTransaction* t = transaction(OmDTransaction::C_Income, 500, at(2027, 1, 4, 7), -1,
                                    account("Cash")->get_id());
    OmQueryResult result;
    ASSERT_EQ(fin().execute_query(true, -1, "Total", "Daily", result), OmErrC_ok);
    EXPECT_GT(result.get_columns(), 0);
    ASSERT_EQ(m_ririz->delete_object(t->get_id(), "Delete"), OmErrC_ok);
    EXPECT_EQ(fin().execute_query(true, -1, "Total", "Daily", result), OmErrC_ok);
    EXPECT_EQ(result, OmQueryResult());
}

TEST_F(ReportQueryTest, MonthlyReportOfEveryAccount)
{
    build_book();
    const Table t = run(true, -1, "Total", "Monthly by month");
    // The column lookup below falls back to index 0, which is only valid if there is at least one
    // column.
    ASSERT_FALSE(t.columns.empty());
    EXPECT_EQ(t.rows, (std::vector<std::string>{"Cheque", "Old"}));
    const auto column = [&t](const std::string& title) {
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c] == title) {
                return static_cast<int>(c);
            }
        }
        // Records the failure but still returns an index within the row, so the test can go on to
        // its other checks.
        ADD_FAILURE() << "no column " << title;
        return 0;
    };
    EXPECT_EQ(t.cells[0][static_cast<std::size_t>(column("Dec-2026"))], money("1,754.50"));
    EXPECT_EQ(t.cells[1][static_cast<std::size_t>(column("Dec-2026"))], money("500.00"));
    // January is what December leaves of Cheque's total: 1,139.50 - 1,754.50 = -615.00.
    EXPECT_EQ(t.cells[0][static_cast<std::size_t>(column("Jan-2027"))], money("-615.00"));

    const Table expenses = run(false, -1, "Expenses Only", "Monthly by month");
    EXPECT_EQ(expenses.rows, (std::vector<std::string>{"Food", "Fun"}));
    const Table years = run(true, -1, "Income Only", "Yearly by year");
    EXPECT_EQ(years.columns.back(), "2027");
    // The database's own id picks the database as the row source: one row
    // of the whole book, over the same periods.
    for (const bool accounts : {true, false}) {
        // The columns must equal those of the report by account, so the periods come from the
        // book's dates and do not depend on which rows are asked for.
        const Table own = run(accounts, m_ririz->get_id(), "Total", "Monthly by month");
        EXPECT_EQ(own.rows, (std::vector<std::string>{"TOTAL"})) << accounts;
        EXPECT_EQ(own.columns, t.columns) << accounts;
    }
}

// "Extra" comes before "Old" by name but was made later, and it must stand last, so the rows are
// not sorted by name. Once "Old" is deleted its row goes, and the others keep their order.
TEST_F(ReportQueryTest, RowsAreTheLiveAccountsInTheBooksOrder)
{
    build_book();
    const int extra = account("Extra")->get_id();
    transaction(OmDTransaction::C_Income, 500, at(2026, 12, 2), -1, extra);
    EXPECT_EQ(run(true, -1, "Total", "Monthly by month").rows,
              (std::vector<std::string>{"Cheque", "Old", "Extra"}));
    ASSERT_EQ(m_ririz->delete_object(fin().get_account_id("Old"), "Delete"), OmErrC_ok);
    EXPECT_EQ(run(true, -1, "Total", "Monthly by month").rows,
              (std::vector<std::string>{"Cheque", "Extra"}));
}

// The only transaction falls on the fixture's current day, so a range from the first date to today
// holds a single day and a single week. The transaction is at 7:00, so the column must cover more
// than the moment of the first date.
TEST_F(ReportQueryTest, DailyAndWeeklyRangesRunFromTheFirstDate)
{
    transaction(OmDTransaction::C_Income, 500, at(2027, 1, 4, 7), -1, account("Cash")->get_id());
    const Table daily = run(true, -1, "Total", "Daily");
    ASSERT_EQ(daily.columns.size(), 1u) << "today's midnight to 23:59:59";
    EXPECT_EQ(daily.cells[0][0], money("5.00"));
    const Table weekly = run(true, -1, "Total", "Weekly");
    EXPECT_EQ(weekly.columns.size(), 1u);
}

// One very old date would otherwise stretch a monthly report to thousands of columns. The report
// must come back with at most 1000, and with more than one, so an empty result does not pass
// either.
TEST_F(ReportQueryTest, AFirstDateCenturiesAgoStillEnds)
{
    const int cash = account("Cash")->get_id();
    transaction(OmDTransaction::C_Income, 500, OmDate(201, 0, 0, 0, 0, 0, 0, 0), -1, cash);
    transaction(OmDTransaction::C_Income, 700, at(2026, 6, 1), -1, cash);
    for (const char* breakdown : {"Yearly to today", "Monthly by month"}) {
        const Table t = run(true, -1, "Total", breakdown);
        EXPECT_GT(t.columns.size(), 1u) << breakdown;
        EXPECT_LE(t.columns.size(), 1000u) << breakdown;
    }
}

} // namespace
