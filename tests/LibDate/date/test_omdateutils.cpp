/*
 * Checks the calendar and zone arithmetic beneath the dates, the clock that now and unow read, and
 * the rounding of a date to the bounds of its hour, day, week, month or year. Months, days of the
 * month and days of the year count from 0 in these calls. The clock and the locale's zone and
 * first weekday are shared by all threads, while each thread keeps its own last date. The tests
 * therefore change the shared settings between calls, and from other threads, to show that a kept
 * date is not served once it is out of date.
 */
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

using namespace omdatetest;

namespace
{

class DateUtilsTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
    }
};

TEST_F(DateUtilsTest, CalendarArithmetic)
{
    // A month outside 0 to 11 moves into a neighbouring year before its length is found: month 13
    // of 2023 is February 2024 with 29 days, and month -13 of 2024 is December 2022.
    struct Month {
        int month, year, days;
    } months[] = {{1, 2024, 29},  {1, 2000, 29},  {1, 1900, 28},   {1, 2023, 28},
                  {13, 2023, 29}, {-1, 2024, 31}, {-13, 2024, 31}, {1, -4, 29}};
    for (const Month& m : months) {
        EXPECT_EQ(OmDateUtils::days_in_month(m.month, m.year), m.days) << m.month << " " << m.year;
    }
    EXPECT_EQ(OmDateUtils::days_in_year(2000), 366);
    // A century year is a leap year only when 400 divides it, so 2100 has 365 days and 2000 has
    // 366.
    EXPECT_EQ(OmDateUtils::days_in_year(2100), 365);
    EXPECT_EQ(OmDateUtils::days_in_year(-400), 366);

    // Days and months may overflow either way. Day -1 of March 2024 is the day before 1 March: 31
    // + 29 - 1 = 59, which is 29 February. Month -1 of 2024 is December 2023, which begins on day
    // 334.
    struct YearDay {
        int y, m, d, ey, eyday;
    } ydays[] = {{2024, 0, 31, 2024, 31}, {2023, 11, 31, 2024, 0},  {2024, 2, -1, 2024, 59},
                 {2024, 12, 0, 2025, 0},  {2024, -1, 0, 2023, 334}, {2024, 0, 366, 2025, 0}};
    for (const YearDay& c : ydays) {
        int y = 0, yd = 0;
        OmDateUtils::calc_yearday(c.y, c.m, c.d, y, yd);
        EXPECT_EQ(y, c.ey) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(yd, c.eyday) << c.y << "/" << c.m << "/" << c.d;
    }

    // The same day number falls on different dates around a leap day: 59 is 29 February in 2024
    // but 1 March in 2023. Likewise 365 is still 31 December in 2024 and already 1 January after
    // 2023.
    struct Breakdown {
        int yday, year, ey, em, ed;
    } bds[] = {{59, 2024, 2024, 1, 28},
               {365, 2023, 2024, 0, 0},
               {-1, 2024, 2023, 11, 30},
               {365, 2024, 2024, 11, 30},
               {59, 2023, 2023, 2, 0}};
    for (const Breakdown& c : bds) {
        int y = 0, m = 0, d = 0;
        OmDateUtils::breakdown_yearday(c.yday, c.year, y, m, d);
        EXPECT_EQ(y, c.ey) << c.yday << " " << c.year;
        EXPECT_EQ(m, c.em) << c.yday << " " << c.year;
        EXPECT_EQ(d, c.ed) << c.yday << " " << c.year;
    }
}

