// Accounts and budgets: their settings, the limit tests, copying and
// comparison, and the budget's interval codes.
#include "LibCore/omidstring.h"
#include "financetest.h"

#include <functional>
#include <sstream>

namespace
{

// Checks accounts and budgets made by the finance manager of the fixture's ririz. Balances,
// upcoming figures and transaction lists are filled by recalculate(), so tests that read them add
// transactions, recalculate and only then compare. Dates lie around the fixed clock of 4 January
// 2027: a transaction on 2 January counts in the balance, one on 2 February is upcoming. Tests of
// setters read get_last_update() before and after a call to see whether it marked the object.
class AccountTest : public FinanceFixture
{
};

// The three tests are strict comparisons: balance < limit, balance < warning, and balance +
// upcoming < limit. With 5000 and -8000 cents the last sum is -3000, below a zero limit although
// the balance itself is not. A closed account answers false to all three.
TEST_F(AccountTest, LimitTestsReadTheLastFigures)
{
    OmDAccount* bank = account("Bank");
    struct Case {
        long long balance, upcoming, limit, warning;
        bool closed;
        bool below, belowWarning, future;
        const char* note;
    } const cases[] = {
        {-10000, 0, -10000, 0, false, false, true, false, "equal to the limit is not below it"},
        {-10001, 0, -10000, 0, false, true, true, true, "a cent below"},
        {5000, -8000, 0, 0, false, false, false, true, "the upcoming takes it below"},
        {-500, 0, 0, 100, false, true, true, true, "a zero limit: any negative balance"},
        {-90000, -5000, 0, 0, true, false, false, false, "a closed account never is"},
        {20000, 0, 0, 25000, false, false, true, false, "below the warning level only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The figures as a recalculation leaves them: one transaction now
        // and one after today.
        m_ririz.reset();
        // The old ririz is reset before the next one opens; a plain assignment would open the new
        // one while the old one still exists. The account pointer came from the old ririz, so a
        // new account is made for each case.
        m_ririz = open_ririz();
        bank = account("Bank");
        // A zero figure gets no transaction. An income with a negative amount lowers the balance,
        // so one type serves both signs.
        if (c.balance != 0) {
            transaction(OmDTransaction::C_Income, c.balance, at(2027, 1, 2), -1, bank->get_id());
        }
        if (c.upcoming != 0) {
            transaction(OmDTransaction::C_Income, c.upcoming, at(2027, 2, 2), -1, bank->get_id());
        }
        bank->set_limit(cents(c.limit));
        bank->set_warning(cents(c.warning));
        bank->set_isclosed(c.closed);
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(bank->get_balance(), cents(c.balance));
        EXPECT_EQ(bank->get_upcoming(), cents(c.upcoming));
        EXPECT_EQ(bank->is_below_limit(), c.below);
        EXPECT_EQ(bank->is_below_warning(), c.belowWarning);
        EXPECT_EQ(bank->is_future_limit(), c.future);
    }
}

TEST_F(AccountTest, SettersMarkAsSpecified)
{
    OmDAccount* bank = account("Bank");
    long before = bank->get_last_update();
    bank->set_name("Bank");
    EXPECT_GT(bank->get_last_update(), before) << "the name marks every time";
    before = bank->get_last_update();
    bank->set_isclosed(false);
    EXPECT_GT(bank->get_last_update(), before) << "so does the closed flag";
    before = bank->get_last_update();
    // These are the values a new account already has, so none of these calls is a change.
    bank->set_limit(cents(0));
    bank->set_warning(cents(0));
    bank->set_order(true);
    bank->set_lockrange("");
    bank->set_futurerange("");
    EXPECT_EQ(bank->get_last_update(), before) << "the others only when the value changes";
    bank->set_limit(cents(-5000));
    EXPECT_GT(bank->get_last_update(), before);
}

TEST_F(AccountTest, CopiesAndComparisons)
{
    OmDAccount* bank = account("Bank");
    OmDAccount* cash = account("Cash");
    transaction(OmDTransaction::C_Income, 2500, at(2027, 1, 2), -1, bank->get_id());
    // The recalculation fills the balance and the transaction list, the two things in which
    // assignment and copy construction are told apart below.
    ASSERT_EQ(recalculate(), OmErrC_ok);
    ASSERT_EQ(bank->get_transactions().size(), 1);

    // Assignment copies the settings and three figures, not the lists.
    OmDAccount target(*cash);
    target = *bank;
    EXPECT_EQ(target.get_name(), "Bank");
    EXPECT_EQ(target.get_balance(), cents(2500));
    EXPECT_EQ(target.get_transactions().size(), 0);
    // A copy made whole takes the set too.
    OmDAccount copy(*bank);
    EXPECT_EQ(copy.get_transactions().size(), 1);
    // Lists and breakdowns are not compared.
    EXPECT_TRUE(target == copy);
    EXPECT_TRUE(copy == *bank);
    // One cent in one setting is enough to make the accounts unequal.
    copy.set_warning(cents(1));
    EXPECT_FALSE(copy == *bank);

    // The result is 1 when the first name sorts before the second and 0 otherwise: a less-than for
    // sorting, not a three-way comparison.
    EXPECT_EQ(OmDAccount::compare_names(*bank, *cash), 1);
    EXPECT_EQ(OmDAccount::compare_names(*cash, *bank), 0);
    OmDAccount prefix;
    prefix.set_name("Ban");
    EXPECT_EQ(OmDAccount::compare_names(prefix, *bank), 1) << "a prefix sorts first";
    OmDAccount lower;
    lower.set_name("bank");
    EXPECT_EQ(OmDAccount::compare_names(*bank, lower), 1) << "byte order: upper case first";
}

// Each factory casts the object it is given to its own class and returns an error when the cast
// fails. A null argument is no error: it yields a new default object, which for a transaction is
// an income.
TEST_F(AccountTest, FactoriesRefuseOtherClasses)
{
    OmDBudget budget;
    OmObject* made = nullptr;
    EXPECT_NE(OmDAccount::create_omobject(made, &budget), OmErrC_ok);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().text, "Dynamic cast to OmDAccount failed.");
    OmDAccount account;
    EXPECT_NE(OmDBudget::create_omobject(made, &account), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to OmDBudget failed.");
    EXPECT_NE(OmDTransaction::create_omobject(made, &account), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to OmDTransaction failed.");
    ASSERT_EQ(OmDTransaction::create_omobject(made, nullptr), OmErrC_ok);
    // The caller owns what the factory made, so the test has to delete it.
    std::unique_ptr<OmObject> owner(made);
    EXPECT_EQ(static_cast<OmDTransaction*>(made)->get_transtype(), 'I');
}

// A code is count * 10 + kind: three weeks are 3 * 10 + 2 = 32 and one month is 1 * 10 + 3 = 13. A
// count of zero encodes as 0 whatever the kind.
TEST_F(AccountTest, IntervalCodes)
{
    EXPECT_EQ(OmDBudget::encode_interval(2, 3), 32);
    EXPECT_EQ(OmDBudget::encode_interval(3, 0), 0);
    EXPECT_EQ(OmDBudget::encode_interval(3, 1), 13);
    // Decoding reads the last digit as the kind and the rest as the count. 27 keeps its count of
    // 2, but 7 is no kind and becomes None; 3 is Months with a count of 0; a negative code gives
    // None and 0. A budget has a limit only when the kind is real and the count is not zero.
    struct Case {
        int code;
        OmDBudget::E_Interval kind;
        int count;
        bool limit;
    } const cases[] = {
        {32, OmDBudget::E_Weeks, 3, true},  {-15, OmDBudget::E_None, 0, false},
        {7, OmDBudget::E_None, 0, false},   {27, OmDBudget::E_None, 2, false},
        {13, OmDBudget::E_Months, 1, true}, {14, OmDBudget::E_Years, 1, true},
        {0, OmDBudget::E_None, 0, false},   {3, OmDBudget::E_Months, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // No row expects these start values, so a decode that left an output unwritten would show.
        OmDBudget::E_Interval kind = OmDBudget::E_Days;
        int count = -7;
        OmDBudget::decode_interval(c.code, kind, count);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(count, c.count);
        OmDBudget b;
        b.set_interval(c.code);
        EXPECT_EQ(b.has_limit(), c.limit);
    }
    const OmIdString options = OmDBudget::interval_options();
    ASSERT_EQ(options.size(), 5);
    EXPECT_EQ(options.get_row_name(0), "None");
    EXPECT_EQ(options.get_row_name(3), "Months");
    EXPECT_EQ(options.get_row_id(4), OmId(4, -1, -1));
}

// An expense of 12.34 takes the budget to -12.34. Copy construction and assignment both give an
// equal budget, and the start date takes part in the comparison.
TEST_F(AccountTest, BudgetCopiesAreWhole)
{
    OmDBudget* food = budget("Food");
    OmDAccount* bank = account("Bank");
    transaction(OmDTransaction::C_Expense, 1234, at(2027, 1, 2), bank->get_id(), -1,
                food->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(food->get_balance(), cents(-1234));
    OmDBudget copy(*food);
    EXPECT_TRUE(copy == *food);
    EXPECT_EQ(copy.get_transactions().size(), 1);
    OmDBudget other;
    other = *food;
    EXPECT_TRUE(other == *food);
    other.set_start(at(2027, 1, 1));
    EXPECT_FALSE(other == *food);
    EXPECT_EQ(OmDBudget().get_state(), 0) << "no state until the budget state is computed";
    EXPECT_EQ(food->get_state(), -1) << "a budget without interval";
}

// The budget's setters: the name and the closed flag mark every time, the
// others only a change; names compare byte by byte, a prefix first; the
// listing names every field, the computed ones included, then both bases.
TEST_F(AccountTest, BudgetSettersNamesAndListing)
{
    OmDBudget* food = budget("Food");
    long before = food->get_last_update();
    food->set_name("Food");
    EXPECT_GT(food->get_last_update(), before) << "the name marks every time";
    before = food->get_last_update();
    food->set_isclosed(false);
    EXPECT_GT(food->get_last_update(), before) << "so does the closed flag";
    before = food->get_last_update();
    // These again are the values of a new budget, so the mark must stay where it is.
    food->set_interval(0);
    food->set_start(OmDate::C_Blank);
    food->set_limit(cents(0));
    food->set_order(true);
    food->set_lockrange("");
    food->set_futurerange("");
    EXPECT_EQ(food->get_last_update(), before) << "the others only when the value changes";
    // One real change for each setter that has just ignored its present value. The mark is read
    // again before each one, so a setter that fails to mark is reported by its index and not
    // hidden by the mark of another.
    const std::function<void()> changes[] = {
        [&] { food->set_interval(13); },         [&] { food->set_start(at(2027, 1, 1)); },
        [&] { food->set_limit(cents(-40000)); }, [&] { food->set_order(false); },
        [&] { food->set_lockrange("1st"); },     [&] { food->set_futurerange("@NoFuture"); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        before = food->get_last_update();
        changes[i]();
        EXPECT_GT(food->get_last_update(), before) << "setter " << i;
    }

    OmDBudget prefix;
    prefix.set_name("Foo");
    OmDBudget lower;
    lower.set_name("food");
    EXPECT_EQ(OmDBudget::compare_names(prefix, *food), 1) << "a prefix sorts first";
    EXPECT_EQ(OmDBudget::compare_names(*food, prefix), 0);
    EXPECT_EQ(OmDBudget::compare_names(*food, lower), 1) << "byte order: upper case first";
    // A name does not sort before itself, as a sort needs of its comparison.
    EXPECT_EQ(OmDBudget::compare_names(*food, *food), 0);

    std::ostringstream listing;
    listing << *food;
    std::size_t at_field = listing.str().find("Budget");
    ASSERT_NE(at_field, std::string::npos) << listing.str();
    for (const char* field :
         {" name:", " isClosed:", " interval:", " start:", " limit:", " state:", " thisInterval",
          " thisBalance:", " order:", " lockRange:", " futureRange:", "Base Class", "Base Class"}) {
        // Each search starts one past the last hit, so the fields must stand in this order and the
        // two Base Class entries need two separate hits.
        const std::size_t next = listing.str().find(field, at_field + 1);
        EXPECT_NE(next, std::string::npos) << field << " in order:\n" << listing.str();
        // After a miss the position stays, so the remaining fields are still checked.
        at_field = next == std::string::npos ? at_field : next;
    }
}

} // namespace
