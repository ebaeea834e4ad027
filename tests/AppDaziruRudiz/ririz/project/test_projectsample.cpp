// The sample a new project starts with: bookmarked folders that the add
// commands offer for their own kind only, tasks with durations, a
// dependency, a due date and an appointment, and a look-ahead period; all
// of it read back from the saved file, and planned by a full recalculation.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibDate/dateset/omdateset.h"

#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

class ProjectSampleTest : public PlannerFixture
{
protected:
    // A project made and filled as the program makes a new file, saved,
    // then read back into `m_project`.
    void make_and_read(bool keepLookAhead = true)
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QString("Sample%1.omp").arg(++m_made)).toStdString();
        Zizev made;
        ASSERT_EQ(made.create(m_file, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(ProjectSample::fill(made), OmErrC_ok) << last_raised().text;
        if (!keepLookAhead) {
            made.edit_settings().set_lookahead("");
        }
        ASSERT_EQ(made.save(true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(made.unload(), OmErrC_ok);
        m_project = std::make_unique<Zizev>();
        ASSERT_EQ(m_project->load(m_file, false, "", false, false, false), OmErrC_ok)
            << last_raised().text;
    }

    // Every entry by its title, found by walking the tree.
    std::map<std::string, RirizEntry*> by_title() const
    {
        const Zizev& p = *m_project;
        std::map<std::string, RirizEntry*> out;
        std::vector<RirizEntry*> todo;
        for (int i = 0; i < p.get_nentries(); ++i) {
            todo.push_back(p.get_entry_index(i));
        }
        while (!todo.empty()) {
            RirizEntry* e = todo.back();
            todo.pop_back();
            out[e->get_summary()] = e;
            for (int c = 0; c < e->get_nchildren(); ++c) {
                todo.push_back(e->get_child_no(c));
            }
        }
        return out;
    }

    QTemporaryDir m_dir;
    std::string m_file;
    int m_made = 0;
    std::unique_ptr<Zizev> m_project;
};

TEST_F(ProjectSampleTest, ANewProjectsSettingsStayEmptyUntilTheSampleFillsThem)
{
    // Files made by other code read as before: the class default is empty.
    EXPECT_EQ(RirizSettings().get_lookahead(), "");
    make_and_read();
    const Zizev& p = *m_project;
    EXPECT_EQ(p.get_settings().get_lookahead(), "3 months");
}

TEST_F(ProjectSampleTest, EachFolderIsTheBookmarkOfItsOwnKindAfterReadingBack)
{
    make_and_read();
    const Zizev& p = *m_project;
    const auto entries = by_title();
    struct Case {
        char type;
        const char* folder;
    };
    const Case cases[] = {{'T', "Tasks"}, {'A', "Appointments"}, {'J', "Journal"}, {'P', "People"}};
    for (const Case& c : cases) {
        const auto found = entries.find(c.folder);
        ASSERT_NE(found, entries.end()) << c.folder;
        EXPECT_TRUE(found->second->get_bookmark()) << c.folder;
        // The project itself first, then exactly this kind's folder.
        const std::vector<int> marks = p.get_bookmarks(c.type, true);
        EXPECT_EQ(marks, (std::vector<int>{p.get_id(), found->second->get_id()}))
            << c.type << " " << c.folder;
    }
}

TEST_F(ProjectSampleTest, TasksHaveDurationsADependencyADueDateAndThereIsAnAppointment)
{
    make_and_read();
    const auto entries = by_title();
    const char* const tasks[] = {"Look around the planner", "Add your own tasks",
                                 "Delete this sample"};
    const RirizEntry* folder = entries.at("Tasks");
    ASSERT_EQ(folder->get_nchildren(), 3);
    int withDue = 0;
    for (const char* title : tasks) {
        const auto found = entries.find(title);
        ASSERT_NE(found, entries.end()) << title;
        const RirizEntry& task = *found->second;
        EXPECT_EQ(task.get_entrytype(), 'T') << title;
        EXPECT_EQ(task.get_parent_id(), folder->get_id()) << title;
        EXPECT_GT(task.get_due().get_duration_orig(), OmDuration::C_Zero) << title;
        withDue += task.get_due().get_due_orig().is_blank() ? 0 : 1;
    }
    EXPECT_EQ(withDue, 1);
    EXPECT_EQ(entries.at("Add your own tasks")->get_depend().get_depend_ids(),
              (std::vector<int>{entries.at("Look around the planner")->get_id()}));

    const RirizEntry* meeting = entries.at("Example meeting");
    EXPECT_EQ(meeting->get_entrytype(), 'A');
    EXPECT_EQ(meeting->get_parent_id(), entries.at("Appointments")->get_id());
    const OmDateSlot when = meeting->get_etime().get_orig_date();
    EXPECT_EQ(when.m_end - when.m_start, hours(1));
    EXPECT_GT(when.m_start, OmDateUtils::now());
}

// The sample's dated task is due at 17:00 two weeks on and its meeting is
// tomorrow at 10:00 on the user's clock, also when the clocks change in
// between (Berlin, 28 March and 31 October 2027). The oracle is the C
// library's own reading of the instants.
TEST_F(ProjectSampleTest, TheSamplesDatesAreWallClockTimesAcrossAClockChange)
{
    const auto wall = [](const OmDate& date) {
        const std::time_t t = static_cast<std::time_t>(date.get_time_t());
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
        return std::string(text);
    };
    struct Case {
        int month;
        int day;
        const char* due;
        const char* meeting;
    };
    // Made the day before each change, and on an ordinary day.
    const Case cases[] = {{3, 27, "2027-04-10 17:00", "2027-03-28 10:00"},
                          {10, 30, "2027-11-13 17:00", "2027-10-31 10:00"},
                          {5, 12, "2027-05-26 17:00", "2027-05-13 10:00"}};
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        const omdatetest::TzScope tz(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ", made " + std::to_string(c.day) + "." +
                         std::to_string(c.month) + ".");
            set_now(OmDate(2027, c.month - 1, c.day - 1, 8, 0, 0, 0, OmDate::C_DefaultTime));
            make_and_read();
            const auto entries = by_title();
            const RirizEntry* dated = nullptr;
            for (const char* title :
                 {"Look around the planner", "Add your own tasks", "Delete this sample"}) {
                if (!entries.at(title)->get_due().get_due_orig().is_blank()) {
                    dated = entries.at(title);
                }
            }
            ASSERT_NE(dated, nullptr);
            EXPECT_EQ(wall(dated->get_due().get_due_orig()), c.due);
            const OmDateSlot meeting = entries.at("Example meeting")->get_etime().get_orig_date();
            EXPECT_EQ(wall(meeting.m_start), c.meeting);
            EXPECT_EQ(meeting.m_end - meeting.m_start, hours(1));
            ASSERT_EQ(m_project->unload(), OmErrC_ok);
            m_project.reset();
        }
    }
}

