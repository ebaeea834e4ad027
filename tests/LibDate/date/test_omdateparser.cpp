/*
 * Feeds typed text to the date parser and checks the terms it yields, the date they lead to and
 * the text written back from them. A helper turns an expression into a line of term names and
 * values, so tables can list the expected terms as plain strings. The fixture sets a known locale
 * and day format, freezes the clock and installs the parser as the text reader of OmDate, which
 * lets from_string() and stream input reach it. Round-trip tests write an expression and parse it
 * again. The remaining tests cover refused dates, oversized numbers and tokens.
 */
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateparser.h"

#include <cstdlib>
#include <vector>

using namespace omdatetest;

namespace
{

// Indexed directly by the term type, so the order must match the enumeration in OmDateExpTerm. A
// type inserted there without a name here shifts the names after it.
const char* const kNames[] = {
    "SetMicro",   "SetSecond",    "SetMinute", "SetHour",   "SetDay",    "SetWeekday", "SetWeek",
    "SetMonth",   "SetYear",      "AddMicro",  "AddSecond", "AddMinute", "AddHour",    "AddDay",
    "AddWorkday", "FixedWorkday", "AddWeek",   "AddMonth",  "AddYear",   "Now",        "Today",
    "Tomorrow",   "Yesterday",    "Relative",  "Zone",      "DST",       "AM",         "PM",
    "Blank",      "GroupStart",   "GroupOr",   "GroupEnd",  "Invalid"};

// "Now AddHour 6 SetHour 23": types, values other than 0 and tags.
std::string terms(const OmDateExp& exp)
{
    std::string s;
    for (int i = 0; i < exp.size(); ++i) {
        const OmDateExpTerm& t = exp[i];
        if (!s.empty()) {
            s += ' ';
        }
        s += kNames[t.get_type()];
        // Relies on the set and add types standing before or at AddYear in the enumeration. Their
        // value is printed even when it is 0, as in "Zone 0"; for types such as Now or AM it is
        // left out, so these tests do not see it.
        const bool valued = t.get_type() <= OmDateExpTerm::AddYear ||
                            t.get_type() == OmDateExpTerm::Zone ||
                            t.get_type() == OmDateExpTerm::DST;
        if (valued) {
            s += " " + std::to_string(t.get_value());
        }
        // Quotes mark a tag, so it cannot be taken for the name of a term.
        if (!t.get_tag().empty()) {
            s += " '" + t.get_tag() + "'";
        }
    }
    return s;
}

class ParserTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        omlocale()->set_day_format(4); // mm/dd/yy: date style 0
        freeze(utc(2026, 3, 4, 10));   // Wednesday 4 March 2026, 10:00 UTC
        // The reader is static state of OmDate and outlives the test, so the previous one is kept
        // to be put back.
        m_oldReader = OmDate::set_text_reader(&OmDateParser::read_date);
    }
    void TearDown() override
    {
        // Restored before the base tear-down, in the reverse order of the set-up.
        OmDate::set_text_reader(m_oldReader);
        DateFixture::TearDown();
    }
    OmDate::TextReader m_oldReader = nullptr;
};

