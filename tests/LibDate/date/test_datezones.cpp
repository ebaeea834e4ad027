// The same checks under several computer zones: east and west of Greenwich,
// with and without daylight-saving time, and the far east (code 86401).
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"

#include <ctime>
#include <sstream>

using namespace omdatetest;

namespace
{

struct Zone {
    const char* tz;
    int winter; // local zone code in January
    int summer; // local zone code in July
    // A DST change: the day before and the day after (month and day from 1).
    int year, month, before, after;
};

const Zone C_Zones[] = {
    {"UTC", 0, 0, 2024, 3, 30, 31},
    {"Europe/London", 0, 1, 2024, 3, 30, 31},
    {"America/New_York", -36000, -36001, 2024, 3, 9, 10},
    {"Pacific/Auckland", 86401, 86400, 2024, 4, 6, 7},
};

// The date fixture with the computer in another zone, put back afterwards.
class InZoneFixture : public DateFixture
{
protected:
    void enter(const char* tz)
    {
        m_tz = std::make_unique<TzScope>(tz);
        DateFixture::SetUp();
        plain_locale();
    }
    void TearDown() override
    {
        DateFixture::TearDown();
        m_tz.reset();
    }
    std::unique_ptr<TzScope> m_tz;
};

class ZoneTest : public InZoneFixture, public ::testing::WithParamInterface<Zone>
{
protected:
    void SetUp() override { enter(GetParam().tz); }
};

TEST_P(ZoneTest, LocalCodeFollowsTheDay)
{
    const Zone& z = GetParam();
    const OmDate jan(2024, 0, 14, 12, 0, 0, 0, OmDate::C_LocalTime);
    const OmDate jul(2024, 6, 14, 12, 0, 0, 0, OmDate::C_LocalTime);
    EXPECT_EQ(jan.get_timezone(), z.winter);
    EXPECT_EQ(jul.get_timezone(), z.summer);
    // The wall clock shows what was set, in both seasons.
    EXPECT_EQ(jan.to_string("%Y-%m-%d %H:%M %z"), "2024-01-15 12:00");
    EXPECT_EQ(jul.to_string("%Y-%m-%d %H:%M %z"), "2024-07-15 12:00");
    EXPECT_TRUE(OmDateUtils::date_is_local(jan));
    EXPECT_TRUE(OmDateUtils::date_is_local(jul));
    // Set through the default zone as well.
    EXPECT_EQ(OmDate(2024, 6, 14, 12, 0, 0, 0, OmDate::C_DefaultTime), jul);
    EXPECT_EQ(OmDateUtils::date_is_dst(14, 6, 2024), OmDateUtils::zone_is_dst(z.summer));
}

TEST_P(ZoneTest, ArithmeticAcrossDaylightSaving)
{
    const Zone& z = GetParam();
    const OmDate before(z.year, z.month - 1, z.before - 1, 12, 0, 0, 0, OmDate::C_LocalTime);
    const OmDate after(z.year, z.month - 1, z.after - 1, 12, 0, 0, 0, OmDate::C_LocalTime);
    const bool changes = before.get_timezone() != after.get_timezone();
    EXPECT_EQ(changes, std::string(z.tz) != "UTC");
    // A day later by the wall clock is 23 or 25 hours later where DST changes.
    const std::int64_t elapsed = (after - before).get_as_seconds();
    if (changes) {
        EXPECT_EQ(std::abs(elapsed - 86400), 3600) << elapsed;
    } else {
        EXPECT_EQ(elapsed, 86400);
    }
    // Adding a duration keeps the elapsed time, not the wall clock.
    const OmDate moved = before + OmDuration(86400);
    EXPECT_EQ(moved - before, OmDuration(86400));
    EXPECT_EQ(moved.get_timezone(), before.get_timezone());

    // Broken down in the local zone and moved by a calendar day instead.
    OmDateDetails dd(before, OmDate::C_LocalTime);
    dd.m_dayMonth += 1;
    const OmDate next = dd.get_date(OmDate::C_LocalTime);
    EXPECT_EQ(next, after);
    EXPECT_EQ(next.to_string("%H:%M"), "12:00");

    // Leap day in the local zone.
    const OmDate leap(2024, 1, 28, 9, 0, 0, 0, OmDate::C_LocalTime);
    EXPECT_EQ(leap.to_string("%d/%m %H:%M"), "29/02 09:00");
    EXPECT_EQ(OmDateUtils::end_month(leap).to_string("%d/%m %H:%M:%S"), "29/02 23:59:59");
    EXPECT_EQ(OmDateUtils::start_month(leap).to_string("%d/%m %H:%M"), "01/02 00:00");
}

TEST_P(ZoneTest, StoredTextRoundTrip)
{
    const OmDate dates[] = {
        OmDate(2024, 0, 14, 12, 0, 0, 0, OmDate::C_LocalTime),
        OmDate(2024, 6, 14, 23, 59, 59, 999999, OmDate::C_LocalTime),
        OmDate(1969, 11, 30, 23, 0, 0, 1, OmDate::C_LocalTime),
        OmDate(2100, 1, 27, 0, 0, 0, 0, OmDate::C_LocalTime),
        // Early on the days of change, where the UTC day is the day before.
        OmDate(2024, 8, 28, 1, 0, 0, 0, OmDate::C_LocalTime),
        OmDate(2024, 2, 30, 0, 30, 0, 0, OmDate::C_LocalTime),
        OmDate(2024, 2, 9, 1, 0, 0, 0, OmDate::C_LocalTime),
    };
    for (const OmDate& d : dates) {
        std::istringstream in(write(d));
        OmDate back;
        in >> back;
        EXPECT_EQ(back, d) << write(d);
    }
    // A count of seconds takes the default zone with the DST flag of its day.
    std::istringstream secs(std::to_string(utc(2024, 7, 14, 12)));
    OmDate d;
    secs >> d;
    EXPECT_EQ(d.get_timezone(), GetParam().summer);
}

TEST_P(ZoneTest, WeekStartInLocalZone)
{
    omlocale()->set_firstday(1);
    // Sunday 14 July 2024, 00:30 local time.
    const OmDate sun(2024, 6, 13, 0, 30, 0, 0, OmDate::C_LocalTime);
    EXPECT_EQ(OmDateUtils::start_week(sun).to_string("%a %d/%m %H:%M"), "Mon 08/07 00:00");
    EXPECT_EQ(OmDateUtils::end_week(sun).to_string("%a %d/%m %H:%M:%S"), "Sun 14/07 23:59:59");
    OmDateDetails dd(sun, OmDate::C_LocalTime);
    EXPECT_EQ(dd.m_dayWeek, 0);
    EXPECT_EQ(dd.m_dayMonth, 13);
    EXPECT_EQ(dd.m_hour, 0);
}

TEST_P(ZoneTest, ZoneRequestsAndTheClock)
{
    const Zone& z = GetParam();
    // Midsummer and midwinter noon UTC, each read through every request.
    struct Case {
        std::int64_t seconds;
        int local;
    } cases[] = {{utc(2024, 1, 15, 12), z.winter}, {utc(2024, 7, 15, 12), z.summer}};
    for (const Case& c : cases) {
        OmDate d;
        d.set_time_t(c.seconds, OmDate::C_LocalTime);
        EXPECT_EQ(d.get_timezone(), c.local);
        d.set_time_t(c.seconds, OmDate::C_DefaultTime);
        EXPECT_EQ(d.get_timezone(), c.local) << "default zone is local time";
        d.set_timezone(-18000);
        d.set_timezone(OmDate::C_OriginalTime);
        EXPECT_EQ(d.get_timezone(), -18000) << "original keeps the zone";
        d.set_timezone(123456);
        EXPECT_EQ(d.get_timezone(), c.local) << "unknown codes act like the default";
        omlocale()->set_timezone(7200);
        d.set_timezone(OmDate::C_DefaultTime);
        EXPECT_EQ(d.get_timezone(), 7200);
        omlocale()->set_timezone(OmDate::C_LocalTime);

        // now() and the day around it, in the local zone.
        freeze(c.seconds, 5);
        const OmDate now = OmDateUtils::now();
        EXPECT_EQ(now.get_time_t(), c.seconds);
        EXPECT_EQ(now.get_timezone(), c.local);
        const OmDate start = OmDateUtils::start_day(now);
        const OmDate end = OmDateUtils::end_day(now);
        EXPECT_EQ(start.to_string("%H:%M:%S"), "00:00:00");
        EXPECT_EQ(end.to_string("%H:%M:%S"), "23:59:59");
        EXPECT_EQ(start.to_string("%d"), now.to_string("%d"));
        EXPECT_EQ((end - start).get_as_seconds(), 86399);
        EXPECT_TRUE(start <= now && now <= end);
    }
}

TEST_P(ZoneTest, BreakdownKeepsTheInstantAroundChanges)
{
    // Every half hour of the days around the changes of 2024 (UTC, month and
    // day from 1): a local date taken apart in its own zone and put back is
    // the same instant, and a date already on a whole minute does not move
    // when rounded to it. The zone's flag is the one in force at the instant,
    // also in the hours of a day of change before the change.
    const int days[][2] = {{3, 9},  {3, 10}, {3, 30},  {3, 31},  {4, 6},  {4, 7},
                           {9, 28}, {9, 29}, {10, 26}, {10, 27}, {11, 2}, {11, 3}};
    for (const auto& md : days) {
        for (int half = 0; half < 48; ++half) {
            const std::int64_t t = utc(2024, md[0], md[1], half / 2, (half % 2) * 30);
            OmDate d;
            d.set_time_t(t, OmDate::C_LocalTime);
            OmDateDetails dd(d, OmDate::C_OriginalTime);
            // The wall clock shown is the instant plus the offset of the zone
            // the fields carry.
            const std::int64_t wall = t + OmDateUtils::zone_to_seconds(dd.m_timeZone, true);
            EXPECT_EQ(dd.m_hour * 3600 + dd.m_minute * 60, ((wall % 86400) + 86400) % 86400)
                << d.to_string("%Y-%m-%d %H:%M %Z") << " " << t;
            const std::time_t tt = static_cast<std::time_t>(t);
            std::tm tm{};
            localtime_r(&tt, &tm);
            EXPECT_EQ(OmDateUtils::zone_is_dst(dd.m_timeZone), tm.tm_isdst > 0) << t;
            EXPECT_EQ(dd.m_hour, tm.tm_hour) << t;
            EXPECT_EQ(dd.get_date(OmDate::C_OriginalTime).get_time_t(), t)
                << d.to_string("%Y-%m-%d %H:%M %Z") << " " << t;
            EXPECT_EQ(OmDateUtils::round_minute(d).get_time_t(), t) << t;
        }
    }
}

TEST_P(ZoneTest, LocalFieldsNameTheInstantTheClockShows)
{
    // Every half hour of the wall clock on the days around the changes of
    // 2024, given on its own day and as hours past the day before: both name
    // the instant the C library shows at that time; a time shown twice is
    // its first showing, a time the clocks skip is read on the clock before
    // the change.
    const int days[][2] = {{3, 9},  {3, 10}, {3, 30},  {3, 31},  {4, 6},  {4, 7},
                           {9, 28}, {9, 29}, {10, 26}, {10, 27}, {11, 2}, {11, 3}};
    auto offset_at = [](std::int64_t t) {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        localtime_r(&tt, &tm);
        return static_cast<std::int64_t>(tm.tm_gmtoff);
    };
    for (const auto& md : days) {
        for (int half = 0; half < 48; ++half) {
            const int hour = half / 2;
            const int minute = (half % 2) * 30;
            const std::int64_t wall = calendar_utc(2024, md[0], md[1], hour, minute);
            const std::int64_t before = offset_at(wall - 16 * 3600);
            const std::int64_t after = offset_at(wall + 16 * 3600);
            std::int64_t expected = wall - before;
            if (offset_at(expected) != before) {
                expected = offset_at(wall - after) == after ? wall - after : wall - before;
            }
            const OmDate own(2024, md[0] - 1, md[1] - 1, hour, minute, 0, 0, OmDate::C_LocalTime);
            const OmDate carried(2024, md[0] - 1, md[1] - 2, hour + 24, minute, 0, 0,
                                 OmDate::C_LocalTime);
            EXPECT_EQ(own.get_time_t(), expected) << md[0] << "-" << md[1] << " " << half;
            EXPECT_EQ(write(carried), write(own)) << md[0] << "-" << md[1] << " " << half;
            const std::time_t tt = static_cast<std::time_t>(expected);
            std::tm tm{};
            localtime_r(&tt, &tm);
            EXPECT_EQ(OmDateUtils::zone_is_dst(own.get_timezone()), tm.tm_isdst > 0)
                << md[0] << "-" << md[1] << " " << half;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest, ::testing::ValuesIn(C_Zones),
                         [](const ::testing::TestParamInfo<Zone>& info) {
                             std::string name = info.param.tz;
                             for (char& c : name) {
                                 if (c == '/') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace

namespace
{

class DstCacheTest : public DateFixture
{
};

TEST_F(DstCacheTest, DaysOutsideTheMonthAreNotConfused)
{
    TzScope tz("America/New_York");
    // 1 November 2024 has daylight-saving time; day 64 of October is
    // 4 December, which has not. Each answer stays its own, in either order.
    EXPECT_TRUE(OmDateUtils::date_is_dst(0, 10, 2024));
    EXPECT_FALSE(OmDateUtils::date_is_dst(64, 9, 2024));
    EXPECT_FALSE(OmDateUtils::date_is_dst(-3, 0, 2024)) << "29 December 2023";
    EXPECT_FALSE(OmDateUtils::date_is_dst(0, 2, 2024)) << "1 March 2024";
    EXPECT_TRUE(OmDateUtils::date_is_dst(0, 18, 2023)) << "1 July 2024";
    OmDateUtils::reset_zone_cache();
    EXPECT_FALSE(OmDateUtils::date_is_dst(64, 9, 2024));
    EXPECT_TRUE(OmDateUtils::date_is_dst(0, 10, 2024));
}

// A date of the local zone moved across a change of the clocks by a span
// of time shows the wall clock of the instant it reaches: the spring hour
// the clocks skip is never shown, nor an hour off in autumn. A date of
// another zone keeps showing that zone's clock.
class ClockChangeShowing : public InZoneFixture
{
protected:
    void SetUp() override { enter("Europe/Berlin"); }
};

TEST_F(ClockChangeShowing, SpansAcrossTheChangesShowTheWallClock)
{
    struct Case {
        const char* note;
        OmDate from;
        int seconds;
        const char* shown; // "%d/%m %H:%M %z"
    };
    const Case cases[] = {
        {"spring, an hour from 01:30", OmDate(2027, 2, 27, 1, 30, 0, 0, OmDate::C_LocalTime), 3600,
         "28/03 03:30"},
        {"spring, half an hour from 01:30", OmDate(2027, 2, 27, 1, 30, 0, 0, OmDate::C_LocalTime),
         1800, "28/03 03:00"},
        {"spring, back from 04:00", OmDate(2027, 2, 27, 4, 0, 0, 0, OmDate::C_LocalTime), -7200,
         "28/03 01:00"},
        {"autumn, an hour from the first 02:30",
         OmDate(2027, 9, 30, 1, 30, 0, 0, OmDate::C_LocalTime) + OmDuration(3600), 3600,
         "31/10 02:30"},
        {"autumn, a day of 24 hours", OmDate(2027, 9, 30, 0, 0, 0, 0, OmDate::C_LocalTime), 86400,
         "31/10 23:00"},
        {"another zone keeps its clock", OmDate(2027, 2, 27, 1, 30, 0, 0, 36000), 3600,
         "28/03 02:30 GMT+05"},
    };
    for (const Case& c : cases) {
        const OmDate moved = c.from + OmDuration(c.seconds);
        EXPECT_EQ(moved.to_string("%d/%m %H:%M %z"), c.shown) << c.note;
        // The instant stays as moved; only the showing follows the clock.
        EXPECT_EQ(moved - c.from, OmDuration(c.seconds)) << c.note;
    }
    // Its zone is named as the clock shows it.
    const OmDate spring = OmDate(2027, 2, 27, 1, 30, 0, 0, OmDate::C_LocalTime) + OmDuration(3600);
    const OmDate summer(2027, 6, 1, 3, 30, 0, 0, OmDate::C_LocalTime);
    EXPECT_EQ(spring.to_string("%Z"), summer.to_string("%Z"));
}

} // namespace
