// Transactions: the side-state machine, the permission rules, the queries
// and the copies a repeating transaction leaves when it rolls over.
#include "financetest.h"

#include <vector>

namespace
{

// Checks how the states of a transaction's account and budget sides drive clearing, planning,
// permissions, queries and sorting. Many tests build one through make, change it step by step and
// read the sides back by id, so the order of calls within a test matters. The side states appear
// as numbers: 0 New, 5 Planned, 10 Cleared and 20 Locked. The rollover tests at the end add a
// monthly repeat to such a transaction and check the listed occurrences, the copies and what is
// left on the source.
class TransactionTest : public RirizFixture
{
protected:
    // An expense from account 1 and budget 3, or the sides asked for.
    static OmDTransaction make(int type, int fa, int ta, int fb, int tb)
    {
        // An id of -1 leaves a side unset. All four ids may be set whatever the type is, which
        // lets a test see that a type picks only its own two sides.
        OmDTransaction t(type);
        t.set_fromaccount(fa);
        t.set_toaccount(ta);
        t.set_frombudget(fb);
        t.set_tobudget(tb);
        return t;
    }
};

// The rows run in order on one transaction, so each expected pair rests on what the rows before it
// left behind. The lock in the fourth row, for example, starts from the 10 set by the third.
TEST_F(TransactionTest, SetStateFollowsTheSideRules)
{
    using T = OmDTransaction;
    // Steps on an expense from account 1 (side 1) and budget 3 (side 2).
    struct Step {
        int id, state;
        bool force;
        int from, fromB; // the expected states of the two sides
        const char* note;
    } const steps[] = {
        {-1, T::E_Planned, false, 5, 5, "a negative id with Planned turns every New side Planned"},
        {-1, T::E_Cleared, false, 5, 5, "any other state with a negative id changes nothing"},
        {1, T::E_Cleared, false, 10, 0, "clearing a side turns every Planned side New"},
        {1, T::E_Locked, false, 20, 0, "balancing locks a cleared side"},
        {1, T::E_New, false, 20, 0, "a Locked side keeps its state unforced"},
        {1, T::E_New, true, 0, 0, "and takes it forced"},
        {99, T::E_Cleared, false, 0, 0, "an id of no side changes no state"},
        {3, T::E_Cleared, false, 0, 10, "the budget side by its id"},
    };
    OmDTransaction t = make(T::C_Expense, 1, -1, 3, -1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.note);
        // One call can change both sides: the third row names only id 1 but takes the pair from 5,
        // 5 to 10, 0.
        t.set_state(s.id, s.state, s.force);
        EXPECT_EQ(t.get_state(1), s.from);
        EXPECT_EQ(t.get_state(3), s.fromB);
    }
}

TEST_F(TransactionTest, SetStateMarksChangesAsSpecified)
{
    OmDTransaction t = make(OmDTransaction::C_Expense, 1, -1, 3, -1);
    // Both stamp checks compare with this one value. As the first finds it unchanged, the growth
    // seen by the second must come from the call with id 99.
    long before = t.get_last_update();
    t.set_state(-1, OmDTransaction::E_Cleared, false);
    EXPECT_EQ(t.get_last_update(), before) << "a negative id without Planned is no change";
    EXPECT_TRUE(t.get_state_time(1).is_blank());
    t.set_state(99, OmDTransaction::E_Cleared, false);
    EXPECT_GT(t.get_last_update(), before) << "a call without a matching side still marks";
    t.set_state(1, OmDTransaction::E_Cleared, false);
    // The exact comparison needs the clock to read the same here as it did inside set_state.
    EXPECT_EQ(t.get_state_time(1), OmDateUtils::now());
    // Asking for the time of an id that is on no side gives a blank date.
    EXPECT_TRUE(t.get_state_time(42).is_blank());
}

TEST_F(TransactionTest, HighestStateAlwaysCountsTheFromAccount)
{
    // An income with a to-account and no to-budget.
    OmDTransaction t = make(OmDTransaction::C_Income, -1, 2, -1, -1);
    t.set_planned(true);
    // The id of a side reads that side alone, while -1 asks for the highest state of the
    // transaction.
    EXPECT_EQ(t.get_state(2), 5);
    EXPECT_EQ(t.get_state(-1), 5);
    // Undoing the plan resets the to-account but not the unset from-account, so the two reads
    // below part.
    t.set_planned(false);
    EXPECT_EQ(t.get_state(2), 0);
    // The unset from-account side was turned Planned through the negative
    // id, and the from-account state always counts.
    EXPECT_EQ(t.get_state(-1), 5);
    // Here the highest state comes from the budget side: clearing id 4 gives 10 although
    // to-account 2 was never cleared.
    OmDTransaction u = make(OmDTransaction::C_Income, -1, 2, -1, 4);
    u.set_state(4, OmDTransaction::E_Cleared, false);
    EXPECT_EQ(u.get_state(-1), 10);
}

