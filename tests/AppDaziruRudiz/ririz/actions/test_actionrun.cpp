// Running planner actions through a recording window: the undo step each
// kind of handler leaves (or does not), deleting picked and occurrences,
// linking, completing the running task, the stop flag, the commands of a
// task and the ones that start by themselves, and the actions a script may
// not run in a file nobody trusts.
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdateset.h"
#include "fakewindow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Runs actions against a project created on disk and then compares three things: the entries
// themselves, the calls the window recorded, and the labels kept by the window and by the project.
// A test builds its tasks, puts them into a parameter object with ids() and selecting(), and sends
// it through run(). An empty operation text is the user's own run, and a name there is a script's
// run, which is held to the trust rules. The screen and database hooks are replaced by some tests
// and put back after each one.
class ActionRunTest : public PlannerFixture
{
protected:
    // A fatal assertion here keeps the test body from running, so no test meets a null project or
    // window.
    void SetUp() override
    {
        PlannerFixture::SetUp();
        // A project with a file keeps its undo steps.
        ASSERT_TRUE(dir.isValid());
        project = std::make_unique<Zizev>();
        ASSERT_EQ(project->create(dir.filePath("Plan.omp").toStdString(), false), OmErrC_ok)
            << last_raised().text;
        // The window is built on a reference to the project, so it can only be made once the
        // project exists.
        window = std::make_unique<FakeWindow>(*project);
    }
    void TearDown() override
    {
        // Some tests install hooks that capture their own local variables by reference. Those
        // locals are gone once the test body ends, so a hook left in place would reach dead
        // variables in the next test.
        om_reset_screen_hooks();
        om_reset_dbnative_hooks();
        PlannerFixture::TearDown();
    }
    RirizEntry* task(const std::string& title, RirizEntry* parent = nullptr)
    {
        return add_entry(*project, parent, 'T', title);
    }
    // Keeps the order in which the entries are given, which matters to actions such as Link that
    // work on neighbouring pairs. The two -1 values mean that no slot and no group is picked, just
    // the entry. Entries are dereferenced, so none may be null.
    static OmIdList ids(std::initializer_list<const RirizEntry*> entries)
    {
        OmIdList list;
        for (const RirizEntry* e : entries) {
            list.add(e->get_id(), -1, -1);
        }
        return list;
    }
    // The operation text decides who is running: empty for the user, a script's name otherwise.
    // The same action can pass in one case and be refused in the other.
    int run(const std::string& action, const RirizActionParam& param,
            const std::string& operation = "")
    {
        return window->run_action(action, param, operation);
    }
    static RirizActionParam selecting(const OmIdList& list)
    {
        RirizActionParam p;
        p.m_selectedId = list;
        return p;
    }
    // Members are destroyed in reverse order: the window goes first, then the project it refers
    // to, and last the directory, which removes its files from disk.
    QTemporaryDir dir;
    std::unique_ptr<Zizev> project;
    std::unique_ptr<FakeWindow> window;
};