// Every day of common, leap and century years, against the system's own
// calendar: the day of the year, the month and day, and the fields folded.
TEST_F(DateUtilsTest, EveryDayOfAYearAsTheSystemCalendarHasIt)
{
    for (const int year : {1900, 1970, 2000, 2023, 2024, 2100}) {
        std::tm first{};
        first.tm_year = year - 1900;
        first.tm_mday = 1;
        // timegm reads the fields as UTC, so the local zone has no part in the reference; 1900
        // gives a negative time.
        const std::time_t jan1 = timegm(&first);
        for (int yday = 0; yday < OmDateUtils::days_in_year(year); ++yday) {
            // A UTC day always has 86400 seconds in time_t, so whole days can be added by
            // multiplication.
            const std::time_t t = jan1 + static_cast<std::time_t>(yday) * 86400;
            std::tm tm{};
            gmtime_r(&t, &tm);
            int y = 0, m = 0, d = 0;
            OmDateUtils::breakdown_yearday(yday, year, y, m, d);
            EXPECT_EQ(y, year) << year << " day " << yday;
            EXPECT_EQ(m, tm.tm_mon) << year << " day " << yday;
            // tm_mday counts from 1 and the date code from 0, hence the subtraction here and in
            // the calls below.
            EXPECT_EQ(d, tm.tm_mday - 1) << year << " day " << yday;
            int ry = 0, ryday = 0;
            OmDateUtils::calc_yearday(year, tm.tm_mon, tm.tm_mday - 1, ry, ryday);
            EXPECT_EQ(ryday, yday) << year << " day " << yday;
            OmDateDetails f;
            f.m_year = year;
            f.m_month = 0;
            // The day of the year is put in as a day of January and must be folded into the right
            // month: 59 in 2024 has to come out as month 1, day 28.
            f.m_dayMonth = yday;
            f.m_hour = 12;
            f.recalculate_calendar();
            EXPECT_EQ(f.m_month, tm.tm_mon) << year << " day " << yday;
            EXPECT_EQ(f.m_dayMonth, tm.tm_mday - 1) << year << " day " << yday;
            EXPECT_EQ(f.m_dayYear, yday) << year << " day " << yday;
            EXPECT_EQ(f.m_dayWeek, tm.tm_wday) << year << " day " << yday;
            OmDate date(year, 0, 0, 12, 0, 0, 0, 0);
            // The same day is reached once more through date arithmetic at noon GMT, which ties
            // OmDuration's days to the calendar.
            date += OmDuration(yday, 0, 0);
            EXPECT_EQ(date.get_day_of_year(), yday) << year;
            EXPECT_EQ(date.get_year(), year) << year;
        }
    }
}

TEST_F(DateUtilsTest, ZoneCodes)
{
    // A zone code is twice the standard offset in seconds, with the last unit marking summer time:
    // 3600 gives 7200, or 7201 with the mark. For a negative offset the mark goes away from zero,
    // so -18000 gives -36001. When the seconds already include the summer hour it is taken off
    // first: 7200 becomes 3600 and then 7201. Offsets of 25 hours are refused with 0.
    struct ToZone {
        std::int64_t seconds;
        bool dst, includes;
        int code;
    } to_zone[] = {{3600, false, false, 7200},    {3600, true, false, 7201},
                   {-18000, true, false, -36001}, {7200, true, true, 7201},
                   {90000, false, false, 0},      {-90000, false, false, 0},
                   {0, true, false, 1},           {43200, true, false, 86401}};
    for (const ToZone& c : to_zone) {
        EXPECT_EQ(OmDateUtils::seconds_to_zone(c.seconds, c.dst, c.includes), c.code) << c.seconds;
    }
    // The summer hour is added only when asked for: -36001 is -18000 seconds, or -14400 with it.
    // Code 0 carries no mark, so it stays 0 either way.
    struct ToSeconds {
        int code;
        bool dst;
        int seconds;
    } to_seconds[] = {{7201, true, 7200},
                      {7201, false, 3600},
                      {-36001, true, -14400},
                      {-36001, false, -18000},
                      {0, true, 0}};
    for (const ToSeconds& c : to_seconds) {
        EXPECT_EQ(OmDateUtils::zone_to_seconds(c.code, c.dst), c.seconds) << c.code;
    }
    // Setting a mark that is already there changes nothing; adding blindly would turn 7201 into
    // 7202, another offset.
    struct Flag {
        int code;
        bool on;
        int result;
    } flags[] = {{7200, true, 7201},  {-36000, true, -36001}, {-36001, false, -36000},
                 {7201, false, 7200}, {7201, true, 7201},     {0, true, 1}};
    for (const Flag& c : flags) {
        EXPECT_EQ(OmDateUtils::set_dst_flag(c.code, c.on), c.result) << c.code;
    }
    EXPECT_TRUE(OmDateUtils::zone_is_dst(-36001));
    EXPECT_TRUE(OmDateUtils::zone_is_dst(7201));
    EXPECT_FALSE(OmDateUtils::zone_is_dst(-36000));
    EXPECT_TRUE(OmDateUtils::zones_equivalent(-36000, -36001));
    // Two units apart is an offset of one more second, not a summer time mark.
    EXPECT_FALSE(OmDateUtils::zones_equivalent(7200, 7202));
}