TEST_F(TransactionTest, ClearAndPlanWorkOnTheTypesSides)
{
    using T = OmDTransaction;
    struct Case {
        int type;
        int side1, side2;
    } const cases[] = {
        {T::C_Income, 2, 4},          // to-account, to-budget
        {T::C_Expense, 1, 3},         // from-account, from-budget
        {T::C_AccountTransfer, 1, 2}, // from-account, to-account
        {T::C_BudgetTransfer, 3, 4},  // from-budget, to-budget
        {'X', 2, 4},                  // any other type counts as income
    };
    for (const Case& c : cases) {
        // The type is an int holding a character code such as 'X', so the cast makes the trace
        // show a letter.
        SCOPED_TRACE(static_cast<char>(c.type));
        // The four sides get different ids, so the number returned by get_side1 or get_side2 tells
        // which field the type chose: 3 can only be the from-budget.
        OmDTransaction t = make(c.type, 1, 2, 3, 4);
        EXPECT_EQ(t.get_side1(), c.side1);
        EXPECT_EQ(t.get_side2(), c.side2);
        t.set_clear1(true);
        EXPECT_EQ(t.get_state(c.side1), 10);
        EXPECT_EQ(t.get_state(c.side2), 0);
        // Planning does nothing once a side is cleared.
        t.set_planned(true);
        EXPECT_EQ(t.get_state(c.side2), 0);
        // The clearing has to go first. With a side at 10 the plan call above had no effect, while
        // from 0 and 0 it takes both sides to 5.
        t.set_clear1(false);
        t.set_planned(true);
        EXPECT_EQ(t.get_state(c.side1), 5);
        EXPECT_EQ(t.get_state(c.side2), 5);
        // Clearing side 2 of a planned transaction turns side 1 back to New.
        t.set_clear2(true);
        EXPECT_EQ(t.get_state(c.side1), 0);
        EXPECT_EQ(t.get_state(c.side2), 10);
    }
}

