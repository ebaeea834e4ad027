// The project's passes and plan operations: an empty project, the default
// resource and time type, moving planned blocks (slide, gap, swap), clash
// marks, work sessions and plan locks.
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/dateset/omdateset.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Runs the project's own passes and plan moves on small hand-built plans and compares the
// resulting blocks, marks and sessions. SetUp opens a project and allocates times over the
// lookahead window, and the tests then add entries, most of them with blocks on one fixed Tuesday.
// For plan moves the order matters: the blocks are planned first, fill() then gathers them into a
// calendar, and move_plan() gets that calendar along with the entry and block to move. The project
// and the id of its first resource are shared state that a test may replace.
class ProjectOpsTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the project is opened. A failed ASSERT in SetUp keeps
        // the test body from running, so no test works on a project without allocated times.
        PlannerFixture::SetUp();
        project = open_project();
        who = project->get_resource_by_index(0)->get_id();
        const OmDateSlot window = project->get_settings().get_lookahead_date(false);
        ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok);
    }
    // A task of the one resource with fixed blocks on Tuesday 5 January.
    RirizEntry* planned(const std::string& title, std::initializer_list<std::pair<int, int>> blocks)
    {
        // The resource and time type are given both as original values and through the upgrade
        // calls, because the tests that use this helper never call recalculate() to settle them.
        // Each pair in the list becomes one block, so a single entry can hold separate blocks,
        // such as 13:00-14:00 and 16:00-17:00.
        RirizEntry* e = add_entry(*project, nullptr, 'T', title);
        e->edit_props().set_resource_orig(who);
        e->edit_props().upgrade_resource(who);
        e->edit_props().set_timetype_orig(project->get_timetype_by_index(0)->get_id());
        e->edit_props().upgrade_time_type(project->get_timetype_by_index(0)->get_id());
        for (const auto& b : blocks) {
            e->edit_plan().edit_planned().add(tuesday(b.first, b.second), who);
        }
        return e;
    }
    static OmDateSlot tuesday(int from, int to)
    {
        // The arguments are minutes after midnight and OmDuration takes seconds, hence the factor
        // 60: h(9) is 540 minutes, or 32400 seconds. h(24) gives the midnight that ends the day,
        // and equal arguments give an empty slot whose start serves as a single point in time.
        return OmDateSlot(pdate(2027, 1, 5, 0) + OmDuration(from * 60),
                          pdate(2027, 1, 5, 0) + OmDuration(to * 60));
    }
    static std::vector<OmDateSlot> blocks(const RirizEntry& e)
    {
        // Only the date part of each set item is kept, so a test can compare with plain slots and
        // need not name the resource. The set's own order is preserved.
        std::vector<OmDateSlot> out;
        const OmDateSet& set = e.get_plan().get_planned();
        for (int i = 0; i < set.size(); ++i) {
            out.push_back(set[i].m_date);
        }
        return out;
    }
    // The day view's planned blocks.
    void fill(OmCalendar& calendar)
    {
        // Each entry adds to the same calendar, so it ends up with the work of the whole project
        // for this one resource. An ASSERT that fails here leaves only this helper, not the
        // calling test.
        for (int i = 0; i < project->get_nentries(); ++i) {
            ASSERT_EQ(project->get_entry_index(i)->check_clashing(
                          calendar, project->get_settings().get_lookahead_date(true), who),
                      OmErrC_ok);
        }
    }
    std::unique_ptr<Zizev> project;
    int who = -1;
};

// Minutes after midnight, the unit tuesday() expects: h(9, 30) is 570.
constexpr int h(int hour, int minute = 0)
{
    return hour * 60 + minute;
}

TEST_F(ProjectOpsTest, EmptyProjectPass)
{
    // A pass with nothing to visit must still succeed, and these are the values the project
    // reports when no entry contributes to them.
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(project->get_priority(), -1000.0);
    EXPECT_EQ(project->get_alert_status(), -100);
    EXPECT_EQ(project->get_recalc_count(), 0);
}

