// The due part and the appointment time's pushes: dates from the planning
// page's slot actions, start-after and due upgrades along dependencies
// (around a circle, along a long chain, over linked appointments), the
// roll-ups from children and the automatic completion modes.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

// Holds the project together with raw pointers to its entries in the order they were made. That
// order links two copies built from the same seed: all[i] in one is compared with all[i] in the
// other. Keep the project alive while the pointers are in use.
struct RandomProject {
    std::unique_ptr<Zizev> project;
    std::vector<RirizEntry*> all;
};

// Most tests here fill the dependency lists by hand through link, so that pushes can be checked
// apart from the calculation that normally fills them. Lists that the calculation would make
// transitive must then be made so by the test itself.
class DueTest : public PlannerFixture
{
protected:
    // Entering the duration is followed by recalculate_duration, so the worked-out duration is in
    // place before a test pushes dates that shift by it.
    static RirizEntry* task(Zizev& project, RirizEntry* parent, double work)
    {
        RirizEntry* e = add_entry(project, parent, 'T', "Task");
        e->edit_due().set_duration_orig(hours(work));
        e->edit_due().recalculate_duration(true);
        return e;
    }
    // b waits for a (the lists the dependency calculation fills).
    static void link(RirizEntry* a, RirizEntry* b)
    {
        a->edit_depend().edit_depends_this().push_back(b->get_id());
        b->edit_depend().edit_full_depends().push_back(a->get_id());
    }
    // A random project: children, complete and appointment entries, some
    // ends blank, many the same instant (some written in another zone), and
    // sorted transitive lists of dependants, with a few links back that
    // close circles.
    static RandomProject random_project(unsigned seed, int size, int spread, bool circles);
};