TEST_F(DateUtilsTest, ZoneTexts)
{
    // The text shows the standard offset even when summer time is marked: 7201 is GMT+01 DST. Half
    // of 39600 is 19800 seconds, or 05:30. The second number matters only for the original-time
    // code, which names that zone in brackets unless it is the default one.
    struct Case {
        int code, original;
        const char* text;
    } cases[] = {
        {0, 0, "GMT"},
        {7200, 0, "GMT+01"},
        {7201, 0, "GMT+01 DST"},
        {39600, 0, "GMT+05:30"},
        {-36001, 0, "GMT-05 DST"},
        {2 * 3725, 0, "GMT+01:02:05"},
        {2 * 3605, 0, "GMT+01"}, // whole minutes 0: the hour alone
        {-2 * 3605, 0, "GMT-01"},
        {OmDate::C_LocalTime, 0, "Local Time"},
        {OmDate::C_OriginalTime, 7200, "Keep (GMT+01)"},
        {OmDate::C_OriginalTime, OmDate::C_LocalTime, "Keep (Local Time)"},
        {OmDate::C_OriginalTime, OmDate::C_DefaultTime, "Keep"},
        {OmDate::C_DefaultTime, 0, "Local Time"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OmDateUtils::zone_to_string(c.code, c.original), c.text) << c.code;
    }
    // The default zone is looked up in the locale at each call, so the same code now names another
    // zone.
    omlocale()->set_timezone(-36000);
    EXPECT_EQ(OmDateUtils::zone_to_string(OmDate::C_DefaultTime, 0), "GMT-05");
}

TEST_F(DateUtilsTest, IgnoreZone)
{
    OmDate d(2024, 0, 0, 23, 30, 0, 0, 0);
    d.set_timezone(7201);
    // The wall clock is kept and relabelled as GMT, which moves the moment. Code 7201 is two hours
    // ahead with summer time, so 23:30 on 1 January shows as 01:30 on 2 January, and that reading
    // becomes the GMT time.
    const OmDate g = OmDateUtils::ignore_zone(d);
    EXPECT_EQ(g, OmDate(2024, 0, 1, 1, 30, 0, 0, 0));
    EXPECT_EQ(g.get_timezone(), 0);
}

TEST_F(DateUtilsTest, NowComesFromTheClock)
{
    freeze(utc(2026, 5, 4, 10, 20, 30), 123456);
    const OmDate n = OmDateUtils::now();
    EXPECT_EQ(n.get_time_t(), utc(2026, 5, 4, 10, 20, 30));
    // now drops the fraction of the second, while unow keeps it.
    EXPECT_EQ(n.get_microsecond(), 0);
    const OmDate u = OmDateUtils::unow();
    EXPECT_EQ(u.get_time_t(), n.get_time_t());
    EXPECT_EQ(u.get_microsecond(), 123456);
    EXPECT_EQ(OmDateUtils::now(), n) << "same second, same date";

    // A change of the default zone is seen at once within the same second.
    omlocale()->set_timezone(7200);
    const OmDate moved = OmDateUtils::now();
    EXPECT_EQ(moved.get_timezone(), 7200);
    EXPECT_EQ(moved.get_time_t(), n.get_time_t());

    // An advancing clock: the next second gives the next date.
    std::int64_t us = utc(2026, 5, 4, 10, 20, 30) * 1000000;
    // The clock reads us by reference, so changing the variable moves the time without setting the
    // clock again.
    OmDateUtils::set_clock([&us] { return us; });
    const OmDate a = OmDateUtils::now();
    // One microsecond short of the next second must still give the same date; the single one added
    // after it crosses over.
    us += 999999;
    EXPECT_EQ(OmDateUtils::now(), a);
    us += 1;
    EXPECT_EQ(OmDateUtils::now().get_time_t(), a.get_time_t() + 1);
    // Times before 1970 read from the clock too.
    us = -1500000;
    // Seconds round down, not towards zero, so the microseconds stay positive: -1.5 seconds is -2
    // seconds plus 500000 microseconds.
    EXPECT_EQ(OmDateUtils::unow().get_time_t(), -2);
    EXPECT_EQ(OmDateUtils::unow().get_microsecond(), 500000);
}

