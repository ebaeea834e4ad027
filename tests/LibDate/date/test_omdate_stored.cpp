// The in-place reader of stored date texts against the stream reader as it
// was written first: the same date and the same count of bytes taken, on
// valid and broken texts alike.
#include "datetestutil.h"

#include "LibCore/textstr/asciichar.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdatetextutil.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace omdatetest;

namespace
{

// Cuts the next field off the front of the text, so the order of the calls is the order of the
// fields. A text that runs out yields a shorter or empty head instead of an error.
int reference_substr_int(std::string& text, std::size_t n)
{
    const std::string head = text.substr(0, n);
    text.erase(0, std::min(n, text.size()));
    const std::int64_t v = om_digits_to_int64(head);
    if (v > INT32_MAX) {
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(v);
}

// The first stream reader, kept here as the reference.
std::istream& reference_read(std::istream& is, OmDate& date)
{
    // Digits and minus signs gather in one string and quoted bytes in the other, across the whole
    // run, so 86""400 reads as 86400 and "a""b" as the expression ab.
    std::string number;
    std::string expression;
    if (is.good()) {
        bool quoted = false;
        for (;;) {
            const int c = is.get();
            if (c == std::char_traits<char>::eof()) {
                // Reading past the end sets failbit as well as eofbit. Clearing only failbit makes
                // a text that ends with its last digit a successful read, while the stream still
                // knows it is at its end.
                is.clear(is.rdstate() & ~std::ios::failbit);
                break;
            }
            if (quoted) {
                if (c == '"') {
                    quoted = false;
                    continue;
                }
                expression += static_cast<char>(c);
                continue;
            }
            if (om_ascii_is_digit(static_cast<char>(c)) || c == '-') {
                number += static_cast<char>(c);
                continue;
            }
            if (c == '"') {
                quoted = true;
                continue;
            }
            // The character that ends the date belongs to the caller and goes back into the
            // stream, so it is not counted as taken.
            is.unget();
            break;
        }
    }
    // A non-empty expression wins over the digits around it. Empty quotes leave the expression
    // empty, and the digits decide.
    if (!expression.empty()) {
        date.from_string(expression, nullptr, nullptr);
        return is;
    }
    if (number.size() < 12) {
        date.set_time_t(om_digits_to_int64(number), OmDate::C_DefaultTime);
        // Whether daylight saving applies depends on the calendar day in the date's own zone,
        // which is known only after the seconds have been converted. The zone is therefore set
        // once by set_time_t and again with the flag.
        OmDateDetails dd(date, OmDate::C_OriginalTime);
        const bool dst = OmDateUtils::date_is_dst(dd.m_dayMonth, dd.m_month, dd.m_year);
        date.set_timezone(OmDateUtils::set_dst_flag(date.get_timezone(), dst));
        return is;
    }
    int micro = 0;
    // 27 characters are 6 for microseconds plus the 21 of the short form. From 12 to 26 the short
    // form is assumed; missing fields are cut from an empty text and surplus characters are
    // ignored.
    if (number.size() > 26) {
        micro = reference_substr_int(number, 6);
    }
    const int second = reference_substr_int(number, 2);
    const int minute = reference_substr_int(number, 2);
    const int hour = reference_substr_int(number, 2);
    const int day = reference_substr_int(number, 2);
    const int month = reference_substr_int(number, 2);
    const int year = reference_substr_int(number, 5);
    const int zone = reference_substr_int(number, 6);
    // The stored fields are UTC, so they are set with zone 0 and the zone is attached afterwards.
    // Passing the zone to set_date would treat them as wall-clock time and shift the instant.
    date.set_date(year, month, day, hour, minute, second, micro, 0);
    date.set_timezone(zone);
    return is;
}

// What a reader produced: the date and how many bytes of the text it used up, so that two readers
// can be compared on both.
struct Read {
    OmDate date;
    std::size_t taken = 0;
};

Read by_reference(const std::string& text)
{
    std::istringstream in(text);
    Read r;
    reference_read(in, r.date);
    const std::streamoff at = in.tellg();
    // On a stream already at its end tellg fails and returns -1, which here means that the whole
    // text was taken.
    r.taken = at < 0 ? text.size() : static_cast<std::size_t>(at);
    return r;
}

Read by_stream(const std::string& text)
{
    std::istringstream in(text);
    Read r;
    in >> r.date;
    const std::streamoff at = in.tellg();
    r.taken = at < 0 ? text.size() : static_cast<std::size_t>(at);
    return r;
}

Read in_place(const std::string& text)
{
    Read r;
    // read_stored reports the count of bytes itself, so no stream position is needed.
    r.taken = r.date.read_stored(text);
    return r;
}

// The reference reader supplies the expected values, for the stream operator and the in-place
// reader alike. Date equality includes the zone, so a lost daylight saving flag shows up as well.
void expect_same(const std::string& text)
{
    const Read want = by_reference(text);
    const Read stream = by_stream(text);
    const Read view = in_place(text);
    EXPECT_EQ(view.date, want.date) << '"' << text << '"';
    EXPECT_EQ(view.taken, want.taken) << '"' << text << '"';
    EXPECT_EQ(stream.date, want.date) << '"' << text << '"';
    EXPECT_EQ(stream.taken, want.taken) << '"' << text << '"';
}

class StoredDateText : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        // Mangled texts can read as times relative to now: the three readers
        // compared must see the same now, even when a second passes between
        // them (as it can under the sanitizers).
        freeze(1781000000);
    }
};

