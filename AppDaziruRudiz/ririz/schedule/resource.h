// A resource of a project: a person who does the work and a user of the
// project, found by its user name. It carries its employment dates, its own
// calendar, and the results of its last time allocation: the available time
// per time type name and the work-day list.
#pragma once

#include "LibDatabase/db/objects/omdbuser.h"
#include "RovOzazo/ririz/omdperson.h"
#include "workdaylist.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CalendarDays;
class OmCalendar;
class OmDate;
class OmDateSetGroup;
class OmDateSlot;
class OmDuration;
class ResourceCalendar;
class Zizev;

class Resource : public OmDPerson, public OmDBUser
{
public:
    Resource();
    Resource(const Resource& other);
    Resource& operator=(const Resource& other);
    ~Resource() override;

    bool operator==(const Resource& other) const;
    bool operator!=(const Resource& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool allow_children() const override { return false; }
    bool uses_spec() const override { return false; }
    std::string get_summary() const override { return get_username(); }
    // The available time and work days of the resource replaced, when its
    // calendar and employment dates are these.
    void take_worked_out(OmDBObject& before) override;

    const OmDate& get_startdate() const;
    void set_startdate(const OmDate& date);
    const OmDate& get_enddate() const;
    void set_enddate(const OmDate& date);
    // The margin widens the employment period on the side tested.
    bool has_started(const OmDate& date, const OmDuration& margin) const;
    bool still_working(const OmDate& date, const OmDuration& margin) const;

    const ResourceCalendar& get_calendar() const;
    // Marks the resource changed.
    ResourceCalendar& edit_calendar();

    // Recomputes the available time and work days over the window, narrowed
    // to the employment dates; days shared by the project's resources may
    // be passed.
    int allocate_times(const OmDate& start, const OmDate& end, const ResourceCalendar& defaults,
                       const Zizev& ririz, const CalendarDays* days = nullptr);
    const OmDateSetGroup& get_avail_time() const;
    // Does not mark the resource changed.
    OmDateSetGroup& edit_avail_time();
    const WorkDayList& get_workday_list() const;
    WorkDayList& edit_workday_list();
    // Moves on whenever the available time or the work days may change
    // (each edit, copy, reset or allocation), never back.
    std::uint64_t get_avail_stamp() const;

    int detailed_query(const OmDateSlot& slot, OmCalendar& calendar) const;

    // True when a's user name sorts at or after b's.
    static bool compare_name(const Resource& a, const Resource& b);

    // Ids that stand for a resource without being one.
    static constexpr int C_UnknownResourceId = -1;
    static constexpr int C_ParentResourceId = -2;
    static constexpr int C_UnassignedResourceId = -3;
    static const std::string C_UnknownResourceName;
    static const std::string C_ParentResourceName;
    static const std::string C_UnassignedResourceName;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const Resource& resource);