TEST_F(DueTest, DatesFromThePlanningSlot)
{
    // The slot's end is the first moment after the week, so a due date set from it is a minute
    // earlier, 7 March 23:59, and still falls inside.
    const OmDateSlot week(pdate(2027, 3, 1), pdate(2027, 3, 8));
    const OmDate minute_before = pdate(2027, 3, 7, 23, 59);
    struct Case {
        int type;
        OmDate start_before, due_before;
        OmDate start_after, due_after;
    };
    const OmDate blank = OmDate::C_Blank;
    // Setting one date clears the other: the first row loses its due date of 1 April, the second
    // its start of 1 February. Moves shift by the slot's seven days, so 7 March 23:59 becomes 14
    // March or 28 February, and a blank date stays blank. The last row's type is none of the
    // actions and leaves both dates alone.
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
        // Gives every row a prediction to lose, including the one whose dates do not change.
        e.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(),
                                    pdate(2027, 3, 2), 1, pdate(2027, 3, 3), 1, OmDuration());
        e.edit_due().set_start_end(week, c.type);
        EXPECT_EQ(e.get_due().get_startafter_orig(), c.start_after);
        EXPECT_EQ(e.get_due().get_due_orig(), c.due_after);
        // The calculated dates must follow within the same call; no recalculation is run in
        // between.
        EXPECT_EQ(e.get_due().get_startafter_calc(), c.start_after);
        EXPECT_EQ(e.get_due().get_due_calc(), c.due_after);
        EXPECT_FALSE(e.get_plan().is_transferred()) << "the predictions are dropped";
    }
    // An invalid slot changes nothing, the predictions included.
    RirizEntry e;
    e.edit_due().set_due_orig(minute_before);
    e.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, OmDateSet(), pdate(2027, 3, 2), 1,
                                pdate(2027, 3, 3), 1, OmDuration());
    // With a valid slot E_ClearBoth would blank the due date, so finding it unchanged shows that
    // the call stopped before doing anything.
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
    // c is reached twice: straight from a at d plus 2 hours, and through b at d plus 2 plus 3. The
    // later date has to win, since c cannot start before b is done. The source 77 is handed along
    // unchanged and does not become the id of a or b.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d, true, *project, 77), d);
    EXPECT_EQ(b->get_due().get_startafter_calc(), d + hours(2));
    EXPECT_EQ(c->get_due().get_startafter_calc(), d + hours(5));
    EXPECT_EQ(c->get_due().get_startafter_id(), 77);
    // Earlier or the same date: nothing moves.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d - hours(1), true, *project, 78), d);
    EXPECT_EQ(c->get_due().get_startafter_id(), 77);

    // Due dates move earlier, back along the same lists.
    const OmDate due = pdate(2027, 6, 30, 17);
    // For due dates the earlier one wins. c takes 4 hours, so b is due 4 hours before it; b takes
    // 3, so a is due 7 hours before, not the 4 that its direct link to c would give.
    EXPECT_EQ(c->edit_due().upgrade_due(due, true, *project, 79), due);
    EXPECT_EQ(b->get_due().get_due_calc(), due - hours(4));
    EXPECT_EQ(a->get_due().get_due_calc(), due - hours(7)) << "before b, which is before c";

    // A repeating task is never pushed past its own due date.
    RirizEntry* rep = task(*project, nullptr, 1);
    rep->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    rep->edit_due().set_due_orig(pdate(2027, 5, 10));
    // The date offered is a day after the due date of 10 May, so it is refused and the start-after
    // stays blank.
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
    // b becomes d plus 1 hour. Going on round would offer a d plus 2 hours, then b d plus 3, each
    // later than the last, so comparing dates alone would never end the push.
    EXPECT_EQ(a->edit_due().upgrade_start_after(d, true, *project, 1), d);
    EXPECT_EQ(b->get_due().get_startafter_calc(), d + hours(1));
    EXPECT_EQ(b->edit_due().upgrade_due(d, true, *project, 2), d);
    EXPECT_EQ(a->get_due().get_due_calc(), d - hours(1));

    // Five thousand in a row, far deeper than a recursion could go.
    std::vector<RirizEntry*> chain;
    // Only neighbours are linked here, so the push has to travel the whole chain step by step and
    // cannot jump ahead through a transitive list.
    for (int i = 0; i < 5000; ++i) {
        chain.push_back(task(*project, nullptr, 1));
        if (i > 0) {
            link(chain[i - 1], chain[i]);
        }
    }
    chain[1]->edit_due().upgrade_start_after(d, true, *project, 3);
    // The push starts at index 1 and the last entry has index 4999, which makes 4998 steps of one
    // hour.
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
        // Meeting i lies 7 * i days after 4 January 2027, from 9 to 10 o'clock.
        m->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9) + OmDuration(7 * i, 0, 0),
                                                 pdate(2027, 1, 4, 10) + OmDuration(7 * i, 0, 0)));
        m->edit_etime().recalculate_date();
        // Every earlier meeting is linked to the new one, which gives 49 + 48 + ... + 1 = 1225
        // links among the fifty.
        for (RirizEntry* before : chain) {
            link(before, m);
        }
        chain.push_back(m);
    }
    RirizEntry* last = add_entry(*project, parent, 'T', "Write up");
    for (RirizEntry* before : chain) {
        link(before, last);
    }
    // The last meeting ends on 13 December 2027, so this date is later than all of their ends and
    // none of them stops the push.
    const OmDate late = pdate(2028, 6, 1);
    ASSERT_EQ(chain[0]->edit_etime().upgrade_date(late, *project, 5, false), OmErrC_ok);
    EXPECT_EQ(last->get_etime().get_calc_date().m_end, late);
    EXPECT_EQ(parent->get_etime().get_calc_date().m_end, late) << "and up to the parent";
    EXPECT_EQ(chain[10]->get_etime().get_calc_date().m_end,
              pdate(2027, 1, 4, 10) + OmDuration(70, 0, 0))
        << "an appointment's own end does not move";
}

