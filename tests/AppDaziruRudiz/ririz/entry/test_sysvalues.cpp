// The system values of a project entry: each name written and read back
// through the part or rule field it reaches, the calculated names, checks
// before writing and the source of calculated values.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <functional>

namespace
{

// The tests write a value as text under its name, check the field it landed in through the typed
// getters, and mostly read the text back under the same name. Plain conversions are in one table
// that runs inside a single project, because names of resources and time types are looked up
// there. The other tests cover values whose effect depends on more than the text: the entry's
// type, the rule it already has, its children, or a calculated variable of the same name. Several
// of them use an entry without a project, which is enough where nothing has to be looked up.
class SysValueTest : public PlannerFixture
{
};

TEST_F(SysValueTest, WrittenValuesReachTheirFieldsAndReadBack)
{
    auto project = open_project();
    // Has to be added before the cases run, since the value "Ann" is turned into this resource's
    // id when it is written.
    Resource* ann = add_resource(*project, "Ann");
    // A project has its time type "Work" from the start.
    TimeType* work = project->get_timetype_by_name("Work");
    ASSERT_NE(work, nullptr);
    struct Case {
        char type;
        const char* name;
        const char* value;
        // Looks at the field itself, so a value that is stored wrongly but read back by the same
        // wrong route still fails.
        std::function<bool(const RirizEntry&)> stored;
        const char* read; // nullptr: not checked
    };
    // The ids are copied out so that the lambdas in the table can capture plain numbers by value.
    const int ann_id = ann->get_id();
    const int work_id = work->get_id();
    // Out-of-range progress is clamped: "150" is stored as 100 and "-5" as 0. "Spent" ignores the
    // write, as ten hours leave the time spent at zero. A blank resource is stored as -2, and a
    // blank time type as -2 for a task but -4 for an appointment. For both, a number is taken as
    // the id and other text is looked up by name; "work" finds "Work", so case does not matter
    // there. Flags normalise: "3" for Baseline_Progress reads back as "1".
    const Case cases[] = {
        {'O', "EntryType", "Task", [](const RirizEntry& e) { return e.get_entrytype() == 'T'; },
         "Task"},
        {'O', "EntryType", "Group", [](const RirizEntry& e) { return e.get_entrytype() == 'D'; },
         nullptr},
        {'T', "Complete", "150",
         [](const RirizEntry& e) { return e.get_due().get_completion_orig() == 100.0; }, nullptr},
        {'T', "Complete", "-5",
         [](const RirizEntry& e) { return e.get_due().get_completion_orig() == 0.0; }, nullptr},
        {'T', "AutoProgress", "2",
         [](const RirizEntry& e) { return e.get_due().get_autoprogress() == 2; }, "2"},
        {'T', "Spent", "10:00",
         [](const RirizEntry& e) { return e.get_spent().get_time_spent() == OmDuration(); },
         "00:00:00"},
        {'T', "Start_After", "2027-03-01",
         [](const RirizEntry& e) {
             // A date without a time takes the reader's time of day.
             const OmDate& d = e.get_due().get_startafter_orig();
             // The range is half open: midnight of 1 March passes and midnight of 2 March does
             // not, so any time of day on the right date is accepted.
             return d >= pdate(2027, 3, 1) && d < pdate(2027, 3, 2);
         },
         nullptr},
        {'T', "Depend_Title", "Design;Build",
         [](const RirizEntry& e) { return e.get_depend().get_ntitles() == 2; }, "Design;"},
        {'T', "Prevent_Depend", "1",
         [](const RirizEntry& e) { return e.get_depend().get_preventdepend(); }, "1"},
        {'T', "Prevent_Other_Depend", "x",
         [](const RirizEntry& e) { return !e.get_depend().get_preventothers(); }, "0"},
        {'T', "Resource", "",
         [](const RirizEntry& e) { return e.get_props().get_resource_orig() == -2; }, nullptr},
        {'T', "Resource", "77",
         [](const RirizEntry& e) { return e.get_props().get_resource_orig() == 77; }, "77"},
        {'T', "Resource", "Ann",
         [ann_id](const RirizEntry& e) { return e.get_props().get_resource_orig() == ann_id; },
         "Ann"},
        {'T', "TimeType", "",
         [](const RirizEntry& e) { return e.get_props().get_timetype_orig() == -2; }, nullptr},
        {'A', "TimeType", "",
         [](const RirizEntry& e) { return e.get_props().get_timetype_orig() == -4; }, nullptr},
        {'T', "TimeType", "work",
         [work_id](const RirizEntry& e) { return e.get_props().get_timetype_orig() == work_id; },
         nullptr},
        {'T', "TimeType", "9",
         [](const RirizEntry& e) { return e.get_props().get_timetype_orig() == 9; }, nullptr},
        {'T', "Baseline_Duration", "10:00",
         [](const RirizEntry& e) { return e.get_baseline().get_orig_duration() == hours(10); },
         "10:00:00"},
        {'T', "Baseline_Progress", "3",
         [](const RirizEntry& e) { return e.get_baseline().get_progressive(); }, "1"},
        {'T', "Auto_Baseline", "FollowHours",
         [](const RirizEntry& e) { return e.get_baseline().get_autobaseline() == 3; },
         "FollowHours"},
        {'T', "Auto_Baseline", "none",
         [](const RirizEntry& e) { return e.get_baseline().get_autobaseline() == 0; }, "None"},
        {'T', "Command", "Docs,https://example.org",
         [](const RirizEntry& e) {
             return e.get_command().get_command() == "Docs,https://example.org";
         },
         "Docs,https://example.org"},
        {'T', "ExecCommand", "0;",
         [](const RirizEntry& e) { return e.get_command().get_exec_command() == "0;"; }, "0;"},
        {'T', "Report", "1", [](const RirizEntry& e) { return e.get_props().get_report(); }, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        // Each case gets its own entry, so a value left by an earlier case cannot make a later one
        // pass. All of them are in the one project, where the names can be found.
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        e->set_sysvalue(c.name, "", c.value);
        EXPECT_TRUE(c.stored(*e));
        if (c.read != nullptr) {
            EXPECT_EQ(e->get_sysvalue(c.name, ""), c.read);
        }
    }
}

// For a task the due side is held in the rule's main expression and the start side in its offset
// expression; for the appointment the start side is the main one. After the writes below, the task
// has "+1 Week" as its expression and "-2 Days" as its offset, while the appointment has "-2 Days"
// as its expression. Reading by name undoes the swap, so both give the same texts.
TEST_F(SysValueTest, RepeatValuesSwapSidesForTasks)
{
    RirizEntry task;
    task.set_entrytype('T');
    RirizEntry meeting;
    meeting.set_entrytype('A');
    for (RirizEntry* e : {&task, &meeting}) {
        // Written before there is any rule, so it is dropped and does not create one.
        e->set_sysvalue("Repeat_Start", "", "+1 Day");
        EXPECT_FALSE(e->get_repeat().is_repeating()) << "only an expression rule takes it";
        // Switching on supplies a text of its own. The "11PM" in it shows that it is not the value
        // offered above.
        e->set_sysvalue("Repeating", "", "1");
        EXPECT_EQ(e->get_repeat().get_exp(), "+1 Day 11PM");
        e->edit_repeat().set_type(OmDateRepeat::Repeat_Expression);
        e->set_sysvalue("Repeating", "", "1");
        EXPECT_EQ(e->get_repeat().get_exp(), "+1 Day 11PM") << "an existing rule stays";
        // These two writes are taken only because the rule is an expression rule by now; the order
        // of the steps above matters.
        e->set_sysvalue("Repeat_Start", "", "-2 Days");
        e->set_sysvalue("Repeat_Due", "", "+1 Week");
        EXPECT_EQ(e->get_sysvalue("Repeat_Start", ""), "-2 Days");
        EXPECT_EQ(e->get_sysvalue("Repeat_Due", ""), "+1 Week");
        EXPECT_EQ(e->get_sysvalue("Repeating", ""), "1");
    }
    // Reads the rule directly, since the reads by name above look the same whichever side holds
    // the text.
    EXPECT_EQ(task.get_repeat().get_offset_exp(), "-2 Days") << "a task's start is the offset";
    EXPECT_EQ(meeting.get_repeat().get_exp(), "-2 Days") << "others start with the expression";

    // "Repeating" 0 switches off an expression rule, but not another kind
    // unless the value is one the spec calculates.
    task.set_sysvalue("Repeating", "", "0");
    EXPECT_FALSE(task.get_repeat().is_repeating());
    // Puts a rule of another kind in place. This entry has no calculated variable named
    // "Repeating", so the "0" below leaves the weekly rule alone; WorkedOutValuesActOnAnyRule
    // shows the opposite case.
    task.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    task.set_sysvalue("Repeating", "", "0");
    EXPECT_TRUE(task.get_repeat().is_repeating());
}

TEST_F(SysValueTest, TimesAndTheirBlankTexts)
{
    RirizEntry meeting;
    meeting.set_entrytype('A');
    meeting.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 10)));
    // Gives the plan predicted dates equal to the entered slot, which marks it as transferred.
    // That mark is what the writes below either keep or clear.
    meeting.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(),
                                      pdate(2027, 6, 1, 9), 1, pdate(2027, 6, 1, 10), 1,
                                      OmDuration());
    // Without this precondition the later check that the mark is gone would prove nothing.
    ASSERT_TRUE(meeting.get_plan().is_transferred());
    // Writes back exactly the text just read. It has to parse to the same start, or the write
    // would count as a change and drop the predictions.
    meeting.set_sysvalue("Start_Time", "", meeting.get_sysvalue("Start_Time", ""));
    EXPECT_TRUE(meeting.get_plan().is_transferred()) << "the same start clears nothing";
    meeting.set_sysvalue("End_Time", "", "no such date");
    // The slot shrinks from 9:00 to 10:00 down to 9:00 to 9:00. Its end is never left blank, and
    // since the end did change, the predictions go.
    EXPECT_EQ(meeting.get_etime().get_orig_date().m_end, pdate(2027, 6, 1, 9))
        << "an unreadable end becomes the start";
    EXPECT_FALSE(meeting.get_plan().is_transferred());
    // Compared with the date's own text instead of a literal, so the test does not depend on the
    // date format.
    EXPECT_EQ(meeting.get_etime().get_end_text(),
              meeting.get_etime().get_orig_date().m_end.to_string(""));
}

