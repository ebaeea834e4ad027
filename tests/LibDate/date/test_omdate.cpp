/*
 * Pins down how OmDate behaves: its blank, invalid and zero states, ordering, arithmetic, zones,
 * stored digit text and display patterns. A date is kept as a UTC instant plus a zone code that
 * counts half seconds east of GMT, so 7200 is GMT+01, and an odd code marks daylight saving. Two
 * helpers build the inputs, one from GMT fields and one from wall-clock fields of the current
 * zone, because the zone decides which text a date shows. Relative patterns and free text also
 * depend on shared state (the frozen clock, the locale, the installed text reader), so a test sets
 * that state before it formats or parses.
 */
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"

#include <sstream>

using namespace omdatetest;

namespace
{

class DateTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
    }
};

// Month and day are counted from 1 here and from 0 in the constructor, so utc_date(2024, 3, 15)
// passes month 2 and day 14. With a non-zero zone the fields are read as wall-clock time of that
// zone, no longer as GMT.
OmDate utc_date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0, int zone = 0)
{
    return OmDate(y, mo - 1, d - 1, h, mi, s, us, zone);
}

// A wall-clock time of the zone the suite runs in, as the editors make them:
// its texts name no zone whatever that zone is.
OmDate wall_date(int y, int mo, int d, int h = 0, int mi = 0)
{
    return OmDate(y, mo - 1, d - 1, h, mi, 0, 0, OmDate::C_LocalTime);
}

// The clock at a wall-clock time of the zone in force, in seconds.
std::int64_t wall_clock(int y, int mo, int d, int h)
{
    // local_clock counts in microseconds; the division gives the seconds that freeze expects.
    return local_clock(y, mo, d, h, 0) / 1000000;
}

