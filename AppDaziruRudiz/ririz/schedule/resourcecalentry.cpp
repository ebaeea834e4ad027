/*
 * Keeps the state of one calendar exception and moves it between memory, a stream and a dump. Both
 * constructors go through set_defaults, so the weekday flags exist before anything reads or copies
 * them. serialise may replace the flags by a list of another length, and the two weekday accessors
 * are written to cope with that.
 */
#include "resourcecalentry.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

ResourceCalEntry::ResourceCalEntry()
{
    set_defaults(false);
}

ResourceCalEntry::ResourceCalEntry(const ResourceCalEntry& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

ResourceCalEntry& ResourceCalEntry::operator=(const ResourceCalEntry& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_date = other.m_date;
        m_dayType = other.m_dayType;
        m_dayApplic = other.m_dayApplic;
        m_comment = other.m_comment;
    }
    return *this;
}

ResourceCalEntry::~ResourceCalEntry() = default;

bool ResourceCalEntry::operator==(const ResourceCalEntry& other) const
{
    return OmObject::operator==(other) && m_date == other.m_date && m_dayType == other.m_dayType &&
           m_dayApplic == other.m_dayApplic && m_comment == other.m_comment;
}

void ResourceCalEntry::set_defaults(bool full)
{
    // The constructors pass false because their base part has just been built; true resets the
    // base as well.
    if (full) {
        OmObject::set_defaults(true);
    }
    m_date = OmDateSlot::C_Blank;
    m_dayType = -1;
    // One flag for each weekday 0 to 6, all on, so a new entry applies to its whole date range
    // until a day is switched off.
    m_dayApplic.assign(7, true);
    m_comment.clear();
    // During construction this virtual call stays in this class, so the object is registered under
    // this class's name.
    register_omobject();
}

void ResourceCalEntry::register_omobject()
{
    register_objectname<ResourceCalEntry>("ResourceCalEntry");
}

int ResourceCalEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<ResourceCalEntry>(out, from, "ResourceCalEntry");
}

void ResourceCalEntry::set_date(const OmDateSlot& slot)
{
    // Only the two ends are taken over; the rest of the passed slot is left behind.
    m_date = OmDateSlot(slot.m_start, slot.m_end);
}

bool ResourceCalEntry::get_day_applic(int weekday) const
{
    // The size test covers a flag list that was read in short: with five flags held, weekday 6
    // answers true.
    if (weekday < 0 || weekday > 6 || weekday >= static_cast<int>(m_dayApplic.size())) {
        return true;
    }
    return m_dayApplic[static_cast<std::size_t>(weekday)];
}

void ResourceCalEntry::set_day_applic(int weekday, bool on)
{
    // Missing days are filled with true, the value get_day_applic gives for them, so growing the
    // list changes no answer but the one set below.
    while (m_dayApplic.size() < 7) {
        m_dayApplic.push_back(true);
    }
    if (weekday >= 0 && weekday <= 6) {
        m_dayApplic[static_cast<std::size_t>(weekday)] = on;
    }
}

bool ResourceCalEntry::compare_start(const ResourceCalEntry& a, const ResourceCalEntry& b)
{
    // Strictly later, so two entries with the same start give false both ways round.
    return a.m_date.m_start > b.m_date.m_start;
}

std::ostream& ResourceCalEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourceCalEntry", os, indent);
    d.write_heading("m_date");
    m_date.dump(os, indent + 1);
    d.add("m_dayType", m_dayType);
    for (std::size_t i = 0; i < m_dayApplic.size(); ++i) {
        d.add("m_dayApplic", static_cast<bool>(m_dayApplic[i]), static_cast<int>(i));
    }
    d.add("m_comment", m_comment);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int ResourceCalEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                int version)
{
    // One routine serves both directions, so the order of the fields here is the order in the
    // stream: a field moved or added must suit data already written.
    OmSrlValue<OmDateSlot> date(m_date);
    OM_PROPAGATE(serialise_value(in, out, tag, "date", date));
    OmSrlValue<int> daytype(m_dayType);
    OM_PROPAGATE(serialise_value(in, out, tag, "dayType", daytype));
    // Flags go through ints: a vector of bool hands out no references.
    std::vector<int> flags(m_dayApplic.begin(), m_dayApplic.end());
    OmSrlValueVector<int> applic(flags);
    OM_PROPAGATE(serialise_value(in, out, tag, "dayApplic", applic));
    if (in != nullptr) {
        // The list takes the length that was read, and each number other than zero becomes true.
        // When writing, the flags have not changed and nothing is copied back.
        m_dayApplic.assign(flags.begin(), flags.end());
    }
    OM_PROPAGATE(serialise_string(in, out, tag, "comment", m_comment, false));
    return OmObject::serialise(in, out, "OmObject", version);
}

std::ostream& operator<<(std::ostream& os, const ResourceCalEntry& entry)
{
    return entry.dump(os, 0);
}
