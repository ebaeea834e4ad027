// Axis-parallel rectangle that grows to hold points and other rectangles;
// graph sources keep their data's bounds in one and map values with mapY.
#pragma once

#include <iosfwd>

class OmPoint;

class OmRect
{
public:
    OmRect() = default;
    OmRect(const OmRect& other) = default;
    OmRect& operator=(const OmRect& other) = default;
    virtual ~OmRect() = default;

    // An empty rectangle keeps the unit square as its bounds.
    void set_defaults(bool all = true);
    bool operator==(const OmRect& other) const;
    bool operator!=(const OmRect& other) const { return !(*this == other); }

    double get_xmin() const { return m_xMin; }
    double get_xmax() const { return m_xMax; }
    double get_ymin() const { return m_yMin; }
    double get_ymax() const { return m_yMax; }
    bool is_valid() const { return m_valid; }
    void set_xmin(double v) { m_xMin = v; }
    void set_xmax(double v) { m_xMax = v; }
    void set_ymin(double v) { m_yMin = v; }
    void set_ymax(double v) { m_yMax = v; }
    double get_width() const { return m_xMax - m_xMin; }
    double get_height() const { return m_yMax - m_yMin; }

    void extend(double x, double y);
    void extend(const OmPoint& point);
    void extend(const OmRect& rect);

    // Maps a y value of from linearly onto this rectangle.
    double mapY(const OmRect& from, double y) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    double m_xMin = 0.0;
    double m_xMax = 1.0;
    double m_yMin = 0.0;
    double m_yMax = 1.0;
    bool m_valid = false;
};

std::ostream& operator<<(std::ostream& os, const OmRect& rect);
