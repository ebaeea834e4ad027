// One entry's recalculation: which entries need a full pass, the order of
// children and parents in the phases, the first plan, and predictions
// loaded from a recalculated copy.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entrywalk.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "LibDate/dateset/omdateset.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>

namespace
{
// Checks recalculation on small hand-built projects and on pairs of random ones. The random tests
// build the same project twice from one seed, give both the same edits and the same clock, run the
// phases in two different ways, and require equal text dumps, in two of them equal state digests
// as well. The cycle number passed to a recalculation gives each entry a forced turn, picked by
// the last digit of its id. Whichever way the phases are run, phase 4 has a PassPushes object
// alive around it, so two drivers differ only in how they walk the entries.
class EntryRecalcTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        project = open_project();
    }
    // Opened anew for each test. The tests on random projects leave it alone and build their own.
    std::unique_ptr<Zizev> project;
};

TEST_F(EntryRecalcTest, NeedsRecalculationRules)
{
    RirizEntry* open = add_entry(*project, nullptr, 'T', "open");
    RirizEntry* done = add_entry(*project, nullptr, 'T', "done");
    done->edit_due().set_completion_orig(100);
    RirizEntry* note = add_entry(*project, nullptr, 'J', "note");
    RirizEntry* child = add_entry(*project, note, 'T', "child");
    // Leaves an entry with no reason of its own to be recalculated: the flag is down and the last
    // recalculation is as recent as the last update.
    const auto settle = [](RirizEntry& e) {
        e.set_needs_recalculate(false);
        e.set_last_recalculate(e.get_last_update());
    };
    struct Case {
        RirizEntry* entry;
        int cycle;
        bool expected;
        const char* why;
    };
    // A cycle that is never this entry's turn: an id ending in 9 has its turn in cycle 9 and gets
    // (9 + 1) % 10 = 0 here.
    const int other = (done->get_id() + 1) % 10;
    // The first two cases differ only in the cycle, so the turn alone decides between them. The
    // last two use a cycle that is not the entry's turn, so a true result has to come from the
    // entry's state.
    const Case cases[] = {
        {done, done->get_id() % 10, true, "the id's turn in ten passes"},
        {done, other, false, "complete and unchanged"},
        {open, (open->get_id() + 1) % 10, true, "an open task"},
        {note, (note->get_id() + 1) % 10, true, "an open child"},
    };
    for (const Case& c : cases) {
        // All four are settled again for each case, as the case before may have left flags raised.
        for (RirizEntry* e : {open, done, note, child}) {
            settle(*e);
        }
        // The child goes before the note, its parent, because the note's case depends on the open
        // child.
        child->recalculate_recalculate(c.cycle);
        c.entry->recalculate_recalculate(c.cycle);
        EXPECT_EQ(c.entry->needs_recalculate(), c.expected) << c.why;
    }
    // A change after the last recalculation.
    settle(*done);
    // The entry is settled, complete and out of its turn, so only the new change stamp can raise
    // the flag again.
    done->set_summary("renamed");
    done->mark_changed("test", true);
    done->recalculate_recalculate(other);
    EXPECT_TRUE(done->needs_recalculate());
}

TEST_F(EntryRecalcTest, ChildrenBeforeParentsInTheLastPhase)
{
    // The overdue child's raised priority reaches its parent only when the
    // children finish phase 5 first.
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "parent");
    RirizEntry* child = add_entry(*project, parent, 'T', "child");
    parent->edit_priority().set_priority(1);
    child->edit_priority().set_priority(5);
    child->edit_due().set_due_orig(pdate(2027, 1, 1));
    child->edit_due().set_duration_orig(hours(2));
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // The two entries' own priorities are 5 and 1, so a value of 400 or more can only come from
    // the raise for being overdue.
    EXPECT_GE(child->get_priority().get_calc_priority(), 400.0);
    // Compared exactly: the parent takes over the child's value unchanged, with no step added or
    // taken off.
    EXPECT_EQ(parent->get_priority().get_calc_priority(),
              child->get_priority().get_calc_priority());
    // Every count is resolved after a pass.
    EXPECT_GE(parent->get_depend().get_activedepends(), 0);
    EXPECT_FALSE(child->needs_recalculate());
}

