/*
 * Converts quantities between the unit a user sees and one base unit for each family, and turns
 * them to and from text. C_Units lists the known codes and C_Words the words that select them.
 * from_text splits off a number and a unit word, looks the word up with unit_code and reaches the
 * base unit through from_unit; to_text goes the other way through to_unit. Code 404 leaves this
 * path, as OmDuration reads and writes it.
 */
#include "omunits.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/omidstring.h"
#include "LibCore/textstr/extract.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

struct Unit {
    int code;
    const char* name;
};

// code / 100 is the family, so a new unit needs a number inside its family's hundred. get_units
// returns rows in this order.
const Unit C_Units[] = {
    {0, "cal"},   {1, "kj"},    {100, "g"},   {101, "mg"},   {102, "ug"},  {103, "kg"},
    {104, "lb"},  {105, "oz"},  {200, "l"},   {201, "cl"},   {202, "ml"},  {203, "qt"},
    {204, "gl"},  {205, "pt"},  {300, "m"},   {301, "cm"},   {302, "mm"},  {303, "km"},
    {310, "ft"},  {311, "in"},  {312, "mi"},  {400, "s"},    {401, "min"}, {402, "hr"},
    {403, "day"}, {404, "hms"}, {500, "ms"},  {501, "kmh"},  {502, "mih"}, {600, "count"},
    {700, "%"},   {800, "Pa"},  {801, "KPa"}, {802, "MMHg"},
};

const Unit* find_unit(int code)
{
    for (const Unit& u : C_Units) {
        if (u.code == code) {
            return &u;
        }
    }
    return nullptr;
}

// A word the text begins with ("W") or that the whole text is ("=").
struct Word {
    const char* form;
    const char* word;
};

// Unused slots are zeroed, and their null form ends the search of an entry; code 502 fills all
// four.
struct UnitWords {
    int code;
    Word words[4];
};

// The first hit wins, so short words have to be exact: "M" as a beginning would catch "MILE" and
// "MIN" before their own entries. Codes 404 and 600 have no word here, so from_text reaches them
// only through its default code.
const UnitWords C_Words[] = {
    {0, {{"W", "CAL"}}},
    {1, {{"W", "KILOJOULE"}, {"=", "KJ"}}},
    {100, {{"W", "GRAM"}, {"=", "G"}}},
    {101, {{"W", "MILLIGRAM"}, {"=", "MG"}}},
    {103, {{"W", "KILOGRAM"}, {"=", "KG"}}},
    {104, {{"W", "POUND"}, {"=", "LB"}}},
    {105, {{"W", "OUNCE"}, {"=", "OZ"}}},
    {102, {{"W", "MICROGRAM"}, {"=", "UG"}}},
    {200, {{"W", "LITRE"}, {"=", "L"}}},
    {201, {{"W", "CENTILITRE"}, {"=", "CL"}}},
    {202, {{"W", "MILLILITRE"}, {"=", "ML"}}},
    {203, {{"W", "QUART"}, {"=", "QT"}}},
    {204, {{"W", "GALLON"}, {"=", "GL"}}},
    {205, {{"W", "PINT"}, {"=", "PT"}}},
    {300, {{"W", "METER"}, {"=", "M"}}},
    {301, {{"W", "CENTIMETER"}, {"=", "CM"}}},
    {302, {{"W", "MILLIMETER"}, {"=", "MM"}}},
    {303, {{"W", "KILOMETER"}, {"=", "KM"}}},
    {310, {{"W", "FOOT"}, {"=", "FT"}}},
    {311, {{"W", "INCH"}, {"=", "IN"}}},
    {312, {{"W", "MILE"}, {"=", "MI"}}},
    {400, {{"W", "SEC"}, {"=", "S"}}},
    {401, {{"W", "MIN"}}},
    {402, {{"W", "HOUR"}, {"=", "H"}, {"=", "HR"}}},
    {403, {{"W", "DAY"}, {"=", "DY"}, {"=", "D"}}},
    {500, {{"=", "MS"}, {"=", "M/S"}}},
    {501, {{"=", "KMH"}, {"=", "KM/H"}, {"=", "KMPH"}}},
    {502, {{"=", "MIH"}, {"=", "MI/H"}, {"=", "M/H"}, {"=", "MPH"}}},
    {700, {{"=", "%"}, {"=", "PER"}, {"=", "PERCENT"}}},
    {800, {{"=", "PA"}, {"=", "PASCAL"}}},
    {801, {{"=", "KPA"}, {"=", "KILOPASCAL"}}},
    {802, {{"=", "MMHG"}}},
};

