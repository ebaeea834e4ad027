// Operations on one entry: completion of plain and repeating tasks,
// postponing by text (unreadable texts keep the dates), deleting slots,
// compaction and the repairs after a resource is deleted; then the priority
// rules: base values, rises down the tree and back along dependencies, and
// the state adjustments.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <QTemporaryDir>

#include <functional>

namespace
{
// Adds to the planner fixture the shared pieces of these tests: a task with its two entered dates,
// a daily repeat rule, and the sequence codes that address planned and spent slots.
class EntryOpsTest : public PlannerFixture
{
protected:
    // Fills only the entered ("orig") dates. A test that needs worked-out values writes them
    // through the calc side of a pair, so the two kinds can be told apart. A null parent puts the
    // task at the top level.
    static RirizEntry* task(Zizev& project, RirizEntry* parent, const std::string& title,
                            const OmDate& start_after, const OmDate& due)
    {
        RirizEntry* t = add_entry(project, parent, 'T', title);
        t->edit_due().set_startafter_orig(start_after);
        t->edit_due().set_due_orig(due);
        return t;
    }
    // Gives one occurrence a day at 09:00: the time is an offset into the day, 9 * 3600 = 32400
    // seconds. The repeat tests below reckon the next occurrence from this hour.
    static void daily(RirizEntry& e)
    {
        OmDateRepeat& rule = e.edit_repeat();
        rule.set_type(OmDateRepeat::Repeat_Days);
        rule.set_interval(1);
        rule.set_at_times({OmDuration(9 * 3600)});
    }
    // The letter picks the list, 'p' for planned slots and 's' for sessions, and the index picks
    // the slot in it. The same code goes to postpone and to delete_sequence; postpone takes a
    // plain 0 for the entry's own dates.
    static int plan_seq(int index) { return RirizEntry::get_sequence(index, 'p'); }
    static int spent_seq(int index) { return RirizEntry::get_sequence(index, 's'); }
};
} // namespace

TEST_F(EntryOpsTest, SetCompletion)
{
    auto project = open_project();
    RirizEntry* t = task(*project, nullptr, "Task", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    // Set so that its removal can be seen: completing half of the task must blank the start of
    // this entered slot.
    t->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)));
    // Taken after the setup, because the edits above may move the stamp themselves.
    long before = stamp_of(*t);
    t->set_completion(50, false);
    EXPECT_EQ(t->get_due().get_completion_orig(), 50.0);
    EXPECT_FALSE(t->get_etime().get_orig_date().m_start.is_ok());
    EXPECT_NE(stamp_of(*t), before);

    t->set_completion(100, false);
    EXPECT_TRUE(t->is_complete());
    // Taken again, since the step from 50 to 100 was a real change. The repeated 100 must then
    // leave the stamp alone: setting the value that already stands does not count as an edit.
    before = stamp_of(*t);
    t->set_completion(100, false);
    EXPECT_EQ(stamp_of(*t), before);
}