TEST_F(EntryRecalcTest, AWarningLeftFromEarlierDoesNotStopThePushDown)
{
    // An appointment's time type (blocking) is a negative id: taken for an
    // error value while a warning was pending, it ended the parent's loop
    // before the task after it took the parent's resource.
    Resource* other = add_resource(*project, "other");
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "parent");
    parent->edit_props().set_resource_orig(other->get_id());
    // Added before the task, so the loop over the parent's children meets the appointment first.
    add_entry(*project, parent, 'A', "appointment");
    RirizEntry* task = add_entry(*project, parent, 'T', "task");
    // Stands for whatever resource the parent has; the calculated resource is filled in from the
    // parent during the pass.
    task->edit_props().set_resource_orig(Resource::C_ParentResourceId);
    // Raised just before the pass, so that it is still pending while the parent's loop runs.
    omwarning(OmErrC_Assert, OMLOC, "left from an earlier step");
    project->recalculate(OmDatabase::E_RecalcChanges);
    // Keeps the planted warning from staying pending after this test.
    get_omerror()->clear_last_error();
    EXPECT_EQ(task->get_props().get_resource_calc(), other->get_id());
}

TEST_F(EntryRecalcTest, NewEntryOnItsOwnLeavesPhaseFourToThePass)
{
    RirizEntry* e = add_entry(*project, nullptr, 'T', "new");
    ASSERT_EQ(e->recalculate(-1, *project, 0), OmErrC_ok);
    // -1 marks a count not resolved yet. After a pass over the whole project the count is zero or
    // more, as the test of the last phase expects.
    EXPECT_EQ(e->get_depend().get_activedepends(), -1);
    EXPECT_FALSE(e->needs_recalculate());
}

TEST_F(EntryRecalcTest, FirstPlanTakesTheEarlierRealDate)
{
    RirizEntry* e = add_entry(*project, nullptr, 'T', "task");
    const int who = project->get_resource_by_index(0)->get_id();
    // The planned slot is on May 3 and the predicted one below on May 1, so the result shows which
    // of the two was taken.
    e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 5, 3, 9), pdate(2027, 5, 3, 10)), who);
    EntryPlan::PredictedPart part{};
    OmDateSet allocated;
    allocated.add(OmDateSlot(pdate(2027, 5, 1, 9), pdate(2027, 5, 1, 10)), who);
    // The part holds only a pointer, so the set has to stay alive until add_predicted has
    // returned.
    part.allocated = &allocated;
    part.planned_start = pdate(2027, 5, 1, 9);
    e->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
    e->update_first_plan();
    EXPECT_EQ(e->first_plan_time(), pdate(2027, 5, 1, 9));

    // A zero planned start is ignored.
    RirizEntry* z = add_entry(*project, nullptr, 'T', "zero");
    // The only slot starts at the zero date, so no real date is left to take and the first plan
    // stays blank.
    z->edit_plan().edit_planned().add(OmDateSlot(OmDate(OmDate::E_InitZero)), who);
    z->update_first_plan();
    EXPECT_TRUE(z->first_plan_time().is_blank());
}

TEST_F(EntryRecalcTest, ChangedEntryKeepsItsPredictionsWhileItsChildrenLoad)
{
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "parent");
    RirizEntry* child = add_entry(*project, parent, 'T', "child");
    std::ostringstream text;
    ASSERT_EQ(project->write(text, 0, true, "", -1), OmErrC_ok) << last_raised().text;
    Zizev copy;
    std::istringstream in(text.str());
    ASSERT_EQ(copy.read(in, false, true), OmErrC_ok) << last_raised().text;
    const int who = project->get_resource_by_index(0)->get_id();
    OmDateSet allocated;
    allocated.add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)), who);
    // No planned start is set here; the date expected at the end is the start of the allocated
    // slot.
    EntryPlan::PredictedPart part{};
    part.allocated = &allocated;
    // Both copies get a prediction, so an empty list on the parent afterwards means it was passed
    // over, not that there was nothing to load.
    for (RirizEntry* e :
         {copy.get_entry_id(parent->get_id()), copy.get_entry_id(child->get_id())}) {
        ASSERT_NE(e, nullptr);
        e->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
    }
    // Read before the edit, so the parent's change counts as later than this mark while the
    // child's last change does not.
    const long since = OmUpdateCounter::get_counter(false);
    parent->set_summary("edited after the copy");
    parent->mark_changed("test", true);
    // Called on the parent alone; the child is reached through it, even though the parent keeps
    // its own predictions.
    ASSERT_EQ(parent->load_predicted(copy, since), OmErrC_ok);
    EXPECT_EQ(parent->get_plan().get_predicted().size(), 0);
    ASSERT_EQ(child->get_plan().get_predicted().size(), 1);
    EXPECT_EQ(child->first_plan_time(), pdate(2027, 1, 5, 9));
}