TEST_F(StoredDateText, InPlaceReaderMatchesTheStreamReader)
{
    // No expected results are listed, because the reference works them out; a new case needs only
    // its text.
    const char* const texts[] = {
        // Valid stored texts.
        "003014140202024000000",
        "250000003014140202024007201",
        "000000000009999000000",
        "000000000009998000000",
        "000000000000000000000",
        "003014140202024-36001",
        "000023140002024086401",
        "000023140602024-86401",
        "0030141402020240000005=x",
        "250000003014140202024007201,",
        // Seconds since 1970.
        "86400",
        "0",
        "-86400",
        "99999999999",
        "",
        // Trailing text of the record, line ends, blanks.
        "003014140202024000000\n",
        "003014140202024000000 rest",
        " 003014140202024000000",
        "\t86400",
        // Broken digit texts.
        "00301414",
        "0030141402020",
        "0030-41402020240000",
        "--------------------",
        "-",
        "99999999999999999999999999999999999999",
        "003014149902024000000",
        "993014140202024000000",
        "0030141402020249999999",
        "0030141402020240000001234567890123",
        "12-3",
        "1-",
        "abc",
        "x003014140202024000000",
        // Quoted free text, digits around and between quotes.
        "\"\"",
        "\"\"86400",
        "86\"\"400",
        "0030141402\"\"020240000000",
        "12\"tomorrow\"=rest",
        "\"2024-03-15\"",
        "\"unclosed",
        "\"a\"\"b\"",
        "1\"x\"2\"y\"3",
        "\"\n\"",
        "\"\"\"",
        // Bytes outside ASCII.
        "\xff\xfe",
        "86400\xc3\xa9",
        "\"\xc3\xa9t\xc3\xa9\"",
    };
    for (const char* text : texts) {
        expect_same(text);
    }
    // Embedded NUL bytes.
    expect_same(std::string("864\0"
                            "00",
                            6));
    // The length must be given, since a string built from the bare literal would stop at the NUL.
    // The six bytes are quote, a, NUL, b, quote and 1. The literal before this one is split in two
    // because "\000" would be read as a single octal escape.
    expect_same(std::string("\"a\0b\"1", 6));
}

