/*
 * Checks the user's locale settings against fixed tables: the defaults taken from Qt, the date and
 * time patterns built from them, names, ordinals, the zone setting, and number text in both
 * directions. Several tests work on the shared instance that omlocale() returns, while those for
 * defaults and stored settings build their own OmLocale, so that nothing set earlier shows
 * through. Settings travel through a reader and a writer callback, which the tests point at memory
 * instead of a real store. Values that cannot be used are part of the tables, since each has a
 * fixed fallback.
 */
#include "datetestutil.h"

#include "LibCore/error/omerror.h"
#include "tests/common/omtestutil.h"

#include <QLocale>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace omdatetest;

namespace
{

class LocaleTest : public DateFixture
{
protected:
    // The base fixture goes first. The current Qt default is then kept before a test body can
    // replace it; a default-built QLocale is a copy of that default.
    void SetUp() override
    {
        DateFixture::SetUp();
        m_qt = QLocale();
        plain_locale();
    }
    void TearDown() override
    {
        // QLocale::setDefault acts on the whole process, so without this the German default of one
        // test would still hold in the next.
        QLocale::setDefault(m_qt);
        DateFixture::TearDown();
    }

    // An in-memory "System" store.
    void use_store()
    {
        // An unknown tag reads as empty text, so a missing setting and an empty one look the same
        // to OmLocale. Both callbacks hold this and are valid only as long as the fixture.
        OmLocale::set_settings_store(
            [this](const std::string& tag) {
                auto it = m_store.find(tag);
                return it == m_store.end() ? std::string() : it->second;
            },
            [this](const std::string& tag, const std::string& value) { m_store[tag] = value; });
    }