TEST_F(EntryOpsTest, CompletingPlainAndRepeatingTasks)
{
    auto project = open_project();
    // A plain task completed at 10:00 on 5 March.
    RirizEntry* plain =
        task(*project, nullptr, "Plain", pdate(2027, 3, 1, 9), pdate(2027, 3, 8, 17));
    // Gives the completion a planned slot to clear; without it the size check of 0 below would
    // prove nothing.
    plain->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 3, 2, 9), pdate(2027, 3, 2, 12)),
                                          -1);
    const OmDate when = pdate(2027, 3, 5, 10);
    ASSERT_EQ(plain->mark_complete(when), OmErrC_ok) << last_raised().text;
    // The actual time collapses to a slot of no length, starting and ending at the moment of
    // completion, and the same moment becomes the closing date.
    EXPECT_EQ(plain->get_etime().get_orig_date(), OmDateSlot(when, when));
    EXPECT_EQ(plain->get_plan().get_planned().size(), 0);
    EXPECT_EQ(plain->get_due().get_completion_orig(), 100.0);
    EXPECT_EQ(plain->get_spent().get_closed(), when);

    // A daily task moves on to its next occurrence and stays open.
    RirizEntry* everyday =
        task(*project, nullptr, "Every day", pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17));
    daily(*everyday);
    everyday->edit_command().set_command("Docs,https://example.org/docs");
    everyday->edit_command().set_exec_command("0;");
    everyday->edit_plan().edit_planned().add(
        OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)), -1);
    // The first slot is over before the completion at 12:00 on 4 January, and this one lies days
    // after it. The count falling from 2 to 1 shows that a repeating task keeps part of its plan,
    // where the plain task above lost all of it.
    everyday->edit_plan().edit_planned().add(
        OmDateSlot(pdate(2027, 1, 9, 9), pdate(2027, 1, 9, 10)), -1);
    ASSERT_EQ(everyday->get_plan().get_planned().size(), 2);
    ASSERT_EQ(everyday->mark_complete(pdate(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(everyday->get_due().get_completion_orig(), 0.0);
    EXPECT_FALSE(everyday->is_complete());
    // The rule fires at 09:00 each day, so the first occurrence after 12:00 on 4 January is 09:00
    // on 5 January. The two bounds frame that day and leave the exact hour open.
    EXPECT_GT(everyday->get_due().get_startafter_orig(), pdate(2027, 1, 4, 12));
    EXPECT_LE(everyday->get_due().get_startafter_orig(), pdate(2027, 1, 5, 23));
    EXPECT_EQ(everyday->get_plan().get_planned().size(), 1);
    // What was stored about executed commands belongs to the finished occurrence and must not
    // carry over to the next one.
    EXPECT_EQ(everyday->get_command().get_exec_command(), "");

    // A rule that has run out completes the task for good.
    RirizEntry* ended =
        task(*project, nullptr, "Ended", pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17));
    daily(*ended);
    // The next occurrence would fall at 09:00 on 5 January, ten hours after this end. With nothing
    // left to move to, completion has to stick and the due date stays where it was.
    ended->edit_repeat().set_range_end(pdate(2027, 1, 4, 23), false);
    ASSERT_EQ(ended->mark_complete(pdate(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(ended->is_complete());
    EXPECT_EQ(ended->get_due().get_due_orig(), pdate(2027, 1, 4, 17));
}

TEST_F(EntryOpsTest, PostponeTextRules)
{
    auto project = open_project();
    const OmDate start = pdate(2027, 1, 4, 9);
    const OmDate due = pdate(2027, 1, 8, 17);
    struct Case {
        // In each row start_text and end_text are the input and the last two dates are the values
        // expected afterwards. blank_start chooses a blank start date for the new task in place of
        // 4 January 09:00.
        const char* name;
        bool blank_start;
        std::string start_text, end_text;
        bool warns;
        OmDate start, due;
    };
    // An empty text and a single space differ: the first leaves its date alone, the second blanks
    // it. "+1 day" counts from the date it replaces, so 4 January 09:00 becomes 5 January 09:00,
    // and a blank date gives it nothing to count from. The last two rows pair a readable text with
    // an unreadable one: both dates must stay, so neither may be stored before both texts are
    // read.
    const Case cases[] = {
        {"empty texts change nothing", false, "", "", false, start, due},
        {"a blank blanks both", false, " ", " ", false, OmDateUtils::blank_date(),
         OmDateUtils::blank_date()},
        {"relative start, end kept", false, "+1 day", "", false, pdate(2027, 1, 5, 9), due},
        {"relative on a blank date changes nothing", true, "+1 day", "", false,
         OmDateUtils::blank_date(), due},
        {"unreadable start keeps both", false, "no such date", "+1 day", true, start, due},
        {"unreadable end keeps both", false, "+1 day", "garbled+", true, start, due},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new task, so a date moved by one row cannot feed the next.
        RirizEntry* t =
            task(*project, nullptr, c.name, c.blank_start ? OmDateUtils::blank_date() : start, due);
        const long before = stamp_of(*t);
        const int r = t->postpone(c.start_text, c.end_text, 0);
        // An unreadable text comes back as a warning code. The other rows must not give one, even
        // where nothing changes.
        EXPECT_EQ(isomwarn(r), c.warns) << r;
        // Whether a date is set is compared first, and its value only when one is expected, so the
        // test does not depend on how two blank dates compare.
        EXPECT_EQ(t->get_due().get_startafter_orig().is_ok(), c.start.is_ok());
        if (c.start.is_ok()) {
            EXPECT_EQ(t->get_due().get_startafter_orig(), c.start);
        }
        EXPECT_EQ(t->get_due().get_due_orig().is_ok(), c.due.is_ok());
        if (c.due.is_ok()) {
            EXPECT_EQ(t->get_due().get_due_orig(), c.due);
        }
        // Holds for every row, including those that keep both dates: postpone marks the entry
        // whether or not a date moved.
        EXPECT_NE(stamp_of(*t), before);
    }

    // A planned slot, reversed dates swapped; a session index out of range.
    RirizEntry* t = task(*project, nullptr, "Slots", start, due);
    t->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)), -1);
    // The start text is later than the end text. The slot must be stored as 09:00 to 11:00, never
    // with a negative length.
    ASSERT_EQ(t->postpone("12-Jan-2027 11:00", "12-Jan-2027 09:00", plan_seq(0)), OmErrC_ok)
        << last_raised().text;
    EXPECT_LT(t->get_plan().get_planned()[0].m_date.m_start,
              t->get_plan().get_planned()[0].m_date.m_end);
    // The order alone would also hold for the untouched slot of 5 January; this shows that the
    // slot really moved to the 12th.
    EXPECT_GT(t->get_plan().get_planned()[0].m_date.m_start, pdate(2027, 1, 11));
    const long before = stamp_of(*t);
    // The task has no sessions, so index 3 matches nothing. The call still succeeds and marks the
    // entry, and it must not fall back to moving the task's own start, which is checked last.
    EXPECT_EQ(t->postpone("+1 day", "", spent_seq(3)), OmErrC_ok);
    EXPECT_NE(stamp_of(*t), before);
    EXPECT_EQ(t->get_due().get_startafter_orig(), start);

    // Deleting slots.
    EXPECT_EQ(t->delete_sequence(plan_seq(5)), OmErrC_ok);
    // Index 5 was past the end of a list of one: the deletion reports success and removes nothing.
    EXPECT_EQ(t->get_plan().get_planned().size(), 1);
    EXPECT_EQ(t->delete_sequence(plan_seq(0)), OmErrC_ok);
    EXPECT_EQ(t->get_plan().get_planned().size(), 0);
}

TEST_F(EntryOpsTest, CompactMergesCompleteChildren)
{
    auto project = open_project();
    RirizEntry* parent =
        task(*project, nullptr, "Release", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    RirizEntry* one = task(*project, parent, "Build", pdate(2027, 1, 4, 9), pdate(2027, 1, 5, 17));
    RirizEntry* two = task(*project, parent, "Ship", pdate(2027, 1, 6, 9), pdate(2027, 1, 7, 17));
    RirizEntry* other =
        task(*project, nullptr, "Other", pdate(2027, 1, 4, 9), pdate(2027, 1, 5, 17));
    // One session on each child, so that a count of 2 on the parent shows that both were taken
    // over.
    one->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)),
                                         1);
    two->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 10)),
                                         1);
    // Only the second child gets a text. The merged text then has a single separator, which shows
    // that the child without a text adds neither a line nor a separator.
    two->set_text("shipped");
    parent->set_text("release");
    parent->edit_depend().add_depend(other->get_id());
    // The worked-out priority and due date are made to differ from the entered ones; the due date
    // is 9 January here against 8 January entered. Finding 42 and the 9th among the entered values
    // afterwards shows that compaction copied them across.
    parent->priority_pair().calc = 42.0;
    parent->due_pair().calc = pdate(2027, 1, 9, 17);
    // Parent and children must all be complete for this merge; a later test shows that an
    // incomplete entry keeps its children.
    for (RirizEntry* e : {parent, one, two}) {
        e->edit_due().set_completion_orig(100.0);
    }
    ASSERT_EQ(parent->compact(*project, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(parent->get_nchildren(), 0);
    EXPECT_EQ(parent->get_spent().get_session().size(), 2);
    EXPECT_EQ(parent->get_text(), "release\n---\nshipped");
    EXPECT_EQ(parent->get_priority().get_priority(), 42.0);
    EXPECT_EQ(parent->get_due().get_due_orig(), pdate(2027, 1, 9, 17));
    EXPECT_EQ(parent->get_depend().get_ndepends(), 0);

    // A journal child stops the merge; the dependencies go all the same.
    RirizEntry* notes =
        task(*project, nullptr, "Notes", pdate(2027, 1, 4, 9), pdate(2027, 1, 5, 17));
    RirizEntry* note = add_entry(*project, notes, 'J', "A note");
    notes->edit_depend().add_depend(other->get_id());
    // The parent is complete, so the type of its child is the one thing left that can hold the
    // merge back.
    notes->edit_due().set_completion_orig(100.0);
    ASSERT_EQ(notes->compact(*project, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(notes->get_nchildren(), 1);
    // The same object must still be there, not a copy made along the way.
    EXPECT_EQ(notes->get_child_no(0), note);
    EXPECT_EQ(notes->get_depend().get_ndepends(), 0);
}

TEST_F(EntryOpsTest, ResourceRepairsAndActivity)
{
    auto project = open_project();
    RirizEntry* t = task(*project, nullptr, "Task", pdate(2027, 1, 1), pdate(2027, 1, 8, 17));
    RirizEntry* child = task(*project, t, "Child", pdate(2027, 1, 1), pdate(2027, 1, 8, 17));
    // The child uses resource 5 in two ways, as its own resource and in a session. The session of
    // resource 6 is the control that the deletion must leave alone.
    child->edit_props().set_resource_orig(5);
    child->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
                                           5);
    child->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 11), pdate(2027, 1, 4, 12)),
                                           6);
    // Asked of the parent, though the session belongs to the child: the search goes down the tree,
    // as do the repairs below.
    EXPECT_TRUE(t->resource_used(6));
    ASSERT_EQ(t->delete_resource(5), OmErrC_ok);
    // The two uses are repaired differently. The entry's own resource becomes the marker for its
    // parent's resource, while the booked hour stays and only its person turns unknown.
    EXPECT_EQ(child->get_props().get_resource_orig(), Resource::C_ParentResourceId);
    EXPECT_EQ(child->get_spent().get_session()[0].m_id, Resource::C_UnknownResourceId);
    EXPECT_EQ(child->get_spent().get_session()[1].m_id, 6);

    child->edit_props().set_timetype_orig(9);
    std::string message;
    EXPECT_TRUE(t->is_timetype_used(9, &message));
    // The text begins with a space because it is the tail of a sentence; a caller can put the name
    // of the time type in front of it.
    EXPECT_EQ(message, " is used by the entry \"Child\"");
    ASSERT_EQ(t->delete_timetype(9), OmErrC_ok);
    EXPECT_EQ(child->get_props().get_timetype_orig(), TimeType::C_ParentTimeTypeId);
    // A null message pointer is allowed when only the answer matters. The answer is now no, since
    // the child was switched to the parent marker.
    EXPECT_FALSE(t->is_timetype_used(9, nullptr));
}

