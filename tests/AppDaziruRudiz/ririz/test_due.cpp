// The due part and the appointment time's pushes: dates from the planning
// page's slot actions, start-after and due upgrades along dependencies
// (around a circle, along a long chain, over linked appointments), the
// roll-ups from children and the automatic completion modes.
#include "LibDate/calendar/omdaterepeat.h"
#include "plannertest.h"

#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

class DueTest : public PlannerFixture
{
protected:
    // Makes a task whose work is given in hours.
    static RirizEntry* task(Zizev& project, RirizEntry* parent, double work)
    {
        RirizEntry* e = add_entry(project, parent, 'T', "Task");
        e->edit_due().set_duration_orig(hours(work));
        // This carries the duration into the calculated value, so the hours are in place before a
        // test pushes dates along the chain.
        e->edit_due().recalculate_duration(true);
        return e;
    }
    // b waits for a (the lists the dependency calculation fills).
    static void link(RirizEntry* a, RirizEntry* b)
    {
        a->edit_depend().edit_depends_this().push_back(b->get_id());
        b->edit_depend().edit_full_depends().push_back(a->get_id());
    }
};

TEST_F(DueTest, DatesFromThePlanningSlot)
{
    const OmDateSlot week(pdate(2027, 3, 1), pdate(2027, 3, 8));
    // The slot ends at midnight on 8 March, but a due date taken from it is a minute earlier, so
    // that it still falls on the last day of the week.
    const OmDate minute_before = pdate(2027, 3, 7, 23, 59);
    struct Case {
        int type;
        OmDate start_before, due_before;
        OmDate start_after, due_after;
    };
    const OmDate blank = OmDate::C_Blank;
    // Setting one date clears the other. The two moves shift a date by seven days, the length of
    // the slot, and leave a blank date blank: 7 March 23:59 becomes 14 March or 28 February. The
    // unknown type 9 leaves both dates alone.
    const Case cases[] = {
        {EntryDue::E_SetStart, blank, pdate(2027, 4, 1), pdate(2027, 3, 1), blank},
        {EntryDue::E_SetDue, pdate(2027, 2, 1), blank, blank, minute_before},
        {EntryDue::E_SetBoth, blank, blank, pdate(2027, 3, 1), minute_before},
        {EntryDue::E_ClearBoth, pdate(2027, 2, 1), pdate(2027, 4, 1), blank, blank},
        {EntryDue::E_MoveForward, blank, minute_before, blank, pdate(2027, 3, 14, 23, 59)},
        {EntryDue::E_MoveBackward, pdate(2027, 3, 1), minute_before, pdate(2027, 2, 22),
         pdate(2027, 2, 28, 23, 59)},
        {9, pdate(2027, 2, 1), blank, pdate(2027, 2, 1), blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_due().set_startafter_orig(c.start_before);
        e.edit_due().set_due_orig(c.due_before);
        // A prediction must exist beforehand, or its absence after the call would prove nothing.
        e.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(),
                                    pdate(2027, 3, 2), 1, pdate(2027, 3, 3), 1, OmDuration());
        e.edit_due().set_start_end(week, c.type);
        EXPECT_EQ(e.get_due().get_startafter_orig(), c.start_after);
        EXPECT_EQ(e.get_due().get_due_orig(), c.due_after);
        // The calculated dates follow the original ones at once, without a separate recalculation.
        EXPECT_EQ(e.get_due().get_startafter_calc(), c.start_after);
        EXPECT_EQ(e.get_due().get_due_calc(), c.due_after);
        EXPECT_FALSE(e.get_plan().is_transferred()) << "the predictions are dropped";
    }
    // An invalid slot changes nothing, the predictions included.
    RirizEntry e;
    e.edit_due().set_due_orig(minute_before);
    e.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(), pdate(2027, 3, 2), 1,
                                pdate(2027, 3, 3), 1, OmDuration());
    // Clearing is the action that would do visible damage here, so the surviving due date shows
    // that the slot is checked before anything is touched.
    e.edit_due().set_start_end(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false),
                               EntryDue::E_ClearBoth);
    EXPECT_EQ(e.get_due().get_due_orig(), minute_before);
    EXPECT_TRUE(e.get_plan().is_transferred());
}

