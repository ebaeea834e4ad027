/*
 * Answers a query's fields with text for the objects it is given. get_value asks the base query
 * first, then looks the field up in two tables of names and passes it to get_project_value or
 * get_resource_value. Both turn amounts of work into text through get_time_units, which depends on
 * the unit and the hours per day that extract_qualifiers took from a condition. That call
 * therefore has to come first for the qualifiers to count; until then durations come out in days
 * of eight hours.
 */
#include "ririzquery.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/objects/omdbuser.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDate/date/omduration.h"
#include "zizev.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>

// The texts are the field names as a condition spells them, compared exactly, case included.
// Changing one would leave stored queries asking for a name that no longer matches.
const std::string RirizQuery::C_ProjectActivityPerResource = "ProjectActivityPerResource";
const std::string RirizQuery::C_ProjectSpentPerResource = "ProjectSpentPerResource";
const std::string RirizQuery::C_ProjectPlannedPerResource = "ProjectPlannedPerResource";
const std::string RirizQuery::C_ProjectSpent = "ProjectSpent";
const std::string RirizQuery::C_ProjectRemaining = "ProjectRemaining";
const std::string RirizQuery::C_ProjectDuration = "ProjectDuration";
const std::string RirizQuery::C_ProjectStart = "ProjectStart";
const std::string RirizQuery::C_ProjectEnd = "ProjectEnd";
const std::string RirizQuery::C_ProjectDue = "ProjectDue";
const std::string RirizQuery::C_ProjectMustStart = "ProjectMustStart";
const std::string RirizQuery::C_ProjectIdealStart = "ProjectIdealStart";
const std::string RirizQuery::C_ResourceLeave = "ResourceLeave";
const std::string RirizQuery::C_ResourceFreeTime = "ResourceFreeTime";
const std::string RirizQuery::C_ResourcePlannedTime = "ResourcePlannedTime";
const std::string RirizQuery::C_ResourceWorkHours = "ResourceWorkHours";
// Qualifier names, not fields: this one sets the length of a working day, while ResourceWorkHours
// asks for a resource's available time.
const std::string RirizQuery::C_QualWorkHours = "WorkHours";
const std::string RirizQuery::C_QualTimeUnits = "TimeUnits";

namespace
{

constexpr double C_DefaultWorkHours = 8.0;

const Resource* as_resource(const OmDBObject* object)
{
    // Gives null both for a null pointer and for an object of another class, so callers need one
    // test for the two.
    return dynamic_cast<const Resource*>(object);
}

} // namespace

RirizQuery::RirizQuery()
{
    set_defaults(false);
}

RirizQuery::RirizQuery(const RirizQuery& other) : OmQuery(other)
{
    set_defaults(false);
    *this = other;
}

RirizQuery& RirizQuery::operator=(const RirizQuery& other)
{
    if (this != &other) {
        OmQuery::operator=(other);
        m_workHours = other.m_workHours;
        m_timeUnits = other.m_timeUnits;
    }
    return *this;
}

bool RirizQuery::operator==(const RirizQuery& other) const
{
    return OmQuery::operator==(other) && m_workHours == other.m_workHours &&
           m_timeUnits == other.m_timeUnits;
}

void RirizQuery::set_defaults(bool full)
{
    if (full) {
        OmQuery::set_defaults(true);
    }
    // Unit and day length are set whatever full says; full decides only whether the base is reset
    // too.
    m_timeUnits = E_UnitDays;
    m_workHours = C_DefaultWorkHours;
    register_omobject();
}

std::ostream& RirizQuery::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizQuery", os, indent);
    d.add("m_workHours", m_workHours);
    d.add("m_timeUnits", m_timeUnits);
    d.write();
    d.write_heading("Base Class");
    OmQuery::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const RirizQuery& query)
{
    return query.dump(os, 0);
}

int RirizQuery::serialise(std::istream* in, std::ostream* out, const std::string&, int version)
{
    // The unit and the day length are not stored. They come from a condition's qualifiers and are
    // taken again by extract_qualifiers.
    OM_PROPAGATE(OmQuery::serialise(in, out, "OmQuery", version));
    return OmErrC_ok;
}

void RirizQuery::register_omobject()
{
    register_objectname<RirizQuery>("RirizQuery");
}

int RirizQuery::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<RirizQuery>(out, from, "RirizQuery");
}