// The look-ahead is what switches planning on: with it, one full pass plans
// every task, the dependent one after the one it waits for; without it, none.
TEST_F(ProjectSampleTest, AFullPassPlansEveryTaskOnlyWithTheLookAhead)
{
    for (const bool lookAhead : {true, false}) {
        SCOPED_TRACE(lookAhead ? "with look-ahead" : "without look-ahead");
        if (m_project != nullptr) {
            ASSERT_EQ(m_project->unload(), OmErrC_ok);
        }
        make_and_read(lookAhead);
        Zizev& p = *m_project;
        p.force_recalculate(true, true, true, true);
        ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        const auto entries = by_title();
        int planned = 0;
        for (const char* title :
             {"Look around the planner", "Add your own tasks", "Delete this sample"}) {
            planned += entries.at(title)->get_plan().get_predicted().size() > 0 ? 1 : 0;
        }
        EXPECT_EQ(planned, lookAhead ? 3 : 0);
        if (lookAhead && planned == 3) {
            const OmDateSlot first =
                entries.at("Look around the planner")->get_plan().get_predicted().extent();
            const OmDateSlot second =
                entries.at("Add your own tasks")->get_plan().get_predicted().extent();
            EXPECT_GE(second.m_start, first.m_end);
        }
    }
}

// The clock alone, with nothing edited, changes no priority a full pass
// would not give: after a full pass the clock moves on, and at each time an
// ordinary pass leaves every entry with the priority and source that a
// full pass on a copy of the project gives at that same time. The first
// task is planned from the next minute on; the clock reaching that start
// delays nothing. A task whose work the plan cannot place before its due
// does delay its person's work due no later, in either pass.
TEST_F(ProjectSampleTest, TheClockAloneChangesNoPriorityAFullPassWouldNotGive)
{
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "with work that cannot be placed in time" : "the sample");
        const OmDate made = pdate(2027, 1, 4, 14, 2) + OmDuration(17);
        set_now(made);
        if (m_project != nullptr) {
            ASSERT_EQ(m_project->unload(), OmErrC_ok);
        }
        make_and_read();
        Zizev& p = *m_project;
        RirizEntry* tooMuch = nullptr;
        RirizEntry* dueFirst = nullptr;
        if (late) {
            RirizEntry* folder = by_title().at("Tasks");
            const int who = by_title().at("Delete this sample")->get_props().get_resource_orig();
            for (RirizEntry** t : {&tooMuch, &dueFirst}) {
                *t = add_entry(p, folder, 'T', t == &tooMuch ? "Too much" : "Due first");
                (*t)->edit_props().set_resource_orig(who);
            }
            tooMuch->edit_due().set_duration_orig(hours(300));
            tooMuch->edit_due().set_due_orig(pdate(2027, 1, 6, 17));
            dueFirst->edit_due().set_duration_orig(hours(1));
            dueFirst->edit_due().set_due_orig(pdate(2027, 1, 5, 12));
        }
        p.force_recalculate(true, true, true, true);
        ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        const int plans = p.get_recalc_count();
        for (const int seconds : {75, 300, 1200}) {
            set_now(made + OmDuration(seconds));
            ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
            ASSERT_EQ(p.get_recalc_count(), plans) << "no full pass ran here";
            const std::unique_ptr<Zizev> copy = OmInPlaceDigest::recalculated_copy(p);
            for (const auto& [title, entry] : by_title()) {
                const RirizEntry* planned = copy->get_entry_id(entry->get_id());
                ASSERT_NE(planned, nullptr) << title;
                EXPECT_EQ(entry->get_priority().get_calc_priority(),
                          planned->get_priority().get_calc_priority())
                    << title << ", " << seconds << " s after the plan";
                EXPECT_EQ(entry->get_priority().get_source_id(),
                          planned->get_priority().get_source_id())
                    << title << ", " << seconds << " s after the plan";
            }
            if (late) {
                // Due before the unplaceable task: delayed in both passes.
                EXPECT_GE(dueFirst->get_priority().get_calc_priority(),
                          EntryPriority::C_PriorityDelayed);
            } else {
                EXPECT_LT(
                    by_title().at("Look around the planner")->get_priority().get_calc_priority(),
                    EntryPriority::C_PriorityDelayed);
            }
        }
    }
}

