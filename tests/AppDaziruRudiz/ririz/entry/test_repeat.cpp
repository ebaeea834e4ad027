// The repeat part: reopening a completed repeating task only while its rule
// has occurrences to come, the run-out and future-start rules, the interval
// between occurrences, and splitting an occurrence or a chain of entries
// off a repeating entry (clones start without the template's fixed plans).
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"

namespace
{

class RepeatTest : public PlannerFixture
{
protected:
    // Every seven days from the entry's own dates.
    static void weekly(RirizEntry& e)
    {
        OmDateRepeat& rule = e.edit_repeat();
        rule.set_type(OmDateRepeat::Repeat_Days);
        rule.set_interval(7);
        rule.set_at_times({OmDuration(9 * 3600)});
    }
    static RirizEntry* weekly_task(Zizev& project, RirizEntry* parent, int day)
    {
        RirizEntry* task = add_entry(project, parent, 'T', "Status report");
        task->edit_due().set_startafter_orig(pdate(2027, 1, day, 9));
        task->edit_due().set_due_orig(pdate(2027, 1, day, 17));
        task->edit_due().recalculate_start_after();
        task->edit_due().recalculate_due();
        weekly(*task);
        return task;
    }
    static RirizEntry* weekly_meeting(Zizev& project, RirizEntry* parent, int day)
    {
        RirizEntry* meeting = add_entry(project, parent, 'A', "Team meeting");
        meeting->edit_etime().set_orig_date(
            OmDateSlot(pdate(2027, 1, day, 9), pdate(2027, 1, day, 10)));
        weekly(*meeting);
        return meeting;
    }
};

TEST_F(RepeatTest, CompletedTasksReopenOnlyWhileOccurrencesRemain)
{
    auto project = open_project();
    struct Case {
        const char* name;
        OmDate range_end;
        double after;
    };
    // The current occurrence is Monday 11 January, 9:00 to 17:00.
    const Case cases[] = {
        {"open-ended rule", OmDate::C_Blank, 0.0},
        {"a later occurrence within the range", pdate(2027, 1, 20), 0.0},
        // The literal rule reopens this one: its range end is not before
        // the start-after, yet no occurrence follows.
        {"completed on the last occurrence", pdate(2027, 1, 11, 23), 100.0},
        {"range over before the start-after", pdate(2027, 1, 10), 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* task = weekly_task(*project, nullptr, 11);
        if (c.range_end.is_ok()) {
            task->edit_repeat().set_range_end(c.range_end, false);
        }
        task->edit_command().set_command("Docs,https://example.org/docs");
        task->edit_command().set_exec_command("0;");
        task->edit_due().set_completion_orig(100.0);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(task->edit_erepeat().update(task->edit_due(), task->edit_command()),
                      OmErrC_ok)
                << last_raised().text;
            EXPECT_DOUBLE_EQ(task->get_due().get_completion_orig(), c.after) << "pass " << pass;
        }
        EXPECT_EQ(task->get_command().get_exec_command().empty(), c.after == 0.0);
    }
}

TEST_F(RepeatTest, OccurrencesAndTheirInterval)
{
    auto project = open_project();
    // The project's generation window (set by the project as a whole).
    OmDateSlot old_range;
    int old_limit = 0;
    OmDateRepeat::get_global_range(old_range, old_limit);
    OmDateRepeat::set_global_range(OmDateSlot(pdate(2026, 1, 1), pdate(2028, 1, 1), false), 100);

    RirizEntry* meeting = weekly_meeting(*project, nullptr, 4);
    ASSERT_EQ(meeting->edit_erepeat().generate_slots(true, meeting->get_etime().get_calc_date()),
              OmErrC_ok)
        << last_raised().text;
    ASSERT_GE(meeting->get_repeat().get_slots().size(), 2u);
    EXPECT_EQ(meeting->get_erepeat().separation(), OmDuration(7, 0, 0));
    EXPECT_TRUE(
        meeting->get_erepeat().slot_match(OmDateSlot(pdate(2027, 1, 11), pdate(2027, 1, 12))));
    EXPECT_FALSE(
        meeting->get_erepeat().slot_match(OmDateSlot(pdate(2027, 1, 12), pdate(2027, 1, 13))));

    // A repeat that begins later sits on its first generated occurrence.
    RirizEntry* later = weekly_meeting(*project, nullptr, 4);
    later->edit_repeat().set_range_start(pdate(2027, 2, 1), false);
    later->edit_erepeat().generate_slots(true, later->get_etime().get_calc_date());
    ASSERT_FALSE(later->get_repeat().get_slots().empty());
    later->edit_erepeat().update(later->edit_due(), later->edit_command());
    EXPECT_EQ(later->get_etime().get_orig_date(), later->get_repeat().get_slots().front());

    RirizEntry single;
    single.set_entrytype('A');
    EXPECT_EQ(single.get_erepeat().separation(), OmDuration()) << "no occurrences, no interval";
    EXPECT_FALSE(single.get_erepeat().slot_match(OmDateSlot(pdate(2027, 1, 1), pdate(2028, 1, 1))));
    OmDateRepeat::set_global_range(old_range, old_limit);
}

TEST_F(RepeatTest, AnOccurrenceSplitsOffAsItsOwnEntry)
{
    auto project = open_project();
    RirizEntry* group = add_entry(*project, nullptr, 'O', "Meetings");
    RirizEntry* meeting = weekly_meeting(*project, group, 4);
    meeting->edit_repeat().set_range_end(pdate(2027, 1, 25, 23), false);
    meeting->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)),
                                            -1);
    int made = 0;

    // No occurrence ends on a Tuesday.
    ASSERT_EQ(EntryRepeat::create_instance(*project, *meeting, pdate(2027, 1, 12), made),
              OmErrC_ok);
    EXPECT_EQ(made, -1);
    EXPECT_EQ(group->get_nchildren(), 1);

    // The second occurrence: a clone on its dates, the day excluded.
    ASSERT_EQ(EntryRepeat::create_instance(*project, *meeting, pdate(2027, 1, 11), made), OmErrC_ok)
        << last_raised().text;
    ASSERT_NE(made, -1);
    ASSERT_NE(made, meeting->get_id());
    RirizEntry* instance = project->get_entry_id(made);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->get_parent_entry(), group);
    EXPECT_FALSE(instance->get_repeat().is_repeating());
    EXPECT_EQ(instance->get_etime().get_orig_date(),
              OmDateSlot(pdate(2027, 1, 11, 9), pdate(2027, 1, 11, 10)));
    EXPECT_EQ(instance->get_plan().get_planned().size(), 0)
        << "the template's fixed plans are not the instance's";
    EXPECT_EQ(meeting->get_plan().get_planned().size(), 1);
    EXPECT_TRUE(meeting->get_repeat().is_excluded(pdate(2027, 1, 11, 9)));

    // Without a day: the clone keeps the current dates, the entry moves on.
    ASSERT_EQ(EntryRepeat::create_instance(*project, *meeting, OmDate::C_Blank, made), OmErrC_ok)
        << last_raised().text;
    instance = project->get_entry_id(made);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->get_etime().get_orig_date().m_start, pdate(2027, 1, 4, 9));
    EXPECT_GT(meeting->get_etime().get_orig_date().m_start, pdate(2027, 1, 4, 9));

    // The last occurrence: the entry itself becomes the instance.
    ASSERT_EQ(EntryRepeat::create_instance(*project, *meeting, pdate(2027, 1, 25), made), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(made, meeting->get_id());
    EXPECT_FALSE(meeting->get_repeat().is_repeating());

    // A top-level entry or one that does not repeat makes nothing.
    RirizEntry* top = weekly_meeting(*project, nullptr, 4);
    EXPECT_EQ(EntryRepeat::create_instance(*project, *top, OmDate::C_Blank, made), OmErrC_ok);
    EXPECT_EQ(made, -1);
}