TEST_F(EntryOpsTest, PriorityRules)
{
    auto project = open_project();
    const OmDate future = pdate(2027, 6, 1);
    // Base values.
    RirizEntry* note = add_entry(*project, nullptr, 'J', "Note");
    RirizEntry* done = task(*project, nullptr, "Done", OmDateUtils::blank_date(), future);
    done->edit_due().set_completion_orig(100.0);
    // Set high so that it would show if completion did not override the entered priority.
    done->edit_priority().set_priority(50);
    // A marker value that is no entry's id. It must survive the call on the note, which shows that
    // an entry that is not a task leaves the source unwritten; the complete task then writes its
    // own id.
    int source = -7;
    EXPECT_EQ(note->get_priority().calc_base_priority(source), EntryPriority::C_PriorityNonTask);
    EXPECT_EQ(source, -7);
    EXPECT_EQ(done->get_priority().calc_base_priority(source), EntryPriority::C_PriorityComplete);
    EXPECT_EQ(source, done->get_id());

    // Down the tree: a child under a parent of 8 ends at 8 with the parent as source.
    RirizEntry* parent = task(*project, nullptr, "Parent", OmDateUtils::blank_date(), future);
    RirizEntry* child = task(*project, parent, "Child", OmDateUtils::blank_date(), future);
    parent->edit_priority().set_priority(8);
    child->edit_priority().set_priority(5);
    // Every entry is reset before any is calculated, because a calculation also raises other
    // entries. A reset between the two calculations could wipe out a raise already made.
    for (RirizEntry* e : {parent, child}) {
        e->edit_priority().reset_initial_priority();
    }
    // The child goes first on purpose: its own value is 5, and it must still end at 8 once the
    // parent has had its turn. The result may not depend on the parent being calculated before its
    // children.
    ASSERT_EQ(child->edit_priority().calc_initial_priority(*project), OmErrC_ok);
    ASSERT_EQ(parent->edit_priority().calc_initial_priority(*project), OmErrC_ok);
    EXPECT_EQ(child->get_priority().get_calc_priority(), 8.0);
    EXPECT_EQ(child->get_priority().get_source_id(), parent->get_id());

    // Back along dependencies: the predecessor stands 1e-6 above.
    RirizEntry* first = task(*project, nullptr, "First", OmDateUtils::blank_date(), future);
    RirizEntry* waits = task(*project, nullptr, "Waits", OmDateUtils::blank_date(), future);
    waits->edit_priority().set_priority(10);
    // Written straight into the full list of predecessors, so the rule can be tried without
    // running the steps that normally build that list.
    waits->edit_depend().edit_full_depends() = {first->get_id()};
    for (RirizEntry* e : {first, waits}) {
        e->edit_priority().reset_initial_priority();
    }
    ASSERT_EQ(waits->edit_priority().calc_initial_priority(*project), OmErrC_ok);
    // Only the waiting task was calculated, so this raise can only have come back along the
    // dependency. The comparison allows 4 units in the last place, about 7e-15 near 10, so the
    // step of 1e-6 is clearly told apart from no step.
    EXPECT_DOUBLE_EQ(first->get_priority().get_calc_priority(), 10.0 + 1e-6);
    EXPECT_EQ(first->get_priority().get_source_id(), waits->get_id());
    // A lower offer changes nothing.
    EXPECT_DOUBLE_EQ(first->edit_priority().upgrade_priority(3.0, *project, -1, false),
                     10.0 + 1e-6);

    // Cycles end: a task that waits for its own parent, and two tasks that
    // wait for each other, are each raised once instead of a step on every
    // lap without end.
    RirizEntry* area = task(*project, nullptr, "Area", OmDateUtils::blank_date(), future);
    RirizEntry* inside = task(*project, area, "Inside", OmDateUtils::blank_date(), future);
    // The child waits for its own parent, so two rules feed each other: 20 goes down to the child,
    // and the child's dependency would push the parent to 20.000001, which would go down again.
    inside->edit_depend().edit_full_depends() = {area->get_id()};
    RirizEntry* one = task(*project, nullptr, "One", OmDateUtils::blank_date(), future);
    RirizEntry* other = task(*project, nullptr, "Other", OmDateUtils::blank_date(), future);
    one->edit_depend().edit_full_depends() = {other->get_id()};
    other->edit_depend().edit_full_depends() = {one->get_id()};
    area->edit_priority().set_priority(20);
    one->edit_priority().set_priority(30);
    for (RirizEntry* e : {area, inside, one, other}) {
        e->edit_priority().reset_initial_priority();
    }
    ASSERT_EQ(area->edit_priority().calc_initial_priority(*project), OmErrC_ok);
    EXPECT_DOUBLE_EQ(area->get_priority().get_calc_priority(), 20.0);
    // The child takes the parent's value without a step; the step of 1e-6 belongs to dependencies,
    // not to the tree.
    EXPECT_DOUBLE_EQ(inside->get_priority().get_calc_priority(), 20.0);
    ASSERT_EQ(one->edit_priority().calc_initial_priority(*project), OmErrC_ok);
    // The rise stops when it returns to its origin. One gives Other 30 + 1e-6, and Other must not
    // hand back 30 + 2e-6.
    EXPECT_DOUBLE_EQ(one->get_priority().get_calc_priority(), 30.0);
    EXPECT_DOUBLE_EQ(other->get_priority().get_calc_priority(), 30.0 + 1e-6);

    // State adjustments of phase five.
    struct Case {
        const char* name;
        char type;
        // Each date feeds a different rule: the due date for tasks, the start of the slot for
        // appointments, and the must-start for a leaf that is not due yet. A blank date leaves its
        // rule out.
        OmDate start_after, due, slot_start, must_start;
        bool with_child;
        double expected;
    };
    const OmDate past = pdate(2027, 1, 1);
    const OmDate blank = OmDateUtils::blank_date();
    // Every row starts at 10 and meets at most one rule, so the expected value is 10 plus that
    // rule's constant. The must-start row has a due date in the future; otherwise the due rule
    // would apply as well. An appointment has no due date here and is judged by its start alone.
    const Case cases[] = {
        {"overdue task", 'T', blank, past, blank, blank, false, 10 + EntryPriority::C_PriorityDue},
        {"started appointment", 'A', blank, blank, past, blank, false,
         10 + EntryPriority::C_PriorityDue},
        {"leaf past its must-start", 'T', blank, future, blank, past, false,
         10 + EntryPriority::C_PriorityUrgent},
        {"active, nothing due", 'T', blank, future, blank, blank, false, 10},
        {"not yet active", 'T', future, future, blank, blank, false,
         10 + EntryPriority::C_PriorityInactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* e = add_entry(*project, nullptr, c.type, c.name);
        // The inputs go straight into the calc sides, as earlier phases would leave them, so the
        // last phase runs by itself.
        e->priority_pair().calc = 10;
        e->start_pair().calc = c.start_after;
        e->due_pair().calc = c.due;
        e->time_pair().calc = OmDateSlot(c.slot_start, c.slot_start);
        e->edit_plan().set_muststart(c.must_start);
        ASSERT_EQ(e->edit_priority().recalculate_priority(), OmErrC_ok);
        EXPECT_DOUBLE_EQ(e->get_priority().get_calc_priority(), c.expected);
        // The value before the adjustment is kept apart, so it stays 10 in every row whatever was
        // added.
        EXPECT_DOUBLE_EQ(e->get_priority().get_non_due_priority(), 10.0);
    }
    // A complete entry ends at -200 unless a child stands higher.
    done->priority_pair().calc = 10;
    // Here the result replaces the value instead of shifting it: the 10 set above leaves no trace.
    ASSERT_EQ(done->edit_priority().recalculate_priority(), OmErrC_ok);
    EXPECT_EQ(done->get_priority().get_calc_priority(), EntryPriority::C_PriorityComplete);

    // Display numbering: depth first, each entry before its children.
    for (int i = 0; i < project->get_nentries(); ++i) {
        // Numbers are cleared on every entry first, so the ones read below can only come from this
        // push.
        project->get_entry_index(i)->edit_priority().reset_display_order();
    }
    // Returns the next free number: from 0 the parent takes 0 and the child 1, which leaves 2.
    // Passing that result on lets a following entry continue the numbering without a gap.
    EXPECT_EQ(parent->edit_priority().push_display_order(RirizEntry::E_SortAlphabetical, 0), 2);
    EXPECT_EQ(parent->get_priority().get_displayorder(), 0);
    EXPECT_EQ(child->get_priority().get_displayorder(), 1);
}

TEST_F(EntryOpsTest, ResetRepeatingFindsTheOccurrenceAfterTheLastClosing)
{
    auto project = open_project();
    struct Case {
        const char* name;
        OmDate due;
        bool repeats, complete;
        bool moves;
    };
    // Each of the first three rows fails a single condition for moving: the due date must lie
    // after today, the task must be open, and it must repeat. The last row meets all three.
    const Case cases[] = {
        {"due today", pdate(2027, 1, 4, 17), true, false, false},
        {"complete", pdate(2027, 1, 10, 17), true, true, false},
        {"not repeating", pdate(2027, 1, 10, 17), false, false, false},
        {"due later, closed long ago", pdate(2027, 1, 10, 17), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* t = task(*project, nullptr, c.name, pdate(2027, 1, 10, 9), c.due);
        if (c.repeats) {
            daily(*t);
        }
        t->edit_spent().set_closed(pdate(2026, 12, 30));
        if (c.complete) {
            t->edit_due().set_completion_orig(100.0);
        }
        // Works on the whole project, so tasks of earlier rows are visited again; the checks look
        // only at the task of the current row.
        ASSERT_EQ(project->reset_repeating(), OmErrC_ok);
        if (c.moves) {
            // The move goes backwards. The task was last closed on 30 December, and daily
            // occurrences at 09:00 lie between then and 10 January, so an earlier one is still
            // open. The new start must stay after the closing, or a finished occurrence would
            // return.
            EXPECT_LT(t->get_due().get_due_orig(), c.due);
            EXPECT_GT(t->get_due().get_startafter_orig(), pdate(2026, 12, 30));
        } else {
            EXPECT_EQ(t->get_due().get_due_orig(), c.due);
            EXPECT_EQ(t->get_due().get_startafter_orig(), pdate(2027, 1, 10, 9));
        }
    }
}

TEST_F(EntryOpsTest, UndoBringsBackADeletedSubtreeWithItsIds)
{
    // Undo steps are kept only for a project with a file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after the folder, so it is destroyed before it: the project is gone before its
    // directory is removed.
    Zizev project;
    ASSERT_EQ(project.create(dir.filePath("Plan.omp").toStdString(), false), OmErrC_ok)
        << last_raised().text;
    RirizEntry* parent = add_entry(project, nullptr, 'T', "Parent");
    RirizEntry* child = add_entry(project, parent, 'T', "Child");
    RirizEntry* grandchild = add_entry(project, child, 'T', "Grandchild");
    RirizEntry* other = add_entry(project, nullptr, 'T', "Other");
    // An entry outside the subtree refers into it, so the deletion and the undo also run with a
    // dependency on a deleted entry.
    other->edit_depend().add_depend(child->get_id());
    // Closes the additions as a step of their own. Without it the single undo below could take
    // back the additions together with the deletion.
    project.complete_operation("Add");
    // Kept as numbers, because pointers to these entries may not outlive the deletion and the
    // rebuild. Later lookups go through the ids.
    const int ids[] = {parent->get_id(), child->get_id(), grandchild->get_id()};
    // A deleted object stays in the store, marked, until the file is saved.
    const auto gone = [&project](int id) {
        // Looked up afresh on each call, with the null test first, so that either form of deletion
        // counts as gone.
        const RirizEntry* e = project.get_entry_id(id);
        return e == nullptr || e->get_obj_state() == OmDBObject::E_StateDeleted;
    };

    // The empty name leaves the step open; the call after it closes the step and gives it the name
    // that undo shows.
    ASSERT_EQ(project.delete_object(ids[0], ""), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(project.complete_operation("Delete Objects"), OmErrC_ok);
    for (int id : ids) {
        EXPECT_TRUE(gone(id)) << id;
    }
    EXPECT_EQ(project.get_undo_operation(), "Delete Objects");

    ASSERT_EQ(project.undo(), OmErrC_ok) << last_raised().text;
    const std::vector<std::string> titles{"Parent", "Child", "Grandchild"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const RirizEntry* e = project.get_entry_id(ids[i]);
        // An assertion that stops the test, because the next line dereferences the entry; passing
        // it means that the pointer is not null.
        ASSERT_FALSE(gone(ids[i])) << titles[i];
        EXPECT_EQ(e->get_summary(), titles[i]);
    }
    const RirizEntry* back = project.get_entry_id(ids[0]);
    ASSERT_EQ(back->get_nchildren(), 1);
    // The ids are compared, not just the titles: links between entries are stored as ids, so a
    // subtree restored under new ones would break every reference to it.
    EXPECT_EQ(back->get_child_no(0)->get_id(), ids[1]);
    EXPECT_EQ(back->get_child_no(0)->get_child_no(0)->get_id(), ids[2]);
}

// The rebuild after an undo recalculates the entries; those changes must not
// be journalled as new ones, or they would bring a redone deletion back.
TEST_F(EntryOpsTest, RedoDeletesTheSubtreeAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Zizev project;
    ASSERT_EQ(project.create(dir.filePath("Plan.omp").toStdString(), false), OmErrC_ok);
    RirizEntry* parent = add_entry(project, nullptr, 'T', "Parent");
    add_entry(project, parent, 'T', "Child");
    project.complete_operation("Add");
    const int id = parent->get_id();
    // Here the name goes straight into the call, and the undo follows without a separate call to
    // close the step.
    ASSERT_EQ(project.delete_object(id, "Delete Objects"), OmErrC_ok);
    ASSERT_EQ(project.undo(), OmErrC_ok);
    ASSERT_EQ(project.get_redo_operation(), "Delete Objects");
    ASSERT_EQ(project.redo(), OmErrC_ok);
    const RirizEntry* e = project.get_entry_id(id);
    EXPECT_TRUE(e == nullptr || e->get_obj_state() == OmDBObject::E_StateDeleted);
    // And back again, any number of times.
    ASSERT_EQ(project.undo(), OmErrC_ok);
    // Fetched again after each undo and redo, since the rebuild may replace the object behind the
    // id.
    e = project.get_entry_id(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_obj_state(), OmDBObject::E_StateNormal);
    ASSERT_EQ(project.redo(), OmErrC_ok);
    e = project.get_entry_id(id);
    EXPECT_TRUE(e == nullptr || e->get_obj_state() == OmDBObject::E_StateDeleted);
}

// The steps the tests above leave out, each with a hand-worked value.
TEST_F(EntryOpsTest, CompletionCommandsSessionsBaselinesAndActivity)
{
    auto project = open_project();
    // Completing through the last command that carries the auto-end flag.
    RirizEntry* run = task(*project, nullptr, "Run", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    run->edit_command().set_command(
        "a,One,https://example.org/1;@AUTOEND;b,Two,https://example.org/2");
    // Runs before any command is marked. A mark finds its command by the first field, "a" or "b".
    run->edit_command().update_commands();
    // Marking the first command must not complete the task although the text carries the flag;
    // only the last one may.
    ASSERT_EQ(run->mark_command("a"), OmErrC_ok);
    EXPECT_FALSE(run->is_complete());
    ASSERT_EQ(run->mark_command("b"), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(run->is_complete());

    // Completing stops a running session: its time is kept, none runs.
    RirizEntry* worked =
        task(*project, nullptr, "Worked", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    // The clock is set by hand, so the session runs for exactly two hours, from 09:00 to 11:00.
    set_now(pdate(2027, 1, 4, 9));
    ASSERT_EQ(worked->edit_spent().start_session(1), OmErrC_ok);
    set_now(pdate(2027, 1, 4, 11));
    ASSERT_EQ(worked->mark_complete(pdate(2027, 1, 4, 11)), OmErrC_ok) << last_raised().text;
    // A negative id in the current session means that none is running.
    EXPECT_LT(worked->get_spent().get_current_session().m_id, 0);
    ASSERT_EQ(worked->get_spent().get_session().size(), 1);
    EXPECT_EQ(worked->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)));

    // Clearing sessions empties the entry and every descendant.
    RirizEntry* top = task(*project, nullptr, "Top", pdate(2027, 1, 4), pdate(2027, 1, 8));
    RirizEntry* mid = task(*project, top, "Mid", pdate(2027, 1, 4), pdate(2027, 1, 8));
    RirizEntry* leaf = task(*project, mid, "Leaf", pdate(2027, 1, 4), pdate(2027, 1, 8));
    for (RirizEntry* e : {top, mid, leaf}) {
        e->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
                                           1);
    }
    // Called on the top entry only; the leaf two levels down shows that the clearing does not stop
    // at the direct children.
    top->clear_spent();
    for (RirizEntry* e : {top, mid, leaf}) {
        EXPECT_EQ(e->get_spent().get_session().size(), 0);
    }

    // A baseline saved with dates takes the worked-out slot, without them a
    // blank slot; the duration is the one entered, on every descendant.
    leaf->edit_due().set_duration_orig(hours(6));
    // This slot spans 27 hours while the entered duration is 6. The baseline must hold 6, so a
    // duration derived from the slot would be noticed.
    leaf->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 12)));
    ASSERT_EQ(top->save_baseline(true), OmErrC_ok);
    EXPECT_EQ(leaf->get_baseline().get_orig_duration(), hours(6));
    EXPECT_EQ(leaf->get_baseline().get_orig_startend(),
              OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 12)));
    // The second save overwrites the first: the slot stored a moment ago has to be blanked, not
    // left standing.
    ASSERT_EQ(top->save_baseline(false), OmErrC_ok);
    EXPECT_TRUE(leaf->get_baseline().get_orig_startend().m_start.is_blank());
    EXPECT_TRUE(leaf->get_baseline().get_orig_startend().m_end.is_blank());

    // Active: complete, held, not started yet, or a parent of nothing active
    // is not.
    RirizEntry* open =
        task(*project, nullptr, "Open", OmDateUtils::blank_date(), pdate(2027, 2, 1));
    EXPECT_TRUE(open->is_active());
    open->start_pair().calc = pdate(2027, 1, 5);
    EXPECT_FALSE(open->is_active()) << "starts after now";
    open->start_pair().calc = pdate(2027, 1, 4, 9);
    EXPECT_TRUE(open->is_active()) << "now is at its start";
    // One dependency still open is enough to make the task inactive; at 0 the other conditions
    // decide again.
    open->edit_depend().set_activedepends(1);
    EXPECT_FALSE(open->is_active()) << "waits for a dependency";
    open->edit_depend().set_activedepends(0);
    RirizEntry* child = task(*project, open, "Child", OmDateUtils::blank_date(), pdate(2027, 2, 1));
    child->edit_due().set_completion_orig(100.0);
    EXPECT_FALSE(open->is_active()) << "its only child is complete";
    // Reopening the child makes the parent active again with no recalculation in between, so the
    // answer is read from the children at the time of the call.
    child->edit_due().set_completion_orig(0.0);
    EXPECT_TRUE(open->is_active());
}

