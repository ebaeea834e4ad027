/*
 * Converts a geographic position to and from text, in two forms. The readable form follows the
 * locale's latitude/longitude format and altitude unit, with parts separated by commas; the stream
 * form is three plain numbers, each ended by a colon. A separate blank flag tells an unset point
 * from the real position 0, 0, and both forms can express it.
 */
#include "omgeopoint.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omlocale.h"

#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>

namespace
{

// The position in this table is the format number that value_to_string switches on, so the order
// of the two must match.
const char* const C_FormatNames[] = {
    "+/-D.nnn, +/-D.nnn",       "D.nnn N/S, D.nnn E/W",       "+/-D M.nnn, +/-D M.nnn",
    "D M.nnn N/S, D M.nnn E/W", "+/-D M S.nnn, +/-D M S.nnn", "D M S.nnn N/S, D M S.nnn E/W",
};

// Callers pass values already floored, so the format only drops the fraction and does not round
// up.
std::string whole(double value)
{
    return om_double_to_string(value, "%.0f", DBL_MAX);
}

} // namespace

OmGeoPoint::OmGeoPoint(double latitude, double longitude, double altitude)
    : m_latitude(latitude), m_longitude(longitude), m_altitude(altitude), m_blank(false)
{
}

OmGeoPoint::OmGeoPoint(const std::string& text)
{
    from_string(text);
}

bool OmGeoPoint::operator==(const OmGeoPoint& other) const
{
    return m_latitude == other.m_latitude && m_longitude == other.m_longitude &&
           m_altitude == other.m_altitude && m_blank == other.m_blank;
}

// Setting one coordinate makes the point real: after set_blank, a latitude alone gives a position
// with longitude and altitude 0.
void OmGeoPoint::set_latitude(double v)
{
    m_latitude = v;
    m_blank = false;
}

void OmGeoPoint::set_longitude(double v)
{
    m_longitude = v;
    m_blank = false;
}

void OmGeoPoint::set_altitude(double v)
{
    m_altitude = v;
    m_blank = false;
}

void OmGeoPoint::set_zero()
{
    m_latitude = m_longitude = m_altitude = 0.0;
    m_blank = false;
}

// Same numbers as set_zero; only the flag tells them apart. Comparison uses exact values, so
// clearing the numbers makes all points blanked here equal.
void OmGeoPoint::set_blank()
{
    m_latitude = m_longitude = m_altitude = 0.0;
    m_blank = true;
}

