// Plans and predictions: transfer and clearing of predictions, locking and
// clearing fixed plans over a subtree, trimming to the remaining work,
// planned and unplanned time, the planned and overrun flags, and the
// calendar items of a plan.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <random>
#include <string>
#include <vector>

namespace
{

// Adds two builders for test data to the planner fixture, so that a case can write a slot as a day
// and two hours.
class PlanTest : public PlannerFixture
{
protected:
    // The int in each pair is the resource id kept with the slot. LockAndClearOverASubtree reads
    // it back as m_id after a prediction has been locked.
    static OmDateSet set_of(std::initializer_list<std::pair<OmDateSlot, int>> items)
    {
        OmDateSet set;
        for (const auto& s : items) {
            set.add(s.first, s.second);
        }
        return set;
    }
    // Both ends fall on the same day of January 2027, so a slot that crosses midnight has to be
    // built from two pdate calls.
    static OmDateSlot day_hours(int day, int from, int to)
    {
        return OmDateSlot(pdate(2027, 1, day, from), pdate(2027, 1, day, to));
    }
};

TEST_F(PlanTest, PredictionsArriveAndAreCleared)
{
    RirizEntry task;
    task.set_entrytype('T');
    EntryPlan& plan = task.edit_plan();
    const OmDate d1 = pdate(2027, 1, 12);
    const OmDate d2 = pdate(2027, 1, 10);
    // The call with the later due date comes first, so "earliest due date" and "first call" give
    // different answers below.
    plan.add_predicted(pdate(2027, 1, 6), pdate(2027, 1, 7), set_of({{day_hours(6, 9, 12), 2}}),
                       pdate(2027, 1, 6, 9), 11, d1, 11, hours(1));
    // This slot runs from 9:00 on 9 January to one second past midnight, just beyond its due date
    // d2. The must-start date is blank here on purpose.
    plan.add_predicted(
        pdate(2027, 1, 5), OmDate::C_Blank,
        set_of({{OmDateSlot(pdate(2027, 1, 9, 9), pdate(2027, 1, 10, 0, 0) + OmDuration(1)), 2}}),
        pdate(2027, 1, 9, 9), 12, d2, 12, hours(2));
    EXPECT_EQ(plan.get_preddue().orig, d2) << "the earliest predicted due date wins";
    EXPECT_EQ(plan.get_preddue().id, 12);
    EXPECT_EQ(plan.get_pretime(), hours(2)) << "the last call's pre-time";
    // The earlier of 6 and 5 January is kept as the start, while the blank must-start of the
    // second call leaves the first call's 7 January standing.
    EXPECT_EQ(plan.get_plannedstart(), pdate(2027, 1, 5));
    EXPECT_EQ(plan.get_muststart(), pdate(2027, 1, 7));
    ASSERT_EQ(plan.get_problem_dates().size(), 1u) << "one second over its due date";
    EXPECT_EQ(plan.get_problem_dates()[0], d2);
    EXPECT_TRUE(plan.is_transferred());
    // 9:00 to 12:00 gives 3 h, and 9:00 to midnight gives 15 h plus the extra second.
    EXPECT_EQ(plan.get_total_planned(), hours(3) + hours(15) + OmDuration(1));

    // A due date equal to the end of its slots is no problem.
    RirizEntry other;
    other.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank,
                                    set_of({{day_hours(6, 9, 12), 1}}), OmDate::C_Blank, -1,
                                    pdate(2027, 1, 6, 12), 3, OmDuration());
    EXPECT_TRUE(other.get_plan().get_problem_dates().empty());

    // The reference taken at the top still names the task's plan, so the clearing shows through
    // it. Afterwards only the blank date tells that there is no predicted due date; the id does
    // not.
    task.clear_predicted(false);
    EXPECT_EQ(plan.get_predicted().size(), 0);
    EXPECT_FALSE(plan.is_transferred());
    EXPECT_TRUE(plan.get_preddue().orig.is_blank());
    EXPECT_EQ(plan.get_preddue().id, 12) << "ids keep their values";
}

