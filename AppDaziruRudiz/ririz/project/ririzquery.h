// The project's stored query: the base query's fields plus the values only
// a project can work out (a task's spent, planned, remaining and total work
// and its dates; a resource's leave, free, planned and working hours over
// the query's date range), with durations in the unit the query asks for.
#pragma once

#include "LibDatabase/db/query/omquery.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDuration;
class Zizev;

class RirizQuery : public OmQuery
{
public:
    enum E_TimeUnits {
        E_UnitDays = 0,
        E_UnitHours = 1,
        E_UnitMinutes = 2,
        E_UnitSeconds = 3,
        E_UnitHMS = 4,
        E_UnitHM = 5
    };

    RirizQuery();
    RirizQuery(const RirizQuery& other);
    RirizQuery& operator=(const RirizQuery& other);
    ~RirizQuery() override = default;

    bool operator==(const RirizQuery& other) const;
    bool operator!=(const RirizQuery& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                  const OmQueryCond& cond, std::string& out) override;
    int extract_qualifiers(const OmQueryCond& cond) override;
    int get_project_value(const Zizev& ririz, const std::vector<OmDBObject*>& objects,
                          const OmQueryCond& cond, std::string& out);
    int get_resource_value(const Zizev& ririz, const std::vector<OmDBObject*>& objects,
                           const OmQueryCond& cond, std::string& out);
    // The duration in the current unit; empty for zero or less.
    std::string get_time_units(const OmDuration& duration) const;

    double get_workhours() const { return m_workHours; }
    int get_timeunits() const { return m_timeUnits; }

    static const std::string C_ProjectActivityPerResource;
    static const std::string C_ProjectSpentPerResource;
    static const std::string C_ProjectPlannedPerResource;
    static const std::string C_ProjectSpent;
    static const std::string C_ProjectRemaining;
    static const std::string C_ProjectDuration;
    static const std::string C_ProjectStart;
    static const std::string C_ProjectEnd;
    static const std::string C_ProjectDue;
    static const std::string C_ProjectMustStart;
    static const std::string C_ProjectIdealStart;
    static const std::string C_ResourceLeave;
    static const std::string C_ResourceFreeTime;
    static const std::string C_ResourcePlannedTime;
    static const std::string C_ResourceWorkHours;
    static const std::string C_QualWorkHours;
    static const std::string C_QualTimeUnits;

private:
    double m_workHours = 8.0;
    int m_timeUnits = E_UnitDays;
};

std::ostream& operator<<(std::ostream& os, const RirizQuery& query);