TEST_F(RepeatTest, ChainsOfEntries)
{
    auto project = open_project();
    RirizEntry* group = add_entry(*project, nullptr, 'O', "Meetings");
    RirizEntry* meeting = weekly_meeting(*project, group, 4);
    meeting->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)),
                                            -1);

    // Three without the slots: two exact clones; the entry keeps repeating.
    ASSERT_EQ(EntryRepeat::create_sequence(*project, *meeting, 3, false, false, false), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(group->get_nchildren(), 3);
    EXPECT_TRUE(meeting->get_repeat().is_repeating());
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(group->get_child_no(i)->get_etime().get_orig_date(),
                  meeting->get_etime().get_orig_date());
        EXPECT_EQ(group->get_child_no(i)->get_plan().get_planned().size(), 0);
    }

    // With the slots of a four-week range, linked: one clone per
    // occurrence, each waiting for the one before.
    RirizEntry* other = add_entry(*project, nullptr, 'O', "Reviews");
    RirizEntry* review = weekly_meeting(*project, other, 4);
    review->edit_repeat().set_range_end(pdate(2027, 1, 25, 23), false);
    ASSERT_EQ(EntryRepeat::create_sequence(*project, *review, 10, true, true, false), OmErrC_ok)
        << last_raised().text;
    EXPECT_FALSE(review->get_repeat().is_repeating());
    ASSERT_EQ(other->get_nchildren(), 5);
    const RirizEntry* previous = review;
    for (int i = 1; i < 5; ++i) {
        const RirizEntry* clone = other->get_child_no(i);
        EXPECT_EQ(clone->get_depend().get_depend_ids(), std::vector<int>{previous->get_id()});
        EXPECT_EQ(clone->get_etime().get_orig_date().m_start, pdate(2027, 1, 4 + 7 * (i - 1), 9));
        previous = clone;
    }
}

} // namespace