TEST_F(PlanTest, LockAndClearOverASubtree)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    RirizEntry* child = add_entry(*project, parent, 'T', "Child");
    // Gives parent and child the same two one-hour slots, with blank dates and -1 for the ids so
    // that only the slots matter. It has to run again before the second lock, because the first
    // one drops the predictions.
    const auto predict = [&] {
        for (RirizEntry* e : {parent, child}) {
            e->edit_plan().add_predicted(
                OmDate::C_Blank, OmDate::C_Blank,
                set_of({{day_hours(6, 9, 10), 1}, {day_hours(7, 9, 10), 1}}), OmDate::C_Blank, -1,
                OmDate::C_Blank, -1, OmDuration());
        }
    };
    predict();
    // A slot that only touches a prediction selects nothing, yet the
    // predictions are dropped all the same.
    parent->edit_plan().lock_plans(OmDateSlot(pdate(2027, 1, 6, 10), pdate(2027, 1, 6, 11)));
    EXPECT_EQ(child->get_plan().get_planned().size(), 0);
    EXPECT_EQ(child->get_plan().get_predicted().size(), 0);
    predict();
    // Reset first, so that the flag seen after the next lock can only come from lock_plans.
    project->clear_recalculation_due();
    parent->edit_plan().lock_plans(OmDateSlot::C_Blank);
    EXPECT_EQ(child->get_plan().get_planned().size(), 2) << "a blank slot locks everything";
    EXPECT_EQ(parent->get_plan().get_planned().size(), 2);
    EXPECT_TRUE(project->recalculation_due());
    // The slot encloses the 9:00 to 10:00 plan of 7 January and misses the one of 6 January. The
    // call is made on the parent and the count read from the child, which shows that clearing goes
    // down the tree.
    parent->edit_plan().clear_plans(day_hours(7, 8, 12));
    EXPECT_EQ(child->get_plan().get_planned().size(), 1);
    // A slot built with E_InitZero sets no limit, so the remaining plans go from the whole
    // subtree.
    parent->edit_plan().clear_plans(OmDateSlot(OmDate::E_InitZero));
    EXPECT_FALSE(parent->get_plan().has_plans());

    // Locking one prediction by its sequence number.
    child->edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank,
                                     set_of({{day_hours(8, 9, 10), 3}}), OmDate::C_Blank, -1,
                                     OmDate::C_Blank, -1, OmDuration());
    const long before = stamp_of(*child);
    // Only index 0 exists at this point. The failed lock still raises the entry's stamp, but it
    // leaves the prediction in place, and the next call can lock it.
    child->edit_plan().lock_plan(RirizEntry::get_sequence(5, 'r'));
    EXPECT_EQ(child->get_plan().get_planned().size(), 0) << "an index outside moves nothing";
    EXPECT_GT(stamp_of(*child), before);
    child->edit_plan().lock_plan(RirizEntry::get_sequence(0, 'r'));
    ASSERT_EQ(child->get_plan().get_planned().size(), 1);
    EXPECT_EQ(child->get_plan().get_planned()[0].m_id, 3);
    // The parent's own fixed plans were cleared above and only the child has gained one since, so
    // the answer has to come from the child.
    EXPECT_TRUE(parent->get_plan().has_plans()) << "through a child";
}

TEST_F(PlanTest, RemoveAndRationalise)
{
    RirizEntry task;
    task.set_entrytype('T');
    OmDateSet& planned = task.edit_plan().edit_planned();
    planned.add(day_hours(6, 8, 10), 2);
    planned.add(day_hours(7, 8, 11), 2);
    planned.add(day_hours(8, 8, 9), 2);
    task.edit_due().set_duration_orig(hours(3));
    task.edit_due().set_due_orig(pdate(2027, 2, 1));
    // 2 + 3 + 1 = 6 h are planned for 3 h of work. Without the 2 h slot 4 h are left, which is
    // enough; without the 3 h slot as well only 1 h would be left, so it stays. The result covers
    // the work but is not cut to the least possible.
    task.edit_plan().rationalise_plans(2);
    ASSERT_EQ(task.get_plan().get_planned().size(), 2) << "the 2 h slot goes, the 3 h one stays";
    EXPECT_EQ(task.get_plan().get_planned().duration(), hours(4));

    task.edit_plan().remove_plans(pdate(2027, 1, 7, 10));
    EXPECT_EQ(task.get_plan().get_planned().size(), 2) << "a plan ending after the date stays";
    // A plan that ends exactly at the given date counts as past: the 8:00 to 11:00 slot goes now,
    // and the slot of 8 January remains.
    task.edit_plan().remove_plans(pdate(2027, 1, 7, 11));
    EXPECT_EQ(task.get_plan().get_planned().size(), 1);
    task.edit_plan().remove_plans(OmDate::C_Blank);
    EXPECT_EQ(task.get_plan().get_planned().size(), 0) << "a blank date removes all";
}

