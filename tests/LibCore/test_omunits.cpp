/*
 * Checks unit conversion, rounding and number text in OmUnits, and the reading and writing of
 * positions in OmGeoPoint. Quantities are held in a base unit per kind, such as grams, meters or
 * seconds, and a numeric code picks the unit shown or read. Text also depends on separators,
 * altitude unit and coordinate format, which sit in the one locale object behind omlocale(). Tests
 * that change it therefore use the LocaleTest fixture, which saves the settings and puts them
 * back.
 */
#include "LibCore/omgeopoint.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{

// Sets the locale's separators and altitude settings for one test and puts
// the old ones back.
class LocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmLocale* l = omlocale();
        // The old values must be read before use_point_locale() overwrites them, or TearDown would
        // put the test's own separators back and later tests would run with them.
        m_decimal = l->get_decimal();
        m_group = l->get_groupsep();
        m_format = l->get_latlonformat();
        m_alt = l->get_altunits();
        use_point_locale();
        // Start state: altitudes in meters, coordinates as signed degrees, minutes and seconds.
        // Tests that need other codes set them afterwards.
        l->set_altunits(300);
        l->set_latlonformat(4);
    }
    // GoogleTest also runs this after a failed assertion in the test body, so the shared locale is
    // restored then too.
    void TearDown() override
    {
        OmLocale* l = omlocale();
        l->set_decimal(m_decimal);
        l->set_groupsep(m_group);
        l->set_latlonformat(m_format);
        l->set_altunits(m_alt);
    }
    static void use_point_locale()
    {
        omlocale()->set_decimal(".");
        omlocale()->set_groupsep(",");
    }
    // Both separators have to change together; with a comma for each, 1,234 could be read in two
    // ways.
    static void use_comma_locale()
    {
        omlocale()->set_decimal(",");
        omlocale()->set_groupsep(".");
    }

private:
    std::string m_decimal;
    std::string m_group;
    int m_format = 4;
    int m_alt = 300;
};

struct ConversionCase {
    int code;
    double to;   // to_unit(2.5, code), converted in the order the program uses
    double from; // from_unit(2.5, code)
};

TEST(OmUnits, ConversionsAreBitExact)
{
    const double v = 2.5;
    // The expected values repeat the chain of operations instead of one combined factor, because
    // each floating-point step rounds. Code 105 divides by 453.592 and multiplies by 16 on the way
    // out, but multiplies by 453.592 and 0.0625 on the way back. A code such as 999, which is in
    // no table, returns the value unchanged.
    const ConversionCase cases[] = {
        {0, v / 4.1858, v * 4.1858},
        {1, v, v},
        {100, v, v},
        {101, v * 1000, v / 1000},
        {102, v * 1000000, v / 1000000},
        {103, v / 1000, v * 1000},
        {104, v / 453.592, v * 453.592},
        {105, v / 453.592 * 16, v * 453.592 * 0.0625},
        {200, v, v},
        {201, v * 100, v / 100},
        {202, v * 1000, v / 1000},
        {203, v * 1.759753 * 0.5, v / 1.759753 * 2},
        {204, v * 0.264172, v / 0.264172},
        {205, v * 1.759753, v / 1.759753},
        {300, v, v},
        {301, v * 100, v / 100},
        {302, v * 1000, v / 1000},
        {303, v / 1000, v * 1000},
        {310, v / 0.0254 / 12, v * 0.0254 * 12},
        {311, v / 0.0254, v * 0.0254},
        {312, v / 1609.344, v * 1609.344},
        {400, v, v},
        {401, v / 60, v * 60},
        {402, v / 3600, v * 3600},
        {403, v / 86400, v * 86400},
        {404, v, v},
        {500, v, v},
        {501, v * 3600 / 1000, v / 3600 * 1000},
        {502, v / 1609.344 * 3600, v * 1609.344 / 3600},
        {600, v, v},
        {700, v, v},
        {800, v, v},
        {801, v / 1000, v * 1000},
        {802, v / 133.322, v * 133.322},
        {999, v, v},
    };
    // EXPECT_EQ, not a tolerance: a regrouped formula that differs in the last bit has to fail.
    for (const auto& c : cases) {
        EXPECT_EQ(OmUnits::to_unit(v, c.code), c.to) << c.code;
        EXPECT_EQ(OmUnits::from_unit(v, c.code), c.from) << c.code;
    }
    EXPECT_EQ(OmUnits::to_unit(4.1858, 0), 1.0);
    EXPECT_EQ(OmUnits::from_unit(1, 0), 4.1858);
    EXPECT_DOUBLE_EQ(OmUnits::to_unit(1, 204), 0.264172);
    EXPECT_DOUBLE_EQ(OmUnits::to_unit(1, 203), 0.8798765);
    // The order matters: feet by 0.0254 then 12 is not the same as by 0.3048.
    EXPECT_NE(OmUnits::to_unit(35, 310), 35 / (0.0254 * 12));
}

