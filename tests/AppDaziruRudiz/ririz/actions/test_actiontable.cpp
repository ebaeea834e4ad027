// The table of planner actions: every name and undo label, and whether each
// action is available with no selection, one open task and two open tasks,
// with the exact message ("-" is a message the rule leaves untouched).
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "fakewindow.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Compares what the action manager answers for each action with a table of expected answers. The
// table is read by position next to the manager's own list, so row i has to describe action i, and
// a new action needs its row at the same place as well as a new count. ask() does the asking and
// starts each message as a dash, which shows whether a rule wrote to it. The later tests look at
// the bookmark rules inside and outside an AvailabilityPass, and at a parameter object of the
// wrong type.
struct Answer {
    bool available;
    // An empty text is not the same as the dash: it means that the rule did write, and wrote
    // nothing, as CopyID does when a task is selected. A message can also come with a yes: Paste
    // is available on a task and still says that it cannot have children.
    std::string message;
};

// A row ties together the constant, the text it must hold, the undo label and the answers for
// three sizes of selection.
struct ActionRow {
    // Holds the value of the manager's constant, while the name next to it is typed out. Comparing
    // the two catches a constant whose text was changed, which would break scripts that use the
    // old name.
    std::string constant;
    std::string name;
    // Empty for actions that leave no undo label, such as Find, the views and also Undo and Redo.
    std::string label;
    // With nothing selected, actions that need an entry say so, while those that work on the whole
    // project or the screen are still available.
    Answer none;
    // The task asked about is bare: no commands, no plan, no running session. Actions that need
    // one of these therefore answer no, each with its own reason or, like RepeatInstance, with
    // none.
    Answer one;
    // Differs from the answer for one task only in the four Command rows. CommandRun, for example,
    // is refused for one task without commands but is available for two, with the message left
    // untouched.
    Answer two;
};

