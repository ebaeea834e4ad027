/*
 * Checks allocation and the time searches of a date set on small sets whose results can be worked
 * out by hand. An allocation moves time from a free set into a used set, so the tests compare the
 * texts of both sets as well as the returned duration. The searches are then tried on the same
 * free day, with dates inside slots, in the gap and with too little time. A last test changes an
 * entry in place between queries.
 */
#include "datesettestutil.h"

using namespace omsettest;

namespace
{

class AllocateTest : public SetFixture
{
protected:
    // Free time [9:00, 12:00] and [13:00, 17:00] of one id.
    static OmDateSet day() { return make({{hs(9, 12), 1}, {hs(13, 17), 1}}); }
};

TEST_F(AllocateTest, Table)
{
    // C_Blank leaves a bound open. It is not the same as a default OmDate, which the last row
    // passes as an invalid bound.
    const OmDate blank = OmDate::C_Blank;
    struct Case {
        // Wanted and received time are in hours; received is smaller when the bounds or the free
        // set hold too little.
        double want;
        OmDate from;
        OmDate to;
        bool backward;
        double got;
        const char* used;
        const char* free;
        const char* note;
    } cases[] = {
        {5, blank, blank, false, 5, "9:00-12:00#1 13:00-15:00#1", "15:00-17:00#1",
         "from the start"},
        {5, h(10), blank, false, 5, "10:00-12:00#1 13:00-16:00#1", "9:00-10:00#1 16:00-17:00#1",
         "forward from a date"},
        {5, h(10), h(16), true, 5, "10:00-12:00#1 13:00-16:00#1", "9:00-10:00#1 16:00-17:00#1",
         "backward"},
        {5, h(14), h(16), true, 2, "14:00-16:00#1", "9:00-12:00#1 13:00-14:00#1 16:00-17:00#1",
         "backward, bounded below"},
        {5, h(10), h(11), false, 1, "10:00-11:00#1", "9:00-10:00#1 11:00-12:00#1 13:00-17:00#1",
         "forward, bounded above"},
        {9, blank, blank, false, 7, "9:00-12:00#1 13:00-17:00#1", "", "not enough time"},
        {0, h(10), blank, false, 0, "", "9:00-12:00#1 13:00-17:00#1", "nothing wanted"},
        {3, blank, h(16), false, 3, "13:00-16:00#1", "9:00-12:00#1 16:00-17:00#1",
         "only an upper bound: backward"},
        {2, OmDate(), h(16), true, 0, "", "9:00-12:00#1 13:00-17:00#1",
         "an invalid lower bound ends a backward walk"},
    };
    for (const auto& c : cases) {
        // Each row needs its own free set, because allocate cuts the time it hands out from it.
        OmDateSet free = day();
        OmDateSet used;
        const OmDuration got = free.allocate(used, hours(c.want), c.from, c.to, c.backward);
        EXPECT_EQ(got, hours(c.got)) << c.note;
        EXPECT_EQ(text(used), c.used) << c.note;
        EXPECT_EQ(text(free), c.free) << c.note;
        EXPECT_EQ(used.duration(), got) << c.note;
    }
}

TEST_F(AllocateTest, EmptyFreeSetAndUsedCleanup)
{
    OmDateSet empty;
    OmDateSet used;
    EXPECT_EQ(empty.allocate(used, hours(2), OmDate::C_Blank, OmDate::C_Blank, false),
              OmDuration());
    EXPECT_EQ(used.size(), 0);

    // A used set that held entries is cleaned up, so touching pieces join.
    OmDateSet free = make({{hs(12, 14), 1}});
    // The hour taken is 12:00-13:00, which touches the held 9:00-12:00 of the same id, so one
    // entry must remain.
    OmDateSet held = make({{hs(9, 12), 1}});
    free.allocate(held, hours(1), OmDate::C_Blank, OmDate::C_Blank, false);
    EXPECT_EQ(text(held), "9:00-13:00#1");
}

TEST_F(AllocateTest, PiecesKeepTheirIds)
{
    OmDateSet free = make({{hs(9, 10), 1}, {hs(10.5, 11), 2}});
    OmDateSet used;
    // 1.25 hours use up the first slot and 15 minutes of the second; the pieces keep separate ids
    // and do not join.
    free.allocate(used, hours(1.25), OmDate::C_Blank, OmDate::C_Blank, false);
    EXPECT_EQ(text(used), "9:00-10:00#1 10:30-10:45#2");
    EXPECT_EQ(text(free), "10:45-11:00#2");
}

TEST_F(AllocateTest, TimeAfterAndBefore)
{
    const OmDateSet set = day();
    EXPECT_EQ(set.time_after(hours(4)), h(14));
    // Exactly 3 hours end with the first slot at 12:00, not at the start of the next one.
    EXPECT_EQ(set.time_after(hours(3)), h(12));
    EXPECT_EQ(set.time_after(hours(9)), h(17));
    EXPECT_TRUE(OmDateSet().time_after(hours(1)).is_invalid());

    EXPECT_EQ(set.time_after(h(10), hours(3)), h(14));
    // Only 6 hours are free after 10:00, so the start date comes back.
    EXPECT_EQ(set.time_after(h(10), hours(8)), h(10));
    // 12:30 lies in the gap, so counting begins at 13:00.
    EXPECT_EQ(set.time_after(h(12.5), hours(1)), h(14));
    EXPECT_EQ(OmDateSet().time_after(h(10), hours(1)), h(10));

    // 13:00-16:00 gives 3 hours and the fourth comes from 11:00-12:00.
    EXPECT_EQ(set.time_before(h(16), hours(4)), h(11));
    EXPECT_EQ(set.time_before(h(16), hours(8)), h(16));
    EXPECT_EQ(set.time_before(h(12.5), hours(1)), h(11));
    EXPECT_EQ(OmDateSet().time_before(h(16), hours(1)), h(16));
}

// The fast searches must agree with a plain walk after the caller has
// changed entries in place, which may break the set order.
TEST_F(AllocateTest, QueriesAfterInPlaceChanges)
{
    OmDateSet set = make({{hs(9, 10), 1}, {hs(11, 12), 1}, {hs(13, 14), 1}});
    // Querying before the change makes sure the later answers do not rest on what held for the old
    // entries.
    EXPECT_EQ(set.time_after(h(11), hours(1)), h(12));
    set[0].m_date = hs(9, 15); // now longer than the others and overlapping them
    // The first entry now ends at 15:00 and the last at 14:00, so the last end is no longer the
    // latest one.
    EXPECT_EQ(set.time_after(h(14.5), hours(0.25)), h(14.75));
    EXPECT_TRUE(set.match(h(14.5)));
    // Only 14:00-15:00 of the first entry counts; the entry 13:00-14:00 merely touches the range.
    EXPECT_EQ(set.query_range(hs(14, 16), -1), hours(1));
}

} // namespace
