#include "omdevent.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "omsrlrepeatrule.h"

#include <ostream>

// The rule starts as the blank one of this kind (its capability is a
// constant), so only the class is registered: the reset in set_defaults
// would compare the whole rule to find nothing to change.
OmDEvent::OmDEvent() : m_repeat(OmSrlRepeatRule::blank(*this)), m_ruleAsMade(true)
{
    register_omobject();
}

OmDEvent::OmDEvent(const OmDEvent& other) : OmDEntry(other)
{
    set_defaults(false);
    *this = other;
}

OmDEvent& OmDEvent::operator=(const OmDEvent& other)
{
    if (this != &other) {
        OmDEntry::operator=(other);
        m_ruleAsMade = false;
        m_repeat = other.m_repeat;
        m_repeat.initialise(this);
    }
    return *this;
}

OmDEvent::~OmDEvent() = default;

bool OmDEvent::operator==(const OmDEvent& other) const
{
    return OmDEntry::operator==(other) && m_repeat == other.m_repeat;
}

void OmDEvent::set_defaults(bool full)
{
    if (full) {
        OmDEntry::set_defaults(true);
    }
    register_omobject();
    m_ruleAsMade = false;
    OmSrlRepeatRule::reset(m_repeat, *this);
}

void OmDEvent::register_omobject()
{
    register_objectname<OmDEvent>("OmDEvent");
}

int OmDEvent::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDEvent>(out, from, "OmDEvent");
}

int OmDEvent::get_capability() const
{
    return static_cast<int>(
        OmDateRepeat::encode_capability(OmDateRepeat::Range_StartEnd, OmDateRepeat::Level_Time));
}

std::ostream& OmDEvent::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEvent", os, indent);
    d.write_heading("m_repeat");
    m_repeat.dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDEvent& event)
{
    return event.dump(os, 0);
}

int OmDEvent::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version)
{
    const bool as_made = m_ruleAsMade;
    if (in != nullptr) {
        m_ruleAsMade = false;
    }
    OmSrlRepeatRule rule(m_repeat, *this);
    const int r = serialise_value(in, out, prefix, "rp", rule);
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    OM_PROPAGATE(OmDEntry::serialise(in, out, "E", version));
    if (in != nullptr) {
        OM_PROPAGATE(rule.finish_read(as_made));
    }
    return OmErrC_ok;
}

int OmDEvent::mark_complete(const OmDate& when)
{
    OM_PROPAGATE(OmDEntry::mark_complete(when));
    m_ruleAsMade = false;
    if (!m_repeat.is_repeating()) {
        return OmErrC_ok;
    }
    const OmDateSlot kept = m_time.orig;
    m_repeat.invalidate();
    const OmDate next = m_repeat.next_date(when, this);
    if (next.is_ok()) {
        // The next occurrence keeps the event's own length; an event without
        // a real slot takes the slot its rule gives for that date.
        OmDateSlot slot;
        if (kept.is_ok()) {
            slot = OmDateSlot(next, next + (kept.m_end - kept.m_start), true);
        } else {
            slot = m_repeat.generate_slot(OmDate::C_Blank, next, OmDate::C_Blank, this);
        }
        set_time(slot);
        m_duration.orig.set_completion(0.0);
    }
    return OmErrC_ok;
}

bool OmDEvent::is_acknowleged() const
{
    return is_acknowleged_at(OmDateUtils::now());
}

bool OmDEvent::is_acknowleged_at(const OmDate& now) const
{
    const OmDate& start = m_time.orig.m_start;
    const OmDate& end = m_time.orig.m_end;
    if (!start.is_ok()) {
        return true;
    }
    // The reminder points run from the start of the day before the start's
    // day to the start itself. Once the start is reached every point is, and
    // the latest of them is the start; long before it none is, and the start
    // of the day need not be worked out.
    if (now >= start) {
        if (!m_ackTime.is_ok() || m_ackTime < start) {
            return false;
        }
        // Three days of time reach past every point below.
    } else if (now >= start - OmDuration(3 * std::int64_t(OmDate::C_DaySecs))) {
        const OmDate day = OmDateUtils::start_day(start);
        const OmDate points[4] = {OmWallClock::add_days(day, -1), day,
                                  start - OmDuration(OmDate::C_HourSecs), start};
        for (const OmDate& point : points) {
            if (now >= point && (!m_ackTime.is_ok() || m_ackTime < point)) {
                return false;
            }
        }
    }
    // A blank end sorts after every date, so "now at or after the end" is
    // asked of real ends only.
    if (end.is_ok() && now >= end) {
        return false;
    }
    if (now > start && !end.is_ok()) {
        return false;
    }
    return true;
}

bool OmDEvent::has_passed() const
{
    const OmDate now = OmDateUtils::now();
    if (m_time.orig.m_end.is_ok()) {
        return now > m_time.orig.m_end;
    }
    if (m_time.orig.m_start.is_ok()) {
        return now > m_time.orig.m_start;
    }
    return true;
}

bool OmDEvent::compare_date(const OmDEvent& a, const OmDEvent& b)
{
    return a.m_time.orig < b.m_time.orig;
}
