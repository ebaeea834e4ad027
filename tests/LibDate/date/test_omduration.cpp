/*
 * Checks how a duration folds its days, seconds and microseconds, how it compares, scales and
 * rounds, and how it passes through its stored, clock and typed texts. The folded form is what the
 * other parts build on: the stored text writes those three fields as they are, and reading must
 * give them back unchanged. Typed input also depends on the working hours set in the locale, which
 * decide how long a day is.
 */
#include "datetestutil.h"

#include <sstream>

using namespace omdatetest;

namespace
{

class DurationTest : public DateFixture
{
};

TEST_F(DurationTest, Normalisation)
{
    // Microseconds are folded into seconds first, then seconds into days: 90061 seconds become 1
    // day and 3661. Where signs differ, a unit is borrowed: 5 seconds less 3 microseconds is 4 and
    // 999997. With 1, -5, -3 the seconds and microseconds agree, so only the day is borrowed,
    // leaving 86395 and -3.
    struct Case {
        std::int64_t d, s;
        int u;
        std::int64_t ed, es;
        int eu;
    } cases[] = {
        {0, 90061, 0, 1, 3661, 0},  {0, -90061, 0, -1, -3661, 0}, {0, 5, -3, 0, 4, 999997},
        {0, -5, 3, 0, -4, -999997}, {1, -5, 0, 0, 86395, 0},      {-1, 5, 0, 0, -86395, 0},
        {1, -5, -3, 0, 86395, -3},  {1, 0, -5, 1, 0, -5},         {0, 0, 2500000, 0, 2, 500000},
    };
    for (const Case& c : cases) {
        const OmDuration d(c.d, c.s, c.u);
        EXPECT_EQ(d.get_days(), c.ed) << c.d << " " << c.s << " " << c.u;
        EXPECT_EQ(d.get_seconds(), c.es) << c.d << " " << c.s << " " << c.u;
        EXPECT_EQ(d.get_micro(), c.eu) << c.d << " " << c.s << " " << c.u;
    }
}

TEST_F(DurationTest, DigitTextRoundTrip)
{
    // Days and seconds take eight columns each with the minus sign counted in, and microseconds
    // follow only when they are not zero. So 1 day and 3600 seconds is 00000001 and 00003600,
    // closed by @.
    struct Case {
        OmDuration d;
        const char* text;
    } cases[] = {
        {OmDuration(0), "0000000000000000@"},
        {OmDuration(1, 3600, 0), "0000000100003600@"},
        {OmDuration(0, 1, 500000), "0000000000000001500000@"},
        {OmDuration(-1, -5, 0), "-0000001-0000005@"},
        {OmDuration(0, -1, -500000), "00000000-0000001-500000@"},
        {OmDuration(0, -2, -99999), "00000000-0000002-99999@"},
        {OmDuration(-3, -7, -1), "-0000003-0000007-00001@"},
        // Seconds and microseconds of opposite signs, as normalisation leaves
        // them when it borrows a day: read back as written, not re-folded.
        {OmDuration(1, -5, -3), "0000000000086395-00003@"},
        {OmDuration(-1, 5, 3), "00000000-0086395000003@"},
        {OmDuration(3, -5, -3), "0000000200086395-00003@"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.d), c.text);
        std::istringstream in(std::string(c.text) + "x");
        // Starting from 99 shows that the reader replaces the old value.
        OmDuration back(99);
        in >> back;
        EXPECT_EQ(back, c.d) << c.text;
        EXPECT_EQ(in.get(), 'x') << "reading stops after the @";
    }
    // A short text is all days: the columns need not be filled.
    std::istringstream five("5@");
    OmDuration d;
    five >> d;
    EXPECT_EQ(d, OmDuration(5, 0, 0));
    std::istringstream bad;
    // Reading from a stream that has already failed gives zero instead of keeping the 7.
    bad.setstate(std::ios::failbit);
    OmDuration z(7);
    bad >> z;
    EXPECT_EQ(z, OmDuration::C_Zero);
}

