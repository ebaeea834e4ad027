// The stored text of doubles: the quick forms for short decimals must give
// exactly the text the standard library's shortest and fixed forms give.
#include "LibCore/textstr/numbertext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{

// The reference text from std::to_chars: fixed decimals for a positive precision, otherwise the
// shortest form. This is the same choice that our_text() makes through om_append_double.
std::string library_text(double value, int precision)
{
    // Large enough for the longest text asked for: a double has up to 309 digits before the point,
    // and the tests use at most 30 decimals.
    char buffer[512];
    const auto r = precision > 0 ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                 std::chars_format::fixed, precision)
                                 : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end pointer marks the length.
    return std::string(buffer, r.ptr);
}

// Starts from an empty string because om_append_double adds to what is there.
std::string our_text(double value, int precision)
{
    std::string text;
    om_append_double(text, value, precision);
    return text;
}

TEST(NumberLayout, Table)
{
    struct {
        double value;
        int precision;
        // A null pointer means that only the library's text is compared, used for 1e300 because
        // its fixed form is hundreds of digits long.
        const char* text;
    } const cases[] = {
        {0.0, -1, "0"},
        {-0.0, -1, "-0"},
        {7200.25, -1, "7200.25"},
        {0.37, -1, "0.37"},
        {100000.0, -1, "1e+05"}, // the exponent form is shorter
        {123000.0, -1, "123000"},
        {1e-5, -1, "1e-05"},
        {0.001, -1, "0.001"},
        {-2.5, -1, "-2.5"},
        {1.0 / 3.0, -1, "0.3333333333333333"},
        {150.0, 2, "150.00"},
        {0.125, 2, "0.12"}, // an exact tie goes to the even digit
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"}, // just below the tie in binary
        {-0.001, 2, "-0.00"},
        {1e300, 2, nullptr},
    };
    for (const auto& c : cases) {
        const std::string expected =
            c.text != nullptr ? c.text : library_text(c.value, c.precision);
        EXPECT_EQ(our_text(c.value, c.precision), expected) << c.value << " " << c.precision;
        // Also compares with the library, so an expected text typed wrongly in the table cannot
        // pass unnoticed.
        EXPECT_EQ(our_text(c.value, c.precision), library_text(c.value, c.precision));
    }
}

// Decimals of every length and scale, exact ties of the fixed form and
// arbitrary bit patterns.
TEST(NumberLayout, MatchesLibraryForms)
{
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<int> scale(0, 20);
    std::uniform_int_distribution<int> decimals(1, 18);
    int mismatches = 0;
    // Counts each difference but reports only the first nine, which keeps a widespread failure
    // readable. Comparing texts and not values lets NaN and negative zero be checked as well.
    auto check = [&](double value, int precision) {
        if (our_text(value, precision) != library_text(value, precision) && ++mismatches < 10) {
            ADD_FAILURE() << value << " precision " << precision << ": "
                          << our_text(value, precision) << " against "
                          << library_text(value, precision);
        }
    };
    for (int i = 0; i < 200000; ++i) {
        // The shift is 11 to 63, which leaves 53 down to 1 bits. Each such whole number fits a
        // double exactly, and all lengths occur.
        const auto m = static_cast<long long>(rng() >> (11 + rng() % 53));
        // Dividing by a power of ten gives short decimals: 720025 with scale 2 becomes 7200.25.
        double value = static_cast<double>(m) / std::pow(10.0, scale(rng));
        if ((rng() & 1) != 0) {
            value = -value;
        }
        check(value, -1);
        check(value, decimals(rng));
        // Arbitrary bits also reach tiny, huge, infinite and NaN values, which dividing whole
        // numbers would not produce.
        std::uint64_t bits = rng();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        check(any, -1);
        check(any, decimals(rng));
        const int p = 1 + i % 4;
        // Makes exact ties for p decimals. With i = 1, p is 2 and the value is 1.5 / 4 = 0.375,
        // halfway between 0.37 and 0.38; the even last digit wins and gives "0.38".
        check((static_cast<double>(i) + 0.5) / std::ldexp(1.0, p), p);
    }
    // Special values, the whole numbers on either side of 2 to the power 50, the largest odd whole
    // number below 2 to the power 53, and powers of ten far from 1.
    const double edges[] = {std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::denorm_min(),
                            1125899906842623.0,
                            1125899906842624.0,
                            9007199254740991.0,
                            1e22,
                            1e-22};
    for (const double e : edges) {
        // -1 is the shortest form; the others are fixed forms, up to more decimals than a double
        // has significant digits.
        for (const int p : {-1, 1, 2, 17, 22, 30}) {
            check(e, p);
            check(-e, p);
        }
    }
}