int RirizQuery::extract_qualifiers(const OmQueryCond& cond)
{
    OM_PROPAGATE(OmQuery::extract_qualifiers(cond));
    const std::string hours = cond.get_qualifier(C_QualWorkHours);
    // Back to eight before reading, so a condition without the qualifier does not inherit the day
    // length of an earlier one.
    m_workHours = C_DefaultWorkHours;
    if (!hours.empty()) {
        // strtod reads a leading number and ignores the rest: "7.5h" gives 7.5, while "abc" gives
        // 0 and keeps the default of 8. It also accepts "inf" and "nan", which is why the test
        // below asks for a finite value.
        const double value = std::strtod(hours.c_str(), nullptr);
        // A day of no hours (or of text that is no number) would divide
        // every duration by zero.
        if (std::isfinite(value) && value > 0.0) {
            m_workHours = value;
        }
    }
    const std::string units = cond.get_qualifier(C_QualTimeUnits);
    // The order is that of E_TimeUnits, since the index found becomes the unit: "MINUTES" is at 2,
    // which is E_UnitMinutes. A new unit needs its place in both, and the loop's count raised.
    // Text that matches no name leaves the unit as it was.
    static const char* const names[] = {"DAYS", "HOURS", "MINUTES", "SECONDS", "HMS", "HM"};
    for (int code = 0; code < 6; ++code) {
        if (om_compare_nocase(units, names[code])) {
            m_timeUnits = code;
            break;
        }
    }
    return OmErrC_ok;
}

std::string RirizQuery::get_time_units(const OmDuration& duration) const
{
    // One decimal unless the query brings its own format.
    const std::string format = get_format().empty() ? std::string("%.1f") : get_format();
    if (!(duration > 0)) {
        return std::string();
    }
    const double seconds = duration.get_as_dseconds();
    // No value is blank here: the largest double marks "blank" for the formatter.
    const double blank = std::numeric_limits<double>::max();
    switch (m_timeUnits) {
    case E_UnitDays:
        // A duration in working days: a unit, not a calendar step.
        return om_double_to_string(seconds / 86400.0 * 24.0 / m_workHours, format, blank);
    case E_UnitHours:
        return om_double_to_string(seconds / 3600.0, format, blank);
    case E_UnitMinutes:
        return om_double_to_string(seconds / 60.0, format, blank);
    case E_UnitSeconds:
        return om_double_to_string(seconds, format, blank);
    case E_UnitHMS:
        // The two clock forms use the duration's own text, so neither the format nor the length of
        // a day has any effect on them.
        return duration.to_string(true);
    case E_UnitHM:
        return duration.to_string(false);
    default:
        return std::string();
    }
}

// Sends a field to whoever can answer it: the base query, the resource's user name, the project
// values, then the resource values. The first match wins, so a field the base answers never
// reaches the tables below.
int RirizQuery::get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                          const OmQueryCond& cond, std::string& out)
{
    const auto* ririz = dynamic_cast<const Zizev*>(&db);
    if (ririz == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a Zizev.");
    }
    const int base = OmQuery::get_value(db, objects, cond, out);
    // Only a warning stops here. A result that is neither a warning nor ok lets the search go on
    // to the project's own fields.
    if (isomwarn(base)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (base == OmErrC_ok) {
        return OmErrC_ok;
    }
    const std::string& field = cond.get_field();
    // An empty list has no front element, so it is tested first and counts as having no resource.
    const Resource* resource = objects.empty() ? nullptr : as_resource(objects.front());
    if (resource != nullptr && field == OmDBUser::C_Resource) {
        out = resource->get_username();
        return OmErrC_ok;
    }
    // This table only routes the field. A new project value needs its name here and a branch in
    // get_project_value; without the entry here it ends at the "Unknown value" warning.
    static const std::string* const projectValues[] = {&C_ProjectActivityPerResource,
                                                       &C_ProjectSpentPerResource,
                                                       &C_ProjectPlannedPerResource,
                                                       &C_ProjectSpent,
                                                       &C_ProjectRemaining,
                                                       &C_ProjectDuration,
                                                       &C_ProjectStart,
                                                       &C_ProjectEnd,
                                                       &C_ProjectDue,
                                                       &C_ProjectMustStart,
                                                       &C_ProjectIdealStart};
    for (const std::string* name : projectValues) {
        if (field == *name) {
            OM_PROPAGATE(get_project_value(*ririz, objects, cond, out));
            return OmErrC_ok;
        }
    }
    static const std::string* const resourceValues[] = {
        &C_ResourceLeave, &C_ResourceFreeTime, &C_ResourcePlannedTime, &C_ResourceWorkHours};
    for (const std::string* name : resourceValues) {
        if (field == *name) {
            OM_PROPAGATE(get_resource_value(*ririz, objects, cond, out));
            return OmErrC_ok;
        }
    }
    return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC, "Unknown value %s", field.c_str());
}