// A project of n entries from the seed, with the same ids every time it is
// built: trees of uneven depth, tasks, appointments, notes and parents,
// complete and repeating entries, plans and dependencies (circles too).
std::unique_ptr<Zizev> random_project(unsigned seed, int n)
{
    // The engine's sequence is fixed by the C++ standard, so a seed gives the same project each
    // time. Each draw shifts the ones after it: an added or reordered pick changes every project
    // from that point on.
    std::mt19937 rng(seed);
    // Gives 0 to k - 1; k must be above zero.
    const auto pick = [&rng](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    auto project = std::make_unique<Zizev>();
    EXPECT_EQ(project->load("", false, "", false, false, false), OmErrC_ok);
    const int who = project->get_resource_by_index(0)->get_id();
    // Half the draws are tasks, a quarter appointments, and one in eight each 'J' and 'O'. The
    // pick below has to match the array's length.
    static const char types[] = {'T', 'T', 'T', 'T', 'A', 'A', 'J', 'O'};
    std::vector<RirizEntry*> all;
    std::vector<int> depth;
    for (int i = 0; i < n; ++i) {
        // About one entry in four goes to the top level. The first one always does, without using
        // up a draw.
        int parent = all.empty() || pick(4) == 0 ? -1 : pick(static_cast<int>(all.size()));
        // Top-level entries have depth 0 and an entry at depth 4 takes no children, so a tree has
        // five levels at most.
        if (parent >= 0 && depth[static_cast<std::size_t>(parent)] >= 4) {
            parent = -1;
        }
        auto* e = new RirizEntry;
        e->set_entrytype(types[pick(8)]);
        e->set_summary("e" + std::to_string(i));
        OmDBObject* owner = parent < 0 ? static_cast<OmDBObject*>(project.get())
                                       : all[static_cast<std::size_t>(parent)];
        // The id is set to 1000 plus the entry's number, which lets the tests find the same entry
        // in both projects.
        EXPECT_EQ(
            project->add_object(e, owner, ZaZorad::C_EntryTag, "", -1, std::string(), 1000 + i),
            OmErrC_ok);
        // Nine in the morning on a day from December 20 to January 28, so the dates lie on both
        // sides of the January 4 where the tests start their clock.
        const OmDate day = pdate(2026, 12, 20) + OmDuration(pick(40) * 86400LL + 9 * 3600LL);
        // A quarter get only a due date, a quarter a start and a due date 0 to 9 days later, and
        // half get no dates.
        switch (pick(4)) {
        case 0:
            e->edit_due().set_due_orig(day + OmDuration(8 * 3600));
            break;
        case 1:
            e->edit_due().set_startafter_orig(day);
            e->edit_due().set_due_orig(day + OmDuration(pick(10) * 86400LL));
            break;
        default:
            break;
        }
        // From 0 to 5.5 hours in half-hour steps; a duration of zero does occur.
        e->edit_due().set_duration_orig(hours(pick(12) * 0.5));
        if (e->get_entrytype() == 'A') {
            e->edit_etime().set_orig_date(OmDateSlot(day, day + OmDuration(3600 * (1 + pick(3)))));
        }
        if (pick(6) == 0) {
            e->edit_due().set_completion_orig(pick(2) == 0 ? 100.0 : 50.0);
        }
        if (pick(12) == 0) {
            e->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
            e->edit_repeat().set_interval(1 + pick(7));
        }
        if (pick(8) == 0) {
            e->edit_plan().edit_planned().add(OmDateSlot(day, day + OmDuration(3600)), who);
        }
        // 0, 20, 40, 60 or 80. The test with a shared lay-out relies on 80 being the highest.
        e->edit_priority().set_priority(pick(5) * 20);
        for (int k = pick(3); k > 0 && !all.empty(); --k) {
            // Mostly on earlier entries, now and then a later one: circles.
            const int on =
                pick(10) == 0
                    ? 1000 + pick(n)
                    : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))]->get_id();
            // Only the draw from all n ids can hit the entry itself, which is not in the list yet.
            // Such a draw is dropped, not repeated.
            if (on != e->get_id()) {
                e->edit_depend().add_depend(on);
            }
        }
        // Added after its links were drawn. Both vectors grow together, so one index serves an
        // entry and its depth.
        all.push_back(e);
        depth.push_back(parent < 0 ? 0 : depth[static_cast<std::size_t>(parent)] + 1);
    }
    return project;
}

