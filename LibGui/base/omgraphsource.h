// One data series of a graph: its points, the range they span and how its
// values are written on the y axis. Dated series derive from it.
#pragma once

#include "LibCore/omrect.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omgraphpoint.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmGraphSource
{
public:
    enum E_ValueType { E_Number = 0, E_Money = 1 };

    OmGraphSource() = default;
    OmGraphSource(const OmGraphSource& other) = default;
    OmGraphSource& operator=(const OmGraphSource& other) = default;
    virtual ~OmGraphSource() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmGraphSource& other) const;
    bool operator!=(const OmGraphSource& other) const { return !(*this == other); }

    void add_point(double x, double y, const std::string& label, const std::string& tool_tip,
                   const std::string& x_label);
    // Widens the range without adding a point.
    void extend(double x, double y);

    const OmRect& get_extents() const { return m_extents; }
    int get_npoints() const { return m_point.size(); }
    const OmGraphPoint* get_point(int index) const;

    E_ValueType get_valuetype() const { return m_valueType; }
    void set_valuetype(E_ValueType type) { m_valueType = type; }

    // A number through the locale ("%g"; "0" for a value within 1e-8 of 0),
    // money through the locale's currency form; other types give "".
    static std::string value_to_string(double value, int type);

    // Ticks strictly between the range's bottom and top, at multiples of a
    // step of 1 or 2 times a power of ten; every label_every-th multiple
    // (counted from zero) is labelled.
    std::vector<std::pair<double, std::string>> get_y_axis(int max_ticks, int label_every) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

protected:
    OmRect m_extents;
    OmPtrArray<OmGraphPoint> m_point{true};
    E_ValueType m_valueType = E_Number;
};

std::ostream& operator<<(std::ostream& os, const OmGraphSource& source);
