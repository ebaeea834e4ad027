// The parts most entries leave blank (spent time, commands, baseline, the
// repeat rule's pattern, the fixed plans) are made only when an entry has them: a step that
// leaves one blank makes nothing, a change makes it attached to its entry,
// and copies, passes and records carry what an entry has and nothing for one
// without.
#include "AppDaziruRudiz/ririz/entry/entrylazypart.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class LazyPartTest : public PlannerFixture
{
};

template <class Part> void check_lazy_part(const std::function<void(Part&)>& change)
{
    RirizEntry owner;
    EntryLazyPart<Part> part;
    EXPECT_FALSE(part.is_made());
    EXPECT_TRUE(part.get().is_blank());
    // A step that changes nothing makes nothing.
    EXPECT_EQ(part.work(&owner, [](Part&) { return OmErrC_ok; }), OmErrC_ok);
    EXPECT_FALSE(part.is_made());
    // One that changes the part keeps it, attached to the entry.
    const long before = owner.get_last_update();
    part.work(&owner, [&](Part& p) {
        change(p);
        return OmErrC_ok;
    });
    ASSERT_TRUE(part.is_made());
    EXPECT_FALSE(part.get().is_blank());
    EXPECT_EQ(part.get().get_owner(), &owner);
    EXPECT_GT(owner.get_last_update(), before);

    RirizEntry other;
    EntryLazyPart<Part> copy;
    copy.assign(part, &other);
    ASSERT_TRUE(copy.is_made());
    EXPECT_TRUE(copy.get() == part.get());
    EXPECT_EQ(copy.get().get_owner(), &other);
    // Assigned from a part never made, it is blank again and unmade.
    copy.assign(EntryLazyPart<Part>(), &other);
    EXPECT_FALSE(copy.is_made());
    part.set_blank();
    EXPECT_FALSE(part.is_made());
    EXPECT_TRUE(part.get().is_blank());
}

TEST_F(LazyPartTest, MadeOnlyByAChange)
{
    {
        SCOPED_TRACE("spent");
        check_lazy_part<EntrySpent>([](EntrySpent& s) {
            s.edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)), 1);
        });
        check_lazy_part<EntrySpent>([](EntrySpent& s) { s.set_closed(pdate(2027, 1, 4)); });
    }
    {
        SCOPED_TRACE("command");
        check_lazy_part<EntryCommand>([](EntryCommand& c) { c.set_command("echo done"); });
    }
    {
        SCOPED_TRACE("baseline");
        check_lazy_part<EntryBaseline>([](EntryBaseline& b) { b.set_duration(hours(3)); });
        check_lazy_part<EntryBaseline>(
            [](EntryBaseline& b) { b.set_autobaseline(EntryBaseline::E_Hours); });
    }
}

// A pass works a parent's totals out from its children's parts, made or
// not, and a copy of the project (as the background pass gets) and a record
// read back carry them.
TEST_F(LazyPartTest, PassesCopiesAndRecordsKeepWhatEntriesHave)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    RirizEntry* worked = add_entry(*project, parent, 'T', "Worked");
    RirizEntry* plain = add_entry(*project, parent, 'T', "Plain");
    worked->edit_due().set_duration_orig(hours(8));
    plain->edit_due().set_duration_orig(hours(4));
    worked->edit_spent().add_session(pdate(2027, 1, 4, 9), hours(2), 1);
    worked->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(1.5), 1);
    worked->edit_baseline().set_duration(hours(6));
    worked->edit_baseline().set_startend(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 6, 17)));
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(parent->get_spent().get_time_spent(), hours(3.5));
    EXPECT_EQ(worked->get_spent().get_time_spent(), hours(3.5));
    EXPECT_EQ(plain->get_spent().get_time_spent(), OmDuration());
    EXPECT_TRUE(plain->get_spent().is_blank());
    // The parent's incomplete children leave its baseline without a sum.
    EXPECT_EQ(parent->get_baseline().get_calc_duration(), OmDuration());
    EXPECT_EQ(worked->get_baseline().get_calc_duration(), hours(6));

    for (RirizEntry* e : {parent, worked, plain}) {
        SCOPED_TRACE(e->get_summary());
        const RirizEntry copy(*e);
        EXPECT_TRUE(copy == *e);
        EXPECT_TRUE(copy.get_spent() == e->get_spent());
        EXPECT_TRUE(copy.get_baseline() == e->get_baseline());
        EXPECT_EQ(copy.get_spent().get_current_session(), e->get_spent().get_current_session());

        const std::string written = text_of(*e, 15);
        auto back = read_as<RirizEntry>(written, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text_of(*back, 15), written);
        EXPECT_TRUE(back->get_spent().get_session() == e->get_spent().get_session());
        EXPECT_EQ(back->get_baseline().get_orig_duration(), e->get_baseline().get_orig_duration());
        EXPECT_EQ(back->get_baseline().get_orig_startend(), e->get_baseline().get_orig_startend());
    }
}