// What a pass leaves in each entry, parents before children, without the
// change stamps (they differ between two projects built one after the other).
std::string pass_results(const Zizev& project)
{
    std::ostringstream out;
    for_each_entry(project, [&](const RirizEntry* e) {
        std::ostringstream dump;
        e->dump(dump, 0);
        std::istringstream lines(dump.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("astUpdate") == std::string::npos &&
                line.find("astRecalculate") == std::string::npos) {
                out << line << "\n";
            }
        }
        // The stamps differ between two projects, but whether the last recalculation matches the
        // last update can be compared.
        out << e->needs_recalculate() << " " << (e->last_recalculate() == e->get_last_update())
            << " " << e->first_plan_time().to_string("%Y-%m-%d %H:%M") << "\n";
    });
    return out.str();
}

// The phases as each top-level entry's recursion runs them.
void recursive_phases(Zizev& project, int cycle)
{
    // The phase is the outer loop, so every tree has finished a phase before any tree starts the
    // next.
    for (int phase = 0; phase < RirizEntry::C_RecalculatePhases; ++phase) {
        // Filled only in phase 4 and destroyed at the end of that turn of the loop, before phase 5
        // begins.
        std::optional<EntryTime::PassPushes> pushes;
        if (phase == 4) {
            pushes.emplace(project);
        }
        for (int i = 0; i < project.get_nentries(); ++i) {
            // Called for top-level entries only; the call goes down to the children itself.
            project.get_entry_index(i)->recalculate(phase, project, cycle);
        }
    }
}

void flat_phases(Zizev& project, int cycle)
{
    // One pass object serves all the phases, so its lay-out of the tree is shared between them.
    EntryPass pass(project);
    for (int phase = 0; phase < RirizEntry::C_RecalculatePhases; ++phase) {
        std::optional<EntryTime::PassPushes> pushes;
        if (phase == 4) {
            pushes.emplace(project);
        }
        pass.run(phase, project, cycle);
    }
}

TEST_F(EntryRecalcTest, TheFlatPassLeavesWhatEachEntrysRecursionLeaves)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::unique_ptr<Zizev> plain = random_project(seed, 40 + static_cast<int>(seed) * 10);
        std::unique_ptr<Zizev> flat = random_project(seed, 40 + static_cast<int>(seed) * 10);
        ASSERT_EQ(plain->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(flat->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        // The two must agree before any pass, or a later difference could not be put down to the
        // way the phases were run.
        ASSERT_EQ(pass_results(*plain), pass_results(*flat)) << "seed " << seed;
        std::mt19937 rng(seed);
        // Cycles 0 to 9 give every last digit of an id its turn.
        for (int cycle = 0; cycle < 11; ++cycle) {
            // The same edits to both between passes: completions, dates and
            // the clock, so entries drop in and out of a full recalculation.
            for (int k = 0; k < 3; ++k) {
                // The smallest project here has 50 entries, so ids 1000 to 1039 exist for every
                // seed. All draws are made before the loop over the projects, so both get the same
                // values.
                const int id = 1000 + static_cast<int>(rng() % 40);
                const double percent = rng() % 3 == 0 ? 100.0 : 0.0;
                const OmDate due = pdate(2027, 1, 5) + OmDuration((rng() % 20) * 86400LL);
                for (Zizev* p : {plain.get(), flat.get()}) {
                    RirizEntry* e = p->get_entry_id(id);
                    ASSERT_NE(e, nullptr);
                    e->set_completion(percent, false);
                    e->edit_due().set_due_orig(due);
                }
            }
            // Each cycle moves the clock by a little over five and a half hours, from January 4 to
            // the afternoon of January 6, so some of the due dates set above fall behind it.
            set_now(pdate(2027, 1, 4, 9) + OmDuration(cycle * 20000LL));
            recursive_phases(*plain, cycle);
            flat_phases(*flat, cycle);
            ASSERT_EQ(pass_results(*plain), pass_results(*flat))
                << "seed " << seed << " cycle " << cycle;
            // Every member of every part, not only what the dumps show.
            ASSERT_EQ(EntryStateDigest::of(*plain, EntryStateDigest::E_WithoutStamps),
                      EntryStateDigest::of(*flat, EntryStateDigest::E_WithoutStamps))
                << "seed " << seed << " cycle " << cycle;
        }
    }
}

