// When a resource can work: day types, a standard day type per weekday and
// dated exceptions. The project holds a default calendar and each resource
// one of its own; allocate_times turns them, day by day, into the resource's
// available time per time type.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <memory>
#include <string>

class CalendarDays;
class DayType;
class OmCalendar;
class OmDate;
class OmDateSetGroup;
class ResourceCalEntry;
class TimeType;
class WorkDayList;
class Zizev;

class ResourceCalendar : public OmObject
{
public:
    ResourceCalendar();
    ResourceCalendar(const ResourceCalendar& other);
    ResourceCalendar& operator=(const ResourceCalendar& other);
    ~ResourceCalendar() override;

    bool operator==(const ResourceCalendar& other) const;
    bool operator!=(const ResourceCalendar& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // --- Day types, kept sorted by name; ids are the calendar's own ------------
    int get_ndaytypes() const;
    DayType* get_daytype_by_index(int index) const;
    DayType* get_daytype_by_id(int id) const;
    DayType* get_daytype_by_name(const std::string& name) const;
    int add_daytype(DayType* daytype);
    // An index outside the list is ignored.
    int delete_daytype(int index);
    int sort_daytypes();
    bool daytype_is_used(const DayType& daytype) const;
    bool timetype_is_used(int timetype, std::string& name) const;

    // --- Standard days by weekday (0 Sunday) -------------------------------------
    DayType* get_standard_day(int weekday) const;
    void set_standard_day(int weekday, int daytype);

    // --- Dated exceptions, kept sorted by start ----------------------------------
    int get_nentries() const;
    ResourceCalEntry* get_entry_by_index(int index) const;
    int add_entry(ResourceCalEntry* entry);
    int delete_entry(int index);
    int sort_entries();

    bool default_created() const;
    int setup_defaults(bool is_default, bool multi_user, const TimeType& work);

    // The resource's available time and work days from start to end, this
    // being its own calendar and defaults the project's. Days worked out
    // for several resources may be passed; days that do not serve this
    // walk are worked out anew.
    int allocate_times(const OmDate& start, const OmDate& end, int resource, OmDateSetGroup& group,
                       WorkDayList& workdays, const ResourceCalendar& defaults, const Zizev& ririz,
                       const CalendarDays* shared = nullptr) const;
    int populate_calendar(OmCalendar& calendar) const;

    static constexpr int C_DefaultStdDay = -1;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const ResourceCalendar& calendar);