// The push in its plain form: every id of every list looked at, in order.
void plain_push(RirizEntry& root, const OmDate& date, Zizev& project, int source)
{
    // Tells whether the push goes on from an entry. An invalid date or a complete entry ends it.
    // An entry that is not a 'T' keeps its own end but lets a later date through to those after
    // it.
    const auto step = [&date](RirizEntry& e, int from, bool forced) {
        if (!date.is_ok() || e.is_complete()) {
            return false;
        }
        OmCalcPair<OmDateSlot>& pair = e.time_pair();
        // The comparison is strict, so an equal date changes neither the end nor the source, and
        // whoever brought a date first stays recorded. An end that is not ok counts as earlier
        // than any date.
        if (date > pair.calc.m_end || !pair.calc.m_end.is_ok()) {
            if (e.get_entrytype() == 'T') {
                pair.calc.m_end = date;
                // For the root this is the source given by the caller, for the others the entry
                // the push came from directly.
                pair.id = from;
            }
            return true;
        }
        return forced;
    };
    if (!step(root, source, false)) {
        return;
    }
    // Entries that let the push through are not entered again. A 'T' entry would refuse a second
    // visit anyway, as its end now equals the date, but an appointment's end never moves, so it
    // would accept every time and a circle of appointments would not end.
    std::unordered_set<int> passed{root.get_id()};
    // The number beside each entry is the next place to look: below n a dependant, n itself the
    // parent, above n finished.
    std::vector<std::pair<RirizEntry*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [e, index] = stack.back();
        const std::vector<int>& list = e->get_depend().get_depends_this();
        const std::size_t n = e->is_complete() ? 0 : list.size();
        if (index > n) {
            stack.pop_back();
            continue;
        }
        RirizEntry* next = index < n ? project.get_entry_id(list[index]) : e->edit_parent_entry();
        // Moved on before the push_back below, which may reallocate the stack and leave e and
        // index dangling. Neither may be used after it in this round.
        ++index;
        // Null covers both a top-level entry's missing parent and an id that finds no entry.
        if (next == nullptr || passed.count(next->get_id()) > 0) {
            continue;
        }
        const int from = e->get_id();
        if (step(*next, from, false)) {
            passed.insert(next->get_id());
            stack.push_back({next, 0});
        }
    }
}

// Equal arguments must give equal projects, as the tests build two and compare them. All choices
// come from one seeded generator, so adding, dropping or reordering a draw changes everything that
// follows, though in both copies alike.
RandomProject DueTest::random_project(unsigned seed, int size, int spread, bool circles)
{
    RandomProject r{open_project(), {}};
    std::mt19937 random(seed);
    Zizev& project = *r.project;
    std::vector<RirizEntry*>& all = r.all;
    for (int i = 0; i < size; ++i) {
        // The first eleven entries are top level, which also keeps the modulo from dividing by
        // zero. A parent is picked from entries already made, so the tree cannot loop.
        RirizEntry* parent = i > 10 && random() % 4 == 0 ? all[random() % all.size()] : nullptr;
        RirizEntry* e = add_entry(project, parent, random() % 8 == 0 ? 'A' : 'T', "Task");
        if (random() % 3 != 0) {
            // The spread is the number of different hours to draw from. A small one makes many
            // entries end at the same instant, a large one makes ties rare.
            OmDate end = pdate(2027, 1, 1) + hours(random() % spread);
            if (random() % 4 == 0) {
                // The instant stays the same, but the date no longer compares equal to one in the
                // usual zone, so a tie settled in favour of the wrong entry becomes visible.
                end.set_timezone(120);
            }
            e->time_pair().calc.m_end = end;
        }
        if (random() % 10 == 0) {
            e->edit_due().set_completion_orig(100);
        }
        all.push_back(e);
    }
    // Dependants only later in the list, made transitive the way the
    // dependency calculation does.
    std::vector<std::vector<int>> after(all.size());
    // Running b from the back means after[b] is already finished when it is copied into after[a].
    // If b is followed by c and d, then a gets b, c and d in one go. Running forward would copy
    // lists that are still growing.
    for (std::size_t b = all.size(); b-- > 0;) {
        for (std::size_t a = 0; a < b; ++a) {
            if (random() % 25 == 0) {
                EntryDepend::push_sorted(after[a], all[b]->get_id());
                for (int id : after[b]) {
                    EntryDepend::push_sorted(after[a], id);
                }
            }
        }
    }
    // The links back are added once the lists are complete and are not spread to other lists, so
    // these projects are deliberately not fully transitive. The loop starts at 1 because random()
    // % b needs a b above zero.
    if (circles) {
        for (std::size_t b = 1; b < all.size(); ++b) {
            if (random() % 40 == 0) {
                EntryDepend::push_sorted(after[b], all[random() % b]->get_id());
            }
        }
    }
    // Only the forward lists are filled. The plain walk follows these and the parents, and never
    // looks at what an entry waits for.
    for (std::size_t a = 0; a < all.size(); ++a) {
        all[a]->edit_depend().edit_depends_this() = after[a];
    }
    return r;
}