TEST_F(ProjectOpsTest, DefaultResourceAndTimeTypeForTopLevelEntries)
{
    const int ids[] = {Resource::C_UnassignedResourceId, Resource::C_ParentResourceId,
                       Resource::C_UnknownResourceId};
    std::vector<RirizEntry*> top;
    for (int id : ids) {
        RirizEntry* e = add_entry(*project, nullptr, 'T', "t");
        e->edit_props().set_resource_orig(id);
        top.push_back(e);
    }
    // The child asks for its parent's resource just as one of the top-level entries does. Only the
    // top-level one has no parent to take it from, so the pass must replace the value there and
    // leave the child's as it is.
    RirizEntry* child = add_entry(*project, top[0], 'T', "child");
    child->edit_props().set_resource_orig(Resource::C_ParentResourceId);
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    for (RirizEntry* e : top) {
        // The original value itself is rewritten by the pass, not just a calculated one beside it.
        EXPECT_EQ(e->get_props().get_resource_orig(), who);
        EXPECT_EQ(e->get_props().get_timetype_orig(), project->get_timetype_by_index(0)->get_id());
    }
    EXPECT_EQ(child->get_props().get_resource_orig(), Resource::C_ParentResourceId);

    // With two resources nothing is filled in.
    add_resource(*project, "Second");
    // A new entry is needed because the earlier ones already hold the first resource and could no
    // longer show whether a default is applied.
    RirizEntry* later = add_entry(*project, nullptr, 'T', "later");
    later->edit_props().set_resource_orig(Resource::C_UnassignedResourceId);
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(later->get_props().get_resource_orig(), Resource::C_UnassignedResourceId);
}

TEST_F(ProjectOpsTest, TimeTypeDefaultSettlesInOnePass)
{
    // A task or note cannot block; its blocking or free type becomes
    // "parent", which a top-level entry must then take as the default in
    // the same pass, or a saved file reopens different from what was saved.
    const int first = project->get_timetype_by_index(0)->get_id();
    struct Case {
        char type;
        int timetype;
        int expect;
    };
    // The first two rows take two steps: blocking or free turns into "parent", and "parent" at the
    // top level turns into the first time type. The 'A' rows show the steps apart: free is allowed
    // there and stays, while "parent" is still replaced.
    const Case cases[] = {
        {'T', TimeType::C_BlockingTimeTypeId, first},
        {'J', TimeType::C_FreeTimeTypeId, first},
        {'A', TimeType::C_FreeTimeTypeId, TimeType::C_FreeTimeTypeId},
        {'A', TimeType::C_ParentTimeTypeId, first},
    };
    std::vector<RirizEntry*> top;
    for (const Case& c : cases) {
        RirizEntry* e = add_entry(*project, nullptr, c.type, "t");
        e->edit_props().set_timetype_orig(c.timetype);
        top.push_back(e);
    }
    // The first round fails if the two steps need more than one pass; the second fails if a
    // settled value changes again.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        for (std::size_t i = 0; i < top.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " case " << i);
            EXPECT_EQ(top[i]->get_props().get_timetype_orig(), cases[i].expect);
            EXPECT_EQ(top[i]->get_props().get_timetype_calc(), cases[i].expect);
        }
    }
}

TEST_F(ProjectOpsTest, MovePlanSlidesIntoTouchingFreeTime)
{
    struct Case {
        int from, to; // the block
        bool up;
        int busyFrom, busyTo; // other work on the day
        int expectFrom, expectTo;
    };
    // The block goes to the far end of the free time it touches, keeping its length. Moving down,
    // 9:00-10:00 has free time until 12:00 and lands on 11:00-12:00. Moving up, 11:00-12:00 has
    // free time back to 9:00 and lands on 9:00-10:00.
    const Case cases[] = {
        {h(9), h(10), false, h(12), h(17), h(11), h(12)},
        {h(11), h(12), true, h(12), h(17), h(9), h(10)},
    };
    for (const Case& c : cases) {
        // Each case gets its own project, or the blocks of the case before would still fill the
        // day. The resource id and the allocated times belong to the old project, so the steps of
        // SetUp are repeated.
        project = open_project();
        who = project->get_resource_by_index(0)->get_id();
        const OmDateSlot window = project->get_settings().get_lookahead_date(false);
        ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok);
        RirizEntry* a = planned("a", {{c.from, c.to}});
        planned("other", {{c.busyFrom, c.busyTo}});
        OmCalendar calendar;
        // The calendar has to be filled after the last block is planned, since move_plan() is
        // handed it to see the other work of the day.
        fill(calendar);
        ASSERT_EQ(project->move_plan(a->get_id(), RirizEntry::get_sequence(0, 'p'), c.up, calendar),
                  OmErrC_ok);
        EXPECT_EQ(blocks(*a), std::vector<OmDateSlot>{tuesday(c.expectFrom, c.expectTo)});
    }
}