// A new user adds a report of three hours due tomorrow at 10:00, the
// sample's meeting then, late on a Monday afternoon. The time left today
// and tomorrow before the meeting holds it, so it is planned there, before
// the sample's own tasks of the same priority and no due, and not shown as
// delayed; they follow it.
TEST_F(ProjectSampleTest, AReportDueTomorrowMorningIsPlannedOnTime)
{
    set_now(pdate(2027, 1, 4, 14, 42) + OmDuration(30));
    make_and_read();
    Zizev& p = *m_project;
    RirizEntry* report = add_entry(p, by_title().at("Tasks"), 'T', "Write report");
    report->edit_props().set_resource_orig(
        by_title().at("Look around the planner")->get_props().get_resource_orig());
    report->edit_due().set_duration_orig(hours(3));
    const OmDate due = pdate(2027, 1, 5, 10);
    report->edit_due().set_due_orig(due);
    p.force_recalculate(true, true, true, true);
    ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;

    // The working time before the due: 14:44-17:00 today and 09:00-10:00
    // tomorrow, more than the three hours the report needs.
    const OmDuration room =
        (pdate(2027, 1, 4, 17) - pdate(2027, 1, 4, 14, 44)) + (due - pdate(2027, 1, 5, 9));
    ASSERT_GE(room, hours(3));
    const OmDateSet& planned = report->get_plan().get_predicted();
    ASSERT_GT(planned.size(), 0);
    OmDuration total;
    for (int i = 0; i < planned.size(); ++i) {
        total += planned[i].m_date.m_end - planned[i].m_date.m_start;
    }
    EXPECT_EQ(total, hours(3));
    EXPECT_LE(planned.extent().m_end, due) << planned.extent().m_end.to_string("%C");
    EXPECT_LT(report->get_priority().get_calc_priority(), EntryPriority::C_PriorityDelayed);
    // The sample's own tasks are planned in full around it.
    for (const char* title : {"Look around the planner", "Add your own tasks"}) {
        const OmDateSet& other = by_title().at(title)->get_plan().get_predicted();
        ASSERT_GT(other.size(), 0) << title;
        for (int i = 0; i < other.size(); ++i) {
            for (int k = 0; k < planned.size(); ++k) {
                EXPECT_FALSE(other[i].m_date.m_start < planned[k].m_date.m_end &&
                             planned[k].m_date.m_start < other[i].m_date.m_end)
                    << title << " is booked over the report";
            }
        }
    }
}

} // namespace
