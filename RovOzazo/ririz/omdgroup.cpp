#include "omdgroup.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "zazorad.h"

#include <algorithm>
#include <ostream>

OmDGroup::OmDGroup()
{
    set_defaults(false);
}

OmDGroup::OmDGroup(const OmDGroup& other) : OmDEntry(other)
{
    set_defaults(false);
    *this = other;
}

OmDGroup& OmDGroup::operator=(const OmDGroup& other)
{
    if (this != &other) {
        OmDEntry::operator=(other);
        m_prayerGroup = other.m_prayerGroup;
        m_prayerType = other.m_prayerType;
        m_useSchedule = other.m_useSchedule;
        m_email = other.m_email;
        m_schedule = other.m_schedule;
    }
    return *this;
}

OmDGroup::~OmDGroup() = default;

bool OmDGroup::operator==(const OmDGroup& other) const
{
    return OmDEntry::operator==(other) && m_prayerGroup == other.m_prayerGroup &&
           m_prayerType == other.m_prayerType && m_email == other.m_email &&
           m_useSchedule == other.m_useSchedule && m_schedule == other.m_schedule;
}

void OmDGroup::set_defaults(bool full)
{
    if (full) {
        OmDEntry::set_defaults(true);
    }
    m_prayerGroup = true;
    m_prayerType = -1;
    m_useSchedule = true;
    m_email.clear();
    m_schedule.set_defaults(true);
    register_omobject();
}

void OmDGroup::register_omobject()
{
    // The first name of older files is registered with the library.
    register_objectname<OmDGroup>("OmDGroup");
}

int OmDGroup::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDGroup>(out, from, "OmDGroup");
}

std::ostream& OmDGroup::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerGroup", os, indent);
    d.add("m_prayerGroup", m_prayerGroup);
    d.add("m_prayerType", m_prayerType);
    d.add("m_useSchedule", m_useSchedule);
    for (std::size_t i = 0; i < m_email.size(); ++i) {
        d.add("m_email", m_email[i], static_cast<int>(i));
    }
    d.add("m_schedule", m_schedule);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDGroup& group)
{
    return group.dump(os, 0);
}

int OmDGroup::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version)
{
    const bool current = version >= 10;
    if (!current) {
        OM_PROPAGATE(serialise_string(in, out, prefix, "Name", m_summary, true));
    }
    // A stored group without the flag is not a prayer group, although a new
    // group is one: the reading default differs from the constructed one.
    OmSrlValue<bool> prayer_group(m_prayerGroup, false, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "pg" : "PG", prayer_group));
    OmSrlValue<int> prayer_type(m_prayerType, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "pt" : "prayerType", prayer_type));
    OmSrlValue<bool> use_schedule(m_useSchedule, true, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "us" : "useSchedule", use_schedule));
    OmSrlValueVector<int> email(m_email);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "e" : "email", email));
    OmSrlObject<OmDPrayerSchedule> schedule(m_schedule, version);
    OM_PROPAGATE(serialise_object(in, out, prefix, current ? "sc" : "schedule", schedule));
    if (current) {
        OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
    } else {
        OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
        if (in != nullptr) {
            remap_container("G", ZaZorad::C_GroupTag);
        }
    }
    return OmErrC_ok;
}

void OmDGroup::set_prayergroup(bool on)
{
    set_value(m_prayerGroup, on, OM_CHANGELOC, true);
}

void OmDGroup::set_useschedule(bool on)
{
    set_value(m_useSchedule, on, OM_CHANGELOC, true);
}

int OmDGroup::remap_id(int old_id, int new_id)
{
    const int r = OmDEntry::remap_id(old_id, new_id);
    bool changed = false;
    if (m_prayerType == old_id) {
        m_prayerType = new_id;
        changed = true;
    }
    if (std::find(m_email.begin(), m_email.end(), old_id) != m_email.end()) {
        std::replace(m_email.begin(), m_email.end(), old_id, new_id);
        changed = true;
    }
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
    return r;
}

void OmDGroup::add_referenced_ids(std::vector<int>& ids) const
{
    OmDEntry::add_referenced_ids(ids);
    ids.push_back(m_prayerType);
    ids.insert(ids.end(), m_email.begin(), m_email.end());
}

void OmDGroup::set_email(const std::vector<int>& ids)
{
    mark_changed(OM_CHANGELOC, true);
    m_email = ids;
}

OmDPrayerSchedule& OmDGroup::edit_schedule()
{
    mark_changed(OM_CHANGELOC, true);
    return m_schedule;
}
