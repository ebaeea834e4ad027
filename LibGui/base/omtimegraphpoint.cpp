/*
 * Builds, resets, compares and prints one dated value with its texts. Equality includes the ignore
 * mark, so a point that was merged away differs from a fresh one with the same contents.
 */
#include "omtimegraphpoint.h"

#include "LibCore/omdump.h"

#include <ostream>

OmTimeGraphPoint::OmTimeGraphPoint(const OmDate& date, double value, const std::string& label,
                                   const std::string& tool_tip, const std::string& x_label)
    : m_date(date), m_value(value), m_label(label), m_toolTip(tool_tip.empty() ? label : tool_tip),
      m_xLabel(x_label)
{
}

// Assigning a default-constructed point also clears m_ignore and takes in fields added later.
void OmTimeGraphPoint::set_defaults(bool)
{
    *this = OmTimeGraphPoint();
}

bool OmTimeGraphPoint::operator==(const OmTimeGraphPoint& other) const
{
    return m_date == other.m_date && m_value == other.m_value && m_label == other.m_label &&
           m_toolTip == other.m_toolTip && m_xLabel == other.m_xLabel && m_ignore == other.m_ignore;
}

int OmTimeGraphPoint::compare_time(const OmTimeGraphPoint& a, const OmTimeGraphPoint& b)
{
    // Equal and earlier dates both give 0, so the result is no three-way comparison.
    return a.m_date > b.m_date ? 1 : 0;
}

std::ostream& OmTimeGraphPoint::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimeGraphPoint", os, indent);
    d.add("m_date", m_date);
    d.add("m_value", m_value);
    d.add("m_label", m_label);
    d.add("m_toolTip", m_toolTip);
    d.add("m_xLabel", m_xLabel);
    d.add("m_ignore", m_ignore);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTimeGraphPoint& point)
{
    return point.dump(os, 0);
}
