// The finance recalculation: the repair after loading, the rollover of
// repeating transactions and its gate, duplicate removal, copies asked for,
// budget states, and the notifications read from the figures.
#include "financetest.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omnotifyitem.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace
{

// Each test sets the clock first, then builds accounts, budgets and transactions, recalculates and
// reads the stored figures. The clock has to come first because making the objects already starts
// a recalculation, and what counts as due depends on the time it sees.
class RecalcTest : public FinanceFixture
{
protected:
    int recalculate_at(OmDatabase::E_RecalcLevel level) { return m_ririz->recalculate(level); }
    // Every month on the 1st at midnight, from the given date.
    static void monthly(OmDTransaction& t)
    {
        // The day in the rule counts from 0, so D=0 is the 1st. The rule is parsed before
        // initialise ties it to the transaction.
        EXPECT_EQ(t.edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
        t.edit_repeat().initialise(&t);
    }
    // The live copies of a template, oldest first.
    std::vector<OmDTransaction*> copies_of(const OmDTransaction& t)
    {
        // The vector holds plain pointers to the finance object's own transactions, so it is good
        // only as long as that database is open.
        std::vector<OmDTransaction*> found;
        for (int i = 0; i < fin().get_ntransactions(); ++i) {
            OmDTransaction* c = fin().get_transaction_by_index(i);
            // A copy is known by its link to the template's id alone. Deleted transactions can
            // still be met in the container, so their state has to be checked too, or removed
            // duplicates would be counted as live.
            if (c->get_linked_repeat() == t.get_id() &&
                c->get_obj_state() != OmDBObject::E_StateDeleted) {
                found.push_back(c);
            }
        }
        // The container's order says nothing about dates, and the tests index the result by month.
        // Copies with equal dates keep their container order.
        std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
            return a->get_date() < b->get_date();
        });
        return found;
    }
};

TEST_F(RecalcTest, MonthlyTemplateRollsOverIntoLinkedCopies)
{
    set_now(ririz_clock_at(2027, 5, 15, 10, 0));
    OmDAccount* bank = account("Bank");
    OmDTransaction* rent =
        transaction(OmDTransaction::C_Expense, 50000, at(2027, 3, 1), bank->get_id());
    monthly(*rent);
    // The mark is set on the template before the rollover, to show where it goes: the copy of 1
    // March takes it over, while the later copies and the moved template start at 0.
    rent->set_state(bank->get_id(), OmDTransaction::E_Cleared, true);
    // Making the objects ran the first recalculation already: level 1 rolls
    // over.
    ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;

    const std::vector<OmDTransaction*> made = copies_of(*rent);
    ASSERT_EQ(made.size(), 3u);
    // On 15 May the occurrences of 1 March, 1 April and 1 May are due, so there are three copies,
    // and the template moves on to the first date still ahead, 1 June.
    const OmDate dates[] = {at(2027, 3, 1), at(2027, 4, 1), at(2027, 5, 1)};
    const int states[] = {10, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(made[k]->get_date(), dates[k]) << k;
        EXPECT_EQ(made[k]->get_state(bank->get_id()), states[k]) << k;
        EXPECT_EQ(made[k]->get_amount(), cents(50000));
        // A copy must not carry the rule itself, or it would roll over in its turn and multiply
        // the payments.
        EXPECT_FALSE(made[k]->get_repeat().is_repeating());
    }
    EXPECT_EQ(rent->get_date(), at(2027, 6, 1));
    EXPECT_EQ(rent->get_state(bank->get_id()), 0) << "the template starts uncleared";
    // The copies count; the template, dated after today, is upcoming.
    EXPECT_EQ(bank->get_balance(), cents(-150000));
    // Three copies of 500.00 make the balance of -1500.00. The upcoming figure holds only the
    // template's own 500.00 and is not added into the balance.
    EXPECT_EQ(bank->get_upcoming(), cents(-50000));

    // A second recalculation the same day makes nothing more.
    ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcAll), OmErrC_ok);
    // The template now stands at 1 June, after the clock, so nothing is due and the count stays at
    // three.
    EXPECT_EQ(copies_of(*rent).size(), 3u);
}

