/*
 * Holds a point's coordinates in its base class and adds three texts, which take part in equality
 * and in the dump.
 */
#include "omgraphpoint.h"

#include "LibCore/omdump.h"

#include <ostream>

OmGraphPoint::OmGraphPoint(double x, double y, const std::string& label,
                           const std::string& tool_tip, const std::string& x_label)
    : OmPoint(x, y), m_label(label), m_toolTip(tool_tip.empty() ? label : tool_tip),
      m_xLabel(x_label)
{
}

void OmGraphPoint::set_defaults(bool full)
{
    // With full false the coordinates survive and just the texts go.
    m_label.clear();
    m_toolTip.clear();
    m_xLabel.clear();
    if (full) {
        OmPoint::set_defaults(true);
    }
}

bool OmGraphPoint::operator==(const OmGraphPoint& other) const
{
    // Validity is compared besides the base's own equality, so a valid and an invalid point differ
    // even when everything else matches.
    return OmPoint::operator==(other) && is_valid() == other.is_valid() &&
           m_label == other.m_label && m_toolTip == other.m_toolTip && m_xLabel == other.m_xLabel;
}

std::ostream& OmGraphPoint::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGraphPoint", os, indent);
    d.add("m_label", m_label);
    d.add("m_toolTip", m_toolTip);
    d.add("m_xLabel", m_xLabel);
    d.write_heading("Base Class");
    OmPoint::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmGraphPoint& point)
{
    return point.dump(os, 0);
}
