// Occurrences around the changes of the clocks in New York, London and
// Sydney, read on the computer's own wall clock: the hour after midnight of a
// spring-forward day is its own time, not the previous day's last hour; and
// a rhythm of several periods counts from the start's own period.
#include "repeatzones.h"

namespace
{

using R = OmDateRepeat;
using repeatzones::local;
using repeatzones::real_wall;

// One row for each zone: each test reads the spring and autumn days here and works out its
// expected texts from them. Months and days count from 1. The spring day need not come first in
// the year: Sydney's is 4 October, after its autumn day of 5 April.
struct ChangeDays {
    const char* tz;
    int year;
    int spring_month, spring_day; // clocks go forward (a Sunday)
    int autumn_month, autumn_day; // clocks go back (a Sunday)
    const char* skipped;          // a wall time the clocks skip on the spring day
    const char* skipped_shown;    // what the clock shows at that instant
    // Must agree with the hour of skipped, because the last zone test builds its rule from this
    // number and its expected text from the string.
    int skipped_hour;
};

const ChangeDays C_Zones[] = {
    {"America/New_York", 2026, 3, 8, 11, 1, "02:30", "03:30", 2},
    {"Europe/London", 2026, 3, 29, 10, 25, "01:30", "02:30", 1},
    {"Australia/Sydney", 2026, 10, 4, 4, 5, "02:30", "03:30", 2},
};

// GoogleTest finds this by the type of the parameter and prints the zone's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const ChangeDays& z, std::ostream* os)
{
    *os << z.tz;
}

// Prints the numbers as given, with no carry into another month, so callers must pass a day that
// exists.
std::string day_text(int y, int mo, int d, const char* hm)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s", y, mo, d, hm);
    return buf;
}

class RepeatZones : public RepeatFixture, public ::testing::WithParamInterface<ChangeDays>
{
protected:
    void SetUp() override
    {
        RepeatFixture::SetUp();
        m_zone.reset(new repeatzones::ZoneScope(GetParam().tz));
    }
    void TearDown() override
    {
        // Lets go of the zone before the base fixture's teardown, the reverse of SetUp. Left to
        // the destructor, it would happen after that teardown.
        m_zone.reset();
        RepeatFixture::TearDown();
    }

    // The occurrences of a single-moment rule from a start, on the wall clock.
    static std::vector<std::string> walls(const std::string& text, const OmDate& from,
                                          const OmDate& to, const OmDateSlot& seed)
    {
        FakeConfig config(caps(R::Range_Point));
        OmDateRepeat rule = rule_with(caps(R::Range_Point), text);
        std::vector<OmDateSlot> out;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and would not compile in
        // a function that returns a vector. The limit of 50 is well above what the windows used
        // here can hold.
        EXPECT_EQ(rule.generate_slots(seed, OmDateSlot(from, to, false), 50, &config, out),
                  static_cast<int>(OmErrC_ok));
        std::vector<std::string> result;
        for (const OmDateSlot& s : out) {
            result.push_back(real_wall(s.m_start));
        }
        return result;
    }

    std::unique_ptr<repeatzones::ZoneScope> m_zone;
};