TEST_F(DateUtilsTest, NowFollowsZoneRulesAndTheClockWithinOneSecond)
{
    // Each thread keeps the last date it was given: a change of the zone
    // rules, of the clock, or a return to the system clock within the same
    // second must not serve it again.
    freeze(utc(2026, 5, 4, 10, 20, 30));
    std::string inUtc;
    std::string inTokyo;
    {
        TzScope tz("UTC");
        inUtc = OmDateUtils::now().to_string("%H:%M");
        {
            TzScope tokyo("Asia/Tokyo");
            inTokyo = OmDateUtils::now().to_string("%H:%M");
        }
        // Leaving the inner scope brings UTC back, and this call must not return the date kept
        // while Tokyo was in force.
        EXPECT_EQ(OmDateUtils::now().to_string("%H:%M"), inUtc);
    }
    EXPECT_EQ(inUtc, "10:20");
    EXPECT_EQ(inTokyo, "19:20");

    // An empty clock means the system clock.
    OmDateUtils::set_clock(OmDateUtils::Clock());
    const std::int64_t system = OmDateUtils::now().get_time_t();
    // Two seconds of slack allow for time passing between the two readings.
    EXPECT_LE(std::llabs(system - static_cast<std::int64_t>(std::time(nullptr))), 2);
    freeze(utc(2026, 5, 4, 10, 20, 30));
    EXPECT_EQ(OmDateUtils::now().get_time_t(), utc(2026, 5, 4, 10, 20, 30));

    // Another thread's kept date is not this one's, and a clock set
    // elsewhere reaches a thread that asked before.
    std::int64_t seen = 0;
    std::thread other([&seen] {
        // The first call fills this new thread's kept date, so the second runs with one in place.
        OmDateUtils::now();
        seen = OmDateUtils::now().get_time_t();
    });
    // join comes before seen is read, which orders the other thread's write ahead of the check.
    other.join();
    EXPECT_EQ(seen, utc(2026, 5, 4, 10, 20, 30));
    freeze(utc(2027, 1, 2, 3, 4, 5));
    std::thread again([&seen] { seen = OmDateUtils::now().get_time_t(); });
    again.join();
    EXPECT_EQ(seen, utc(2027, 1, 2, 3, 4, 5));
    // This thread last asked under the 2026 clock, and must notice the newer one too.
    EXPECT_EQ(OmDateUtils::now().get_time_t(), utc(2027, 1, 2, 3, 4, 5));
}

TEST_F(DateUtilsTest, NowFromTwoThreads)
{
    // Atomic because both threads call the clock while both also move it on.
    std::atomic<std::int64_t> us{utc(2026, 1, 1) * 1000000};
    OmDateUtils::set_clock([&us] { return us.load(); });
    std::atomic<bool> bad{false};
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            const OmDate d = OmDateUtils::unow();
            if (!d.is_ok() || d.get_year() != 2026) {
                bad = true;
            }
            if (i % 100 == 0) {
                // Each thread adds 200 steps of a millisecond, 0.4 seconds in all, so any year but
                // 2026 would come from a torn or mixed date.
                us += 1000;
            }
        }
    };
    std::thread t1(work);
    std::thread t2(work);
    t1.join();
    t2.join();
    EXPECT_FALSE(bad);
}

// A clock that reads the clock, or sets another one while it is read, gets
// each reading from the clock set at that moment.
TEST_F(DateUtilsTest, ClockReadFromWithinTheClock)
{
    const std::int64_t base = utc(2026, 3, 1) * 1000000;
    OmDateUtils::set_clock([base] { return base; });
    EXPECT_EQ(OmDateUtils::clock_microseconds(), base);
    // The inner reading is of the clock it sets, while the outer one runs.
    int depth = 0;
    // Setting a clock here replaces the function that is still running. The call only finishes if
    // the running one stays alive and the clock can be set and read again from inside it.
    OmDateUtils::set_clock([base, &depth] {
        if (++depth == 1) {
            OmDateUtils::set_clock([base] { return base + 5; });
            // The inner reading gives base + 5 from the clock just set, and the 1 added here makes
            // the outer result base + 6.
            return OmDateUtils::clock_microseconds() + 1;
        }
        // Reached only if this clock were called a second time, which the depth check below rules
        // out. The type is spelled out because both returns of the lambda must agree.
        return std::int64_t(0);
    });
    EXPECT_EQ(OmDateUtils::clock_microseconds(), base + 6);
    EXPECT_EQ(depth, 1);
    // The clock set within the reading serves the next ones.
    EXPECT_EQ(OmDateUtils::clock_microseconds(), base + 5);
    EXPECT_EQ(OmDateUtils::clock_microseconds(), base + 5);
}

