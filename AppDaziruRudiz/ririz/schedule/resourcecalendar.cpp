/*
 * Turns a calendar's day types, weekly pattern and dated exceptions into the time slots of one
 * resource. The week and the exceptions refer to day types by id, so sorting the day types by name
 * breaks no link, though it does change their indexes. setup_defaults supplies the usual day types
 * and fills the weekdays still open. allocate_times then walks the days of a window, using day
 * data shared between resources where it fits, and cuts the result to the exact start and end.
 */
#include "resourcecalendar.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "calendardays.h"
#include "daytype.h"
#include "resourcecalentry.h"
#include "timetype.h"
#include "workdaylist.h"

#include <algorithm>
#include <ostream>
#include <vector>

struct ResourceCalendar::Impl {
    OmPtrArray<DayType> m_dayType;
    // One day type id per weekday, counted from 0; setup_defaults treats 0 and 6 as the weekend.
    // C_DefaultStdDay marks a weekday for which this calendar names no day type.
    std::vector<int> m_standardDay = std::vector<int>(7, C_DefaultStdDay);
    OmPtrArray<ResourceCalEntry> m_entry;
    bool m_defaultCreated = false;
};

ResourceCalendar::ResourceCalendar() : impl(std::make_unique<Impl>())
{
    set_defaults(false);
}

ResourceCalendar::ResourceCalendar(const ResourceCalendar& other)
    : OmObject(other), impl(std::make_unique<Impl>())
{
    set_defaults(false);
    *this = other;
}

ResourceCalendar& ResourceCalendar::operator=(const ResourceCalendar& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        impl->m_dayType = other.impl->m_dayType;
        impl->m_standardDay = other.impl->m_standardDay;
        impl->m_entry = other.impl->m_entry;
        impl->m_defaultCreated = other.impl->m_defaultCreated;
    }
    return *this;
}

ResourceCalendar::~ResourceCalendar() = default;

bool ResourceCalendar::operator==(const ResourceCalendar& other) const
{
    return OmObject::operator==(other) && impl->m_dayType == other.impl->m_dayType &&
           impl->m_standardDay == other.impl->m_standardDay &&
           impl->m_entry == other.impl->m_entry &&
           impl->m_defaultCreated == other.impl->m_defaultCreated;
}

void ResourceCalendar::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    impl->m_dayType.clear();
    // Assigning, rather than filling in place, also brings a week of another length back to seven
    // days.
    impl->m_standardDay.assign(7, C_DefaultStdDay);
    impl->m_entry.clear();
    impl->m_defaultCreated = false;
    register_omobject();
}

void ResourceCalendar::register_omobject()
{
    register_objectname<ResourceCalendar>("ResourceCalendar");
}

int ResourceCalendar::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<ResourceCalendar>(out, from, "ResourceCalendar");
}

// --- Day types -----------------------------------------------------------------

int ResourceCalendar::get_ndaytypes() const
{
    return impl->m_dayType.size();
}

DayType* ResourceCalendar::get_daytype_by_index(int index) const
{
    // An index out of range gives null, and an array slot may itself be null, so callers test the
    // result in either case.
    return index >= 0 && index < impl->m_dayType.size() ? impl->m_dayType[index] : nullptr;
}

DayType* ResourceCalendar::get_daytype_by_id(int id) const
{
    for (DayType* d : impl->m_dayType) {
        if (d != nullptr && d->get_id() == id) {
            return d;
        }
    }
    return nullptr;
}

DayType* ResourceCalendar::get_daytype_by_name(const std::string& name) const
{
    // The match is exact, including case. If two day types share a name, the first in the array is
    // returned.
    for (DayType* d : impl->m_dayType) {
        if (d != nullptr && d->get_name() == name) {
            return d;
        }
    }
    return nullptr;
}

int ResourceCalendar::add_daytype(DayType* daytype)
{
    OM_PROPAGATE(impl->m_dayType.push_back(daytype));
    // The new day type is already in the array, so its own id takes part in the search for the
    // highest. A fresh one (-1) joining ids 0, 1 and 4 gets 5; in an empty calendar it gets 0. If
    // 4 had been deleted, the next would get 2, so the highest id can be given out again.
    int top = -1;
    for (const DayType* d : impl->m_dayType) {
        if (d != nullptr) {
            top = std::max(top, d->get_id());
        }
    }
    daytype->set_id(top + 1);
    // Sorting moves the day types, so an index obtained before the call may now mean another one;
    // ids stay put.
    return sort_daytypes();
}

