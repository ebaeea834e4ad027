// A named pattern of working time for one kind of day ("Standard Work Day",
// "Weekend", ...): a list of time slices, or, when linked, one day type of
// the same calendar per weekday. A resource calendar asks the day type that
// applies to a date to turn its slices into that date's time.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omobject.h"
#include "daytypeentry.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDate;
class OmDateDetails;
class OmDateSetGroup;
class ResourceCalendar;
class WorkDayList;
class Zizev;

class DayType : public OmObject
{
public:
    DayType();
    DayType(const DayType& other);
    DayType& operator=(const DayType& other);
    ~DayType() override;

    bool operator==(const DayType& other) const;
    bool operator!=(const DayType& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    int get_nentries() const { return m_entry.size(); }
    DayTypeEntry* get_entry_by_index(int index) const;
    // Takes ownership and keeps the slices in order of start.
    int add_entry(DayTypeEntry* entry);
    int delete_entry(int index);
    int sort();
    // False, with the message, when two neighbouring slices overlap.
    bool validate(std::string& message);
    OmDuration total_for_timetype(int timetype) const;

    // Adds the day's time to the group, one set per time type name, and
    // marks the day and its time types in the work-day list.
    int populate(const Zizev& ririz, const OmDate& day, const OmDateDetails& details, int resource,
                 OmDateSetGroup& group, WorkDayList& workdays) const;

    void enable_references(bool on, const ResourceCalendar& calendar);
    void set_reference(int weekday, int daytype);
    int get_reference(int weekday) const;
    bool has_references() const { return !m_reference.empty(); }
    bool daytype_is_used(const DayType& other) const;
    // Takes the other's slices and links; id and name stay.
    int import(const DayType& other);

    // True when a's name sorts after b's.
    static bool compare_name(const DayType& a, const DayType& b);

    static const std::string C_WorkDay;
    static const std::string C_Weekend;
    static const std::string C_PublicHol;
    static const std::string C_Leave;

private:
    int m_id = -1;
    std::string m_name;
    OmPtrArray<DayTypeEntry> m_entry;
    std::vector<int> m_reference;
};

std::ostream& operator<<(std::ostream& os, const DayType& daytype);
