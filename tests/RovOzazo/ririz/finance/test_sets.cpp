// Transaction sets: the split into a stable and an unstable part, when the
// stable part is kept and when it must go, the figures, the list queries and
// their order, and the range options of the account and budget lists.
#include "financetest.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace
{

// These tests fill OmDTransactionSet objects with transactions on account 7 and check what comes
// back. The usual path is to make transactions with add(), pass them through refill(), which
// clears, adds and finalises, and then read the split, the figures or a query result. Figures and
// split are read after finalise(). The sets hold plain pointers to transactions that the fixture
// owns, so a transaction can be changed between two refills to see whether the set notices. The
// last tests turn history and future expressions into option texts and date ranges, with the clock
// and time zone under control.
constexpr int C_Account = 7;

// Owns the transactions that the sets point to. A set must not be used after m_owned is cleared.
class SetTest : public RirizFixture
{
protected:
    // A transaction into the account, dated, with its side's state.
    OmDTransaction* add(const OmDate& date, int state, long long amount = 100)
    {
        auto t = std::make_unique<OmDTransaction>(OmDTransaction::C_Income);
        t->set_toaccount(C_Account);
        t->set_amount(cents(amount));
        t->set_time(OmDateSlot(date));
        // set_state() finds the side by account id, so the account has to be set first. State 0 is
        // left as the constructor made it.
        if (state != 0) {
            t->set_state(C_Account, state, true);
        }
        // The vector may move its unique_ptrs as it grows, but the transactions stay where they
        // are, so the pointer returned here holds until m_owned is cleared.
        m_owned.push_back(std::move(t));
        return m_owned.back().get();
    }
    // What a recalculation does with the set: reset, add every transaction
    // in order, finalise.
    void refill(OmDTransactionSet& set, const std::vector<OmDTransaction*>& list)
    {
        // With false, the set may still reuse its stable part: in
        // KeepsAnUnchangedStablePartAndRebuildsAChangedOne the order made by a query outlasts this
        // call.
        set.clear_cache(false);
        for (OmDTransaction* t : list) {
            set.add(t);
        }
        // The cut-off is the end of the present day by the test clock, so a test that calls
        // set_now() first also moves the line between balance and upcoming.
        EXPECT_EQ(set.finalise(C_Account, OmDateUtils::end_day(OmDateUtils::now()),
                               OmDateSlot(OmDate::E_InitBlank)),
                  OmErrC_ok);
    }
    // Covers from up to but not including to, in the order the set stores its entries. With two
    // stable entries out of five, 0 to 2 is the stable part and 2 to 5 the rest.
    static std::vector<OmDate> dates(const OmDTransactionSet& set, int from, int to)
    {
        std::vector<OmDate> out;
        for (int i = from; i < to; ++i) {
            out.push_back(set.get_transactions()[i]->get_date());
        }
        return out;
    }
    static OmDate march(int day, int hour = 0) { return at(2027, 3, day, hour); }

    std::vector<std::unique_ptr<OmDTransaction>> m_owned;
};

TEST_F(SetTest, SplitsTheOldestLockedRunIntoTheStablePart)
{
    OmDTransactionSet set;
    // State 20 is locked. The earliest entry that is not locked is 7 March, which becomes the
    // boundary. 1 and 5 March lie before it and are stable; 9 March is locked too but comes later,
    // so it stays unstable.
    refill(set, {add(march(9), 20), add(march(1), 20), add(march(7), 0), add(march(5), 20),
                 add(march(12), 10)});
    EXPECT_EQ(set.get_stable_date(), march(7));
    ASSERT_EQ(set.get_stable_count(), 2);
    EXPECT_EQ(dates(set, 0, 2), (std::vector<OmDate>{march(1), march(5)}));
    EXPECT_EQ(dates(set, 2, 5), (std::vector<OmDate>{march(9), march(7), march(12)}))
        << "the unstable part in the order added";

    OmDTransactionSet all;
    refill(all, {add(march(9, 10), 20), add(march(1), 20), add(march(5), 20)});
    // With no open entry the boundary falls just past the latest locked one, so that entry, at
    // 10:00 on 9 March, still counts as stable.
    EXPECT_EQ(all.get_stable_date(), march(9, 10) + OmDuration(1));
    EXPECT_EQ(all.get_stable_count(), 3);
}

TEST_F(SetTest, KeepsAnUnchangedStablePartAndRebuildsAChangedOne)
{
    // Added out of date order: a rebuilt stable part is in the order added,
    // a kept one in the order a query sorted it into.
    OmDTransaction* b = add(march(5), 20);
    OmDTransaction* a = add(march(1), 20);
    OmDTransaction* open = add(march(7), 0);
    OmDTransaction* late = add(march(12), 0);
    OmDTransactionSet set;
    refill(set, {b, a, open, late});
    EXPECT_EQ(dates(set, 0, 2), (std::vector<OmDate>{march(5), march(1)}));
    OmPtrArray<OmDTransaction> out(false);
    // Besides filling out, this query sorts the set's own stable part by date, which is what the
    // next refill is checked against.
    ASSERT_EQ(
        set.query(0, 20, 0, 0, OmDateSlot(OmDate::E_InitBlank), out, OmDTransactionSet::E_SortDate),
        OmErrC_ok);
    EXPECT_EQ(out.elements(), (std::vector<OmDTransaction*>{a, b, open, late}));

    // The same transactions again: the sorted stable part stays.
    refill(set, {b, a, open, late});
    EXPECT_EQ(set.get_stable_count(), 2);
    EXPECT_EQ(dates(set, 0, 2), (std::vector<OmDate>{march(1), march(5)}));

    // An open transaction dated before the boundary moves it: rebuilt.
    OmDTransaction* early = add(march(3), 0);
    // The boundary goes back from 7 to 3 March. Only a, on 1 March, is still before it; b, on 5
    // March, is locked but drops into the unstable part.
    refill(set, {b, a, open, late, early});
    EXPECT_EQ(set.get_stable_date(), march(3));
    EXPECT_EQ(set.get_stable_count(), 1);
    EXPECT_EQ(set.get_transactions().size(), 5);
}

// A stable part that would otherwise keep a transaction that changed
// without moving the boundary: every case must give the figures of a set
// made afresh from the same transactions.
TEST_F(SetTest, StablePartNeverHoldsStaleEntries)
{
    struct Case {
        const char* note;
        // A plain function pointer is enough because the lambdas capture nothing; they work
        // through the list and the spare transaction passed in.
        void (*change)(std::vector<OmDTransaction*>& list, OmDTransaction* spare);
    } const cases[] = {
        {"a locked stable transaction is unlocked and moved after the boundary",
         [](std::vector<OmDTransaction*>& list, OmDTransaction*) {
             // The entry on 7 March is still the earliest open one, so the boundary does not move
             // and cannot reveal that this entry has left the stable part.
             list[0]->set_state(C_Account, 0, true);
             list[0]->set_time(OmDateSlot(at(2027, 3, 20)));
         }},
        {"a stable transaction moves within the stable part",
         [](std::vector<OmDTransaction*>& list, OmDTransaction*) {
             // From 1 to 6 March: still before the boundary on 7 March, but now after the entry of
             // 5 March, so only the order changes.
             list[0]->set_time(OmDateSlot(at(2027, 3, 6)));
         }},
        {"a stable transaction goes away",
         [](std::vector<OmDTransaction*>& list, OmDTransaction*) { list.erase(list.begin()); }},
        {"a locked transaction comes new before the boundary",
         [](std::vector<OmDTransaction*>& list, OmDTransaction* spare) {
             list.insert(list.begin() + 1, spare);
         }},
        {"a stable transaction changes its amount",
         [](std::vector<OmDTransaction*>& list, OmDTransaction*) {
             // Dates, states and the number of entries stay the same here; only the sums can show
             // the change from 200 to 777.
             list[1]->set_amount(cents(777));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_owned.clear();
        // Each amount is double the one before, up to 1600 for the spare, so any mix of these
        // entries has its own sum and a lost or extra one cannot cancel out.
        std::vector<OmDTransaction*> list = {add(march(1), 20, 100), add(march(5), 20, 200),
                                             add(march(7), 0, 400), add(march(12), 10, 800)};
        // Made for every case, but it enters the list only in the case that inserts it.
        OmDTransaction* spare = add(march(2), 20, 1600);
        OmDTransactionSet set;
        refill(set, list);
        c.change(list, spare);
        refill(set, list);
        // This set has no earlier stable part to reuse, so its result is the reference.
        OmDTransactionSet fresh;
        refill(fresh, list);
        EXPECT_EQ(set.get_balance(), fresh.get_balance());
        EXPECT_EQ(set.get_cleared(), fresh.get_cleared());
        EXPECT_EQ(set.get_transactions().size(), static_cast<int>(list.size()));
        OmPtrArray<OmDTransaction> kept(false);
        OmPtrArray<OmDTransaction> made(false);
        const OmDateSlot none(OmDate::E_InitBlank);
        set.query(0, 20, 0, 0, none, kept, OmDTransactionSet::E_SortDate);
        fresh.query(0, 20, 0, 0, none, made, OmDTransactionSet::E_SortDate);
        EXPECT_EQ(kept.elements(), made.elements());
    }
}

TEST_F(SetTest, FinaliseComputesTheFourFigures)
{
    // With the clock on 10 March, the entries of 1 to 3 March are past and the one of 20 March is
    // still to come.
    set_now(ririz_clock_at(2027, 3, 10, 9, 0));
    const OmDate cutoff = OmDateUtils::end_day(OmDateUtils::now());
    OmDTransactionSet set;
    OmDTransaction* in = add(march(1), 10, 10000);
    OmDTransaction* out = add(march(2), 0, 2500);
    // add() makes income into the account, so this one is turned round: the account becomes the
    // paying side and the amount counts as minus 2500.
    out->set_toaccount(-1);
    out->set_fromaccount(C_Account);
    out->set_state(C_Account, 20, true); // the state goes with the side
    OmDTransaction* atCutoff = add(march(1), 0, 100);
    atCutoff->set_time(OmDateSlot(cutoff));
    OmDTransaction* future = add(march(20), 0, 5000);
    OmDTransaction* other = add(march(3), 0, 999);
    other->set_toaccount(99); // names no side of the account: counts nothing
    for (OmDTransaction* t : {in, out, atCutoff, future, other}) {
        set.add(t);
    }
    const OmDateSlot breakdown(march(2), march(20));
    ASSERT_EQ(set.finalise(C_Account, cutoff, breakdown), OmErrC_ok);
    // Only in and out are dated before the cut-off: 10000 - 2500 = 7500. The 999 of other is past
    // as well but belongs to account 99.
    EXPECT_EQ(set.get_balance(), cents(10000 - 2500));
    EXPECT_EQ(set.get_upcoming(), cents(100 + 5000)) << "the cut-off moment counts as upcoming";
    // The slot runs from 2 to 20 March, so in, on 1 March, is left out, while out and future sit
    // exactly on its ends and count: -2500 + 100 + 5000 = 2600.
    EXPECT_EQ(set.get_breakdown(), cents(-2500 + 100 + 5000)) << "ends inclusive";
    // State 10 and state 20 both count as cleared here.
    EXPECT_EQ(set.get_cleared(), cents(10000 - 2500));
    EXPECT_EQ(set.get_set_id(), C_Account);
}

TEST_F(SetTest, QueryBoundsAndOrders)
{
    OmDTransactionSet set;
    OmDTransaction* a = add(march(1), 20);
    OmDTransaction* b = add(march(8), 10);
    OmDTransaction* c = add(march(8), 10);
    OmDTransaction* d = add(march(4), 0);
    OmDTransaction* e = add(march(25), 5);
    refill(set, {a, b, c, d, e});
    const OmDateSlot none(OmDate::E_InitBlank);
    const OmDateSlot early(march(1), march(10));
    struct Case {
        // An entry is listed if its state lies in anyLow to anyHigh, whatever its date, or if its
        // state lies in datedLow to datedHigh and its date in the slot. Bounds are inclusive. A
        // blank slot switches the second test off: in the last case d has state 0, which fits 0 to
        // 0, yet nothing is listed.
        int anyLow, anyHigh, datedLow, datedHigh;
        OmDateSlot slot;
        std::vector<OmDTransaction*> expected;
    } const cases[] = {
        {0, 20, 0, 0, none, {a, d, b, c, e}},   {0, 5, 0, 0, none, {d, e}},
        {0, 5, 10, 20, early, {a, d, b, c, e}}, {0, 0, 10, 20, early, {a, d, b, c}},
        {0, 0, 20, 20, early, {a, d}},          {11, 19, 0, 0, none, {}},
    };
    for (const Case& k : cases) {
        OmPtrArray<OmDTransaction> out(false);
        ASSERT_EQ(set.query(k.anyLow, k.anyHigh, k.datedLow, k.datedHigh, k.slot, out,
                            OmDTransactionSet::E_SortDate),
                  OmErrC_ok);
        EXPECT_EQ(out.elements(), k.expected);
    }
    // By clear time: b was cleared after c, equal times keep date order.
    set_now(ririz_clock_at(2027, 3, 20, 9, 0));
    // The state is already 10; setting it again with true records the present time as the clear
    // time, so the clock has to be moved before each of the two calls.
    c->set_state(C_Account, 10, true);
    set_now(ririz_clock_at(2027, 3, 21, 9, 0));
    b->set_state(C_Account, 10, true);
    // The comparison by clear time is given no account, so it takes the id from this static. It is
    // set back to -1 below so that later sorts do not inherit it.
    OmDTransaction::g_clearSortID = C_Account;
    OmPtrArray<OmDTransaction> out(false);
    ASSERT_EQ(set.query(10, 10, 0, 0, none, out, OmDTransactionSet::E_SortCleared), OmErrC_ok);
    EXPECT_EQ(out.elements(), (std::vector<OmDTransaction*>{c, b}));
    OmDTransaction::g_clearSortID = -1;

    OmPtrArray<OmDTransaction> owning(true);
    // Entries in a set belong to someone else, so a result array that manages its elements is
    // refused with an error.
    EXPECT_NE(set.query(0, 20, 0, 0, none, owning, OmDTransactionSet::E_SortDate), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Array is managed, should not be managed...");
}

// The set's sort must give exactly what the pointer array's binary insertion
// sort followed by a reverse gives, ties included.
TEST_F(SetTest, SortGivesTheOrderOfInsertionSortAndReverse)
{
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(106);
    for (int round = 0; round < 50; ++round) {
        m_owned.clear();
        const int n = 1 + static_cast<int>(random() % 300);
        OmPtrArray<OmDTransaction> ours(false);
        OmPtrArray<OmDTransaction> theirs(false);
        for (int i = 0; i < n; ++i) {
            // Few distinct dates, some blank: many ties.
            OmDTransaction* t = add(march(1 + static_cast<int>(random() % 5)), 0);
            if (random() % 10 == 0) {
                t->set_time(OmDateSlot(OmDate::C_Blank));
            }
            ours.push_back(t);
            theirs.push_back(t);
        }
        // Always a valid start, 0 to n - 1. The whole arrays are compared afterwards, so the
        // elements before first must match as well.
        const int first = static_cast<int>(random() % static_cast<unsigned>(n));
        ASSERT_EQ(OmDTransactionSet::sort_range(ours, &OmDTransaction::compare_date, first, -1),
                  OmErrC_ok);
        theirs.sort([](OmDTransaction& a,
                       OmDTransaction& b) { return OmDTransaction::compare_date(a, b) ? 1 : 0; },
                    first, -1);
        // The reverse also turns round the order of equal dates, so a sort that is right only for
        // distinct dates would not match.
        theirs.reverse(first, -1);
        ASSERT_EQ(ours.elements(), theirs.elements()) << "round " << round;
    }
    OmPtrArray<OmDTransaction> two(false);
    two.push_back(add(march(1), 0));
    two.push_back(add(march(2), 0));
    // Index 2 in an array of two is one past the end: a start equal to the size is an error, not
    // an empty range.
    EXPECT_NE(OmDTransactionSet::sort_range(two, &OmDTransaction::compare_date, 2, -1), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Element 2 out of bounds (2 items)");
    EXPECT_NE(OmDTransactionSet::sort_range(two, nullptr, 0, -1), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Null function pointer");
}

TEST_F(SetTest, AddingNothingIsRefused)
{
    OmDTransactionSet set;
    // The call reports success even though the assertion is raised, so the return value alone does
    // not tell a caller that nothing was added.
    EXPECT_EQ(set.add(nullptr), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Assertion Failed: nentry != nullptr");
    set.finalise(-1, OmDateUtils::now(), OmDateSlot(OmDate::E_InitBlank));
    EXPECT_EQ(set.get_transactions().size(), 0);
}

TEST_F(SetTest, CopiesShareTheTransactions)
{
    OmDTransactionSet set;
    refill(set, {add(march(1), 20), add(march(3), 0)});
    OmDTransactionSet copy(set);
    EXPECT_TRUE(copy == set);
    // Compares pointers, not contents: a copied set refers to the same transactions and depends on
    // the same owner keeping them alive.
    EXPECT_EQ(copy.get_transactions()[0], set.get_transactions()[0]);
    EXPECT_EQ(copy.get_balance(), set.get_balance());
}

TEST_F(SetTest, RangeOptions)
{
    using S = OmDTransactionSet;
    EXPECT_EQ(S::history_to_desc("+-1 Year"), "History: 1 Year");
    EXPECT_EQ(S::history_to_exp("History: This Year"), "1-Jan");
    // Text that matches no known choice comes back unchanged, so a custom expression survives the
    // conversion.
    EXPECT_EQ(S::history_to_exp("+-2 Month"), "+-2 Month");
    EXPECT_EQ(S::future_to_desc("@NoFuture"), "Future: Current Only");
    EXPECT_EQ(S::future_to_exp("Future: Next Repeat"), "");
    const std::vector<std::string> eight = {
        "History: New Only",     "History: 1 Month", "History: This Month", "History: 3 Months",
        "History: This Quarter", "History: 1 Year",  "History: This Year",  "History: All"};
    EXPECT_EQ(S::history_options("1st"), eight);
    std::vector<std::string> custom = eight;
    // A custom expression is added as a ninth entry in its raw form, while a known one such as
    // "1st" is already covered by the eight.
    custom.push_back("+-2 Month");
    EXPECT_EQ(S::history_options("+-2 Month"), custom);
    EXPECT_EQ(S::future_options(""),
              (std::vector<std::string>{"Future: Current Only", "Future: Next Repeat"}));
}

TEST_F(SetTest, HistoryToRange)
{
    const OmDate zero = OmDateUtils::zero_date();
    const OmDate todayEnd = OmDateUtils::end_day(OmDateUtils::now());
    // The same three variables go through all the calls, so each call has to overwrite what the
    // one before left in them.
    OmDateSlot range;
    OmDateSlot carried;
    int state = 0;
    OmDTransactionSet::history_to_range("@All", "@NoFuture", range, state, carried);
    EXPECT_EQ(state, 20);
    EXPECT_EQ(range, OmDateSlot(zero, todayEnd));
    // With the whole history in range nothing is left to carry over, and the slot shrinks to the
    // shortest stretch at the zero date.
    EXPECT_EQ(carried, OmDateSlot(zero, zero + OmDuration(1)));

    OmDTransactionSet::history_to_range("", "", range, state, carried);
    EXPECT_EQ(state, 10);
    EXPECT_EQ(range, OmDateSlot(OmDate::E_InitBlank));
    EXPECT_EQ(carried, OmDateSlot(OmDate::E_InitBlank));

    // This month, from the 1st (at the present time of day): the range
    // starts with that day, and carried over runs up to its start.
    OmDTransactionSet::history_to_range("1st", "", range, state, carried);
    EXPECT_EQ(state, 10);
    EXPECT_EQ(range.m_start, at(2027, 1, 1));
    // Without a limit on the future the range runs to the end of this year plus 3650 days.
    EXPECT_EQ(range.m_end, OmDateUtils::end_year(OmDateUtils::now()) + OmDuration(3650, 0, 0));
    EXPECT_EQ(carried, OmDateSlot(zero, at(2027, 1, 1)));

    OmDTransactionSet::history_to_range("1st", "@NoFuture", range, state, carried);
    EXPECT_EQ(range, OmDateSlot(at(2027, 1, 1), todayEnd));
}

// The parameter is the name of the time zone the test runs in.
class HistoryZoneTest : public SetTest, public ::testing::WithParamInterface<const char*>
{
protected:
    static OmDate wall(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        // The OmDate constructor counts months and days from 0, so 15 April is passed as month 3,
        // day 14. The time is read in the zone in force at the call.
        return OmDate(year, month - 1, day - 1, hour, minute, second, 0, OmDate::C_LocalTime);
    }
};

// The history choices of the account and budget panes around the spring
// clock change: each range starts at local midnight of the day the
// expression names and the carried-over range ends there.
TEST_P(HistoryZoneTest, RangesStartAtLocalMidnightAcrossAClockChange)
{
    // Has to come before the first wall() call, since the local times below depend on the zone it
    // sets.
    const omdatetest::TzScope tz(GetParam());
    const int zone = omlocale()->get_timezone();
    // The locale object is shared by the whole program, so its zone is saved above and put back at
    // the end.
    omlocale()->set_timezone(OmDate::C_LocalTime);
    // get_time_t() counts seconds and the test clock takes microseconds.
    set_now(wall(2027, 4, 15, 10, 30).get_time_t() * 1000000LL);
    const OmDate zero = OmDateUtils::zero_date();
    const OmDate future = OmDateUtils::end_year(OmDateUtils::now()) + OmDuration(3650, 0, 0);
    // In Berlin the clocks go forward on 28 March 2027. From 15 April, going back one month, three
    // months or to January crosses that change, so a start worked out in fixed 24-hour days would
    // be an hour off midnight. "1st" and "+-1 Year" begin and end in summer time.
    const struct {
        const char* lock;
        OmDate start;
    } cases[] = {
        {"1st", wall(2027, 4, 1)},        {"+-1 Month", wall(2027, 3, 15)},
        {"+-3 Month", wall(2027, 1, 15)}, {"1-Jan", wall(2027, 1, 1)},
        {"+-1 Year", wall(2026, 4, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        OmDateSlot range;
        OmDateSlot carried;
        int state = 0;
        OmDTransactionSet::history_to_range(c.lock, "", range, state, carried);
        EXPECT_EQ(state, 10);
        EXPECT_EQ(range, OmDateSlot(c.start, future));
        EXPECT_EQ(range.m_start.to_string("%H:%M:%S"), "00:00:00");
        EXPECT_EQ(carried, OmDateSlot(zero, c.start));
        OmDTransactionSet::history_to_range(c.lock, "@NoFuture", range, state, carried);
        // The end of the day is its last second, 23:59:59 local time, not the next midnight.
        EXPECT_EQ(range, OmDateSlot(c.start, wall(2027, 4, 15, 23, 59, 59)));
    }
    omlocale()->set_timezone(zone);
}

// UTC has no clock change and serves as the control for Berlin, with the same expected wall times.
INSTANTIATE_TEST_SUITE_P(Zones, HistoryZoneTest, ::testing::Values("UTC", "Europe/Berlin"));

} // namespace