// A failed ASSERT leaves this function but not the test that called it, so the text in where is
// needed to find the first mismatch among those that may follow. Both lists must have the same
// length.
void expect_same_ends(const RandomProject& a, const RandomProject& b, const std::string& where)
{
    for (std::size_t i = 0; i < a.all.size(); ++i) {
        // Equal as dates, the zone included, not only the same instant.
        ASSERT_TRUE(a.all[i]->time_pair().calc.m_end == b.all[i]->time_pair().calc.m_end)
            << where << " entry " << i << ": " << a.all[i]->time_pair().calc.m_end << " against "
            << b.all[i]->time_pair().calc.m_end;
        // Sources are entry ids, so this holds only if both projects give out their ids in the
        // same sequence.
        ASSERT_EQ(a.all[i]->time_pair().id, b.all[i]->time_pair().id) << where << " entry " << i;
    }
}

// The tree's order, the order of the pass.
std::vector<RirizEntry*> in_tree_order(Zizev& project)
{
    std::vector<RirizEntry*> order;
    std::vector<RirizEntry*> stack;
    for (int i = project.get_nentries(); i-- > 0;) {
        stack.push_back(project.get_entry_index(i));
    }
    while (!stack.empty()) {
        RirizEntry* e = stack.back();
        stack.pop_back();
        order.push_back(e);
        for (int c = e->get_nchildren(); c-- > 0;) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return order;
}

TEST_F(DueTest, PushesMatchThePlainWalkOverRandomDependencies)
{
    // Two copies of one random project: every push must leave the same ends
    // and sources as the plain walk.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        RandomProject one = random_project(seed, 120, 2000, false);
        RandomProject two = random_project(seed, 120, 2000, false);
        // A generator apart from the one that builds the projects. Each position and date is drawn
        // once and used for both copies.
        std::mt19937 pushes(seed * 7919);
        // The sixty pushes build on each other: each one starts from the ends left by those
        // before, and k serves as a source that tells them apart.
        for (int k = 0; k < 60; ++k) {
            const std::size_t at = pushes() % one.all.size();
            // The ends drawn lie below 2000 hours and the pushes below 2400, so some pushes are
            // later than every end in the project and others are refused at once.
            const OmDate date = pdate(2027, 1, 1) + hours(pushes() % 2400);
            ASSERT_EQ(one.all[at]->edit_etime().upgrade_date(date, *one.project, k, false),
                      OmErrC_ok);
            plain_push(*two.all[at], date, *two.project, k);
            expect_same_ends(one, two,
                             "seed " + std::to_string(seed) + " push " + std::to_string(k));
        }
    }
}