bool is_ascii_letter(char c)
{
    return om_ascii_is_alpha(c);
}

// Rounds a magnitude to digits - 2 decimals below 10^(digits - 2), else to a
// whole number; the sign is kept.
double round_display(double x, int digits)
{
    // With digits 3, p is 10: 4.26 becomes 4.3 and 72.6 becomes 73. Working on the magnitude
    // rounds halves away from zero on both sides, so -2.5 with digits 2 gives -3.
    const bool negative = x < 0;
    x = std::fabs(x);
    const double p = std::pow(10.0, digits - 2);
    if (p > x) {
        x = std::floor(x * p + 0.5) / p;
    } else {
        x = std::floor(x + 0.5);
    }
    return negative ? -x : x;
}

// Truncated to whole seconds. Beyond the 32-bit range the cast would be
// undefined (and showed as a negative time), so the wider count is kept;
// a value that is no number counts as 0.
std::int64_t whole_seconds(double value)
{
    // Tested first, because std::min(limit, NaN) returns limit and the clamp would give the
    // largest count.
    if (std::isnan(value)) {
        return 0;
    }
    // Just below 2^63, so both ends of the clamp fit the result type.
    const double limit = 9.2e18;
    return static_cast<std::int64_t>(std::max(-limit, std::min(limit, value)));
}

} // namespace

// The table decides, not the division alone: 312 gives 3, but 150 gives -1 because no unit has
// that code.
int OmUnits::get_base_type(int code)
{
    return find_unit(code) == nullptr ? -1 : code / 100;
}

std::string OmUnits::get_unit_name(int code)
{
    const Unit* unit = find_unit(code);
    return unit == nullptr ? std::string() : unit->name;
}

OmIdString OmUnits::get_units(int family)
{
    OmIdString table;
    if (family < 0) {
        table.add(OmId(-1, -1, -1), "---");
    }
    for (const Unit& u : C_Units) {
        if (family < 0 || u.code / 100 == family) {
            table.add(OmId(u.code, -1, -1), u.name);
        }
    }
    return table;
}

// Ignores ASCII case and takes the first entry that fits: "miles" begins with "MILE" and gives
// 312, "m" gives 300 as an exact word. Code 0 is a valid result, so callers must test for -1,
// which an empty text also gives.
int OmUnits::unit_code(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        c = om_ascii_toupper(c);
    }
    for (const UnitWords& entry : C_Words) {
        for (const Word& w : entry.words) {
            if (w.form == nullptr) {
                break;
            }
            const std::string word = w.word;
            if (w.form[0] == 'W' ? upper.compare(0, word.size(), word) == 0 : upper == word) {
                return entry.code;
            }
        }
    }
    return -1;
}

// Base units and code 404 have no case and come back unchanged. For code 501, 10 m/s becomes 10 *
// 3600 / 1000 = 36.
double OmUnits::to_unit(double v, int code)
{
    switch (code) {
    case 0:
        return v / C_JoulePerCalorie;
    case 101:
        return v * 1000;
    case 102:
        return v * 1000000;
    case 103:
        return v / 1000;
    case 104:
        return v / C_GramPerPound;
    case 105:
        return v / C_GramPerPound * 16;
    case 201:
        return v * 100;
    case 202:
        return v * 1000;
    case 203:
        return v * C_PintPerLitre * 0.5;
    case 204:
        return v * C_GallonPerLitre;
    case 205:
        return v * C_PintPerLitre;
    case 301:
        return v * 100;
    case 302:
        return v * 1000;
    case 303:
        return v / 1000;
    case 310:
        return v / C_MeterPerInch / 12;
    case 311:
        return v / C_MeterPerInch;
    case 312:
        return v / C_MeterPerMile;
    case 401:
        return v / 60;
    case 402:
        return v / 3600;
    case 403:
        // Days as a unit of time.
        return v / 86400;
    case 501:
        return v * 3600 / 1000;
    case 502:
        return v / C_MeterPerMile * 3600;
    case 801:
        return v / 1000;
    case 802:
        return v / C_PascalPerMMHG;
    default:
        return v;
    }
}

