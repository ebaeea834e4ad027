// Dates and durations beyond what the stored text can hold are brought to
// the nearest value it holds when they are made, so each reads back as it
// was written.
#include "datetestutil.h"

namespace
{

using namespace omdatetest;

class StoredLimits : public DateFixture
{
};

// Sends the value through its stored text and back. The target starts as a default date, so what
// the callers compare comes from the text alone.
OmDate read_back(const OmDate& d)
{
    std::istringstream in(write(d));
    OmDate back;
    in >> back;
    return back;
}

OmDuration read_back(const OmDuration& d)
{
    std::istringstream in(write(d));
    OmDuration back;
    in >> back;
    return back;
}

TEST_F(StoredLimits, DatesKeepToTheYearsTheTextHolds)
{
    // Months and days count from zero, so 11 and 30 stand for 31 December; the other end is 1
    // January of the year -9999.
    const OmDate last(99999, 11, 30, 23, 59, 59, 999999, 0);
    const OmDate first(-9999, 0, 0, 0, 0, 0, 0, 0);
    // Limits are reached both by construction and by arithmetic: 40000000 days are about 109500
    // years, which takes 2026 past 99999, and 9000000 days are about 24600 years, which takes it
    // below -9999. The years 99999 and -9999 themselves must stay as given.
    const struct {
        OmDate made;
        OmDate expected;
    } cases[] = {
        {OmDate(99999, 5, 1, 12, 0, 0, 0, 0), OmDate(99999, 5, 1, 12, 0, 0, 0, 0)},
        {OmDate(100000, 0, 0, 0, 0, 0, 0, 0), last},
        {OmDate(2026, 0, 0, 0, 0, 0, 0, 0) + OmDuration(40000000, 0, 0), last},
        {OmDate(-9999, 3, 1, 0, 0, 0, 0, 0), OmDate(-9999, 3, 1, 0, 0, 0, 0, 0)},
        {OmDate(-10000, 0, 0, 0, 0, 0, 0, 0), first},
        {OmDate(2026, 0, 0, 0, 0, 0, 0, 0) - OmDuration(9000000, 0, 0), first},
        {OmDate(100000, 0, 0, 0, 0, 0, 0, -36000), OmDate(99999, 11, 30, 23, 59, 59, 999999, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.made.get_year(), c.expected.get_year()) << write(c.made);
        // Asked through the ordering alone: two dates of which neither lies before the other stand
        // at the same moment.
        EXPECT_FALSE(c.made < c.expected || c.expected < c.made) << write(c.made);
        EXPECT_EQ(read_back(c.made), c.made) << write(c.made);
    }
}

TEST_F(StoredLimits, TypedFarYearReadsBackAsTheSameDate)
{
    plain_locale();
    freeze(utc(2026, 1, 5, 8));
    const OmDate base(2026, 0, 4, 8, 0, 0, 0, 0);
    // Each step leaves the range when counted from 2026: +99999 years would give 102025, -20000
    // years -17974, and 9999999 months are 833333 years.
    for (const char* text : {"+99999 Year", "+200000 Year", "-20000 Year", "+9999999 Month"}) {
        const OmDate d = OmDateUtils::read_date(text, nullptr, &base);
        ASSERT_TRUE(d.is_ok()) << text;
        EXPECT_LE(d.get_year(), OmDate::C_MaxYear) << text;
        EXPECT_GE(d.get_year(), OmDate::C_MinYear) << text;
        EXPECT_EQ(read_back(d), d) << text << " " << write(d);
    }
}

TEST_F(StoredLimits, DurationsKeepToTheDaysTheTextHolds)
{
    // The days field is eight characters wide and a minus sign takes one of them, so the lower
    // limit has one digit less than the upper. All parts of a limit carry the same sign.
    const OmDuration longest(OmDuration::C_MaxDays, 86399, 999999);
    const OmDuration shortest(OmDuration::C_MinDays, -86399, -999999);
    // The seconds are carried into days before the limit applies: 86400 * 200000000 seconds are
    // 200000000 days. The LL suffix keeps that product out of int, which it would overflow.
    const struct {
        OmDuration made;
        OmDuration expected;
    } cases[] = {
        {OmDuration(99999999, 5, 0), OmDuration(99999999, 5, 0)},
        {OmDuration(100000000, 0, 0), longest},
        {OmDuration(0, 86400LL * 200000000, 0), longest},
        {OmDuration(99999999, 86399, 0) + OmDuration(1), longest},
        {OmDuration(-9999999, -5, 0), OmDuration(-9999999, -5, 0)},
        {OmDuration(-10000000, 0, 0), shortest},
        {OmDuration(0, 0, 0) - OmDuration(20000000, 0, 0), shortest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.made, c.expected) << write(c.made);
        EXPECT_EQ(read_back(c.made), c.made) << write(c.made);
    }
}

} // namespace