TEST_F(DueTest, ThePassPushesLeaveWhatPushingEachInFullLeaves)
{
    // The pass's turns, each entry pushing its own end in the tree's order,
    // planned and in full. Few distinct ends make ties common; circles,
    // complete entries, appointments and parents all take part.
    OmDate zoned = pdate(2027, 1, 1);
    zoned.set_timezone(120);
    ASSERT_FALSE(zoned == pdate(2027, 1, 1));
    // Neither date is earlier, yet they are not equal. The strict comparison in a push treats them
    // as a tie, while expect_same_ends tells them apart, which is what makes the order of equal
    // pushes testable.
    ASSERT_FALSE(zoned < pdate(2027, 1, 1) || pdate(2027, 1, 1) < zoned) << "the same instant";
    struct Shape {
        int size, spread;
        bool circles;
    };
    // The last spreads the ends over tens of thousands of years, past what
    // the pass's packed sort keys hold.
    const Shape shapes[] = {{120, 2000, false},
                            {120, 12, false},
                            {200, 40, true},
                            {60, 3, true},
                            {120, 800000000, false}};
    for (const Shape& shape : shapes) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            RandomProject full = random_project(seed, shape.size, shape.spread, shape.circles);
            RandomProject planned = random_project(seed, shape.size, shape.spread, shape.circles);
            for (RirizEntry* e : in_tree_order(*full.project)) {
                // Read at the entry's own turn and not collected beforehand, since pushes from
                // earlier entries may have moved it by then.
                const OmDate end = e->time_pair().calc.m_end;
                // Force is needed here: an entry's own end is never later than itself, so without
                // it the push would stop at the entry and nobody after it would hear of the date.
                ASSERT_EQ(e->edit_etime().upgrade_date(end, *full.project, e->get_id(), true),
                          OmErrC_ok);
            }
            {
                // The pass object has to exist while the push_end calls run. The block ends it
                // before the results are compared, and the turns follow the same tree order as in
                // the full version, because the order decides the sources.
                EntryTime::PassPushes pass(*planned.project);
                for (RirizEntry* e : in_tree_order(*planned.project)) {
                    ASSERT_EQ(e->edit_etime().push_end(*planned.project), OmErrC_ok);
                }
            }
            expect_same_ends(full, planned,
                             "size " + std::to_string(shape.size) + " spread " +
                                 std::to_string(shape.spread) + " seed " + std::to_string(seed));
        }
    }
}

TEST_F(DueTest, APassOverALongChainPushesEachEndOnce)
{
    // Three thousand tasks in a row with transitive lists, the first half
    // planned with growing ends, the rest not: each of the rest ends with
    // the last planned end, taken from the task before it.
    auto project = open_project();
    const int n = 3000;
    std::vector<RirizEntry*> chain;
    std::vector<int> before;
    for (int i = 0; i < n; ++i) {
        chain.push_back(add_entry(*project, nullptr, 'T', "Step"));
        if (i < n / 2) {
            // Planned ends grow by an hour per step, so what an earlier task pushes is always
            // before the end of a later planned one and moves none of them.
            chain.back()->time_pair().calc.m_end = pdate(2027, 1, 1) + hours(i);
        }
        // Kept because a planned task must come out with the source it had before the pass.
        before.push_back(chain.back()->get_etime().get_end_id());
    }
    std::vector<int> ids;
    for (int i = n; i-- > 0;) {
        // The list is assigned before the task's own id is put in front, so it names everything
        // after the task but not the task itself. Over 3000 tasks this comes to about 4.5 million
        // ids, which makes repeated walks over the lists costly.
        chain[i]->edit_depend().edit_depends_this() = ids;
        ids.insert(ids.begin(), chain[i]->get_id());
    }
    {
        EntryTime::PassPushes pass(*project);
        // All tasks are top level and were added in this order, so the chain is also the tree's
        // order.
        for (RirizEntry* e : chain) {
            ASSERT_EQ(e->edit_etime().push_end(*project), OmErrC_ok);
        }
    }
    const OmDate last = pdate(2027, 1, 1) + hours(n / 2 - 1);
    for (int i = 0; i < n; ++i) {
        const bool planned = i < n / 2;
        ASSERT_EQ(chain[i]->get_etime().get_calc_date().m_end,
                  planned ? pdate(2027, 1, 1) + hours(i) : last)
            << i;
        // The source is the neighbour although the lists are transitive: the push goes depth
        // first, so task 2000 is reached from 1999 and not straight from 1499, the last planned
        // one. The planned case is tested first, so i - 1 is never used for i = 0.
        ASSERT_EQ(chain[i]->get_etime().get_end_id(), planned ? before[i] : chain[i - 1]->get_id())
            << i;
    }
}