TEST_F(DateUtilsTest, ZoneAndFirstDayChangeWhileAnotherThreadWorks)
{
    freeze(utc(2026, 3, 1, 12));
    std::atomic<bool> stop{false};
    std::atomic<bool> bad{false};
    std::thread worker([&] {
        while (!stop) {
            const OmDate d = OmDateUtils::now();
            // The zone and first weekday may change between or during these calls. Whichever pair
            // is used, a week starts at midnight in the date's own zone.
            if (OmDateUtils::start_week(d).to_string("%H:%M") != "00:00") {
                bad = true;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Alternates between a fixed offset and local time while the first weekday runs through 0
        // to 6.
        omlocale()->set_timezone(i % 2 == 0 ? 7200 : OmDate::C_LocalTime);
        omlocale()->set_firstday(i % 7);
    }
    // The worker loops until it sees this flag, so it has to be set before join.
    stop = true;
    worker.join();
    EXPECT_FALSE(bad);
}

TEST_F(DateUtilsTest, PeriodBoundaries)
{
    // The 250 microseconds are there to show that each boundary clears or sets the clock fields
    // but leaves the microseconds alone.
    const OmDate sunday(2024, 1, 17, 15, 45, 30, 250, 0); // Sunday 18 February 2024
    const OmDate monday(2024, 1, 18, 9, 5, 7, 0, 0);      // Monday 19 February 2024
    // First weekday 1 is Monday and 0 is Sunday. The Sunday has day index 17, so its week starts
    // at 11 with Monday first and at 17 itself with Sunday first.
    struct Case {
        OmDate (*fn)(const OmDate&);
        OmDate date;
        int firstday;
        OmDate expected;
        const char* note;
    } cases[] = {
        {OmDateUtils::round_hour, sunday, 1, OmDate(2024, 1, 17, 15, 0, 0, 250, 0), "hour"},
        {OmDateUtils::round_minute, sunday, 1, OmDate(2024, 1, 17, 15, 45, 0, 250, 0), "minute"},
        {OmDateUtils::start_day, sunday, 1, OmDate(2024, 1, 17, 0, 0, 0, 250, 0), "start day"},
        {OmDateUtils::end_day, sunday, 1, OmDate(2024, 1, 17, 23, 59, 59, 250, 0), "end day"},
        {OmDateUtils::start_week, sunday, 1, OmDate(2024, 1, 11, 0, 0, 0, 250, 0),
         "Monday first: the Monday six days before"},
        {OmDateUtils::start_week, sunday, 0, OmDate(2024, 1, 17, 0, 0, 0, 250, 0),
         "Sunday first: that day"},
        {OmDateUtils::end_week, monday, 1, OmDate(2024, 1, 24, 23, 59, 59, 0, 0),
         "Monday first: the Sunday six days after"},
        {OmDateUtils::start_month, sunday, 1, OmDate(2024, 1, 0, 0, 0, 0, 250, 0), "month"},
        {OmDateUtils::end_month, OmDate(2024, 1, 14, 12, 0, 0, 0, 0), 1,
         OmDate(2024, 1, 28, 23, 59, 59, 0, 0), "end of February in a leap year"},
        {OmDateUtils::start_year, sunday, 1, OmDate(2024, 0, 0, 0, 0, 0, 250, 0), "year"},
        {OmDateUtils::end_year, sunday, 1, OmDate(2024, 11, 30, 23, 59, 59, 250, 0), "end year"},
    };
    for (const Case& c : cases) {
        // The week functions take the first weekday from the locale, so it is set before each
        // call.
        omlocale()->set_firstday(c.firstday);
        EXPECT_EQ(c.fn(c.date), c.expected) << c.note;
    }
    // Boundaries are taken in the date's own zone.
    OmDate east(2024, 0, 0, 0, 30, 0, 0, 7200); // 00:30 on 1 January at GMT+1
    EXPECT_EQ(OmDateUtils::start_day(east), OmDate(2024, 0, 0, 0, 0, 0, 0, 7200));
    EXPECT_EQ(OmDateUtils::end_year(east), OmDate(2024, 11, 30, 23, 59, 59, 0, 7200));
}

} // namespace