TEST_F(PlanTest, PlannedTimeAndFlags)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    RirizEntry* a = add_entry(*project, parent, 'T', "A");
    RirizEntry* b = add_entry(*project, parent, 'T', "B");
    a->edit_due().set_duration_orig(hours(2));
    a->edit_plan().edit_planned().add(day_hours(6, 9, 11), 1);
    // The range covers only 10:00 to 11:00 of the 9:00 to 11:00 plan, yet both hours count. An id
    // of -1 takes plans of any resource, while 5 in the next call matches none and gives zero.
    EXPECT_EQ(a->get_plan().get_planned_time(day_hours(6, 10, 12), -1, true, false), hours(2))
        << "a plan cut in half counts whole";
    EXPECT_EQ(a->get_plan().get_planned_time(day_hours(6, 10, 12), 5, true, false), OmDuration());
    a->edit_plan().recalculate_isplanned(true);
    EXPECT_TRUE(a->get_plan().is_planned());
    b->edit_due().set_duration_orig(hours(2));
    b->edit_plan().recalculate_isplanned(true);
    EXPECT_FALSE(b->get_plan().is_planned()) << "no fixed plans, not complete";
    // The parent's own 8 h do not make up for B. The flags of both children are brought up to date
    // before the parent's is worked out.
    parent->edit_plan().edit_planned().add(day_hours(7, 9, 17), 1);
    parent->edit_plan().recalculate_isplanned(true);
    EXPECT_FALSE(parent->get_plan().is_planned()) << "one unplanned child";
    b->edit_due().set_completion_orig(100.0);
    b->edit_plan().recalculate_isplanned(true);
    EXPECT_TRUE(b->get_plan().is_planned()) << "a complete entry counts as planned";

    // 2 h of work less 2 h planned leaves nothing; once the work is raised to 5 h, 5 - 2 = 3 h are
    // unplanned.
    EXPECT_EQ(a->get_plan().get_unplanned_time(pdate(2027, 1, 5)), OmDuration());
    a->edit_due().set_duration_orig(hours(5));
    EXPECT_EQ(a->get_plan().get_unplanned_time(pdate(2027, 1, 5)), hours(3));
}

// The time a task due inside a range still needs there: its remaining work
// before the range starts; once the range is under way, what is left after
// the time planned so far, but never less than all that is planned in it.
TEST_F(PlanTest, RangeTimeIsTheNeedButNeverLessThanThePlan)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Four hours");
    task->progress_pair().calc.set_duration(hours(4));
    // Due at 17:00, inside the range of 8:00 to 18:00. The alert state set next is the value
    // get_range_time should hand back through its last argument.
    task->due_pair().calc = pdate(2027, 1, 6, 17);
    task->set_alert_state(3, false);
    // Two hours in the morning, one in the afternoon.
    task->edit_plan().edit_planned().add(day_hours(6, 9, 11), 1);
    task->edit_plan().edit_planned().add(day_hours(6, 13, 14), 1);
    const OmDateSlot range = day_hours(6, 8, 18);
    struct Case {
        OmDate now;
        double needed;
        const char* note;
    };
    // The plan in the range is 2 + 1 = 3 h, which is the floor once the range has begun. At 12:00
    // the need is 4 - 2 = 2, raised to 3; at 8:30 it is 4 - 0 = 4; at 16:00 it is 4 - 3 = 1,
    // raised to 3.
    const Case cases[] = {
        {pdate(2027, 1, 4, 9), 4, "before the range: the remaining work"},
        {pdate(2027, 1, 6, 12), 3, "max(4 - 2, 3): what is planned wins"},
        {pdate(2027, 1, 6, 8, 30), 4, "under way, nothing planned yet before now"},
        {pdate(2027, 1, 6, 16), 3, "max(4 - 3, 3)"},
    };
    for (const Case& c : cases) {
        set_now(c.now);
        // Starts at a value the task does not have, so a 3 afterwards proves that the call wrote
        // it.
        int alert = -1;
        EXPECT_EQ(task->get_range_time(range, 1, alert), hours(c.needed)) << c.note;
        EXPECT_EQ(alert, 3) << c.note;
    }
    // A task due after the range needs only what is planned in it.
    set_now(pdate(2027, 1, 4, 9));
    task->due_pair().calc = pdate(2027, 1, 8, 17);
    int alert = -1;
    EXPECT_EQ(task->get_range_time(range, 1, alert), hours(3));
    // A repeating task whose range starts at or after its due date: only
    // what is planned, and no alert.
    task->due_pair().calc = pdate(2027, 1, 6, 8);
    // The due date is now 8:00, exactly the start of the range, which tests the "at" in "at or
    // after".
    task->edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    EXPECT_EQ(task->get_range_time(range, 1, alert), hours(3));
    EXPECT_EQ(alert, 0);
}