TEST_F(ParserTest, TextToTerms)
{
    // Days and months in the terms count from 0 while years stand as typed: 25 Dec 2025 gives 24,
    // 11 and 2025. A clock text sets all four time fields, so "9am" also clears minutes, seconds
    // and microseconds, whereas "Minute 5" sets the minute alone.
    struct Case {
        // Fraction digits are read as microseconds and cut after the sixth: .5 is 500000, .000250
        // is 250 and .12345678 is 123456. Exact values such as .29 as 290000 would expose a
        // rounding error.
        const char* text;
        // Some texts become simpler terms. Two weeks are stored as 14 days, "NEXT Friday" as 7
        // days followed by the Friday of that week, and "Week 3" as index 2. Tags are stored in
        // capitals. A zone is 7200 per hour, so UTC+5:30 is 5.5 * 7200 = 39600.
        const char* terms;
    } cases[] = {
        {"", "Blank"},
        {"   ", "Blank"},
        {"Now +6Hours 23:59", "Now AddHour 6 SetHour 23 SetMinute 59 SetSecond 0 SetMicro 0"},
        {"tomorrow 9am", "Tomorrow SetHour 9 SetMinute 0 SetSecond 0 SetMicro 0 AM"},
        {"9:30:15.5pm", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 500000 PM"},
        {"9:30:15.000250", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 250"},
        {"9:30:15.0157", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 15700"},
        {"9:30:15.29", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 290000"},
        {"9:30:15.12345678", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 123456"},
        {"9:30:15.", "SetHour 9 SetMinute 30 SetSecond 15 SetMicro 0"},
        {"2nd Tuesday", "SetWeekday 52"},
        {"25th", "SetDay 24"},
        {"25 Dec.", "SetDay 24 SetMonth 11"},
        {"25th Dec", "SetDay 24 SetMonth 11"},
        {"Dec 25, 2025", "SetDay 24 SetMonth 11 SetYear 2025"},
        {"2025-12-25", "SetDay 24 SetMonth 11 SetYear 2025"},
        {"12/25", "SetDay 24 SetMonth 11"},
        {"December", "SetMonth 11"},
        {"December 2025", "SetYear 2025 SetMonth 11"},
        {"25", ""},
        {"25.", ""},
        {"hello", "Invalid"},
        {"hello 12", "Invalid"},
        {"12 hello", ""},
        {"+5", ""},
        {"+x", ""},
        {"NEXT day", ""},
        {"-3 days", ""},
        {"a_b", "Invalid"},
        {"Now ?", "Invalid"},
        {"UTC+5:30", "Zone 39600"},
        {"UTC", "Zone 0"},
        {"GMT-5", "Zone -36000"},
        {"UTC+5:", ""},
        {"LOCAL", "Zone 90000"},
        {"DEFAULTZONE", "Zone 90002"},
        {"NODST", "DST 0"},
        {"+2 WorkDayFor Office", "AddWorkday 2 'OFFICE'"},
        {"WorkDayFor Office", "AddWorkday 0 'OFFICE'"},
        {"LAST WORKDAY", "AddWorkday -1"},
        {"FixedFor Home", "FixedWorkday 0 'HOME'"},
        {"S", "SetMonth 8"},
        {"@Start +1 Day", "Relative 'START' AddDay 1"},
        {"(+1 Day|+2 Day)", "GroupStart AddDay 1 GroupOr AddDay 2 GroupEnd"},
        {"+6 H", "AddHour 6"},
        {"+6hr", "AddHour 6"},
        {"+2 weeks", "AddDay 14"},
        {"+-3 Day", "AddDay -3"},
        {"+1 M", ""},
        {"+1 Mo", "AddMonth 1"},
        {"+1:30:15", "AddHour 1 AddMinute 30 AddSecond 15"},
        {"NEXT Friday", "AddDay 7 SetWeekday 5"},
        {"LAST Friday", "AddDay -7 SetWeekday 5"},
        {"NEXT MONTH", "AddMonth 1"},
        {"Hour 5 pm", "SetHour 5 PM"},
        {"Minute 5", "SetMinute 5"},
        {"Week 3", "SetWeek 2"},
        {"Minute x", "Invalid"},
        {"5 pm", "SetHour 5 SetMinute 0 SetSecond 0 SetMicro 0 PM"},
        {"Mon, 3", "SetWeekday 1"},
        {"Fri", "SetWeekday 5"},
        {"2025", "SetYear 2025"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terms(OmDateParser::parse_date(c.text)), c.terms) << "text: " << c.text;
    }
}

TEST_F(ParserTest, DateStylesAndTwoDigitYears)
{
    // The style decides which number is the day: 25/12/20 is 20 December 2025 when the year comes
    // first. A year of four digits in front, or a month given by name, settles the order under
    // other styles too.
    struct Case {
        int option; // day-format option: 4 style 0, 0 style 1, 7 style 2
        // Two-digit years up to 36 fall in the 2000s here and 37 becomes 1937. Three digits are
        // taken literally, so 005 is the year 5.
        const char* text;
        const char* terms;
    } cases[] = {
        // No month 25: refused, as it could not be written back.
        {0, "12/25", "Invalid"},
        {0, "25/12/25", "SetDay 24 SetMonth 11 SetYear 2025"},
        {0, "25/12/37", "SetDay 24 SetMonth 11 SetYear 1937"},
        {0, "25/12/36", "SetDay 24 SetMonth 11 SetYear 2036"},
        {4, "12/25/05", "SetDay 24 SetMonth 11 SetYear 2005"},
        {4, "12/25/005", "SetDay 24 SetMonth 11 SetYear 5"},
        {7, "25/12/20", "SetDay 19 SetMonth 11 SetYear 2025"},
        {7, "2025/12/20", "SetDay 19 SetMonth 11 SetYear 2025"},
        {0, "2025-12-25", "SetDay 24 SetMonth 11 SetYear 2025"},
        {7, "Dec 25, 2025", "SetDay 24 SetMonth 11 SetYear 2025"},
        {0, "3-Dec-26", "SetDay 2 SetMonth 11 SetYear 2026"},
        {0, "12/", ""},
    };
    for (const auto& c : cases) {
        // Set before parsing, because the parser takes the order of day, month and year from the
        // locale.
        omlocale()->set_day_format(c.option);
        EXPECT_EQ(terms(OmDateParser::parse_date(c.text)), c.terms)
            << "option " << c.option << " text: " << c.text;
    }
}

TEST_F(ParserTest, FreeTextToDates)
{
    // The same instant as the frozen clock, so a text that counts from now and one that counts
    // from the base agree here.
    const OmDate base(2026, 2, 3, 10, 0, 0, 0, 0); // Wed 4 March 2026 10:00 UTC
    // "NEXT Monday" first goes 7 days on, to Wednesday 11 March, and then to the Monday of that
    // week, the 9th. "Friday" stays in the current week. A lone "25" is accepted but names no
    // field, so the base comes back unchanged.
    struct Case {
        const char* text;
        OmDate expected;
        bool ok;
    } cases[] = {
        {"tomorrow 9am", OmDate(2026, 2, 4, 9, 0, 0, 0, 0), true},
        {"Now +6Hours 23:59", OmDate(2026, 2, 3, 23, 59, 0, 0, 0), true},
        {"Friday", OmDate(2026, 2, 5, 10, 0, 0, 0, 0), true},
        {"NEXT Monday", OmDate(2026, 2, 8, 10, 0, 0, 0, 0), true},
        {"25 Dec 2025 14:30", OmDate(2025, 11, 24, 14, 30, 0, 0, 0), true},
        {"+2 WorkDays", OmDate(2026, 2, 5, 10, 0, 0, 0, 0), true},
        {"hello", OmDate(), false},
        {"", OmDate::C_Blank, true},
        {"25", base, true},
    };
    for (const auto& c : cases) {
        OmDate d;
        // Text that cannot be read gives both a false return and an invalid date; a blank date
        // counts as read.
        EXPECT_EQ(d.from_string(c.text, nullptr, &base), c.ok) << c.text;
        EXPECT_EQ(d, c.expected) << c.text;
    }
    // Without a base: counted from now in the default zone.
    EXPECT_EQ(OmDateParser::read_date("+1 Day", nullptr, nullptr),
              in_default_zone(OmDate(2026, 2, 4, 10, 0, 0, 0, 0)));
    // Tomorrow at 9 on the user's clock.
    OmDate quoted;
    // The quotes let a text with a space be read from a stream as one value. The x after the
    // closing quote must not become part of it.
    std::istringstream is("\"tomorrow 9am\"x");
    is >> quoted;
    EXPECT_EQ(quoted, OmDate(2026, 2, 4, 9, 0, 0, 0, OmDate::C_DefaultTime));
}

TEST_F(ParserTest, WrittenTextReadsBack)
{
    // These texts cover the forms whose writing differs most from what was typed: ordinals,
    // groups, tags, zones and clock times. In "UTC +-21 Hour" a step follows the zone, and its
    // plus sign resembles the start of an offset.
    const char* texts[] = {"Now +6Hours 23:59",
                           "25 Dec 2025",
                           "25th Dec",
                           "2nd Tuesday",
                           "tomorrow 9:30:15.5pm",
                           "+2 WorkDayFor Office",
                           "UTC+5:30",
                           "(+1 Day|+2 Day)",
                           "@Start +1 Day",
                           "Week 3",
                           "Hour 5 pm",
                           "Fri 14:00",
                           "Yesterday 7am",
                           "LAST WORKDAY",
                           "UTC+4 NODST",
                           "LOCAL",
                           "DEFAULTZONE",
                           "Hour 5 Minute 30",
                           "UTC +-21 Hour"};
    for (const char* text : texts) {
        const OmDateExp exp = OmDateParser::parse_date(text);
        const std::string written = exp.to_string();
        // The terms are compared, not the texts, since the written form is normalized and seldom
        // equals the typed one.
        EXPECT_EQ(terms(OmDateParser::parse_date(written)), terms(exp))
            << text << " written as '" << written << "'";
    }
    // The typed 23:59 also set the seconds to 0, so they appear in the written time.
    EXPECT_EQ(OmDateParser::parse_date("Now +6Hours 23:59").to_string(), " Now +6 Hour 23:59:00");
    // The month is written by name, which leaves no doubt about which number is the day.
    EXPECT_EQ(OmDateParser::parse_date("25 Dec 2025").to_string(), " 25/Dec/2025");
    EXPECT_EQ(OmDateParser::parse_date("25th Dec").to_string(), " 25/Dec");
    EXPECT_EQ(OmDateParser::parse_date("").to_string(), "");
    EXPECT_EQ(OmDateParser::parse_date("LAST WORKDAY").to_string(), " +-1 WorkDay");
}

TEST_F(ParserTest, DurationTokens)
{
    std::vector<std::string> tokens;
    // Letters are put in capitals, a number keeps its decimal point, spaces only separate, and
    // each sign becomes a token of its own. The final exclamation mark yields no token.
    OmDateParser::split_duration_tokens(tokens, "1h 30.5m #(x)+-/:|!");
    const std::vector<std::string> expected = {"1", "H", "30.5", "M", "#", "(", "X",
                                               ")", "+", "-",    "/", ":", "|"};
    EXPECT_EQ(tokens, expected);
    // Three ways to match: a range for the character, a single character when the upper bound is
    // '\0', and a prefix, so that HO accepts HOURS.
    EXPECT_TRUE(OmDateParser::compare_token("5", '0', '9'));
    EXPECT_FALSE(OmDateParser::compare_token("A", '0', '9'));
    EXPECT_TRUE(OmDateParser::compare_token("H", 'H', '\0'));
    EXPECT_TRUE(OmDateParser::compare_token("HOURS", "HO"));
    EXPECT_FALSE(OmDateParser::compare_token("", '0', '9'));
}

} // namespace

TEST_F(ParserTest, AbsurdNumbersAreCapped)
{
    // Typed counts beyond any real use must neither overflow nor hang.
    const char* texts[] = {"+999999999 weeks",       "+-2147483648 Day", "UTC+5:99999999",
                           "2147483647th Tuesday",   "+99999999999 s",   "-99999999 years",
                           "9:99999999:99999999999", "+999999999 hours"};
    const OmDate base(2026, 2, 3, 10, 0, 0, 0, 0);
    for (const char* text : texts) {
        const OmDate d = OmDateParser::read_date(text, nullptr, &base);
        // Refusing such a text is an accepted outcome too; just a date that was produced has its
        // range checked.
        if (d.is_ok()) {
            // A million weeks is 7000000 days, about 19165 years, so a capped step stays within
            // 30000 years of the base.
            EXPECT_LT(std::abs(d.get_year() - 2026), 30000) << text;
        }
    }
    const OmDate far = OmDateParser::read_date("+99999999 weeks", nullptr, &base);
    // Both counts must reach the same cap and therefore the same date; a cap above one million
    // weeks would break this.
    EXPECT_EQ(far, OmDateParser::read_date("+1000000 weeks", nullptr, &base));
}

namespace
{

// Texts whose expression used to be written as a text that reads back as
// another expression: a day above 31 or a month outside the year, an
// ordinal weekday past the fifth, "@" without a tag, a year written before
// its month.
TEST_F(ParserTest, WrittenExpressionsReadBackTheSame)
{
    // Several strings are split after an escape such as \xff because a hex escape takes in all hex
    // digits that follow. Without the split, the 9160 after it would belong to the escape and not
    // to the text.
    const char* texts[] = {"0,0",
                           "313N",
                           "O333",
                           "58n",
                           "0ND",
                           "D@",
                           "32 Jan",
                           "Jan 2026",
                           "6th Monday",
                           "31 Jan",
                           "UTC++5:30",
                           "UTC +5:30",
                           "288Dec 225",
                           "d(2n2nd(2n",
                           "2 Nov 005",
                           "+52\xff"
                           "9160\tS+52+522",
                           "UTC+ D se5 0FIXED",
                           "2nO3St111+ 9\tR",
                           "252 D.2N4c\x15"
                           "025",
                           "25 Dec205s10 D",
                           "3nd,Tu0My\x9a",
                           "2- 02+502502W.1KD50NUM",
                           "Hour 5 Minute 30 Minute 7",
                           "Minute 30 Second 15",
                           "Second 15 USecond 5",
                           "Hour 9 Minute 30 Second 15",
                           "5pm Minute 7",
                           "Hour 5 pm",
                           "UTC+4NODST40",
                           "LAST WORKDAY",
                           "DEFAULTZONE",
                           "LOCAL",
                           "UTC221+-21:((",
                           "28 Jan 2088 -333 WorkDay",
                           "Hour 5 Minute 3 Second 2 USecond 1000000"};
    // The time of 9:30 is not midnight, so an hour or minute lost on the way through the written
    // text shows in the result.
    const OmDate base(2026, 2, 3, 9, 30, 0, 0, OmDate::C_LocalTime);
    for (const char* text : texts) {
        const OmDateExp exp = OmDateParser::parse_date(text);
        const std::string first = exp.to_string();
        const OmDateExp again = OmDateParser::parse_date(first);
        // The written form must be stable: parsing it and writing it again gives the same text.
        EXPECT_EQ(again.to_string(), first) << text;
        // Stable text alone could still mean something else than the typed one, so both
        // expressions are also applied to the same base and their dates compared as text.
        EXPECT_EQ(write(again.apply(base, nullptr)), write(exp.apply(base, nullptr)))
            << text << " written as '" << first << "'";
    }
    // No month has a day 32, so the text is refused and not carried into February.
    EXPECT_EQ(terms(OmDateParser::parse_date("32 Jan")), "Invalid");
    // A number too large for a day is taken as the year, and its term stays in front of the month
    // as typed.
    EXPECT_EQ(terms(OmDateParser::parse_date("2026 Jan")), "SetYear 2026 SetMonth 0");
}

// A month set twice within one alternative cannot be written so that it
// reads back (a lone month name waits for the next day), so the text is
// refused; alternatives of a group each keep their own month.
TEST_F(ParserTest, SecondMonthInOneAlternativeIsRefused)
{
    // In "Sep Dec 5" the first month is still waiting for a day when the second replaces it, so
    // one month is set and the text is accepted. "Sep 5 Dec" has already used September with the 5
    // and is refused. A group counts its months apart from the text before it, so "25 Dec (7 Mar)"
    // is accepted.
    struct Case {
        const char* text;
        // 205 cannot be a day, so it becomes the year and September waits for a day; a following
        // step leaves the month without one.
        const char* terms;
    } cases[] = {
        {"25 Dec205s10 D", "Invalid"},
        {"25 Dec 7 Mar", "Invalid"},
        {"205 Sep 10 Dec", "Invalid"},
        {"Sep 5 Dec", "Invalid"},
        {"(25 Dec|7 Mar)", "GroupStart SetDay 24 SetMonth 11 GroupOr SetDay 6 SetMonth 2 GroupEnd"},
        {"25 Dec (7 Mar)", "SetDay 24 SetMonth 11 GroupStart SetDay 6 SetMonth 2 GroupEnd"},
        {"Sep Dec 5", "SetDay 4 SetMonth 11"},
        {"205 Sep +1 Day", "SetYear 205 SetMonth 8 AddDay 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terms(OmDateParser::parse_date(c.text)), c.terms) << "text: " << c.text;
    }
}

// A date typed with a day its month does not have is no date: the reader
// refuses it rather than move it into the next month. Relative steps carry
// over as always, and the year a day is checked in is the one in force
// where the day stands: written, or else the base's (or the date the steps
// before it reached).
TEST_F(ParserTest, ADayTheMonthDoesNotHaveIsRefused)
{
    // April has 30 days and 2027 is not a leap year, so both "31st" and "29 Feb" fail from this
    // base.
    const OmDate base(2027, 3, 9, 10, 0, 0, 0, 0); // Sat 10 April 2027 10:00 UTC
    // From a leap year "29 Feb" is valid, unless the text writes another year or a step has moved
    // on: "+1 Year 29 Feb" is checked in 2029 and refused.
    const OmDate leapBase(2028, 0, 9, 10, 0, 0, 0, 0);
    // One impossible day refuses the whole text, even when another alternative of the group would
    // do, as in "(31 Feb|+1 Day)". Steps are treated differently: 31 January +1 Month is cut to 28
    // February. "+1 Month 31st" passes because the day is checked in May, which the step has
    // reached.
    struct Case {
        const char* text;
        // A pointer, so the rows can share the two bases above, which must outlive the table.
        const OmDate* from;
        OmDate expected; // C_Invalid: refused
    } cases[] = {
        {"31-Feb-2027", &base, OmDate::C_Invalid},
        {"31 Feb 2027", &base, OmDate::C_Invalid},
        {"Feb 31, 2027", &base, OmDate::C_Invalid},
        {"2027-02-31", &base, OmDate::C_Invalid},
        {"02/31/2027", &base, OmDate::C_Invalid},
        {"29 Feb 2027", &base, OmDate::C_Invalid},
        {"31 Apr 2027 9am", &base, OmDate::C_Invalid},
        {"10:00 31 Jun 2027", &base, OmDate::C_Invalid},
        {"29 Feb", &base, OmDate::C_Invalid},
        {"31st", &base, OmDate::C_Invalid},
        {"Apr 31", &base, OmDate::C_Invalid},
        {"Feb 29 2027", &leapBase, OmDate::C_Invalid},
        {"+1 Year 29 Feb", &leapBase, OmDate::C_Invalid},
        {"(31 Feb|+1 Day)", &base, OmDate::C_Invalid},
        {"29 Feb", &leapBase, OmDate(2028, 1, 28, 10, 0, 0, 0, 0)},
        {"29 Feb 2028", &base, OmDate(2028, 1, 28, 10, 0, 0, 0, 0)},
        {"Feb 29 2028", &base, OmDate(2028, 1, 28, 10, 0, 0, 0, 0)},
        {"28-Feb-2027", &base, OmDate(2027, 1, 27, 10, 0, 0, 0, 0)},
        {"30 Apr 2027", &base, OmDate(2027, 3, 29, 10, 0, 0, 0, 0)},
        {"31 Jan 2027 +1 Month", &base, OmDate(2027, 1, 27, 10, 0, 0, 0, 0)},
        {"31 Jan 2027 +1 Day", &base, OmDate(2027, 1, 0, 10, 0, 0, 0, 0)},
        {"+1 Month 31st", &base, OmDate(2027, 4, 30, 10, 0, 0, 0, 0)},
        {"30th", &base, OmDate(2027, 3, 29, 10, 0, 0, 0, 0)},
        {"+40 Days", &base, OmDate(2027, 4, 19, 10, 0, 0, 0, 0)},
        {"+1 Month", &base, OmDate(2027, 4, 9, 10, 0, 0, 0, 0)},
        {"LAST MONTH", &base, OmDate(2027, 2, 9, 10, 0, 0, 0, 0)},
        {"(+1 Day|31 Dec)", &base, OmDate(2027, 3, 10, 10, 0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        OmDate d;
        const bool read = d.from_string(c.text, nullptr, c.from);
        // The return value must agree with the date: false exactly where an invalid date is
        // expected.
        EXPECT_EQ(read, !c.expected.is_invalid()) << c.text;
        EXPECT_EQ(d, c.expected) << c.text;
    }
    // Without a base the day is checked against now (4 March 2026).
    EXPECT_TRUE(OmDateParser::read_date("29 Feb", nullptr, nullptr).is_invalid());
    // The frozen month is March, which has 31 days, so the text that fails from an April base is
    // accepted here.
    EXPECT_TRUE(OmDateParser::read_date("31st", nullptr, nullptr).is_ok());
}

} // namespace
