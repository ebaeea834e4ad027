// The whole day, week, month and year around a date, in the date's own zone.
#include "datetestutil.h"

#include "LibDate/date/omdateslot.h"

namespace
{

using namespace omdatetest;

class PeriodSlots : public DateFixture
{
};

// Takes month and day counted from one, as a calendar writes them, while the OmDate constructor
// counts both from zero: at(2026, 3, 4) builds OmDate(2026, 2, 3, ...). The zone goes in as the
// last argument.
OmDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int zone = 0)
{
    return OmDate(y, mo - 1, d - 1, h, mi, s, 0, zone);
}

TEST_F(PeriodSlots, CoverTheWholePeriodHoldingTheDate)
{
    plain_locale();
    // Wednesday 4 March 2026 at 15:20 and a leap-year February.
    const OmDate d = at(2026, 3, 4, 15, 20);
    const OmDate leap = at(2024, 2, 10, 8);
    const OmDate west = at(2026, 3, 4, 2, 0, 0, -36000); // five hours behind
    const struct {
        const char* name;
        OmDateSlot (*fn)(const OmDate&);
        OmDate date;
        OmDateSlot expected;
    } cases[] = {
        {"day", OmDateUtils::day_slot, d, {at(2026, 3, 4), at(2026, 3, 4, 23, 59, 59)}},
        {"week from Monday",
         OmDateUtils::week_slot,
         d,
         {at(2026, 3, 2), at(2026, 3, 8, 23, 59, 59)}},
        {"month", OmDateUtils::month_slot, d, {at(2026, 3, 1), at(2026, 3, 31, 23, 59, 59)}},
        {"year", OmDateUtils::year_slot, d, {at(2026, 1, 1), at(2026, 12, 31, 23, 59, 59)}},
        {"leap February",
         OmDateUtils::month_slot,
         leap,
         {at(2024, 2, 1), at(2024, 2, 29, 23, 59, 59)}},
        {"day in a western zone",
         OmDateUtils::day_slot,
         west,
         {at(2026, 3, 4, 0, 0, 0, -36000), at(2026, 3, 4, 23, 59, 59, -36000)}},
    };
    // The first check fixes both ends of the slot; the second asks the slot itself whether it
    // holds the date it was built from.
    for (const auto& c : cases) {
        EXPECT_EQ(c.fn(c.date), c.expected) << c.name;
        EXPECT_TRUE(c.fn(c.date).within(c.date)) << c.name;
    }
}

TEST_F(PeriodSlots, WeekFollowsTheLocalesFirstDay)
{
    plain_locale();
    // Day 0 is Sunday: 4 March 2026 is a Wednesday, so its week now runs from Sunday 1 March to
    // Saturday 7 March instead of from 2 to 8 March.
    omlocale()->set_firstday(0);
    const OmDateSlot expected(at(2026, 3, 1), at(2026, 3, 7, 23, 59, 59));
    EXPECT_EQ(OmDateUtils::week_slot(at(2026, 3, 4, 15, 20)), expected);
    // The first moment and the last second of the week must give the same slot as a day in its
    // middle.
    EXPECT_EQ(OmDateUtils::week_slot(at(2026, 3, 1)), expected);
    EXPECT_EQ(OmDateUtils::week_slot(at(2026, 3, 7, 23, 59, 59)), expected);
}

} // namespace