TEST_F(PlanTest, ShouldStartWaitsForNoSession)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_plan().edit_planned().add(day_hours(4, 6, 12), 1);
    EXPECT_TRUE(task->get_plan().should_start());
    // The session must really have started, or the next expectation would say nothing; on failure
    // the last raised message gives the reason.
    ASSERT_EQ(task->edit_spent().start_session(1), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(task->get_plan().should_start()) << "a session runs";
}

TEST_F(PlanTest, OverrunRules)
{
    RirizEntry task;
    task.set_entrytype('T');
    task.edit_due().set_due_orig(pdate(2027, 1, 10));
    task.edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 8), pdate(2027, 1, 11)));
    task.edit_plan().recalculate_overruns();
    EXPECT_TRUE(task.get_plan().could_overrun()) << "ends after its due date";
    // The calculated end is now a day before the due date, which removes the first reason for an
    // overrun. What remains is 2 h predicted against 4 h of work.
    task.edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 8), pdate(2027, 1, 9)));
    task.edit_due().set_duration_orig(hours(4));
    task.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank,
                                   set_of({{day_hours(8, 9, 11), 1}}), OmDate::C_Blank, -1,
                                   OmDate::C_Blank, -1, OmDuration());
    task.edit_plan().recalculate_overruns();
    EXPECT_TRUE(task.get_plan().could_overrun()) << "predicted less than the remaining work";
}

TEST_F(PlanTest, CalendarItemsCarryTheSlotSequence)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_plan().edit_planned().add(day_hours(6, 9, 11), 2);
    task->edit_plan().edit_planned().add(day_hours(7, 9, 11), 3);
    task->edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank,
                                    set_of({{day_hours(6, 13, 15), 2}}), OmDate::C_Blank, -1,
                                    OmDate::C_Blank, -1, OmDuration());
    OmCalendar calendar;
    task->get_plan().detailed_query(OmDateSlot(pdate(2027, 1, 6), pdate(2027, 1, 8)), calendar, 2);
    ASSERT_EQ(calendar.get_nentries(), 2) << "resource 3's plan is not shown";
    // The prediction comes first although its slot is later in the day. 114 and 112 are the
    // character codes of 'r' and 'p', and both items have index 0.
    EXPECT_EQ(calendar.get_entry_no(0)->get_id().m_seq, 114 * 100000);
    EXPECT_EQ(calendar.get_entry_no(1)->get_id().m_seq, 112 * 100000);
    EXPECT_EQ(calendar.get_entry_no(0)->get_time(), day_hours(6, 13, 15));
}

TEST_F(PlanTest, SequenceNumbers)
{
    struct Case {
        int index;
        int kind;
        int sequence;
        int type;
    };
    // A sequence is the character code of the kind times 100000 plus the index: 'p' is 112, so
    // index 4 gives 11200004. 'T' yields the bare index with type 0, and the unknown kind 'x'
    // yields 0.
    const Case cases[] = {
        {4, 'p', 11200004, 112}, {4, 'T', 4, 0},          {4, 'x', 0, 0},
        {3, 's', 11500003, 115}, {0, 'r', 11400000, 114}, {7, 'a', 9700007, 97},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RirizEntry::get_sequence(c.index, c.kind), c.sequence) << c.kind;
        EXPECT_EQ(RirizEntry::get_type_seq(c.sequence), c.type);
        // A sequence of 0 no longer holds the index it was asked for (4 in the 'x' case), so there
        // is nothing to read back.
        if (c.sequence != 0) {
            EXPECT_EQ(RirizEntry::get_index_seq(c.sequence), c.index);
        }
    }
}