TEST_F(DueTest, UpgradesPushAlongTheChainWithTheirSource)
{
    auto project = open_project();
    RirizEntry* z = task(*project, nullptr, 1);
    RirizEntry* a = task(*project, nullptr, 2);
    RirizEntry* b = task(*project, nullptr, 3);
    RirizEntry* c = task(*project, nullptr, 4);
    link(z, a);
    link(a, b);
    link(a, c); // the lists are transitive
    link(b, c);
    const OmDate d = pdate(2027, 6, 3, 9);
    // The push starts at 9:00. The first task takes 2 hours, so b may start at 11:00, and b takes
    // 3, so c may start at 14:00. The direct link from a to c would give only 11:00, and the later
    // date wins. The source 77 reaches c unchanged, although b lies between.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d, true, *project, 77), d);
    EXPECT_EQ(b->get_due().get_startafter_calc(), d + hours(2));
    EXPECT_EQ(c->get_due().get_startafter_calc(), d + hours(5));
    EXPECT_EQ(c->get_due().get_startafter_id(), 77);
    // Earlier or the same date: nothing moves.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d - hours(1), true, *project, 78), d);
    EXPECT_EQ(c->get_due().get_startafter_id(), 77);

    // Due dates move earlier, back along the same lists.
    const OmDate due = pdate(2027, 6, 30, 17);
    // From 17:00 the 4 hours of c put b at 13:00, and the 3 hours of b put a at 10:00. The direct
    // link from c would put a at 13:00, and the earlier date wins.
    EXPECT_EQ(c->edit_due().upgrade_due(due, true, *project, 79), due);
    EXPECT_EQ(b->get_due().get_due_calc(), due - hours(4));
    EXPECT_EQ(a->get_due().get_due_calc(), due - hours(7)) << "before b, which is before c";

    // A repeating task is never pushed past its own due date.
    RirizEntry* rep = task(*project, nullptr, 1);
    rep->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    // The pushed date, 11 May, lies a day after this due date, so the push is refused and the
    // start-after stays blank.
    rep->edit_due().set_due_orig(pdate(2027, 5, 10));
    rep->edit_due().upgrade_start_after(pdate(2027, 5, 11), false, *project, 1);
    EXPECT_TRUE(rep->get_due().get_startafter_calc().is_blank());
}

TEST_F(DueTest, UpgradesStopAroundACircleAndSurviveLongChains)
{
    // A circle left behind by mixed dependency lists: the literal push
    // runs round it for ever.
    auto project = open_project();
    RirizEntry* a = task(*project, nullptr, 1);
    RirizEntry* b = task(*project, nullptr, 1);
    link(a, b);
    link(b, a);
    const OmDate d = pdate(2027, 6, 1, 9);
    // The push reaches b an hour later, and b would in turn send its first task to d plus two
    // hours. It has to stop there, so the call returns d itself.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d, true, *project, 1), d);
    EXPECT_EQ(b->get_due().get_startafter_calc(), d + hours(1));
    // Due dates travel the other way round the same circle and must stop in the same manner.
    EXPECT_EQ(b->edit_due().upgrade_due(d, true, *project, 2), d);
    EXPECT_EQ(a->get_due().get_due_calc(), d - hours(1));

    // Five thousand in a row, far deeper than a recursion could go.
    std::vector<RirizEntry*> chain;
    for (int i = 0; i < 5000; ++i) {
        chain.push_back(task(*project, nullptr, 1));
        if (i > 0) {
            // Only neighbours are linked here, so the push has to pass through every task to reach
            // the last one.
            link(chain[i - 1], chain[i]);
        }
    }
    chain[1]->edit_due().upgrade_start_after(d, true, *project, 3);
    // The push starts at index 1 and the last index is 4999. That is 4998 steps of one hour each.
    EXPECT_EQ(chain.back()->get_due().get_startafter_calc(), d + hours(4998));
}