TEST_P(RepeatZones, SeedInTheFirstHourOfASpringDayStepsForward)
{
    const ChangeDays& z = GetParam();
    const int y = z.year;
    const int mo = z.spring_month;
    const int d = z.spring_day;
    const OmDate seed = local(y, mo, d, 0, 15);
    EXPECT_EQ(real_wall(seed), day_text(y, mo, d, "00:15")) << "the seed is the time it names";
    // 2700 seconds is 00:45, half an hour after the seed. Weekday 0 is Sunday, the day of the
    // change.
    const std::string sunday_0045 = "T=3@N=1@D=0@A=2700;";
    // Days of the month count from 0 in the rule, so New York's 8 March is written D=7.
    const std::string monthly_0045 = "T=4@N=1@D=" + std::to_string(d - 1) + "@A=2700;";
    for (const std::string& text : {sunday_0045, monthly_0045}) {
        FakeConfig config(caps(R::Range_Point));
        OmDateRepeat rule = rule_with(caps(R::Range_Point), text);
        const OmDate next = rule.next_date(seed, &config);
        EXPECT_TRUE(next > seed) << text;
        // Checked twice on purpose: real_wall reads the instant on the computer's clock, to_string
        // shows the date's own fields, and the two must agree.
        EXPECT_EQ(real_wall(next), day_text(y, mo, d, "00:45")) << text;
        EXPECT_EQ(next.to_string("%Y-%m-%d %H:%M"), day_text(y, mo, d, "00:45")) << text;
        const auto list =
            walls(text, seed, seed + OmDuration(40LL * 86400), OmDateSlot(seed, seed, false));
        // The 00:45 is expected in second place, so the size is asserted before list[1] is read.
        ASSERT_GE(list.size(), 2u) << text;
        EXPECT_EQ(list[1], day_text(y, mo, d, "00:45")) << text;
    }
}

TEST_P(RepeatZones, FirstHourAndLastHourAreBothKeptAroundChanges)
{
    const ChangeDays& z = GetParam();
    const int y = z.year;
    for (const auto& md : {std::make_pair(z.spring_month, z.spring_day),
                           std::make_pair(z.autumn_month, z.autumn_day)}) {
        const int mo = md.first;
        const int d = md.second;
        // Friday to Monday around the Sunday of the change.
        std::vector<std::string> expected;
        for (int k = -2; k <= 1; ++k) {
            // The day's text comes from a date because d + k can leave the month: for New York's 1
            // November, k = -2 gives day -1, which must read 30 October. Noon keeps clear of the
            // hours that change.
            const OmDate noon = local(y, mo, d + k, 12);
            const std::string day = noon.to_string("%Y-%m-%d ");
            expected.push_back(day + "00:30");
            expected.push_back(day + "23:30");
        }
        // 1800 is 00:30 and 84600 is 23:30. The window runs to Monday 23:59 so that Monday's last
        // hour still counts, which makes eight occurrences.
        EXPECT_EQ(walls("T=2@N=1@A=1800,84600;", local(y, mo, d - 2), local(y, mo, d + 1, 23, 59),
                        OmDateSlot::C_Blank),
                  expected)
            << "daily";
        // Saturday and Sunday, weekly.
        const std::vector<std::string> weekend(expected.begin() + 2, expected.begin() + 6);
        EXPECT_EQ(walls("T=3@N=1@D=6,0@A=1800,84600;", local(y, mo, d - 2),
                        local(y, mo, d + 1, 23, 59), OmDateSlot::C_Blank),
                  weekend)
            << "weekly";
        // Each hour of the day of the change that the clock shows.
        std::vector<std::string> hours;
        for (int h = 0; h < 6; ++h) {
            const std::int64_t t = repeatzones::real_instant(y, mo, d, h, 0);
            // Characters 11 and 12 of "YYYY-MM-DD HH:MM" are the hour. No instant shows an hour
            // the clocks skip, so that hour fails the comparison and is left out: on New York's
            // spring day the list is 00, 01, 03, 04, 05. An hour shown twice in autumn is listed
            // once.
            if (real_wall(t).substr(11, 2) == (h < 10 ? "0" : "") + std::to_string(h)) {
                hours.push_back(real_wall(t));
            }
        }
        // Six times of day, 00:00 to 05:00. On the spring day two of them fall on one moment,
        // which must come out once. The window opens at noon the day before, past that day's own
        // early hours.
        const std::string hourly = "T=2@N=1@A=0,3600,7200,10800,14400,18000;";
        const auto got =
            walls(hourly, local(y, mo, d - 1, 12), local(y, mo, d, 6, 30), OmDateSlot::C_Blank);
        EXPECT_EQ(got, hours) << "hours 00:00 to 05:00 on " << mo << "/" << d;
    }
}

