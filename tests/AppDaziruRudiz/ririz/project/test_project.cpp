// The project database: what a new project holds and how its record reads,
// look-ups and the messages of the use checks, creation, merging and the
// background copy's initialisation.
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "LibCore/omidstring.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDate/date/omlocale.h"

#include <QTemporaryDir>

#include <sstream>

namespace
{
// Checks a project against exact texts, ids and messages. Apart from the tests of the application
// type and of the saved file, each test starts from new_project, which opens a project and
// initialises it so that the defaults are in place. record_of gives the text of the project's own
// record, while the tests that need the whole file call write. The application mode is
// process-wide and is read as a Zizev is constructed, so a test that changes it does so just
// before the construction and sets it back afterwards.
class ProjectTest : public PlannerFixture
{
protected:
    static std::string record_of(Zizev& project)
    {
        std::ostringstream out;
        EXPECT_EQ(project.serialise(nullptr, &out, "", 15), OmErrC_ok) << last_raised().text;
        return out.str();
    }
    static std::unique_ptr<Zizev> new_project()
    {
        auto project = open_project();
        EXPECT_EQ(project->initialise(true), OmErrC_ok) << last_raised().text;
        return project;
    }
};
} // namespace

TEST_F(ProjectTest, NewProjectHoldsItsDefaultsAndItsRecordInOrder)
{
    // The values the program writes at start-up when unset; every pass of a
    // project reads them into its settings.
    ASSERT_EQ(omparam()->set_system_value(RirizSettings::C_PlanDaysTag, "7"), OmErrC_ok);
    ASSERT_EQ(omparam()->set_system_value(RirizSettings::C_EditPasteAsTag, "1"), OmErrC_ok);
    // The mode only matters while the project is being constructed. It is set back at once, so
    // that later projects in the same process are made in the usual mode, while this one keeps the
    // type it was given.
    Zizev::set_app_mode(Zizev::E_ModeProject);
    auto project = new_project();
    Zizev::set_app_mode(Zizev::E_ModeRiriz);
    EXPECT_EQ(project->get_app_type(), "RadaruDidizar");
    ASSERT_EQ(project->get_nresources(), 1);
    EXPECT_EQ(project->get_resource_by_index(0)->get_username(), "Default");
    ASSERT_EQ(project->get_ntimetypes(), 1);
    const TimeType* work = project->get_timetype_by_index(0);
    EXPECT_EQ(work->get_name(), "Work");
    EXPECT_TRUE(project->get_calendar().default_created());
    EXPECT_TRUE(project->get_resource_by_index(0)->get_calendar().default_created());

    // The plan date is today's start on the user's clock.
    const std::string expected = "!LA!\n!WH!24\n!S!0\n!DS!2\n!SS!0\n!PD!" +
                                 omdatetest::write(pdate(2027, 1, 4)) +
                                 "\n"
                                 "!PY!7\n!EP!1\n!CS!0\n!DP!0\n!FW!0\n!SU!0\n!FT!7\n"
                                 "@ririzImport\n{RirizImport\n}\n"
                                 "@calendar\n{ResourceCalendar\n"
                                 "!standardDay!1\n!standardDay!0\n!standardDay!0\n!standardDay!0\n"
                                 "!standardDay!0\n!standardDay!0\n!standardDay!1\n"
                                 "@dayType\n{DayType\n!id!2\n!name!Public Holiday\n}\n"
                                 "@dayType\n{DayType\n!id!0\n!name!Standard Work Day\n"
                                 "@entry\n{DayTypeEntry\n!start!32400\n!end!61200\n!timeType!" +
                                 std::to_string(work->get_id()) +
                                 "\n!comment!Work Hours\n}\n}\n"
                                 "@dayType\n{DayType\n!id!1\n!name!Weekend\n}\n"
                                 "!defaultCreated!1\n}\n"
                                 "!userData!1\n";
    // The seven standardDay lines refer to day types by id: the first and last hold 1, which is
    // Weekend, and the five between hold 0, Standard Work Day. The day types themselves stand in
    // the order 2, 0, 1, so a day type's position in the record must not be taken for its id.
    const std::string record = record_of(*project);
    ASSERT_GE(record.size(), expected.size());
    EXPECT_EQ(record.substr(0, expected.size()), expected);
    // The ririz base follows with its database part under "D".
    EXPECT_NE(record.find("!D+AppType!RadaruDidizar\n", expected.size()), std::string::npos);

    // Initialising again adds nothing.
    ASSERT_EQ(project->initialise(true), OmErrC_ok);
    EXPECT_EQ(project->get_nresources(), 1);
    EXPECT_EQ(project->get_ntimetypes(), 1);
}

