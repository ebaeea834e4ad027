/*
 * Gives one working-time slice its value behaviour: defaults, copying, comparison, storage and
 * conversion to and from text. Both ends are whole seconds after midnight, so a slice belongs to
 * no date until a caller places it on one. The constructors and setters accept the ends in either
 * order; get_duration counts a reversed slice as no time.
 */
#include "daytypeentry.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

DayTypeEntry::DayTypeEntry()
{
    set_defaults(false);
}

DayTypeEntry::DayTypeEntry(int start, int end, int timetype, const std::string& comment)
    : m_start(start), m_end(end), m_timeType(timetype), m_comment(comment)
{
    // The initialiser list has already set every field, so just the registration that set_defaults
    // would do remains.
    register_omobject();
}

DayTypeEntry::DayTypeEntry(const DayTypeEntry& other) : OmObject(other)
{
    // Assignment makes no registration call of its own, so set_defaults does that before the
    // other's values replace the defaults.
    set_defaults(false);
    *this = other;
}

DayTypeEntry& DayTypeEntry::operator=(const DayTypeEntry& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_start = other.m_start;
        m_end = other.m_end;
        m_timeType = other.m_timeType;
        m_comment = other.m_comment;
    }
    return *this;
}

DayTypeEntry::~DayTypeEntry() = default;

bool DayTypeEntry::operator==(const DayTypeEntry& other) const
{
    return OmObject::operator==(other) && m_start == other.m_start && m_end == other.m_end &&
           m_timeType == other.m_timeType && m_comment == other.m_comment;
}

void DayTypeEntry::set_defaults(bool full)
{
    // The constructors pass false because their base part has just been built; true resets that
    // part as well.
    if (full) {
        OmObject::set_defaults(true);
    }
    m_start = 0;
    m_end = 0;
    m_timeType = -1;
    m_comment.clear();
    register_omobject();
}

void DayTypeEntry::register_omobject()
{
    register_objectname<DayTypeEntry>("DayTypeEntry");
}

int DayTypeEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<DayTypeEntry>(out, from, "DayTypeEntry");
}

OmDuration DayTypeEntry::get_duration() const
{
    // 32400 to 61200 gives 28800 seconds, eight hours; 61200 to 32400 gives 0 instead of a
    // negative span.
    return OmDuration(m_end > m_start ? m_end - m_start : 0);
}

std::string DayTypeEntry::offset_to_string(int seconds)
{
    return OmDuration(seconds).to_string(false);
}

int DayTypeEntry::string_to_offset(const std::string& text)
{
    OmDate time;
    OmDate midnight;
    time.from_string(text, nullptr, nullptr);
    // Midnight goes through the same parser as the text, so the two can be compared as dates.
    // "09:00" ends up as 32400.
    midnight.from_string("12AM", nullptr, nullptr);
    if (!time.is_ok() || !midnight.is_ok()) {
        return 0; // unreadable: the callers check the order of the two ends
    }
    if (time < midnight) {
        return 0;
    }
    // The hours and minutes the text names: the span from midnight is an
    // hour off on a day the clocks change, and a slice read on that day
    // would work an hour off on every day after.
    return static_cast<int>(OmWallClock::time_of_day(time).get_seconds());
}

bool DayTypeEntry::compare_start(const DayTypeEntry& a, const DayTypeEntry& b)
{
    // Equal starts give false both ways round, so neither slice counts as being after the other.
    return a.m_start > b.m_start;
}

std::ostream& DayTypeEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("DayTypeEntry", os, indent);
    d.add("m_start", m_start);
    d.add("m_end", m_end);
    d.add("m_timeType", m_timeType);
    d.add("m_comment", m_comment);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int DayTypeEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    // One sequence serves reading and writing, so a changed field name or order changes the stored
    // format for both.
    OmSrlValue<int> start(m_start);
    OM_PROPAGATE(serialise_value(in, out, tag, "start", start));
    OmSrlValue<int> end(m_end);
    OM_PROPAGATE(serialise_value(in, out, tag, "end", end));
    OmSrlValue<int> type(m_timeType);
    OM_PROPAGATE(serialise_value(in, out, tag, "timeType", type));
    OM_PROPAGATE(serialise_string(in, out, tag, "comment", m_comment, false));
    return OmObject::serialise(in, out, "OmObject", version);
}

std::ostream& operator<<(std::ostream& os, const DayTypeEntry& entry)
{
    return entry.dump(os, 0);
}
