// The date steps the screens and modules use, across both clock changes of
// 2027 in Berlin and New York: a day, a week or a month on keeps the
// wall-clock time, the day's start and end are its midnight and last
// second, an hour is an hour, and a time of day lands on that time. Where
// the time does not exist the step lands past the change, where it exists
// twice on the showing on the start's side, as the date reader does. The
// oracle is the C library's own calendar of the zone.
#include "LibDate/date/omwallclock.h"
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"

#include <ctime>
#include <string>

namespace
{

using omdatetest::SeededDraw;

// A wall-clock time as the C library keeps it (month from 0, day from 1).
struct Wall {
    int year, month, day, hour, minute, second;
    bool operator==(const Wall& o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour &&
               minute == o.minute && second == o.second;
    }
};

std::string text_of(const Wall& w)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", w.year, w.month + 1, w.day,
                  w.hour, w.minute, w.second);
    return buf;
}

Wall wall_at(std::time_t t, bool* dst = nullptr)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    if (dst != nullptr) {
        *dst = tm.tm_isdst > 0;
    }
    return {tm.tm_year + 1900, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The wall-clock fields as if they were UTC, folded into range.
std::time_t as_utc(const Wall& w)
{
    std::tm tm{};
    tm.tm_year = w.year - 1900;
    tm.tm_mon = w.month;
    tm.tm_mday = w.day;
    tm.tm_hour = w.hour;
    tm.tm_min = w.minute;
    tm.tm_sec = w.second;
    return timegm(&tm);
}

long offset_at(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}

// The instant of a wall-clock time: the one that shows it; of two, the one
// with the given flag; of none (the clocks skip it), the moment that far past
// the change, as the offset before it counts.
std::time_t resolve(const Wall& w, bool prefer_dst)
{
    const std::time_t naive = as_utc(w);
    const long before = offset_at(naive - 86400);
    const long after = offset_at(naive + 86400);
    std::time_t found = 0;
    int count = 0;
    for (const long off : {before, after}) {
        const std::time_t t = naive - off;
        bool dst = false;
        if (wall_at(t, &dst) == w && (count == 0 || t != found)) {
            if (count == 0 || dst == prefer_dst) {
                found = t;
            }
            ++count;
        }
    }
    return count > 0 ? found : naive - before;
}

OmDate instant(std::time_t t)
{
    OmDate d;
    d.set_time_t(t, OmDate::C_DefaultTime);
    return d;
}

Wall with_days(Wall w, int days)
{
    w.day += days;
    const std::time_t folded = as_utc(w);
    std::tm tm{};
    gmtime_r(&folded, &tm);
    return {tm.tm_year + 1900, tm.tm_mon, tm.tm_mday, w.hour, w.minute, w.second};
}

Wall with_months(Wall w, int months)
{
    int m = w.month + months;
    w.year += m >= 0 ? m / 12 : -((11 - m) / 12);
    w.month = ((m % 12) + 12) % 12;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (w.year % 4 == 0 && w.year % 100 != 0) || w.year % 400 == 0;
    const int length = lengths[w.month] + (w.month == 1 && leap ? 1 : 0);
    if (w.day > length) {
        w.day = length;
    }
    return w;
}

class WallClockTest : public omdatetest::DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
    }
};