// A payment on the 29th, 30th or 31st falls on the last day of a shorter
// month, once a month, and back on its own day after it: no month is
// skipped, none gets two, and February does not pull the later months
// earlier.
TEST_F(RecalcTest, MonthlyOnALateDayFallsOnTheLastDayOfShortMonths)
{
    const auto last_day = [](int year, int month) {
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : days[month - 1];
    };
    // The clock stands on the 15th of now_month and each day lies after the 15th, so that month's
    // payment is still ahead. For {2027, 8, 31} the seven copies fall on 31 January, 28 February,
    // 31 March, 30 April, 31 May, 30 June and 31 July, and the template waits at 31 August. In
    // 2028 the February copy falls on the 29th.
    const struct {
        int year;
        int now_month;
        int day;
    } cases[] = {{2027, 8, 31}, {2028, 4, 31}, {2027, 6, 30}, {2027, 6, 29}, {2028, 5, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " day " + std::to_string(c.day));
        set_now(ririz_clock_at(c.year, c.now_month, 15, 10, 0));
        // The cases share one database, and templates of earlier cases may roll on as the clock
        // moves. The account name is therefore made from year and day, and copies_of looks only at
        // the template of the current case.
        OmDAccount* bank = account("Bank " + std::to_string(c.year) + "-" + std::to_string(c.day));
        OmDTransaction* rent =
            transaction(OmDTransaction::C_Expense, 100, at(c.year, 1, c.day), bank->get_id());
        // Every month on that day at midnight (the rule counts days from 0).
        EXPECT_EQ(rent->edit_repeat().from_string("T=4@N=1@D=" + std::to_string(c.day - 1) + ";"),
                  OmErrC_ok);
        rent->edit_repeat().initialise(rent);
        ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        const std::vector<OmDTransaction*> made = copies_of(*rent);
        // This has to be an assertion that stops the test, because the loop below indexes the
        // vector by month.
        ASSERT_EQ(made.size(), static_cast<std::size_t>(c.now_month - 1));
        for (int m = 1; m < c.now_month; ++m) {
            EXPECT_EQ(made[static_cast<std::size_t>(m - 1)]->get_date(),
                      at(c.year, m, std::min(c.day, last_day(c.year, m))))
                << "month " << m;
        }
        EXPECT_EQ(rent->get_date(),
                  at(c.year, c.now_month, std::min(c.day, last_day(c.year, c.now_month))));
    }
}

TEST_F(RecalcTest, RolloverGateAndTemplatesLeftAlone)
{
    set_now(ririz_clock_at(2027, 5, 15, 10, 0));
    OmDAccount* bank = account("Bank");
    OmDTransaction* future =
        transaction(OmDTransaction::C_Expense, 100, at(2027, 7, 1), bank->get_id());
    monthly(*future);
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_TRUE(copies_of(*future).empty()) << "a template dated later is not touched";
    EXPECT_EQ(future->get_date(), at(2027, 7, 1));

    // After the first rollover only level 1 rolls over.
    set_now(ririz_clock_at(2027, 8, 15, 10, 0));
    // Both 1 July and 1 August are past at this clock, so the empty result shows that the level
    // held the copies back and not the date. The next call, at the other level, then makes both at
    // once.
    ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_TRUE(copies_of(*future).empty());
    ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcAll), OmErrC_ok);
    EXPECT_EQ(copies_of(*future).size(), 2u) << "1 July and 1 August";
    EXPECT_EQ(future->get_date(), at(2027, 9, 1));
}

