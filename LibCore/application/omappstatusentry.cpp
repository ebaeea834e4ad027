#include "omappstatusentry.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

OmAppStatusEntry::OmAppStatusEntry()
{
    set_defaults(true);
}

OmAppStatusEntry::OmAppStatusEntry(const std::string& text, double percentage, int delay)
{
    set_defaults(true);
    m_status = text;
    m_percentage = percentage;
    m_showTime = OmDateUtils::unow() + OmDuration(0, 0, delay);
}

OmAppStatusEntry::OmAppStatusEntry(const OmAppStatusEntry& other)
{
    set_defaults(true);
    *this = other;
}

OmAppStatusEntry& OmAppStatusEntry::operator=(const OmAppStatusEntry& other)
{
    m_status = other.m_status;
    m_percentage = other.m_percentage;
    return *this;
}

OmAppStatusEntry::~OmAppStatusEntry() = default;

bool OmAppStatusEntry::operator==(const OmAppStatusEntry& other) const
{
    return m_status == other.m_status && m_percentage == other.m_percentage;
}

void OmAppStatusEntry::set_defaults(bool)
{
    m_status.clear();
    m_percentage = 0.0;
}

std::ostream& OmAppStatusEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmAppStatusEntry", os, indent);
    d.add_entry("m_status", m_status);
    d.add("m_percentage", m_percentage);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmAppStatusEntry& entry)
{
    return entry.dump(os, 0);
}