TEST_F(DurationTest, ComparisonAndConversions)
{
    const OmDuration tiny(0, 0, 5);
    // Comparing with 0 counts the microseconds, although whole days and seconds are both zero
    // here.
    EXPECT_FALSE(tiny == 0);
    EXPECT_TRUE(tiny > 0);
    EXPECT_FALSE(tiny < 0);
    // Hours round to the nearest: 1799 seconds past 24 hours are dropped, 1800 make it 25.
    EXPECT_EQ(OmDuration(1, 1799, 0).get_as_hours(), 24);
    EXPECT_EQ(OmDuration(1, 1800, 0).get_as_hours(), 25);
    EXPECT_DOUBLE_EQ(OmDuration(0, 43200, 0).get_as_days(), 0.5);
    EXPECT_DOUBLE_EQ(OmDuration(0, 1, 500000).get_as_dseconds(), 1.5);
    EXPECT_EQ((OmDuration(1, 0, 0) * 0.5), OmDuration(43200));
    // Half of 3 seconds is 1.5, rounded up to 2 whole seconds.
    EXPECT_EQ((OmDuration(3) * 0.5), OmDuration(2));
    EXPECT_DOUBLE_EQ(OmDuration(12 * 3600) / OmDuration(86400), 0.5);
    // Dividing by an empty duration gives 0, not infinity.
    EXPECT_DOUBLE_EQ(OmDuration(12 * 3600) / OmDuration(0), 0.0);
    int d, h, m, s, u;
    // Each part carries the sign: -3723 seconds is -1 hour, -2 minutes and -3 seconds.
    OmDuration(-3723).get_breakdown(d, h, m, s, u);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(m, -2);
    EXPECT_EQ(s, -3);
}

TEST_F(DurationTest, ClockTexts)
{
    // Seconds appear when asked for or when they are not zero, and microseconds force them too.
    // The plain text lets hours run past 24, so 30 hours is 30:00, where the day text splits off 1
    // day.
    struct Case {
        OmDuration d;
        bool secs;
        const char* text;
        const char* day_text;
    } cases[] = {
        {OmDuration(7200), false, "02:00", "02:00"},
        {OmDuration(7200), true, "02:00:00", "02:00:00"},
        {OmDuration(7205), false, "02:00:05", "02:00:05"},
        {OmDuration(30 * 3600), false, "30:00", "1 day 06:00"},
        {OmDuration(50 * 3600), false, "50:00", "2 days 02:00"},
        {OmDuration(-90), false, "00:-1:-30", "00:-1:-30"},
        {OmDuration(0, 1, 5), false, "00:00:01.000005", "00:00:01.000005"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.d.to_string(c.secs), c.text);
        EXPECT_EQ(c.d.to_string_day(c.secs), c.day_text);
    }
}

TEST_F(DurationTest, TypedInput)
{
    // Days are working days: with 8 hours, 2d is 57600 seconds and 3 days make one full day. Text
    // that gives no duration takes the default of 42, and a minus sign is ignored. In 1:30:15:2
    // the fourth number is days, so 5415 + 2 * 28800 gives 63015. Each number is capped at
    // 1000000000 before its unit is applied.
    struct Case {
        const char* text;
        double workhours;
        OmDuration expected;
    } cases[] = {
        {"1:30", 8, OmDuration(5400)},
        {"1.5", 8, OmDuration(5400)},
        {"90 min", 8, OmDuration(5400)},
        {"2d", 8, OmDuration(57600)},
        {"3 days", 8, OmDuration(1, 0, 0)},
        {"1h 30m 15s", 8, OmDuration(5415)},
        {"", 8, OmDuration(42)},
        {"abc", 8, OmDuration(42)},
        {"-2h", 8, OmDuration(7200)},
        {"2d", 24, OmDuration(2, 0, 0)},
        {"5u", 24, OmDuration(42)},
        {"1:2:3.5", 24, OmDuration(0, 3723, 500000)},
        {"1.25h", 24, OmDuration(4500)},
        // A plain number in the seconds place takes the microseconds with
        // its fraction, so the next plain number is days.
        {"1:30 2:45", 24, OmDuration(45, 5402, 0)},
        {"1:30:15:2", 8, OmDuration(63015)},
        {"1:30:15.25:2", 8, OmDuration(0, 63015, 250000)},
        // Absurd numbers are capped instead of overflowing.
        {"99999999999 s", 24, OmDuration(1000000000)},
        {"99999999999h", 24, OmDuration(3600000000000LL)},
    };
    for (const Case& c : cases) {
        omlocale()->set_workhours(c.workhours);
        OmDuration d;
        // True is expected even where the text is empty or unreadable, so the result does not tell
        // a parsed value from the default.
        EXPECT_TRUE(d.from_string(c.text, 42));
        EXPECT_EQ(d, c.expected) << c.text;
    }
    // Without a default of its own, read_duration gives zero for the same texts.
    EXPECT_EQ(OmDateUtils::read_duration(""), OmDuration::C_Zero);
    EXPECT_EQ(OmDateUtils::read_duration("abc"), OmDuration::C_Zero);
}

} // namespace
