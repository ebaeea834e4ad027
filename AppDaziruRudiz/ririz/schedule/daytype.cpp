/*
 * Holds the time slices of a kind of day, with optional links to other day types by weekday, and
 * turns the slices into dated slots for a resource. add_entry and validate put the slices in order
 * of start, which the overlap check depends on. The links are only stored and reported here;
 * populate does not follow them, so its caller must first arrive at the day type whose slices are
 * meant.
 */
#include "daytype.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "resourcecalendar.h"
#include "timetype.h"
#include "workdaylist.h"

#include <algorithm>
#include <ostream>

const std::string DayType::C_WorkDay = "Standard Work Day";
const std::string DayType::C_Weekend = "Weekend";
const std::string DayType::C_PublicHol = "Public Holiday";
const std::string DayType::C_Leave = "On Leave";

DayType::DayType()
{
    set_defaults(false);
}

DayType::DayType(const DayType& other) : OmObject(other)
{
    // operator= does not register the object, so the copy goes through set_defaults first, as a
    // new one does.
    set_defaults(false);
    *this = other;
}

DayType& DayType::operator=(const DayType& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_id = other.m_id;
        m_name = other.m_name;
        m_entry = other.m_entry; // copies every slice
        m_reference = other.m_reference;
    }
    return *this;
}

DayType::~DayType() = default;

bool DayType::operator==(const DayType& other) const
{
    return OmObject::operator==(other) && m_id == other.m_id && m_name == other.m_name &&
           m_entry == other.m_entry && m_reference == other.m_reference;
}

void DayType::set_defaults(bool full)
{
    // The constructors pass false because the base has just set itself up; in the copy constructor
    // a full reset would clear what the base copied.
    if (full) {
        OmObject::set_defaults(true);
    }
    m_id = -1;
    m_name.clear();
    m_entry.clear();
    m_reference.clear();
    register_omobject();
}

void DayType::register_omobject()
{
    register_objectname<DayType>("DayType");
}

int DayType::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<DayType>(out, from, "DayType");
}

DayTypeEntry* DayType::get_entry_by_index(int index) const
{
    return index >= 0 && index < m_entry.size() ? m_entry[index] : nullptr;
}

int DayType::add_entry(DayTypeEntry* entry)
{
    OM_PROPAGATE(m_entry.push_back(entry));
    // Sorting may put the new slice ahead of others, so indexes taken before the call can point
    // elsewhere: 08:00 added to a list starting at 13:00 becomes index 0.
    return sort();
}

int DayType::delete_entry(int index)
{
    if (index < 0 || index >= m_entry.size()) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Index %d is out of range.", index);
    }
    return m_entry.remove(index);
}

int DayType::sort()
{
    if (m_entry.size() < 2) {
        return OmErrC_ok;
    }
    return m_entry.sort([](DayTypeEntry& a, DayTypeEntry& b) {
        return static_cast<int>(DayTypeEntry::compare_start(a, b));
    });
}

bool DayType::validate(std::string& message)
{
    // Changes the object: the slices stay sorted afterwards, and the numbers in the message count
    // from 1 in that order. With 09:00 to 12:00 and 11:30 to 13:00, 43200 is greater than 41400,
    // so slot 1 overlaps slot 2. Slices that merely touch, one ending at 12:00 and the next
    // starting then, pass. The message is written only on failure.
    sort();
    for (int k = 1; k < m_entry.size(); ++k) {
        const DayTypeEntry* a = m_entry[k - 1];
        const DayTypeEntry* b = m_entry[k];
        if (a != nullptr && b != nullptr && a->get_end() > b->get_start()) {
            message = "Time slot " + std::to_string(k) + " overlaps time slot " +
                      std::to_string(k + 1) + ".";
            return false;
        }
    }
    return true;
}

OmDuration DayType::total_for_timetype(int timetype) const
{
    OmDuration total;
    for (const DayTypeEntry* e : m_entry) {
        if (e != nullptr && e->get_timetype() == timetype) {
            total += e->get_duration();
        }
    }
    return total;
}

namespace
{
// The moment a time of day is reached on the day, by the clock on the wall:
// on a day whose clocks change, 09:00 is still 09:00.
OmDate at_time_of_day(const OmDate& midnight, const OmDateDetails& day, int seconds)
{
    // CalendarDays::moment reckons the same way; change both together, or kept days and populated
    // ones will disagree about when a slice begins.
    const int zone = omlocale()->get_timezone();
    if (zone == 0) {
        return midnight + OmDuration(seconds); // Greenwich: the clocks never change
    }
    OmDateDetails at(day);
    at.m_hour = 0;
    at.m_minute = 0;
    at.m_second = seconds;
    at.m_micro = 0;
    return at.get_date(zone);
}
} // namespace