TEST_F(DueTest, LinkedAppointmentsPassAnEndOnOnce)
{
    // Fifty linked weekly meetings with transitive lists: the literal push
    // reaches the last one along every path, 2^50 times.
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Project");
    std::vector<RirizEntry*> chain;
    for (int i = 0; i < 50; ++i) {
        RirizEntry* m = add_entry(*project, nullptr, 'A', "Meeting");
        // Meeting i takes place i weeks after 4 January, from 9:00 to 10:00.
        m->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9) + OmDuration(7 * i, 0, 0),
                                                 pdate(2027, 1, 4, 10) + OmDuration(7 * i, 0, 0)));
        m->edit_etime().recalculate_date();
        // Each meeting is linked to all the ones before it, which makes 1225 links among the
        // fifty.
        for (RirizEntry* before : chain) {
            link(before, m);
        }
        chain.push_back(m);
    }
    RirizEntry* last = add_entry(*project, parent, 'T', "Write up");
    for (RirizEntry* before : chain) {
        link(before, last);
    }
    // The last meeting is on 13 December 2027, so this date is later than every end in the chain
    // and no meeting can stop the push by ending later.
    const OmDate late = pdate(2028, 6, 1);
    ASSERT_EQ(chain[0]->edit_etime().upgrade_date(late, *project, 5, false), OmErrC_ok);
    EXPECT_EQ(last->get_etime().get_calc_date().m_end, late);
    EXPECT_EQ(parent->get_etime().get_calc_date().m_end, late) << "and up to the parent";
    // Ten weeks after 4 January, this meeting still ends at 10:00. It hands the date on without
    // taking it.
    EXPECT_EQ(chain[10]->get_etime().get_calc_date().m_end,
              pdate(2027, 1, 4, 10) + OmDuration(70, 0, 0))
        << "an appointment's own end does not move";
}

// The push in its plain form: every id of every list looked at, in order.
void plain_push(RirizEntry& root, const OmDate& date, Zizev& project, int source)
{
    // The result tells whether the push goes on from this entry. A blank date or a complete entry
    // stops it, and so does an end that is already as late as the date, unless the step is forced.
    const auto step = [&date](RirizEntry& e, int from, bool forced) {
        if (!date.is_ok() || e.is_complete()) {
            return false;
        }
        OmCalcPair<OmDateSlot>& pair = e.time_pair();
        // A blank end counts as earlier than any date.
        if (date > pair.calc.m_end || !pair.calc.m_end.is_ok()) {
            // Only tasks take the new end and its source. Other entries let the push through
            // unchanged, which is why true is returned outside this block.
            if (e.get_entrytype() == 'T') {
                pair.calc.m_end = date;
                pair.id = from;
            }
            return true;
        }
        return forced;
    };
    // If the root does not let the date through, nothing behind it is looked at.
    if (!step(root, source, false)) {
        return;
    }
    // Only entries that let the push through are kept here. One that refused may be looked at
    // again by another path, but it refuses the same date again. The root is in from the start, so
    // a circle cannot come back to it.
    std::unordered_set<int> passed{root.get_id()};
    // Each element holds an entry and the position to look at next. The walk goes deep first, and
    // the explicit stack keeps long chains off the call stack.
    std::vector<std::pair<RirizEntry*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [e, index] = stack.back();
        const std::vector<int>& list = e->get_depend().get_depends_this();
        const std::size_t n = e->is_complete() ? 0 : list.size();
        // Positions below n are dependants, n itself stands for the parent, and anything above
        // means the entry is done. With two dependants, 0 and 1 are those, 2 is the parent and 3
        // removes the entry.
        if (index > n) {
            stack.pop_back();
            continue;
        }
        RirizEntry* next = index < n ? project.get_entry_id(list[index]) : e->edit_parent_entry();
        // This must happen before the push_back below. The bound names refer to the last element
        // of the vector, and growing the vector may move it.
        ++index;
        // Null stands for an entry without a parent or an id that finds no entry.
        if (next == nullptr || passed.count(next->get_id()) > 0) {
            continue;
        }
        // The source recorded is the entry that passed the date on directly. Only the root records
        // the source given by the caller.
        const int from = e->get_id();
        if (step(*next, from, false)) {
            passed.insert(next->get_id());
            stack.push_back({next, 0});
        }
    }
}