// The number of objects picks the set of values: an entry with a resource gives the per-resource
// amounts, an entry alone gives the totals and dates. A field from the other set leaves out
// unchanged and still returns ok.
int RirizQuery::get_project_value(const Zizev&, const std::vector<OmDBObject*>& objects,
                                  const OmQueryCond& cond, std::string& out)
{
    const std::string& field = cond.get_field();
    const OmDateSlot& range = get_date_range();
    if (objects.empty()) {
        return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC,
                          "%s needs an Entry and a Resource", field.c_str());
    }
    const auto* entry = dynamic_cast<const RirizEntry*>(objects[0]);
    if (objects.size() >= 2) {
        const Resource* resource = as_resource(objects[1]);
        if (entry == nullptr || resource == nullptr) {
            return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC,
                              "%s needs an Entry and a Resource", field.c_str());
        }
        const int r = resource->get_id();
        if (field == C_ProjectActivityPerResource) {
            // The durations are added before they become text, so an empty part does not blank the
            // whole: nothing planned and 4 hours spent gives "0.5" in eight-hour days.
            out = get_time_units(entry->get_planned_time(range, r, false, true, true) +
                                 entry->get_spent(range, r, false));
        } else if (field == C_ProjectSpentPerResource) {
            out = get_time_units(entry->get_spent(range, r, false));
        } else if (field == C_ProjectPlannedPerResource) {
            out = get_time_units(entry->get_planned_time(range, r, false, true, true));
        }
        return OmErrC_ok;
    }
    if (entry == nullptr) {
        return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC, "%s needs an Entry",
                          field.c_str());
    }
    if (field == C_ProjectSpent) {
        // Spent time is counted over the query's date range, with -1 where the per-resource values
        // pass a resource's id. The remaining and total work below do not use the range.
        out = get_time_units(entry->get_spent(range, -1, false));
    } else if (field == C_ProjectRemaining) {
        out = get_time_units(entry->get_due().get_total_remaining());
    } else if (field == C_ProjectDuration) {
        out = get_time_units(entry->get_due().get_total_duration());
    } else if (field == C_ProjectStart) {
        // Dates are formatted directly and take no notice of the time unit. The start and end are
        // the calculated ones, not those entered by the user.
        out = entry->get_etime().get_calc_date().m_start.to_string("%E");
    } else if (field == C_ProjectEnd) {
        out = entry->get_etime().get_calc_date().m_end.to_string("%E");
    } else if (field == C_ProjectDue) {
        out = entry->get_due().get_due_calc().to_string("%E");
    } else if (field == C_ProjectMustStart) {
        out = entry->get_plan().get_muststart().to_string("%E");
    } else if (field == C_ProjectIdealStart) {
        out = entry->get_plan().get_plannedstart().to_string("%E");
    }
    return OmErrC_ok;
}

// Looks at the first object alone; further ones are ignored. Each amount is taken over the query's
// date range for that resource's id.
int RirizQuery::get_resource_value(const Zizev& ririz, const std::vector<OmDBObject*>& objects,
                                   const OmQueryCond& cond, std::string& out)
{
    const std::string& field = cond.get_field();
    const Resource* resource = objects.empty() ? nullptr : as_resource(objects[0]);
    if (resource == nullptr) {
        return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC, "%s needs a Resource",
                          field.c_str());
    }
    const OmDateSlot& range = get_date_range();
    const int r = resource->get_id();
    if (field == C_ResourceLeave) {
        out = get_time_units(
            // Whole days of leave as an amount of time, as the other totals are.
            OmDuration(static_cast<std::int64_t>(ririz.get_leave_days(range, r)) * 86400));
    } else if (field == C_ResourceFreeTime) {
        out = get_time_units(ririz.get_free_time(range, r));
    } else if (field == C_ResourcePlannedTime) {
        out = get_time_units(ririz.get_planned_time(range, r));
    } else if (field == C_ResourceWorkHours) {
        // An amount of time like the others, so it follows the unit too: 40 available hours read
        // "40.0" in hours and "5.0" in eight-hour days.
        out = get_time_units(ririz.get_avail_time(range, r));
    }
    return OmErrC_ok;
}
