// A point of the plane with a flag telling whether it has been set; graph
// sources and graph points use it.
#pragma once

#include <iosfwd>

class OmPoint
{
public:
    OmPoint() = default;
    OmPoint(double x, double y) { set_xy(x, y); }
    OmPoint(const OmPoint& other) = default;
    OmPoint& operator=(const OmPoint& other) = default;
    virtual ~OmPoint() = default;

    void set_defaults(bool all = true);
    // Coordinates only; validity is not compared.
    bool operator==(const OmPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }
    bool operator!=(const OmPoint& other) const { return !(*this == other); }

    double get_x() const { return m_x; }
    double get_y() const { return m_y; }
    bool is_valid() const { return m_valid; }
    void set_x(double x);
    void set_y(double y);
    void set_xy(double x, double y);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    bool m_valid = false;
};

std::ostream& operator<<(std::ostream& os, const OmPoint& point);