TEST_F(SysValueTest, CalculatedNamesValidationAndSources)
{
    // An appointment without children: its state names are calculated, yet its start is still the
    // user's to enter.
    RirizEntry leaf;
    leaf.set_entrytype('A');
    EXPECT_TRUE(leaf.sysval_is_calculated("IsComplete"));
    EXPECT_TRUE(leaf.sysval_is_calculated("IsActive"));
    EXPECT_FALSE(leaf.sysval_is_calculated("Start_Time"));
    RirizEntry task;
    task.set_entrytype('T');
    // This completion mode alone makes the four names below calculated, though the task has no
    // children. The due date stays an entered value.
    task.edit_due().set_autoprogress(1);
    for (const char* name : {"Start_Time", "End_Time", "Complete", "Duration"}) {
        EXPECT_TRUE(task.sysval_is_calculated(name)) << name;
    }
    EXPECT_FALSE(task.sysval_is_calculated("Due_Date"));

    std::string error;
    // Relative expressions count as valid dates here, not only fixed ones.
    EXPECT_TRUE(task.pre_validate_value("Repeat_Start", "", "now +1 day", error));
    // The check only reports; the message carries both the name and the rejected text, so the
    // caller can show it as it is.
    EXPECT_FALSE(task.pre_validate_value("Repeat_Due", "", "no date at all", error));
    EXPECT_EQ(error, "Repeat_Due: Invalid date value: no date at all");

    // Four different ids, so that a name reaching the wrong pair is caught. "End_Time" takes its
    // source from the time pair, and a name without such a pair, like "Duration", gives -1.
    task.priority_pair().id = 31;
    task.due_pair().id = 32;
    task.start_pair().id = 33;
    task.time_pair().id = 34;
    EXPECT_EQ(task.get_source_id("Priority"), 31);
    EXPECT_EQ(task.get_source_id("Due_Date"), 32);
    EXPECT_EQ(task.get_source_id("Start_After"), 33);
    EXPECT_EQ(task.get_source_id("End_Time"), 34);
    EXPECT_EQ(task.get_source_id("Duration"), -1);

    // Totals of an entry without a duration of its own come from the base.
    EXPECT_EQ(task.get_sysvalue("TotalDuration", ""),
              task.OmDEntry::get_sysvalue("TotalDuration", ""));
}

} // namespace