int DayType::populate(const Zizev& ririz, const OmDate& day, const OmDateDetails& details,
                      int resource, OmDateSetGroup& group, WorkDayList& workdays) const
{
    // The day goes in under -1 before any slice is looked at, so a day type without usable slices
    // still enters its day.
    workdays.add_entry(details, -1);
    for (const DayTypeEntry* e : m_entry) {
        if (e == nullptr) {
            continue;
        }
        const TimeType* type = ririz.get_timetype_by_id(e->get_timetype());
        if (type == nullptr) {
            continue;
        }
        const OmDateSlot slot(at_time_of_day(day, details, e->get_start()),
                              at_time_of_day(day, details, e->get_end()), true);
        // An error ends the method here with the earlier slices and work day entries left in
        // place; a caller that goes on must discard them itself.
        OM_PROPAGATE(group.add(slot, resource, type->get_name(), true));
        workdays.add_entry(details, e->get_timetype());
    }
    return OmErrC_ok;
}

void DayType::enable_references(bool on, const ResourceCalendar& calendar)
{
    // The old links go in either case, so switching on again replaces links made through
    // set_reference with the calendar's standard days, -1 where a weekday has none.
    m_reference.clear();
    if (!on) {
        return;
    }
    for (int w = 0; w < 7; ++w) {
        const DayType* standard = calendar.get_standard_day(w);
        m_reference.push_back(standard != nullptr ? standard->get_id() : -1);
    }
}

void DayType::set_reference(int weekday, int daytype)
{
    // Fills the list up to seven first, so a weekday can be set in any order: weekday 2 on an
    // empty list gives -1, -1, the id, then four times -1.
    while (m_reference.size() < 7) {
        m_reference.push_back(-1);
    }
    if (weekday >= 0 && weekday <= 6) {
        m_reference[static_cast<std::size_t>(weekday)] = daytype;
    }
}

int DayType::get_reference(int weekday) const
{
    // Tests against the list's real length, so a day type without links answers -1 for every
    // weekday.
    if (weekday < 0 || weekday >= static_cast<int>(m_reference.size())) {
        return -1;
    }
    return m_reference[static_cast<std::size_t>(weekday)];
}

bool DayType::daytype_is_used(const DayType& other) const
{
    // Finds direct links only; a day type reached through another one is not reported.
    return std::find(m_reference.begin(), m_reference.end(), other.m_id) != m_reference.end();
}

int DayType::import(const DayType& other)
{
    // The id and name stay as they are, so links that other day types hold to this one by id still
    // lead here.
    m_entry = other.m_entry;
    m_reference = other.m_reference;
    return OmErrC_ok;
}

bool DayType::compare_name(const DayType& a, const DayType& b)
{
    // True when a comes after b, the reverse of a less-than: as the predicate of a standard sort
    // it gives descending names.
    return a.m_name.compare(b.m_name) > 0;
}

std::ostream& DayType::dump(std::ostream& os, int indent) const
{
    OmDump d("DayType", os, indent);
    d.add("m_id", m_id);
    d.add("m_name", m_name);
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry");
        if (m_entry[i] != nullptr) {
            m_entry[i]->dump(os, indent + 1);
        }
    }
    for (std::size_t i = 0; i < m_reference.size(); ++i) {
        d.add("m_reference", m_reference[i], static_cast<int>(i));
    }
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int DayType::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // The same calls serve reading and writing, so a field added here takes part in both. Slices
    // read in are not sorted here; add_entry or validate does that later.
    OmSrlValue<int> id(m_id);
    OM_PROPAGATE(serialise_value(in, out, tag, "id", id));
    OM_PROPAGATE(serialise_string(in, out, tag, "name", m_name, false));
    OmSrlObjectArray<DayTypeEntry> entries(m_entry, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "entry", entries));
    OmSrlValueVector<int> refs(m_reference);
    OM_PROPAGATE(serialise_value(in, out, tag, "ref", refs));
    return OmObject::serialise(in, out, "OmObject", version);
}

std::ostream& operator<<(std::ostream& os, const DayType& daytype)
{
    return daytype.dump(os, 0);
}