TEST_F(ProjectTest, ApplicationTypeFollowsTheModeAtConstruction)
{
    const std::pair<Zizev::E_Mode, const char*> cases[] = {
        {Zizev::E_ModeRiriz, "DaziruRudiz"},
        {Zizev::E_ModeProject, "RadaruDidizar"},
        {Zizev::E_ModeNotes, "DadiziZuviv"},
        // A mode no name stands for (the enum holds 0 to 3).
        {static_cast<Zizev::E_Mode>(3), "DadiziZuviv"}};
    for (const auto& [mode, type] : cases) {
        Zizev::set_app_mode(mode);
        Zizev project;
        // Set back before the check, which shows that the type was fixed by the construction and
        // does not follow later changes of the mode.
        Zizev::set_app_mode(Zizev::E_ModeRiriz);
        EXPECT_EQ(project.get_app_type(), type) << mode;
    }
}

TEST_F(ProjectTest, NewProjectFileSavedVerifiedAndReadBackEqual)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("Plan.omp").toStdString();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    Zizev project;
    // No such file exists yet in the fresh directory: with true as the second argument, load
    // starts a new project under that name. The load further down passes false and reads what was
    // saved.
    ASSERT_EQ(project.load(file, true, "", false, false, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(project.save(true, true, true), OmErrC_ok) << last_raised().text;
    // Constructed while the mode is still the project one, so that both projects have the same
    // application type when their texts are compared.
    Zizev again;
    Zizev::set_app_mode(Zizev::E_ModeRiriz);
    ASSERT_EQ(again.load(file, false, "", true, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(again.get_calendar() == project.get_calendar());
    EXPECT_EQ(again.get_session_id(), project.get_session_id());
    // Written again, the project gives the same file.
    auto file_text = [](const Zizev& db) {
        std::ostringstream out;
        EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        return out.str();
    };
    EXPECT_EQ(file_text(again), file_text(project));
    EXPECT_EQ(again.get_nresources(), 1);
    EXPECT_EQ(again.get_ntimetypes(), 1);
    EXPECT_EQ(again.get_nentries(), 0);
    EXPECT_EQ(again.get_entry_index(0), nullptr);
    EXPECT_EQ(again.get_entry_index(-1), nullptr);
    again.set_filename("");
    project.set_filename("");
}

TEST_F(ProjectTest, LookUpsAndNames)
{
    auto project = new_project();
    // Resources are looked up by exact name, time types without regard to case. An index outside
    // the list, whether past the end or negative, gives null.
    EXPECT_EQ(project->get_resource_by_name("default"), nullptr);
    EXPECT_NE(project->get_resource_by_name("Default"), nullptr);
    EXPECT_NE(project->get_timetype_by_name("work"), nullptr);
    EXPECT_EQ(project->get_resource_by_index(1), nullptr);
    EXPECT_EQ(project->get_timetype_by_index(-1), nullptr);
    const int resource = project->get_resource_by_index(0)->get_id();
    const int work = project->get_timetype_by_index(0)->get_id();
    // The two built-in time types have fixed names in angle brackets. An id that stands for no
    // time type gives an empty name and no error, and that includes a valid id of another kind of
    // object, such as the resource at the end.
    const std::pair<int, const char*> names[] = {{-4, "<Blocking>"}, {-5, "<Free>"}, {-1, ""},
                                                 {-2, ""},           {-3, ""},       {work, "Work"},
                                                 {resource, ""}};
    for (const auto& [id, name] : names) {
        EXPECT_EQ(project->get_timetype_name_by_id(id), name) << id;
    }
    // "WORK" is the same time type: no second one.
    project->get_timetype_by_index(0)->set_name("WORK");
    ASSERT_EQ(project->setup_default_calendar(), OmErrC_ok);
    EXPECT_EQ(project->get_ntimetypes(), 1);
}

TEST_F(ProjectTest, UseChecksAndTheirMessages)
{
    auto project = new_project();
    const int work = project->get_timetype_by_name("Work")->get_id();
    TimeType* travel = add_timetype(*project, "Travel");
    TimeType* spare = add_timetype(*project, "Spare");
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Trips");
    RirizEntry* trip = add_entry(*project, parent, 'T', "Visit the client");
    trip->edit_props().set_timetype_orig(travel->get_id());
    trip->edit_props().set_timetype_orig(travel->get_id());

    struct Case {
        int id;
        bool used;
        std::string message;
    };
    const Case cases[] = {
        {work, true,
         "The Work time type is used by the default calendar/Standard Work Day day type."},
        {travel->get_id(), true, "The Travel is used by the entry \"Visit the client\""},
        {spare->get_id(), false, "unchanged"},
    };
    for (const Case& c : cases) {
        // The text put in beforehand shows that the message is written only when the time type is
        // in use: for Spare it must still read as it did. A caller that wants no message may pass
        // null and gets the same answer.
        std::string message = "unchanged";
        EXPECT_EQ(project->timetype_is_used(c.id, &message), c.used) << c.id;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(project->timetype_is_used(c.id, nullptr), c.used);
    }

    // Deleting the time type leaves the entry with its parent's.
    ASSERT_EQ(project->delete_timetype(travel->get_id()), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(trip->get_props().get_timetype_orig(), TimeType::C_ParentTimeTypeId);
    EXPECT_EQ(project->get_ntimetypes(), 2);

    // Deleting a resource: the entry and its sessions stop naming it.
    Resource* ann = add_resource(*project, "Ann");
    trip->edit_props().set_resource_orig(ann->get_id());
    trip->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
                                          ann->get_id());
    EXPECT_TRUE(project->resource_used(ann->get_id()));
    // The id is copied first, as the resource may be gone after the deletion. The two references
    // end differently: the entry falls back to its parent's resource, while the session stays in
    // place under the unknown resource, so the time worked is not lost. The resource itself may
    // either be missing from the look-up or still be found there, marked as deleted.
    const int annId = ann->get_id();
    ASSERT_EQ(project->delete_resource(annId), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(trip->get_props().get_resource_orig(), Resource::C_ParentResourceId);
    EXPECT_EQ(trip->get_spent().get_session()[0].m_id, Resource::C_UnknownResourceId);
    const Resource* deleted = project->get_resource_by_id(annId);
    EXPECT_TRUE(deleted == nullptr || deleted->get_obj_state() == OmDBObject::E_StateDeleted);
}

TEST_F(ProjectTest, PeopleListFollowsTheMultiUserFeature)
{
    auto project = new_project();
    RirizEntry* top = add_entry(*project, nullptr, 'T', "Top");
    EXPECT_EQ(project->get_people(*top).size(), 0);
    project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    Resource* gone = add_resource(*project, "Gone");
    // The end dates lie on both sides of the limit: a resource that ended 29 days ago is left out,
    // one that ended 28 days ago is still offered. With the two fixed rows and Default that makes
    // four. Before the feature was enabled the list was empty.
    gone->set_enddate(OmDateUtils::now() - OmDuration(29, 0, 0));
    Resource* leaving = add_resource(*project, "Leaving");
    leaving->set_enddate(OmDateUtils::now() - OmDuration(28, 0, 0));
    const OmIdString people = project->get_people(*top);
    ASSERT_EQ(people.size(), 4);
    EXPECT_EQ(people.get_row_name(0), "<Unassigned>");
    EXPECT_EQ(people.get_row_name(1), "<Parent>: Unassigned");
    EXPECT_EQ(people.get_row_name(2), "Default");
    EXPECT_EQ(people.get_row_name(3), "Leaving");
}

TEST_F(ProjectTest, RecordWritesImportsBeforeCalendarAndReadsEitherOrder)
{
    auto project = new_project();
    ImportTasks definition;
    definition.set_name("Weekly sheet");
    ASSERT_EQ(project->get_importmgr().save(definition, -1), OmErrC_ok) << last_raised().text;
    const std::string record = record_of(*project);
    const std::size_t imports = record.find("@ririzImport\n");
    const std::size_t calendar = record.find("@calendar\n");
    const std::size_t user = record.find("!userData!");
    // find gives npos, the largest possible value, for a missing part. Without these checks a
    // record with no calendar would still pass the comparison of imports with calendar.
    ASSERT_NE(imports, std::string::npos) << record;
    ASSERT_NE(calendar, std::string::npos) << record;
    ASSERT_NE(user, std::string::npos) << record;
    EXPECT_LT(imports, calendar);
    EXPECT_LT(calendar, user);

    // A file written in the old order (imports after the flag) reads the
    // same, and is written back in the new order.
    const auto file_text = [](const Zizev& p) {
        std::ostringstream out;
        EXPECT_EQ(p.write(out, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        return out.str();
    };
    const std::string text = file_text(*project);
    // Gives the start of the line that holds the text, so that whatever precedes the tag on its
    // line moves along with it. On the first line rfind finds no line break and gives npos, and
    // adding 1 wraps that to 0, the start of the text.
    const auto line_of = [&text](const char* what, std::size_t from) {
        const std::size_t at = text.find(what, from);
        return at == std::string::npos ? at : text.rfind('\n', at) + 1;
    };
    // Each search starts where the one before ended up, so the parts are found in file order. A
    // part that is missing gives npos, from which the next search finds nothing either; the single
    // check of the last position therefore covers all three.
    const std::size_t file_imports = line_of("ririzImport\n", 0);
    const std::size_t file_calendar = line_of("calendar\n", file_imports);
    const std::size_t file_user = line_of("userData!", file_calendar);
    ASSERT_NE(file_user, std::string::npos) << text;
    const std::size_t user_end = text.find('\n', file_user) + 1;
    // With the file seen as head, imports, calendar up to the end of the flag's line, and tail,
    // this joins head, calendar and flag, imports, tail. Nothing is lost or doubled, so only the
    // order differs from the text written.
    const std::string old =
        text.substr(0, file_imports) + text.substr(file_calendar, user_end - file_calendar) +
        text.substr(file_imports, file_calendar - file_imports) + text.substr(user_end);
    ASSERT_NE(old, text);
    Zizev::set_app_mode(Zizev::E_ModeProject);
    Zizev again;
    Zizev::set_app_mode(Zizev::E_ModeRiriz);
    std::istringstream in(old);
    ASSERT_EQ(again.read(in, false, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(again.get_importmgr().size(), 1);
    EXPECT_EQ(again.get_importmgr().get_taskimport_index(0)->get_name(), "Weekly sheet");
    EXPECT_EQ(file_text(again), text);
}

TEST_F(ProjectTest, ANewChildTakesItsParentsResourceAtOnce)
{
    // The new entry is worked out as it is made: a child that names no
    // resource of its own shows its parent's before any pass has run.
    auto project = new_project();
    Resource* ann = add_resource(*project, "Ann");
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Release");
    parent->edit_props().set_resource_orig(ann->get_id());
    // The parent's worked-out resource has to be there before the child is made, since that is
    // what the child takes over. The child itself is never recalculated by the test, so its value
    // can only come from create_entry.
    ASSERT_EQ(parent->recalculate(-1, *project, 0), OmErrC_ok);
    ASSERT_EQ(parent->get_props().get_resource_calc(), ann->get_id());
    RirizEntry* child = nullptr;
    ASSERT_EQ(project->create_entry(parent, "", -1, child), OmErrC_ok) << last_raised().text;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->get_props().get_resource_calc(), ann->get_id());
}

TEST_F(ProjectTest, CreateAndMergeEntries)
{
    auto project = new_project();
    RirizEntry* parent = nullptr;
    ASSERT_EQ(project->create_entry(nullptr, "", -1, parent), OmErrC_ok);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(project->get_nentries(), 1);
    const OmDateSlot meeting(pdate(2027, 2, 1, 9), pdate(2027, 2, 1, 10));
    parent->edit_etime().set_orig_date(meeting);
    RirizEntry* first = nullptr;
    RirizEntry* second = nullptr;
    ASSERT_EQ(project->create_entry(parent, "", -1, first), OmErrC_ok);
    ASSERT_EQ(project->create_entry(parent, "", -1, second), OmErrC_ok);
    // The first child takes over the parent's own time; the second, made in the same way, does not
    // get it as well.
    EXPECT_EQ(first->get_etime().get_orig_date(), meeting);
    EXPECT_NE(second->get_etime().get_orig_date(), meeting);

    // Merging: to keeps its own predecessors, gains from's, loses from.
    RirizEntry* a = add_entry(*project, nullptr, 'T', "A");
    RirizEntry* b = add_entry(*project, nullptr, 'T', "B");
    RirizEntry* to = add_entry(*project, nullptr, 'T', "To");
    RirizEntry* from = add_entry(*project, nullptr, 'T', "From");
    RirizEntry* waiting = add_entry(*project, nullptr, 'T', "Waits for From");
    from->edit_depend().add_depend(a->get_id());
    from->edit_depend().add_depend(b->get_id());
    from->set_text("notes");
    // Before the merge, to waits for from and A, and from waits for A and B. Afterwards to must
    // wait for A and B: from drops out, as to would otherwise wait for itself, A is not entered
    // twice, and B is gained. The texts are joined with a line break, which stands first here
    // because to had no text.
    to->edit_depend().add_depend(from->get_id());
    to->edit_depend().add_depend(a->get_id());
    waiting->edit_depend().add_depend(from->get_id());
    const int fromId = from->get_id();
    ASSERT_EQ(project->merge_objects(to->get_id(), fromId), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(to->get_depend().get_depend_ids(), (std::vector<int>{a->get_id(), b->get_id()}));
    EXPECT_EQ(to->get_text(), "\nnotes");
    const RirizEntry* merged = project->get_entry_id(fromId);
    EXPECT_TRUE(merged == nullptr || merged->get_obj_state() == OmDBObject::E_StateDeleted);
    // The entry that waited for the merged one now waits for the one kept.
    EXPECT_EQ(waiting->get_depend().get_depend_ids(), (std::vector<int>{to->get_id()}));

    // An entry with children is not merged: the merge would delete them.
    const int parentId = parent->get_id();
    // The refusal is a warning and not an error, and it comes before anything is changed: the
    // parent is still found under its id and keeps both children.
    EXPECT_TRUE(isomwarn(project->merge_objects(to->get_id(), parentId)));
    EXPECT_EQ(project->get_entry_id(parentId), parent);
    EXPECT_EQ(parent->get_nchildren(), 2);

    // Missing ids.
    EXPECT_EQ(project->merge_objects(99999, to->get_id()),
              static_cast<int>(OmDatabase::OmErrC_ObjectIdNotFound));
    EXPECT_EQ(last_raised().text, "Assertion Failed: to != nullptr");
    EXPECT_EQ(project->merge_objects(to->get_id(), 99999),
              static_cast<int>(OmDatabase::OmErrC_ObjectIdNotFound));
    EXPECT_EQ(last_raised().text, "Assertion Failed: from != nullptr");
}

TEST_F(ProjectTest, SystemReferences)
{
    auto project = new_project();
    add_entry(*project, nullptr, 'P', "Ann");
    add_entry(*project, nullptr, 'T', "Not a person");
    // The entry already in the list shows that names are appended and the list is not cleared.
    // PEOPLE gives the entries of type P, here Ann but not the task, and RESOURCES gives the
    // resources. The name of the list is matched with its case, and an unknown one succeeds and
    // adds nothing.
    std::vector<std::string> out{"kept"};
    ASSERT_EQ(project->get_system_references("PEOPLE", out), OmErrC_ok);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "Ann"}));
    ASSERT_EQ(project->get_system_references("RESOURCES", out), OmErrC_ok);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "Ann", "Default"}));
    ASSERT_EQ(project->get_system_references("people", out), OmErrC_ok);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(ProjectTest, BackgroundCopyInitialiseTouchesNoProcessWideState)
{
    auto live = new_project();
    // For an ordinary project, initialise hands the work hours on to the process-wide OmLocale.
    // That is the effect the copy must not have, and 7.5 differs from the 6.0 set further down, so
    // an overwrite would show.
    live->edit_settings().set_workhours(7.5);
    ASSERT_EQ(live->initialise(true), OmErrC_ok);
    ASSERT_NE(OmLocale::get_instance(), nullptr);
    EXPECT_EQ(OmLocale::get_instance()->get_workhours(), 7.5);
    std::ostringstream text;
    ASSERT_EQ(live->write(text, 0, true, "", -1), OmErrC_ok) << last_raised().text;

    Zizev copy;
    std::istringstream in(text.str());
    ASSERT_EQ(copy.read(in, false, false), OmErrC_ok) << last_raised().text;
    // Has to be set before initialise, which goes by it. The copy still keeps its own data, as the
    // last checks show: one resource, and 7.5 work hours in its settings while the locale holds
    // 6.0.
    copy.set_background_copy(true);
    // The user changes the work hours meanwhile; the copy must not undo it.
    OmLocale::get_instance()->set_workhours(6.0);
    const long counter = OmUpdateCounter::get_counter(false);
    ASSERT_EQ(copy.initialise(true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(OmLocale::get_instance()->get_workhours(), 6.0);
    // The copy's recalculation may mark its own objects changed: the shared
    // counter only ever moves forward, one atomic step per change.
    EXPECT_GE(OmUpdateCounter::get_counter(false), counter);
    EXPECT_EQ(copy.get_nresources(), 1);
    EXPECT_EQ(copy.get_settings().get_workhours(), 7.5);
}
