/*
 * Gives constant answers to the calendar queries, independent of day or time type, until a derived
 * class overrides them.
 */
#include "omrepeatconfig.h"

#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"

std::ostream& OmRepeatConfig::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWorkDayList", os, indent);
    return os;
}

bool OmRepeatConfig::is_workday(const OmDateDetails&, const std::string&) const
{
    return true;
}

bool OmRepeatConfig::timetypes_used() const
{
    return false;
}

OmIdString OmRepeatConfig::get_timetypes() const
{
    return OmIdString();
}

int OmRepeatConfig::get_capability() const
{
    // Range type 0 + 8 x level type 1.
    return 8;
}

std::ostream& operator<<(std::ostream& os, const OmRepeatConfig& config)
{
    // Dispatches virtually, so a derived class's override prints here too.
    return config.dump(os, 0);
}
