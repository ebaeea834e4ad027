// The stored digit texts of dates, durations, slots and progress are the
// project file format. Round trips over many generated values in several
// computer zones, damaged stored texts, and free text typed by users.
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateparser.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omprogress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace omdatetest;

namespace
{

// A small seeded generator, the same sequence on every run.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_seed(seed) {}
    // Returns 0 to n - 1, so n must be above zero. The multiplication wraps modulo 2^64 by the
    // rules for unsigned numbers, and the upper 31 bits are used because the low bits of such a
    // generator repeat after short periods.
    std::int64_t below(std::int64_t n)
    {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((m_seed >> 33) % static_cast<std::uint64_t>(n));
    }
    // Both ends are included, which is why one is added: between(1, 31) calls below(31) and can
    // give 31.
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_seed;
};

template <typename T> std::string text_of(const T& v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads a value from the text and checks that the character after it stays
// in the stream.
template <typename T> T read_text_back(const std::string& text, T start = T())
{
    // The added newline must be the next character once the value is read: a reader that takes too
    // much swallows it, and one that stops early leaves something else in front of it.
    std::istringstream in(text + "\n");
    T v = start;
    in >> v;
    EXPECT_FALSE(in.fail()) << text;
    EXPECT_EQ(in.get(), '\n') << text;
    return v;
}

// The fields of a date lie in their ranges.
::testing::AssertionResult normalised(const OmDate& d)
{
    // The day of the year counts from zero, so 365 is accepted in a leap year only, and 86400
    // seconds already belong to the next day.
    if (d.get_day_of_year() < 0 || d.get_day_of_year() >= OmDateUtils::days_in_year(d.get_year()) ||
        d.get_second_of_day() < 0 || d.get_second_of_day() >= 86400 || d.get_microsecond() < 0 ||
        d.get_microsecond() >= 1000000) {
        return ::testing::AssertionFailure() << d.get_year() << "/" << d.get_day_of_year() << "/"
                                             << d.get_second_of_day() << "/" << d.get_microsecond();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult normalised(const OmDuration& d)
{
    // Unlike a date, a duration may have negative parts, so the limits apply on both sides: -86399
    // to 86399 seconds, and less than one whole second of microseconds.
    if (d.get_seconds() <= -86400 || d.get_seconds() >= 86400 || d.get_micro() <= -1000000 ||
        d.get_micro() >= 1000000) {
        return ::testing::AssertionFailure() << text_of(d);
    }
    return ::testing::AssertionSuccess();
}

// The whole value; normalisation can give one value more than one set of
// fields.
std::int64_t total_us(const OmDuration& d)
{
    // A day has 86400000000 microseconds, so even 99999999 days come to about 8.64e18 and stay
    // within 64 bits.
    return d.get_as_seconds() * 1000000 + d.get_micro();
}

// UTC has no clock changes, while the others lie on both sides of it and have summer time,
// Auckland in the opposite half of the year.
const char* const C_TextZones[] = {"UTC", "Europe/London", "America/New_York", "Pacific/Auckland"};

// Runs each test once per zone name, with the computer zone set to the parameter, a plain locale
// and a fixed clock.
class TextPropertyTest : public DateFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The zone is in place before the base fixture sets itself up and is released only after
        // it has been torn down, so both steps run in the zone under test.
        m_tz.reset(new TzScope(GetParam()));
        DateFixture::SetUp();
        plain_locale();
        // Relative words such as "today" and years of two digits depend on the present, so it is
        // fixed for the typed texts to mean the same on every run.
        freeze(utc(2024, 5, 15, 10, 30));
    }
    void TearDown() override
    {
        DateFixture::TearDown();
        m_tz.reset();
    }

    // A date of any kind a project holds: special states, explicit zones,
    // dates set in the local or default zone, microseconds or none.
    OmDate random_date(Rng& r)
    {
        // Of ten draws on average, one is blank, one is invalid or zero, two have an explicit zone
        // and the other six are local or default.
        switch (r.below(10)) {
        case 0:
            return OmDate(OmDate::E_InitBlank);
        case 1:
            return r.chance(50) ? OmDate(OmDate::E_InitInvalid) : OmDate(OmDate::E_InitZero);
        case 2:
        case 3: {
            // The whole span of years the stored text holds. This constructor takes the day of the
            // year and the second of the day, and the zone goes one step past each end of its
            // range, so values just outside it are tried too.
            const int year = static_cast<int>(r.between(-9999, 99999));
            return OmDate(
                year, static_cast<int>(r.below(OmDateUtils::days_in_year(year))),
                static_cast<int>(r.below(86400)),
                r.chance(50) ? 0 : static_cast<int>(r.below(1000000)),
                static_cast<int>(r.between(OmDate::C_ZoneMin - 1, OmDate::C_ZoneMax + 1)));
        }
        default: {
            const int zone = r.chance(50) ? OmDate::C_LocalTime : OmDate::C_DefaultTime;
            // The day is drawn without regard to the month, so month 1 with day 29, which is 30
            // February, reaches the constructor as well. The round trip must hold for whatever
            // date comes out of it.
            return OmDate(static_cast<int>(r.between(1900, 2100)), static_cast<int>(r.below(12)),
                          static_cast<int>(r.below(31)), static_cast<int>(r.below(24)),
                          static_cast<int>(r.below(60)), static_cast<int>(r.below(60)),
                          r.chance(50) ? 0 : static_cast<int>(r.below(1000000)), zone);
        }
        }
    }

    std::unique_ptr<TzScope> m_tz;
};

TEST_P(TextPropertyTest, DateTextRoundTrip)
{
    Rng r(101);
    for (int i = 0; i < 3000; ++i) {
        const OmDate d = random_date(r);
        const std::string text = text_of(d);
        // The target starts as the zero date, so a blank or invalid state found afterwards was set
        // by the reader.
        const OmDate back = read_text_back(text, OmDate(OmDate::E_InitZero));
        ASSERT_EQ(back, d) << text;
        ASSERT_EQ(text_of(back), text);
        ASSERT_EQ(back.is_blank(), d.is_blank());
        ASSERT_EQ(back.is_invalid(), d.is_invalid());
    }
}

TEST_P(TextPropertyTest, DurationTextRoundTrip)
{
    Rng r(202);
    for (int i = 0; i < 3000; ++i) {
        // Each part on its own sign; normalisation makes them agree.
        const std::int64_t days = r.chance(20) ? 0 : r.between(-9999999, 99999999);
        // Up to almost two days either way, so seconds must carry into days: 172798 seconds become
        // one day and 86398 seconds.
        const std::int64_t secs = r.chance(20) ? 0 : r.between(-86399 * 2, 86399 * 2);
        const int micro = r.chance(30) ? 0 : static_cast<int>(r.between(-999999, 999999));
        const OmDuration d(days, secs, micro);
        if (d.get_days() < -9999999 || d.get_days() > 99999999) {
            continue; // wider than the stored field
        }
        const std::string text = text_of(d);
        // Starts from a duration other than zero, so a reader that leaves the target alone does
        // not pass for one that read a zero.
        const OmDuration back = read_text_back(text, OmDuration(77));
        ASSERT_EQ(back, d) << text;
        ASSERT_EQ(text_of(back), text);
        // Moving a date there and back is the identity.
        const OmDate base(2024, 100, 3600, 5, 0);
        // 700000 days are about 1916 years, which keeps the moved date far from the limits on
        // years. At a limit the sum would be cut, and taking the duration off again would not lead
        // back to the base.
        if (d.get_days() > -700000 && d.get_days() < 700000) {
            ASSERT_EQ((base + d) - d, base) << text;
            ASSERT_EQ(total_us((base + d) - base), total_us(d)) << text;
        }
    }
}

TEST_P(TextPropertyTest, SlotTextRoundTrip)
{
    Rng r(303);
    std::string all;
    std::vector<OmDateSlot> spans;
    for (int i = 0; i < 1500; ++i) {
        const OmDate a = random_date(r);
        // A fifth of the slots start and end on the same date.
        const OmDate b = r.chance(20) ? a : random_date(r);
        const OmDateSlot s(a, b, r.chance(50));
        const std::string text = text_of(s);
        const OmDateSlot back = read_text_back<OmDateSlot>(text);
        ASSERT_EQ(back, s) << text;
        ASSERT_EQ(text_of(back), text);
        spans.push_back(s);
        all += text + "\n";
    }
    // One after another in one stream, as the stored lines hold them.
    std::istringstream in(all);
    // The newline is taken by hand after each slot. A reader that used one character too many or
    // too few would put each later slot out of step, which reading them singly could not show.
    for (const OmDateSlot& s : spans) {
        OmDateSlot back;
        in >> back;
        ASSERT_EQ(back, s);
        ASSERT_EQ(in.get(), '\n');
    }
}

TEST_P(TextPropertyTest, ProgressTextIsStable)
{
    Rng r(404);
    for (int i = 0; i < 1500; ++i) {
        OmProgress p;
        const int parts = static_cast<int>(r.below(4));
        // The loop runs parts + 1 times: with 0 the single component is used directly, and with 1
        // to 3 a default progress collects two to four of them.
        for (int k = 0; k <= parts; ++k) {
            OmProgress c;
            // Negative products round toward zero, so negative totals and
            // percents creep on every reading; only the others are stable.
            c.set_duration(OmDuration(r.chance(20) ? 0 : r.between(0, 400), r.below(86400),
                                      static_cast<int>(r.below(1000000))));
            // Either a whole percent up to 250, so more than complete is covered, or 0 to 100 in
            // steps of a millionth, which the twelve stored decimals can show.
            c.set_completion(r.chance(20) ? static_cast<double>(r.between(0, 250))
                                          : static_cast<double>(r.below(100000001)) / 1000000.0);
            if (parts == 0) {
                p = c;
            } else {
                p.add_component(c);
            }
        }
        const std::string text = text_of(p);
        const OmProgress back = read_text_back<OmProgress>(text);
        // The percent is kept as stored: writing again gives the same bytes.
        ASSERT_EQ(text_of(back), text);
        ASSERT_EQ(back.get_duration(), p.get_duration()) << text;
        // The completed part is not stored: derived again from the percent,
        // it keeps its value to within the rounding to whole seconds.
        ASSERT_LE(std::llabs(total_us(back.get_completed()) - total_us(p.get_completed())), 1000001)
            << text;
    }
}

// Damages a stored text the ways a broken file does: cut short, a character
// replaced or put in, junk after it.
std::string damage(Rng& r, const std::string& text)
{
    static const std::string junk = "0123456789-@=&+x Z.\"\t\xff";
    std::string t = text;
    // The position lies inside the text, from 0 to its last character. An empty text gets 0
    // without a draw, because below(0) would divide by zero.
    const std::size_t pos =
        t.empty() ? 0 : static_cast<std::size_t>(r.below(static_cast<std::int64_t>(t.size())));
    const char c = junk[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(junk.size())))];
    switch (r.below(5)) {
    case 0:
        // Keeps the first pos characters, so a text that is not empty loses at least its last one
        // and may lose them all.
        t.resize(pos);
        break;
    case 1:
        if (!t.empty()) {
            t[pos] = c;
        }
        break;
    case 2:
        t.insert(pos, 1, c);
        break;
    case 3:
        // One character repeated up to 40 times after the end; the last case puts a run of up to
        // 200 inside the text, which pushes the later fields out of their columns.
        t += std::string(static_cast<std::size_t>(r.between(1, 40)), c);
        break;
    default:
        t.insert(pos, std::string(static_cast<std::size_t>(r.between(1, 200)), c));
        break;
    }
    return t;
}

