// The sample a new project starts with: bookmarked folders that the add
// commands offer for their own kind only, tasks with durations, a
// dependency, a due date and an appointment, and a look-ahead period; all
// of it read back from the saved file, and planned by a full recalculation.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibDate/dateset/omdateset.h"

#include <QTemporaryDir>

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

} // namespace
