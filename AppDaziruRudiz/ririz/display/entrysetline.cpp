/*
 * Builds an entry line with both colours starting out white, to be changed later through the
 * public fields, and compares lines field by field.
 */
#include "entrysetline.h"

#include "LibCore/omdump.h"

#include <ostream>

namespace
{
const OmColour C_White(100, 100, 100, 100);
}

EntrySetLine::EntrySetLine(RirizEntry* entry, const OmDate& date, bool active,
                           const OmDuration& duration)
    : m_ririzEntry(entry), m_rowColour(C_White), m_entryDate(date), m_isActive(active),
      m_entryDuration(duration), m_entryDurColour(C_White)
{
}

bool EntrySetLine::operator==(const EntrySetLine& other) const
{
    // Colours count as well, so two lines for the same entry, date and time stop being equal once
    // one is recoloured.
    return m_ririzEntry == other.m_ririzEntry && m_rowColour == other.m_rowColour &&
           m_entryDate == other.m_entryDate && m_isActive == other.m_isActive &&
           m_entryDuration == other.m_entryDuration && m_entryDurColour == other.m_entryDurColour;
}

std::ostream& EntrySetLine::dump(std::ostream& os, int indent) const
{
    OmDump d("EntrySetLine", os, indent);
    return d.write();
}
