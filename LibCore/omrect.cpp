/*
 * Grows a rectangle over points and other rectangles, and maps y values between two of them. The
 * valid flag tells real bounds from the placeholder unit square: the first thing added replaces
 * the bounds, later ones only widen them.
 */
#include "omrect.h"

#include "LibCore/omdump.h"
#include "ompoint.h"

#include <ostream>

void OmRect::set_defaults(bool)
{
    *this = OmRect();
}

bool OmRect::operator==(const OmRect& other) const
{
    return m_xMin == other.m_xMin && m_xMax == other.m_xMax && m_yMin == other.m_yMin &&
           m_yMax == other.m_yMax && m_valid == other.m_valid;
}

void OmRect::extend(double x, double y)
{
    // The set_xmin family leaves m_valid alone, so bounds written that way are also replaced here,
    // not widened.
    if (!m_valid) {
        m_xMin = m_xMax = x;
        m_yMin = m_yMax = y;
    } else {
        // Comparisons with NaN are false, so a NaN coordinate moves nothing.
        if (x < m_xMin) {
            m_xMin = x;
        }
        if (x > m_xMax) {
            m_xMax = x;
        }
        if (y < m_yMin) {
            m_yMin = y;
        }
        if (y > m_yMax) {
            m_yMax = y;
        }
    }
    m_valid = true;
}

void OmRect::extend(const OmPoint& point)
{
    extend(point.get_x(), point.get_y());
}

void OmRect::extend(const OmRect& rect)
{
    if (!m_valid) {
        *this = rect;
        return;
    }
    // An empty rect still carries the unit square, which must not leak into these bounds.
    if (!rect.m_valid) {
        return;
    }
    if (rect.m_xMin < m_xMin) {
        m_xMin = rect.m_xMin;
    }
    if (rect.m_xMax > m_xMax) {
        m_xMax = rect.m_xMax;
    }
    if (rect.m_yMin < m_yMin) {
        m_yMin = rect.m_yMin;
    }
    if (rect.m_yMax > m_yMax) {
        m_yMax = rect.m_yMax;
    }
}

double OmRect::mapY(const OmRect& from, double y) const
{
    // With from spanning 0 to 10 and this 100 to 200, y = 2.5 gives 100 * 0.25 + 100 = 125. A y
    // outside from is extrapolated; from needs a nonzero height.
    return get_height() * ((y - from.m_yMin) / from.get_height()) + m_yMin;
}

std::ostream& OmRect::dump(std::ostream& os, int indent) const
{
    OmDump d("OmRect", os, indent);
    d.add("m_xMin", m_xMin);
    d.add("m_xMax", m_xMax);
    d.add("m_yMin", m_yMin);
    d.add("m_yMax", m_yMax);
    d.add("m_valid", m_valid);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmRect& rect)
{
    return rect.dump(os, 0);
}