namespace
{

// The names the first table leaves out, with values worked out by hand.
TEST_F(SysValueTest, CountsTotalsStatesAndBaselineDates)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    add_entry(*project, parent, 'T', "One");
    add_entry(*project, parent, 'T', "Two");
    EXPECT_EQ(parent->get_sysvalue("Children", ""), "2");
    // Having children is enough for this; the parent has no completion mode set, unlike the task
    // in CalculatedNamesValidationAndSources.
    EXPECT_TRUE(parent->sysval_is_calculated("Start_Time")) << "a parent's times are worked out";

    // Ten hours, 40 % done: six hours remain.
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_due().set_duration_orig(hours(10));
    task->edit_due().set_completion_orig(40.0);
    // No project pass runs in this test, so the duration is worked out here from the two entered
    // values before the totals are read: 10 hours x (1 - 0.40) = 6 hours.
    task->edit_due().recalculate_duration(true);
    EXPECT_EQ(task->get_sysvalue("TotalDuration", ""), "10:00:00");
    EXPECT_EQ(task->get_sysvalue("TotalRemaining", ""), "06:00:00");
    EXPECT_EQ(task->get_sysvalue("IsComplete", ""), "0");
    EXPECT_EQ(task->get_sysvalue("IsActive", ""), "1") << "open, nothing to wait for";
    // Both states follow the write at once, with no recalculation in between.
    task->set_sysvalue("Complete", "", "100");
    EXPECT_EQ(task->get_sysvalue("IsComplete", ""), "1");
    EXPECT_EQ(task->get_sysvalue("IsActive", ""), "0");