// The plan keeps the first start and last end of its predictions beside its
// flags; after every kind of change they are what the set answers.
TEST_F(PlanTest, ThePredictionEndsFollowEveryChange)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    // The parent takes part too: locking or clearing on it changes the children, which is why
    // every entry is checked after each step.
    std::vector<RirizEntry*> entries{parent};
    for (int i = 0; i < 3; ++i) {
        entries.push_back(add_entry(*project, parent, 'T', "Child " + std::to_string(i)));
    }
    // Belongs to no project and serves as the other side of the copy, load and take steps.
    RirizEntry loose;
    loose.set_entrytype('T');
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(7);
    // Returns 0 to k - 1; k must be above zero, as it is the divisor.
    const auto pick = [&rng](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    // Builds zero to three slots, so empty sets are tried as well. Slots start between 8:00 and
    // 15:00 and last 1 to 3 h, so they end by 18:00 and stay within one day; they may overlap.
    const auto some_slots = [&] {
        OmDateSet set;
        for (int k = pick(4); k > 0; --k) {
            const int day = 1 + pick(20);
            const int from = 8 + pick(8);
            set.add(day_hours(day, from, from + 1 + pick(3)), 1 + pick(3));
        }
        return set;
    };
    // Compares the kept ends with those worked out from the set. A failed ASSERT leaves only this
    // lambda, so later rounds still run.
    const auto check = [&](int round, const char* what) {
        for (const RirizEntry* e : entries) {
            const EntryPlan& plan = e->get_plan();
            ASSERT_EQ(plan.predicted_start(), plan.get_predicted().start())
                << "round " << round << " after " << what;
            ASSERT_EQ(plan.predicted_end(), plan.get_predicted().end())
                << "round " << round << " after " << what;
        }
        ASSERT_EQ(loose.get_plan().predicted_start(), loose.get_plan().get_predicted().start());
        ASSERT_EQ(loose.get_plan().predicted_end(), loose.get_plan().get_predicted().end());
    };
    // Covers the starting state, where no prediction has been added yet.
    check(-1, "nothing");
    for (int round = 0; round < 400; ++round) {
        RirizEntry& e = *entries[static_cast<std::size_t>(pick(static_cast<int>(entries.size())))];
        EntryPlan& plan = e.edit_plan();
        // Two of the ten values add a single set, which helps to refill what the locking and
        // clearing steps take away.
        const int what = pick(10);
        switch (what) {
        case 0:
        case 1:
            plan.add_predicted(OmDate::C_Blank, OmDate::C_Blank, some_slots(), OmDate::C_Blank, -1,
                               OmDate::C_Blank, -1, OmDuration());
            break;
        case 2: {
            const OmDateSet a = some_slots();
            const OmDateSet b = some_slots();
            // The batch form takes the sets by pointer, so a and b must live until the call
            // returns.
            plan.add_predicted({{OmDate::C_Blank, OmDate::C_Blank, &a, OmDate::C_Blank, -1,
                                 OmDate::C_Blank, -1, OmDuration()},
                                {OmDate::C_Blank, OmDate::C_Blank, &b, OmDate::C_Blank, -1,
                                 OmDate::C_Blank, -1, OmDuration()}});
            break;
        }
        case 3:
            // The index may lie outside the set, so a lock that moves nothing is tried too.
            plan.lock_plan(RirizEntry::get_sequence(pick(3), 'r'));
            break;
        case 4:
            // About one time in three the slot is blank and locks everything. Otherwise it starts
            // on day 1 to 20 and ends on day 21 to 25, so the start is always before the end.
            plan.lock_plans(pick(3) == 0 ? OmDateSlot::C_Blank
                                         : OmDateSlot(pdate(2027, 1, 1 + pick(20)),
                                                      pdate(2027, 1, 21 + pick(5))));
            break;
        case 5:
            plan.clear_plans(OmDateSlot(OmDate::E_InitZero));
            break;
        case 6:
            e.clear_predicted(false);
            break;
        case 7:
            loose.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, some_slots(),
                                            OmDate::C_Blank, -1, OmDate::C_Blank, -1, OmDuration());
            // load_predicted reads the other plan through a const pointer, while take_predicted
            // gets it open to change, so the ends of both plans have to hold afterwards.
            if (pick(2) == 0) {
                plan.load_predicted(&loose.get_plan());
            } else {
                plan.take_predicted(loose.edit_plan());
            }
            break;
        case 8: {
            // Goes through copy construction and assignment, first of a plan and then of a whole
            // entry, since the kept ends must travel with the set. The copy is made before the
            // null load changes the plan.
            const EntryPlan copy(plan);
            loose.edit_plan() = copy;
            const RirizEntry whole(loose);
            loose = whole;
            plan.load_predicted(nullptr);
            break;
        }
        default:
            // Copies the plan before its defaults are restored, so loose keeps the old predictions
            // while the entry is reset.
            loose.edit_plan() = plan;
            plan.set_defaults(true);
            break;
        }
        // Checking after each single step lets the message name the round and the case number that
        // broke the match.
        check(round, std::to_string(what).c_str());
    }
}

} // namespace
