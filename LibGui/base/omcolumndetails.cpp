#include "omcolumndetails.h"

#include "LibCore/omdump.h"

#include <ostream>

OmColumnDetails::OmColumnDetails(bool resize, bool fill, int min, int max)
    : m_min(min), m_max(max), m_resize(resize), m_fill(fill)
{
}

void OmColumnDetails::set_defaults(bool)
{
    *this = OmColumnDetails();
}

bool OmColumnDetails::operator==(const OmColumnDetails& other) const
{
    return m_min == other.m_min && m_max == other.m_max && m_resize == other.m_resize &&
           m_fill == other.m_fill && m_hidden == other.m_hidden;
}

std::ostream& OmColumnDetails::dump(std::ostream& os, int indent) const
{
    OmDump d("OmColumnDetails", os, indent);
    d.add("m_min", m_min);
    d.add("m_max", m_max);
    d.add("m_resize", m_resize);
    d.add("m_fill", m_fill);
    d.add("m_hidden", m_hidden);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmColumnDetails& details)
{
    return details.dump(os, 0);
}
