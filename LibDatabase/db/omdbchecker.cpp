/*
 * Copies, compares, resets and dumps the position of the last check, a time and a count, keeping
 * the database pointer out of assignment and comparison.
 */
#include "omdbchecker.h"

#include "LibCore/omdump.h"

#include <ostream>

OmDBChecker& OmDBChecker::operator=(const OmDBChecker& other)
{
    // The binding to a database belongs to the owner, not to the value.
    m_lastCheckTime = other.m_lastCheckTime;
    m_lastCheckCount = other.m_lastCheckCount;
    return *this;
}

bool OmDBChecker::operator==(const OmDBChecker& other) const
{
    return m_lastCheckTime == other.m_lastCheckTime && m_lastCheckCount == other.m_lastCheckCount;
}

void OmDBChecker::set_defaults(bool)
{
    m_lastCheckTime = 0;
    m_lastCheckCount = 0;
}

// Differs from set_defaults in the count alone, so a checker forced this way does not compare
// equal to a freshly reset one.
void OmDBChecker::force_full_check()
{
    m_lastCheckTime = 0;
    m_lastCheckCount = -10000;
}

std::ostream& OmDBChecker::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBChecker", os, indent);
    d.add("m_lastCheckTime", m_lastCheckTime);
    d.add("m_lastCheckCount", m_lastCheckCount);
    return os;
}