namespace
{

TEST_F(RepeatTest, MovingToAnOccurrenceAndThePeriodBefore)
{
    auto project = open_project();
    // A task moves its dates, each only to a real date.
    RirizEntry* task = weekly_task(*project, nullptr, 11);
    ASSERT_EQ(task->edit_erepeat().set_next_repeat(pdate(2027, 1, 18, 9), OmDate::C_Blank),
              OmErrC_ok);
    EXPECT_EQ(task->get_due().get_startafter_orig(), pdate(2027, 1, 18, 9));
    EXPECT_EQ(task->get_due().get_due_orig(), pdate(2027, 1, 11, 17));
    // An appointment moves only with both dates, put in order.
    RirizEntry* meeting = weekly_meeting(*project, nullptr, 4);
    meeting->edit_erepeat().set_next_repeat(pdate(2027, 1, 11, 10), OmDate::C_Blank);
    EXPECT_EQ(meeting->get_etime().get_orig_date().m_start, pdate(2027, 1, 4, 9));
    meeting->edit_erepeat().set_next_repeat(pdate(2027, 1, 11, 10), pdate(2027, 1, 11, 9));
    EXPECT_EQ(meeting->get_etime().get_orig_date(),
              OmDateSlot(pdate(2027, 1, 11, 9), pdate(2027, 1, 11, 10)));
    EXPECT_EQ(meeting->get_erepeat().get_current_repeat(), meeting->get_time());

    // A task's current occurrence is its worked-out start-after and due,
    // taken as they are.
    task->start_pair().calc = pdate(2027, 1, 20);
    task->due_pair().calc = pdate(2027, 1, 19);
    EXPECT_EQ(task->get_erepeat().get_current_repeat().m_start, pdate(2027, 1, 20));
    EXPECT_EQ(task->get_erepeat().get_current_repeat().m_end, pdate(2027, 1, 19));

    // The period before: the closing date, else a task's entered start.
    task->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 3, 8), pdate(2027, 1, 3, 8)));
    EXPECT_EQ(task->get_erepeat().previous_slot(false), pdate(2027, 1, 3, 8));
    task->edit_spent().set_closed(pdate(2027, 1, 2, 12));
    EXPECT_EQ(task->get_erepeat().previous_slot(false), pdate(2027, 1, 2, 12));

    // Weekly on Mondays at 9:00, today Thursday 7 January: Tuesday 5
    // January at 2:00. A rule that does not repeat: the start of today.
    set_now(pdate(2027, 1, 7, 15));
    RirizEntry monday;
    monday.set_entrytype('T');
    OmDateRepeat& rule = monday.edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Weeks);
    rule.set_interval(1);
    rule.set_days({1});
    rule.set_at_times({OmDuration(9 * 3600)});
    EXPECT_EQ(monday.get_erepeat().previous_slot(true), pdate(2027, 1, 5, 2));
    RirizEntry plain;
    plain.set_entrytype('T');
    EXPECT_EQ(plain.get_erepeat().previous_slot(true), pdate(2027, 1, 7));
}

TEST_F(RepeatTest, OnlyAChildEntryMakesAChain)
{
    auto project = open_project();
    RirizEntry* top = weekly_meeting(*project, nullptr, 4);
    const int before = project->get_nentries();
    ASSERT_EQ(EntryRepeat::create_sequence(*project, *top, 3, false, false, false), OmErrC_ok);
    EXPECT_EQ(project->get_nentries(), before);
}

} // namespace

namespace
{

// A task's occurrences are seeded from its worked-out start-after and due
// date, put in order.
TEST_F(RepeatTest, ATaskSeedsItsOccurrencesFromItsDates)
{
    auto project = open_project();
    OmDateSlot old_range;
    int old_limit = 0;
    OmDateRepeat::get_global_range(old_range, old_limit);
    OmDateRepeat::set_global_range(OmDateSlot(pdate(2026, 1, 1), pdate(2028, 1, 1), false), 100);
    RirizEntry* task = weekly_task(*project, nullptr, 11);
    task->start_pair().calc = pdate(2027, 1, 11, 17);
    task->due_pair().calc = pdate(2027, 1, 11, 9);
    ASSERT_EQ(task->edit_erepeat().generate_slots(true, OmDateSlot::C_Blank), OmErrC_ok)
        << last_raised().text;
    ASSERT_FALSE(task->get_repeat().get_slots().empty());
    EXPECT_EQ(task->get_repeat().get_slots().front(),
              OmDateSlot(pdate(2027, 1, 11, 9), pdate(2027, 1, 11, 17)));
    OmDateRepeat::set_global_range(old_range, old_limit);
}

} // namespace