TEST_F(DueTest, PushesMatchThePlainWalkOverRandomDependencies)
{
    // Two copies of one random project: sorted transitive lists, children,
    // complete and appointment entries, some ends blank. Every push must
    // leave the same ends and sources as the plain walk.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::vector<std::unique_ptr<Zizev>> projects;
        std::vector<std::vector<RirizEntry*>> entries(2);
        for (int copy = 0; copy < 2; ++copy) {
            projects.push_back(open_project());
            // The generator starts afresh for each copy, so both projects draw the same numbers in
            // the same order. An extra draw in one copy alone would make them differ from there
            // on.
            std::mt19937 random(seed);
            Zizev& project = *projects.back();
            std::vector<RirizEntry*>& all = entries[copy];
            for (int i = 0; i < 120; ++i) {
                // Parents are picked from the entries made so far, so the tree cannot contain a
                // loop. The first eleven entries stay at the top level.
                RirizEntry* parent =
                    i > 10 && random() % 4 == 0 ? all[random() % all.size()] : nullptr;
                RirizEntry* e = add_entry(project, parent, random() % 8 == 0 ? 'A' : 'T', "Task");
                // About one entry in three gets no end here, which covers the blank ends that
                // accept any date.
                if (random() % 3 != 0) {
                    e->time_pair().calc.m_end = pdate(2027, 1, 1) + hours(random() % 2000);
                }
                if (random() % 10 == 0) {
                    e->edit_due().set_completion_orig(100);
                }
                all.push_back(e);
            }
            // Dependants only later in the list, so no circle; the lists
            // are made transitive the way the dependency calculation does.
            std::vector<std::vector<int>> after(all.size());
            // The outer loop runs from the last entry to the first, so the list of b is finished
            // before it is copied: it only grows while the outer loop stands at later entries.
            // Running upwards would copy lists that are still incomplete.
            for (std::size_t b = all.size(); b-- > 0;) {
                for (std::size_t a = 0; a < b; ++a) {
                    if (random() % 25 == 0) {
                        EntryDepend::push_sorted(after[a], all[b]->get_id());
                        // Whoever waits for b also waits for a, so the whole list of b goes in
                        // behind b itself.
                        for (int id : after[b]) {
                            EntryDepend::push_sorted(after[a], id);
                        }
                    }
                }
            }
            for (std::size_t a = 0; a < all.size(); ++a) {
                all[a]->edit_depend().edit_depends_this() = after[a];
            }
        }
        std::mt19937 pushes(seed * 7919);
        for (int k = 0; k < 60; ++k) {
            const std::size_t at = pushes() % entries[0].size();
            // The ends lie within 2000 hours and the dates within 2400. Some pushes therefore stop
            // at once, and others are later than every end set at the start.
            const OmDate date = pdate(2027, 1, 1) + hours(pushes() % 2400);
            ASSERT_EQ(entries[0][at]->edit_etime().upgrade_date(date, *projects[0], k, false),
                      OmErrC_ok);
            plain_push(*entries[1][at], date, *projects[1], k);
            // Everything is compared after each push, not only at the end, because the pushes
            // build on one another and a difference should be reported at the push that caused it.
            for (std::size_t i = 0; i < entries[0].size(); ++i) {
                ASSERT_EQ(entries[0][i]->time_pair().calc.m_end,
                          entries[1][i]->time_pair().calc.m_end)
                    << "seed " << seed << " push " << k << " entry " << i;
                ASSERT_EQ(entries[0][i]->time_pair().id, entries[1][i]->time_pair().id)
                    << "seed " << seed << " push " << k << " entry " << i;
            }
        }
    }
}

