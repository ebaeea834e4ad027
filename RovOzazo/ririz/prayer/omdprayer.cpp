#include "omdprayer.h"

#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"

OmDPrayer::OmDPrayer() : m_journal(ZaZorad::C_JournalTag), m_events(ZaZorad::C_EventTag)
{
    register_omobject();
    add_containers();
}

OmDPrayer::OmDPrayer(const OmDPrayer& other)
    : OmDEntry(other), m_journal(ZaZorad::C_JournalTag), m_events(ZaZorad::C_EventTag)
{
    register_omobject();
    add_containers();
    m_prayerPerson = other.m_prayerPerson;
    m_prayerGroup = other.m_prayerGroup;
}

OmDPrayer& OmDPrayer::operator=(const OmDPrayer& other)
{
    OmDEntry::operator=(other);
    m_prayerPerson = other.m_prayerPerson;
    m_prayerGroup = other.m_prayerGroup;
    return *this;
}

void OmDPrayer::add_containers()
{
    add_container(m_journal);
    add_container(m_events);
}

bool OmDPrayer::operator==(const OmDPrayer& other) const
{
    return OmDEntry::operator==(other) && m_prayerPerson == other.m_prayerPerson &&
           m_prayerGroup == other.m_prayerGroup;
}

void OmDPrayer::register_omobject()
{
    register_objectname<OmDPrayer>("OmDPrayer");
}

int OmDPrayer::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayer>(out, from, "OmDPrayer");
}

int OmDPrayer::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version)
{
    // The prayer module settles the full record; these two fields are what
    // the person manager needs of it.
    OmSrlValue<int> person(m_prayerPerson, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, "person", person));
    OmSrlValue<int> group(m_prayerGroup, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, "group", group));
    OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
    return OmErrC_ok;
}

int OmDPrayer::remap_id(int old_id, int new_id)
{
    if (m_prayerPerson == old_id || m_prayerGroup == old_id) {
        m_prayerPerson = m_prayerPerson == old_id ? new_id : m_prayerPerson;
        m_prayerGroup = m_prayerGroup == old_id ? new_id : m_prayerGroup;
        mark_changed(OM_CHANGELOC, true);
    }
    return OmDEntry::remap_id(old_id, new_id);
}

void OmDPrayer::add_referenced_ids(std::vector<int>& ids) const
{
    OmDEntry::add_referenced_ids(ids);
    ids.push_back(m_prayerPerson);
    ids.push_back(m_prayerGroup);
}

void OmDPrayer::set_person(int id)
{
    set_value(m_prayerPerson, id, OM_CHANGELOC, true);
}

void OmDPrayer::set_prayergroup(int id)
{
    set_value(m_prayerGroup, id, OM_CHANGELOC, true);
}
