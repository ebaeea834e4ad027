// Number and bool texts, case-blind helpers.
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"

#include "tests/common/omtestutil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace
{

TEST(Number, ToString)
{
    EXPECT_EQ(om_int_to_string(42, ""), "42");
    // The width counts the sign, so -7 in three places is "-07" and not "-007".
    EXPECT_EQ(om_int_to_string(-7, "%03d"), "-07");
    EXPECT_EQ(om_int_to_string(5, "Day %d of 9 (100%%)"), "Day 5 of 9 (100%)");
    EXPECT_EQ(om_int_to_string(5, "%s"), "5") << "a format of the wrong type is not used";
    EXPECT_EQ(om_int_to_string(5, "%d %d"), "5") << "two conversions are not used";
    // In printf %n stores through a pointer argument, so it must never be passed on with a plain
    // int.
    EXPECT_EQ(om_int_to_string(5, "%n"), "5");
    EXPECT_EQ(om_int_to_string(255, "%x"), "ff");
    EXPECT_EQ(om_long_to_string(1234567890123L, ""), "1234567890123");
    // The long form needs the l modifier in the conversion; a plain %d falls back to the bare
    // number.
    EXPECT_EQ(om_long_to_string(7, "%05ld"), "00007");
    EXPECT_EQ(om_long_to_string(7, "%d"), "7") << "an int conversion would read a long wrongly";
    EXPECT_EQ(om_bool_to_string(true), "1");
    EXPECT_EQ(om_bool_to_string(false), "0");
    // 200 characters of literal text pass through whole, as only the conversion's width and
    // precision are limited.
    EXPECT_EQ(om_int_to_string(1, std::string(200, 'x') + "%d"), std::string(200, 'x') + "1")
        << "no length limit";
}

// A width or precision that would build a huge text is not used.
TEST(Number, WidthAndPrecisionAreCapped)
{
    // A refused format gives the plain number, not a shortened width. The limit lies between 99,
    // which the check after the loop accepts, and 100, which is refused here.
    struct {
        const char* format;
        const char* expected;
    } const cases[] = {
        {"%999999999d", "7"}, {"%.999999999d", "7"}, {"%100d", "7"},
        {"%5d", "    7"},     {"%.3d", "007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_int_to_string(7, c.format), c.expected) << c.format;
    }
    EXPECT_EQ(om_int_to_string(7, "%99d").size(), 99u);
    EXPECT_EQ(om_long_to_string(7, "%999999999ld"), "7");
    // For doubles the fallback is the six-decimal form, whether the precision or the width is too
    // large.
    EXPECT_EQ(om_double_to_string(1.5, "%.999999999f", DBL_MAX), "1.500000");
    EXPECT_EQ(om_double_to_string(1.5, "%999999999.1f", DBL_MAX), "1.500000");
}

TEST(Number, DoubleToString)
{
    // The value that stands for "no number": a double equal to it gives empty text whatever the
    // format is.
    const double blank = DBL_MAX;
    // An empty format and one of the wrong type such as "%d" both give six decimals. 12.5 is an
    // exact tie, so "%.0f" rounds it to the even 12.
    struct {
        double value;
        const char* format;
        const char* expected;
    } const cases[] = {
        {blank, "", ""},         {blank, "%.2f", ""},         {1.5, "", "1.500000"},
        {0.1, "", "0.100000"},   {100.0, "", "100.000000"},   {-2.25, "", "-2.250000"},
        {1.5, "%f", "1.500000"}, {2.0 / 3.0, "%.2f", "0.67"}, {12.5, "%.0f", "12"},
        {3.0, "%d", "3.000000"}, {1.5, "%.1f%%", "1.5%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_double_to_string(c.value, c.format, blank), c.expected)
            << c.value << " " << c.format;
    }
}

TEST(Number, ShortestDoubleTextReadsBackExactly)
{
    // A fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 rng(20240613);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    // Counts only the patterns that were tested, so skipped ones do not reduce the 2000.
    while (checked < 2000) {
        const std::uint64_t b = bits(rng);
        double d;
        static_assert(sizeof d == sizeof b, "64-bit double");
        // Copying the bytes reinterprets the pattern without breaking the aliasing rules; both
        // types must have the same size.
        std::memcpy(&d, &b, sizeof d);
        // A NaN differs even from itself, so the equality checks below could not hold for it.
        if (!std::isfinite(d)) {
            continue;
        }
        std::string text;
        // Precision -1 asks for the shortest text that still reads back to the same double.
        om_append_double(text, d, -1);
        EXPECT_EQ(om_string_to_double(text, -1), d) << text;
        EXPECT_EQ(om_read_double(text), d) << text;
        // The whole text is the number, and what follows it is not taken.
        const std::size_t size = text.size();
        // The length was taken before this tail is added. The tails alternate between a unit and
        // ",5", which would be swallowed if a comma counted as a decimal point.
        text += checked % 2 == 0 ? " kg" : ",5";
        std::size_t used = 0;
        EXPECT_EQ(om_read_double(text, &used), d) << text;
        EXPECT_EQ(used, size) << text;
        ++checked;
    }
}

TEST(Number, FromString)
{
    // The default is used only for empty text; text without a number, such as "abc", reads as 0.
    // Integers stop at the first character that does not fit, so "1e3" is 1 as an int but 1000 as
    // a double, and values out of range stop at the type's limits. The bool follows the whole
    // number: "0.5" is false because its integer part is 0.
    struct {
        const char* text;
        int as_int;
        long as_long;
        double as_double;
        bool as_bool;
    } const cases[] = {
        // text       int        long          double  bool (defaults 9, 9, 9.5, true)
        {"", 9, 9, 9.5, true},
        {"0", 0, 0, 0, false},
        {"42", 42, 42, 42, true},
        {"  42", 42, 42, 42, true},
        {"\t-17xyz", -17, -17, -17, true},
        {"+8", 8, 8, 8, true},
        {"2", 2, 2, 2, true},
        {"-1", -1, -1, -1, true},
        {"abc", 0, 0, 0, false},
        {"yes", 0, 0, 0, false},
        {"true", 0, 0, 0, false},
        {"3.75", 3, 3, 3.75, true},
        {"0.5", 0, 0, 0.5, false},
        {"1e3", 1, 1, 1000, true},
        {"- 5", 0, 0, 0, false},
        {"4294967296", INT_MAX, 4294967296L, 4294967296.0, true},
        {"-99999999999", INT_MIN, -99999999999L, -99999999999.0, true},
        {"99999999999999999999", INT_MAX, LONG_MAX, 1e20, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_string_to_int(c.text, 9), c.as_int) << '"' << c.text << '"';
        EXPECT_EQ(om_string_to_long(c.text, 9), c.as_long) << '"' << c.text << '"';
        EXPECT_EQ(om_string_to_double(c.text, 9.5), c.as_double) << '"' << c.text << '"';
        EXPECT_EQ(om_string_to_bool(c.text, true), c.as_bool) << '"' << c.text << '"';
    }
    // The table passes true as the default throughout; this shows that false is handed back as
    // well.
    EXPECT_FALSE(om_string_to_bool("", false));
}

// Stored numbers must not change with the user's locale. A decimal-comma
// locale is built into a temporary folder when none is installed.
TEST(Number, IndependentOfTheProcessLocale)
{
    // Must stay in scope until the calls below have run, as they are meant to work under this
    // locale.
    omtest::ScopedCommaLocale comma(LC_ALL);
    // Environment: no German locale installed and none could be built.
    if (!comma.ok()) {
        // Without a comma locale the checks would prove nothing, so the test is reported as
        // skipped and not as passed.
        GTEST_SKIP() << "no locale with a decimal comma could be set";
    }
    char probe[16];
    // The C library's own print follows the locale. Its "1,5" proves that the locale is active,
    // without which the other checks would pass trivially.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string written = om_double_to_string(1.5, "%.2f", DBL_MAX);
    std::string shortest;
    om_append_double(shortest, 0.25, -1);
    const double read = om_string_to_double("2.5", 0);
    EXPECT_STREQ(probe, "1,5") << "the locale really uses a decimal comma";
    EXPECT_EQ(written, "1.50");
    EXPECT_EQ(shortest, "0.25");
    EXPECT_EQ(read, 2.5);
}

TEST(NumberText, ReadsWithLimits)
{
    // The value is first read and then held within the limits. This applies to the 0 of empty text
    // too: with limits 1 to 10 it becomes 1. Digits beyond the range of long long end at the
    // nearer limit.
    struct {
        const char* text;
        long long min;
        long long max;
        long long expected;
    } const cases[] = {
        {"12", -100, 100, 12},
        {" -12x", -100, 100, -12},
        {"1000", -100, 100, 100},
        {"-1000", -100, 100, -100},
        {"99999999999999999999999", LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, LLONG_MIN},
        {"-9223372036854775809", LLONG_MIN, LLONG_MAX, LLONG_MIN},
        {"x", -100, 100, 0},
        {"-5", 1, 10, 1},
        {"", 1, 10, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_read_integer(c.text, c.min, c.max), c.expected) << c.text;
    }
    // A minus sign wraps round instead of giving 0, so the low bits of "-1" are all ones. A number
    // that is too large stops at the limit passed in.
    EXPECT_EQ(static_cast<unsigned int>(om_read_unsigned("-1", UINT_MAX)), UINT_MAX);
    EXPECT_EQ(om_read_unsigned("99999999999", UINT_MAX), UINT_MAX);
    EXPECT_EQ(om_read_double(" +2.5e1"), 25.0);
    // Only one sign is accepted; a second one means there is no number, which reads as 0.
    EXPECT_EQ(om_read_double("+-2"), 0.0);
    // Too large a number becomes infinity with its sign, and too small a one becomes 0.
    EXPECT_EQ(om_read_double("1e999"), HUGE_VAL);
    EXPECT_EQ(om_read_double("-1e999"), -HUGE_VAL);
    EXPECT_EQ(om_read_double("1e-999"), 0.0);
    std::string text;
    // Both calls add to the end of the same text: "0.333" with three fixed decimals, then "-5".
    om_append_double(text, 1.0 / 3.0, 3);
    om_append_integer(text, -5);
    EXPECT_EQ(text, "0.333-5");
}

// How far a number reaches, for callers that accept nothing but a number.
TEST(NumberText, ReadsHowMuchTextTheNumberTook)
{
    // The count includes leading blanks and the sign, so " +2.5e1" takes 7. An exponent without
    // digits is left over: "1e" takes 1. "0x10" ends after the 0, since hexadecimal is not read. A
    // count of 0 tells a text without a number apart from a real zero.
    struct {
        const char* text;
        double value;
        std::size_t used;
    } const cases[] = {
        {"1.5", 1.5, 3},        {" +2.5e1", 25.0, 7},
        {"-.25", -0.25, 4},     {"5.", 5.0, 2},
        {"1.2.3", 1.2, 3},      {"1e", 1.0, 1},
        {"3.5 kg", 3.5, 3},     {"1,5", 1.0, 1},
        {"0x10", 0.0, 1},       {"12345678901234567890.5", 12345678901234567890.5, 22},
        {"1e999", HUGE_VAL, 5}, {"inf", HUGE_VAL, 3},
        {"", 0.0, 0},           {"x1", 0.0, 0},
        {"-", 0.0, 0},          {"+-2", 0.0, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value that no row expects, to show that the count is written even when
        // nothing was read.
        std::size_t used = 99;
        EXPECT_EQ(om_read_double(c.text, &used), c.value) << '"' << c.text << '"';
        EXPECT_EQ(used, c.used) << '"' << c.text << '"';
        // Leaving out the count must not change the value.
        EXPECT_EQ(om_read_double(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Number, NoCase)
{
    EXPECT_TRUE(om_compare_nocase("abc", "ABC"));
    EXPECT_TRUE(om_compare_nocase("", ""));
    EXPECT_FALSE(om_compare_nocase("abc", "abcd"));
    // The two texts are the UTF-8 bytes of an accented letter in lower and upper case, which are
    // compared as they stand.
    EXPECT_FALSE(om_compare_nocase("\xC3\xA9", "\xC3\x89")) << "case changes are ASCII only";
    // The text to look for comes first. "DAY" begins at index 3 of "Monday".
    EXPECT_EQ(om_find_nocase("DAY", "Monday"), 3u);
    EXPECT_EQ(om_find_nocase("x", "Monday"), std::string::npos);
    EXPECT_EQ(om_find_nocase("", "abc"), 0u);
}

TEST(Number, FindInVector)
{
    using V = std::vector<std::string>;
    // The result is the index of the single match, and -1 stands for none or for more than one.
    // "MON" fits both "Monday" and "Month", so it is ambiguous. With prefix on, an equal entry has
    // no priority: "Mon" still fails beside "Monday". The value must be the beginning of the
    // entry, not the reverse, so "Monday" does not find "Mon".
    struct {
        const char* value;
        V list;
        bool prefix;
        bool nocase;
        int expected;
    } const cases[] = {
        {"MON", {"Monday", "Month"}, true, true, -1},
        {"MON", {"Monday", "Tuesday"}, true, true, 0},
        {"MON", {}, true, true, -1},
        {"MON", {"Monday", "Tuesday"}, true, false, -1},
        {"Tue", {"Monday", "Tuesday"}, true, false, 1},
        {"Mon", {"Mon", "Monday"}, true, false, -1},
        {"Mon", {"Mon", "Monday"}, false, false, 0},
        {"mon", {"Mon", "Monday"}, false, true, 0},
        {"", {"a"}, true, false, 0},
        {"", {"a", "b"}, true, false, -1},
        {"Monday", {"Mon"}, true, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_find_in_vector(c.value, c.list, c.prefix, c.nocase), c.expected)
            << c.value << " prefix=" << c.prefix << " nocase=" << c.nocase;
    }
}

} // namespace

// Dates and durations write their fields through the padded form instead
// of a formatted print: it must give the same text for every value.
TEST(Number, PaddedWritesAsTheFormattedPrint)
{
    // Values on both sides of a change in the number of digits, and the limits of the types.
    // LLONG_MIN matters because its positive counterpart does not fit in a long long.
    const long long values[] = {
        0,         1,         -1,         9,       10,      -10,       99,       100,     -100,
        9999,      99999,     -99999,     12345,   -12345,  999999,    1000000,  9999999, 99999999,
        -99999999, 100000000, -100000000, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN};
    for (const long long value : values) {
        for (int width = 0; width <= 12; ++width) {
            // The letter in front shows that the text is appended to and not replaced.
            std::string text = "x";
            om_append_padded(text, value, width);
            // The star takes the width from the arguments. Zeros go between the sign and the
            // digits, and a number wider than the width is written in full.
            EXPECT_EQ(text, "x" + om_sprintf("%0*lld", width, value)) << value << " " << width;
        }
    }
    // Every count of digits, both signs, at the widths dates and durations use.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int digits = static_cast<int>(random() % 19) + 1;
        // Keeps the top 3 bits for each digit asked for: one digit shifts by 61 and leaves 0 to 7,
        // nineteen shift by 7 and leave 57 bits. The value is therefore never negative here and
        // can be negated without overflow.
        long long value = static_cast<long long>(random() >> (64 - 3 * digits));
        value = (random() & 1) != 0 ? -value : value;
        for (const int width : {2, 5, 6, 8}) {
            std::string text;
            om_append_padded(text, value, width);
            // Stops the test at the first difference, so one fault does not print thousands of
            // lines.
            ASSERT_EQ(text, om_sprintf("%0*lld", width, value)) << value << " " << width;
        }
    }
}
