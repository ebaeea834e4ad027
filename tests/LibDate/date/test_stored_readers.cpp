// The in-place readers of the stored texts of durations and progress
// against the stream readers they stand in for, on valid, broken and
// mangled texts: the same value and the same number of characters taken.
#include "datetestutil.h"

#include "LibDate/date/omdatetextutil.h"
#include "LibDate/date/omprogress.h"

#include <cstdint>
#include <sstream>
#include <string>

using namespace omdatetest;

namespace
{

// Gives the number of characters the stream reader used, and the value through the second
// argument. Once a read has run into the end of the text, tellg returns -1, as it does after a
// failure; both are counted as the whole text.
template <class T> std::size_t taken_by_stream(const std::string& text, T& value)
{
    std::istringstream in(text);
    in >> value;
    const std::streamoff at = in.tellg();
    return at < 0 ? text.size() : static_cast<std::size_t>(at);
}

// Both readers start from equal values that are not the default, so a text that leaves the target
// untouched is compared as well as one that sets it. The check of the counts also fills the
// values, so it has to come before the check of the values.
void expect_same(const std::string& text)
{
    OmDuration want(12345);
    OmDuration got(12345);
    EXPECT_EQ(got.read_stored(text), taken_by_stream(text, want)) << '"' << text << '"';
    EXPECT_EQ(got, want) << '"' << text << '"';
    OmProgress progress;
    OmProgress stream;
    stream.set_duration(OmDuration(7, 0, 0));
    progress.set_duration(OmDuration(7, 0, 0));
    EXPECT_EQ(progress.read_stored(text), taken_by_stream(text, stream)) << '"' << text << '"';
    EXPECT_EQ(progress, stream) << '"' << text << '"';
    // The completed part is compared by itself, so the result does not hang on what the equality
    // of progress takes into account.
    EXPECT_EQ(progress.get_completed(), stream.get_completed()) << '"' << text << '"';
}

TEST(StoredReaders, InPlaceReadersMatchTheStreamReaders)
{
    const char* const texts[] = {
        // As written.
        "0000000100003600@",
        "0000000100003600123456@",
        "0000000000000000@0.000000000000@",
        "0000000200007200@50.000000000000@",
        "0000000100000000@33.333333333333@rest",
        "-0000001-0003600@",
        "0000000000000000-00001@",
        // Cut short, without the ends, with more after them.
        "",
        "@",
        "@@",
        "00000001",
        "0000000100003600",
        "0000000100003600@12.5",
        "0000000100003600@12.5x",
        "0000000100003600x12.5@",
        "0000000100003600@@",
        "0000000100003600@1.2.3@",
        "0000000100003600@-5@",
        "0000000100003600@12.12345678901234567@",
        "0000000100003600@1e5@",
        "0000000100003600@999999999999@",
        // Broken digit texts.
        "99999999999999999999999999999@",
        "--------@",
        "12-3@4-5@",
        "abc",
        " 0000000100003600@",
        "0000000100003600\n",
        "\xff",
    };
    for (const std::string text : texts) {
        expect_same(text);
    }
    // 400 digits are beyond both a 64-bit integer and a double, whose largest value has 309 digits
    // before the point.
    expect_same(std::string(400, '9') + "@" + std::string(400, '9') + "@");
}

TEST(StoredReaders, InPlaceReadersMatchOnMangledTexts)
{
    // The fixed seed gives the same texts on every run, so a failing round named by the trace can
    // be repeated.
    SeededDraw next(4242);
    const std::string alphabet = "0123456789-.@ x\n";
    for (int i = 0; i < 3000; ++i) {
        OmProgress p;
        // Days run from -100 to 4899. A third of the rounds draws microseconds, so texts with and
        // without that field are both mangled.
        p.set_duration(OmDuration(static_cast<std::int64_t>(next(5000)) - 100,
                                  static_cast<std::int64_t>(next(86400)),
                                  i % 3 == 0 ? static_cast<int>(next(1000000)) : 0));
        // Thousandths of a percent, from 0 to 100 with both ends included.
        p.set_completion(static_cast<double>(next(100001)) / 1000.0);
        std::ostringstream out;
        out << p;
        std::string text = out.str();
        mangle(text, alphabet, next);
        SCOPED_TRACE(i);
        expect_same(text);
    }
}

// Plain digit fields take a short way; signs, stray characters and long
// runs take the general one. Both give the decimal value the text holds.
TEST(StoredReaders, DigitFieldsReadAsTheirDecimalValue)
{
    // Reading stops at the first character that does not belong, so "12-3" gives 12, and a lone
    // minus gives 0. Numbers too large for 64 bits stop at the nearest limit instead of wrapping
    // round; the nineteen digits of 1234567890123456789 still fit.
    const struct {
        const char* text;
        std::int64_t want;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"00000012", 12},
        {"00086399", 86399},
        {"123456789012345678", 123456789012345678},
        {"1234567890123456789", 1234567890123456789},
        {"99999999999999999999", INT64_MAX},
        {"-0000001", -1},
        {"-99999999999999999999", INT64_MIN},
        {"12-3", 12},
        {"1x2", 12},
        {"-", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_digits_to_int64(c.text), c.want) << '"' << c.text << '"';
    }
}

TEST(StoredReaders, DurationFieldsReadFromTheirColumns)
{
    // Eight characters hold the days, the next eight the seconds, and the rest up to the @ the
    // microseconds: "0000000000003600000250@" splits into 00000000, 00003600 and 000250. A text
    // that ends early leaves the later fields at 0, and further zeros before the last digits
    // change nothing.
    const struct {
        const char* text;
        std::int64_t days;
        std::int64_t seconds;
        int micro;
    } cases[] = {
        {"0000001200000360@", 12, 360, 0},
        {"0000000000003600000250@", 0, 3600, 250},
        {"-0000001-0003600@", -1, -3600, 0},
        {"00000001000000@", 1, 0, 0},
        {"12@", 12, 0, 0},
        {"0000000000000000000000000000000123@", 0, 0, 123},
        {"00000000000000000000000000000000123@", 0, 0, 123},
    };
    for (const auto& c : cases) {
        OmDuration d;
        d.read_stored(c.text);
        EXPECT_EQ(d.get_days(), c.days) << '"' << c.text << '"';
        EXPECT_EQ(d.get_seconds(), c.seconds) << '"' << c.text << '"';
        EXPECT_EQ(d.get_micro(), c.micro) << '"' << c.text << '"';
    }
}

} // namespace