TEST_F(DateTest, SpecialStatesAndOrdering)
{
    const OmDate real = utc_date(2024, 3, 15, 14, 30);
    const OmDate later = utc_date(2024, 3, 15, 14, 31);
    const OmDate blank(OmDate::E_InitBlank);
    const OmDate invalid;
    const OmDate zero(OmDate::E_InitZero);
    EXPECT_TRUE(blank.is_blank());
    EXPECT_TRUE(invalid.is_invalid());
    EXPECT_TRUE(zero.is_zero());
    EXPECT_TRUE(zero.is_ok());
    EXPECT_FALSE(blank.is_ok());
    EXPECT_FALSE(invalid.is_ok());
    EXPECT_EQ(blank, OmDate::C_Blank);
    EXPECT_EQ(invalid, OmDate::C_Invalid);
    // A year of 9999 with a non-zero day is an ordinary date.
    EXPECT_TRUE(OmDate(9999, 1, 0, 0, 0).is_ok());

    // A blank or invalid left operand counts as later than whatever stands on the right, even
    // another blank. Two blanks therefore satisfy > and >= but not <=, although == calls them
    // equal.
    struct Case {
        OmDate a, b;
        bool lt, le, gt, ge;
        const char* note;
    } cases[] = {
        {real, later, true, true, false, false, "earlier"},
        {later, real, false, false, true, true, "later"},
        {real, real, false, true, false, true, "same"},
        {real, blank, true, true, false, false, "real before blank"},
        {blank, real, false, false, true, true, "blank after real"},
        {blank, blank, false, false, true, true, "two blanks"},
        {invalid, real, false, false, true, true, "invalid after real"},
        {real, invalid, true, true, false, false, "real before invalid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.lt) << c.note;
        EXPECT_EQ(c.a <= c.b, c.le) << c.note;
        EXPECT_EQ(c.a > c.b, c.gt) << c.note;
        EXPECT_EQ(c.a >= c.b, c.ge) << c.note;
    }

    // The same instant in two zones: not equal, neither less nor greater.
    OmDate gmt = real;
    // set_timezone relabels the date and leaves its instant alone. Equality looks at the zone too,
    // while the ordering operators look at the instant, so "not less and not greater" does not
    // mean "equal".
    OmDate plus1 = real;
    plus1.set_timezone(7200);
    EXPECT_NE(gmt, plus1);
    EXPECT_FALSE(gmt < plus1);
    EXPECT_FALSE(gmt > plus1);
    EXPECT_TRUE(gmt <= plus1);
    EXPECT_TRUE(gmt >= plus1);
}

TEST_F(DateTest, SetDateFoldsFields)
{
    // Inputs and the expected day of the year all count from 0. Month 13 of 2024 is 12 + 1, so
    // February 2025, whose first day has index 31. Index 59 is 29 February in 2024 but 1 March in
    // 2023, which is why the same inputs give the same number in both years.
    struct Case {
        int y, mo, d, h, mi, s;
        int ey, eday, esec;
        const char* note;
    } cases[] = {
        {2024, 13, 0, 0, 0, 0, 2025, 31, 0, "month 13 is February of next year"},
        {2024, 0, -1, 0, 0, 0, 2023, 364, 0, "day -1 is 31 December"},
        {2024, 1, 28, 12, 0, 0, 2024, 59, 43200, "29 February in a leap year"},
        {2023, 1, 28, 0, 0, 0, 2023, 59, 0, "no 29 February in 2023"},
        {2024, 0, 0, 25, 0, 0, 2024, 1, 3600, "25 hours roll into the next day"},
        {2024, 0, 0, 0, 0, -1, 2023, 364, 86399, "one second before the year"},
        {2100, 1, 28, 0, 0, 0, 2100, 59, 0, "2100 is not a leap year"},
    };
    for (const Case& c : cases) {
        OmDate d(c.y, c.mo, c.d, c.h, c.mi, c.s, 0, 0);
        EXPECT_EQ(d.get_year(), c.ey) << c.note;
        EXPECT_EQ(d.get_day_of_year(), c.eday) << c.note;
        EXPECT_EQ(d.get_second_of_day(), c.esec) << c.note;
    }
    // Wall-clock fields in a zone east of GMT are an earlier UTC instant.
    OmDate east(2024, 0, 0, 0, 30, 0, 0, 7200);
    // 00:30 on 1 January at GMT+01 is 23:30 UTC on 31 December, and the getters report the UTC
    // fields, not the wall-clock ones.
    EXPECT_EQ(east.get_year(), 2023);
    EXPECT_EQ(east.get_second_of_day(), 23 * 3600 + 30 * 60);
    EXPECT_EQ(east.get_timezone(), 7200);
}

TEST_F(DateTest, TimeT)
{
    struct Case {
        OmDate date;
        std::int64_t expected;
        const char* note;
    } cases[] = {
        {utc_date(1970, 1, 1), 0, "epoch"},
        {utc_date(1970, 1, 2), 86400, "one day"},
        {utc_date(2024, 3, 15, 14, 30), 1710513000, "2024"},
        {utc_date(1939, 12, 31, 23, 59, 59), -946771201, "before 1940 is not 0"},
        {utc_date(2031, 1, 1), 1924992000, "after 2030 is not 0"},
        {utc_date(2100, 3, 1), 4107542400, "2100"},
        {utc_date(1900, 1, 1), -2208988800, "1900"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.get_time_t(), c.expected) << c.note;
        OmDate back;
        // Zone 0 has to match the zone of the table's dates, because equality compares zones as
        // well as instants.
        back.set_time_t(c.expected, 0);
        EXPECT_EQ(back, c.date) << c.note;
    }
}

TEST_F(DateTest, DifferenceAndMoves)
{
    // The span crosses a new year and a leap February. Its days differ by 31 + 29 + 1 = 61 and its
    // seconds by 3600 - 82800 = -79200, so the expected value mixes signs; the real length is 60
    // days, 1:59:59.75. A duration built from such fields must equal the computed one.
    const OmDate a = utc_date(2023, 12, 31, 23, 0, 0, 250000);
    const OmDate b = utc_date(2024, 3, 1, 1, 0, 0, 0);
    // Canonical forms of the field-wise differences.
    EXPECT_EQ(b - a, OmDuration(61, -79200, -250000));
    EXPECT_EQ(a - b, OmDuration(-61, 79200, 250000));
    EXPECT_EQ(a + (b - a), b);
    EXPECT_EQ(b - (b - a), a);
    OmDate c = a;
    // 400 Gregorian years hold 146097 days, and 366 * 400 is 146400. The move therefore overshoots
    // 31 December 2423 by 303 days and lands in 2424.
    c += OmDuration(366 * 400, 0, 0);
    EXPECT_EQ(c.get_year(), 2424);
    EXPECT_EQ(c - a, OmDuration(366 * 400, 0, 0));
    c -= OmDuration(366 * 400, 0, 0);
    EXPECT_EQ(c, a);
    // get_duration counts days from the start of year 0, so 1 January gives exactly the days of
    // the years before it.
    EXPECT_EQ(utc_date(2024, 1, 1).get_duration().get_days(),
              OmDateUtils::days_before_year(2024) - OmDateUtils::days_before_year(0));

    // A blank sorts after real dates, yet set_latest treats it as "no date": a real date replaces
    // it and it never replaces a real one. Plain use of > would keep the blank.
    OmDate latest = OmDate::C_Blank;
    latest.set_latest(a);
    EXPECT_EQ(latest, a);
    latest.set_latest(OmDate::C_Blank);
    EXPECT_EQ(latest, a);
    latest.set_latest(b);
    EXPECT_EQ(latest, b);
    OmDate earliest = OmDate::C_Invalid;
    earliest.set_earliest(b);
    earliest.set_earliest(a);
    EXPECT_EQ(earliest, a);
}

TEST_F(DateTest, ZoneRequests)
{
    OmDate d = utc_date(2024, 7, 1, 12);
    d.set_timezone(7200);
    // C_OriginalTime is a request to keep the zone the date already has, so 7200 survives.
    d.set_timezone(OmDate::C_OriginalTime);
    EXPECT_EQ(d.get_timezone(), 7200);
    d.set_timezone(OmDate::C_DefaultTime);
    const int local = omlocale()->get_local_timezone();
    EXPECT_TRUE(OmDateUtils::zones_equivalent(d.get_timezone(), local));
    const int via_default = d.get_timezone();
    d.set_timezone(7200);
    d.set_timezone(100000);
    EXPECT_EQ(d.get_timezone(), via_default) << "unknown codes act like the default zone";
    omlocale()->set_timezone(-36000);
    // The request is resolved against the locale at the moment of the call, so the same constant
    // now yields -36000.
    d.set_timezone(OmDate::C_DefaultTime);
    EXPECT_EQ(d.get_timezone(), -36000);
    // GMT+12 with daylight saving is a zone of its own, not a request.
    d.set_timezone(86401);
    EXPECT_EQ(d.get_timezone(), 86401);
    d.set_timezone(OmDate::C_OriginalTime);
    EXPECT_EQ(d.get_timezone(), 86401);
    // 12:00 UTC plus twelve hours plus one for daylight saving is 01:00 on the next day.
    EXPECT_EQ(d.to_string("%d %H:%M %Z"), "02 01:00 GMT+12 DST");
    EXPECT_EQ(OmDateUtils::zone_to_string(OmDate::C_OriginalTime, 86401), "Keep (GMT+12 DST)");
    d.set_timezone(86402);
    EXPECT_EQ(d.get_timezone(), -36000) << "beyond it codes act like the default zone";
}

TEST_F(DateTest, DigitTextGolden)
{
    OmDate plus = utc_date(2024, 3, 15, 14, 30, 0, 250000);
    plus.set_timezone(7201);
    OmDate west = utc_date(2024, 3, 15, 14, 30);
    west.set_timezone(-36001);
    // GMT+12 with daylight saving (New Zealand's summer) and its western twin.
    OmDate far_east = utc_date(2024, 1, 15, 23, 0);
    far_east.set_timezone(86401);
    OmDate far_west = utc_date(2024, 7, 15, 23, 0);
    far_west.set_timezone(-86401);
    // The text holds second, minute, hour, day and month in two digits each, then year in five and
    // zone in six. So 00 30 14 14 02 02024 000000 is 14:30 on 15 March, with day and month counted
    // from 0. Six digits of microseconds come first, but only when they are not zero. The clock
    // fields stay in UTC whatever the zone: the date with zone 7201 still stores hour 14. Blank
    // and invalid are told apart by the years 9999 and 9998.
    struct Case {
        OmDate date;
        const char* text;
    } cases[] = {
        {utc_date(2024, 3, 15, 14, 30), "003014140202024000000"},
        {plus, "250000003014140202024007201"},
        {OmDate::C_Blank, "000000000009999000000"},
        {OmDate::C_Invalid, "000000000009998000000"},
        {OmDate(OmDate::E_InitZero), "000000000000000000000"},
        {west, "003014140202024-36001"},
        {far_east, "000023140002024086401"},
        {far_west, "000023140602024-86401"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.date), c.text);
        std::istringstream in(c.text);
        OmDate back(OmDate::E_InitZero);
        in >> back;
        EXPECT_EQ(back, c.date) << c.text;
    }
}