TEST_F(EntryOpsTest, SlotsOfAnyKindArePostponedAndDeleted)
{
    auto project = open_project();
    RirizEntry* t = task(*project, nullptr, "Task", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    t->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)), 1);
    t->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)), 1);
    // Relative texts count from the slot's own ends: 5 January 09:00 to 11:00 becomes 6 January
    // 09:00 to 11:00.
    ASSERT_EQ(t->postpone("+1 day", "+1 day", spent_seq(1)), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(t->get_spent().get_session()[1].m_date,
              OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 11)));
    EXPECT_EQ(t->get_due().get_startafter_orig(), pdate(2027, 1, 4, 9)) << "the task's dates stay";
    ASSERT_EQ(t->delete_sequence(spent_seq(0)), OmErrC_ok);
    ASSERT_EQ(t->get_spent().get_session().size(), 1);
    // The remaining session is the one moved above, now at index 0. A sequence code is only good
    // until an earlier slot of its list is deleted.
    EXPECT_EQ(t->get_spent().get_session()[0].m_date.m_start, pdate(2027, 1, 6, 9));

    // A journal note moves its slot; reversed texts are put in order.
    RirizEntry* note = add_entry(*project, nullptr, 'J', "Note");
    note->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)));
    // For a journal note the code 0 means its entered time slot, where for a task it means the
    // start and due dates.
    ASSERT_EQ(note->postpone("12-Jan-2027 11:00", "12-Jan-2027 09:00", 0), OmErrC_ok);
    EXPECT_LT(note->get_etime().get_orig_date().m_start, note->get_etime().get_orig_date().m_end);
    EXPECT_EQ(note->get_etime().get_orig_date().m_end, pdate(2027, 1, 12, 11));

    // Another type keeps its dates but is still marked.
    RirizEntry* person = add_entry(*project, nullptr, 'P', "Ann");
    const long before = stamp_of(*person);
    // The call succeeds without a warning, although neither text has a date to act on.
    EXPECT_EQ(person->postpone("+1 day", "+1 day", 0), OmErrC_ok);
    EXPECT_NE(stamp_of(*person), before);
}