TEST_F(ProjectOpsTest, MovePlanSwapsWithTheNeighbour)
{
    // Work from 10:00 to 13:00 and a gap of 14:00-16:00: the gap ends after
    // the next block, so the two blocks trade places.
    RirizEntry* a = planned("a", {{h(9), h(10)}});
    RirizEntry* b = planned("b", {{h(10), h(11)}});
    planned("c", {{h(11), h(13)}});
    // The two blocks of this entry enclose the gap of 14:00-16:00. With c in between, that gap
    // does not touch b, so a cannot simply slide into it.
    planned("d", {{h(13), h(14)}, {h(16), h(17)}});
    OmCalendar calendar;
    fill(calendar);
    ASSERT_EQ(project->move_plan(a->get_id(), RirizEntry::get_sequence(0, 'p'), false, calendar),
              OmErrC_ok);
    EXPECT_EQ(blocks(*a), std::vector<OmDateSlot>{tuesday(h(10), h(11))});
    EXPECT_EQ(blocks(*b), std::vector<OmDateSlot>{tuesday(h(9), h(10))});
}

TEST_F(ProjectOpsTest, MovePlanSwapsALongerBlockWithAShortNeighbour)
{
    // Two hours followed by one hour, no gap: the moved task gets the
    // neighbour's hour and the last hour of its old place.
    RirizEntry* a = planned("a", {{h(9), h(11)}});
    RirizEntry* b = planned("b", {{h(11), h(12)}});
    planned("c", {{h(12), h(17)}});
    OmCalendar calendar;
    fill(calendar);
    ASSERT_EQ(project->move_plan(a->get_id(), RirizEntry::get_sequence(0, 'p'), false, calendar),
              OmErrC_ok);
    const OmDateSet& moved = a->get_plan().get_planned();
    // Start, end and total are checked instead of a list of blocks: two hours between 10:00 and
    // 12:00 leave no hole, whether the set holds them as one block or as two.
    EXPECT_EQ(moved.start(), tuesday(h(10), h(10)).m_start);
    EXPECT_EQ(moved.end(), tuesday(h(12), h(12)).m_start);
    EXPECT_EQ(moved.duration(), hours(2));
    EXPECT_EQ(blocks(*b), std::vector<OmDateSlot>{tuesday(h(9), h(10))});

    // A sequence of another kind moves nothing.
    ASSERT_EQ(project->move_plan(a->get_id(), RirizEntry::get_sequence(0, 's'), false, calendar),
              OmErrC_ok);
    EXPECT_EQ(a->get_plan().get_planned().duration(), hours(2));
}

TEST_F(ProjectOpsTest, ClashMarksOnlyTheEarlierNeighbour)
{
    // A and B share 10:00-11:00, B and C share 11:30-12:00, and A ends before C starts. Each clash
    // is noted once, on the earlier entry under the later one's title, so C stays unmarked
    // although it overlaps B.
    RirizEntry* a = planned("A", {{h(9), h(11)}});
    RirizEntry* b = planned("B", {{h(10), h(12)}});
    RirizEntry* c = planned("C", {{h(11, 30), h(13)}});
    ASSERT_EQ(project->check_clashing(), OmErrC_ok);
    EXPECT_EQ(a->get_plan().get_clashing(), std::vector<std::string>{"B"});
    EXPECT_EQ(b->get_plan().get_clashing(), std::vector<std::string>{"C"});
    EXPECT_TRUE(c->get_plan().get_clashing().empty());
    // The next check starts from clean marks.
    ASSERT_EQ(project->check_clashing(), OmErrC_ok);
    // Marks that were kept from the first check would make this two.
    EXPECT_EQ(a->get_plan().get_clashing().size(), 1u);
}

