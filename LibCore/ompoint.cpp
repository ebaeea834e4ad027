/*
 * Changes and prints a point; each coordinate setter also marks it as set.
 */
#include "ompoint.h"

#include "LibCore/omdump.h"

#include <ostream>

void OmPoint::set_defaults(bool)
{
    m_x = 0.0;
    m_y = 0.0;
    m_valid = false;
}

// One coordinate is enough to make the point valid: set_x(3) on a fresh point gives (3, 0).
void OmPoint::set_x(double x)
{
    m_x = x;
    m_valid = true;
}

void OmPoint::set_y(double y)
{
    m_y = y;
    m_valid = true;
}

void OmPoint::set_xy(double x, double y)
{
    m_x = x;
    m_y = y;
    m_valid = true;
}

std::ostream& OmPoint::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPoint", os, indent);
    d.add("m_x", m_x);
    d.add("m_y", m_y);
    d.add("m_valid", m_valid);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmPoint& point)
{
    return point.dump(os, 0);
}