std::string OmGeoPoint::strip_zero(double value, const std::string& format)
{
    std::string text = om_double_to_string(value, format, DBL_MAX);
    const std::string& decimal = omlocale()->get_decimal();
    // Without a decimal separator the zeros are significant: "100" must not become "1".
    if (decimal.empty() || text.find(decimal) == std::string::npos) {
        return text;
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Splits the absolute value, because floor would take -12.5 to -13. For latitude -12.5125 this
// gives 12 degrees, 30.75 minutes, and so 30 whole minutes and 45 seconds. Format 4 then shows
// "-12 30 45" and format 5 shows "12 30 45 S".
std::string OmGeoPoint::value_to_string(double value, bool is_latitude)
{
    const char* hemisphere = is_latitude ? (value >= 0 ? " N" : " S") : (value >= 0 ? " E" : " W");
    const double sign = value < 0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude);
    const double minutes = (magnitude - degrees) * 60;
    const double whole_minutes = std::floor(minutes);
    const double seconds = (minutes - whole_minutes) * 60;
    switch (omlocale()->get_latlonformat()) {
    case 0:
        return strip_zero(value, "%.9f");
    case 1:
        return strip_zero(magnitude, "%.9f") + hemisphere;
    case 2:
        // Only the degrees carry the sign; parse_part applies a minus found there to the whole
        // value.
        return whole(sign * degrees) + " " + strip_zero(minutes, "%.6f");
    case 3:
        return whole(degrees) + " " + strip_zero(minutes, "%.6f") + hemisphere;
    case 4:
        return whole(sign * degrees) + " " + whole(whole_minutes) + " " +
               strip_zero(seconds, "%.3f");
    default:
        return whole(degrees) + " " + whole(whole_minutes) + " " + strip_zero(seconds, "%.3f") +
               hemisphere;
    }
}

// Reads degrees with optional minutes and seconds, so all six formats are accepted whatever the
// locale's current one is. "12 30 45 S" gives -(12 + 30/60 + 45/3600) = -12.5125. Missing fields
// count as 0 and numbers after the third are ignored.
double OmGeoPoint::parse_part(const std::string& text)
{
    double sign = 1.0;
    std::vector<std::string> fields;
    for (const std::string& field : om_tokenise(text, ' ')) {
        // Repeated or leading spaces produce empty fields, and field[0] is read next.
        if (field.empty()) {
            continue;
        }
        const char c = field[0];
        if (om_ascii_is_alpha(c)) {
            if (c == 'S' || c == 's' || c == 'W' || c == 'w') {
                // The sign is set rather than flipped, so "-12 S" stays at -12.
                sign = -1.0;
            }
            continue;
        }
        fields.push_back(field);
    }
    double parts[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < fields.size() && i < 3; ++i) {
        double v = om_string_to_double(fields[i], 0.0);
        // Testing the character as well catches "-0 30", where the number alone is not below zero;
        // the result is -0.5.
        if (v < 0 || fields[i][0] == '-') {
            sign = -1.0;
            v = std::fabs(v);
        }
        parts[i] = v;
    }
    return sign * (parts[0] + parts[1] / 60 + parts[2] / 3600);
}

std::string OmGeoPoint::to_string() const
{
    if (m_blank) {
        return std::string();
    }
    std::string text =
        value_to_string(m_latitude, true) + ", " + value_to_string(m_longitude, false);
    // An altitude of zero is left out, giving just the two coordinates.
    if (m_altitude != 0.0) {
        const int unit = omlocale()->get_altunits();
        std::string altitude = OmUnits::to_text(m_altitude, unit, -1, false, false);
        // Group separators would split the altitude when the text is read back.
        const std::string& group = omlocale()->get_groupsep();
        // An empty separator would be found at position 0 each time and the loop would never end;
        // one equal to the decimal sign must stay or the value would change.
        if (!group.empty() && group != omlocale()->get_decimal()) {
            for (auto at = altitude.find(group); at != std::string::npos;
                 at = altitude.find(group)) {
                altitude.erase(at, group.size());
            }
        }
        text += ", " + altitude + " " + OmUnits::get_unit_name(unit);
    }
    return text;
}

void OmGeoPoint::from_string(const std::string& text)
{
    const std::vector<std::string> parts = om_tokenise(text, ',');
    // Latitude and longitude are both required; a text without a comma, including an empty one,
    // makes the point blank.
    if (parts.size() < 2) {
        set_blank();
        return;
    }
    m_latitude = parse_part(parts[0]);
    m_longitude = parse_part(parts[1]);
    if (parts.size() > 2) {
        // The altitude is everything after the second comma, so a decimal
        // comma in it is not lost.
        std::string altitude = parts[2];
        for (std::size_t i = 3; i < parts.size(); ++i) {
            altitude += "," + parts[i];
        }
        // If the text holds only spaces, the search returns npos and everything is erased.
        altitude.erase(0, altitude.find_first_not_of(' '));
        m_altitude = OmUnits::from_text(altitude, omlocale()->get_altunits(), false);
    }
    m_blank = false;
}

OmIdString OmGeoPoint::get_formats()
{
    OmIdString table;
    for (int n = 0; n < 6; ++n) {
        // The id is the format number itself, 0 to 5.
        table.add(OmId(n, -1, -1), C_FormatNames[n]);
    }
    return table;
}

std::ostream& OmGeoPoint::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGeoPoint", os, indent);
    d.add("m_latitude", m_latitude);
    d.add("m_longitude", m_longitude);
    d.add("m_altitude", m_altitude);
    d.add("m_blank", m_blank);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmGeoPoint& point)
{
    if (point.is_blank()) {
        // Three empty fields, so a blank point has as many colons as a real one such as
        // "12.5:-3:0:" and the reader can take three fields either way.
        return os << ":::";
    }
    return os << point.get_latitude() << ':' << point.get_longitude() << ':' << point.get_altitude()
              << ':';
}

std::istream& operator>>(std::istream& is, OmGeoPoint& point)
{
    std::string fields[3];
    if (om_read_fields(is, ':', fields, 3)) {
        point.set_blank();
    } else {
        // Replaces the whole point, altitude and blank flag included; a field that is not a number
        // falls back to 0.
        point = OmGeoPoint(om_string_to_double(fields[0], 0.0), om_string_to_double(fields[1], 0.0),
                           om_string_to_double(fields[2], 0.0));
    }
    return is;
}