TEST(OmUnits, UnitWords)
{
    const std::pair<const char*, int> cases[] = {
        {"kilograms", 103}, {"Kg", 103},     {"KG", 103},    {"CALORIES", 0}, {"kcal", -1},
        {"Minutes", 401},   {"ms", 500},     {"m", 300},     {"mm", 302},     {"mpH", 502},
        {"metres", -1},     {"liters", -1},  {"lbs", -1},    {"", -1},        {"g", 100},
        {"grams", 100},     {"ug", 102},     {"pints", 205}, {"hr", 402},     {"h", 402},
        {"d", 403},         {"days", 403},   {"m/s", 500},   {"km/h", 501},   {"%", 700},
        {"percent", 700},   {"kpa", 801},    {"mmhg", 802},  {"sec", 400},    {"mile", 312},
        {"mi", 312},        {"meters", 300}, {" kg", -1},    {"hms", -1},     {"count", -1},
    };
    // Case is ignored, but the whole word must match: a leading blank gives -1, and so does the
    // plural lbs. Short words are easily confused: m is meters, mm is 302, and ms is the same
    // speed code as m/s. A unit's display name need not be a word that can be read: count, the
    // name of 600, gives -1.
    for (const auto& c : cases) {
        EXPECT_EQ(OmUnits::unit_code(c.first), c.second) << '"' << c.first << '"';
    }
}

TEST(OmUnits, TablesAndNames)
{
    EXPECT_EQ(OmUnits::get_base_type(600), 6);
    // The base type is the hundreds digit, but only for codes in the table: 802 gives 8, while 304
    // and 2 give -1.
    EXPECT_EQ(OmUnits::get_base_type(304), -1);
    EXPECT_EQ(OmUnits::get_base_type(2), -1);
    EXPECT_EQ(OmUnits::get_base_type(802), 8);
    EXPECT_EQ(OmUnits::get_unit_name(801), "KPa");
    EXPECT_EQ(OmUnits::get_unit_name(5), "");
    // -1 asks for the units of every base type: 34 of them after a leading "---" row whose id is
    // -1, hence 35 rows and 802 at index 34. A list for one base type has no such row, so type 6
    // gives count alone.
    const OmIdString all = OmUnits::get_units(-1);
    EXPECT_EQ(all.size(), 35);
    EXPECT_EQ(all.get_row_name(0), "---");
    EXPECT_EQ(all.get_row_id(0), OmId(-1, -1, -1));
    EXPECT_EQ(all.get_row_id(34), OmId(802, -1, -1));
    const OmIdString count = OmUnits::get_units(6);
    ASSERT_EQ(count.size(), 1);
    EXPECT_EQ(count.get_row_name(0), "count");
    // An unknown base type gives an empty table.
    EXPECT_EQ(OmUnits::get_units(9).size(), 0);
    EXPECT_EQ(OmUnits::get_units(3).size(), 7);
}