int ResourceCalendar::delete_daytype(int index)
{
    // No check of use is made here: ask daytype_is_used first. A weekday or exception keeps the id
    // of a deleted day type and would find nothing, or a later day type given the same id. An
    // index out of range is ignored and reported as success.
    if (index >= 0 && index < impl->m_dayType.size()) {
        return impl->m_dayType.remove(index);
    }
    return OmErrC_ok;
}

int ResourceCalendar::sort_daytypes()
{
    if (impl->m_dayType.size() < 2) {
        return OmErrC_ok;
    }
    return impl->m_dayType.sort(
        [](DayType& a, DayType& b) { return static_cast<int>(DayType::compare_name(a, b)); });
}

bool ResourceCalendar::daytype_is_used(const DayType& daytype) const
{
    // An id can be held in three places: the week, the dated exceptions and the weekday links of
    // other day types. A new place that stores one must be added here, or a day type in use would
    // be reported as free.
    const int id = daytype.get_id();
    if (std::find(impl->m_standardDay.begin(), impl->m_standardDay.end(), id) !=
        impl->m_standardDay.end()) {
        return true;
    }
    for (const ResourceCalEntry* e : impl->m_entry) {
        if (e != nullptr && e->get_daytype() == id) {
            return true;
        }
    }
    for (const DayType* d : impl->m_dayType) {
        if (d != nullptr && d->daytype_is_used(daytype)) {
            return true;
        }
    }
    return false;
}

bool ResourceCalendar::timetype_is_used(int timetype, std::string& name) const
{
    for (const DayType* d : impl->m_dayType) {
        if (d == nullptr) {
            continue;
        }
        // Links need no following: a linked day type belongs to this same calendar, so the outer
        // loop reaches it anyway. The name is written on a match alone and otherwise keeps the
        // caller's value.
        for (int i = 0; i < d->get_nentries(); ++i) {
            const DayTypeEntry* e = d->get_entry_by_index(i);
            if (e != nullptr && e->get_timetype() == timetype) {
                name = d->get_name();
                return true;
            }
        }
    }
    return false;
}

// --- Standard days -------------------------------------------------------------

DayType* ResourceCalendar::get_standard_day(int weekday) const
{
    if (weekday < 0 || weekday >= static_cast<int>(impl->m_standardDay.size())) {
        return nullptr;
    }
    const int id = impl->m_standardDay[static_cast<std::size_t>(weekday)];
    // Null covers three cases: a weekday out of range, one left at C_DefaultStdDay, and an id that
    // no day type here has. The caller cannot tell them apart.
    return id == C_DefaultStdDay ? nullptr : get_daytype_by_id(id);
}

void ResourceCalendar::set_standard_day(int weekday, int daytype)
{
    if (weekday >= 0 && weekday < static_cast<int>(impl->m_standardDay.size())) {
        // The id is stored without looking it up; an unknown one shows later as null from
        // get_standard_day. A weekday out of range is ignored.
        impl->m_standardDay[static_cast<std::size_t>(weekday)] = daytype;
    }
}

// --- Exceptions ----------------------------------------------------------------

int ResourceCalendar::get_nentries() const
{
    return impl->m_entry.size();
}

ResourceCalEntry* ResourceCalendar::get_entry_by_index(int index) const
{
    return index >= 0 && index < impl->m_entry.size() ? impl->m_entry[index] : nullptr;
}

int ResourceCalendar::add_entry(ResourceCalEntry* entry)
{
    OM_PROPAGATE(impl->m_entry.push_back(entry));
    // As with day types, the sort may move existing entries, so indexes held by the caller are out
    // of date afterwards.
    return sort_entries();
}

int ResourceCalendar::delete_entry(int index)
{
    return impl->m_entry.remove(index);
}

int ResourceCalendar::sort_entries()
{
    if (impl->m_entry.size() < 2) {
        return OmErrC_ok;
    }
    return impl->m_entry.sort([](ResourceCalEntry& a, ResourceCalEntry& b) {
        return static_cast<int>(ResourceCalEntry::compare_start(a, b));
    });
}

// --- Defaults ------------------------------------------------------------------

bool ResourceCalendar::default_created() const
{
    return impl->m_defaultCreated;
}

