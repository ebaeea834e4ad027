/*
 * Resets and dumps one record row of the day page, whose values are filled by the constructor that
 * takes a record.
 */
#include "omdcalpageentry.h"

#include "LibCore/omdump.h"

#include <ostream>

OmDCalPageEntry::OmDCalPageEntry()
{
    set_defaults(true);
}

OmDCalPageEntry::~OmDCalPageEntry() = default;

// The argument has no effect. Both value lists must be emptied together, because the record
// constructor appends to them in step, one element per target.
void OmDCalPageEntry::set_defaults(bool)
{
    m_id = -1;
    m_name.clear();
    m_quantity.clear();
    m_planned = false;
    m_soon = false;
    m_total.clear();
    m_value.clear();
}

std::ostream& OmDCalPageEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizPageEntry", os, indent);
    d.add("m_id", m_id);
    d.add("m_name", m_name);
    d.add("m_quantity", m_quantity);
    d.add("m_planned", m_planned);
    d.add("m_soon", m_soon);
    for (std::size_t i = 0; i < m_total.size(); ++i) {
        d.add("m_total", m_total[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_value.size(); ++i) {
        d.add("m_value", m_value[i], static_cast<int>(i));
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDCalPageEntry& entry)
{
    return entry.dump(os, 0);
}