// Plain decimal texts read to the value the general reader gives.
TEST(NumberLayout, ReadsPlainDecimalsAsLibrary)
{
    std::mt19937_64 rng(1214);
    // What may follow the digits: nothing, listed twice to make it more frequent, other text, a
    // real exponent, an unfinished one, or another point.
    const char* const tails[] = {"", "", "x", " 5", ".", "e3", "E-2", "e", ".5"};
    int mismatches = 0;
    for (int i = 0; i < 300000; ++i) {
        std::string text = (rng() % 4 == 0) ? "-" : "";
        const int whole = static_cast<int>(rng() % 19);
        // Runs from -1 to 23. -1 writes no point at all, while 0 writes a point with no digits
        // after it.
        const int part = static_cast<int>(rng() % 25) - 1;
        for (int d = 0; d < whole; ++d) {
            text += static_cast<char>('0' + rng() % 10);
        }
        if (part >= 0) {
            text += '.';
            for (int d = 0; d < part; ++d) {
                text += static_cast<char>('0' + rng() % 10);
            }
        }
        text += tails[rng() % (sizeof tails / sizeof tails[0])];
        double expected = 0;
        // from_chars does not skip blanks, unlike om_read_double, so they are passed over here.
        // This matters when no digits were made and the tail is " 5". An empty text gives an empty
        // range.
        const std::size_t start = text.find_first_not_of(' ');
        const char* first = text.data() + (start == std::string::npos ? text.size() : start);
        const auto r =
            std::from_chars(first, text.data() + text.size(), expected, std::chars_format::general);
        // Text without a number, such as a lone "-", must read as 0.
        if (r.ec != std::errc()) {
            expected = 0;
        }
        const double got = om_read_double(text);
        // The sign is compared separately because -0.0 equals 0.0: "-0" must keep its sign, while
        // a lone "-" must give a positive zero.
        if ((got != expected || std::signbit(got) != std::signbit(expected)) && ++mismatches < 10) {
            ADD_FAILURE() << "\"" << text << "\" read as " << got << " against " << expected;
        }
    }
}

// Integer texts of every length, against the general parser's reading.
TEST(NumberLayout, ReadsIntegersAsLibrary)
{
    std::mt19937_64 rng(77);
    const char* const heads[] = {"", "", "-", "+", " ", " -"};
    const char* const tails[] = {"", "", "x", ".5", " x"};
    for (int i = 0; i < 200000; ++i) {
        std::string digits;
        // Up to 25 digits, more than the 20 that an unsigned 64-bit number can have, so overflow
        // is covered.
        const int n = static_cast<int>(rng() % 26);
        for (int d = 0; d < n; ++d) {
            digits += static_cast<char>('0' + rng() % 10);
        }
        const std::string head = heads[rng() % 6];
        const std::string text = head + digits + tails[rng() % 5];
        // The reading: sign, then the digits' value, capped at the limits.
        const bool negative = head.find('-') != std::string::npos;
        unsigned long long magnitude = 0;
        // Only the digits are parsed, and the sign is applied by hand below, because from_chars
        // accepts no plus sign or leading blank.
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        const bool huge = r.ec == std::errc::result_out_of_range;
        long long expected = 0;
        if (!digits.empty()) {
            if (negative) {
                // The negative side reaches one further than the positive one. Subtracting in
                // unsigned arithmetic avoids negating a value that has no positive counterpart.
                expected = huge || magnitude > 9223372036854775808ull
                               ? std::numeric_limits<long long>::min()
                               : static_cast<long long>(0ull - magnitude);
            } else {
                expected = huge || magnitude > 9223372036854775807ull
                               ? std::numeric_limits<long long>::max()
                               : static_cast<long long>(magnitude);
            }
        }
        ASSERT_EQ(om_read_integer(text, std::numeric_limits<long long>::min(),
                                  std::numeric_limits<long long>::max()),
                  expected)
            << "\"" << text << "\"";
        // The unsigned reader caps first and then applies the sign by wrapping: "-5" becomes 2 to
        // the power 64 less 5, and a negative number with too many digits becomes 1.
        const unsigned long long u = huge ? ~0ull : magnitude;
        ASSERT_EQ(om_read_unsigned(text, ~0ull), digits.empty() ? 0 : (negative ? 0ull - u : u))
            << "\"" << text << "\"";
    }
}

} // namespace