// A seeded walk of start times over the hours around each change.
TEST_F(WallClockTest, StepsKeepTheWallClockAcrossBothChanges)
{
    struct Change {
        const char* zone;
        int month, day; // of 2027, from 1
    };
    const Change changes[] = {
        {"Europe/Berlin", 3, 28},
        {"Europe/Berlin", 10, 31},
        {"America/New_York", 3, 14},
        {"America/New_York", 11, 7},
    };
    const char* const steps[] = {"+1 Day",    "+-1 Day", "+1 Week", "+-1 Week", "+1 Month",
                                 "+-1 Month", "+2 Day",  "+1 Hour", "+-1 Hour"};
    SeededDraw draw(2027);
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.zone) + " " + std::to_string(change.month) + "/" +
                     std::to_string(change.day));
        omdatetest::TzScope zone(change.zone);
        const std::time_t centre =
            static_cast<std::time_t>(omdatetest::calendar_utc(2027, change.month, change.day, 8));
        // Every quarter hour over the four days around the change, and
        // seeded minutes and seconds beside them.
        for (int k = -4 * 24 * 4; k <= 4 * 24 * 4; ++k) {
            const std::time_t t =
                centre + k * 900 + static_cast<std::time_t>(k % 3 == 0 ? draw(900) : 0);
            bool dst = false;
            const Wall start = wall_at(t, &dst);
            const OmDate date = instant(t);
            SCOPED_TRACE(text_of(start) + (dst ? " summer" : " winter"));
            for (const char* step : steps) {
                const std::string s(step);
                const bool back = s.find("+-") == 0;
                const int n = back ? -1 : 1;
                std::time_t want = 0;
                if (s.find("Hour") != std::string::npos) {
                    want = t + n * 3600;
                } else if (s.find("Month") != std::string::npos) {
                    want = resolve(with_months(start, n), dst);
                } else {
                    const int days =
                        (s.find("Week") != std::string::npos ? 7 : 1) * (s.find("+2") == 0 ? 2 : n);
                    want = resolve(with_days(start, days), dst);
                    EXPECT_EQ(OmWallClock::add_days(date, days).get_time_t(), want) << step;
                }
                const OmDate stepped = OmWallClock::step(date, step);
                EXPECT_EQ(stepped.get_time_t(), want)
                    << step << " gave " << omdatetest::write(stepped);
                // A local date shows the wall-clock time of its instant.
                EXPECT_EQ(stepped.to_string("%Y-%m-%d %H:%M:%S"),
                          text_of(wall_at(static_cast<std::time_t>(stepped.get_time_t()))))
                    << step;
                if (s.find("Month") != std::string::npos) {
                    EXPECT_EQ(OmWallClock::add_months(date, n).get_time_t(), want) << step;
                }
                // Calendar steps are the date reader's own.
                if (s.find("Hour") == std::string::npos) {
                    EXPECT_EQ(OmDateUtils::read_date(s, nullptr, &date).get_time_t(), want) << step;
                }
            }
            // The day's start and end.
            Wall midnight = start;
            midnight.hour = midnight.minute = midnight.second = 0;
            Wall last = start;
            last.hour = 23;
            last.minute = last.second = 59;
            EXPECT_EQ(OmDateUtils::start_day(date).get_time_t(), resolve(midnight, dst));
            EXPECT_EQ(OmDateUtils::end_day(date).get_time_t(), resolve(last, dst));
            // A reminder at a time of day: that time on the user's clock,
            // its first showing where it shows twice; and back again.
            const int span = static_cast<int>(draw(86400));
            Wall at = midnight;
            at.hour = span / 3600;
            at.minute = span % 3600 / 60;
            at.second = span % 60;
            bool midnight_dst = false;
            wall_at(resolve(midnight, dst), &midnight_dst);
            const OmDate reminder = OmWallClock::at_time_of_day(date, OmDuration(span));
            const std::time_t expected = resolve(at, midnight_dst);
            EXPECT_EQ(reminder.get_time_t(), expected) << text_of(at);
            if (wall_at(expected) == at) {
                EXPECT_EQ(OmWallClock::time_of_day(reminder), OmDuration(span)) << text_of(at);
            }
        }
    }
}

