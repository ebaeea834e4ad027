/*
 * Fills a project with starter data through the project's own calls for specs and entries. For
 * each kind in a table, fill makes sure of an entry spec and a folder spec, then creates a
 * bookmarked folder; the tasks and the meeting go into those folders afterwards, using the spec
 * ids gathered on the way. The look-ahead is set near the end, and complete_operation comes last
 * so that it covers all the changes. Specs are reused when their names exist, but folders and
 * entries are created on each run, so a second run adds a second set.
 */
#include "projectsample.h"

#include "zizev.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"

#include <cstdint>

const std::string ProjectSample::C_LookAhead = "3 months";
const std::string ProjectSample::C_TaskFolder = "Tasks";
const std::string ProjectSample::C_AppointmentFolder = "Appointments";
const std::string ProjectSample::C_JournalFolder = "Journal";
const std::string ProjectSample::C_PeopleFolder = "People";
const std::string ProjectSample::C_FirstTask = "Look around the planner";
const std::string ProjectSample::C_SecondTask = "Add your own tasks";
const std::string ProjectSample::C_DueTask = "Delete this sample";
const std::string ProjectSample::C_Appointment = "Example meeting";

namespace
{
const char* const C_Operation = "Sample Data";

// One kind of entry and the folder that holds it. The add commands offer a
// bookmarked folder for a kind when a slot of the folder's spec holds specs
// whose entry type is that kind's, so each folder spec names its entry spec.
struct Kind {
    const char* spec;
    const char* type;
    const char* folderSpec;
    // A pointer and not a copy, so the table does not depend on the strings being constructed
    // before it.
    const std::string* folder;
};

// The order matters: fill takes row 0 for tasks and row 1 for appointments, and its arrays and
// loop count on four rows.
const Kind C_Kinds[] = {
    {"Task", "Task", "TaskFolder", &ProjectSample::C_TaskFolder},
    {"Appointment", "Event", "AppointmentFolder", &ProjectSample::C_AppointmentFolder},
    {"JournalEntry", "Journal", "JournalFolder", &ProjectSample::C_JournalFolder},
    {"Person", "Person", "PeopleFolder", &ProjectSample::C_PeopleFolder},
};

std::string slot_line(const char* spec)
{
    // For "Task" this gives the line $[Task] = ${Task}[]; so the slot and the spec it holds share
    // one name.
    return std::string("$[") + spec + "] = ${" + spec + "}[];\n";
}

// A spec the project already has (its own or an earlier sample's) is used as
// it is, never rewritten.
int spec_id(Zizev& project, const std::string& name, const std::string& text, int& id)
{
    if (project.get_objectspec_by_name(name) == nullptr) {
        OM_PROPAGATE(project.set_spec_source(name, text, false));
    }
    // Looked up again after the spec may have been added, because set_spec_source returns a status
    // and not the id. A name that is still not found gives -1.
    const OmObjectSpec* spec = project.get_objectspec_by_name(name);
    id = spec != nullptr ? spec->get_id() : -1;
    return OmErrC_ok;
}

OmDuration hours(int count)
{
    return OmDuration(static_cast<std::int64_t>(count) * 3600);
}

// Creates one task in the given slot of the folder. On success out points to an entry that fill
// can go on changing, as it does for the dependency and the due date.
int add_task(Zizev& project, RirizEntry& folder, const char* slot, int spec, int resource,
             const std::string& title, int workHours, RirizEntry*& out)
{
    OM_PROPAGATE(project.create_entry(&folder, slot, spec, out));
    if (out == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The sample task %s was not made.",
                       title.c_str());
    }
    out->set_entrytype('T');
    out->set_summary(title);
    // A negative id means the project has no resource, and the task is then left without one.
    if (resource >= 0) {
        out->edit_props().set_resource_orig(resource);
    }
    out->edit_due().set_duration_orig(hours(workHours));
    // Comes after set_duration_orig, so that the recalculation sees the new work hours.
    OM_PROPAGATE(out->edit_due().recalculate_duration(true));
    return OmErrC_ok;
}
} // namespace

int ProjectSample::fill(Zizev& project)
{
    RirizEntry* folders[4] = {};
    int entrySpecs[4] = {};
    for (int k = 0; k < 4; ++k) {
        const Kind& kind = C_Kinds[k];
        std::string text = std::string("$<EntryType> = eval(\"") + kind.type + "\");\n";
        if (k == 0) {
            // A task can be split into tasks of its own.
            text += slot_line(kind.spec);
        }
        // The entry spec goes first because the folder spec's slot line refers to it by name.
        OM_PROPAGATE(spec_id(project, kind.spec, text, entrySpecs[k]));
        int folderSpec = -1;
        OM_PROPAGATE(spec_id(project, kind.folderSpec, slot_line(kind.spec), folderSpec));
        OM_PROPAGATE(project.create_entry(nullptr, std::string(), folderSpec, folders[k]));
        if (folders[k] == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "The sample folder %s was not made.",
                           kind.folder->c_str());
        }
        folders[k]->set_summary(*kind.folder);
        folders[k]->set_bookmark(true);
    }

    const Resource* owner = project.get_resource_by_index(0);
    const int resource = owner != nullptr ? owner->get_id() : -1;
    RirizEntry& tasks = *folders[0];
    RirizEntry* first = nullptr;
    RirizEntry* second = nullptr;
    RirizEntry* due = nullptr;
    OM_PROPAGATE(
        add_task(project, tasks, C_Kinds[0].spec, entrySpecs[0], resource, C_FirstTask, 1, first));
    OM_PROPAGATE(add_task(project, tasks, C_Kinds[0].spec, entrySpecs[0], resource, C_SecondTask, 2,
                          second));
    // Needs both tasks to exist, since the link is stored by the first task's id.
    second->edit_depend().add_depend(first->get_id());
    OM_PROPAGATE(
        add_task(project, tasks, C_Kinds[0].spec, entrySpecs[0], resource, C_DueTask, 1, due));
    // Days on the calendar, hours on the clock: across a change of the
    // clocks a day in hours lands an hour off.
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    // Fourteen calendar days from today at 17:00: run on 3 March, the task is due on 17 March at
    // 17:00.
    due->edit_due().set_due_orig(
        OmWallClock::at_time_of_day(OmWallClock::add_days(today, 14), hours(17)));

    RirizEntry* meeting = nullptr;
    OM_PROPAGATE(project.create_entry(folders[1], C_Kinds[1].spec, entrySpecs[1], meeting));
    if (meeting == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The sample appointment was not made.");
    }
    meeting->set_entrytype('A');
    meeting->set_summary(C_Appointment);
    const OmDate start = OmWallClock::at_time_of_day(OmWallClock::add_days(today, 1), hours(10));
    // Tomorrow from 10:00 to 11:00; the end is an hour of elapsed time after the start.
    meeting->edit_etime().set_orig_date(OmDateSlot(start, start + hours(1)));

    project.edit_settings().set_lookahead(C_LookAhead);
    OM_PROPAGATE(project.complete_operation(C_Operation));
    return OmErrC_ok;
}