TEST_F(EntryOpsTest, EveryPlanChangeAsksForAPassAtOnce)
{
    auto project = open_project();
    // Planning on: a pass clears the request it ran for.
    project->edit_settings().set_lookahead("4 weeks");
    RirizEntry* t = task(*project, nullptr, "Task", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    struct Case {
        const char* what;
        std::function<void(RirizEntry&)> edit;
    };
    // All rows edit the same task one after another, so each starts from what the rows before it
    // left behind. Completing comes last because it would close the task for the others. No row
    // starts a session, so the stop must ask for a pass even with none running.
    const Case cases[] = {
        {"completion", [](RirizEntry& e) { e.set_completion(30, false); }},
        {"postponing", [](RirizEntry& e) { e.postpone("+1 day", "", 0); }},
        {"deleting a slot",
         [](RirizEntry& e) { e.delete_sequence(RirizEntry::get_sequence(0, 'p')); }},
        {"a time system value", [](RirizEntry& e) { e.sysval_time_modified(); }},
        {"an exact booking",
         [](RirizEntry& e) { e.edit_spent().add_session(pdate(2027, 1, 4, 9, 30), hours(1), 1); }},
        {"a whole-day booking",
         [](RirizEntry& e) { e.edit_spent().add_session(pdate(2027, 1, 5), hours(2), 1); }},
        {"stopping a session", [](RirizEntry& e) { e.edit_spent().stop_session(); }},
        {"dependencies prevented", [](RirizEntry& e) { e.edit_depend().set_preventdepend(true); }},
        {"dependants prevented", [](RirizEntry& e) { e.edit_depend().set_preventothers(true); }},
        {"completing", [](RirizEntry& e) { e.mark_complete(pdate(2027, 1, 4, 10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses up the request of the previous row. The assertion after it makes sure that the flag
        // is down, so a raised flag can only come from the edit under test.
        project->recalculate(OmDatabase::E_RecalcAll);
        ASSERT_FALSE(project->get_recalcmgr().pass_requested());
        c.edit(*t);
        EXPECT_TRUE(project->get_recalcmgr().pass_requested());
    }
}

TEST_F(EntryOpsTest, CompactionFreezesTheWorkedOutValuesAndKeepsEveryHour)
{
    auto project = open_project();
    RirizEntry* parent =
        task(*project, nullptr, "Release", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    RirizEntry* one = task(*project, parent, "Build", pdate(2027, 1, 4, 9), pdate(2027, 1, 5, 17));
    RirizEntry* two = task(*project, parent, "Ship", pdate(2027, 1, 6, 9), pdate(2027, 1, 7, 17));
    RirizEntry* grand = task(*project, two, "Pack", pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 17));
    // Two people's hours that overlap: four hours in all.
    one->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)),
                                         1);
    // Booked two levels below the parent, to show that the merge takes in whole branches and not
    // just direct children.
    grand->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 12)),
                                           1);
    for (RirizEntry* e : {parent, one, two, grand}) {
        e->edit_due().set_completion_orig(100.0);
    }
    // The values a pass worked out.
    const OmDateSlot children(pdate(2027, 1, 4, 9), pdate(2027, 1, 7, 17));
    // The last two arguments are the ones read back below, as the baseline's duration and its
    // start and end.
    parent->edit_baseline().update_calcs(OmDuration(), OmDuration(), OmDate(), hours(12), children);
    // 9 hours and a start of 3 January 08:00 appear nowhere among the entered values, so finding
    // them there later shows that they were frozen.
    parent->progress_pair().calc.set_duration(hours(9));
    parent->start_pair().calc = pdate(2027, 1, 3, 8);
    parent->time_pair().calc = OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 6, 12));
    // Noted before the compaction, after which the pointer may no longer be used.
    const int grandId = grand->get_id();
    ASSERT_EQ(parent->compact(*project, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(parent->get_nchildren(), 0);
    const RirizEntry* gone = project->get_entry_id(grandId);
    EXPECT_TRUE(gone == nullptr || gone->get_obj_state() == OmDBObject::E_StateDeleted)
        << "merged and deleted";
    // Merging the two ranges would give 09:00 to 12:00, only three hours. The sum 2 + 2 = 4 shows
    // that sessions of different people stay separate even where they overlap.
    EXPECT_EQ(parent->get_spent().get_session().duration(), hours(4));
    EXPECT_EQ(parent->get_baseline().get_orig_duration(), hours(12));
    EXPECT_EQ(parent->get_baseline().get_orig_startend(), children);
    EXPECT_EQ(parent->get_due().get_duration_orig(), hours(9));
    EXPECT_EQ(parent->get_due().get_startafter_orig(), pdate(2027, 1, 3, 8));

    // An incomplete entry keeps its children and its dependencies.
    RirizEntry* open = task(*project, nullptr, "Open", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    task(*project, open, "Kid", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    open->edit_depend().add_depend(parent->get_id());
    ASSERT_EQ(open->compact(*project, false), OmErrC_ok);
    EXPECT_EQ(open->get_nchildren(), 1);
    EXPECT_EQ(open->get_depend().get_ndepends(), 1);

    // A child marked preserve stops the merge.
    RirizEntry* kept = task(*project, nullptr, "Kept", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    // Parent and child are both complete, so the preserve flag alone can stop the merge.
    RirizEntry* keep = task(*project, kept, "Keep", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    keep->set_preserve(true);
    kept->edit_due().set_completion_orig(100.0);
    keep->edit_due().set_completion_orig(100.0);
    ASSERT_EQ(kept->compact(*project, false), OmErrC_ok);
    EXPECT_EQ(kept->get_nchildren(), 1);
}

// A quiet completion (from a system value) still marks the entry through
// the completion setter: an edit not marked would miss the journal, the
// undo step and the next save.
TEST_F(EntryOpsTest, AQuietCompletionIsStillAChange)
{
    auto project = open_project();
    RirizEntry* t = task(*project, nullptr, "Task", pdate(2027, 1, 4, 9), pdate(2027, 1, 8, 17));
    t->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)));
    const long before = stamp_of(*t);
    // The second argument makes the completion quiet. The results match the ordinary call: the
    // value is stored and the entered slot is blanked.
    t->set_completion(50, true);
    EXPECT_EQ(t->get_due().get_completion_orig(), 50.0);
    EXPECT_TRUE(t->get_etime().get_orig_date().m_start.is_blank());
    // Stricter than a test for any difference: the stamp has to grow.
    EXPECT_GT(stamp_of(*t), before);
}