// The steps of a few hand-checked cases in Berlin, with the wall clock
// they show.
TEST_F(WallClockTest, HandCheckedStepsInBerlin)
{
    omdatetest::TzScope zone("Europe/Berlin");
    const OmDate summer = instant(omdatetest::calendar_utc(2027, 10, 31, 0, 30)); // 02:30 CEST
    const OmDate winter = instant(omdatetest::calendar_utc(2027, 10, 31, 1, 30)); // 02:30 CET
    const OmDate spring = OmDate(2027, 2, 26, 2, 30, 0, 0, OmDate::C_LocalTime);  // 27 March
    const OmDate springDay = OmDate(2027, 2, 27, 12, 0, 0, 0, OmDate::C_LocalTime);
    struct Case {
        const char* what;
        OmDate got;
        std::int64_t utc;
        const char* shown;
    };
    const Case cases[] = {
        {"an hour on from summer time", OmWallClock::step(summer, "+1 Hour"),
         omdatetest::calendar_utc(2027, 10, 31, 1, 30), "2027-10-31 02:30"},
        {"an hour back from winter time", OmWallClock::step(winter, "+-1 Hour"),
         omdatetest::calendar_utc(2027, 10, 31, 0, 30), "2027-10-31 02:30"},
        {"a day on into the skipped hour", OmWallClock::add_days(spring, 1),
         omdatetest::calendar_utc(2027, 3, 28, 1, 30), "2027-03-28 03:30"},
        {"a day and back an hour", OmWallClock::step(spring, " +1 Day +-1 Hour"),
         omdatetest::calendar_utc(2027, 3, 28, 0, 30), "2027-03-28 01:30"},
        {"a day on at 9", OmWallClock::step(summer, "+1 Day 9AM"),
         omdatetest::calendar_utc(2027, 11, 1, 8), "2027-11-01 09:00"},
        {"17:30 on the spring change day",
         OmWallClock::at_time_of_day(springDay, OmDuration(63000)),
         omdatetest::calendar_utc(2027, 3, 28, 15, 30), "2027-03-28 17:30"},
        {"17:30 on the autumn change day", OmWallClock::at_time_of_day(winter, OmDuration(63000)),
         omdatetest::calendar_utc(2027, 10, 31, 16, 30), "2027-10-31 17:30"},
        {"02:30 on the autumn change day", OmWallClock::at_time_of_day(winter, OmDuration(9000)),
         omdatetest::calendar_utc(2027, 10, 31, 0, 30), "2027-10-31 02:30"},
        {"a week of seconds across the spring change, as a week",
         OmWallClock::add_length(spring, OmDuration(7 * 86400 - 3600)),
         omdatetest::calendar_utc(2027, 4, 3, 0, 30), "2027-04-03 02:30"},
        {"a week back across the autumn change, as a week",
         OmWallClock::add_length(winter, OmDuration(-(7 * 86400 + 3600))),
         omdatetest::calendar_utc(2027, 10, 24, 0, 30), "2027-10-24 02:30"},
        {"two days and five hours", OmWallClock::add_length(spring, OmDuration(2 * 86400 + 18000)),
         omdatetest::calendar_utc(2027, 3, 29, 5, 30), "2027-03-29 07:30"},
        {"31 January on a month",
         OmWallClock::add_months(OmDate(2027, 0, 30, 12, 0, 0, 0, OmDate::C_LocalTime), 1),
         omdatetest::calendar_utc(2027, 2, 28, 11), "2027-02-28 12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.get_time_t(), c.utc) << omdatetest::write(c.got);
        EXPECT_EQ(c.got.to_string("%Y-%m-%d %H:%M"), c.shown);
    }
    EXPECT_EQ(OmWallClock::time_of_day(winter), OmDuration(9000));
    EXPECT_EQ(OmWallClock::time_of_day(OmWallClock::at_time_of_day(springDay, OmDuration(63000))),
              OmDuration(63000));
    // Blank and invalid dates stay as they are.
    EXPECT_TRUE(OmWallClock::add_days(OmDate::C_Blank, 1).is_blank());
    EXPECT_TRUE(OmWallClock::step(OmDate::C_Invalid, "+1 Day").is_invalid());
    EXPECT_TRUE(OmWallClock::at_time_of_day(OmDate::C_Blank, OmDuration(60)).is_blank());
}

} // namespace