TEST_F(ActionRunTest, OneUndoStepPerRunUnlessAScriptHoldsTheOperation)
{
    RirizEntry* a = task("A");
    // Closes the step that added the task, so the label read below belongs to the run and not to
    // the setup.
    project->complete_operation("setup");

    ASSERT_EQ(run("Complete", selecting(ids({a}))), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(a->is_complete());
    EXPECT_EQ(window->get_operation(), "Complete Task");
    EXPECT_EQ(project->get_undo_operation(), "Complete Task");
    // A script's run (in a file the user trusts) leaves the operation open
    // for the script.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    // The task is already complete here and stays so, which shows that the action sets completion
    // and does not toggle it.
    ASSERT_EQ(run("Complete", selecting(ids({a})), "MyScript"), OmErrC_ok);
    EXPECT_TRUE(a->is_complete());
    EXPECT_EQ(project->get_undo_operation(), "Complete Task");

    // Nothing selected: nothing done, nothing closed.
    ASSERT_EQ(run("Complete", selecting({})), OmErrC_ok);
    // The window's label is emptied by a run that did nothing, while the project still names the
    // last step that was closed.
    EXPECT_EQ(window->get_operation(), "");
    EXPECT_EQ(project->get_undo_operation(), "Complete Task");
}

TEST_F(ActionRunTest, WindowActionsCarryTheirLabels)
{
    RirizEntry* a = task("A");
    // The member called window holds the expected calls of a row. It belongs to the struct, so in
    // the loop c.window is that list and the plain name is still the fixture's recording window.
    struct Case {
        std::string action;
        OmIdList selection;
        std::string label;
        std::vector<std::string> window;
    };
    // The rows share one project and one task. Cut and the others that reach the window are only
    // recorded there, so the task survives for the later rows. Delete and AddTask are handed on
    // even with nothing selected, while CreateSibling and an unknown name both return ok without a
    // call or a label.
    for (const Case& c : std::vector<Case>{
             {"Delete", {}, "Delete Entry", {"Delete"}},
             {"Cut", ids({a}), "Cut Entry", {"Cut"}},
             {"CopyID", ids({a}), "Copy Entry", {"CopyID"}},
             {"AddTask", {}, "Create Entry", {"AddTask"}},
             {"Find", {}, "", {"Find"}},
             {"Note", {}, "", {"Note"}},
             {"Undo", {}, "", {"Undo"}},
             {"Edit", ids({a}), "Edit Entry", {"Edit"}},
             {"CreateChild", ids({a}), "Create Child", {"CreateChild"}},
             {"Plan", ids({a}), "Plan Time", {"Plan"}},
             {"CreateSibling", ids({a}), "", {}},
             {"NoSuchAction", ids({a}), "", {}},
         }) {
        SCOPED_TRACE(c.action);
        window->calls.clear();
        ASSERT_EQ(run(c.action, selecting(c.selection)), OmErrC_ok) << last_raised().text;
        // The label is set afresh by each run: Find follows AddTask, so its empty label also shows
        // that "Create Entry" does not linger.
        EXPECT_EQ(window->get_operation(), c.label);
        EXPECT_EQ(window->actions(), c.window);
    }
    // The window failing ends the run without a label.
    window->failOn = "Cut";
    EXPECT_TRUE(isomwarn(run("Cut", selecting(ids({a})))));
    EXPECT_EQ(window->get_operation(), "");
}

TEST_F(ActionRunTest, EditIdHandsTheEmptyIdWhenNothingIsSelected)
{
    // The action table gives EditID as unavailable with an empty selection, yet the run still goes
    // ahead. Running and asking for availability are separate steps, and a caller that cares must
    // ask first.
    ASSERT_EQ(run("EditID", selecting({})), OmErrC_ok);
    // One call is made although there is no entry to loop over, unlike Complete, which does
    // nothing for an empty selection.
    ASSERT_EQ(window->calls.size(), 1u);
    EXPECT_EQ(window->calls[0].id, OmId::C_Empty);
    EXPECT_EQ(window->get_operation(), "Edit Entry");
}

TEST_F(ActionRunTest, TheStopFlagEndsTheRunAfterThatEntry)
{
    RirizEntry* a = task("A");
    RirizEntry* b = task("B");
    RirizEntry* c = task("C");
    // The window raises the flag on each call, so the first entry already ends the run and B and C
    // are never handed over.
    window->stopAfterFirst = true;
    ASSERT_EQ(run("Edit", selecting(ids({a, b, c}))), OmErrC_ok);
    ASSERT_EQ(window->calls.size(), 1u);
    EXPECT_EQ(window->calls[0].id.m_id, a->get_id());
    // The flag tells that more entries were due after A. The run still gets its label, because one
    // entry was handled before it stopped.
    EXPECT_FALSE(window->calls[0].last);
    EXPECT_EQ(window->get_operation(), "Edit Entry");
}

TEST_F(ActionRunTest, DeleteRemovesSlotsOrSkipsOneOccurrence)
{
    RirizEntry* a = task("A");
    const int who = project->get_resource_by_index(0)->get_id();
    a->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)), who);
    a->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 10)), who);
    // The later slot is picked first. Taken one at a time, removing slot 1 leaves slot 0 where it
    // was, whereas removing slot 0 first would move the other one down to index 0.
    OmIdList picked;
    picked.add(a->get_id(), RirizEntry::get_sequence(1, 'p'), -1);
    picked.add(a->get_id(), RirizEntry::get_sequence(0, 'p'), -1);
    ASSERT_EQ(run("Delete", selecting(picked)), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(a->get_plan().get_planned().size(), 0);
    // Two picked slots of the same task lead to a single window call, and the slots are gone
    // although the recording window deletes nothing itself.
    EXPECT_EQ(window->actions(), std::vector<std::string>{"Delete"});
    EXPECT_EQ(window->get_operation(), "Delete Entry");

    // One day of a repeating task: excluded, and the window is not asked.
    RirizEntry* daily = task("Daily");
    daily->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    ASSERT_TRUE(daily->get_repeat().is_repeating());
    RirizEntry* other = task("Other");
    window->calls.clear();
    RirizActionParam p = selecting(ids({daily, other}));
    // With the instance flag set, Delete means one occurrence on the given date instead of the
    // whole entry. Both tasks are selected, but only the repeating one has an occurrence to
    // exclude; the other is passed over without an error.
    p.m_instance = true;
    p.m_date = pdate(2027, 1, 6);
    ASSERT_EQ(run("Delete", p), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(daily->get_repeat().is_excluded(pdate(2027, 1, 6)));
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(window->get_operation(), "Exclude Date");

    // A task that does not repeat: nothing, and no label.
    p = selecting(ids({other}));
    // The same request with just the task that does not repeat. The earlier label "Exclude Date"
    // must be gone afterwards, since this run changed nothing.
    p.m_instance = true;
    p.m_date = pdate(2027, 1, 6);
    ASSERT_EQ(run("Delete", p), OmErrC_ok);
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(window->get_operation(), "");
}

TEST_F(ActionRunTest, PlanCanClearTheSelectedPlansFirst)
{
    RirizEntry* a = task("A");
    const int who = project->get_resource_by_index(0)->get_id();
    a->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)), who);
    OmIdList slot;
    slot.add(a->get_id(), RirizEntry::get_sequence(0, 'p'), -1);
    // Without the clear flag the picked slot is left alone, so the count stays at one and the
    // second run starts from the same plan.
    ASSERT_EQ(run("Plan", selecting(slot)), OmErrC_ok);
    EXPECT_EQ(a->get_plan().get_planned().size(), 1);
    RirizActionParam p = selecting(slot);
    p.m_clear = true;
    ASSERT_EQ(run("Plan", p), OmErrC_ok);
    // The recording window books no new time, so a count of zero comes from the clearing alone.
    // With a real booking in between, the count could not tell the two apart.
    EXPECT_EQ(a->get_plan().get_planned().size(), 0);
    EXPECT_EQ(window->get_operation(), "Plan Time");
}