    // The repeat range and exclusions reach the rule and read back as dates.
    RirizEntry* rep = add_entry(*project, nullptr, 'T', "Repeating");
    // The text includes a time, so the stored date can be compared exactly, unlike "Start_After"
    // in the first table, where only the day is known.
    rep->set_sysvalue("Begin_Repeating", "", "2027-03-01 09:00");
    rep->set_sysvalue("Finish_Repeating", "", "2027-06-30 17:00");
    EXPECT_EQ(rep->get_repeat().get_range_start(), pdate(2027, 3, 1, 9));
    EXPECT_EQ(rep->get_repeat().get_range_end(), pdate(2027, 6, 30, 17));
    EXPECT_EQ(rep->get_sysvalue("Begin_Repeating", ""), pdate(2027, 3, 1, 9).to_string(""));
    EXPECT_EQ(rep->get_sysvalue("Finish_Repeating", ""), pdate(2027, 6, 30, 17).to_string(""));
    // The text is taken from the rule itself so that its format need not be spelled out. Writing a
    // rule's own text back must leave it unchanged.
    const std::string excluded = rep->get_repeat().get_exclude_string();
    rep->set_sysvalue("Exclude_Repeating", "", excluded);
    EXPECT_EQ(rep->get_sysvalue("Exclude_Repeating", ""), excluded);

    // Baseline dates: blank reads empty; an unreadable end becomes the start.
    RirizEntry* base = add_entry(*project, nullptr, 'T', "Base");
    // A baseline that was never set gives empty texts for all three names, not a printed blank
    // date or a zero duration.
    EXPECT_EQ(base->get_sysvalue("Baseline_Start", ""), "");
    EXPECT_EQ(base->get_sysvalue("Baseline_End", ""), "");
    EXPECT_EQ(base->get_sysvalue("Baseline_Duration", ""), "");
    // The start has to be written first, because the unreadable end below falls back to the start
    // that is there at that moment. Both ends of the slot are then 1 March, 9:00.
    base->set_sysvalue("Baseline_Start", "", "2027-03-01 09:00");
    base->set_sysvalue("Baseline_End", "", "no such date");
    EXPECT_EQ(base->get_baseline().get_orig_startend(),
              OmDateSlot(pdate(2027, 3, 1, 9), pdate(2027, 3, 1, 9)));
    // The fallback is not final: a readable end replaces it.
    base->set_sysvalue("Baseline_End", "", "2027-03-05 17:00");
    EXPECT_EQ(base->get_sysvalue("Baseline_End", ""), pdate(2027, 3, 5, 17).to_string(""));

    // Two titles joined by ";" are both kept.
    base->set_sysvalue("Depend_Title", "", "Design;Build");
    // The titles keep the order in which they were written.
    EXPECT_EQ(base->get_depend().get_title_no(0), "Design");
    EXPECT_EQ(base->get_depend().get_title_no(1), "Build");

