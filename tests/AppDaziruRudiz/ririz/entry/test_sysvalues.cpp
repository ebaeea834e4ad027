// The system values of a project entry: each name written and read back
// through the part or rule field it reaches, the calculated names, checks
// before writing and the source of calculated values.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <functional>

namespace
{

class SysValueTest : public PlannerFixture
{
};

TEST_F(SysValueTest, WrittenValuesReachTheirFieldsAndReadBack)
{
    auto project = open_project();
    Resource* ann = add_resource(*project, "Ann");
    // A project has its time type "Work" from the start.
    TimeType* work = project->get_timetype_by_name("Work");
    ASSERT_NE(work, nullptr);
    struct Case {
        char type;
        const char* name;
        const char* value;
        std::function<bool(const RirizEntry&)> stored;
        const char* read; // nullptr: not checked
    };
    const int ann_id = ann->get_id();
    const int work_id = work->get_id();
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
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        e->set_sysvalue(c.name, "", c.value);
        EXPECT_TRUE(c.stored(*e));
        if (c.read != nullptr) {
            EXPECT_EQ(e->get_sysvalue(c.name, ""), c.read);
        }
    }
}

TEST_F(SysValueTest, RepeatValuesSwapSidesForTasks)
{
    RirizEntry task;
    task.set_entrytype('T');
    RirizEntry meeting;
    meeting.set_entrytype('A');
    for (RirizEntry* e : {&task, &meeting}) {
        e->set_sysvalue("Repeat_Start", "", "+1 Day");
        EXPECT_FALSE(e->get_repeat().is_repeating()) << "only an expression rule takes it";
        e->set_sysvalue("Repeating", "", "1");
        EXPECT_EQ(e->get_repeat().get_exp(), "+1 Day 11PM");
        e->edit_repeat().set_type(OmDateRepeat::Repeat_Expression);
        e->set_sysvalue("Repeating", "", "1");
        EXPECT_EQ(e->get_repeat().get_exp(), "+1 Day 11PM") << "an existing rule stays";
        e->set_sysvalue("Repeat_Start", "", "-2 Days");
        e->set_sysvalue("Repeat_Due", "", "+1 Week");
        EXPECT_EQ(e->get_sysvalue("Repeat_Start", ""), "-2 Days");
        EXPECT_EQ(e->get_sysvalue("Repeat_Due", ""), "+1 Week");
        EXPECT_EQ(e->get_sysvalue("Repeating", ""), "1");
    }
    EXPECT_EQ(task.get_repeat().get_offset_exp(), "-2 Days") << "a task's start is the offset";
    EXPECT_EQ(meeting.get_repeat().get_exp(), "-2 Days") << "others start with the expression";

    // "Repeating" 0 switches off an expression rule, but not another kind
    // unless the value is one the spec calculates.
    task.set_sysvalue("Repeating", "", "0");
    EXPECT_FALSE(task.get_repeat().is_repeating());
    task.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    task.set_sysvalue("Repeating", "", "0");
    EXPECT_TRUE(task.get_repeat().is_repeating());
}

TEST_F(SysValueTest, TimesAndTheirBlankTexts)
{
    RirizEntry meeting;
    meeting.set_entrytype('A');
    meeting.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 10)));
    meeting.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(),
                                      pdate(2027, 6, 1, 9), 1, pdate(2027, 6, 1, 10), 1,
                                      OmDuration());
    ASSERT_TRUE(meeting.get_plan().is_transferred());
    meeting.set_sysvalue("Start_Time", "", meeting.get_sysvalue("Start_Time", ""));
    EXPECT_TRUE(meeting.get_plan().is_transferred()) << "the same start clears nothing";
    meeting.set_sysvalue("End_Time", "", "no such date");
    EXPECT_EQ(meeting.get_etime().get_orig_date().m_end, pdate(2027, 6, 1, 9))
        << "an unreadable end becomes the start";
    EXPECT_FALSE(meeting.get_plan().is_transferred());
    EXPECT_EQ(meeting.get_etime().get_end_text(),
              meeting.get_etime().get_orig_date().m_end.to_string(""));
}

TEST_F(SysValueTest, CalculatedNamesValidationAndSources)
{
    RirizEntry leaf;
    leaf.set_entrytype('A');
    EXPECT_TRUE(leaf.sysval_is_calculated("IsComplete"));
    EXPECT_TRUE(leaf.sysval_is_calculated("IsActive"));
    EXPECT_FALSE(leaf.sysval_is_calculated("Start_Time"));
    RirizEntry task;
    task.set_entrytype('T');
    task.edit_due().set_autoprogress(1);
    for (const char* name : {"Start_Time", "End_Time", "Complete", "Duration"}) {
        EXPECT_TRUE(task.sysval_is_calculated(name)) << name;
    }
    EXPECT_FALSE(task.sysval_is_calculated("Due_Date"));

    std::string error;
    EXPECT_TRUE(task.pre_validate_value("Repeat_Start", "", "now +1 day", error));
    EXPECT_FALSE(task.pre_validate_value("Repeat_Due", "", "no date at all", error));
    EXPECT_EQ(error, "Repeat_Due: Invalid date value: no date at all");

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