TEST_F(DueTest, DependRemainingSumsWhatTheEntryWaitsForOutsideItself)
{
    auto project = open_project();
    RirizEntry* a = task(*project, nullptr, 2);
    RirizEntry* b = task(*project, nullptr, 3);
    RirizEntry* c = task(*project, nullptr, 1);
    b->edit_depend().add_depend(a->get_id());
    c->edit_depend().add_depend(b->get_id());
    // A summary whose leaf x waits for a, and whose leaf y waits for x inside it.
    RirizEntry* summary = add_entry(*project, nullptr, 'T', "Summary");
    RirizEntry* x = task(*project, summary, 4);
    RirizEntry* y = task(*project, summary, 5);
    x->edit_depend().add_depend(a->get_id());
    y->edit_depend().add_depend(x->get_id());
    // The dependencies above are entered as single ids. The remaining times count indirect ones as
    // well, so this has to run after the last add_depend and before the first question.
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);

    EXPECT_EQ(a->get_due().get_depend_remaining(*project), OmDuration());
    EXPECT_EQ(b->get_due().get_depend_remaining(*project), hours(2));
    // c waits for b, 3 hours, and through b for a, 2 hours.
    EXPECT_EQ(c->get_due().get_depend_remaining(*project), hours(5));
    // x, 4 hours, counts for y even though both are in the same summary, and a, 2 hours, comes in
    // through x.
    EXPECT_EQ(y->get_due().get_depend_remaining(*project), hours(6));
    // Seen from the summary, x is inside and does not count, which leaves the 2 hours of a. Both
    // leaves wait for a, but it is added once.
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
    // The earliest date of the three, but this child is complete and is passed over, so the parent
    // gets 1 June from the second one.
    done->edit_due().set_startafter_calc(pdate(2027, 5, 1));
    done->edit_due().set_completion_orig(100);
    parent->edit_due().recalculate_start_after();
    EXPECT_EQ(parent->get_due().get_startafter_calc(), pdate(2027, 6, 1));
    two->edit_due().set_startafter_calc(OmDate::C_Blank);
    parent->edit_due().set_startafter_calc(OmDate::C_Blank);
    parent->edit_due().recalculate_start_after();
    EXPECT_TRUE(parent->get_due().get_startafter_calc().is_blank())
        << "an open child without a start-after leaves none";

    one->edit_due().set_due_calc(pdate(2027, 6, 10));
    two->edit_due().set_due_calc(pdate(2027, 6, 20));
    // The parent's due date is held against the latest among its children, 20 June, and the
    // earlier of the two stands: 30 June gives way to 20 June, while 15 June below stays.
    parent->edit_due().set_due_calc(pdate(2027, 6, 30));
    parent->edit_due().recalculate_due();
    EXPECT_EQ(parent->get_due().get_due_calc(), pdate(2027, 6, 20));
    parent->edit_due().set_due_calc(pdate(2027, 6, 15));
    parent->edit_due().recalculate_due();
    EXPECT_EQ(parent->get_due().get_due_calc(), pdate(2027, 6, 15));

    parent->edit_due().recalculate_duration(true);
    // Three children of one hour each: the complete one still counts towards the duration, unlike
    // in the start-after above.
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
    // The shares are 2 of 8 hours, 25 percent, and 9 of 8, held at 100. For the range, now is 6
    // June, 5 of the 10 days from 1 to 11 June, hence 50. Without a duration any time spent counts
    // as done, and a range without a due date gives 0.
    const Case cases[] = {
        {"spent share", EntryDue::E_TimeSpent, 8, 2, blank, blank, 25},
        {"spent in full", EntryDue::E_TimeSpent, 8, 9, blank, blank, 100},
        {"no duration, some spent", EntryDue::E_TimeSpent, 0, 0.5, blank, blank, 100},
        {"no duration, none spent", EntryDue::E_TimeSpent, 0, 0, blank, blank, 0},
        {"half the range", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 1), pdate(2027, 6, 11), 50},
        {"before the range", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 7), pdate(2027, 6, 11), 0},
        {"range without due", EntryDue::E_TimeRange, 8, 0, pdate(2027, 6, 1), blank, 0},
    };
    // The range rows depend on the current time, so it is fixed before the first one runs.
    set_now(pdate(2027, 6, 6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_due().set_duration_orig(hours(c.duration));
        // Starts at 10, a value no row expects, so the rows that end at 0 show that the mode
        // replaced the entered completion.
        e.edit_due().set_completion_orig(10);
        e.edit_due().set_autoprogress(c.mode);
        e.edit_due().set_startafter_calc(c.start);
        e.edit_due().set_due_calc(c.due);
        if (c.spent > 0) {
            e.edit_spent().edit_session().add(
                OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 9) + hours(c.spent)), -1);
        }
        // The spent time is brought up to date first, because the completion in the E_TimeSpent
        // rows is worked out from it.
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
    // A blank end is filled with the start, in the entered slot and in the calculated one alike.
    // That is why entering nine to nine afterwards counts as the same slot.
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
    // The start comes from the first session, 2 May 9:00, and the end from the prediction, 9 May
    // 12:00.
    work.edit_etime().recalculate_date();
    EXPECT_EQ(work.get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 5, 2, 9), pdate(2027, 5, 9, 12)));
    // Once the task is complete its predictions no longer count, and the slot ends with the last
    // session, 4 May 11:00.
    work.edit_due().set_completion_orig(100);
    work.edit_etime().recalculate_date();
    EXPECT_EQ(work.get_etime().get_calc_date().m_end, pdate(2027, 5, 4, 11));

    // Without sessions or predictions a task's slot is blank.
    RirizEntry idle;
    idle.set_entrytype('T');
    // Planned time alone gives a task no slot. It widens one that already has predictions, as the
    // next test shows.
    idle.edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 10)),
                                        -1);
    idle.edit_etime().recalculate_date();
    EXPECT_TRUE(idle.get_etime().get_calc_date().m_start.is_blank());
}

} // namespace