// Can run again on a calendar already set up: day types are looked up by name before being made,
// and weekdays already assigned are kept. A multi-user calendar that is not the default one gets
// just the leave type and keeps its weekdays open. The multi-user default gets work day, weekend
// and public holiday; a single-user calendar gets these and leave.
int ResourceCalendar::setup_defaults(bool is_default, bool multi_user, const TimeType& work)
{
    // Finds the day type or makes it. The pointer is set to a new day type after it has been
    // added, so it stays null when adding fails.
    auto ensure = [this](const std::string& name, DayType*& made) -> int {
        made = get_daytype_by_name(name);
        if (made != nullptr) {
            return OmErrC_ok;
        }
        auto* daytype = new DayType;
        daytype->set_name(name);
        const int r = add_daytype(daytype);
        if (isomwarn(r)) {
            delete daytype;
            return r;
        }
        made = daytype;
        return OmErrC_ok;
    };
    auto pad_week = [this] {
        // The loop over the week below indexes seven days, so a shorter week must be lengthened
        // first; days already present keep their value.
        while (impl->m_standardDay.size() < 7) {
            impl->m_standardDay.push_back(C_DefaultStdDay);
        }
    };
    DayType* leave = nullptr;
    if (multi_user && !is_default) {
        OM_PROPAGATE(ensure(DayType::C_Leave, leave));
        pad_week();
        impl->m_defaultCreated = true;
        return OmErrC_ok;
    }
    // Looked up before ensure so that a new work day can be told from an existing one. Only a new
    // one gets the slice from 32400 to 61200, 09:00 to 17:00; an existing one keeps its slices,
    // even if it has none.
    DayType* workday = get_daytype_by_name(DayType::C_WorkDay);
    if (workday == nullptr) {
        OM_PROPAGATE(ensure(DayType::C_WorkDay, workday));
        workday->add_entry(new DayTypeEntry(32400, 61200, work.get_id(), "Work Hours"));
    }
    DayType* weekend = nullptr;
    OM_PROPAGATE(ensure(DayType::C_Weekend, weekend));
    DayType* holiday = nullptr;
    OM_PROPAGATE(ensure(DayType::C_PublicHol, holiday));
    if (!multi_user) {
        OM_PROPAGATE(ensure(DayType::C_Leave, leave));
    }
    pad_week();
    for (int w = 0; w < 7; ++w) {
        // A reference, so the assignment writes into the week itself. With every day open, 0 and 6
        // become weekend and 1 to 5 work days; a day set earlier to some other type is passed
        // over.
        int& day = impl->m_standardDay[static_cast<std::size_t>(w)];
        if (day == C_DefaultStdDay) {
            day = (w == 0 || w == 6) ? weekend->get_id() : workday->get_id();
        }
    }
    impl->m_defaultCreated = true;
    return OmErrC_ok;
}

// --- Available time ------------------------------------------------------------

int ResourceCalendar::allocate_times(const OmDate& start, const OmDate& end, int resource,
                                     OmDateSetGroup& group, WorkDayList& workdays,
                                     const ResourceCalendar& defaults, const Zizev& ririz,
                                     const CalendarDays* shared) const
{
    // Both results are emptied before anything can fail, so an error never leaves time from an
    // earlier window behind.
    group.set_defaults(true);
    workdays.set_defaults(true);

    // Declared out here because shared may point into it until the end of the method; inside the
    // block below it would be destroyed too early.
    std::unique_ptr<CalendarDays> own_days;
    int first = -1;
    // Shared days are used when they were made for these defaults and this ririz and cover the
    // window. A negative first day means they do not fit, and the method then builds its own,
    // which begin at the start day, hence index 0.
    if (shared != nullptr && shared->serves(defaults, ririz)) {
        first = shared->first_day(start, end);
    }
    if (first < 0) {
        own_days = std::make_unique<CalendarDays>(start, end, defaults, ririz);
        shared = own_days.get();
        first = 0;
    }
    const CalendarDays& days = *shared;
    int stop = first;
    // Shared days may run on past the window, so the walk stops after the last day whose midnight
    // is not later than the end. A window ending exactly at midnight on the 12th still includes
    // the 12th; the last subtraction takes its time out again.
    while (stop < days.size() && !(days.day(stop).midnight > end)) {
        ++stop;
    }

    // The group's set of each time type name, once it has one.
    std::vector<OmDateSet*> sets;
    OM_PROPAGATE(days.walk(
        *this, defaults, first, stop, [&](int i, const CalendarDays::Slices& slices) -> int {
            // The day's slices, as DayType::populate adds them.
            workdays.add_day(days.day(i).details, slices.timetypes);
            // The number of names is read again for each day, as it may have grown during the
            // walk. Resizing keeps the pointers found so far and gives new names null.
            if (sets.size() < static_cast<std::size_t>(days.get_nnames())) {
                sets.resize(static_cast<std::size_t>(days.get_nnames()), nullptr);
            }
            for (const CalendarDays::Slices::Slice& s : slices.slices) {
                const OmDateSlot slot(days.moment(s.start, i), days.moment(s.end, i), true);
                OmDateSet*& set = sets[static_cast<std::size_t>(s.name)];
                // The first slot of a name goes through the group, which then has a set to fetch
                // for that name. Later slots go straight into that set.
                if (set == nullptr) {
                    OM_PROPAGATE(group.add(slot, resource, days.name(s.name), true));
                    set = group.get_dateset(days.name(s.name));
                } else {
                    set->bulk_add(slot, resource);
                }
            }
            return OmErrC_ok;
        }));
    // The slots went in as bulk additions, which must be finished before the subtractions work on
    // the sets.
    OM_PROPAGATE(group.finish_bulk_add());
    // Whole days were added, so the parts outside the window are cut off here. With a slice from
    // 09:00 to 17:00, a start at 13:00 leaves 13:00 to 17:00 on the first day. The work-day list
    // is not cut: a day that loses part of its time stays marked.
    OM_PROPAGATE(group.subtract(OmDateSlot(OmDateUtils::start_day(start), start, true)));
    OM_PROPAGATE(group.subtract(OmDateSlot(end, OmDateUtils::end_day(end), true)));
    return OmErrC_ok;
}