TEST_P(TextPropertyTest, DamagedStoredTexts)
{
    // Whatever a damaged text holds, reading gives a normalised value that
    // writes and reads back as itself; nothing crashes or hangs.
    Rng r(505);
    // The steady clock only moves forward, so a change of the computer's time cannot upset the
    // limit at the end, which covers all the rounds together.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1500; ++i) {
        const OmDate d1 = random_date(r);
        const OmDate d2 = random_date(r);
        {
            std::istringstream in(damage(r, text_of(d1)));
            OmDate back;
            in >> back;
            ASSERT_TRUE(normalised(back)) << in.str();
            // Only a year that the text can hold is expected to come back, so others are checked
            // for their ranges alone.
            if (back.get_year() >= -9999 && back.get_year() <= 99999) {
                ASSERT_EQ(read_text_back(text_of(back), back), back) << in.str();
            }
        }
        {
            std::istringstream in(damage(r, text_of(d2 - d1)));
            OmDuration back;
            in >> back;
            ASSERT_TRUE(normalised(back)) << in.str();
            if (back.get_days() >= -9999999 && back.get_days() <= 99999999) {
                ASSERT_EQ(read_text_back(text_of(back), back), back) << in.str();
            }
        }
        {
            std::istringstream in(damage(r, text_of(OmDateSlot(d1, d2, true))));
            OmDateSlot back;
            in >> back;
            ASSERT_TRUE(normalised(back.m_start)) << in.str();
            ASSERT_TRUE(normalised(back.m_end)) << in.str();
        }
        {
            // The total and the completed part are both checked after reading, since a broken
            // percent could spoil the second while the first stays in order.
            OmProgress p;
            p.set_duration(d2 - d1);
            p.set_completion(static_cast<double>(r.below(101)));
            std::istringstream in(damage(r, text_of(p)));
            OmProgress back;
            in >> back;
            ASSERT_TRUE(normalised(back.get_duration())) << in.str();
            ASSERT_TRUE(normalised(back.get_completed())) << in.str();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_P(TextPropertyTest, HostileStoredTexts)
{
    // Huge numbers, long runs and odd bytes where a stored value stands.
    const std::string nines(400, '9');
    // Each text goes to all four readers, whichever type it was shaped for, so a date reader also
    // meets progress texts and the other way round. Among them are the largest and smallest 64-bit
    // numbers after a plus sign, and numbers beyond them.
    const std::string texts[] = {
        "",
        "-",
        std::string(300, '-'),
        nines,
        "-" + nines,
        nines + "@" + nines + "@",
        "0000000100000000@" + nines + "@",
        "0000000100000000@-" + nines + "@",
        "0000000100000000@" + std::string(300, '9') + "@",
        "-9999999-0086399-999999@" + std::string(300, '9') + "@",
        "0000000100000000@" + std::string(300, '.') + "@",
        "0000000100000000@1.2.3-4@",
        "99999999999999999999999999999=" + nines,
        "000000000009999000000+9223372036854775807",
        "003014140202024000000+-9223372036854775808",
        "003014140202024000000+99999999999999999999999",
        "003014140202024000000+" + nines,
        "\"" + std::string(2000, '(') + "\"",
        "\xff\xfe\x80",
    };
    for (const std::string& text : texts) {
        // One limit for the four readers together on each text, so a slow one is named by its
        // text.
        const auto start = std::chrono::steady_clock::now();
        {
            std::istringstream in(text);
            OmDate d;
            in >> d;
            // Failure messages show the first 40 characters only, as some of the texts are
            // hundreds or thousands long.
            EXPECT_TRUE(normalised(d)) << text.substr(0, 40);
        }
        {
            std::istringstream in(text);
            OmDuration d;
            in >> d;
            EXPECT_TRUE(normalised(d)) << text.substr(0, 40);
        }
        {
            std::istringstream in(text);
            OmDateSlot s;
            in >> s;
            EXPECT_TRUE(normalised(s.m_start)) << text.substr(0, 40);
            EXPECT_TRUE(normalised(s.m_end)) << text.substr(0, 40);
        }
        {
            std::istringstream in(text);
            OmProgress p;
            in >> p;
            EXPECT_TRUE(normalised(p.get_completed())) << text.substr(0, 40);
            // 400 nines are more than a double can hold and would become infinity if taken as they
            // stand, while 300 nines are still a finite number.
            EXPECT_TRUE(std::isfinite(p.get_completion())) << text.substr(0, 40);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
            << text.substr(0, 40);
    }
}

// Random typed text: words of the date language and others, numbers of any
// size, punctuation.
std::string random_typing(Rng& r)
{
    static const char* const words[] = {
        "next",    "last", "tomorrow", "today", "now",   "yesterday", "monday",   "fri",   "dec",
        "january", "week", "weeks",    "day",   "days",  "workday",   "workdays", "month", "year",
        "hours",   "min",  "s",        "am",    "pm",    "noon",      "of",       "the",   "first",
        "2nd",     "31st", "to",       "blank", "nodst", "gmt",       "start",    "end",   "abc",
        "zz",      "h",    "d",        "m",     "u",     "x"};
    static const char* const punct[] = {"+", "-",  "/", ":", ";", ".", ",", "(",  ")",  "|",
                                        "#", "\"", "'", "%", "@", "=", "&", "\t", "  ", "\xc3\xa9"};
    static const char* const numbers[] = {"0",
                                          "1",
                                          "12",
                                          "31",
                                          "99",
                                          "2024",
                                          "1.5",
                                          "-3",
                                          "2147483647",
                                          "2147483648",
                                          "99999999999999999999",
                                          "-2147483648",
                                          "1e9",
                                          ".",
                                          "..",
                                          "0.0000001"};
    std::string t;
    // Zero pieces are possible, so the empty text is tried as well.
    const int n = static_cast<int>(r.between(0, 12));
    for (int k = 0; k < n; ++k) {
        switch (r.below(4)) {
        case 0:
            // The list lengths come from sizeof, so entries can be added without changing a count.
            t += words[r.below(sizeof words / sizeof *words)];
            break;
        case 1:
            t += numbers[r.below(sizeof numbers / sizeof *numbers)];
            break;
        case 2:
            t += punct[r.below(sizeof punct / sizeof *punct)];
            break;
        default:
            t += std::to_string(r.between(-100000, 100000));
            break;
        }
        // In about a third of the cases no space follows, so pieces run together, such as "31" and
        // "dec" into "31dec".
        if (r.chance(70)) {
            t += ' ';
        }
    }
    return t;
}

// A calendar day typed in any of the written forms reads back to that day
// and time when its month has it, and is refused when it does not; a month
// step from a day that exists ends on the same day or the new month's last.
TEST_P(TextPropertyTest, TypedCalendarDaysReadBackOrAreRefused)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Rng r(707);
    for (int i = 0; i < 3000; ++i) {
        const int year = static_cast<int>(r.between(1901, 2099));
        const int month = static_cast<int>(r.below(12));
        const int day = static_cast<int>(r.between(1, 31));
        // Away from the small hours, where a clock change leaves out an hour.
        const int hour = static_cast<int>(r.between(4, 23));
        const int minute = static_cast<int>(r.below(60));
        // The month counts from zero here and in the date details, so the forms that write it as a
        // number add one.
        const int length = OmDateUtils::days_in_month(month, year);
        const std::string d = std::to_string(day);
        const std::string m = months[month];
        const std::string y = std::to_string(year);
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
        // Three forms name the month, one puts the year first, and the last puts the time first
        // with the day ahead of the month. All five must give the same fields.
        const std::string forms[] = {
            d + " " + m + " " + y + " " + time,
            m + " " + d + ", " + y + " " + time,
            d + "-" + m + "-" + y + " " + time,
            y + "-" + std::to_string(month + 1) + "-" + d + " " + time,
            std::string(time) + " " + d + "/" + std::to_string(month + 1) + "/" + y,
        };
        for (const std::string& text : forms) {
            OmDate read;
            const bool ok = read.from_string(text, nullptr, nullptr);
            // Acceptance depends on the day alone: 30 February must be refused in each form, and
            // 29 February accepted in leap years only.
            ASSERT_EQ(ok, day <= length) << text;
            if (!ok) {
                ASSERT_TRUE(read.is_invalid()) << text;
                continue;
            }
            const OmDateDetails f(read, OmDate::C_OriginalTime);
            ASSERT_EQ(f.m_year, year) << text;
            ASSERT_EQ(f.m_month, month) << text;
            // The day of the month counts from zero in the details, so a typed 15 is expected as
            // 14.
            ASSERT_EQ(f.m_dayMonth, day - 1) << text;
            ASSERT_EQ(f.m_hour, hour) << text;
            ASSERT_EQ(f.m_minute, minute) << text;
        }
        // A day its month does not have gives no date to write out or to step from.
        if (day > length) {
            continue;
        }
        // The program's own written forms of the day read back to it, for a
        // year its two digits name (they are completed around this one).
        OmDate typed;
        ASSERT_TRUE(typed.from_string(forms[0], nullptr, nullptr)) << forms[0];
        for (const char* pattern : {"%E %T", "%D %T"}) {
            // Leaves only the loop over the patterns; the month step further down still runs for
            // these years.
            if (year < 1940 || year > 2030) {
                break;
            }
            const std::string written = typed.to_string(pattern);
            OmDate back;
            ASSERT_TRUE(back.from_string(written, nullptr, nullptr)) << written;
            // Compares the moments in whole seconds, since the typed and the written text may
            // differ in form.
            ASSERT_EQ(back.get_time_t(), typed.get_time_t()) << pattern << ": " << written;
        }
        const int step = static_cast<int>(r.between(-30, 30));
        OmDate stepped;
        // The plus sign stays in front of a negative step, so -5 is typed as "+-5 Month" and must
        // be read as five months back.
        ASSERT_TRUE(stepped.from_string(forms[0] + " +" + std::to_string(step) + " Month", nullptr,
                                        nullptr))
            << forms[0] << " " << step;
        // The remainder of a negative number is negative in C++, so 12 is added before the second
        // remainder, and the year is rounded down rather than toward zero. From January with a
        // step of -13, the month becomes (-1 + 12) % 12 = 11, December, and the year falls by two.
        const int to = ((month + step) % 12 + 12) % 12;
        const int toYear = year + static_cast<int>(std::floor((month + step) / 12.0));
        const OmDateDetails f(stepped, OmDate::C_OriginalTime);
        ASSERT_EQ(f.m_year, toYear) << forms[0] << " " << step;
        ASSERT_EQ(f.m_month, to) << forms[0] << " " << step;
        // From 31 January one month on, the expected day is the smaller of 31 and the length of
        // February: 29 in a leap year, held as 28.
        ASSERT_EQ(f.m_dayMonth, std::min(day, OmDateUtils::days_in_month(to, toYear)) - 1)
            << forms[0] << " " << step;
    }
}

TEST_P(TextPropertyTest, TypedTextNeverHangsOrCrashes)
{
    Rng r(606);
    const OmDate base(2024, 4, 14, 9, 0, 0, 0, OmDate::C_LocalTime);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1500; ++i) {
        const std::string text = random_typing(r);
        // Half the texts are read against a given base date and half without one, as relative
        // expressions can be resolved either way.
        const OmDate d = OmDateUtils::read_date(text, nullptr, r.chance(50) ? &base : nullptr);
        ASSERT_TRUE(normalised(d)) << text;
        const OmDuration du = OmDateUtils::read_duration(text);
        ASSERT_TRUE(normalised(du)) << text;
        // The expression's own text parses again without trouble.
        const OmDateExp exp = OmDateParser::parse_date(text);
        // The result is checked for its ranges only, not against the date read above: the point is
        // that the text written by an expression can be parsed and applied again.
        ASSERT_TRUE(normalised(OmDateParser::parse_date(exp.to_string()).apply(base, nullptr)))
            << text << " -> " << exp.to_string();
        // A quoted expression inside a stored date.
        std::istringstream in("\"" + text + "\"x");
        OmDate q;
        in >> q;
        ASSERT_TRUE(normalised(q)) << text;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_P(TextPropertyTest, HostileTypedText)
{
    const OmDate base(2024, 4, 14, 9, 0, 0, 0, OmDate::C_LocalTime);
    // Long runs of one character would show up a parser that goes one call deeper for each
    // character or whose time grows with the square of the length. The counts stand at or beyond
    // the limits of 32-bit integers or lead far outside the range of years.
    const std::string texts[] = {
        std::string(100000, '9'),
        std::string(20000, '('),
        std::string(20000, '|'),
        "99999999999999999999 days",
        "+2147483647 workdays",
        "-2147483648 weeks",
        "+999999999 months",
        "+999999999 years",
        "2147483647/2147483647/2147483647",
        "99999:99999:99999",
        "31/02/2024 25:61",
        "the 2147483647th monday",
        "next next next next next next next next friday",
        std::string(5000, '+') + "1 day",
        "\xff\xfe\x00\x01",
    };
    for (const std::string& text : texts) {
        const auto start = std::chrono::steady_clock::now();
        // The date and the duration reader share the one second allowed for each text, so even
        // 100000 digits must be handled quickly.
        const OmDate d = OmDateUtils::read_date(text, nullptr, &base);
        EXPECT_TRUE(normalised(d)) << text.substr(0, 40);
        EXPECT_TRUE(normalised(OmDateUtils::read_duration(text))) << text.substr(0, 40);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
            << text.substr(0, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TextPropertyTest, ::testing::ValuesIn(C_TextZones),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names in GoogleTest may hold only letters, digits and
                             // underscores, so "Europe/London" becomes "Europe_London". The names
                             // must still differ from each other after the change, which matters
                             // when a zone is added.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '/') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
