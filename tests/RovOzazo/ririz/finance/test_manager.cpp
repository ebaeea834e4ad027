// The finance manager: creating and finding accounts, budgets and
// transactions, totals and lists, the balance, close and delete rules, and
// the figures the recalculation leaves in every set.
#include "financetest.h"

#include "LibCore/param/omparam.h"
#include "RovOzazo/ririz/finance/omfinancedata.h"
#include "common/omtestsettings.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own, and each test runs
// on a fresh fixture object.
class ManagerTest : public FinanceFixture
{
};

TEST_F(ManagerTest, CreatesObjectsInTheirContainers)
{
    OmDAccount* bank = account("Bank");
    OmDBudget* food = budget("Food");
    // Starts as null so that the test below can tell that the call really handed back an object.
    OmDTransaction* t = nullptr;
    ASSERT_EQ(fin().create_transaction(t, OmDTransaction::C_Expense), OmErrC_ok);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_transtype(), 'E');
    // The parent is the ririz itself, not an account or budget: a transaction refers to those by
    // id only, and here it has none at all.
    EXPECT_EQ(t->get_parent(), m_ririz.get());
    EXPECT_EQ(t->get_container_tag(), "n");
    EXPECT_EQ(t->get_member_tag(), "");
    EXPECT_EQ(bank->get_container_tag(), "c");
    EXPECT_EQ(food->get_container_tag(), "b");
    EXPECT_EQ(fin().get_naccounts(), 1);
    EXPECT_EQ(fin().get_nbudgets(), 1);
    EXPECT_EQ(fin().get_ntransactions(), 1);
    // Index and id must lead to the very same object, not to an equal one.
    EXPECT_EQ(fin().get_transaction_by_index(0), t);
    EXPECT_EQ(fin().get_transaction_by_id(t->get_id()), t);
    EXPECT_TRUE(fin().has_user_data());
}

