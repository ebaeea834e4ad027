// The account and budget tree of the finance main window: the four headers,
// the colours and amounts of accounts and budgets, the order by name, and
// the grouping by common name prefixes.
#include "financetest.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinanceentry.h"
#include "RovOzazo/ririz/finance/omfinancequery.h"
#include "tests/common/omtestsettings.h"

#include <cmath>
#include <vector>

namespace
{

// Checks the tree that OmFinanceQuery builds for accounts and budgets, and how it groups entries
// by shared name prefixes. Some tests store records and read the tree through get_accounts,
// running recalculate in between so that balances and states are up to date. Others build entries
// by hand with leaf and add and pass them straight to group_entries. Colour parts run up to 100,
// and the fourth part, 0 here, sets this colour apart from the white of a new entry.
const OmColour C_None(100, 100, 100, 0);
const OmColour C_Red(100, 0, 0, 100);
const OmColour C_Yellow(100, 100, 0, 100);

class TreeTest : public FinanceFixture
{
protected:
    // Builds the text expected for an amount. It formats zero in the current locale, cuts the four
    // characters "0.00" off the end and adds the wanted digits and two blanks, so "$0.00" with
    // "3.00" becomes "$3.00  ". This needs a locale that puts the currency sign in front and shows
    // two decimals.
    static std::string amount(const std::string& digits)
    {
        const std::string zero = omlocale()->to_currency(0.0, std::string(), std::string());
        return zero.substr(0, zero.size() - 4) + digits + "  ";
    }
    // The names keep the order of the children, so comparing the lists checks the sorting too.
    static std::vector<std::string> names(const OmFinanceEntry& parent)
    {
        std::vector<std::string> out;
        for (const OmFinanceEntry* e : parent.m_child) {
            out.push_back(e->m_name);
        }
        return out;
    }
    // The amount text stays empty, so a text found on a group later was made by the grouping.
    static OmFinanceEntry leaf(int id, const std::string& name, double balance = 0.0,
                               const OmColour& colour = C_None, int score = 0)
    {
        return OmFinanceEntry(OmId(id, -1, 7), name, balance, "", colour, score);
    }
    // The parent gets its own copy on the heap, so callers may pass a temporary.
    static void add(OmFinanceEntry& parent, const OmFinanceEntry& child)
    {
        parent.m_child.push_back(new OmFinanceEntry(child));
    }
    // A budget of limit with a monthly interval from 1 January 2027 and an
    // income into it.
    OmDBudget* graded(const std::string& name, long long limit, long long income,
                      const OmDate& when)
    {
        OmDBudget* b = budget(name);
        b->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
        b->set_start(at(2027, 1, 1));
        b->set_limit(cents(limit));
        // Only the to-budget is set, so the amount reaches the budget without touching an account.
        transaction(OmDTransaction::C_BudgetTransfer, income, when, -1, -1, -1, b->get_id());
        return b;
    }
};

TEST_F(TreeTest, FourHeadersAlways)
{
    TestSettings settings;
    // The setting has to be in place before the tree is built, as both budget headers show its
    // text.
    ASSERT_EQ(omparam()->set_system_value(OmFinanceDisplay::C_BudgetBreakdown, "Weekly"),
              OmErrC_ok);
    // Grouping is on for both kinds, which also shows that it adds nothing below an empty header.
    const OmPtrArray<OmFinanceEntry> tree = OmFinanceQuery::get_accounts(*m_ririz, true, true);
    ASSERT_EQ(tree.size(), 4);
    const struct {
        const char* name;
        int id;
        std::string shown;
    } headers[] = {{"Accounts ", -1, amount("0.00")},
                   {"Budgets", -2, "Weekly"},
                   {"X Accounts", -3, ""},
                   {"X Budgets", -4, "Weekly"}};
    for (int i = 0; i < 4; ++i) {
        const OmFinanceEntry& h = *tree[i];
        EXPECT_EQ(h.m_name, headers[i].name);
        EXPECT_EQ(h.m_id, OmId(headers[i].id, -1, -1));
        EXPECT_EQ(h.m_balStr, headers[i].shown) << h.m_name;
        EXPECT_EQ(h.m_colour, C_None);
        EXPECT_EQ(h.m_score, 0);
        EXPECT_EQ(h.m_balance, 0.0);
        EXPECT_TRUE(h.m_child.empty());
    }
}

TEST_F(TreeTest, AccountsAndBudgetsWithTheirColours)
{
    const Book b = build_book();
    // Without transactions the balance is 0, which is under the limit of 1.00 and gives red.
    OmDAccount* low = account("Low");
    low->set_limit(cents(100));
    OmDAccount* warned = account("Warned");
    // The 50.00 received below stays under the warning of 100.00, and as no limit is set this
    // gives yellow, not red.
    warned->set_warning(cents(10000));
    transaction(OmDTransaction::C_Income, 5000, at(2027, 1, 1), -1, warned->get_id());
    OmDAccount* heading = account("Heading down");
    transaction(OmDTransaction::C_Income, 5000, at(2027, 1, 1), -1, heading->get_id());
    // The account holds 50.00 until this expense of 90.00 takes it to -40.00 on 30 January, so it
    // is yellow for now.
    transaction(OmDTransaction::C_Expense, 9000, at(2027, 1, 30), heading->get_id());
    // Limit 1.00: 50.00 in so far is over it. Limit 100.00: nothing so far
    // but 150.00 planned for the month, half a limit over it.
    const OmDBudget* over = graded("Over", 100, 5000, at(2027, 1, 2));
    const OmDBudget* heading_over = graded("Heading over", 10000, 15000, at(2027, 1, 20));
    ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
    // The states are checked first, so that a wrong colour further down points to the tree and not
    // to the calculation.
    ASSERT_EQ(over->get_state(), 100);
    ASSERT_EQ(heading_over->get_state(), 50);
    ASSERT_EQ(b.food->get_state(), 0);

    const OmPtrArray<OmFinanceEntry> tree = OmFinanceQuery::get_accounts(*m_ririz, false, false);
    ASSERT_EQ(tree.size(), 4);
    const OmFinanceEntry& open = *tree[0];
    EXPECT_EQ(names(open), (std::vector<std::string>{"Cheque", "Heading down", "Low", "Warned"}));
    const struct {
        const char* name;
        OmColour colour;
        int score;
    } accounts[] = {{"Cheque", C_None, 0},
                    {"Heading down", C_Yellow, 50},
                    {"Low", C_Red, 100},
                    {"Warned", C_Yellow, 50}};
    double sum = 0.0;
    for (int i = 0; i < open.m_child.size(); ++i) {
        const OmFinanceEntry& e = *open.m_child[i];
        const OmDAccount* a = fin().get_account_by_name(e.m_name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(e.m_id, a->get_ids(-1));
        EXPECT_EQ(e.m_colour, accounts[i].colour) << e.m_name;
        EXPECT_EQ(e.m_score, accounts[i].score) << e.m_name;
        EXPECT_EQ(e.m_balance, a->get_balance().to_double());
        EXPECT_EQ(e.m_balStr, omlocale()->to_currency(e.m_balance, "%.2f  ", "")) << e.m_name;
        sum += e.m_balance;
    }
    // The header adds up the open accounts only; the closed one is listed under its own header.
    EXPECT_EQ(open.m_balStr, omlocale()->to_currency(sum, "%.2f  ", ""));
    EXPECT_EQ(names(*tree[2]), (std::vector<std::string>{"Old"}));
    EXPECT_EQ(tree[2]->m_child[0]->m_colour, C_None) << "a closed account is never below";

    // Green at state 0 through yellow to red at 100, as hue 120 to 0 at
    // saturation 130 and full value; no colour without an interval.
    const struct {
        const char* name;
        // Saturation 130 of 255 leaves the weakest part at 100 * (1 - 130 / 255), about 49. State
        // 50 is hue 60, with red and green both full, hence 100, 100, 49.
        OmColour colour;
        int score;
    } budgets[] = {{"Food", OmColour(49, 100, 49, 100), 0},
                   {"Fun", C_None, -1},
                   {"Heading over", OmColour(100, 100, 49, 100), 50},
                   {"Over", OmColour(100, 49, 49, 100), 100}};
    const OmFinanceEntry& open_budgets = *tree[1];
    ASSERT_EQ(open_budgets.m_child.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const OmFinanceEntry& e = *open_budgets.m_child[i];
        EXPECT_EQ(e.m_name, budgets[i].name);
        EXPECT_EQ(e.m_colour, budgets[i].colour) << e.m_name;
        EXPECT_EQ(e.m_score, budgets[i].score) << e.m_name;
        const OmDBudget* budget = fin().get_budget_by_name(e.m_name);
        // A budget entry carries the breakdown amount where an account entry carries the balance.
        EXPECT_EQ(e.m_balance, budget->get_breakdown().to_double());
    }
}

// The shared part is cut back to a word break: "Home: Rates" and "Home: Rent" share "Home: R" but
// form the group "Home: ". A name that is itself the whole prefix needs no break and stays as a
// child with an empty rest, so "Bank" and "Bankwest" give "" and "west". An empty name joins no
// group.
TEST_F(TreeTest, GroupingByNamePrefixes)
{
    const struct {
        std::vector<std::string> names;
        // The parent's names after grouping, then each group's children.
        std::vector<std::string> top;
        // Has one list for each top name that became a group. Names left alone, such as "Cash",
        // have none, so g below moves on only at entries with children.
        std::vector<std::vector<std::string>> groups;
    } cases[] = {
        {{"Bank Cheque", "Bank Savings", "Cash"}, {"Bank ", "Cash"}, {{"Cheque", "Savings"}}},
        {{"Car: Fuel", "Car: Insurance", "Car: Loan: Interest"},
         {"Car: "},
         {{"Fuel", "Insurance", "Loan: Interest"}}},
        {{"Bank", "Bankwest"}, {"Bank"}, {{"", "west"}}},
        {{"", "-x", "-x y"}, {"", "-x"}, {{"", " y"}}},
        {{"Alpha", "Beta"}, {"Alpha", "Beta"}, {}},
        {{"Home: Rates", "Home: Rent", "Car"}, {"Home: ", "Car"}, {{"Rates", "Rent"}}},
    };
    for (const auto& c : cases) {
        OmFinanceEntry parent = leaf(-1, "Accounts ");
        int id = 10;
        for (const std::string& name : c.names) {
            add(parent, leaf(id++, name, 1.5));
        }
        ASSERT_EQ(OmFinanceQuery::group_entries(parent, 1), OmErrC_ok);
        EXPECT_EQ(names(parent), c.top) << c.names.front();
        std::size_t g = 0;
        for (const OmFinanceEntry* e : parent.m_child) {
            if (e->m_child.empty()) {
                continue;
            }
            ASSERT_LT(g, c.groups.size());
            EXPECT_EQ(names(*e), c.groups[g]) << e->m_name;
            // Each member holds 1.5, so two give 3.0 and three give 4.5. These values are exact in
            // binary, which allows a plain comparison.
            EXPECT_EQ(e->m_balance, 1.5 * static_cast<double>(e->m_child.size()));
            EXPECT_EQ(e->m_balStr, amount(OmMoney::from_double(e->m_balance).to_fixed()));
            for (const OmFinanceEntry* child : e->m_child) {
                // "Loan: Interest" keeps its full name because no other member starts with "Loan:
                // ".
                EXPECT_TRUE(child->m_child.empty()) << "no second level: " << child->m_name;
            }
            ++g;
        }
        // The loop cannot notice a group that was never made; this count does.
        EXPECT_EQ(g, c.groups.size());
    }

    // Groups inside groups, with made-up ids of the first member's number.
    OmFinanceEntry parent = leaf(-1, "Budgets");
    add(parent, leaf(3, "Car: Fuel: Diesel"));
    add(parent, leaf(4, "Car: Fuel: Petrol"));
    add(parent, leaf(5, "Car: Loan"));
    ASSERT_EQ(OmFinanceQuery::group_entries(parent, 1), OmErrC_ok);
    ASSERT_EQ(parent.m_child.size(), 1);
    const OmFinanceEntry& car = *parent.m_child[0];
    EXPECT_EQ(car.m_name, "Car: ");
    // Both groups begin with member 3, so the level is mixed in to keep their ids apart: -30 ^ 1
    // is -29 and -30 ^ 2 is -32. The second number is the level itself.
    EXPECT_EQ(car.m_id, OmId(-30 ^ 1, 1, -1));
    EXPECT_EQ(names(car), (std::vector<std::string>{"Fuel: ", "Loan"}));
    EXPECT_EQ(car.m_child[0]->m_id, OmId(-30 ^ 2, 2, -1));
    EXPECT_EQ(names(*car.m_child[0]), (std::vector<std::string>{"Diesel", "Petrol"}));
}

TEST_F(TreeTest, AGroupTakesTheColourOfItsHighestScore)
{
    const OmColour green(49, 100, 49, 100);
    const struct {
        // The highest score decides, not the position. An entry with score -1 loses even to 0, so
        // the last case is green although its first member is yellow.
        std::vector<OmFinanceEntry> members;
        OmColour colour;
    } cases[] = {
        {{leaf(1, "Bank A", 0, C_Yellow, 50), leaf(2, "Bank B", 0, C_Red, 100)}, C_Red},
        {{leaf(1, "Bank A", 0, C_Red, 100), leaf(2, "Bank B", 0, C_Red, 100)}, C_Red},
        {{leaf(1, "Bank A"), leaf(2, "Bank B")}, C_None},
        {{leaf(1, "Bank A", 0, C_None, -1), leaf(2, "Bank B", 0, C_None, -1)}, C_None},
        {{leaf(1, "Bank A", 0, C_Yellow, -1), leaf(2, "Bank B", 0, green, 0)}, green},
    };
    for (const auto& c : cases) {
        OmFinanceEntry parent = leaf(-2, "Budgets");
        for (const OmFinanceEntry& m : c.members) {
            add(parent, m);
        }
        ASSERT_EQ(OmFinanceQuery::group_entries(parent, 1), OmErrC_ok);
        ASSERT_EQ(parent.m_child.size(), 1);
        EXPECT_EQ(parent.m_child[0]->m_colour, c.colour);
        // Only the colour is passed up: a red group still has score 0.
        EXPECT_EQ(parent.m_child[0]->m_score, 0);
    }
}

TEST_F(TreeTest, GroupingFollowsTheFlags)
{
    // The names are stored out of order; the tree sorts them, which brings the two Bank accounts
    // together.
    for (const char* name : {"Bank Savings", "Cash", "Bank Cheque"}) {
        account(name);
    }
    for (const char* name : {"Home: Rent", "Home: Rates"}) {
        budget(name);
    }
    ASSERT_EQ(recalculate(), OmErrC_ok);
    const struct {
        // Each flag groups its own header only, so a case with one flag set must leave the other
        // list flat.
        bool accounts;
        bool budgets;
        std::vector<std::string> account_names;
        std::vector<std::string> budget_names;
    } cases[] = {
        {false, false, {"Bank Cheque", "Bank Savings", "Cash"}, {"Home: Rates", "Home: Rent"}},
        {true, false, {"Bank ", "Cash"}, {"Home: Rates", "Home: Rent"}},
        {false, true, {"Bank Cheque", "Bank Savings", "Cash"}, {"Home: "}},
    };
    for (const auto& c : cases) {
        const OmPtrArray<OmFinanceEntry> tree =
            OmFinanceQuery::get_accounts(*m_ririz, c.accounts, c.budgets);
        ASSERT_EQ(tree.size(), 4);
        EXPECT_EQ(names(*tree[0]), c.account_names);
        EXPECT_EQ(names(*tree[1]), c.budget_names);
    }
}

TEST_F(TreeTest, EntriesCopyDeeplyAndCompareByValue)
{
    OmFinanceEntry parent = leaf(-1, "Accounts ", 2.0, C_Red, 100);
    add(parent, leaf(3, "Cash", 2.0));
    const OmFinanceEntry copy(parent);
    EXPECT_EQ(copy, parent);
    // This compares pointers: the copy must own separate children, or the renaming below would
    // change it as well.
    EXPECT_NE(copy.m_child[0], parent.m_child[0]);
    parent.m_child[0]->m_name = "Other";
    EXPECT_NE(copy, parent);
    OmFinanceEntry assigned;
    assigned = copy;
    EXPECT_EQ(assigned, copy);
    // NaN is not equal to itself, so an entry with such a balance does not even equal itself.
    const OmFinanceEntry nan = leaf(1, "x", std::nan(""));
    EXPECT_NE(nan, nan);
    // The order is not that of unsigned bytes: "ab" comes before its own prefix "a", and the
    // accented letter, whose first UTF-8 byte is above 'z', comes before "z".
    EXPECT_TRUE(OmFinanceEntry::compare_name(leaf(1, "ab"), leaf(2, "a")));
    EXPECT_TRUE(OmFinanceEntry::compare_name(leaf(1, "\xc3\xa9"), leaf(2, "z")));
    // Equal names compare false whatever their ids are, as a sort predicate must.
    EXPECT_FALSE(OmFinanceEntry::compare_name(leaf(1, "a"), leaf(2, "a")));
    OmFinanceEntry reset = copy;
    // The reset also has to drop the copied child, or the entry would not equal a new one.
    reset.set_defaults(true);
    EXPECT_EQ(reset, OmFinanceEntry());
    EXPECT_EQ(reset.m_colour, OmColour(100, 100, 100, 100));
}

} // namespace