TEST_P(RepeatZones, TimeTheClocksSkipIsTheSameMomentOfTheNewTime)
{
    const ChangeDays& z = GetParam();
    const int y = z.year;
    const int mo = z.spring_month;
    const int d = z.spring_day;
    // For a skipped hour of 2 this is 9000 seconds, 02:30; for London's 1 it is 5400, 01:30.
    const std::string text = "T=2@N=1@A=" + std::to_string(z.skipped_hour * 3600 + 1800) + ";";
    // Only the middle day moves, from 02:30 to 03:30 in New York. The day after must be back at
    // 02:30, so the shift may not carry over into later occurrences.
    EXPECT_EQ(walls(text, local(y, mo, d - 1), local(y, mo, d + 1, 12), OmDateSlot::C_Blank),
              (std::vector<std::string>{day_text(y, mo, d - 1, z.skipped),
                                        day_text(y, mo, d, z.skipped_shown),
                                        day_text(y, mo, d + 1, z.skipped)}));
}

INSTANTIATE_TEST_SUITE_P(Zones, RepeatZones, ::testing::ValuesIn(C_Zones),
                         [](const ::testing::TestParamInfo<ChangeDays>& info) {
                             // Test names may not contain a slash, so only the part after it is
                             // kept, such as New_York.
                             std::string name = info.param.tz;
                             return name.substr(name.find('/') + 1);
                         });

// Without a seed, every n periods counts from the period that holds the
// start, whether or not that period still has an occurrence after it.
TEST_F(RepeatFixture, IntervalsCountFromTheStartsOwnPeriod)
{
    // In the first case the 5th of August has passed by the 10th, yet August is still period one,
    // so the next is October, not September. In the last, February, June and August 2026 have only
    // four Thursdays; they yield nothing but still count, leaving April, October and December.
    const struct {
        const char* text;
        OmDate start;
        std::vector<std::string> expected;
        const char* note;
    } cases[] = {
        {"T=4@N=2@D=4;",
         utc(2026, 8, 10),
         {"2026-10-05 00:00", "2026-12-05 00:00", "2027-02-05 00:00"},
         "every 2 months on the 5th from 10 August"},
        {"T=4@N=2@D=14;",
         utc(2026, 8, 10),
         {"2026-08-15 00:00", "2026-10-15 00:00", "2026-12-15 00:00"},
         "every 2 months on the 15th from 10 August"},
        {"T=3@N=2@D=1@A=32400;",
         utc(2026, 8, 12),
         {"2026-08-24 09:00", "2026-09-07 09:00", "2026-09-21 09:00"},
         "every 2 weeks on Monday from a Wednesday"},
        {"T=2@N=3@A=32400;",
         utc(2026, 8, 10, 10),
         {"2026-08-13 09:00", "2026-08-16 09:00", "2026-08-19 09:00"},
         "every 3 days at 09:00 from 10:00"},
        {"T=5@N=2@D=114;",
         utc(2026, 8, 10),
         {"2028-01-15 00:00", "2030-01-15 00:00", "2032-01-15 00:00"},
         "every 2 years on 15 January from August"},
        {"T=4@N=2@D=84;",
         utc(2026, 2, 1),
         {"2026-04-30 00:00", "2026-10-29 00:00", "2026-12-31 00:00"},
         "every 2 months on the fifth Thursday from a month without one"},
    };
    const repeatzones::ZoneScope zone("UTC");
    for (const auto& c : cases) {
        FakeConfig config(caps(R::Range_Point));
        OmDateRepeat rule = rule_with(caps(R::Range_Point), c.text);
        std::vector<OmDateSlot> out;
        // The window's end lies beyond the latest expected date, 15 January 2032, so the limit of
        // 3 is what ends each list.
        ASSERT_EQ(rule.generate_slots(OmDateSlot::C_Blank,
                                      OmDateSlot(c.start, utc(2033, 1, 1), false), 3, &config, out),
                  static_cast<int>(OmErrC_ok));
        std::vector<std::string> got;
        for (const OmDateSlot& s : out) {
            got.push_back(s.m_start.to_string("%Y-%m-%d %H:%M"));
        }
        EXPECT_EQ(got, c.expected) << c.note;
    }
}

} // namespace