// The finance block only indexes what the database owns: its copies start
// empty, it compares equal to any other, stores nothing in the ririz's
// record, and clearing or destroying it leaves every object alive.
TEST_F(ManagerTest, TheBlockIndexesObjectsItNeitherOwnsNorStores)
{
    // The ririz registers the three containers after the event ones and
    // before the calorie ones.
    std::vector<std::string> tags;
    // Collects the tags in the order of registration, so that positions can be compared below.
    for (int i = 0; i < m_ririz->get_ncontainers(); ++i) {
        tags.push_back(m_ririz->get_container_by_index(i)->get_tag());
    }
    const auto accounts = std::find(tags.begin(), tags.end(), "c");
    ASSERT_NE(accounts, tags.end());
    ASSERT_LE(accounts + 3, tags.end());
    EXPECT_EQ(std::vector<std::string>(accounts, accounts + 3),
              (std::vector<std::string>{"c", "b", "n"}));
    const std::size_t at = static_cast<std::size_t>(accounts - tags.begin());
    // The index is unsigned, so at - 2 would wrap round to a huge number if the accounts came
    // first or second.
    ASSERT_GE(at, 2u);
    // Two places back, not one: a container whose tag is not tested here lies between the events
    // and the accounts.
    EXPECT_EQ(tags[at - 2], ZaZorad::C_EventTag) << "events come just before";
    ASSERT_LT(at + 3, tags.size());
    EXPECT_EQ(tags[at + 3], ZaZorad::C_TargetTag) << "the calorie targets come just after";

    OmDAccount* bank = account("Bank");
    OmDBudget* food = budget("Food");
    // A block of its own beside the one the finance manager uses, so the same objects are now
    // listed in both.
    OmFinanceData block;
    EXPECT_EQ(block.m_accounts.get_tag(), "c");
    EXPECT_EQ(block.m_budgets.get_tag(), "b");
    EXPECT_EQ(block.m_transactions.get_tag(), "n");
    EXPECT_EQ(block.m_recalcStamp, -1);
    ASSERT_EQ(block.m_accounts.add_object(bank), OmErrC_ok);
    // Adding the same account again succeeds and takes a second place; the count for the member
    // tag goes up with it.
    ASSERT_EQ(block.m_accounts.add_object(bank), OmErrC_ok);
    EXPECT_EQ(block.m_accounts.size(), 2) << "no test for duplicates in the array";
    EXPECT_EQ(block.m_accounts.get_num_member_tag(""), 2);

    // An account is no budget: refused, and the container is as it was.
    EXPECT_TRUE(isomerr(block.m_budgets.add_object(bank)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_DynamicCast));
    // Only the start of the message is compared, so text that follows it does not matter. A
    // shorter message fails the comparison without an exception.
    const std::string refusal =
        "Could not cast object ID " + std::to_string(bank->get_id()) + " to OmDBObject.";
    EXPECT_EQ(last_raised().text.substr(0, refusal.size()), refusal);
    EXPECT_EQ(block.m_budgets.size(), 0);

    // Any value other than -1 would do: it shows that the copy below gets the starting stamp and
    // not the one of its source.
    block.m_recalcStamp = 41;
    OmFinanceData copy(block);
    EXPECT_EQ(copy.m_accounts.size(), 0);
    EXPECT_EQ(copy.m_recalcStamp, -1);
    // The copy constructor and assignment are separate paths, so both are tried.
    copy = block;
    EXPECT_EQ(copy.m_accounts.size(), 0) << "assigning copies nothing";
    EXPECT_EQ(copy.m_recalcStamp, -1);
    // The block holds the bank twice and has stamp 41 while the copy is empty with -1, and still
    // they are equal. So equality says nothing about what a block contains.
    EXPECT_TRUE(copy == block);

    // The input has text waiting, so a block that read anything would move the position away from
    // 0.
    std::istringstream in("!anything!1\n");
    std::ostringstream out;
    EXPECT_EQ(block.serialise(*m_ririz, &in, &out, "x", 3), OmErrC_ok);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(in.tellg(), 0) << "nothing read";
    std::ostringstream dumped;
    dumped << block;
    EXPECT_NE(dumped.str().find("OmFinanceData"), std::string::npos) << dumped.str();
    // The dump gives the class name but no field, so the objects listed in the block do not appear
    // in it.
    EXPECT_EQ(dumped.str().find("m_"), std::string::npos) << dumped.str();

    // Emptying the array by hand is one way the objects could be lost; the block that goes out of
    // scope just below is the other.
    ASSERT_EQ(block.m_accounts.clear(), OmErrC_ok);
    EXPECT_EQ(block.m_accounts.size(), 0);
    {
        OmFinanceData gone;
        ASSERT_EQ(gone.m_budgets.add_object(food), OmErrC_ok);
    }
    // Both objects are looked up in the database and in the finance manager, since each keeps its
    // own list of them.
    EXPECT_EQ(m_ririz->get_object_by_id(bank->get_id()), bank);
    EXPECT_EQ(m_ririz->get_object_by_id(food->get_id()), food);
    EXPECT_EQ(fin().get_account_by_id(bank->get_id()), bank);
    EXPECT_EQ(fin().get_budget_by_id(food->get_id()), food);
}

// Creates both kinds of set but no transaction; the first test shows the answer turning true once
// there is one.
TEST_F(ManagerTest, AccountsAndBudgetsAloneAreNoUserData)
{
    account("Bank");
    budget("Food");
    EXPECT_FALSE(fin().has_user_data());
}