namespace
{

TEST_F(DueTest, WorkedOutSlotsOfTasksParentsAndPushes)
{
    auto project = open_project();
    const auto predict = [](RirizEntry& e, const OmDateSlot& slot) {
        OmDateSet predicted;
        predicted.add(slot, -1);
        e.edit_plan().add_predicted(OmDate::C_Blank, OmDate::C_Blank, predicted, OmDate::C_Blank,
                                    -1, OmDate::C_Blank, -1, OmDuration());
    };
    // Predicted 3 to 5 June, planned 1 to 4 June: 1 to 5 June, its own id.
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 4, 17)),
                                         -1);
    predict(*task, OmDateSlot(pdate(2027, 6, 3, 9), pdate(2027, 6, 5, 17)));
    // A leftover source that recalculate_date has to replace with the task's own id, since the end
    // is now the task's own and not pushed by another entry.
    task->time_pair().id = 5;
    task->edit_etime().recalculate_date();
    EXPECT_EQ(task->get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 5, 17)));
    EXPECT_EQ(task->get_etime().get_end_id(), task->get_id());

    // A parent spans its children; a blank first start gives way to the next.
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    RirizEntry* a = add_entry(*project, parent, 'T', "A");
    RirizEntry* b = add_entry(*project, parent, 'T', "B");
    // The children's slots are set by hand and the parent reads them as they stand. Recalculating
    // the children first would blank them, as they have neither sessions nor predictions.
    a->time_pair().calc = OmDateSlot(pdate(2027, 6, 1), pdate(2027, 6, 3));
    b->time_pair().calc = OmDateSlot(pdate(2027, 6, 2), pdate(2027, 6, 8));
    parent->edit_etime().recalculate_date();
    EXPECT_EQ(parent->get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 6, 1), pdate(2027, 6, 8)));
    a->time_pair().calc.m_start = OmDate::C_Blank;
    parent->edit_etime().recalculate_date();
    EXPECT_EQ(parent->get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 6, 2), pdate(2027, 6, 8)));
    // The parent's own sessions widen it.
    parent->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 5, 30), pdate(2027, 6, 10)), 1);
    parent->edit_etime().recalculate_date();
    EXPECT_EQ(parent->get_etime().get_calc_date(),
              OmDateSlot(pdate(2027, 5, 30), pdate(2027, 6, 10)));

    // An earlier date than an ok end without force: nothing, and nobody
    // waiting hears of it; with force the push goes on.
    RirizEntry* first = add_entry(*project, nullptr, 'T', "First");
    RirizEntry* next = add_entry(*project, nullptr, 'T', "Next");
    link(first, next);
    first->time_pair().calc = OmDateSlot(pdate(2027, 6, 1), pdate(2027, 6, 10));
    next->time_pair().calc = OmDateSlot(pdate(2027, 6, 1), pdate(2027, 6, 2));
    ASSERT_EQ(first->edit_etime().upgrade_date(pdate(2027, 6, 5), *project, 9, false), OmErrC_ok);
    EXPECT_EQ(first->get_etime().get_calc_date().m_end, pdate(2027, 6, 10));
    EXPECT_EQ(next->get_etime().get_calc_date().m_end, pdate(2027, 6, 2));
    // Same date, now with force: first keeps 10 June, but next is offered 5 June and moves there
    // from 2 June. Its source is first's id, not 9, which is meant for the entry where the push
    // starts.
    ASSERT_EQ(first->edit_etime().upgrade_date(pdate(2027, 6, 5), *project, 9, true), OmErrC_ok);
    EXPECT_EQ(first->get_etime().get_calc_date().m_end, pdate(2027, 6, 10));
    EXPECT_EQ(next->get_etime().get_calc_date().m_end, pdate(2027, 6, 5));
    EXPECT_EQ(next->get_etime().get_end_id(), first->get_id());
    // A complete entry takes no push.
    next->edit_due().set_completion_orig(100.0);
    // 20 June is later than first's end, so first moves without force. The push then reaches next,
    // which is complete and keeps 5 June.
    ASSERT_EQ(first->edit_etime().upgrade_date(pdate(2027, 6, 20), *project, 9, false), OmErrC_ok);
    EXPECT_EQ(next->get_etime().get_calc_date().m_end, pdate(2027, 6, 5));
    EXPECT_EQ(first->get_etime().get_calc_date().m_end, pdate(2027, 6, 20));
}