TEST_F(TransactionTest, PermissionRules)
{
    using T = OmDTransaction;
    OmDTransaction t = make(T::C_AccountTransfer, 1, 2, 3, 4);
    // The old text shows that can_delete empties the reason when it allows the deletion.
    std::string reason = "stale";
    EXPECT_TRUE(t.can_delete(reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(t.can_modify_date());
    EXPECT_TRUE(t.can_clear_account(1));
    // Account and budget ids are kept apart: 3 is the from-budget here, so it does not count as an
    // account.
    EXPECT_FALSE(t.can_clear_account(3));
    EXPECT_FALSE(t.can_clear_account(-1));
    EXPECT_FALSE(t.can_unclear_account(1));

    // One cleared budget side is enough to fix the amount and that budget, while the other budget
    // stays open to change.
    t.set_state(3, T::E_Cleared, false);
    EXPECT_TRUE(t.can_delete(reason)) << "budget states are not looked at";
    EXPECT_FALSE(t.can_modify_amount());
    EXPECT_FALSE(t.can_modify_from_budget());
    EXPECT_TRUE(t.can_modify_to_budget());
    EXPECT_TRUE(t.can_unclear_budget(3));
    EXPECT_FALSE(t.can_clear_budget(3));
    EXPECT_TRUE(t.can_clear_budget(4));
    EXPECT_FALSE(t.can_todo());

    // Locking the to-account blocks the deletion and a change of that account, but leaves the
    // from-account open.
    t.set_state(2, T::E_Locked, false);
    EXPECT_FALSE(t.can_unclear_account(2)) << "a Locked side cannot be uncleared";
    EXPECT_FALSE(t.can_delete(reason));
    // The text is compared whole, so a change of wording has to be made here too.
    EXPECT_EQ(reason, "You cannot delete a transaction that is cleared.");
    EXPECT_FALSE(t.can_modify_to_acct());
    EXPECT_TRUE(t.can_modify_from_acct());
}

// move_account replaces at most one side per call. It tries the from-account first, and a match
// there ends the search even when the move is refused.
TEST_F(TransactionTest, MovingAccountsAndBudgets)
{
    using T = OmDTransaction;
    // Both sides on the old account: only the from-account moves.
    OmDTransaction both = make(T::C_AccountTransfer, 7, 7, -1, -1);
    both.move_account(7, 8);
    EXPECT_EQ(both.get_fromaccount(), 8);
    EXPECT_EQ(both.get_toaccount(), 7);
    // A cleared from-account does not move, and the to-account is not tried.
    OmDTransaction cleared = make(T::C_AccountTransfer, 7, 7, -1, -1);
    cleared.set_clear1(true);
    cleared.move_account(7, 8);
    EXPECT_EQ(cleared.get_fromaccount(), 7);
    EXPECT_EQ(cleared.get_toaccount(), 7);
    // With the from-account unset nothing matches there, so the search gets as far as the
    // to-account.
    OmDTransaction to = make(T::C_Income, -1, 7, -1, 5);
    to.move_account(7, 9);
    EXPECT_EQ(to.get_toaccount(), 9);
    to.move_budget(5, 6);
    EXPECT_EQ(to.get_tobudget(), 6);
}

TEST_F(TransactionTest, SetPaidAlwaysDatesTheTransactionNow)
{
    OmDTransaction t;
    t.set_time(OmDateSlot(at(2026, 5, 1)));
    // A new transaction is already paid, so the next call changes no flag and yet must move the
    // date.
    ASSERT_TRUE(t.get_paid());
    t.set_paid(true);
    EXPECT_TRUE(t.get_paid());
    EXPECT_EQ(t.get_time(), OmDateSlot(OmDateUtils::now()));
    // The old date is put back so that the unpaid call has to move it by itself.
    t.set_time(OmDateSlot(at(2026, 5, 1)));
    t.set_paid(false);
    EXPECT_FALSE(t.get_paid());
    EXPECT_EQ(t.get_date(), OmDateUtils::now());
}

TEST_F(TransactionTest, AlertsAndMissingInformation)
{
    using T = OmDTransaction;
    OmDTransaction t = make(T::C_Expense, 1, -1, 3, -1);
    t.set_time(OmDateSlot(at(2027, 1, 4, 20)));
    EXPECT_FALSE(t.is_alert()) << "paid and not planned";
    t.set_planned(true);
    EXPECT_TRUE(t.is_alert()) << "planned, dated before the end of today";
    // The limit is midnight: with today at 4 January, 20:00 that evening still raises the alert
    // and 0:00 on the 5th does not.
    t.set_time(OmDateSlot(at(2027, 1, 5, 0)));
    EXPECT_FALSE(t.is_alert()) << "tomorrow";

    OmDTransaction m = make(T::C_Expense, 1, -1, -1, -1);
    m.set_summary("Bread");
    m.set_amount(cents(250));
    // Summary, amount and date are now filled in, which leaves the budget as the only gap.
    m.set_time(OmDateSlot(at(2027, 1, 2)));
    EXPECT_TRUE(m.missing_info()) << "an expense needs its from-budget";
    m.set_frombudget(3);
    EXPECT_FALSE(m.missing_info());
    // An amount of zero counts as not filled in.
    m.set_amount(cents(0));
    EXPECT_TRUE(m.missing_info());
    OmDTransaction income = make(T::C_Income, -1, 2, -1, 4);
    income.set_summary("Pay");
    income.set_amount(cents(100));
    income.set_time(OmDateSlot(at(2027, 1, 2)));
    EXPECT_FALSE(income.missing_info()) << "an income needs no from-account";
    // The side rules treat 'X' as income, but missing_info asks no side of it.
    OmDTransaction other = make('X', -1, -1, -1, -1);
    other.set_summary("Odd");
    other.set_amount(cents(100));
    other.set_time(OmDateSlot(at(2027, 1, 2)));
    EXPECT_FALSE(other.missing_info()) << "an unknown type needs no side";
}

TEST_F(TransactionTest, MatchFindsTextsAmountsAndDates)
{
    OmDTransaction t;
    t.set_summary("Weekly Groceries");
    t.set_organisation("Corner Shop");
    t.set_amount(cents(1250));
    t.set_time(OmDateSlot(at(2027, 3, 14, 10)));
    // The text is taken from the transaction itself, so the case does not depend on the date
    // format.
    const std::string dateText = t.get_date().to_string("");
    // Numbers are compared by value with the amount 12.50, not as text: "12.5" matches and "12"
    // does not. Trailing letters are ignored, so "12.5x" reads as 12.5. The words "nan" and
    // "information" begin like the names that C number parsing accepts for NaN and infinity, and
    // they must not match by that.
    struct Case {
        std::string word;
        bool match;
    } const cases[] = {
        {"", true},
        {"groceries", true},
        {"CORNER", true},
        {"12.5", true},
        {"12.50", true},
        {"12.5x", true},
        {"12.50001", false},
        {"0", true},
        {"12", false},
        {"bakery", false},
        {dateText, true},
        {"nan", false},
        {"information", false},
    };
    // "0" is no amount, but it occurs in the date's text.
    ASSERT_NE(dateText.find('0'), std::string::npos);
    for (const Case& c : cases) {
        EXPECT_EQ(t.match(c.word), c.match) << c.word;
    }
    t.set_amount(cents(0));
    EXPECT_FALSE(t.match("0.00")) << "the number 0 never matches by amount";
    EXPECT_EQ(t.get_comb_details(), "Weekly Groceries - Corner Shop");
    // The separator goes away together with the organisation.
    t.set_organisation("");
    EXPECT_EQ(t.get_comb_details(), "Weekly Groceries");
}

TEST_F(TransactionTest, IsRelevantSelectsByStateAndDate)
{
    using T = OmDTransaction;
    OmDTransaction t = make(T::C_Expense, 1, -1, 3, -1);
    t.set_time(OmDateSlot(at(2027, 3, 10)));
    t.set_state(1, T::E_Cleared, false);
    const OmDateSlot march(at(2027, 3, 1), at(2027, 3, 31));
    const OmDateSlot april(at(2027, 4, 1), at(2027, 4, 30));
    const OmDateSlot none(OmDate::E_InitBlank);
    // The numbers form two state ranges with both ends included. A state in the first range is
    // enough alone; one in the second also needs the transaction's date inside the slot. Side 1 is
    // at 10, so 0 to 5 misses, 10 to 20 hits, and 10 March then passes for march and fails for
    // april.
    EXPECT_TRUE(t.is_relevant(42, 0, 0, 0, 0, none)) << "an id of no side";
    EXPECT_TRUE(t.is_relevant(1, 0, 10, 99, 99, none)) << "state within the any range";
    EXPECT_FALSE(t.is_relevant(1, 0, 5, 10, 20, none)) << "no slot";
    EXPECT_TRUE(t.is_relevant(1, 0, 5, 10, 20, march));
    EXPECT_FALSE(t.is_relevant(1, 0, 5, 10, 20, april));
    EXPECT_FALSE(t.is_relevant(1, 0, 5, 20, 20, march)) << "state outside the dated range";
    EXPECT_TRUE(t.is_relevant(-1, 10, 10, 0, 0, none)) << "the highest state for -1";
}

TEST_F(TransactionTest, SortPredicates)
{
    OmDTransaction a;
    OmDTransaction b;
    a.set_time(OmDateSlot(at(2027, 1, 1)));
    b.set_time(OmDateSlot(at(2027, 1, 2)));
    a.set_amount(cents(500));
    b.set_amount(cents(300));
    EXPECT_TRUE(OmDTransaction::compare_date(a, b));
    EXPECT_FALSE(OmDTransaction::compare_date(b, a));
    // Equal elements must compare false, as std::sort requires of its predicate.
    EXPECT_FALSE(OmDTransaction::compare_date(a, a));
    EXPECT_TRUE(OmDTransaction::compare_amount(b, a));
    a.set_toaccount(7);
    b.set_toaccount(7);
    // b is cleared a day before a although a has the earlier date, so a sort by date would give
    // the opposite order.
    set_now(ririz_clock_at(2027, 2, 1, 9, 0));
    b.set_state(7, OmDTransaction::E_Cleared, false);
    set_now(ririz_clock_at(2027, 2, 2, 9, 0));
    a.set_state(7, OmDTransaction::E_Cleared, false);
    OmDTransaction::g_clearSortID = 7;
    EXPECT_TRUE(OmDTransaction::compare_cleared(b, a));
    OmDTransaction c;
    EXPECT_TRUE(OmDTransaction::compare_cleared(a, c)) << "no side of the id sorts last";
    // The sort id is static and outlives the test, so it is put back for whatever runs next.
    OmDTransaction::g_clearSortID = -1;
}

TEST_F(TransactionTest, RemapIdMovesEveryReferenceAndMarksIt)
{
    // Account 5 is on both sides and one call changes both, unlike move_account, which stops after
    // the first match.
    OmDTransaction t = make(OmDTransaction::C_AccountTransfer, 5, 5, 6, 9);
    const long before = t.get_last_update();
    t.remap_id(5, 50);
    EXPECT_EQ(t.get_fromaccount(), 50);
    EXPECT_EQ(t.get_toaccount(), 50);
    EXPECT_EQ(t.get_frombudget(), 6);
    EXPECT_GT(t.get_last_update(), before);
}

// --- Repeats ----------------------------------------------------------------------

class RolloverTest : public TransactionTest
{
protected:
    // Sets the slot before the repeat is initialised, because initialise is handed the transaction
    // itself. The parse is checked with EXPECT, since an ASSERT cannot be used in a function that
    // returns a value.
    static OmDTransaction monthly(const OmDate& first)
    {
        OmDTransaction t = make(OmDTransaction::C_Expense, 1, -1, 3, -1);
        t.set_time(OmDateSlot(first));
        // Every month on the 1st at midnight.
        EXPECT_EQ(t.edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
        t.edit_repeat().initialise(&t);
        return t;
    }
};

TEST_F(RolloverTest, ListsThePassedOccurrencesAndMovesOn)
{
    // On 15 May the occurrences of 1 March, 1 April and 1 May have passed, and 1 June is the first
    // one still ahead.
    set_now(ririz_clock_at(2027, 5, 15, 9, 0));
    OmDTransaction t = monthly(at(2027, 3, 1));
    std::vector<OmDateSlot> passed;
    EXPECT_EQ(t.rollover(passed), OmErrC_ok);
    // The test must stop on a wrong count, as the lines below index three entries.
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0].m_start, at(2027, 3, 1));
    EXPECT_EQ(passed[1].m_start, at(2027, 4, 1));
    EXPECT_EQ(passed[2].m_start, at(2027, 5, 1));
    EXPECT_EQ(t.get_date(), at(2027, 6, 1));

    // Not repeating: nothing happens.
    OmDTransaction plain;
    plain.set_time(OmDateSlot(at(2027, 3, 1)));
    // The vector still holds the three slots from above.
    passed.clear();
    EXPECT_EQ(plain.rollover(passed), OmErrC_ok);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(plain.get_date(), at(2027, 3, 1));
}

TEST_F(RolloverTest, CopiesKeepTheClearingOfTheFirstOccurrenceOnly)
{
    OmDTransaction source = monthly(at(2027, 3, 1));
    source.set_summary("Rent");
    source.set_organisation("Landlord");
    source.set_amount(cents(90000));
    source.set_clear1(true);
    source.set_paid(false);
    // set_paid moved the date to now, so the March date has to be set again after it.
    source.set_time(OmDateSlot(at(2027, 3, 1)));
    const OmDateSlot slot(at(2027, 4, 1));
    OmDTransaction first;
    // The third argument is the number of the occurrence, counted from 0. Number 0 keeps the 10 of
    // side 1, and number 1 starts at 0.
    EXPECT_EQ(first.clone_repeat(source, OmDateSlot(at(2027, 3, 1)), 0, true), OmErrC_ok);
    OmDTransaction second;
    EXPECT_EQ(second.clone_repeat(source, slot, 1, true), OmErrC_ok);
    EXPECT_EQ(first.get_state(1), 10);
    EXPECT_EQ(second.get_state(1), 0);
    for (const OmDTransaction* copy : {&first, &second}) {
        EXPECT_EQ(copy->get_summary(), "Rent");
        EXPECT_EQ(copy->get_organisation(), "Landlord");
        EXPECT_EQ(copy->get_amount(), cents(90000));
        EXPECT_EQ(copy->get_frombudget(), 3);
        EXPECT_FALSE(copy->get_paid());
        EXPECT_EQ(copy->get_linked_repeat(), source.get_id());
        EXPECT_FALSE(copy->get_repeat().is_repeating()) << "copies do not repeat";
    }
    // The copy is dated by the slot passed in, not by the source's own date.
    EXPECT_EQ(second.get_time(), slot);
    EXPECT_EQ(second.get_transtype(), OmDTransaction::C_Income)
        << "the type is the copy's own, made by the caller";

    // The source moves on without its clearing: both the state and the time of side 1 are reset.
    EXPECT_EQ(source.complete_rollover(), OmErrC_ok);
    EXPECT_EQ(source.get_state(1), 0);
    EXPECT_TRUE(source.get_state_time(1).is_blank());
}

} // namespace