TEST_F(DateTest, DigitTextReading)
{
    {
        // A 22-digit text uses the first 21 for the fields; every digit is
        // consumed and the first other character stays in the stream.
        std::istringstream in("0030141402020240000005=x");
        OmDate d;
        in >> d;
        EXPECT_EQ(write(d), "003014140202024000000");
        EXPECT_EQ(in.get(), '=');
    }
    {
        std::istringstream in("250000003014140202024007201,");
        OmDate d;
        in >> d;
        EXPECT_EQ(d.get_microsecond(), 250000);
        EXPECT_EQ(in.get(), ',');
    }
    {
        // Fewer than 12 digits are seconds since 1970 in the default zone.
        std::istringstream in("86400");
        OmDate d;
        in >> d;
        EXPECT_EQ(d.get_time_t(), 86400);
        EXPECT_TRUE(
            OmDateUtils::zones_equivalent(d.get_timezone(), omlocale()->get_local_timezone()));
    }
    {
        // No digits at all count as zero seconds, so an empty text gives the epoch and not a blank
        // or invalid date.
        std::istringstream in("");
        OmDate d;
        in >> d;
        EXPECT_EQ(d.get_time_t(), 0);
    }
}

TEST_F(DateTest, DigitTextRoundTripProperty)
{
    // A spread of normalised dates with explicit zones, years -9999..99999.
    std::uint64_t seed = 12345;
    // The upper bits are used because the low bits of such a generator repeat after short cycles.
    // The shift leaves 31 bits, enough for the ranges asked for below.
    auto next = [&seed](std::uint64_t mod) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((seed >> 33) % mod);
    };
    for (int i = 0; i < 2000; ++i) {
        const int year = static_cast<int>(next(109999)) - 9999;
        // The bound depends on the year, so index 365 is drawn only for leap years and the date
        // needs no folding that would change it on the way back.
        const int day = static_cast<int>(next(OmDateUtils::days_in_year(year)));
        const int second = static_cast<int>(next(86400));
        // A third of the dates have no microseconds, so both the 21- and the 27-character form are
        // read back.
        const int micro = (i % 3 == 0) ? 0 : static_cast<int>(next(1000000));
        const int zone = static_cast<int>(next(172801)) - 86400;
        OmDate d(year, day, second, micro, zone);
        std::istringstream in(write(d));
        OmDate back;
        in >> back;
        ASSERT_EQ(back, d) << write(d);
    }
}