int ResourceCalendar::populate_calendar(OmCalendar& calendar) const
{
    for (const ResourceCalEntry* e : impl->m_entry) {
        if (e == nullptr) {
            continue;
        }
        const OmDateSlot& date = e->get_date();
        // Widened to whole days: an exception from noon on the 3rd to noon on the 5th is shown
        // from the start of the 3rd to the end of the 5th. The weekly pattern is not shown, just
        // these dated exceptions.
        const OmDateSlot time(OmDateUtils::start_day(date.m_start),
                              OmDateUtils::end_day(date.m_end));
        OM_PROPAGATE(calendar.add_entry(
            new OmCalendarEntry(OmId(-1, 0, -1), -1, -1, ":/LibGui/images/16/Calendar.png",
                                e->get_comment(), "", time, "Calendar", 3, 45, false)));
    }
    return OmErrC_ok;
}

// --- Record --------------------------------------------------------------------

std::ostream& ResourceCalendar::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourceCalendar", os, indent);
    for (int i = 0; i < impl->m_dayType.size(); ++i) {
        // The heading is written for a null slot too, so the numbers in the dump match the array
        // indexes.
        d.write_heading("impl->m_dayType", i);
        if (impl->m_dayType[i] != nullptr) {
            impl->m_dayType[i]->dump(os, indent + 1);
        }
    }
    for (std::size_t i = 0; i < impl->m_standardDay.size(); ++i) {
        d.add("impl->m_standardDay", impl->m_standardDay[i], static_cast<int>(i));
    }
    for (int i = 0; i < impl->m_entry.size(); ++i) {
        d.write_heading("impl->m_entry", i);
        if (impl->m_entry[i] != nullptr) {
            impl->m_entry[i]->dump(os, indent + 1);
        }
    }
    d.add("impl->m_defaultCreated", impl->m_defaultCreated);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int ResourceCalendar::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                int version)
{
    // The week is stored as a list, not as seven fixed fields, which is why the weekday methods
    // test its actual size and setup_defaults pads it.
    OmSrlValueVector<int> standard(impl->m_standardDay);
    OM_PROPAGATE(serialise_value(in, out, tag, "standardDay", standard));
    OmSrlObjectArray<DayType> daytypes(impl->m_dayType, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "dayType", daytypes));
    OmSrlObjectArray<ResourceCalEntry> entries(impl->m_entry, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "nonstandard", entries));
    OmSrlValue<bool> created(impl->m_defaultCreated);
    OM_PROPAGATE(serialise_value(in, out, tag, "defaultCreated", created));
    return OmObject::serialise(in, out, "OmObject", version);
}

std::ostream& operator<<(std::ostream& os, const ResourceCalendar& calendar)
{
    return calendar.dump(os, 0);
}
