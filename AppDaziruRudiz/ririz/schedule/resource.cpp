/*
 * Works out when a person can work and keeps the result beside the calendar and employment dates
 * it came from. allocate_times narrows the window to the employment dates and has the calendar
 * fill the available time and the work-day list. Changing the calendar or the dates recomputes
 * nothing: the earlier results stay until the next allocation. A stamp is renewed when the results
 * may have changed, so whoever remembers it can tell whether derived data is still current.
 */
#include "resource.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "resourcecalendar.h"
#include "workdaylist.h"

#include <atomic>
#include <ostream>

const std::string Resource::C_UnknownResourceName = "<Unknown>";
const std::string Resource::C_ParentResourceName = "<Parent>";
const std::string Resource::C_UnassignedResourceName = "<Unassigned>";

namespace
{
// Shared by every resource, so a stamp never repeats, even for a resource
// made where another was freed.
std::uint64_t next_avail_stamp()
{
    // Atomic, so two threads cannot draw the same stamp. The first one given out is 1, so a caller
    // may use 0 for "nothing seen yet".
    static std::atomic<std::uint64_t> stamps{0};
    return ++stamps;
}
} // namespace

// The stamp stands for the available time and the work-day list together, so code that changes
// either must renew it. Everything sits in one block so that take_worked_out can hand it over by
// exchanging pointers. A blank start or end date means employment is open on that side.
struct Resource::Impl {
    OmDate m_startDate = OmDate::C_Blank;
    OmDate m_endDate = OmDate::C_Blank;
    ResourceCalendar m_calendar;
    OmDateSetGroup m_availTime;
    WorkDayList m_workdayList;
    std::uint64_t m_availStamp = next_avail_stamp();
};

Resource::Resource() : impl(std::make_unique<Impl>())
{
    set_defaults(false);
}

Resource::Resource(const Resource& other)
    : OmDPerson(other), OmDBUser(other), impl(std::make_unique<Impl>())
{
    set_defaults(false);
    *this = other;
}

Resource& Resource::operator=(const Resource& other)
{
    if (this != &other) {
        OmDPerson::operator=(other);
        OmDBUser::operator=(other);
        impl->m_startDate = other.impl->m_startDate;
        impl->m_endDate = other.impl->m_endDate;
        impl->m_calendar = other.impl->m_calendar;
        impl->m_availTime = other.impl->m_availTime;
        // The work-day list is not copied: a copy is allocated on its own.
        impl->m_workdayList.set_defaults(true);
        // A new stamp, not the other's: the copy has the same available time but an empty work-day
        // list, so the other's stamp would stand for different results. The list stays empty until
        // allocate_times runs on the copy.
        impl->m_availStamp = next_avail_stamp();
    }
    return *this;
}

Resource::~Resource() = default;

bool Resource::operator==(const Resource& other) const
{
    // The work-day list and the stamp are left out, so two resources allocated separately still
    // compare equal when their user name, dates, calendar and available time agree.
    return get_username() == other.get_username() && impl->m_startDate == other.impl->m_startDate &&
           impl->m_endDate == other.impl->m_endDate && impl->m_calendar == other.impl->m_calendar &&
           impl->m_availTime == other.impl->m_availTime;
}

void Resource::set_defaults(bool full)
{
    if (full) {
        OmDPerson::set_defaults(true);
        OmDBUser::set_defaults(true);
    }
    impl->m_startDate = OmDate::C_Blank;
    impl->m_endDate = OmDate::C_Blank;
    impl->m_calendar.set_defaults(false);
    impl->m_availTime.set_defaults(true);
    impl->m_workdayList.set_defaults(true);
    impl->m_availStamp = next_avail_stamp();
    register_omobject();
}

void Resource::register_omobject()
{
    register_objectname<Resource>("Resource");
}

int Resource::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Resource>(out, from, "Resource");
}

const OmDate& Resource::get_startdate() const
{
    return impl->m_startDate;
}

void Resource::set_startdate(const OmDate& date)
{
    impl->m_startDate = date;
}

const OmDate& Resource::get_enddate() const
{
    return impl->m_endDate;
}

void Resource::set_enddate(const OmDate& date)
{
    impl->m_endDate = date;
}

bool Resource::has_started(const OmDate& date, const OmDuration& margin) const
{
    if (!impl->m_startDate.is_ok()) {
        return true;
    }
    // With a start on the 10th and a margin of two days, the 8th counts as started (8 + 2 is not
    // before 10) and the 7th does not.
    return !(date + margin < impl->m_startDate);
}

bool Resource::still_working(const OmDate& date, const OmDuration& margin) const
{
    if (!impl->m_endDate.is_ok()) {
        return true;
    }
    // With an end on the 20th and a margin of two days, the 22nd still counts as working and the
    // 23rd does not.
    return !(date - margin > impl->m_endDate);
}