TEST(OmUnits, Rounding)
{
    // Rounding happens in the given unit and the result returns in the base unit: 5234 g is 5.234
    // kg, rounds to 5.2 and comes back as 5200. The digits are not plain significant digits: with
    // 3, 5.234 becomes 5.2 and 12.34 becomes 12. A negative value passes unrounded unless
    // negative_too is set.
    struct Case {
        double value;
        int code;
        int digits;
        bool negative_too;
        double expected;
    } cases[] = {
        {5.234, 100, 3, false, 5.2},   {-5.234, 100, 3, false, -5.234},
        {-5.234, 100, 3, true, -5.2},  {123.4, 100, 3, false, 123},
        {12.34, 100, 3, false, 12},    {99.567, 100, 4, false, 99.57},
        {1234.5, 100, 4, false, 1235}, {5234, 103, 3, false, 5200},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(OmUnits::round_to_units(c.value, c.code, c.digits, c.negative_too),
                         c.expected)
            << c.value << " in " << c.code;
    }
}

TEST_F(LocaleTest, UnitsToTextInTwoLocales)
{
    // Digits 0 means no rounding, so -1234.56 keeps its decimals. Code 404 writes hours, minutes
    // and seconds, and neither it nor 600 adds a unit name. 3e9 seconds is more than a 32-bit int
    // holds and must still give 833333 hours and 20 minutes; NaN is written as zero time.
    struct Case {
        double value;
        int code;
        int digits;
        bool blank_negative;
        bool with_name;
        const char* point;
        const char* comma;
    } cases[] = {
        {-5, 100, 3, true, true, "", ""},
        {1500, 103, 3, false, true, "1.5 kg", "1,5 kg"},
        {2, 600, 0, false, true, "2", "2"},
        {5400, 404, 0, false, true, "01:30:00", "01:30:00"},
        {12345, 100, 0, false, false, "12,345", "12.345"},
        {-1234.56, 100, 0, false, true, "-1,234.56 g", "-1.234,56 g"},
        {5.234, 100, 3, false, false, "5.2", "5,2"},
        {4.1858, 0, 0, false, true, "1 cal", "1 cal"},
        {3e9, 404, 0, false, false, "833333:20:00", "833333:20:00"},
        {std::nan(""), 404, 0, false, false, "00:00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        // The separators are looked up at each call, so switching the locale between two calls is
        // enough.
        use_point_locale();
        EXPECT_EQ(OmUnits::to_text(c.value, c.code, c.digits, c.blank_negative, c.with_name),
                  c.point)
            << c.value;
        use_comma_locale();
        EXPECT_EQ(OmUnits::to_text(c.value, c.code, c.digits, c.blank_negative, c.with_name),
                  c.comma)
            << c.value;
    }
}

TEST_F(LocaleTest, UnitsFromTextInTwoLocales)
{
    // A unit word in the text beats the default: "1,234.5 g" stays 1234.5 though the default is
    // kilograms, while a bare 7 becomes 7000. A leading blank makes the number read as 0. Blank
    // text gives -1 or 0, depending on blank_is_none, so a caller can tell no entry from zero.
    struct Case {
        const char* point;
        const char* comma;
        int default_code;
        bool blank_is_none;
        double expected;
    } cases[] = {
        {"12.5kg", "12,5kg", 100, false, 12500},
        {"2 lb", "2 lb", 100, false, 907.184},
        {"7", "7", 103, false, 7000},
        {"", "", 100, true, -1},
        {"", "", 100, false, 0},
        {" 35 m", " 35 m", 300, false, 0},
        {"1,234.5 g", "1.234,5 g", 103, false, 1234.5},
        {"3 ft", "3 ft", 300, false, 3 * 0.0254 * 12},
        {"3 feet", "3 feet", 300, false, 3}, // not a unit word: the default unit
        {"25:00:00", "25:00:00", 404, false, 90000},
        {"abc", "abc", 100, false, 0},
    };
    for (const auto& c : cases) {
        use_point_locale();
        EXPECT_DOUBLE_EQ(OmUnits::from_text(c.point, c.default_code, c.blank_is_none), c.expected)
            << c.point;
        use_comma_locale();
        EXPECT_DOUBLE_EQ(OmUnits::from_text(c.comma, c.default_code, c.blank_is_none), c.expected)
            << c.comma;
    }
}

// ---- geographic points

TEST_F(LocaleTest, GeoWriterAllFormats)
{
    // Even formats carry a sign, odd ones a letter. Format 4 splits 51.50735 into 51, then 0.50735
    // * 60 = 30.441 into 30, then 0.441 * 60 = 26.46. London's longitude has 0 whole degrees, so
    // the minus must be written as -0, or the place would read back east of Greenwich.
    struct Case {
        int format;
        const char* london;
        const char* sydney;
    } cases[] = {
        {0, "51.50735, -0.1276", "-33.8688, 151.2093"},
        {1, "51.50735 N, 0.1276 W", "33.8688 S, 151.2093 E"},
        {2, "51 30.441, -0 7.656", "-33 52.128, 151 12.558"},
        {3, "51 30.441 N, 0 7.656 W", "33 52.128 S, 151 12.558 E"},
        {4, "51 30 26.46, -0 7 39.36", "-33 52 7.68, 151 12 33.48"},
        {5, "51 30 26.46 N, 0 7 39.36 W", "33 52 7.68 S, 151 12 33.48 E"},
    };
    const OmGeoPoint london(51.50735, -0.1276, 0);
    const OmGeoPoint sydney(-33.8688, 151.2093, 0);
    for (const auto& c : cases) {
        omlocale()->set_latlonformat(c.format);
        EXPECT_EQ(london.to_string(), c.london) << c.format;
        EXPECT_EQ(sydney.to_string(), c.sydney) << c.format;
        // Every form reads back to the same place, to the precision written.
        const OmGeoPoint back(london.to_string());
        EXPECT_NEAR(back.get_latitude(), 51.50735, 1e-6) << c.format;
        EXPECT_NEAR(back.get_longitude(), -0.1276, 1e-6) << c.format;
        const OmGeoPoint back2(sydney.to_string());
        EXPECT_NEAR(back2.get_latitude(), -33.8688, 1e-6) << c.format;
        EXPECT_NEAR(back2.get_longitude(), 151.2093, 1e-6) << c.format;
    }
    omlocale()->set_latlonformat(3);
    // Zero counts as north and east, and whole degrees still get their minutes; format 0 writes no
    // empty decimals.
    EXPECT_EQ(OmGeoPoint(10, 0, 0).to_string(), "10 0 N, 0 0 E");
    omlocale()->set_latlonformat(0);
    EXPECT_EQ(OmGeoPoint(10, 0, 0).to_string(), "10, 0");
    omlocale()->set_latlonformat(4);
    EXPECT_EQ(OmGeoPoint::value_to_string(-0.5, true), "-0 30 0");
    // The sign has to be taken from the text, since -0 as an integer has lost it and the result
    // would be +0.5.
    EXPECT_EQ(OmGeoPoint("-0 30 0, 1").get_latitude(), -0.5);
    EXPECT_EQ(OmGeoPoint().to_string(), "");
}

TEST(OmGeoPoint, ParsePart)
{
    // S, W or a minus anywhere negates the whole part, so "10 -30" is -(10 + 30/60) = -10.5 and
    // not 9.5. Letters may stand in front, between the numbers or in small type. Numbers after the
    // third are ignored, and a part without numbers is 0.
    const std::pair<const char*, double> cases[] = {
        {"33 52 7.68 S", -33.8688},
        {"33.8688 s", -33.8688},
        {"N 51 30", 51.5},
        {"", 0},
        {"12 E 30", 12.5},
        {"  -0  30 ", -0.5},
        {"10 -30", -10.5},
        {"1 2 3 4", 1 + 2.0 / 60 + 3.0 / 3600},
        {"W", 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(OmGeoPoint::parse_part(c.first), c.second, 1e-9) << '"' << c.first << '"';
    }
}

TEST_F(LocaleTest, GeoReadingAndAltitude)
{
    OmGeoPoint p(1, 2, 7);
    // Text with a single part makes the point blank although it held values before.
    p.from_string("51.5");
    EXPECT_TRUE(p.is_blank());

    OmGeoPoint q(1, 2, 7);
    q.from_string("51.5, -0.1");
    EXPECT_EQ(q.get_altitude(), 7) << "no third part keeps the altitude";
    EXPECT_FALSE(q.is_blank());
    q.from_string("51.5, -0.1, 35 m");
    EXPECT_EQ(q.get_altitude(), 35);
    // Without a unit in the text the altitude unit of the locale applies: 100 ft are stored as
    // 30.48 m.
    omlocale()->set_altunits(310);
    q.from_string("51.5, -0.1, 100");
    EXPECT_DOUBLE_EQ(q.get_altitude(), 30.48);

    omlocale()->set_latlonformat(0);
    // Going out, 35 m is converted to that same unit and named: 35 / 0.3048 = 114.829 ft.
    const std::string text = OmGeoPoint(51.5, -0.1, 35).to_string();
    EXPECT_EQ(text, "51.5, -0.1, 114.829 ft");
}

TEST_F(LocaleTest, GeoAltitudeSurvivesItsOwnText)
{
    // The comma separates the parts, so coordinates keep a decimal point in the comma locale too.
    // Only the altitude, as the last part, takes the locale's decimal sign; the reader must not
    // split "1234,5 m" again. No group separators are written there.
    struct Case {
        bool comma_locale;
        int unit;
        double altitude;
        const char* text;
    } cases[] = {
        {false, 310, 500, "51.5, -0.1, 1640.42 ft"},
        {false, 300, 1234.5, "51.5, -0.1, 1234.5 m"},
        {true, 300, 1234.5, "51.500000000, -0.100000000, 1234,5 m"},
        {true, 300, 35.5, "51.500000000, -0.100000000, 35,5 m"},
    };
    omlocale()->set_latlonformat(0);
    for (const auto& c : cases) {
        if (c.comma_locale) {
            use_comma_locale();
        } else {
            use_point_locale();
        }
        omlocale()->set_altunits(c.unit);
        const OmGeoPoint point(51.5, -0.1, c.altitude);
        EXPECT_EQ(point.to_string(), c.text);
        const OmGeoPoint back(point.to_string());
        // Six significant digits of feet lose a little of the 500 m, hence the tolerance.
        EXPECT_NEAR(back.get_altitude(), c.altitude, 0.01) << c.text;
        EXPECT_EQ(back.get_latitude(), 51.5) << c.text;
    }
}

TEST(OmGeoPoint, StreamFormAndEquality)
{
    std::ostringstream os;
    os << OmGeoPoint() << ' ' << OmGeoPoint(1.5, -2.25, 30);
    EXPECT_EQ(os.str(), "::: 1.5:-2.25:30:");
    struct Case {
        const char* text;
        bool blank;
        double lat, lon, alt;
    } cases[] = {
        {":::", true, 0, 0, 0},   {"1.5:-2.25:30:rest", false, 1.5, -2.25, 30},
        {"::5:", false, 0, 0, 5}, {"7:8", false, 7, 8, 0},
        {"", true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // Starts at 9, 9, 9 so that a field the reader leaves alone would show. One filled field
        // makes the point non-blank, missing ones become 0, and text after the third colon is not
        // used.
        OmGeoPoint p(9, 9, 9);
        in >> p;
        EXPECT_EQ(p.is_blank(), c.blank) << c.text;
        EXPECT_EQ(p.get_latitude(), c.lat) << c.text;
        EXPECT_EQ(p.get_longitude(), c.lon) << c.text;
        EXPECT_EQ(p.get_altitude(), c.alt) << c.text;
    }
    OmGeoPoint zero;
    zero.set_zero();
    // A blank point also reads as 0, 0, yet it differs from a real point at zero.
    EXPECT_NE(zero, OmGeoPoint());
    const OmIdString formats = OmGeoPoint::get_formats();
    ASSERT_EQ(formats.size(), 6);
    EXPECT_EQ(formats.get_row_name(5), "D M S.nnn N/S, D M S.nnn E/W");
    EXPECT_EQ(formats.get_row_id(2), OmId(2, -1, -1));
}

} // namespace