// The order of the rows is part of the test, since the caller pairs them with the manager's list
// by index. Moving a row without moving the action makes both rows fail.
const std::vector<ActionRow>& rows()
{
    // Built on the first call, which comes from a test body, when the constants it copies have
    // long been constructed. A table at namespace scope could be built before them if they live in
    // another source file.
    static const std::vector<ActionRow> table = {
        {RirizActionMgr::C_ActEdit,
         "Edit",
         "Edit Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActEditEntry,
         "EditEntry",
         "Edit Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActEditID,
         "EditID",
         "Edit Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCopy,
         "Copy",
         "Copy Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCopyID,
         "CopyID",
         "Copy Entry",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActCut,
         "Cut",
         "Cut Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCutID,
         "CutID",
         "Cut Entry",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActPaste,
         "Paste",
         "Paste Entry",
         {false, "No item has been selected."},
         {true, "This object cannot have children."},
         {true, "This object cannot have children."}},
        {RirizActionMgr::C_ActPasteAs,
         "PasteAs",
         "Paste Entry As",
         {false, "No item has been selected."},
         {true, "This object cannot have children."},
         {true, "This object cannot have children."}},
        {RirizActionMgr::C_ActDelete,
         "Delete",
         "Delete Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActUndo, "Undo", "", {false, "-"}, {false, "-"}, {false, "-"}},
        {RirizActionMgr::C_ActRedo, "Redo", "", {false, "-"}, {false, "-"}, {false, "-"}},
        {RirizActionMgr::C_ActFind, "Find", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActNote, "Note", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActShowHTML, "ShowHTML", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActComplete,
         "Complete",
         "Complete Task",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActCompact,
         "Compact",
         "Compact Entry",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActPostpone,
         "Postpone",
         "Postpone",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActPostponeDay,
         "PostponeDay",
         "Postpone 1 Day",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActAdjComplete,
         "AdjComplete",
         "Adjust Completion",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActLink,
         "Link",
         "Link Tasks",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActRepeatInstance,
         "RepeatInstance",
         "Convert Repeat to Instance",
         {false, "No item has been selected."},
         {false, "-"},
         {false, "-"}},
        {RirizActionMgr::C_ActBaselineHours,
         "BaselineHours",
         "Save Baseline Hours",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActBaselineDate,
         "BaselineDate",
         "Save Baseline Hours and Date",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActAddEntry,
         "AddEntry",
         "Create Entry",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActAddTask,
         "AddTask",
         "Create Entry",
         {false, "There are no task bookmarks."},
         {false, "There are no task bookmarks."},
         {false, "There are no task bookmarks."}},
        {RirizActionMgr::C_ActAddAppointment,
         "AddAppointment",
         "Create Entry",
         {false, "There are no appointment bookmarks."},
         {false, "There are no appointment bookmarks."},
         {false, "There are no appointment bookmarks."}},
        {RirizActionMgr::C_ActAddJournal,
         "AddJournal",
         "Create Entry",
         {false, "There are no journal bookmarks."},
         {false, "There are no journal bookmarks."},
         {false, "There are no journal bookmarks."}},
        {RirizActionMgr::C_ActAddPerson,
         "AddPerson",
         "Create Entry",
         {false, "There are no person bookmarks."},
         {false, "There are no person bookmarks."},
         {false, "There are no person bookmarks."}},
        {RirizActionMgr::C_ActAddAddress,
         "AddAddress",
         "Create Entry",
         {false, "There are no address bookmarks."},
         {false, "There are no address bookmarks."},
         {false, "There are no address bookmarks."}},
        {RirizActionMgr::C_ActAddPlace,
         "AddPlace",
         "Create Entry",
         {false, "There are no place bookmarks."},
         {false, "There are no place bookmarks."},
         {false, "There are no place bookmarks."}},
        {RirizActionMgr::C_ActCreateChild,
         "CreateChild",
         "Create Child",
         {false, "No item has been selected."},
         {false, "This object cannot have children."},
         {false, "This object cannot have children."}},
        {RirizActionMgr::C_ActCreateSibling,
         "CreateSibling",
         "Create Sibling",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActStartSession,
         "StartSession",
         "",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActStopSession,
         "StopSession",
         "",
         {false, "No item has been selected."},
         {false, "There is no current active session."},
         {false, "There is no current active session."}},
        {RirizActionMgr::C_ActCompSession,
         "CompleteSession",
         "Complete Running Task",
         {false, "No item has been selected."},
         {false, "There is no current active session."},
         {false, "There is no current active session."}},
        {RirizActionMgr::C_ActAddSession,
         "AddSession",
         "Add Session",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActClearSession,
         "ClearSession",
         "Clear Session",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActPlan,
         "Plan",
         "Plan Time",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActMovePlanUp,
         "MovePlanUp",
         "Move Plan Up",
         {false, "No item has been selected."},
         {false, "No plan selected."},
         {false, "No plan selected."}},
        {RirizActionMgr::C_ActMovePlanDown,
         "MovePlanDown",
         "Move Plan Down",
         {false, "No item has been selected."},
         {false, "No plan selected."},
         {false, "No plan selected."}},
        {RirizActionMgr::C_ActLockSession,
         "LockSession",
         "Lock Predicted Session",
         {false, "No item has been selected."},
         {false, "No predicted session selected."},
         {false, "No predicted session selected."}},
        {RirizActionMgr::C_ActLockTaskDay,
         "LockTaskDay",
         "Lock Task for Day",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActLockTaskAll,
         "LockTaskAll",
         "Lock Task",
         {false, "No item has been selected."},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActLockDay,
         "LockDay",
         "Lock Day",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActLockAll,
         "LockAll",
         "Lock All Tasks",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActUnlockTaskDay,
         "UnlockTaskDay",
         "Unlock Task for Day",
         {false, "No item has been selected."},
         {false, "No planned time for this task."},
         {false, "No planned time for this task."}},
        {RirizActionMgr::C_ActUnlockTaskAll,
         "UnlockTaskAll",
         "Unlock Task",
         {false, "No item has been selected."},
         {false, "No planned time for this task."},
         {false, "No planned time for this task."}},
        {RirizActionMgr::C_ActUnlockDay,
         "UnlockDay",
         "Unlock Day",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActUnlockAll,
         "UnlockAll",
         "Unlock All",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCommandRun,
         "CommandRun",
         "Run Command",
         {false, "No item has been selected."},
         {false, "There are no commands for this task."},
         {true, "-"}},
        {RirizActionMgr::C_ActCommandRunAll,
         "CommandRunAll",
         "Run All Commands",
         {false, "No item has been selected."},
         {false, "There are no commands for this task."},
         {true, "-"}},
        {RirizActionMgr::C_ActCommandSkip,
         "CommandSkip",
         "Skip Command",
         {false, "No item has been selected."},
         {false, "There are no commands for this task."},
         {true, "-"}},
        {RirizActionMgr::C_ActCommandClear,
         "CommandClear",
         "Clear Command",
         {false, "No item has been selected."},
         {false, "There are no commands for this task."},
         {true, "-"}},
        {RirizActionMgr::C_ActCalNextDay, "CalNextDay", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActCalLastDay, "CalLastDay", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActCalNextWeek,
         "CalNextWeek",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalLastWeek,
         "CalLastWeek",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalNextMonth,
         "CalNextMonth",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalLastMonth,
         "CalLastMonth",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalNextYear,
         "CalNextYear",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalLastYear,
         "CalLastYear",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCalToday, "CalToday", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActCalGoDate, "CalGoDate", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActGoSession, "GoSession", "", {false, "-"}, {false, "-"}, {false, "-"}},
        {RirizActionMgr::C_ActGoFirstTask,
         "GoFirstTask",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActGoNextTask, "GoNextTask", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActGoLastTask, "GoLastTask", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActGoFirstPlan,
         "GoFirstPlan",
         "",
         {false, "-"},
         {false, "-"},
         {false, "-"}},
        {RirizActionMgr::C_ActGoNextPlan,
         "GoNextPlan",
         "",
         {false, "-"},
         {false, "-"},
         {false, "-"}},
        {RirizActionMgr::C_ActGoLastPlan,
         "GoLastPlan",
         "",
         {false, "-"},
         {false, "-"},
         {false, "-"}},
        {RirizActionMgr::C_ActGoID,
         "GoID",
         "",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActDetails, "Details", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActRefresh, "Refresh", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActRecalculate,
         "Recalculate",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActCloseTab, "CloseTab", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActCollapse, "Collapse", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActExpand, "Expand", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActTreeView, "TreeView", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActDayView, "DayView", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActJournalView,
         "JournalView",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActWeekView, "WeekView", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActMonthView, "MonthView", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActSummaryView,
         "SummaryView",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActPlanningView,
         "PlanningView",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActTimesheetView,
         "TimesheetView",
         "",
         {false, "No item has been selected."},
         {true, ""},
         {true, ""}},
        {RirizActionMgr::C_ActProjectView,
         "ProjectView",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActFocusView, "FocusView", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActQuery, "Query", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActExportTree, "ExportTree", "", {true, "-"}, {true, "-"}, {true, "-"}},
        {RirizActionMgr::C_ActExportQuery,
         "ExportQuery",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
        {RirizActionMgr::C_ActImportTasks,
         "ImportTasks",
         "",
         {true, "-"},
         {true, "-"},
         {true, "-"}},
    };
    // The table lives until the program ends, so callers may keep references to its rows.
    return table;
}

// Adds just the asking. Each test opens its own project and builds its own manager, so entries and
// bookmarks of one test cannot show up in another.
class ActionTableTest : public PlannerFixture
{
protected:
    // Returns the yes or no together with the message, so that both can be compared with a row at
    // once. The manager is taken as const: asking must not change it.
    Answer ask(const RirizActionMgr& manager, const std::string& action, const OmIdList& selection)
    {
        // A new object for each question, so that no field of an earlier one can sway the answer.
        RirizActionParam param;
        param.m_selectedId = selection;
        // The dash is a text that no rule in the table writes, so finding it afterwards proves
        // that the message was not touched. Starting from an empty text would hide the difference
        // to a rule that clears it.
        Answer a{false, "-"};
        // The id is blank in all three parts, so what is selected reaches the rules through the
        // parameter object alone.
        a.available = manager.is_available(action, OmId(-1, -1, -1), param, a.message);
        return a;
    }
};

TEST_F(ActionTableTest, EveryActionHasItsNameLabelAndAvailability)
{
    // The project has no bookmarks, which is why the table expects AddTask and its relatives to be
    // refused with "There are no task bookmarks." and the like, whatever is selected.
    auto project = open_project();
    // Both tasks are left without commands, plans and sessions. Giving either of them one of these
    // would change the answers the table expects.
    RirizEntry* a = add_entry(*project, nullptr, 'T', "Alpha");
    RirizEntry* b = add_entry(*project, nullptr, 'T', "Beta");
    // The recording window overrides running and filling but not availability, so the answers are
    // those of the manager itself.
    FakeWindow manager(*project);
    // Both sizes are checked as fatal before the loop, because one index runs over the two lists.
    // With unequal lengths the loop would read past the end of the shorter one.
    ASSERT_EQ(rows().size(), 92u);
    ASSERT_EQ(RirizActionMgr::get_actions().size(), 92u);

    OmIdList one;
    one.add(a->get_id(), -1, -1);
    // Starts as a copy of the first list, so adding the second task leaves the list with one entry
    // as it was.
    OmIdList two = one;
    two.add(b->get_id(), -1, -1);
    // Gathers the names to find a duplicate, which comparing row by row would not reveal if both
    // lists held the same one.
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const ActionRow& row = rows()[i];
        SCOPED_TRACE(row.name);
        // Taken by position and not looked up by name, so a change in the order of the manager's
        // actions is noticed too.
        const RirizActionMgr::ActionInfo& info = RirizActionMgr::get_actions()[i];
        // The name in the list is a pointer to a string. Together with the next check this links
        // the action at position i to its constant, and the constant to its text.
        EXPECT_EQ(*info.name, row.constant);
        EXPECT_EQ(row.constant, row.name);
        // Wrapped in a string so that the characters are compared, whatever form the label is
        // stored in.
        EXPECT_EQ(std::string(info.label), row.label);
        names.insert(row.name);
        // Three questions for each row. The first pair spells out its type and the two in bare
        // braces take theirs from it. For CommandRun the loop expects no for the empty list, no
        // for one task and yes for two.
        for (const auto& [selection, expected] :
             {std::pair<OmIdList, Answer>{OmIdList(), row.none}, {one, row.one}, {two, row.two}}) {
            const Answer got = ask(manager, row.name, selection);
            // These checks do not end the test, so one run reports each row that is off, and the
            // number selected tells which of the three answers it was.
            EXPECT_EQ(got.available, expected.available) << selection.size() << " selected";
            EXPECT_EQ(got.message, expected.message) << selection.size() << " selected";
        }
    }
    // A set drops duplicates, so reaching the full count means that no two actions share a name.
    EXPECT_EQ(names.size(), 92u);
    // The constant is spelled shorter than its text. Scripts use the text, so the full word is
    // pinned here.
    EXPECT_EQ(RirizActionMgr::C_ActCompSession, "CompleteSession");
}

// The "Add ..." actions within a pass over every action answer as they do
// alone, and the next pass sees a bookmark taken off in between.
TEST_F(ActionTableTest, AddActionsFollowTheBookmarksOfEachPass)
{
    auto project = open_project();
    // The sample brings the bookmarked folders that the checks below count on. Without it each Add
    // action would be refused, as in the test above.
    ASSERT_EQ(ProjectSample::fill(*project), OmErrC_ok) << last_raised().text;
    RirizEntry* tasks = nullptr;
    for (int i = 0; i < project->get_nentries(); ++i) {
        // The folder is found by its title. The loop does not stop at a hit, so with two entries
        // of that title the later one would be used.
        if (project->get_entry_index(i)->get_summary() == "Tasks") {
            tasks = project->get_entry_index(i);
        }
    }
    // Ends the test here if the title was not found, since the pointer is followed on the next
    // line.
    ASSERT_NE(tasks, nullptr);
    // The bookmark must be there to begin with, or taking it off later would prove nothing.
    ASSERT_TRUE(tasks->get_bookmark());
    FakeWindow manager(*project);
    // The sample bookmarks a folder for tasks, appointments, journal and
    // people, and none for addresses or places.
    struct Case {
        // Points at the manager's own constant, which outlives this array, so no text is copied.
        const std::string* action;
        bool marked;
    };
    const Case cases[] = {
        {&RirizActionMgr::C_ActAddTask, true},     {&RirizActionMgr::C_ActAddAppointment, true},
        {&RirizActionMgr::C_ActAddJournal, true},  {&RirizActionMgr::C_ActAddPerson, true},
        {&RirizActionMgr::C_ActAddAddress, false}, {&RirizActionMgr::C_ActAddPlace, false},
    };
    // Asks in the order of the cases, so a position in the result stands for the action at the
    // same position above. It captures by reference and can therefore be used unchanged before,
    // inside and after a pass.
    const auto answers = [&] {
        std::vector<bool> out;
        for (const Case& c : cases) {
            // The selection is empty, so the answer rests on the bookmarks and not on an entry.
            out.push_back(ask(manager, *c.action, OmIdList()).available);
        }
        return out;
    };
    std::vector<bool> expected;
    for (const Case& c : cases) {
        expected.push_back(c.marked);
    }
    // The baseline, taken while no pass exists. What is asked inside a pass has to agree with it.
    EXPECT_EQ(answers(), expected) << "alone";
    {
        // The object has a name so that it lasts until the closing brace. As an unnamed temporary
        // it would be gone at the end of its own statement, and the question below would be asked
        // outside a pass.
        const RirizActionMgr::AvailabilityPass pass(manager);
        EXPECT_EQ(answers(), expected) << "in a pass";
    }
    // Done between the two passes, when the first has ended and the second has not begun. A change
    // in the middle of a pass is not covered here.
    tasks->set_bookmark(false);
    // Position 0 is AddTask. Only that answer turns to no, giving false, true, true, true, false,
    // false, so the other folders keep their bookmarks and no second task bookmark takes over.
    expected[0] = false;
    {
        // Would still report AddTask as available if anything found in the first pass were carried
        // into this one.
        const RirizActionMgr::AvailabilityPass pass(manager);
        EXPECT_EQ(answers(), expected) << "the next pass";
    }
    // Asking without a pass must also see the change, and must not fall back on what the pass
    // before it found.
    EXPECT_EQ(answers(), expected) << "alone again";
}

TEST_F(ActionTableTest, AWrongParameterKindIsNeverAvailable)
{
    auto project = open_project();
    FakeWindow manager(*project);
    // An object of the base type, without the selection and the other planner fields the rules
    // read.
    OmActionParam plain;
    std::string message;
    for (const auto& info : RirizActionMgr::get_actions()) {
        // The answer is no even for Find or LockDay, which the table gives as available for each
        // selection. The type is checked whatever the action needs, and a wrong one leads to a no
        // and an error instead of an exception.
        EXPECT_FALSE(manager.is_available(*info.name, OmId(), plain, message)) << *info.name;
    }
    // Read after the loop, so the code and the text belong to the last action asked; for the ones
    // before it just the refusal is checked.
    EXPECT_EQ(last_raised().code, OmErrC_DynamicCast);
    EXPECT_EQ(last_raised().text, "Could not cast to RirizActionParam");
}

} // namespace