    QLocale m_qt;
    std::map<std::string, std::string> m_store;
};

// The choice depends on field order, separator and the width of the year: "dd.MM.yy" gives 2 and
// "dd.MM.yyyy" gives 3. A month name is accepted too, and "d MMM yyyy" shares option 3.
TEST_F(LocaleTest, DayFormatOptionFromSystemPattern)
{
    struct Case {
        const char* pattern;
        int option;
    } cases[] = {{"M/d/yy", 4},      {"d/M/yy", 0},     {"dd/MM/yyyy", 1}, {"yyyy-MM-dd", 7},
                 {"yyyy/MM/dd", 9},  {"dd.MM.yyyy", 3}, {"d MMM yyyy", 3}, {"dd.MM.yy", 2},
                 {"MMM d, yyyy", 6}, {"M-d-yy", 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(OmLocale::day_option_for(c.pattern), c.option) << c.pattern;
    }
    // This is an ASSERT because the next line indexes entry 9, which a shorter list would not
    // have.
    ASSERT_EQ(OmLocale::get_options().size(), 11u);
    EXPECT_EQ(OmLocale::get_options()[9].m_optionShortFormat, "%m-%d");
}

TEST_F(LocaleTest, SystemDefaults)
{
    // The constructor takes its defaults from Qt's default locale, so the default has to be set
    // before each object is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    OmLocale us;
    EXPECT_EQ(us.get_format_number(), 4);
    EXPECT_EQ(us.get_date_style(), 0);
    EXPECT_FALSE(us.is_24hour_clock());
    // Weekdays count from Sunday as 0, so the United States give 0 and Germany, below, gives 1 for
    // Monday.
    EXPECT_EQ(us.get_firstday(), 0);
    EXPECT_EQ(us.get_currency(), "$");
    EXPECT_EQ(us.get_altunits(), 310);
    EXPECT_EQ(us.get_timezone(), OmDate::C_LocalTime);
    EXPECT_DOUBLE_EQ(us.get_workhours(), 24.0);
    EXPECT_TRUE(us.get_defaultlocale());

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OmLocale de;
    EXPECT_EQ(de.get_format_number(), 2);
    EXPECT_TRUE(de.is_24hour_clock());
    EXPECT_EQ(de.get_firstday(), 1);
    EXPECT_EQ(de.get_groupsep(), ".");
    EXPECT_EQ(de.get_decimal(), ",");
    EXPECT_EQ(de.get_altunits(), 300);
}

TEST_F(LocaleTest, Patterns)
{
    OmLocale* l = omlocale();
    l->set_day_format(0);
    l->set_24hour_clock(true);
    // The full pattern is weekday, day format, time and zone. Passing true to the two calls below
    // asks for the short forms, which drop the year and the seconds.
    EXPECT_EQ(l->date_format(), "%a %d/%m/%y %H:%M:%S %z");
    EXPECT_EQ(l->day_format(true), "%d/%m");
    EXPECT_EQ(l->time_format(true), "%H:%M %z");
    l->set_24hour_clock(false);
    // The 12-hour clock changes two things together: %H becomes %I, and %p is added, without which
    // 1 and 13 o'clock would read alike.
    EXPECT_EQ(l->date_format(), "%a %d/%m/%y %I:%M:%S %p %z");
    // The options run from 0 to 10, so 42 is not taken and the number stays 0, while 8 is in
    // range.
    l->set_day_format(42);
    EXPECT_EQ(l->get_format_number(), 0);
    l->set_day_format(8);
    EXPECT_EQ(l->get_format_number(), 8);
    EXPECT_EQ(l->get_date_style(), 2);
}

TEST_F(LocaleTest, ConfigRoundTripAndChecks)
{
    use_store();
    OmLocale* l = omlocale();
    // Ten setters are called here, one for each entry expected in the store below. A setting added
    // to write_config changes that count and the number of reads in FirstUseReadsTheSettings.
    l->set_firstday(3);
    l->set_day_format(6);
    l->set_24hour_clock(false);
    l->set_defaultlocale(false);
    l->set_timezone(-36000);
    l->set_currency("EUR");
    l->set_groupsep(" ");
    l->set_decimal(",");
    l->set_latlonformat(2);
    l->set_altunits(310);
    EXPECT_EQ(l->write_config(), OmErrC_ok);
    // A space is stored as a mark and read back as a space. The last store of this test shows the
    // same for the decimal sign.
    EXPECT_EQ(m_store["LocaleGroupSep"], "#SPACE");
    EXPECT_EQ(m_store["DateIs24Hours"], "0");
    EXPECT_EQ(m_store["DateTimezone"], "-36000");
    EXPECT_EQ(m_store.size(), 10u);

    // A separate object shows that the values come from the store and not from members the setters
    // filled.
    OmLocale fresh;
    EXPECT_EQ(fresh.read_config(), OmErrC_ok);
    EXPECT_EQ(fresh.get_firstday(), 3);
    EXPECT_EQ(fresh.get_format_number(), 6);
    EXPECT_FALSE(fresh.is_24hour_clock());
    EXPECT_FALSE(fresh.get_defaultlocale());
    EXPECT_EQ(fresh.get_timezone(), -36000);
    EXPECT_EQ(fresh.get_currency(), "EUR");
    EXPECT_EQ(fresh.get_groupsep(), " ");
    EXPECT_EQ(fresh.get_decimal(), ",");
    EXPECT_EQ(fresh.get_latlonformat(), 2);
    EXPECT_EQ(fresh.get_altunits(), 310);

    // Stored values that must not harm start-up go through the setters.
    struct Case {
        const char* tag;
        const char* value;
        // Expected results for both settings. The one a row leaves alone must still show what was
        // written above, 3 or -36000.
        int firstday, zone;
        const char* note;
    } cases[] = {
        {"DateTimezone", "90002", 3, OmDate::C_LocalTime, "default request stores local time"},
        {"DateTimezone", "90001", 3, OmDate::C_LocalTime, "original request keeps the default"},
        {"DateTimezone", "100000", 3, OmDate::C_LocalTime, "out of range keeps the default"},
        {"DateTimezone", "7201", 3, 7201, "explicit code"},
        {"DateTimezone", "", 3, OmDate::C_LocalTime, "empty keeps the default"},
        {"DateFirstDay", "9", 6, -36000, "first day clamped"},
        {"DateFirstDay", "-2", 0, -36000, "first day clamped"},
        {"DateFirstDay", "abc", 0, -36000, "no number reads as 0"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> saved = m_store;
        m_store[c.tag] = c.value;
        // Each row needs a new object: where a stored zone is refused, what remains is the
        // constructor's local time, not the zone of an earlier row.
        OmLocale loc;
        loc.read_config();
        EXPECT_EQ(loc.get_firstday(), c.firstday) << c.note;
        EXPECT_EQ(loc.get_timezone(), c.zone) << c.note;
        m_store = saved;
    }

    m_store.clear();
    m_store["DateDayFormat"] = "%d.%m.%Y";
    m_store["LocaleGroupSep"] = ",";
    // The decimal sign may not equal the group separator. The group is kept as stored and the
    // decimal falls back to a point, as otherwise "1,234" could be read in two ways.
    m_store["LocaleDecimal"] = ",";
    // The leading digits count and the rest is dropped, giving 12; text without leading digits
    // gives 0, as "abc" did above.
    m_store["LatLonFormat"] = "12abc";
    OmLocale odd;
    odd.read_config();
    EXPECT_EQ(odd.day_format(false), "%d/%m/%y") << "unknown day format selects option 0";
    EXPECT_EQ(odd.get_groupsep(), ",");
    EXPECT_EQ(odd.get_decimal(), ".");
    EXPECT_EQ(odd.get_latlonformat(), 12);

    m_store.clear();
    m_store["LocaleDecimal"] = "#SPACE";
    OmLocale space;
    space.read_config();
    EXPECT_EQ(space.get_decimal(), " ");
}

TEST_F(LocaleTest, FirstUseReadsTheSettings)
{
    // The reader touches the date layer, as an error raised while reading
    // the settings would; that must find the new instance, not make another.
    int calls = 0;
    OmLocale::set_settings_store(
        [&calls](const std::string& tag) {
            ++calls;
            OmDateUtils::now();
            return tag == "DateFirstDay" ? std::string("3") : std::string();
        },
        OmLocale::SettingWriter());
    // Drops any instance made so far, so that the next omlocale() is a first use. The store has to
    // be in place by then, because no read_config call follows.
    OmLocale::release();
    OmLocale* l = omlocale();
    EXPECT_EQ(l->get_firstday(), 3);
    // One read for each of the ten settings. A second instance made from inside the reader would
    // read them again and raise the count.
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(omlocale(), l);
}

TEST_F(LocaleTest, StoredDefaultZoneCannotRecurse)
{
    use_store();
    // This is the request for the default zone. Were it kept as such, resolving C_DefaultTime
    // would lead back to the same setting without end, so reading it has to leave local time.
    m_store["DateTimezone"] = "90002";
    omlocale()->read_config();
    // Months and days count from 0, so this is noon on 2 July 2024.
    OmDate d(2024, 6, 1, 12, 0, 0, 0, OmDate::C_DefaultTime);
    EXPECT_TRUE(OmDateUtils::zones_equivalent(d.get_timezone(), omlocale()->get_local_timezone()));
}

TEST_F(LocaleTest, Names)
{
    OmLocale* l = omlocale();
    l->set_defaultlocale(true);
    // Each text goes through both lookups, and -1 means no match. Case does not matter and a clear
    // beginning is enough: "ju" fits June and July and gives -1, while "jul" gives 6. Text longer
    // than the name, such as "Sundays", does not match.
    struct Case {
        const char* text;
        int weekday, month;
    } cases[] = {{"tu", 2, -1},  {"T", -1, -1},  {"", -1, -1},    {"SUNDAY", 0, -1},
                 {"ju", -1, -1}, {"jul", -1, 6}, {"dec", -1, 11}, {"Sundays", -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(l->weekday_number(c.text), c.weekday) << c.text;
        EXPECT_EQ(l->month_number(c.text), c.month) << c.text;
    }
    // Indexes outside 0 to 6 for days and 0 to 11 for months give empty text.
    EXPECT_EQ(l->weekday_name(7, false), "");
    EXPECT_EQ(l->weekday_name(-1, true), "");
    EXPECT_EQ(l->month_name(12, false), "");
    EXPECT_EQ(l->weekday_name(3, false), "Wednesday");
    EXPECT_EQ(l->month_name(8, true), "Sep");

    // The order matters: set_locale_names loads the names of Qt's current default, so that default
    // comes first, and turning the default-locale flag off then brings the loaded names into use.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    l->set_locale_names();
    l->set_defaultlocale(false);
    EXPECT_EQ(l->weekday_number("Monday"), -1);
    EXPECT_EQ(l->weekday_number("Mon"), 1);
    EXPECT_EQ(l->month_number("January"), 0);
    EXPECT_EQ(l->weekday_name(1, false), "Montag");
    // Local names become short English ones, Montag to Mon and März to Mar, and the text around
    // them stays as it was.
    EXPECT_EQ(l->clean_date_string("Montag, 3. März"), "Mon, 3. Mar");
}

TEST_F(LocaleTest, Ordinals)
{
    struct Case {
        int n;
        // When set, a negative number counts from the end: -1 is "last" and -2 is "2nd last". When
        // not set, the minus sign is simply kept, as in "-1st". Positive numbers read the same
        // either way.
        bool relative;
        const char* text;
    } cases[] = {{1, false, "1st"},      {11, false, "11th"},      {13, false, "13th"},
                 {21, false, "21st"},    {22, false, "22nd"},      {111, false, "111st"},
                 {0, false, "0th"},      {-1, false, "-1st"},      {-1, true, "last"},
                 {-2, true, "2nd last"}, {-11, true, "11th last"}, {5, true, "5th"}};
    for (const Case& c : cases) {
        EXPECT_EQ(omlocale()->get_ordinal(c.n, c.relative), c.text);
    }
}

TEST_F(LocaleTest, TimezoneSetting)
{
    OmLocale* l = omlocale();
    // A zone other than the computer's own, in whichever zone the suite runs.
    const bool india = OmDateUtils::zones_equivalent(l->get_local_timezone(), 39600);
    // Zone codes are twice the offset in seconds: 5.5 hours are 19800 seconds, so 39600, and 6
    // hours are 21600, so 43200.
    const int zone = india ? 43200 : 39600;
    // A real zone is set before each special request, so that a request that switches to local
    // time can be told from one that is ignored.
    l->set_timezone(zone);
    l->set_timezone(OmDate::C_DefaultTime);
    EXPECT_EQ(l->get_timezone(), OmDate::C_LocalTime);
    l->set_timezone(zone);
    l->set_timezone(OmDate::C_OriginalTime);
    EXPECT_EQ(l->get_timezone(), zone);
    l->set_timezone(100000);
    EXPECT_EQ(l->get_timezone(), zone);
    EXPECT_EQ(l->get_timezone_str(), india ? "GMT+06" : "GMT+05:30");
    l->set_timezone(OmDate::C_LocalTime);
    EXPECT_EQ(l->get_timezone_str(), "Local Time");
}

TEST_F(LocaleTest, NumberText)
{
    // A pattern is used only if it holds exactly one conversion that fits a double. The others,
    // such as "%s", "%n", "%*f" or two conversions, would make printf read arguments that were not
    // passed, so the value is written with six decimals instead. "%%" prints a percent sign and
    // does not count as a conversion.
    struct Case {
        const char* group;
        const char* decimal;
        double value;
        const char* pattern;
        const char* text;
    } doubles[] = {
        {",", ".", -1234.5, "%.1f", "-1,234.5"},
        {" ", ",", -1234.5, "%.1f", "-1 234,5"},
        {",", ".", 0.5, "%.2f", "0.50"},
        {",", ".", 1234.4, "%.0f", "1,234"},
        {".", ",", 1234567.891, "%.2f", "1.234.567,89"},
        {",", ".", 12.5, "$$$$%.1f", "$12.5"},
        {",", ".", 12.5, "$$$$", "$12.50"},
        {",", ".", 1234.5, "%s", "1,234.500000"},
        {",", ".", 1234.5, "%d", "1,234.500000"},
        {",", ".", 1234.5, "%.2f %.2f", "1,234.500000"},
        {",", ".", 1234.5, "%n", "1,234.500000"},
        {",", ".", 1234.5, "%*f", "1,234.500000"},
        {",", ".", 1234.5, "%Lf", "1,234.500000"},
        {",", ".", 5.0, "%%%.1f%%", "%5.0%"},
        {",", ".", DBL_MAX, "%.2f", ""},
    };
    OmLocale* l = omlocale();
    for (const Case& c : doubles) {
        // The group separator is set before the decimal sign, because the two may not be equal.
        // The other way round, the second row would ask for a decimal comma while the comma of the
        // first row still separates groups.
        l->set_groupsep(c.group);
        l->set_decimal(c.decimal);
        EXPECT_EQ(l->to_string(c.value, c.pattern), c.text) << c.pattern;
    }

    // Grouping counts digits only, so -123 gets no comma after its sign. Padding zeros count as
    // digits: "%08ld" turns 1234 into 00001234, which is then grouped to 00,001,234. Patterns
    // meant for another type fall back to the plain number.
    struct LongCase {
        const char* group;
        long value;
        const char* pattern;
        const char* text;
    } longs[] = {
        {",", 1234567, "", "1,234,567"},    {"", 1234567, "", "1234567"},
        {",", -1234, "%ld", "-1,234"},      {",", -123, "%ld", "-123"},
        {",", 1234, "%d", "1,234"},         {",", 1234, "%s", "1,234"},
        {",", 1234, "%f", "1,234"},         {",", 1234, "%ld items", "1,234 items"},
        {",", 1234, "%08ld", "00,001,234"},
    };
    for (const LongCase& c : longs) {
        l->set_groupsep(c.group);
        EXPECT_EQ(l->to_string(c.value, c.pattern), c.text) << c.pattern;
    }

    l->set_groupsep(",");
    l->set_decimal(".");
    l->set_currency("$");
    EXPECT_EQ(l->to_currency(1234.5, "", ""), "$1,234.50");
    // The currency sign goes in front of the finished number, so it stands before the minus sign.
    EXPECT_EQ(l->to_currency(-5, "", ""), "$-5.00");
    EXPECT_EQ(l->to_currency(2, "%.1f", "EUR "), "EUR 2.0");
    EXPECT_EQ(l->clean_number("1,234.50"), "1234.50");
    EXPECT_DOUBLE_EQ(l->to_double("1,234.50"), 1234.5);
    EXPECT_EQ(l->to_int("12 345"), 12345);
    EXPECT_EQ(l->to_int(""), 0);
    EXPECT_EQ(l->to_int("abc"), 0);
    // This value does not fit in 32 bits, so it must not pass through an int on its way, and the
    // test needs a 64-bit long.
    EXPECT_EQ(l->to_long("$ -9,876,543,210"), -9876543210L);

    l->set_groupsep(".");
    l->set_decimal(",");
    // The points have to go before the comma becomes a point; in the other order "1.234,50" would
    // end as "123450".
    EXPECT_EQ(l->clean_number("$ 1.234,50"), "1234.50");
    EXPECT_DOUBLE_EQ(l->to_double("$ 1.234,50"), 1234.5);
    // What is shown reads back the same.
    EXPECT_DOUBLE_EQ(l->to_double(l->to_string(-98765.25, "%.2f")), -98765.25);
}

TEST_F(LocaleTest, GeneralFormMatchesPrintfOverEveryKindOfValue)
{
    // "%g" is written without printf; "%.6g" is the same conversion through
    // printf, so the two must agree on every value, under either locale.
    std::vector<double> values = {0.0,      -0.0,     1.0,       -1.0,     0.5,       2.5,
                                  1e-5,     1e-4,     0.0001234, 123456.,  999999.5,  1e6,
                                  1234567,  1e15,     1e16,      1e-300,   5e-324,    DBL_MAX / 2,
                                  -DBL_MIN, 71.67094, 100.0 / 3, HUGE_VAL, -HUGE_VAL, NAN};
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<int> whole(-2000000, 2000000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
        // Eighths are exact in binary and so produce true ties: 1000004 / 8 is 125000.5, halfway
        // between two six-digit results.
        values.push_back(whole(random) / 8.0);
    }
    OmLocale* l = omlocale();
    for (const auto& sep : {std::make_pair(",", "."), std::make_pair(".", ",")}) {
        l->set_groupsep(sep.first);
        l->set_decimal(sep.second);
        for (double v : values) {
            // Comparing text lets NaN be checked too, although it never equals itself as a number.
            ASSERT_EQ(l->to_string(v, "%g"), l->to_string(v, "%.6g")) << v;
        }
    }
    l->set_groupsep(",");
    l->set_decimal(".");
    // The exponent form starts below 1e-4 and from 1e6 on, so 1500 stays plain and is grouped.
    EXPECT_EQ(l->to_string(1500.0, "%g"), "1,500");
    EXPECT_EQ(l->to_string(0.000012345, "%g"), "1.2345e-05");
}

TEST_F(LocaleTest, StoredTextIgnoresTheProcessNumberLocale)
{
    auto comma = std::make_unique<omtest::ScopedCommaLocale>(LC_NUMERIC);
    // Environment: no German locale installed and none could be built.
    if (!comma->ok()) {
        GTEST_SKIP() << "no locale with a decimal comma could be set";
    }
    omlocale()->set_decimal(".");
    omlocale()->set_groupsep(",");
    // Both results are worked out while the decimal comma is in force and compared only after the
    // reset. A plain strtod would stop at the point in "1.5" and give 1 hour, 3600 seconds,
    // instead of 5400.
    const std::string shown = omlocale()->to_string(1234.5, "%.1f");
    OmDuration d;
    d.from_string("1.5", 0);
    comma.reset();
    EXPECT_EQ(shown, "1,234.5");
    EXPECT_EQ(d, OmDuration(5400));
}

} // namespace