    // A due date entered again refreshes the worked-out slot from the
    // entered one.
    RirizEntry* meeting = add_entry(*project, nullptr, 'A', "Meeting");
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 3, 2, 9), pdate(2027, 3, 2, 10)));
    // The worked-out slot is set a month away from the entered one on purpose, so that the refresh
    // can be seen. The new due date of 9 March does not move the slot; it returns to 2 March, 9:00
    // to 10:00.
    meeting->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 4, 1), pdate(2027, 4, 2)));
    meeting->set_sysvalue("Due_Date", "", "2027-03-09 12:00");
    EXPECT_EQ(meeting->get_due().get_due_orig(), pdate(2027, 3, 9, 12));
    EXPECT_EQ(meeting->get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 3, 2, 9), pdate(2027, 3, 2, 10)));

    // A new start is entered and the predictions go.
    meeting->edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(),
                                       pdate(2027, 3, 2, 9), 1, pdate(2027, 3, 2, 10), 1,
                                       OmDuration());
    ASSERT_TRUE(meeting->get_plan().is_transferred());
    // One hour earlier than the entered start, so this is a real change and clears the
    // predictions, where writing the same start in TimesAndTheirBlankTexts kept them.
    meeting->set_sysvalue("Start_Time", "", "2027-03-02 08:00");
    EXPECT_EQ(meeting->get_etime().get_orig_date().m_start, pdate(2027, 3, 2, 8));
    EXPECT_FALSE(meeting->get_plan().is_transferred());

    // Without a project the resource reads as its number.
    RirizEntry loose;
    loose.set_entrytype('T');
    loose.set_sysvalue("Resource", "", "12");
    // With no project there is no name to look up. The expected text comes from the worked-out
    // resource, not from the entered one.
    EXPECT_EQ(loose.get_sysvalue("Resource", ""),
              std::to_string(loose.get_props().get_resource_calc()));
}

} // namespace

namespace
{

// A worked-out value (a calculated variable of that name) acts on rules of
// any kind and fixes what it sets; a worked-out command is no change of the
// user's. Whether it is stored is the project's object type's to say; an
// entry of no project keeps it.
TEST_F(SysValueTest, WorkedOutValuesActOnAnyRule)
{
    // Gives the entry a calculated variable of that name and checks that the entry now reports it
    // so. The ASSERT is allowed because the lambda returns nothing, but when it fails it leaves
    // only the lambda, and the calling test goes on.
    const auto derived = [](RirizEntry& e, const char* name, const char* value) {
        e.add_var(new OmVariable(
            OmVarSpec(name, "", true, false, true, false, false, OmVarSpec::E_None, ""), value,
            true));
        ASSERT_TRUE(e.var_is_calculated(name));
    };
    RirizEntry weekly;
    weekly.set_entrytype('T');
    weekly.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    derived(weekly, "Repeating", "0");
    // The weekly rule is replaced, not kept. Without the calculated variable, "1" leaves an
    // existing expression rule as it is.
    weekly.set_sysvalue("Repeating", "", "1");
    EXPECT_EQ(weekly.get_repeat().get_type(), OmDateRepeat::Repeat_Expression)
        << "a worked-out value makes any rule an expression rule";
    weekly.set_sysvalue("Repeating", "", "0");
    EXPECT_FALSE(weekly.get_repeat().is_repeating());
    // Sets a weekly rule again, so that the "0" below meets a rule that is not an expression; the
    // "0" above only had an expression rule to switch off.
    weekly.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    weekly.set_sysvalue("Repeating", "", "0");
    EXPECT_FALSE(weekly.get_repeat().is_repeating()) << "and switches off any rule";

    RirizEntry task;
    task.set_entrytype('T');
    derived(task, "Command", "");
    // Taken after the variable was added, so that only the write of the command can move the
    // stamp.
    const long before = stamp_of(task);
    task.set_sysvalue("Command", "", "Docs,https://example.org");
    EXPECT_EQ(task.get_command().get_command(), "Docs,https://example.org");
    // The value did change, as the line above shows, so an equal stamp means the write itself left
    // the entry unmarked. Compare the edits in EverySessionChangeMarksTheEntry, which must each
    // raise it.
    EXPECT_EQ(stamp_of(task), before) << "worked out, not the user's change";
    EXPECT_NE(text_of(task, 15).find("!cd!"), std::string::npos)
        << "no project: no type to derive it";
}

} // namespace