// The pass's own way: the first two phases one top-level subtree after
// the other, then the rest phase by phase.
void subtree_phases(Zizev& project, int cycle)
{
    EntryPass pass(project);
    // Covers phases 0 and 1, which is why the loop below starts at 2.
    pass.run_first_phases(project, cycle);
    for (int phase = 2; phase < RirizEntry::C_RecalculatePhases; ++phase) {
        std::optional<EntryTime::PassPushes> pushes;
        if (phase == 4) {
            pushes.emplace(project);
        }
        pass.run(phase, project, cycle);
    }
}

TEST_F(EntryRecalcTest, TheFirstTwoPhasesBySubtreeLeaveWhatTheyLeavePhaseByPhase)
{
    for (unsigned seed = 11; seed <= 14; ++seed) {
        const int n = 40 + static_cast<int>(seed) * 3;
        // The reference is the flat pass run phase by phase, which the test before this one ties
        // to the recursion.
        std::unique_ptr<Zizev> plain = random_project(seed, n);
        std::unique_ptr<Zizev> fused = random_project(seed, n);
        ASSERT_EQ(plain->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(fused->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        std::mt19937 rng(seed);
        for (int cycle = 0; cycle < 10; ++cycle) {
            // The same edits to both: completions (repeating entries reopen
            // or close in phase 1), dates, types and commands, and the clock.
            for (int k = 0; k < 4; ++k) {
                // Any entry may be drawn: the ids run from 1000 to 1000 + n - 1 and none is
                // removed.
                const int id = 1000 + static_cast<int>(rng() % static_cast<unsigned>(n));
                const unsigned what = rng() % 4;
                const double percent = rng() % 3 == 0 ? 100.0 : 0.0;
                const OmDate due = pdate(2027, 1, 5) + OmDuration((rng() % 20) * 86400LL);
                for (Zizev* p : {plain.get(), fused.get()}) {
                    RirizEntry* e = p->get_entry_id(id);
                    ASSERT_NE(e, nullptr);
                    switch (what) {
                    case 0:
                        e->set_completion(percent, false);
                        break;
                    case 1:
                        e->edit_due().set_due_orig(due);
                        break;
                    case 2:
                        e->edit_due().set_startafter_orig(due - OmDuration(3 * 86400LL));
                        break;
                    default:
                        // Asks for a full recalculation with no data changed.
                        e->set_needs_recalculate(true);
                        break;
                    }
                }
            }
            // Steps of just under twelve hours, from January 4 to the evening of January 8.
            set_now(pdate(2027, 1, 4, 9) + OmDuration(cycle * 43000LL));
            flat_phases(*plain, cycle);
            subtree_phases(*fused, cycle);
            ASSERT_EQ(pass_results(*plain), pass_results(*fused))
                << "seed " << seed << " cycle " << cycle;
            ASSERT_EQ(EntryStateDigest::of(*plain, EntryStateDigest::E_WithoutStamps),
                      EntryStateDigest::of(*fused, EntryStateDigest::E_WithoutStamps))
                << "seed " << seed << " cycle " << cycle;
        }
    }
}

TEST_F(EntryRecalcTest, APassLaidOutOnceFollowsTheTreeAsItChanges)
{
    // The orders and the phases share one lay-out while a pass lives; an
    // entry added or moved meanwhile is laid out again before the next use.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::unique_ptr<Zizev> shared = random_project(seed, 60);
        std::unique_ptr<Zizev> fresh = random_project(seed, 60);
        ASSERT_EQ(shared->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(fresh->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        EntryPass laidOut(*shared);
        // While this lives, the pass is the current one for its own project only. The other
        // project has none, so it serves as the reference without a shared lay-out.
        const EntryPass::Scope scope(laidOut);
        ASSERT_EQ(EntryPass::current(*shared), &laidOut);
        ASSERT_EQ(EntryPass::current(*fresh), nullptr);
        // Step 0 changes nothing and compares the two projects as built; each later step makes one
        // change.
        for (int step = 0; step < 4; ++step) {
            set_now(pdate(2027, 1, 4, 9) + OmDuration(step * 30000LL));
            for (Zizev* p : {shared.get(), fresh.get()}) {
                switch (step) {
                case 1: {
                    // A new child under a leaf: the leaf becomes a parent.
                    RirizEntry* leaf = p->get_entry_id(1000 + 7 * static_cast<int>(seed));
                    ASSERT_NE(leaf, nullptr);
                    RirizEntry* child = add_entry(*p, leaf, 'T', "added");
                    // Above the highest priority random_project gives, as is the 99 below, so the
                    // new entry belongs ahead of the others in the priority order.
                    child->edit_priority().set_priority(95);
                    break;
                }
                case 2:
                    // A new top-level entry with a high priority.
                    add_entry(*p, nullptr, 'T', "top")->edit_priority().set_priority(99);
                    break;
                case 3:
                    p->get_entry_id(1000 + static_cast<int>(seed))->set_completion(100.0, false);
                    break;
                default:
                    break;
                }
                // With the shared project these three calls use the same lay-out, made before this
                // step's change to the tree.
                ASSERT_EQ(p->calc_priority_order(), OmErrC_ok);
                ASSERT_EQ(p->recalculate_entries(), OmErrC_ok);
                ASSERT_EQ(p->calc_display_order(), OmErrC_ok);
            }
            ASSERT_EQ(pass_results(*shared), pass_results(*fresh))
                << "seed " << seed << " step " << step;
            std::size_t entries = 0;
            // Counted from the other project's objects, which include more than entries, hence the
            // cast. The count is 60 at step 0, 61 after the new child and 62 after the new
            // top-level entry.
            for (int i = 0; i < fresh->get_nobjects(); ++i) {
                if (dynamic_cast<RirizEntry*>(fresh->get_object_by_index(i)) != nullptr) {
                    ++entries;
                }
            }
            EXPECT_EQ(laidOut.parents_first().size(), entries) << "seed " << seed;
        }
    }
}

TEST_F(EntryRecalcTest, TheFlatPassListsParentsAndChildrenInTheRecursionsOrders)
{
    std::unique_ptr<Zizev> p = random_project(7, 120);
    std::vector<RirizEntry*> pre;
    std::vector<RirizEntry*> post;
    // Plain recursion, in each of its two orders.
    struct Walk {
        std::vector<RirizEntry*>& pre;
        std::vector<RirizEntry*>& post;
        void operator()(RirizEntry* e)
        {
            // An entry is listed in pre before its children and in post after them: a parent P
            // with children A and B gives P, A, B and A, B, P.
            pre.push_back(e);
            for (int c = 0; c < e->get_nchildren(); ++c) {
                (*this)(e->get_child_no(c));
            }
            post.push_back(e);
        }
    } walk{pre, post};
    for (int i = 0; i < p->get_nentries(); ++i) {
        walk(p->get_entry_index(i));
    }
    const EntryPass pass(*p);
    EXPECT_EQ(pass.parents_first(), pre);
    EXPECT_EQ(pass.children_first(), post);
    // Shows that the plain recursion reached every entry; without it, two lists missing the same
    // entries would still compare equal.
    EXPECT_EQ(pre.size(), 120U);
}
} // namespace
