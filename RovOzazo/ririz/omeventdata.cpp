/*
 * Binds the two event containers to their tags, the second with the database-wide prefix; copying
 * a block builds fresh containers and takes nothing from the source.
 */
#include "omeventdata.h"

#include "LibCore/omdump.h"
#include "zazorad.h"

#include <ostream>

OmEventData::OmEventData()
    : m_events(ZaZorad::C_EventTag), m_allevents(OmDatabase::C_DatabaseAllTag + ZaZorad::C_EventTag)
{
}

OmEventData::OmEventData(const OmEventData&) : OmEventData() {}

std::ostream& OmEventData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmEventData", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmEventData& data)
{
    return data.dump(os, 0);
}