TEST_F(StoredDateText, InPlaceReaderMatchesOnMangledTexts)
{
    // Valid texts with bytes replaced, added and cut off.
    SeededDraw next(777);
    // Mixes the bytes that the readers collect or switch on (digits, minus, quote) with ones that
    // end a date outside quotes.
    const std::string alphabet = "0123456789-\" x\n\"-9";
    for (int i = 0; i < 3000; ++i) {
        const int year = static_cast<int>(next(109999)) - 9999;
        const int day = static_cast<int>(next(OmDateUtils::days_in_year(year)));
        const int micro = i % 2 == 0 ? 0 : static_cast<int>(next(1000000));
        const int zone = static_cast<int>(next(172801)) - 86400;
        // Only one draw is made inside the call. Several would run in an order the language leaves
        // open, and the same seed could then give different texts.
        std::string text = write(OmDate(year, day, static_cast<int>(next(86400)), micro, zone));
        mangle(text, alphabet, next);
        SCOPED_TRACE(i);
        expect_same(text);
    }
}

} // namespace

namespace
{

// The formatted print the stored writer was first written with.
std::string reference_write(const OmDate& date)
{
    // Turns the day of the year back into a month and a day, both counted from 0 as the stored
    // text wants them.
    int year = 0;
    int month = 0;
    int day = 0;
    OmDateUtils::breakdown_yearday(date.get_day_of_year(), date.get_year(), year, month, day);
    const int s = date.get_second_of_day();
    // Large enough for the worst case: eight ints of at most 11 characters each make 88, plus the
    // terminator.
    char text[128];
    if (date.get_microsecond() != 0) {
        // The widths are minimums and include the sign: year -45 prints as -0045, while 123456
        // takes six characters and lengthens the text. The fast writer has to match that too.
        std::snprintf(text, sizeof text, "%06d%02d%02d%02d%02d%02d%05d%06d", date.get_microsecond(),
                      s % 60, (s % 3600) / 60, s / 3600, day, month, year, date.get_timezone());
    } else {
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%05d%06d", s % 60, (s % 3600) / 60,
                      s / 3600, day, month, year, date.get_timezone());
    }
    return text;
}

} // namespace

TEST_F(StoredDateText, WriterMatchesTheFormattedPrint)
{
    // Signs and widths: negative zones and years, values wider than their
    // field, the extremes of an int.
    const int years[] = {1970, 2024, 1, 0, -1, -45, 9999, 99999, -99999, 123456, INT_MIN, INT_MAX};
    const int zones[] = {0, 7201, -36001, 86401, -86401, 999999, -99999, 1000000, INT_MIN, INT_MAX};
    const int micros[] = {0, 1, 999999, 250000, -5, 1000000, INT_MIN};
    std::vector<OmDate> dates;
    for (int y : years) {
        for (int z : zones) {
            for (int m : micros) {
                // 12 years, 10 zones and 7 microsecond values make 840 dates. Day index 60 is 1
                // March in a leap year and 2 March otherwise, and 14:30:59 gives each clock field
                // a different value, so swapped fields would show.
                dates.emplace_back(y, 60, 3600 * 14 + 30 * 60 + 59, m, z);
            }
        }
    }
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> year(-3000, 12000);
    std::uniform_int_distribution<int> day(1, 365);
    std::uniform_int_distribution<int> second(0, 86399);
    std::uniform_int_distribution<int> micro(0, 999999);
    std::uniform_int_distribution<int> zone(-50401, 50401);
    for (int i = 0; i < 20000; ++i) {
        // The draws inside this call may run in a different order on another compiler, giving
        // other dates. That does no harm, as each date is compared with its own reference text.
        // Every third one has microseconds drawn, so both forms are written.
        dates.emplace_back(year(gen), day(gen), second(gen), i % 3 == 0 ? micro(gen) : 0,
                           zone(gen));
    }
    for (const OmDate& d : dates) {
        std::ostringstream out;
        out << d;
        ASSERT_EQ(out.str(), reference_write(d))
            << d.get_year() << ' ' << d.get_microsecond() << ' ' << d.get_timezone();
    }
}