TEST_F(ProjectOpsTest, ClashCheckMarksAsAWalkPerResource)
{
    // Work of three people, nested, with clashes for each of them and a
    // blocking meeting over one's work. The oracle walks the whole tree for
    // every resource in turn, as the check did entry by entry.
    const int second = add_resource(*project, "Second")->get_id();
    const int third = add_resource(*project, "Third")->get_id();
    // The work table names people by position, and this array turns a position into a resource id.
    const int people[] = {who, second, third};
    const int type = project->get_timetype_by_index(0)->get_id();
    RirizEntry* package = add_entry(*project, nullptr, 'T', "package");
    const struct {
        int person;
        int from;
        int to;
        bool nested;
    } work[] = {{0, h(9), h(11), false},     {0, h(10), h(12), true}, {1, h(9), h(10), true},
                {1, h(9, 30), h(11), false}, {2, h(13), h(15), true}, {2, h(14), h(16), false},
                {2, h(15, 30), h(17), true}};
    std::vector<RirizEntry*> all{package};
    for (std::size_t i = 0; i < std::size(work); ++i) {
        RirizEntry* e = add_entry(*project, work[i].nested ? package : nullptr, 'T',
                                  "work " + std::to_string(i));
        const int person = people[work[i].person];
        e->edit_props().set_resource_orig(person);
        e->edit_props().upgrade_resource(person);
        e->edit_props().set_timetype_orig(type);
        e->edit_props().upgrade_time_type(type);
        e->edit_plan().edit_planned().add(tuesday(work[i].from, work[i].to), person);
        all.push_back(e);
    }
    RirizEntry* meeting = add_entry(*project, nullptr, 'A', "meeting");
    // Unlike the work items, the meeting gets only original values, so the recalculation has to
    // run before the clash checks.
    meeting->edit_props().set_resource_orig(third);
    meeting->edit_props().set_timetype_orig(TimeType::C_BlockingTimeTypeId);
    meeting->edit_etime().set_orig_date(tuesday(h(14, 30), h(15, 30)));
    all.push_back(meeting);
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);

    const OmDateSlot window = project->get_settings().get_lookahead_date(true);
    for (RirizEntry* e : all) {
        // Old marks are planted before the oracle and again before the real check, so both start
        // from the same state and the comparison also covers what happens to leftovers.
        e->edit_plan().add_clashing("stale");
    }
    std::map<const RirizEntry*, std::vector<std::string>> expected;
    for (int r = 0; r < project->get_nresources(); ++r) {
        const int id = project->get_resource_by_index(r)->get_id();
        // A new calendar for each resource keeps one person's work from being compared with
        // another's.
        OmCalendar calendar;
        for (int i = 0; i < project->get_nentries(); ++i) {
            ASSERT_EQ(project->get_entry_index(i)->check_clashing(calendar, window, id), OmErrC_ok);
        }
        ASSERT_EQ(calendar.sort(), OmErrC_ok);
        // Only direct neighbours are compared, which is why the calendar must be sorted first. Two
        // overlapping items with a third sorted between them give no mark for that pair, as with
        // 14:00-16:00 and 15:30-17:00 around the meeting at 14:30. Starting at 1 skips calendars
        // with fewer than two items.
        for (int i = 1; i < calendar.get_nentries(); ++i) {
            const OmCalendarEntry* before = calendar.get_entry_no(i - 1);
            const OmCalendarEntry* item = calendar.get_entry_no(i);
            if (OmDateSlot::intersects(before->get_time(), item->get_time())) {
                project->get_entry_id(before->get_id().m_id)
                    ->edit_plan()
                    .add_clashing(project->get_entry_id(item->get_id().m_id)->get_summary());
            }
        }
    }
    std::size_t marks = 0;
    for (RirizEntry* e : all) {
        // The marks are copied out before they are cleared, because the real check writes to the
        // same entries.
        expected[e] = e->get_plan().get_clashing();
        marks += expected[e].size();
        e->edit_plan().clear_clashing();
        e->edit_plan().add_clashing("stale");
    }
    // Without any mark the comparison below could pass on empty lists alone.
    ASSERT_GT(marks, 0u) << "the last person's clashes stand";
    ASSERT_EQ(project->check_clashing(), OmErrC_ok);
    for (RirizEntry* e : all) {
        EXPECT_EQ(e->get_plan().get_clashing(), expected[e]) << e->get_summary();
    }
}