// Only an entry that repeats holds a rule pattern of its own, through a
// pass, the generation of occurrences, copies and records.
TEST_F(LazyPartTest, OnlyARepeatingEntryHoldsARulePattern)
{
    auto project = open_project();
    RirizEntry* group = add_entry(*project, nullptr, 'O', "Group");
    RirizEntry* task = add_entry(*project, group, 'T', "Plain task");
    task->edit_due().set_duration_orig(hours(4));
    task->edit_due().set_due_orig(pdate(2027, 1, 8, 17));
    RirizEntry* meeting = add_entry(*project, group, 'A', "Plain meeting");
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)));
    RirizEntry* weekly = add_entry(*project, group, 'A', "Weekly meeting");
    weekly->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 10)));
    OmDateRepeat& rule = weekly->edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Days);
    rule.set_interval(7);
    rule.exclude_day(pdate(2027, 1, 13));
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    // As the planner asks every open entry for its occurrences, in the
    // project's generation window.
    OmDateSlot old_range;
    int old_limit = 0;
    OmDateRepeat::get_global_range(old_range, old_limit);
    OmDateRepeat::set_global_range(OmDateSlot(pdate(2027, 1, 1), pdate(2027, 3, 1), false), 20);
    for (RirizEntry* e : {task, meeting, weekly}) {
        EXPECT_EQ(e->edit_erepeat().generate_slots(true, e->get_etime().get_calc_date()),
                  OmErrC_ok);
    }
    OmDateRepeat::set_global_range(old_range, old_limit);
    EXPECT_EQ(meeting->get_repeat().get_slots().size(), 1u) << "its one occurrence";
    EXPECT_GT(weekly->get_repeat().get_slots().size(), 1u);

    for (RirizEntry* e : {group, task, meeting, weekly}) {
        SCOPED_TRACE(e->get_summary());
        const bool repeats = e == weekly;
        EXPECT_EQ(e->get_repeat().holds_pattern(), repeats);
        const RirizEntry copy(*e);
        EXPECT_EQ(copy.get_repeat().holds_pattern(), repeats);
        EXPECT_TRUE(copy.get_repeat().same_state(e->get_repeat()));

        const std::string written = text_of(*e, 15);
        EXPECT_EQ(written.find("!Re!") != std::string::npos, repeats);
        auto back = read_as<RirizEntry>(written, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text_of(*back, 15), written);
        EXPECT_EQ(back->get_repeat().holds_pattern(), repeats);
        EXPECT_EQ(back->get_repeat().to_string(), e->get_repeat().to_string());
        EXPECT_EQ(back->get_repeat().get_exclude().size(), repeats ? 1 : 0);
    }
}

// Fixed plans are made by locking a prediction; a pass over entries without
// any, copies and records of them make none, and an emptied set compares
// and writes as none.
TEST_F(LazyPartTest, FixedPlansAreMadeOnlyWhenAnEntryHasThem)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    RirizEntry* fixed = add_entry(*project, parent, 'T', "Fixed");
    RirizEntry* plain = add_entry(*project, parent, 'T', "Plain");
    for (RirizEntry* e : {fixed, plain}) {
        e->edit_due().set_duration_orig(hours(4));
    }
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    OmDateSet hours_set;
    hours_set.add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)), 1);
    fixed->edit_plan().add_predicted(pdate(2027, 1, 5, 9), OmDate::C_Blank, hours_set,
                                     pdate(2027, 1, 5, 9), -1, OmDate::C_Blank, -1, OmDuration());
    fixed->edit_plan().lock_plan(RirizEntry::get_sequence(0, 'r'));
    ASSERT_EQ(fixed->get_plan().get_planned().size(), 1);

    for (RirizEntry* e : {parent, fixed, plain}) {
        SCOPED_TRACE(e->get_summary());
        const bool has = e == fixed;
        EXPECT_EQ(e->get_plan().holds_planned(), has);
        const RirizEntry copy(*e);
        EXPECT_EQ(copy.get_plan().holds_planned(), has);
        EXPECT_TRUE(copy.get_plan() == e->get_plan());

        const std::string written = text_of(*e, 15);
        EXPECT_EQ(written.find("\n@pl\n") != std::string::npos, has);
        auto back = read_as<RirizEntry>(written, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text_of(*back, 15), written);
        EXPECT_EQ(back->get_plan().holds_planned(), has);
        EXPECT_TRUE(back->get_plan().get_planned() == e->get_plan().get_planned());
    }

    // Emptied, the set is still held, yet the plan is one without.
    fixed->edit_plan().clear_plans(OmDateSlot(OmDate::E_InitZero));
    EXPECT_TRUE(fixed->get_plan().holds_planned());
    RirizEntry emptied(*fixed);
    emptied.edit_plan().clear_predicted();
    RirizEntry none(*plain);
    none.edit_plan().clear_predicted();
    EXPECT_TRUE(emptied.get_plan().get_planned() == none.get_plan().get_planned());
    EXPECT_EQ(text_of(*fixed, 15).find("\n@pl\n"), std::string::npos);
    fixed->reset_plan();
    EXPECT_FALSE(fixed->get_plan().holds_planned());
}

} // namespace