TEST_F(ManagerTest, LookUps)
{
    OmDAccount* first = account("Bank");
    OmDAccount* second = account("Bank");
    // An empty name is a name like any other, so a search for it finds this account instead of
    // failing.
    OmDAccount* blank = account("");
    OmDBudget* food = budget("Food");
    OmDTransaction* t = transaction(OmDTransaction::C_Income, 100, at(2027, 1, 1));
    EXPECT_EQ(fin().get_account_by_name("Bank"), first) << "the first of two with one name";
    EXPECT_EQ(fin().get_account_id("Bank"), first->get_id());
    EXPECT_EQ(fin().get_account_by_name("bank"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(fin().get_account_by_name(""), blank);
    // The id functions answer -1 for an unknown name, where the pointer functions answer null.
    EXPECT_EQ(fin().get_account_id("Cash"), -1);
    EXPECT_EQ(fin().get_account_by_index(1), second);
    EXPECT_EQ(fin().get_account_name(food->get_id()), "") << "a budget is no account";
    // An unknown id and an id of the wrong kind both give an empty name. The account without a
    // name gives the same, so the name alone does not tell whether an account exists.
    EXPECT_EQ(fin().get_account_name(9999), "");
    // All ids come from one database, so a look-up must also test the kind of object it finds.
    EXPECT_EQ(fin().get_account_by_id(t->get_id()), nullptr);
    EXPECT_EQ(fin().get_budget_by_name("Food"), food);
    EXPECT_EQ(fin().get_budget_name(food->get_id()), "Food");
    EXPECT_EQ(fin().get_budget_id("Rent"), -1);
    EXPECT_EQ(fin().get_budget_by_id(first->get_id()), nullptr);
}

TEST_F(ManagerTest, QueryTotal)
{
    using T = OmDTransaction;
    OmDAccount* bank = account("Bank");
    OmDAccount* cash = account("Cash");
    OmDBudget* food = budget("Food");
    OmDBudget* pay = budget("Pay");
    const int b = bank->get_id();
    const int c = cash->get_id();
    const int f = food->get_id();
    const int p = pay->get_id();
    // After the date the arguments are from-account, to-account, from-budget and to-budget, with
    // -1 for none. This is income into the bank, filed under the pay budget.
    transaction(T::C_Income, 100000, at(2027, 1, 1), -1, b, -1, p);
    T* shop = transaction(T::C_Expense, 2550, at(2027, 1, 2), b, -1, f);
    transaction(T::C_AccountTransfer, 5000, at(2027, 1, 3), b, c);
    transaction(T::C_BudgetTransfer, 700, at(2027, 1, 4), -1, -1, p, f);
    transaction(T::C_Expense, 1000, at(2027, 2, 1), c, -1, f);
    transaction(T::C_AccountTransfer, 333, at(2027, 1, 5), c, c); // to itself
    // Clears the bank's side only, so this is the one transaction the row with account state 10
    // may count.
    shop->set_state(b, T::E_Cleared, false);
    const OmDateSlot all(OmDate::E_InitBlank);
    // The expense of 1 February falls outside, which leaves the cash with the 5000 moved in on 3
    // January.
    const OmDateSlot january(at(2027, 1, 1), at(2027, 1, 31));
    // Lies on the date of the shop expense. Taken as a filter it would leave -2550 at most, so the
    // expected 92450 shows that it filters nothing.
    const OmDateSlot zero(at(2027, 1, 2), at(2027, 1, 2));
    struct Case {
        // The states are lower limits for the account side and the budget side; 0 lets everything
        // through.
        int account, budget, accountState, budgetState;
        OmDateSlot slot;
        long long total;
        const char* note;
    } const cases[] = {
        {b, -1, 0, 0, all, 100000 - 2550 - 5000, "the bank's movement"},
        {b, -1, 10, 0, all, -2550, "cleared sides only"},
        {c, -1, 0, 0, all, 5000 - 1000, "the cash: a transfer to itself counts nothing"},
        {c, -1, 0, 0, january, 5000, "dated in January"},
        {-1, -1, 0, 0, all, 100000 - 2550 - 1000, "income less expense, no transfers"},
        {-1, -1, 20, 20, all, 100000 - 2550 - 1000, "no state is tested for both negative"},
        {-1, f, 0, 0, all, -2550 + 700 - 1000, "the food budget, its transfer in counted"},
        {b, f, 0, 0, all, -2550, "the bank and the food budget on one side"},
        {b, -1, 0, 0, zero, 100000 - 2550 - 5000, "a slot of no length counts every date"},
    };
    // The totals are written as sums of the amounts above, so each row shows which transactions it
    // counts: the food budget gets -2550 + 700 - 1000 = -2850.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.note);
        EXPECT_EQ(fin().query_total(k.account, k.budget, k.accountState, k.budgetState, k.slot),
                  cents(k.total));
    }
}

// With nothing to add up or to span, the total is zero, the range is invalid at both ends and the
// recalculation still succeeds.
TEST_F(ManagerTest, AnEmptyBook)
{
    EXPECT_EQ(fin().query_total(-1, -1, 0, 0, OmDateSlot(OmDate::E_InitBlank)), cents(0));
    const OmDateSlot range = fin().date_range();
    EXPECT_TRUE(range.m_start.is_invalid());
    EXPECT_TRUE(range.m_end.is_invalid());
    EXPECT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(fin().get_balance(), cents(0));
}

TEST_F(ManagerTest, DateRangeSpansTheTransactionStarts)
{
    transaction(OmDTransaction::C_Income, 100, at(2027, 3, 1));
    OmDTransaction* longest = transaction(OmDTransaction::C_Income, 100, at(2027, 5, 1));
    // Runs on to September, but the range ends at its start on 1 May because ends are not looked
    // at.
    longest->set_time(OmDateSlot(at(2027, 5, 1), at(2027, 9, 1)));
    transaction(OmDTransaction::C_Income, 100, at(2026, 12, 24));
    OmDTransaction* undated = transaction(OmDTransaction::C_Income, 100, at(2020, 1, 1));
    // First dated 2020 and then made blank: if the old date still counted, the range would begin
    // in 2020.
    undated->set_time(OmDateSlot(OmDate::E_InitBlank));
    EXPECT_EQ(fin().date_range(), OmDateSlot(at(2026, 12, 24), at(2027, 5, 1)));
}

TEST_F(ManagerTest, BalanceCloseAndDeleteRules)
{
    using T = OmDTransaction;
    OmDAccount* bank = account("Bank");
    OmDAccount* cash = account("Cash");
    OmDBudget* food = budget("Food");
    const int b = bank->get_id();
    const int c = cash->get_id();
    const int f = food->get_id();
    EXPECT_TRUE(fin().can_delete_account(b));
    EXPECT_TRUE(fin().can_close_account(b)) << "no transactions, a zero total";
    // Nothing on the account is cleared, so there is nothing to balance.
    EXPECT_FALSE(fin().can_balance_account(b));

    // The three amounts are chosen to cancel out for the bank: 5000 in, 4950 and 50 out. That
    // leaves the states alone to decide whether it can close.
    T* in = transaction(T::C_Income, 5000, at(2027, 1, 1), -1, b, -1, f);
    T* move = transaction(T::C_AccountTransfer, 4950, at(2027, 1, 2), b, c);
    T* planned = transaction(T::C_Expense, 50, at(2027, 1, 3), b, -1, f);
    planned->set_planned(true);
    // One transaction that names the account is enough to stop its deletion, whatever its state.
    EXPECT_FALSE(fin().can_delete_account(b));
    EXPECT_FALSE(fin().can_balance_account(b));
    // Clears all of the bank's sides but the planned one, which does not stop the balancing that
    // follows.
    in->set_state(b, T::E_Cleared, false);
    move->set_state(b, T::E_Cleared, false);
    // The cash side is cleared too, so that the test can show it staying Cleared while the bank's
    // side gets locked.
    move->set_state(c, T::E_Cleared, false);
    EXPECT_TRUE(fin().can_balance_account(b));
    EXPECT_EQ(fin().balance_account(b), OmErrC_ok);
    EXPECT_EQ(in->get_state(b), T::E_Locked);
    EXPECT_EQ(move->get_state(b), T::E_Locked);
    EXPECT_EQ(move->get_state(c), T::E_Cleared) << "only the balanced account's side";
    EXPECT_EQ(planned->get_state(b), T::E_Planned) << "planned sides are left alone";
    EXPECT_FALSE(fin().can_close_account(b)) << "a side that is not locked";

    // Locks the last open side of the bank; with the total at zero, both conditions for closing
    // now hold.
    planned->set_state(b, T::E_Locked, true);
    EXPECT_TRUE(fin().can_close_account(b)) << "all locked, total 50.00 - 49.50 - 0.50 = 0";
    // 5000 - 4950 - 49 leaves 1. The side is then locked again, so that only the total can be the
    // reason for the refusal.
    planned->set_amount(cents(49));
    planned->set_state(b, T::E_Locked, true);
    EXPECT_FALSE(fin().can_close_account(b)) << "a total of one cent";

    // A budget closes when all is locked, whatever its total.
    EXPECT_FALSE(fin().can_close_budget(f));
    // After these two lines the food budget is fully locked with 5000 - 49 = 4951 in it, and yet
    // it may close.
    in->set_state(f, T::E_Locked, true);
    planned->set_state(f, T::E_Locked, true);
    EXPECT_TRUE(fin().can_close_budget(f));
    EXPECT_FALSE(fin().can_delete_budget(f));
    // Its sides are all locked by now and none is merely Cleared, so balancing has nothing to work
    // on.
    EXPECT_FALSE(fin().can_balance_budget(f));
}

TEST_F(ManagerTest, RecalculationFillsEverySet)
{
    using T = OmDTransaction;
    OmDAccount* bank = account("Bank");
    OmDAccount* cash = account("Cash");
    OmDBudget* food = budget("Food");
    const int b = bank->get_id();
    const int c = cash->get_id();
    const int f = food->get_id();
    // Has no budget, so it shows in the bank and in the book but leaves the food figures alone.
    transaction(T::C_Income, 100000, at(2027, 1, 1), -1, b);
    T* shop = transaction(T::C_Expense, 2550, at(2027, 1, 2), b, -1, f);
    transaction(T::C_AccountTransfer, 5000, at(2027, 1, 3), b, c);
    // Dated after the current day, so it goes to upcoming for both the cash and the food budget,
    // and to neither balance.
    transaction(T::C_Expense, 1000, at(2027, 2, 1), c, -1, f);
    // Ids that lead nowhere must not fail the recalculation. The transaction fills no account or
    // budget but still counts among the five of the book.
    transaction(T::C_Expense, 77, at(2027, 1, 1), 4242, -1, 4343); // no such objects
    shop->set_state(b, T::E_Cleared, false);
    ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(bank->get_balance(), cents(100000 - 2550 - 5000));
    EXPECT_EQ(bank->get_cleared(), cents(-2550));
    EXPECT_EQ(bank->get_upcoming(), cents(0));
    EXPECT_EQ(cash->get_balance(), cents(5000));
    EXPECT_EQ(cash->get_upcoming(), cents(-1000));
    EXPECT_EQ(food->get_balance(), cents(-2550));
    EXPECT_EQ(food->get_upcoming(), cents(-1000));
    // The income, the shop expense and the transfer out; the transfer is in the cash set as well.
    EXPECT_EQ(bank->get_transactions().size(), 3);
    EXPECT_EQ(fin().get_transactions().size(), 5) << "the whole book";

    // Nothing changed: the next recalculation leaves the sets alone.
    const OmDTransaction* first = bank->get_transactions()[0];
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(bank->get_transactions()[0], first);

    // A change is seen at the next recalculation.
    shop->set_amount(cents(3000));
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(bank->get_balance(), cents(100000 - 3000 - 5000));

    // A deleted transaction counts no more.
    ASSERT_EQ(m_ririz->delete_object(shop->get_id(), "Delete"), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(bank->get_balance(), cents(100000 - 5000));
    // Zero and not -1000: the expense left on the food budget is dated 1 February and counts as
    // upcoming.
    EXPECT_EQ(food->get_balance(), cents(0));
}

TEST_F(ManagerTest, PullCompleteEmptiesEverySet)
{
    OmDAccount* bank = account("Bank");
    OmDBudget* food = budget("Food");
    transaction(OmDTransaction::C_Expense, 100, at(2027, 1, 1), bank->get_id(), -1, food->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    // Makes sure the sets were filled, as otherwise finding them empty below would prove nothing.
    ASSERT_EQ(bank->get_transactions().size(), 1);
    // Empties the lists of the accounts, the budgets and the book in one call, but deletes no
    // transaction and resets no sum.
    EXPECT_EQ(fin().pull_complete(), OmErrC_ok);
    EXPECT_EQ(bank->get_transactions().size(), 0);
    EXPECT_EQ(food->get_transactions().size(), 0);
    EXPECT_EQ(fin().get_transactions().size(), 0);
    EXPECT_EQ(bank->get_balance(), cents(-100)) << "the figures stay until recomputed";
    // Rebuilt at the next recalculation, though the database did not change.
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(bank->get_transactions().size(), 1);
}

TEST_F(ManagerTest, BreakdownFollowsTheSetting)
{
    // Set up first, before any code of this test reads or writes a setting.
    TestSettings settings;
    OmDAccount* bank = account("Bank");
    // The amounts 100, 200 and 400 have a different sum for each choice of them, so a breakdown
    // tells exactly which were counted: 600 can only be the two of January.
    transaction(OmDTransaction::C_Income, 100, at(2026, 12, 1), -1, bank->get_id());
    transaction(OmDTransaction::C_Income, 200, at(2027, 1, 1), -1, bank->get_id());
    transaction(OmDTransaction::C_Income, 400, at(2027, 1, 4, 8), -1, bank->get_id());
    // The clock stands at 4 January 2027. The income of 1 December is outside the last month and
    // outside 2027, but inside the year that ends today, hence 600 for three settings and 700 for
    // that one. A text that is no known setting gives the same as "All time".
    struct Case {
        const char* setting;
        long long breakdown;
    } const cases[] = {
        {"Weekly", 400}, // the week of Monday 4 January
        {"Daily", 400},           {"Monthly by month", 600},
        {"Yearly by year", 600},  {"Monthly to today", 600},
        {"Yearly to today", 700}, {"All time", 700},
        {"Something else", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        omparam()->set_system_value("BudgetBreakdown", c.setting);
        // A new setting is no change to the database, and a recalculation leaves the sets alone
        // when nothing changed. Emptying them first forces the breakdown to be worked out again.
        fin().pull_complete();
        ASSERT_EQ(recalculate(), OmErrC_ok);
        EXPECT_EQ(bank->get_breakdown(), cents(c.breakdown));
    }
    omparam()->set_system_value("BudgetBreakdown", "");
}

TEST_F(ManagerTest, QueryTransListsTheSetOfTheId)
{
    OmDAccount* bank = account("Bank");
    OmDBudget* food = budget("Food");
    // Created before the other but dated a day later, so a list in order of creation would fail
    // the comparison by date.
    OmDTransaction* a = transaction(OmDTransaction::C_Expense, 100, at(2027, 1, 2), bank->get_id(),
                                    -1, food->get_id());
    OmDTransaction* b =
        transaction(OmDTransaction::C_Income, 100, at(2027, 1, 1), -1, bank->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    const OmDateSlot none(OmDate::E_InitBlank);
    EXPECT_EQ(fin().query_trans(bank->get_id(), 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate),
              (std::vector<int>{b->get_id(), a->get_id()}));
    EXPECT_EQ(fin().query_trans(food->get_id(), 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate),
              (std::vector<int>{a->get_id()}));
    // The id -1 stands for the whole book, as it does for the totals.
    EXPECT_EQ(fin().query_trans(-1, 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate).size(), 2u);
    // The id of a transaction is valid but belongs to no account or budget, so the list is empty.
    EXPECT_TRUE(
        fin().query_trans(a->get_id(), 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate).empty());
    // The flag makes the array manage its elements. The transactions belong to the database, so
    // such an array is refused as a place for the result.
    OmPtrArray<OmDTransaction> owning(true);
    EXPECT_NE(fin().query_trans(-1, 0, 20, 0, 0, none, owning, OmDTransactionSet::E_SortDate),
              OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Array is managed, should not be managed...");
}

// A transfer from an account to itself moves no money: the cached figures,
// the total and the list agree on it, and so for a budget.
TEST_F(ManagerTest, ATransferToItselfCountsOnceForNothing)
{
    OmDAccount* bank = account("Bank");
    OmDBudget* food = budget("Food");
    // The bank is both from-account and to-account, so one side would give 5000 in and the other
    // 5000 out.
    OmDTransaction* self = transaction(OmDTransaction::C_AccountTransfer, 5000, at(2027, 1, 2),
                                       bank->get_id(), bank->get_id());
    // Cleared as well, so that the cleared figure has this transfer to deal with and is not zero
    // merely for lack of entries.
    self->set_state(bank->get_id(), OmDTransaction::E_Cleared, false);
    OmDTransaction* budgetSelf = transaction(OmDTransaction::C_BudgetTransfer, 700, at(2027, 1, 2),
                                             -1, -1, food->get_id(), food->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    const OmDateSlot none(OmDate::E_InitBlank);
    EXPECT_EQ(bank->get_balance(), cents(0));
    EXPECT_EQ(bank->get_cleared(), cents(0));
    EXPECT_EQ(fin().query_total(bank->get_id(), -1, 0, 0, none), cents(0));
    // The id appears once although two sides name the account: the transfer is worth nothing but
    // stays visible in the list.
    EXPECT_EQ(fin().query_trans(bank->get_id(), 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate),
              std::vector<int>{self->get_id()});
    // Budget transfers go through the budget sides, so the same three answers are tested for them
    // separately.
    EXPECT_EQ(food->get_balance(), cents(0));
    EXPECT_EQ(fin().query_total(-1, food->get_id(), 0, 0, none), cents(0));
    EXPECT_EQ(fin().query_trans(food->get_id(), 0, 20, 0, 0, none, OmDTransactionSet::E_SortDate),
              std::vector<int>{budgetSelf->get_id()});
}

} // namespace