TEST_F(DueTest, DependRemainingSumsWhatTheEntryWaitsForOutsideItself)
{
    auto project = open_project();
    RirizEntry* a = task(*project, nullptr, 2);
    RirizEntry* b = task(*project, nullptr, 3);
    RirizEntry* c = task(*project, nullptr, 1);
    // Only the direct dependencies are entered here. The calculation below works out what each
    // entry waits for through others.
    b->edit_depend().add_depend(a->get_id());
    c->edit_depend().add_depend(b->get_id());
    // A summary whose leaf x waits for a, and whose leaf y waits for x inside it.
    RirizEntry* summary = add_entry(*project, nullptr, 'T', "Summary");
    RirizEntry* x = task(*project, summary, 4);
    RirizEntry* y = task(*project, summary, 5);
    x->edit_depend().add_depend(a->get_id());
    y->edit_depend().add_depend(x->get_id());
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);

    EXPECT_EQ(a->get_due().get_depend_remaining(*project), OmDuration());
    EXPECT_EQ(b->get_due().get_depend_remaining(*project), hours(2));
    // This is the 3 hours of b plus the 2 of a, which is waited for only through b.
    EXPECT_EQ(c->get_due().get_depend_remaining(*project), hours(5));
    // x counts with its 4 hours because y waits for it, and a adds 2.
    EXPECT_EQ(y->get_due().get_depend_remaining(*project), hours(6));
    // Of what the two leaves wait for, x lies inside the summary and is left out. The task a is
    // reached through both leaves but counts once, so 2 hours remain and not 4.
    EXPECT_EQ(summary->get_due().get_depend_remaining(*project), hours(2));
}

TEST_F(DueTest, RollUpsFromChildren)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    RirizEntry* one = task(*project, parent, 1);
    RirizEntry* two = task(*project, parent, 1);
    RirizEntry* done = task(*project, parent, 1);
    one->edit_due().set_startafter_calc(pdate(2027, 6, 3));
    two->edit_due().set_startafter_calc(pdate(2027, 6, 1));
    done->edit_due().set_startafter_calc(pdate(2027, 5, 1));
    // This child has the earliest start-after, but it is complete, so the roll-up passes it over
    // and takes 1 June from the open ones.
    done->edit_due().set_completion_orig(100);
    parent->edit_due().recalculate_start_after();
    EXPECT_EQ(parent->get_due().get_startafter_calc(), pdate(2027, 6, 1));
    two->edit_due().set_startafter_calc(OmDate::C_Blank);
    // The parent is cleared too, so the blank result cannot be confused with a date left from the
    // first roll-up.
    parent->edit_due().set_startafter_calc(OmDate::C_Blank);
    parent->edit_due().recalculate_start_after();
    EXPECT_TRUE(parent->get_due().get_startafter_calc().is_blank())
        << "an open child without a start-after leaves none";

    one->edit_due().set_due_calc(pdate(2027, 6, 10));
    two->edit_due().set_due_calc(pdate(2027, 6, 20));
    // The latest due date among the children is 20 June. A parent due on the 30th is pulled back
    // to it, while one due on the 15th is already earlier and stays. The complete child has no due
    // date and does not disturb this.
    parent->edit_due().set_due_calc(pdate(2027, 6, 30));
    parent->edit_due().recalculate_due();
    EXPECT_EQ(parent->get_due().get_due_calc(), pdate(2027, 6, 20));
    parent->edit_due().set_due_calc(pdate(2027, 6, 15));
    parent->edit_due().recalculate_due();
    EXPECT_EQ(parent->get_due().get_due_calc(), pdate(2027, 6, 15));

    parent->edit_due().recalculate_duration(true);
    // All three children count with an hour each, the complete one included.
    EXPECT_EQ(parent->get_due().get_duration_calc(), hours(3));
}