TEST_F(ProjectOpsTest, SessionsStartExtendAndStop)
{
    RirizEntry* a = add_entry(*project, nullptr, 'T', "a");
    RirizEntry* b = add_entry(*project, nullptr, 'T', "b");
    ASSERT_EQ(project->start_session(a->get_id(), who), OmErrC_ok);
    EXPECT_EQ(project->get_current_session(), a);
    // The session began at 9:00 on the fixture's clock, so extending it at 10:00 books one hour
    // and switching at 10:30 brings it to one and a half.
    set_now(pdate(2027, 1, 4, 10));
    ASSERT_EQ(project->update_session(), OmErrC_ok);
    EXPECT_EQ(a->get_spent().get_session().duration(), hours(1));

    // Starting on b books a's session first.
    set_now(pdate(2027, 1, 4, 10, 30));
    ASSERT_EQ(project->start_session(b->get_id(), who), OmErrC_ok);
    EXPECT_EQ(project->get_current_session(), b);
    EXPECT_EQ(a->get_spent().get_session().duration(), hours(1.5));
    EXPECT_TRUE(a->get_spent().get_current_session().m_date.m_start.is_blank());

    // Stopped through the task itself: the next extension lets go of it.
    ASSERT_EQ(b->edit_spent().stop_session(), OmErrC_ok);
    ASSERT_EQ(project->update_session(), OmErrC_ok);
    EXPECT_EQ(project->get_current_session(), nullptr);
    EXPECT_EQ(project->get_session_id(), -1);

    // A start on an id that names no entry leaves nothing running.
    ASSERT_EQ(project->start_session(a->get_id(), who), OmErrC_ok);
    // The unknown id is not reported as an error, yet the session running on a is still ended.
    ASSERT_EQ(project->start_session(999999, who), OmErrC_ok);
    EXPECT_EQ(project->get_current_session(), nullptr);
    EXPECT_TRUE(a->get_spent().get_current_session().m_date.m_start.is_blank());
}

TEST_F(ProjectOpsTest, LockAndClearPlans)
{
    RirizEntry* a = add_entry(*project, nullptr, 'T', "a");
    OmDateSet allocated;
    allocated.add(tuesday(h(9), h(11)), who);
    EntryPlan::PredictedPart part{};
    // The part holds a pointer to the local set, so the set has to outlive the call that adds the
    // prediction. The braces zero the remaining members.
    part.allocated = &allocated;
    a->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
    const OmDateSlot day = tuesday(0, h(24));
    // The total counts predicted time too, as nothing is fixed yet.
    EXPECT_EQ(project->get_planned_time(day, who), hours(2));

    const long before = stamp_of(*a);
    // Locking turns the prediction into a fixed block at the same hours. The total must stay at
    // two hours: four would mean the prediction was counted beside the new block. The higher stamp
    // shows that the entry was changed.
    ASSERT_EQ(project->lock_plans(day), OmErrC_ok);
    EXPECT_GT(stamp_of(*a), before);
    EXPECT_EQ(a->get_plan().get_predicted().size(), 0);
    EXPECT_EQ(blocks(*a), std::vector<OmDateSlot>{tuesday(h(9), h(11))});
    EXPECT_EQ(project->get_planned_time(day, who), hours(2));

    // Clearing removes the fixed block, and with the prediction already gone the day's total falls
    // to zero.
    ASSERT_EQ(project->clear_plans(day), OmErrC_ok);
    EXPECT_TRUE(blocks(*a).empty());
    EXPECT_EQ(project->get_planned_time(day, who), OmDuration());
}
} // namespace