TEST_F(ActionRunTest, LinkChainsTheSelectionAndPassesOverExcludedPairs)
{
    RirizEntry* a = task("A");
    RirizEntry* b = task("B");
    RirizEntry* c = task("C", b); // a child may not depend on its parent
    // Each task is made to depend on the one before it: the pairs are A to B and B to C. The first
    // is stored in B, and the second is passed over because C lies under B. The run still returns
    // ok and gets its label.
    ASSERT_EQ(run("Link", selecting(ids({a, b, c}))), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(b->get_depend().get_depend_ids(), std::vector<int>{a->get_id()});
    EXPECT_TRUE(c->get_depend().get_depend_ids().empty());
    EXPECT_EQ(window->get_operation(), "Link Tasks");

    RirizActionParam param = selecting(ids({a, b, c}));
    std::string message;
    // Availability is stricter than the run: one pair that cannot be linked makes it answer no for
    // the whole selection, and the message names the second task of that pair.
    EXPECT_FALSE(window->is_available("Link", OmId(), param, message));
    EXPECT_EQ(message, "\"C\" cannot be linked to previous.");
}

TEST_F(ActionRunTest, CompleteSessionStopsCompletesAndRunsTheRest)
{
    RirizEntry* a = task("A");
    // With no session running the action ends quietly with ok and leaves no label.
    ASSERT_EQ(run("CompleteSession", selecting({})), OmErrC_ok);
    EXPECT_EQ(window->get_operation(), "");

    a->edit_command().set_command("One,https://one.example;Two,https://two.example");
    // The command text has to be turned into the list before that list can be read or run, so this
    // follows each change of the text.
    ASSERT_EQ(a->edit_command().update_commands(), OmErrC_ok);
    const int who = project->get_resource_by_index(0)->get_id();
    ASSERT_EQ(project->start_session(a->get_id(), who), OmErrC_ok) << last_raised().text;
    set_now(pdate(2027, 1, 4, 10));
    // The selection is empty on purpose: the task comes from the running session. One run ends the
    // session, completes the task and then hands its two commands to the window.
    ASSERT_EQ(run("CompleteSession", selecting({})), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(project->get_current_session(), nullptr);
    EXPECT_TRUE(a->is_complete());
    // Neither command was marked beforehand, so both are due and arrive in list order, index 0 and
    // then 1, under a single label.
    ASSERT_EQ(window->calls.size(), 2u);
    EXPECT_EQ(window->calls[0].command, 0);
    EXPECT_EQ(window->calls[1].command, 1);
    EXPECT_EQ(window->get_operation(), "Complete Running Task");
}

TEST_F(ActionRunTest, CommandsRunSkipAndClear)
{
    RirizEntry* a = task("A");
    RirizEntry* b = task("B");
    for (RirizEntry* e : {a, b}) {
        e->edit_command().set_command("One,https://one.example;Two,https://two.example;"
                                      "Three,https://three.example");
        ASSERT_EQ(e->edit_command().update_commands(), OmErrC_ok);
        // The middle command of each task counts as already run, so a full run has to step over
        // index 1.
        e->mark_command(e->get_command().get_commands()[1].get_tag());
    }
    // The window now leaves its marks off, so the manager cannot rely on them to move on. Each
    // open command must be tried once and not over and over.
    window->markCommands = false;
    ASSERT_EQ(run("CommandRunAll", selecting(ids({a, b}))), OmErrC_ok);
    std::vector<std::pair<int, int>> seen;
    for (const auto& call : window->calls) {
        seen.emplace_back(call.id.m_id, call.command);
    }
    // Entries are finished one at a time: A gives 0 and 2, and only then B gives 0 and 2.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {a->get_id(), 0}, {a->get_id(), 2}, {b->get_id(), 0}, {b->get_id(), 2}}));
    EXPECT_EQ(window->get_operation(), "Run All Commands");

    // With only the first entry (not last) no label is recorded.
    bool stop = false;
    // The run above left a label, which has to be emptied first or the check after the next call
    // would read the old one.
    window->record_operation("");
    // This overload handles one entry and is told whether it is the last. Passing false means more
    // entries are to follow, so the label is held back even though the commands were run.
    ASSERT_EQ(window->run_action("CommandRunAll", selecting(ids({a})), OmId(a->get_id(), -1, -1),
                                 false, stop),
              OmErrC_ok);
    EXPECT_EQ(window->get_operation(), "");

    ASSERT_EQ(run("CommandSkip", selecting(ids({a}))), OmErrC_ok);
    EXPECT_EQ(window->get_operation(), "Skip Command");

    RirizActionParam p = selecting(ids({a}));
    // Selected commands travel in an id list whose id field holds the position in the command
    // list, so 2 is the third command and not its tag.
    p.m_selectedCmd.add(2, -1, -1);
    ASSERT_EQ(run("CommandSkip", p), OmErrC_ok);
    // The window is still told not to mark, so this mark was set by the skip itself.
    EXPECT_TRUE(a->get_command().get_commands()[2].is_executed());
    p.m_selectedCmd.clear();
    // The list was emptied first so that command 2 is not cleared along with it. Command 1 has
    // carried its mark since the setup, which gives the clear something to undo.
    p.m_selectedCmd.add(1, -1, -1);
    ASSERT_EQ(run("CommandClear", p), OmErrC_ok);
    EXPECT_FALSE(a->get_command().get_commands()[1].is_executed());
    EXPECT_EQ(window->get_operation(), "Clear Command");
}

TEST_F(ActionRunTest, AutomaticCommandsFollowUntilOneDoesNotStartByItself)
{
    // The numbers are positions in the parsed command list, where the @AUTOSTART switches take no
    // place of their own. In the first row A, B, C and D are therefore 0, 1, 2 and 3.
    struct Case {
        std::string text;
        int alreadyRun; // -1: none
        std::string action;
        int selected;
        std::set<int> leftUnmarked;
        std::vector<int> expected;
    };
    // A switch holds for the commands after it until another one changes it. First row: 0 is
    // already run, 1 and 2 start by themselves, and 3 comes after @AUTOSTART=0, so the chain ends
    // there. Second row: command 0 stands before the switch and is still open, so nothing starts,
    // not even B.
    for (const Case& c : std::vector<Case>{
             // A run, B and C start by themselves, D does not.
             {"A,https://a.example;@AUTOSTART;B,https://b.example;C,https://c.example;"
              "@AUTOSTART=0;D,https://d.example",
              0,
              "StartSession",
              -1,
              {},
              {1, 2}},
             // The first command not run does not start by itself.
             {"A,https://a.example;@AUTOSTART;B,https://b.example", -1, "StartSession", -1, {}, {}},
             // Run by hand: the rest follow.
             {"@AUTOSTART;A,https://a.example;B,https://b.example;C,https://c.example",
              -1,
              "CommandRun",
              0,
              {},
              {0, 1, 2}},
             // A command the window leaves unmarked is tried once; the next follows.
             {"@AUTOSTART;A,https://a.example;B,https://b.example;C,https://c.example",
              0,
              "StartSession",
              -1,
              {1},
              {1, 2}},
             // A macro does not start by itself in a file nobody trusts.
             {"@AUTOSTART;A,macro:Wipe;B,https://b.example", -1, "StartSession", -1, {}, {1}},
         }) {
        SCOPED_TRACE(c.text);
        // A new task for each row keeps the marks of one row out of the next.
        RirizEntry* e = task("T");
        e->edit_command().set_command(c.text);
        ASSERT_EQ(e->edit_command().update_commands(), OmErrC_ok);
        if (c.alreadyRun >= 0) {
            e->mark_command(e->get_command().get_commands()[c.alreadyRun].get_tag());
        }
        window->calls.clear();
        // Set on each row, also when empty, so that the exception of one row does not carry over
        // to the row after it.
        window->leaveUnmarked = c.leftUnmarked;
        RirizActionParam p = selecting(ids({e}));
        p.m_userId = project->get_resource_by_index(0)->get_id();
        // With -1 no command is picked and the action must find the starting point itself from the
        // marks on the task.
        if (c.selected >= 0) {
            p.m_selectedCmd.add(c.selected, -1, -1);
        }
        ASSERT_EQ(run(c.action, p), OmErrC_ok) << last_raised().text;
        std::vector<int> ran;
        for (const auto& call : window->calls) {
            ran.push_back(call.command);
        }
        // StartSession itself never shows up here as a -1, so starting is done by the manager and
        // only the commands that follow reach the window.
        EXPECT_EQ(ran, c.expected);
        // Commands that start by themselves add no label of their own. StartSession has an empty
        // label and stays without one, while a run by hand keeps "Run Command".
        EXPECT_EQ(window->get_operation(), c.action == "CommandRun" ? "Run Command" : "");
    }
}

TEST_F(ActionRunTest, SessionsBookedForANamedResource)
{
    RirizEntry* a = task("A");
    Resource* ann = add_resource(*project, "Ann");
    RirizActionParam p = selecting(ids({a}));
    // The name is enough to find the resource: no user id is set, and the booked session below
    // carries Ann's id.
    p.m_userName = "Ann";
    p.m_date = pdate(2027, 1, 4, 9);
    p.m_duration = hours(2);
    ASSERT_EQ(run("AddSession", p), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(a->get_spent().get_session().size(), 1);
    EXPECT_EQ(a->get_spent().get_session()[0].m_id, ann->get_id());
    EXPECT_EQ(project->get_undo_operation(), "Add Session");

    // The time lies outside the session, which ran from 9 to 11. The session is removed all the
    // same, so clearing works on the whole day of the date and not on the given moment.
    p.m_date = pdate(2027, 1, 4, 15);
    ASSERT_EQ(run("ClearSession", p), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(a->get_spent().get_session().query_range(OmDateUtils::day_slot(p.m_date), -1),
              OmDuration(0));
    EXPECT_EQ(project->get_undo_operation(), "Clear Session");

    // A name that matches no resource is not an error: the run returns ok and still records its
    // label, but the day stays empty. A caller cannot tell from the result that nothing was
    // booked.
    p.m_userName = "Nobody";
    ASSERT_EQ(run("AddSession", p), OmErrC_ok);
    EXPECT_EQ(a->get_spent().get_session().query_range(OmDateUtils::day_slot(p.m_date), -1),
              OmDuration(0));
    EXPECT_EQ(window->get_operation(), "Add Session");
}

TEST_F(ActionRunTest, ScriptsDeleteOnlyInATrustedFileAndWithTheUsersYes)
{
    RirizEntry* a = task("A");
    std::vector<std::string> asked;
    bool answer = false;
    // The hook captures both variables by reference, so changing the answer further down changes
    // the reply without installing a new hook.
    om_screen_hooks().question = [&](const std::string&, const std::string& text) {
        asked.push_back(text);
        return answer;
    };
    // Untrusted: refused without asking.
    EXPECT_TRUE(isomwarn(run("Delete", selecting(ids({a})), "Cleanup")));
    EXPECT_EQ(last_raised().code, OmErrC_ActionRefused);
    EXPECT_TRUE(window->calls.empty());
    EXPECT_TRUE(asked.empty());
    // Changing data at all needs a trusted file.
    EXPECT_TRUE(isomwarn(run("Complete", selecting(ids({a})), "Cleanup")));
    EXPECT_FALSE(a->is_complete());
    EXPECT_TRUE(asked.empty());

    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    // Trust alone is not enough for an export: the question is put and the answer is no, which
    // gives the same refusal code as an untrusted file.
    EXPECT_TRUE(isomwarn(run("ExportTree", selecting({}), "Cleanup")));
    EXPECT_EQ(last_raised().code, OmErrC_ActionRefused);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("ExportTree"), std::string::npos);
    EXPECT_TRUE(window->calls.empty());
    answer = true;
    EXPECT_EQ(run("ExportTree", selecting({}), "Cleanup"), OmErrC_ok);
    // The list holds just this one call, so the refused runs before it never got as far as the
    // window.
    EXPECT_EQ(window->actions(), std::vector<std::string>{"ExportTree"});
    // The window's own runs are the user's and are not asked about.
    asked.clear();
    // The empty operation marks this as the user's own run, so the question is skipped although a
    // script would get it for an export.
    EXPECT_EQ(run("Delete", selecting(ids({a}))), OmErrC_ok);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ActionRunTest, ScriptsChangeDataOnlyInATrustedFile)
{
    RirizEntry* a = task("A");
    add_resource(*project, "Ann");
    int questions = 0;
    om_screen_hooks().question = [&](const std::string&, const std::string&) {
        ++questions;
        return true;
    };
    // Filled with what the booking and postponing actions read, so that a refusal is due to the
    // missing trust and not to a missing name, date or duration.
    RirizActionParam p = selecting(ids({a}));
    p.m_userName = "Ann";
    p.m_date = pdate(2027, 1, 4, 9);
    p.m_duration = hours(2);
    p.m_postponeStart = "2027-02-01";
    const std::vector<std::string> changing = {"AddSession", "Complete", "Postpone", "StartSession",
                                               "Link",       "AddTask",  "Undo",     "LockDay"};
    for (const std::string& action : changing) {
        SCOPED_TRACE(action);
        // Empties the error record first; otherwise the refusal of the action before could pass
        // for the refusal of this one.
        clear_errors();
        EXPECT_TRUE(isomwarn(run(action, p, "Booker")));
        EXPECT_EQ(last_raised().code, OmErrC_ActionRefused);
    }
    EXPECT_EQ(a->get_spent().get_session().size(), 0);
    EXPECT_FALSE(a->is_complete());
    // Neither the entries nor the window were touched: the task made above is still the single
    // entry, as Ann is a resource and not an entry.
    EXPECT_EQ(project->get_nentries(), 1);
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(questions, 0);
    // Looking is not changing.
    EXPECT_EQ(run("Find", p, "Booker"), OmErrC_ok) << last_raised().text;

    // In a trusted file time is booked without a question each run.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    // Booking time needs trust but no consent on each run, which sets it apart from ExportTree in
    // the test above.
    ASSERT_EQ(run("AddSession", p, "Booker"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(a->get_spent().get_session().size(), 1);
    EXPECT_EQ(questions, 0);
}

TEST_F(ActionRunTest, ScriptCallsFillTheFieldsTheirActionUses)
{
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    RirizEntry* a = task("A");
    // The call below passes no list of entries, so the task to postpone has to come from what the
    // window fills in.
    window->selection = ids({a});
    ASSERT_EQ(
        window->run_command("MyScript", OmId(), "Postpone", "2027-02-01", "2027-02-03", "", ""),
        OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(window->get_operation(), "Postpone");
    // The window has its label, but a script's run leaves the step open, so the project does not
    // yet show it as a finished undo step.
    EXPECT_NE(project->get_undo_operation(), "Postpone");

    RirizActionParam p;
    p.set_params("AddSession", "2027-01-04 09:00", "1:30", "Ann", "");
    EXPECT_EQ(p.m_date, plocal(2027, 1, 4, 9));
    // The text is read as hours and minutes: 1:30 is 90 minutes, which is 5400 seconds.
    EXPECT_EQ(p.m_duration, OmDuration(5400));
    EXPECT_EQ(p.m_userName, "Ann");
    p.set_params("AddSession", "not a date", "", "Ann", "");
    // A text that is no date blanks the field. The valid date of the call before is not kept, so a
    // typing error cannot book on an old date.
    EXPECT_TRUE(p.m_date.is_blank());
    // An empty value ends the prompt values: "y" never answers the second.
    p.set_params("Query", "Q", "x", "", "y");
    EXPECT_EQ(p.m_queryParam, (std::vector<std::string>{"x"}));
    p.set_params("Note", "hello", "1", "", "");
    EXPECT_EQ(p.m_noteText, "hello");
    // The second text of Note ends up in this flag, where "1" switches it on.
    EXPECT_TRUE(p.m_action);
    RirizActionParam copy(p);
    // The note text is not carried over by the copy constructor, so code that needs it has to read
    // it from the object that was filled.
    EXPECT_EQ(copy.m_noteText, "");
}

TEST(ActionParamTexts, EachActionTakesItsTextsIntoItsFields)
{
    using Ids = std::vector<int>;
    // One row holds the call and the state of five fields after it, so a row also shows which
    // fields an action leaves alone. Names are matched by exact case: goid and importtasks change
    // nothing, just like an unknown name.
    struct Case {
        const char* action;
        const char* p1;
        const char* p2;
        const char* p3;
        const char* p4;
        std::string file;
        int depth;
        std::string query;
        std::vector<std::string> prompts;
        Ids selected;
    };
    // Start: file "old", depth 7, query "oldq" with prompt "old", id 99
    // selected; a row lists what the fields hold after the call.
    const std::vector<Case> cases = {
        {"ImportTasks", "Weekly", "", "", "", "Weekly", 7, "oldq", {"old"}, {99}},
        {"ExportQuery", "/tmp/q.csv", "", "", "", "/tmp/q.csv", 7, "oldq", {"old"}, {99}},
        {"ExportTree", "/tmp/t.csv", "", "", "", "/tmp/t.csv", -1, "oldq", {"old"}, {99}},
        {"ExportTree", "/tmp/t.csv", "2", "", "", "/tmp/t.csv", 2, "oldq", {"old"}, {99}},
        {"ExportTree", "t", "3 levels", "", "", "t", 3, "oldq", {"old"}, {99}},
        {"ExportTree", "t", "deep", "", "", "t", 0, "oldq", {"old"}, {99}},
        {"CutID", "12", "", "", "", "old", 7, "oldq", {"old"}, {12}},
        {"CopyID", "13", "", "", "", "old", 7, "oldq", {"old"}, {13}},
        {"EditID", "14", "", "", "", "old", 7, "oldq", {"old"}, {14}},
        {"GoID", "15", "", "", "", "old", 7, "oldq", {"old"}, {15}},
        // The id is a whole number through the locale: an empty text is 0,
        // the group separator is dropped, and the reading stops at the
        // first character that is not part of the number.
        {"GoID", "", "", "", "", "old", 7, "oldq", {"old"}, {0}},
        {"EditID", "1,234", "", "", "", "old", 7, "oldq", {"old"}, {1234}},
        {"CutID", "7/3", "", "", "", "old", 7, "oldq", {"old"}, {7}},
        {"CopyID", " 42 ", "", "", "", "old", 7, "oldq", {"old"}, {42}},
        {"GoID", "-3", "", "", "", "old", 7, "oldq", {"old"}, {-3}},
        {"goid", "5", "", "", "", "old", 7, "oldq", {"old"}, {99}},
        {"Query", "Q", "a", "b", "c", "old", 7, "Q", {"a", "b", "c"}, {99}},
        {"Query", "Q", "", "b", "c", "old", 7, "Q", {}, {99}},
        {"Query", "Q", "a", "", "c", "old", 7, "Q", {"a"}, {99}},
        {"importtasks", "x", "", "", "", "old", 7, "oldq", {"old"}, {99}},
        {"NoSuchAction", "x", "1", "", "", "old", 7, "oldq", {"old"}, {99}},
    };
    OmLocale& locale = *omlocale();
    // Separators belong to the shared locale, so they are copied before the change and put back
    // after the loop. Fixing them makes "1,234" read as 1234 whatever the settings of the machine.
    const std::string group = locale.get_groupsep();
    const std::string decimal = locale.get_decimal();
    locale.set_groupsep(",");
    locale.set_decimal(".");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.p1 + " " + c.p2);
        RirizActionParam p;
        p.m_fileName = "old";
        p.m_depth = 7;
        p.m_query = "oldq";
        p.m_queryParam = {"old"};
        p.m_selectedId.add(99, -1, -1);
        // ExportTree shows how the second text becomes a depth: an empty one gives -1, "3 levels"
        // gives 3 because reading stops after the number, and "deep" gives 0. Query takes prompts
        // up to the first empty text, so "a", "", "c" keeps just "a".
        p.set_params(c.action, c.p1, c.p2, c.p3, c.p4);
        EXPECT_EQ(p.m_fileName, c.file);
        EXPECT_EQ(p.m_depth, c.depth);
        EXPECT_EQ(p.m_query, c.query);
        EXPECT_EQ(p.m_queryParam, c.prompts);
        // Checked as fatal because the loop below uses the same index on both lists. An id action
        // replaces the selection, so 99 must be gone and not merely joined by the new id.
        ASSERT_EQ(p.m_selectedId.size(), static_cast<int>(c.selected.size()));
        for (int i = 0; i < p.m_selectedId.size(); ++i) {
            EXPECT_EQ(p.m_selectedId[i].m_id, c.selected[static_cast<std::size_t>(i)]);
            EXPECT_EQ(p.m_selectedId[i].m_seq, -1);
            EXPECT_EQ(p.m_selectedId[i].m_group, -1);
        }
    }
    locale.set_groupsep(group);
    locale.set_decimal(decimal);
}

TEST(ActionParamTexts, DumpListsTheFieldsInTheirOrderThenTheBase)
{
    RirizActionParam p;
    p.m_selectedId.add(5, -1, -1);
    p.m_userName = "Ann";
    // Two prompts, because each is written under its own field name. That is why queryParam stands
    // twice in the order below.
    p.m_queryParam = {"first", "second"};
    p.m_search = "needle";
    std::ostringstream out;
    out << p;
    const std::string text = out.str();
    // Each name in turn, each found after the one before it.
    const char* const order[] = {
        "RirizActionParam", "selectedId", "OmIdList",      "selectedCmd", "userId",
        "userName",         "dayRange",   "postponeStart", "postponeEnd", "query",
        "fileName",         "depth",      "action",        "queryParam",  "first",
        "queryParam",       "second",     "search",        "needle",      "date",
        "duration",         "instance",   "clear",         "Base Class",  "OmActionParam"};
    std::size_t at = 0;
    for (const char* name : order) {
        const std::size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " after " << at << "\n" << text;
        // Going one past the start of the last hit forces the next search further on, so the
        // second queryParam has to be another occurrence and not the same one again.
        at = found + 1;
    }
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the leading text.
    EXPECT_EQ(text.rfind("RirizActionParam", 0), 0u) << text;
}

} // namespace