TEST_F(DueTest, AutomaticCompletionModes)
{
    struct Case {
        const char* name;
        int mode;
        double duration, spent;
        OmDate start, due;
        double completion;
    };
    const OmDate blank = OmDate::C_Blank;
    // By time spent, 2 of 8 hours is 25 percent and 9 of 8 is held at 100. Without a duration
    // there is nothing to divide by, so some time spent counts as finished and none as not begun.
    // By range, 6 June is five of the ten days from 1 to 11 June, which is 50. A range that has
    // not begun, or has no due date, gives 0.
    const Case cases[] = {
        {"spent share", EntryDue::E_TimeSpent, 8, 2, blank, blank, 25},
        {"spent in full", EntryDue::E_TimeSpent, 8, 9, blank, blank, 100},
        {"no duration, some spent", EntryDue::E_TimeSpent, 0, 0.5, blank, blank, 100},
        {"no duration, none spent", EntryDue::E_TimeSpent, 0, 0, blank, blank, 0},
        {"half the range", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 1), pdate(2027, 6, 11), 50},
        {"before the range", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 7), pdate(2027, 6, 11), 0},
        {"range without due", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 1), blank, 0},
    };
    // The range cases measure against the clock, so it must be fixed before they run.
    set_now(pdate(2027, 6, 6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_due().set_duration_orig(hours(c.duration));
        // The starting value of 10 is not the result of any case, so a 0 afterwards shows that the
        // value was really written.
        e.edit_due().set_completion_orig(10);
        e.edit_due().set_autoprogress(c.mode);
        e.edit_due().set_startafter_calc(c.start);
        e.edit_due().set_due_calc(c.due);
        if (c.spent > 0) {
            e.edit_spent().edit_session().add(
                OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 9) + hours(c.spent)), -1);
        }
        // The total of the sessions has to be brought up to date first, because the completion is
        // worked out from it.
        e.edit_spent().recalculate_spent(true);
        e.edit_due().recalculate_autocompletion(true);
        EXPECT_DOUBLE_EQ(e.get_due().get_completion_orig(), c.completion);
        EXPECT_EQ(e.is_complete(), c.completion >= 100);
    }
}

TEST_F(DueTest, AppointmentSlotsAndTheirBlankTexts)
{
    RirizEntry meeting;
    meeting.set_entrytype('A');
    const OmDate nine = pdate(2027, 6, 1, 9);
    // A blank end is filled with the start, so the appointment becomes a slot of no length, from
    // nine to nine. The calculated slot follows at once.
    meeting.edit_etime().set_orig_date(OmDateSlot(nine, OmDate::C_Blank, false));
    EXPECT_EQ(meeting.get_etime().get_orig_date(), OmDateSlot(nine, nine));
    EXPECT_EQ(meeting.get_etime().get_calc_date(), OmDateSlot(nine, nine));
    const long before = stamp_of(meeting);
    meeting.edit_etime().set_orig_date(OmDateSlot(nine, nine));
    EXPECT_EQ(stamp_of(meeting), before) << "the same slot is no change";

    // A blank end reads as the start in its short zone form.
    meeting.time_pair().orig.m_end = OmDate::C_Blank;
    EXPECT_EQ(meeting.get_etime().get_end_text(), nine.to_string("%E %z "));
    EXPECT_EQ(meeting.get_etime().get_start_text(), nine.to_string(std::string()));

    // A task's slot is its sessions' span, then its predictions' end.
    RirizEntry work;
    work.set_entrytype('T');
    work.edit_spent().edit_session().add(OmDateSlot(pdate(2027, 5, 2, 9), pdate(2027, 5, 2, 11)),
                                         -1);
    work.edit_spent().edit_session().add(OmDateSlot(pdate(2027, 5, 4, 9), pdate(2027, 5, 4, 11)),
                                         -1);
    OmDateSet predicted;
    predicted.add(OmDateSlot(pdate(2027, 5, 9, 9), pdate(2027, 5, 9, 12)), -1);
    work.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, predicted, OmDate::C_Blank, -1,
                                   OmDate::C_Blank, -1, OmDuration());
    work.edit_etime().recalculate_date();
    // The slot begins with the first session on 2 May and ends with the prediction on 9 May at
    // 12:00. The gaps in between do not matter.
    EXPECT_EQ(work.get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 5, 2, 9), pdate(2027, 5, 9, 12)));
    work.edit_due().set_completion_orig(100);
    work.edit_etime().recalculate_date();
    // A complete task has no work to come, so the prediction is ignored and the end falls back to
    // the last session, 4 May 11:00.
    EXPECT_EQ(work.get_etime().get_calc_date().m_end, pdate(2027, 5, 4, 11));

    // Without sessions or predictions a task's slot is blank.
    RirizEntry idle;
    idle.set_entrytype('T');
    // A planned time is added to show that it does not count towards the slot, unlike a session or
    // a prediction.
    idle.edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 10)),
                                        -1);
    idle.edit_etime().recalculate_date();
    EXPECT_TRUE(idle.get_etime().get_calc_date().m_start.is_blank());
}

} // namespace