TEST_F(RecalcTest, DuplicatedCopiesAreRemovedOnce)
{
    set_now(ririz_clock_at(2027, 5, 15, 10, 0));
    OmDAccount* bank = account("Bank");
    // The template is dated 1 September, after the clock, so the recalculation makes no copies of
    // its own and those found at the end all come from the clone_repeat calls below.
    OmDTransaction* rent =
        transaction(OmDTransaction::C_Expense, 100, at(2027, 9, 1), bank->get_id());
    monthly(*rent);
    // Four copies share this slot. The first is kept, the second and fourth are deleted as its
    // duplicates, and the third stays because it is cleared. With the one on 1 March that leaves
    // three.
    const OmDateSlot slot(at(2027, 4, 1));
    std::vector<OmDTransaction*> made;
    for (int i = 0; i < 4; ++i) {
        OmDTransaction* c = nullptr;
        ASSERT_EQ(fin().create_transaction(c, OmDTransaction::C_Expense), OmErrC_ok);
        ASSERT_EQ(c->clone_repeat(*rent, slot, 1, true), OmErrC_ok);
        made.push_back(c);
    }
    // A cleared copy is never deleted; one on another slot is no duplicate.
    made[2]->set_state(bank->get_id(), OmDTransaction::E_Cleared, true);
    OmDTransaction* other = nullptr;
    ASSERT_EQ(fin().create_transaction(other, OmDTransaction::C_Expense), OmErrC_ok);
    ASSERT_EQ(other->clone_repeat(*rent, OmDateSlot(at(2027, 3, 1)), 1, true), OmErrC_ok);
    const int kept = made[0]->get_id();
    const int cleared = made[2]->get_id();
    const int otherId = other->get_id();

    ASSERT_EQ(recalculate_at(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    std::vector<int> live;
    for (OmDTransaction* c : copies_of(*rent)) {
        live.push_back(c->get_id());
    }
    // copies_of orders by date while the expected ids are listed by role, so both sides are sorted
    // to compare only which copies survived.
    std::sort(live.begin(), live.end());
    std::vector<int> expected{kept, cleared, otherId};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(live, expected);
    // Three surviving copies of 1.00 make -3.00. The template is still ahead and does not count
    // here.
    EXPECT_EQ(bank->get_balance(), cents(-300)) << "the deleted copies count nothing";
}

TEST_F(RecalcTest, InitialiseRepairsDatesAndMissingAccounts)
{
    OmDAccount* bank = account("Bank");
    // The last four arguments are from-account, to-account, from-budget and to-budget. Account 42
    // and budgets 43 and 42 do not exist. The number 42 stands for an account and for a budget at
    // once, so the two kinds have to be repaired apart from each other.
    OmDTransaction* t = transaction(OmDTransaction::C_AccountTransfer, 100, at(2027, 1, 2), 42,
                                    bank->get_id(), 43, 42);
    // This names the missing account 42 a second time. Both transactions must end up on one
    // replacement, not on one each.
    OmDTransaction* undated = transaction(OmDTransaction::C_Income, 100, at(2027, 1, 2), -1, 42);
    undated->set_time(OmDateSlot(OmDate::E_InitBlank));
    ASSERT_EQ(fin().initialise(), OmErrC_ok) << last_raised().text;

    OmDAccount* made = fin().get_account_by_name("Account ID 42");
    ASSERT_NE(made, nullptr);
    // The reference is compared with the id of the account that was made and not with 42, so the
    // test holds whichever id the replacement gets.
    EXPECT_EQ(t->get_fromaccount(), made->get_id());
    EXPECT_EQ(t->get_toaccount(), bank->get_id());
    EXPECT_EQ(undated->get_toaccount(), made->get_id());
    OmDBudget* b43 = fin().get_budget_by_name("Budget ID 43");
    OmDBudget* b42 = fin().get_budget_by_name("Budget ID 42");
    ASSERT_NE(b43, nullptr);
    ASSERT_NE(b42, nullptr);
    EXPECT_EQ(t->get_frombudget(), b43->get_id());
    EXPECT_EQ(t->get_tobudget(), b42->get_id());
    // A blank date is filled with the current time, while the dated transaction's slot is not
    // looked at here.
    EXPECT_EQ(undated->get_time(), OmDateSlot(OmDateUtils::now()));
    // Bank and the single replacement for 42 make two. Repairing per transaction would give three.
    EXPECT_EQ(fin().get_naccounts(), 2);
    // A second run finds nothing missing.
    ASSERT_EQ(fin().initialise(), OmErrC_ok);
    EXPECT_EQ(fin().get_naccounts(), 2);
    EXPECT_EQ(fin().get_nbudgets(), 2);
}

TEST_F(RecalcTest, GenerateSequenceMakesCopies)
{
    OmDAccount* bank = account("Bank");
    OmDTransaction* t =
        transaction(OmDTransaction::C_Income, 700, at(2027, 1, 2), -1, bank->get_id());
    // The count includes the transaction itself: 1 adds nothing, and 5 adds four copies to the
    // original.
    ASSERT_EQ(fin().generate_sequence(*t, 1, false, false), OmErrC_ok);
    EXPECT_EQ(fin().get_ntransactions(), 1);
    ASSERT_EQ(fin().generate_sequence(*t, 5, false, true), OmErrC_ok);
    ASSERT_EQ(fin().get_ntransactions(), 5);
    // The original stays at index 0, so the copies begin at 1.
    for (int i = 1; i < 5; ++i) {
        const OmDTransaction* c = fin().get_transaction_by_index(i);
        EXPECT_EQ(c->get_time(), t->get_time());
        // These copies share one date. With a link to a common template they would look like the
        // duplicates that a recalculation removes.
        EXPECT_EQ(c->get_linked_repeat(), -1);
        EXPECT_EQ(c->get_amount(), cents(700));
    }
}

// A sequence from the repeats: the transaction keeps its own date and the
// copies take the occurrences after it, each once, at the rule's time of day
// on the user's clock across the spring change; a transaction off the rule
// still gets the first occurrence after it.
TEST_F(RecalcTest, GenerateSequenceFromRepeatsStartsAfterTheTransaction)
{
    // Berlin's clocks go forward on 28 March 2027, between the weekly occurrences of 22 and 29
    // March. Those two are 167 hours apart and not 168, so adding a fixed week in seconds would
    // land at 20:00.
    omdatetest::TzScope berlin("Europe/Berlin");
    using D = std::vector<OmDate>;
    struct Case {
        const char* what;
        const char* rule;
        OmDate date;
        OmDate end;
        D copies;
    };
    // This hides the fixture's helper of the same name inside the test: it takes month, day and
    // hour of 2027 on the local clock.
    const auto at = [](int m, int d, int h) { return local_at(2027, m, d, h); };
    const char* const monthly = "T=4@N=1@D=0;";        // the 1st, at midnight
    // A is the time of day in seconds after midnight: 43200 / 3600 = 12, and 68400 / 3600 = 19 in
    // the weekly rule.
    const char* const noon = "T=4@N=1@D=0@A=43200;";   // the 1st, at 12:00
    const char* const weekly = "T=3@N=1@D=1@A=68400;"; // Mondays, at 19:00
    // An occurrence at the transaction's own moment is not repeated, but one later the same day
    // is: from 1 February 12:00 the noon rule starts on 1 March, from 09:00 it starts at 12:00
    // that day. The end is a limit too: 19 April 19:00 still fits before 23:00, and 26 April does
    // not.
    const Case cases[] = {
        {"at midnight, on the rule's day", monthly, at(2, 1, 12), at(6, 30, 0),
         D{at(3, 1, 0), at(4, 1, 0), at(5, 1, 0), at(6, 1, 0)}},
        {"at midnight, off the rule's day", monthly, at(2, 15, 12), at(6, 30, 0),
         D{at(3, 1, 0), at(4, 1, 0), at(5, 1, 0), at(6, 1, 0)}},
        {"at noon, on the rule's time", noon, at(2, 1, 12), at(6, 30, 0),
         D{at(3, 1, 12), at(4, 1, 12), at(5, 1, 12), at(6, 1, 12)}},
        {"at noon, before the rule's time", noon, at(2, 1, 9), at(4, 30, 0),
         D{at(2, 1, 12), at(3, 1, 12), at(4, 1, 12)}},
        {"weekly, on the rule's time", weekly, at(3, 22, 19), at(4, 19, 23),
         D{at(3, 29, 19), at(4, 5, 19), at(4, 12, 19), at(4, 19, 19)}},
        {"weekly, off the rule's day", weekly, at(3, 24, 19), at(4, 19, 23),
         D{at(3, 29, 19), at(4, 5, 19), at(4, 12, 19), at(4, 19, 19)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database for each case, since the loop below takes every live transaction other
        // than t for a copy.
        m_ririz = open_ririz();
        OmDAccount* bank = account("Bank");
        OmDTransaction* t = transaction(OmDTransaction::C_Expense, 50000, c.date, bank->get_id());
        ASSERT_EQ(t->edit_repeat().from_string(c.rule), OmErrC_ok);
        t->edit_repeat().set_range_end(c.end, true);
        ASSERT_EQ(t->edit_repeat().initialise(t), OmErrC_ok);
        // Ten is more than any case has occurrences before its end date, so here the range end
        // decides how many copies are made.
        ASSERT_EQ(fin().generate_sequence(*t, 10, true, true), OmErrC_ok) << last_raised().text;
        // The rule is spent once the sequence exists. If it stayed, a later rollover could make
        // the same payments again.
        EXPECT_FALSE(t->get_repeat().is_repeating());
        EXPECT_EQ(t->get_date().get_time_t(), c.date.get_time_t());
        // Instants are compared and not wall-clock fields, so a copy shifted by an hour at the
        // clock change shows up as different.
        std::vector<std::int64_t> seen;
        for (int i = 0; i < fin().get_ntransactions(); ++i) {
            const OmDTransaction* copy = fin().get_transaction_by_index(i);
            if (copy != t && copy->get_obj_state() != OmDBObject::E_StateDeleted) {
                seen.push_back(copy->get_date().get_time_t());
            }
        }
        std::sort(seen.begin(), seen.end());
        std::vector<std::int64_t> want;
        for (const OmDate& d : c.copies) {
            want.push_back(d.get_time_t());
        }
        EXPECT_EQ(seen, want);
    }
}

// The budget's interval walk and grading, with a monthly budget whose
// income and spending are booked on its to- and from-side.
TEST_F(RecalcTest, BudgetStates)
{
    struct Case {
        const char* note;
        long long limit;
        int interval;
        std::vector<std::pair<int, long long>> amounts; // day of May, signed cents
        // At 4 May 12:00 only 3.5 of 31 days have passed, but at least a fifth is counted. So 15
        // projects to 75, under the limit of 100, and 25 projects to 125, which gives 30 + 40 x 25
        // / 100 = 40. With 150 planned on top of 10 the total is 160: 30 + 40 x 60 / 100 = 54. The
        // projected grade stops at 70, and 100 is given only when the amount so far is past the
        // limit. Without an interval the state is -1.
        int state;
    } const cases[] = {
        {"no interval", 10000, 0, {}, -1},
        {"nothing spent", 10000, 13, {}, 0},
        {"15 in the first fifth projects 75", 10000, 13, {{2, 1500}}, 0},
        {"25 in the first fifth projects 125", 10000, 13, {{2, 2500}}, 40},
        {"planned past the limit", 10000, 13, {{2, 1000}, {20, 15000}}, 54},
        {"exactly the limit is not over", 10000, 13, {{2, 10000}}, 70},
        {"over the limit so far", 10000, 13, {{2, 10001}}, 100},
        {"limit 0 counts as 1.00", 0, 13, {{2, 101}}, 100},
        {"negative limit turns the signs", -50000, 13, {{2, -60000}}, 100},
        {"negative limit, money in", -50000, 13, {{2, 60000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The old database is destroyed before the next one opens, and pointers from the previous
        // case end with it.
        m_ririz.reset();
        m_ririz = open_ririz();
        set_now(ririz_clock_at(2027, 5, 4, 12, 0));
        OmDBudget* food = budget("Food");
        food->set_interval(c.interval);
        food->set_start(at(2027, 3, 1));
        food->set_limit(cents(c.limit));
        for (const auto& [day, amount] : c.amounts) {
            // Transactions take a positive amount, so the sign is expressed by the side: positive
            // values go to the budget's to-side, negative ones to its from-side.
            if (amount >= 0) {
                transaction(OmDTransaction::C_Income, amount, at(2027, 5, day), -1, -1, -1,
                            food->get_id());
            } else {
                transaction(OmDTransaction::C_Expense, -amount, at(2027, 5, day), -1, -1,
                            food->get_id());
            }
        }
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(food->get_state(), c.state);
        if (c.interval != 0) {
            // The start is stored back: from 1 March it takes two monthly steps to the interval
            // that holds 4 May.
            EXPECT_EQ(food->get_start(), at(2027, 5, 1)) << "moved onto the current interval";
            EXPECT_EQ(food->get_current_interval(), OmDateSlot(at(2027, 5, 1), at(2027, 6, 1)));
        }
    }
}

TEST_F(RecalcTest, BudgetStartsWalkBothWaysAndBlankStartsStop)
{
    set_now(ririz_clock_at(2027, 5, 2, 12, 0));
    OmDBudget* food = budget("Food");
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(at(2027, 3, 15));
    ASSERT_EQ(food->calculate_state(*m_ririz), OmErrC_ok);
    // The walk stops at the last start not after the clock: from 15 March to 15 April, as 15 May
    // is still ahead of 2 May.
    EXPECT_EQ(food->get_start(), at(2027, 4, 15));
    EXPECT_EQ(food->get_current_interval(), OmDateSlot(at(2027, 4, 15), at(2027, 5, 15)));

    food->set_start(at(2028, 1, 15));
    ASSERT_EQ(food->calculate_state(*m_ririz), OmErrC_ok);
    // Nine monthly steps back from 15 January 2028 reach the same interval, so the result does not
    // depend on the side the start was on.
    EXPECT_EQ(food->get_start(), at(2027, 4, 15)) << "a later start walks back";

    // Weekly, two at a time.
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Weeks, 2));
    food->set_start(at(2027, 4, 1));
    ASSERT_EQ(food->calculate_state(*m_ririz), OmErrC_ok);
    // Steps of fourteen days lead from 1 April over 15 April to 29 April. The next, 13 May, would
    // pass the clock.
    EXPECT_EQ(food->get_start(), at(2027, 4, 29));

    // A blank start with an interval has nothing to walk from.
    food->set_start(OmDate::C_Blank);
    // The call still succeeds. The budget is left ungraded with -1, and the start stays blank
    // instead of being filled with today.
    ASSERT_EQ(food->calculate_state(*m_ririz), OmErrC_ok);
    EXPECT_EQ(food->get_state(), -1);
    EXPECT_TRUE(food->get_start().is_blank());
}

TEST_F(RecalcTest, NotificationTexts)
{
    set_now(ririz_clock_at(2027, 5, 4, 12, 0));
    // The currency symbol is process-wide: put back however the test ends.
    struct Currency {
        // Member initialisers run before the constructor's body, so this holds the earlier symbol
        // before "$" replaces it.
        std::string saved = omlocale()->get_currency();
        Currency() { omlocale()->set_currency("$"); }
        ~Currency() { omlocale()->set_currency(saved); }
    } currency;
    OmDAccount* cheque = account("Cheque");
    cheque->set_limit(cents(-50000));
    cheque->set_warning(cents(10000));
    OmDAccount* closed = account("Old");
    closed->set_limit(cents(100));
    // Its balance of 0 is below the limit of 1.00, so only the closed mark keeps it out of the
    // list.
    closed->set_isclosed(true);
    OmDAccount* savings = account("Savings");
    OmDBudget* food = budget("Food");
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(at(2027, 5, 1));
    food->set_limit(cents(40000));

    transaction(OmDTransaction::C_Expense, 60000, at(2027, 5, 1), cheque->get_id());
    OmDTransaction* planned =
        transaction(OmDTransaction::C_Income, 20000, at(2027, 5, 3), -1, savings->get_id());
    planned->set_summary("Salary");
    planned->set_state(savings->get_id(), OmDTransaction::E_Planned, true);
    planned->set_paid(false);
    planned->set_time(OmDateSlot(at(2027, 5, 3)));
    OmDTransaction* later =
        transaction(OmDTransaction::C_Expense, 100, at(2027, 5, 11, 15), cheque->get_id());
    later->set_summary("Phone");
    later->set_paid(false);
    later->set_time(OmDateSlot(at(2027, 5, 11, 15)));
    // Planned for the day after the clock's, it must not give a notification yet.
    OmDTransaction* tomorrow =
        transaction(OmDTransaction::C_Expense, 100, at(2027, 5, 5), cheque->get_id());
    tomorrow->set_state(cheque->get_id(), OmDTransaction::E_Planned, true);
    transaction(OmDTransaction::C_Income, 45000, at(2027, 5, 2), -1, -1, -1, food->get_id());
    // Savings has no limit set, which counts as 0. It is not below that today, but 200.00 in and
    // 300.00 out on 20 May lead to -100.00, hence "will be below".
    transaction(OmDTransaction::C_Expense, 30000, at(2027, 5, 20), savings->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);

    struct Expected {
        std::string text;
        int scheme;
        double priority;
        OmDate time;
    } const expected[] = {
        {"Planned transaction Salary scheduled today.", 700, 50, OmDate::C_Blank},
        {"Pay Salary today.", 701, 200, OmDate::C_Blank},
        {"Pay Phone today.", 701, 200, at(2027, 5, 11)},
        {"Account Cheque is below $-500.00", 710, 100, OmDate::C_Blank},
        {"Account Savings will be below $0.00", 720, 10, OmDate::C_Blank},
        {"Budget Food is above $400.00", 730, 40, OmDate::C_Blank},
    };
    const OmPtrArray<OmNotifyItem> items = fin().generate_notify();
    // The order is part of what is checked: transactions first, then accounts, then budgets. The
    // size must match before the loop may index the expected table.
    ASSERT_EQ(items.size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(items[i]->get_message(), expected[i].text);
        EXPECT_EQ(items[i]->get_scheme(), expected[i].scheme);
        EXPECT_EQ(items[i]->get_priority(), expected[i].priority);
        EXPECT_EQ(items[i]->get_schedule(), expected[i].time);
    }
}

// Every kind of notification, each at most once per object, in both zones:
// the day before the spring clock change in Berlin, a payment due on the
// changing day waits for that day's first moment.
class NotifyZoneTest : public RecalcTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // A wall-clock time of the zone in force, as the screens make them.
    static OmDate wall(int year, int month, int day, int hour = 0, int minute = 0)
    {
        // The date constructor counts months and days from 0, so 28 March is passed as month 2,
        // day 27.
        return OmDate(year, month - 1, day - 1, hour, minute, 0, 0, OmDate::C_LocalTime);
    }
};

TEST_P(NotifyZoneTest, EveryKindOnceAndPaymentsWaitForTheirDay)
{
    const omdatetest::TzScope tz(GetParam());
    // The locale's zone is shared by the whole process, so it is kept here and put back at the end
    // of the test.
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    struct Currency {
        std::string saved = omlocale()->get_currency();
        Currency() { omlocale()->set_currency("$"); }
        ~Currency() { omlocale()->set_currency(saved); }
    } currency;
    set_now(omdatetest::local_clock(2027, 3, 27, 12, 0));
    using T = OmDTransaction;

    OmDAccount* warned = account("Warned"); // below its warning only
    warned->set_limit(cents(-50000));
    warned->set_warning(cents(10000));
    // Its balance of -50.00 is under the limit of -10.00 and under the warning of 0. Only the
    // limit is reported, not both.
    OmDAccount* both = account("Both"); // below warning and limit
    both->set_limit(cents(-1000));
    both->set_warning(cents(0));
    OmDAccount* closed = account("Closed");
    closed->set_limit(cents(100));
    OmDAccount* fine = account("Fine");
    OmDBudget* food = budget("Food"); // 390 spent of 400 by the 27th of 31
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(wall(2027, 3, 1));
    food->set_limit(cents(-40000)); // money spent counts against it
    OmDBudget* fun = budget("Fun"); // nothing spent
    fun->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    fun->set_start(wall(2027, 3, 1));
    fun->set_limit(cents(-20000));

    transaction(T::C_Expense, 500, wall(2027, 3, 2), warned->get_id());
    transaction(T::C_Expense, 5000, wall(2027, 3, 2), both->get_id());
    transaction(T::C_Expense, 500, wall(2027, 3, 2), closed->get_id());
    transaction(T::C_Income, 100000, wall(2027, 3, 2), -1, fine->get_id());
    transaction(T::C_Expense, 39000, wall(2027, 3, 3), fine->get_id(), -1, food->get_id());
    T* yesterday = transaction(T::C_Expense, 100, wall(2027, 3, 26, 18), fine->get_id());
    yesterday->set_summary("Yesterday");
    yesterday->set_state(fine->get_id(), T::E_Planned, true);
    // This lies just 13 hours after the clock and gives nothing, while the one at 23:30 today is
    // reported. The calendar day decides, not the distance in hours.
    T* tomorrow = transaction(T::C_Expense, 100, wall(2027, 3, 28, 1), fine->get_id());
    tomorrow->set_summary("Tomorrow");
    tomorrow->set_state(fine->get_id(), T::E_Planned, true);
    T* today = transaction(T::C_Expense, 100, wall(2027, 3, 27, 23, 30), fine->get_id());
    today->set_summary("Today");
    today->set_state(fine->get_id(), T::E_Planned, true);
    today->set_paid(false);
    today->set_time(OmDateSlot(wall(2027, 3, 27, 23, 30)));
    // In Berlin 10:00 on this day is only nine hours after midnight. Taking ten hours off would
    // give 23:00 the evening before, so the schedule has to come from the calendar day.
    T* due = transaction(T::C_Expense, 100, wall(2027, 3, 28, 10), fine->get_id());
    due->set_summary("Due");
    due->set_paid(false);
    due->set_time(OmDateSlot(wall(2027, 3, 28, 10)));
    // With a blank date the planned state gives no notification, but the unpaid mark does, and
    // with no day to wait for.
    T* undated = transaction(T::C_Expense, 100, wall(2027, 3, 2), fine->get_id());
    undated->set_summary("Undated");
    undated->set_state(fine->get_id(), T::E_Planned, true);
    undated->set_paid(false);
    undated->set_time(OmDateSlot(OmDate::E_InitBlank));
    closed->set_isclosed(true);
    ASSERT_EQ(recalculate(), OmErrC_ok);
    ASSERT_TRUE(warned->is_below_warning() && !warned->is_below_limit());
    ASSERT_TRUE(both->is_below_limit() && both->is_below_warning());
    // 390 / (26.5 / 31) is about 456.2, so the grade is 30 + 40 x 56.2 / 400 = 35.6, cut to 35.
    // The hour missing from Berlin's March changes only the decimals, so both zones give the same
    // state.
    ASSERT_EQ(food->get_state(), 35) << "30 + 40 x (390 / (26.5 / 31) - 400) / 400";
    ASSERT_EQ(fun->get_state(), 0);

    const struct {
        std::string text;
        int object;
        int scheme;
        double priority;
        OmDate time;
    } expected[] = {
        {"Planned transaction Yesterday scheduled today.", yesterday->get_id(), 700, 50,
         OmDate::C_Blank},
        {"Planned transaction Today scheduled today.", today->get_id(), 700, 50, OmDate::C_Blank},
        {"Pay Today today.", today->get_id(), 701, 200, OmDate::C_Blank},
        {"Pay Due today.", due->get_id(), 701, 200, wall(2027, 3, 28)},
        {"Pay Undated today.", undated->get_id(), 701, 200, OmDate::C_Blank},
        {"Account Warned is below $100.00", warned->get_id(), 720, 40, OmDate::C_Blank},
        {"Account Both is below $-10.00", both->get_id(), 710, 100, OmDate::C_Blank},
        {"Budget Food may go above $400.00", food->get_id(), 740, 5, OmDate::C_Blank},
    };
    const OmPtrArray<OmNotifyItem> items = fin().generate_notify();
    ASSERT_EQ(items.size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(items[i]->get_message(), expected[i].text);
        // The number in the id ties each message to its object, so a right text raised for the
        // wrong object would fail.
        EXPECT_EQ(items[i]->get_object_id(), OmId(expected[i].object, -1, -1));
        EXPECT_EQ(items[i]->get_scheme(), expected[i].scheme);
        EXPECT_EQ(items[i]->get_priority(), expected[i].priority);
        EXPECT_EQ(items[i]->get_schedule(), expected[i].time);
    }
    // The payment's day began at local midnight, an hour before the clocks
    // went forward in Berlin.
    EXPECT_EQ(items[3]->get_schedule().to_string("%H:%M"), "00:00");
    omlocale()->set_timezone(zone);
}

// UTC has no clock change and serves as the plain case, with the same expectations as Berlin.
INSTANTIATE_TEST_SUITE_P(Zones, NotifyZoneTest, ::testing::Values("UTC", "Europe/Berlin"));

} // namespace
