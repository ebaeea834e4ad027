// A place on the earth (latitude, longitude, altitude in metres) or a blank
// point. Location fields show and read points as text in the user's
// coordinate format, with the altitude in the locale's altitude unit.
#pragma once

#include <iosfwd>
#include <string>

class OmIdString;

class OmGeoPoint
{
public:
    OmGeoPoint() = default;
    OmGeoPoint(double latitude, double longitude, double altitude);
    explicit OmGeoPoint(const std::string& text);
    OmGeoPoint(const OmGeoPoint& other) = default;
    OmGeoPoint& operator=(const OmGeoPoint& other) = default;
    virtual ~OmGeoPoint() = default;

    void set_defaults(bool all = true) { set_blank(); }
    bool operator==(const OmGeoPoint& other) const;
    bool operator!=(const OmGeoPoint& other) const { return !(*this == other); }

    double get_latitude() const { return m_latitude; }
    double get_longitude() const { return m_longitude; }
    double get_altitude() const { return m_altitude; }
    bool is_blank() const { return m_blank; }
    void set_latitude(double v);
    void set_longitude(double v);
    void set_altitude(double v);
    void set_zero();
    void set_blank();

    // The point in the locale's coordinate format; the altitude, when not 0,
    // in the locale's altitude unit without group separators, so the text
    // reads back to the same point.
    std::string to_string() const;
    void from_string(const std::string& text);
    // The six coordinate formats for a choice box.
    static OmIdString get_formats();

    // Coordinate text helpers.
    static std::string strip_zero(double value, const std::string& format);
    static std::string value_to_string(double value, bool is_latitude);
    static double parse_part(const std::string& text);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = 0.0;
    bool m_blank = true;
};

// Stream form: "lat:lon:alt:", a blank point ":::".
std::ostream& operator<<(std::ostream& os, const OmGeoPoint& point);
std::istream& operator>>(std::istream& is, OmGeoPoint& point);