const ResourceCalendar& Resource::get_calendar() const
{
    return impl->m_calendar;
}

ResourceCalendar& Resource::edit_calendar()
{
    // Marked as the reference is handed out, since later edits through it cannot be seen here. The
    // stamp stays as it is, because the available time does not change until the next allocation.
    mark_changed(OM_CHANGELOC, true);
    return impl->m_calendar;
}

int Resource::allocate_times(const OmDate& start, const OmDate& end,
                             const ResourceCalendar& defaults, const Zizev& ririz,
                             const CalendarDays* days)
{
    // The later start and the earlier end win: a window of 1 to 31 March for someone employed from
    // 10 March is worked out from the 10th to the 31st.
    OmDate from = start;
    if (impl->m_startDate.is_ok() && impl->m_startDate > from) {
        from = impl->m_startDate;
    }
    OmDate to = end;
    if (impl->m_endDate.is_ok() && impl->m_endDate < to) {
        to = impl->m_endDate;
    }
    // Renewed before either way out, so an allocation that fails halfway also leaves a new stamp
    // on whatever it wrote.
    impl->m_availStamp = next_avail_stamp();
    // The window lies wholly outside the employment dates. Both results are emptied, or time from
    // an earlier window would remain; having no time is a success, not an error.
    if (from > to) {
        impl->m_availTime.set_defaults(true);
        impl->m_workdayList.set_defaults(true);
        return OmErrC_ok;
    }
    OM_PROPAGATE(impl->m_calendar.allocate_times(from, to, get_id(), impl->m_availTime,
                                                 impl->m_workdayList, defaults, ririz, days));
    return OmErrC_ok;
}

void Resource::take_worked_out(OmDBObject& before)
{
    // The cast gives null for another kind of stored object, and this resource then keeps its own
    // results. The same happens when a date or the calendar differs, as the old results were
    // worked out from other input.
    auto* was = dynamic_cast<Resource*>(&before);
    if (was == nullptr || !(impl->m_startDate == was->impl->m_startDate) ||
        !(impl->m_endDate == was->impl->m_endDate) ||
        !(impl->m_calendar == was->impl->m_calendar)) {
        return;
    }
    // All else the two hold is the same; the stamp goes with the time it
    // stands for.
    std::swap(impl, was->impl);
}

const OmDateSetGroup& Resource::get_avail_time() const
{
    return impl->m_availTime;
}

OmDateSetGroup& Resource::edit_avail_time()
{
    // The stamp moves when the reference is given out, not when it is written through, so fetch
    // the reference again for each round of edits.
    impl->m_availStamp = next_avail_stamp();
    return impl->m_availTime;
}

std::uint64_t Resource::get_avail_stamp() const
{
    return impl->m_availStamp;
}

const WorkDayList& Resource::get_workday_list() const
{
    return impl->m_workdayList;
}

WorkDayList& Resource::edit_workday_list()
{
    impl->m_availStamp = next_avail_stamp();
    return impl->m_workdayList;
}

int Resource::detailed_query(const OmDateSlot&, OmCalendar&) const
{
    return OmErrC_ok;
}

bool Resource::compare_name(const Resource& a, const Resource& b)
{
    return a.get_username().compare(b.get_username()) >= 0;
}

std::ostream& Resource::dump(std::ostream& os, int indent) const
{
    OmDump d("Resource", os, indent);
    d.add("impl->m_startDate", impl->m_startDate);
    d.add("impl->m_endDate", impl->m_endDate);
    d.write_heading("impl->m_calendar");
    impl->m_calendar.dump(os, indent + 1);
    d.write_heading("Base Class");
    OmDPerson::dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmDBUser::dump(os, indent + 1);
}

int Resource::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // The available time and work days are not part of the record: after reading, allocate_times
    // must run to work them out.
    OmSrlValue<OmDate> start(impl->m_startDate);
    OM_PROPAGATE(serialise_value(in, out, tag, "start", start));
    OmSrlValue<OmDate> end(impl->m_endDate);
    OM_PROPAGATE(serialise_value(in, out, tag, "end", end));
    OmSrlObject<ResourceCalendar> calendar(impl->m_calendar, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "calendar", calendar));
    std::string user;
    make_ctag(tag, "U", user);
    OM_PROPAGATE(OmDBUser::serialise_data(*this, in, out, user, version));
    // The person part's own record is not kept: only the stored-object base.
    const bool old = version <= 9;
    OM_PROPAGATE(OmDBObject::serialise(in, out, old ? "D" : "d", version));
    if (in != nullptr && old) {
        OM_PROPAGATE(remap_container("R", ZaZorad::C_ResourceTag));
    }
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const Resource& resource)
{
    return resource.dump(os, 0);
}