// Each case undoes its partner in to_unit, so the two switches must change together. For code 105,
// 8 becomes 8 * 453.592 * 0.0625 = 226.796 g.
double OmUnits::from_unit(double v, int code)
{
    switch (code) {
    case 0:
        return v * C_JoulePerCalorie;
    case 101:
        return v / 1000;
    case 102:
        return v / 1000000;
    case 103:
        return v * 1000;
    case 104:
        return v * C_GramPerPound;
    case 105:
        return v * C_GramPerPound * 0.0625;
    case 201:
        return v / 100;
    case 202:
        return v / 1000;
    case 203:
        return v / C_PintPerLitre * 2;
    case 204:
        return v / C_GallonPerLitre;
    case 205:
        return v / C_PintPerLitre;
    case 301:
        return v / 100;
    case 302:
        return v / 1000;
    case 303:
        return v * 1000;
    case 310:
        return v * C_MeterPerInch * 12;
    case 311:
        return v * C_MeterPerInch;
    case 312:
        return v * C_MeterPerMile;
    case 401:
        return v * 60;
    case 402:
        return v * 3600;
    case 403:
        return v * 86400;
    case 501:
        return v / 3600 * 1000;
    case 502:
        return v * C_MeterPerMile / 3600;
    case 801:
        return v * 1000;
    case 802:
        return v * C_PascalPerMMHG;
    default:
        return v;
    }
}

// The unit word may stand apart or be attached: "12 kg" and "12kg" both give 12000. Fields after
// the second are ignored. A blank text gives -1.0 with blank_is_none, which to_text can show as
// blank again; otherwise an empty number is read in the default unit.
double OmUnits::from_text(const std::string& text, int default_code, bool blank_is_none)
{
    const std::vector<std::string> fields = om_tokenise(text, ' ');
    std::string number;
    std::string unit;
    if (fields.empty()) {
        if (blank_is_none) {
            return -1.0;
        }
    } else if (fields.size() == 1) {
        number = fields[0];
        for (std::size_t i = 0; i < number.size(); ++i) {
            if (is_ascii_letter(number[i])) {
                unit = number.substr(i);
                number.resize(i);
                break;
            }
        }
    } else {
        number = fields[0];
        unit = fields[1];
    }
    int code = unit_code(unit);
    // A missing or unknown word falls back to the caller's unit.
    if (code == -1) {
        code = default_code;
    }
    if (code == 404) {
        OmDuration duration;
        duration.from_string(number, 0);
        return static_cast<double>(duration.get_as_seconds());
    }
    return from_unit(omlocale()->to_double(number), code);
}

// Rounds in the shown unit and converts back: 1000 m in miles with digits 3 is 0.6214, rounds to
// 0.6 and returns 965.6064. Without negative_too a negative value passes untouched; -1 g in pounds
// would otherwise round to zero and no longer be negative.
double OmUnits::round_to_units(double value, int code, int digits, bool negative_too)
{
    if (!negative_too && value < 0) {
        return value;
    }
    return from_unit(round_display(to_unit(value, code), digits), code);
}

std::string OmUnits::to_text(double value, int code, int digits, bool blank_negative,
                             bool with_name)
{
    // Comes before the duration case, so a negative time is blank too.
    if (value < 0 && blank_negative) {
        return std::string();
    }
    if (code == 404) {
        return OmDuration(whole_seconds(value)).to_string(true);
    }
    std::string suffix;
    if (with_name && code != 600) {
        suffix = " " + get_unit_name(code);
    }
    double v = to_unit(value, code);
    // With digits at 0 or less the converted value is not rounded here.
    if (digits > 0) {
        v = round_display(v, digits);
    }
    return omlocale()->to_string(v, "%g") + suffix;
}
