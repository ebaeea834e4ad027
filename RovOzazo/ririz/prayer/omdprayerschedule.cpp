#include "omdprayerschedule.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"

#include <ostream>

OmDPrayerSchedule::OmDPrayerSchedule()
{
    set_defaults(false);
}

OmDPrayerSchedule::OmDPrayerSchedule(const OmDPrayerSchedule& other)
    : OmObject(other), OmRepeatConfig(other)
{
    set_defaults(false);
    *this = other;
}

OmDPrayerSchedule& OmDPrayerSchedule::operator=(const OmDPrayerSchedule& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_urgency = other.m_urgency;
        m_decrement = other.m_decrement;
        m_event = other.m_event;
        m_repeat = other.m_repeat;
        m_repeat.initialise(this);
        m_next = other.m_next;
    }
    return *this;
}

OmDPrayerSchedule::~OmDPrayerSchedule() = default;

bool OmDPrayerSchedule::operator==(const OmDPrayerSchedule& other) const
{
    return OmObject::operator==(other) && m_urgency == other.m_urgency &&
           m_decrement == other.m_decrement && m_event == other.m_event &&
           m_repeat == other.m_repeat;
}

void OmDPrayerSchedule::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_urgency = 5.0;
    m_decrement = 0.0;
    m_event = false;
    m_next = OmDate::C_Blank;
    register_omobject();
    OmSrlRepeatRule::reset(m_repeat, *this);
}

void OmDPrayerSchedule::register_omobject()
{
    // The first name of older files is registered with the library.
    register_objectname<OmDPrayerSchedule>("OmDPrayerSchedule");
}

int OmDPrayerSchedule::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayerSchedule>(out, from, "OmDPrayerSchedule");
}

std::ostream& OmDPrayerSchedule::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerSchedule", os, indent);
    d.add("m_urgency", m_urgency);
    d.add("m_decrement", m_decrement);
    d.add("m_event", m_event);
    d.add("m_repeat", m_repeat);
    d.add("m_next", m_next);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerSchedule& schedule)
{
    return schedule.dump(os, 0);
}

int OmDPrayerSchedule::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                 int version)
{
    // The prayer module settles these field names when it is built in full;
    // until then the schedule writes its fields under these.
    OmSrlValue<double> urgency(m_urgency, 5.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "urgency", urgency));
    OmSrlValue<double> decrement(m_decrement, 0.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "decrement", decrement));
    OmSrlValue<bool> event(m_event, false, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "event", event));
    OmSrlRepeatRule repeat(m_repeat, *this);
    OM_PROPAGATE(serialise_value(in, out, tag, "repeat", repeat));
    OmSrlValue<OmDate> next(m_next, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "next", next));
    if (in != nullptr) {
        OM_PROPAGATE(repeat.finish_read());
    }
    return OmErrC_ok;
}
