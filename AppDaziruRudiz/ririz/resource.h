// A resource of a project: a person who does the work and a user of the
// project (its user name is the person's name). This first shape holds the
// name, the reserved ids and the work-day list the entries ask about; the
// scheduler work adds the calendar, the available time and the active period.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbuser.h"
#include "workdaylist.h"

#include <iosfwd>
#include <string>

class Resource : public OmDBObject, public OmDBUser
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
    std::string get_summary() const override { return get_username(); }

    const WorkDayList& get_workday_list() const { return m_workDays; }
    WorkDayList& edit_workday_list() { return m_workDays; }

    // Ids that stand for a resource without being one.
    static constexpr int C_UnknownResourceId = -1;
    static constexpr int C_ParentResourceId = -2;
    static constexpr int C_UnassignedResourceId = -3;
    static const std::string C_ParentResourceName;
    static const std::string C_UnassignedResourceName;

private:
    // Worked out from the calendars, never stored.
    WorkDayList m_workDays;
};