TEST_F(DateTest, PatternBasics)
{
    freeze(utc(2024, 6, 1, 12));
    // 23:30 UTC in zone 7200 is 00:30 the next day, so the day has to move along with the hour.
    OmDate d = utc_date(2024, 3, 15, 23, 30, 5, 42);
    d.set_timezone(7200);
    EXPECT_EQ(d.to_string("%d %H:%M"), "16 00:30") << "shown in its own zone";
    EXPECT_EQ(OmDate::C_Blank.to_string("%d"), "");
    EXPECT_EQ(OmDate::C_Invalid.to_string("%Y"), "");

    const OmDate t = wall_date(2024, 3, 1, 14, 30);
    // Unknown specifiers pass through unchanged, and so does "%%". %U prints seconds with their
    // microseconds, %j counts from 1 (31 + 29 + 1 = 061), and an empty pattern stands for a
    // default layout with weekday, date and time.
    struct Case {
        const char* pattern;
        std::string expected;
    } cases[] = {
        {"%D %T", "01/03/24 14:30:00"},
        {"%D %H:%M:%U", "01/03/24 14:30:00.000000"},
        {"%A %a %B %b", "Friday Fri March Mar"},
        {"%e|%j|%u|%w|%W|%y|%Y", " 1|061|5|5|008|24|2024"},
        {"%s", std::to_string(local_clock(2024, 3, 1, 14, 30) / 1000000)},
        {"%q%%", "%q%%"},
        {"", "Fri 01/03/24 14:30:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.to_string(c.pattern), c.expected) << c.pattern;
    }

    struct Clock {
        int hour;
        const char* expected;
    } clock[] = {{0, "12 AM"}, {11, "11 AM"}, {12, "12 PM"}, {23, "11 PM"}};
    for (const Clock& c : clock) {
        EXPECT_EQ(utc_date(2024, 3, 1, c.hour, 59).to_string("%I %p"), c.expected);
    }
}

// Zone names: "%Z" names the date's zone, "%z" only a zone other than the
// computer's own.
TEST_F(DateTest, ZoneNamesBesideTheLocalZone)
{
    // 1 March falls before daylight saving starts in both Berlin and New York, so the expected
    // names carry the plain winter offsets.
    struct Case {
        const char* zone;
        bool local; // a wall-clock date of the zone, else one in GMT
        const char* expected;
    } cases[] = {
        {"UTC", false, "GMT|"},
        {"UTC", true, "GMT|"},
        {"Europe/Berlin", false, "GMT|GMT"},
        {"Europe/Berlin", true, "GMT+01|"},
        {"America/New_York", false, "GMT|GMT"},
        {"America/New_York", true, "GMT-05|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.local ? " local" : " GMT"));
        // The zone must be in force before the date is built, because wall_date reads its fields
        // in the current zone.
        TzScope zone(c.zone);
        const OmDate t = c.local ? wall_date(2024, 3, 1, 14, 30) : utc_date(2024, 3, 1, 14, 30);
        EXPECT_EQ(t.to_string("%Z|%z"), c.expected);
    }
}

TEST_F(DateTest, RelativePatterns)
{
    const OmDate fri = wall_date(2024, 3, 1, 14, 30); // Friday, week 9 with Monday first
    freeze(wall_clock(2024, 3, 1, 18));               // same day
    EXPECT_EQ(fri.to_string("%C"), "14:30");
    // 3 March shares a week with Friday 1 March only because weeks begin on Monday here; with
    // Sunday first it would open the next week.
    freeze(wall_clock(2024, 3, 3, 18)); // Sunday of the same week
    EXPECT_EQ(fri.to_string("%C"), "Fri  14:30");
    freeze(wall_clock(2024, 6, 3, 18)); // another week of 2024
    EXPECT_EQ(fri.to_string("%c"), "01/03");
    freeze(wall_clock(2025, 6, 3, 18)); // another year
    EXPECT_EQ(fri.to_string("%c"), "01/03/24");

    // The closer the date is to the frozen now, the less is shown: weekday alone, then day and
    // month, then the year too. Between %F and %c the difference is a trailing space within the
    // same week. The hours24 flag changes %C, %t, %i and %T alike.
    struct Case {
        std::int64_t now;
        const char* pattern;
        bool hours24;
        const char* expected;
    } cases[] = {
        {wall_clock(2024, 3, 1, 18), "%F|%c", true, "Fri|Fri"},
        {wall_clock(2024, 3, 3, 18), "%F|%c", true, "Fri |Fri"},
        {wall_clock(2024, 6, 3, 18), "%F|%C", true, "Fri 01/03|Fri 01/03 14:30"},
        {wall_clock(2025, 6, 3, 18), "%F|%C", false, "Fri 01/03/24|Fri 01/03/24 02:30 PM"},
        {wall_clock(2024, 3, 1, 18), "%C|%t|%i|%T", false,
         "02:30 PM|02:30 PM|02:30 PM|02:30:00 PM"},
    };
    for (const Case& c : cases) {
        freeze(c.now);
        omlocale()->set_24hour_clock(c.hours24);
        EXPECT_EQ(fri.to_string(c.pattern), c.expected) << c.pattern;
    }
    // The last row leaves the 12-hour clock on, while the %t checks at the end expect 14:30 and
    // 15:30.
    omlocale()->set_24hour_clock(true);
    // Weeks 0 and 51 always show the year, even seen from the same year.
    freeze(wall_clock(2024, 6, 3, 18));
    EXPECT_EQ(wall_date(2024, 1, 1, 9).to_string("%c"), "01/01/24");
    // 2024 began on a Monday, so the week is the day index divided by 7: 24 December is 358 / 7 =
    // 51 and shows the year, 9 December is 343 / 7 = 49 and does not.
    EXPECT_EQ(wall_date(2024, 12, 24, 9).to_string("%c"), "24/12/24");
    EXPECT_EQ(wall_date(2024, 12, 9, 9).to_string("%c"), "09/12");

    // A date of another zone names it; seen from UTC here.
    TzScope zone("UTC");
    OmDate other = utc_date(2024, 3, 1, 14, 30);
    other.set_timezone(2 * 3600);
    EXPECT_EQ(utc_date(2024, 3, 1, 14, 30).to_string("%t"), "14:30");
    EXPECT_EQ(other.to_string("%t"), "15:30 GMT+01");
}

// Stands in for the real parser with a result that is easy to predict: the base, or the start of
// 2030 without one, moved on by one second for each character of the text. "bad" is its one
// failing input.
OmDate fake_reader(const std::string& text, const OmRepeatConfig*, const OmDate* base)
{
    if (text == "bad") {
        return OmDate::C_Invalid;
    }
    OmDate d(2030, 0, 0, 0, 0, 0, 0, 0);
    if (base != nullptr) {
        d = *base;
    }
    return d + OmDuration(static_cast<std::int64_t>(text.size()));
}

TEST_F(DateTest, FreeTextGoesThroughTheInstalledReader)
{
    // The reader is shared by all dates, so the previous one is kept and put back at the end. The
    // checks between are EXPECT, which do not leave the function on failure, so the last line is
    // still reached.
    const OmDate::TextReader old = OmDate::set_text_reader(&fake_reader);
    const OmDate base(2024, 0, 0, 0, 0, 0, 0, 0);
    OmDate d;
    EXPECT_TRUE(d.from_string("abc", nullptr, &base));
    EXPECT_EQ(d, base + OmDuration(3));
    EXPECT_FALSE(d.from_string("bad"));
    EXPECT_TRUE(d.is_invalid());
    EXPECT_EQ(OmDateUtils::read_date("abcd", nullptr, &base), base + OmDuration(4));

    // A quoted expression inside a stored date; digits before it are ignored.
    std::istringstream in("12\"tomorrow\"=rest");
    in >> d;
    // The stream passes no base, so the result starts from 2030, and the eight letters of
    // "tomorrow" add eight seconds.
    EXPECT_EQ(d, OmDate(2030, 0, 0, 0, 0, 8, 0, 0));
    EXPECT_EQ(in.get(), '=');

    // Without a reader, free text cannot be understood: from_string reports failure and also
    // overwrites the date with the invalid one.
    OmDate::set_text_reader(nullptr);
    EXPECT_FALSE(d.from_string("abc"));
    EXPECT_TRUE(d.is_invalid());
    OmDate::set_text_reader(old);
}

} // namespace