TEST_F(DueTest, BlankStartTextsAndTheOldSlotField)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'A', "Trip");
    OmDate start = pdate(2027, 6, 1, 9);
    start.set_timezone(3600);
    parent->edit_etime().set_orig_date(OmDateSlot(start, start));
    // The child is given no slot of its own, so its start text is made from the parent's start and
    // shows just the zone.
    RirizEntry* child = add_entry(*project, parent, 'A', "Leg");
    EXPECT_EQ(child->get_etime().get_start_text(), start.to_string(" %z"))
        << "a parent in another zone names it";

    // Files of version 10 or older keep the entered slot under "Jd".
    RirizEntry meeting;
    meeting.set_entrytype('A');
    meeting.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 6, 1, 9), pdate(2027, 6, 1, 10)));
    const std::string old = text_of(meeting, 10);
    EXPECT_NE(old.find("!Jd!"), std::string::npos) << old;
    EXPECT_EQ(text_of(meeting, 15).find("!Jd!"), std::string::npos);
    // The text must be read with the version it was written for. The calculated slot comes back
    // equal to the entered one without a recalculation.
    auto back = read_as<RirizEntry>(old, 10);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_etime().get_orig_date(), meeting.get_etime().get_orig_date());
    EXPECT_EQ(back->get_etime().get_calc_date(), meeting.get_etime().get_orig_date());
}

} // namespace
