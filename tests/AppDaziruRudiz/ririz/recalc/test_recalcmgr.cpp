// The recalculation manager: nothing runs without a look-ahead, a full pass
// in place, a background copy that gives the same plan as the pass in
// place, a stop during a background pass, an edit while the copy is out,
// and the real thread handing its result back.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entrywalk.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/textstr/omtextsink.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every plan value a loaded entry shows, in one line per entry.
std::string plans_of(const Zizev& project)
{
    std::ostringstream out;
    for_each_entry(project, [&](const RirizEntry* e) {
        const EntryPlan& plan = e->get_plan();
        out << e->get_id() << ':';
        for (int i = 0; i < plan.get_predicted().size(); ++i) {
            const OmDateSetEntry& slot = plan.get_predicted()[i];
            out << ' ' << slot.m_date.m_start.get_time_t() << '-' << slot.m_date.m_end.get_time_t()
                << '/' << slot.m_id;
        }
        out << " must " << plan.get_muststart().get_time_t() << " planned "
            << plan.get_plannedstart().get_time_t() << " start "
            << plan.get_predstart().calc.get_time_t() << " due "
            << plan.get_preddue().calc.get_time_t() << " pre " << plan.get_pretime().get_seconds()
            << " total " << plan.get_total_planned().get_seconds() << " moved "
            << plan.is_transferred() << " first " << e->first_plan_time().get_time_t();
        for (const std::string& c : plan.get_clashing()) {
            out << " clash " << c;
        }
        for (const OmDate& d : plan.get_problem_dates()) {
            out << " problem " << d.get_time_t();
        }
        out << '\n';
    });
    return out.str();
}

class RecalcMgrTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        live = open_project();
        live->edit_settings().set_lookahead("4 weeks");
        const int who = live->get_resource_by_index(0)->get_id();
        RirizEntry* previous = nullptr;
        for (int i = 0; i < 6; ++i) {
            RirizEntry* e = add_entry(*live, nullptr, 'T', "task " + std::to_string(i));
            e->edit_props().set_resource_orig(who);
            e->edit_due().set_duration_orig(hours(3 + i));
            e->edit_due().set_due_orig(pdate(2027, 1, 8 + i, 17));
            if (previous != nullptr && i % 2 == 0) {
                e->edit_depend().add_depend(previous->get_id());
            }
            previous = e;
        }
        tasks = live->get_nentries();
    }
    void TearDown() override
    {
        live.reset();
        PlannerFixture::TearDown();
    }
    // The live project recalculated in place, on a copy read from its text.
    std::uint64_t in_place_digest() const
    {
        int recalcs = 0;
        const std::uint64_t digest = OmInPlaceDigest::of(*live, &recalcs);
        EXPECT_EQ(recalcs, 1);
        return digest;
    }
    int predicted_entries() const
    {
        int n = 0;
        for (int i = 0; i < live->get_nentries(); ++i) {
            n += live->get_entry_index(i)->get_plan().get_predicted().size() > 0 ? 1 : 0;
        }
        return n;
    }
    // The thread runs but skips its turns, so the test drives the pass.
    void start_paused()
    {
        ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
        live->pause_background(true);
    }
    std::unique_ptr<Zizev> live;
    int tasks = 0;
};

TEST_F(RecalcMgrTest, EmptyLookAheadRunsNoFullPass)
{
    live->edit_settings().set_lookahead("");
    live->force_recalculate(true, true, true, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 0);
    EXPECT_EQ(predicted_entries(), 0);
    // The request waits for a look-ahead.
    live->edit_settings().set_lookahead("4 weeks");
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 1);
    EXPECT_EQ(predicted_entries(), tasks);
}

TEST_F(RecalcMgrTest, InPlaceWhenTheThreadIsNotRunning)
{
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 1);
    EXPECT_TRUE(live->needs_calendar_populate());
    EXPECT_FALSE(live->needs_calendar_populate());
    EXPECT_EQ(predicted_entries(), tasks);
}

TEST_F(RecalcMgrTest, BackgroundResultEqualsThePassInPlace)
{
    const std::uint64_t expected = in_place_digest();
    start_paused();
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 0);
    EXPECT_EQ(predicted_entries(), 0);
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(live->get_recalcmgr().has_background());
    EXPECT_EQ(live->get_recalc_state(), 0);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 1);
    EXPECT_EQ(predicted_entries(), tasks);
    EXPECT_EQ(TimeAllocator::digest(*live), expected);
    // Nothing waiting: a load changes nothing.
    ASSERT_EQ(live->get_recalcmgr().load_background(*live), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 1);
}

TEST_F(RecalcMgrTest, EditWhileTheCopyIsOut)
{
    start_paused();
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // A plain edit: the result loads, the edited entry keeps its own.
    RirizEntry* edited = live->get_entry_index(1);
    edited->set_summary("edited");
    edited->mark_changed("test", true);
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(live->get_recalcmgr().load_background(*live), OmErrC_ok);
    EXPECT_EQ(edited->get_plan().get_predicted().size(), 0);
    EXPECT_EQ(predicted_entries(), tasks - 1);
    // It is left without a plan no longer than the next pass: another
    // hand-over is due at once, and its result plans the entry.
    EXPECT_EQ(live->get_recalc_state(), 1);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_TRUE(live->get_recalcmgr().has_waiting_text());
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(live->get_recalcmgr().load_background(*live), OmErrC_ok);
    EXPECT_EQ(predicted_entries(), tasks);
    EXPECT_EQ(live->get_recalc_state(), 0);

    // A change of structure while the copy is out: its result is dropped.
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    add_entry(*live, nullptr, 'T', "added meanwhile");
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(live->get_recalcmgr().has_background());
    EXPECT_NE(live->get_recalc_state(), 2);
}

TEST_F(RecalcMgrTest, TheCopyRunsScriptsOnlyWhenTheLiveFileMay)
{
    // The worker cannot ask the user, so the live file's trust, decided on
    // the GUI thread at the hand-over, travels with the text.
    start_paused();
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off);
        live->set_scripts_off(off);
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(live->get_recalcmgr().has_background());
        EXPECT_EQ(live->get_recalcmgr().background_runs_scripts(), !off);
        ASSERT_EQ(live->get_recalcmgr().load_background(*live), OmErrC_ok);
    }
    live->set_scripts_off(false);
}

TEST_F(RecalcMgrTest, StopDuringABackgroundPass)
{
    start_paused();
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // The pass runs for a live project whose thread is asked to stop (one
    // without a thread of its own, so nothing clears the request): the copy
    // is dropped unrecalculated and the running flag cleared.
    Zizev stopping;
    stopping.mark_stop();
    ASSERT_EQ(live->get_recalcmgr().background_recalculate(stopping), OmErrC_ok)
        << last_raised().text;
    EXPECT_FALSE(live->get_recalcmgr().has_background());
    EXPECT_NE(live->get_recalc_state(), 2);

    // A copy whose parent stops ends its full pass after the dependencies.
    std::ostringstream text;
    ASSERT_EQ(live->write(text, 0, true, "", -1), OmErrC_ok);
    Zizev copy;
    std::istringstream in(text.str());
    ASSERT_EQ(copy.read(in, false, true), OmErrC_ok);
    copy.set_recalculate_parent(&stopping);
    EXPECT_TRUE(copy.is_recalc_stopping());
    ASSERT_EQ(copy.full_recalculate(), OmErrC_ok);
    for (int i = 0; i < copy.get_nentries(); ++i) {
        EXPECT_EQ(copy.get_entry_index(i)->get_plan().get_predicted().size(), 0);
    }
    EXPECT_FALSE(copy.needs_calendar_populate());
}

TEST_F(RecalcMgrTest, AStopAnywhereInThePassEndsItAndKeepsNothing)
{
    // The clock stands for the pass's progress: the stop is asked for at
    // its n-th reading, from the start of the pass to its end.
    const std::int64_t micro = pdate(2027, 1, 4, 9).get_time_t() * 1000000LL;
    std::atomic<int> reads{0};
    std::atomic<int> stopAt{-1};
    std::atomic<Zizev*> stopping{nullptr};
    OmDateUtils::set_clock([&] {
        if (++reads == stopAt.load()) {
            stopping.load()->mark_stop();
        }
        return micro;
    });
    start_paused();
    const auto hand_over = [this] {
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    };
    hand_over();
    Zizev never;
    stopping = &never;
    reads = 0;
    ASSERT_EQ(live->get_recalcmgr().background_recalculate(never), OmErrC_ok);
    const int whole = reads.load();
    ASSERT_GT(whole, 50);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_EQ(predicted_entries(), tasks);
    const std::uint64_t loaded = TimeAllocator::digest(*live);
    const std::string plans = plans_of(*live);

    for (int part = 1; part < 20; ++part) {
        const int at = whole * part / 20;
        SCOPED_TRACE("stop at reading " + std::to_string(at) + " of " + std::to_string(whole));
        hand_over();
        Zizev stopped;
        stopping = &stopped;
        reads = 0;
        stopAt = at;
        ASSERT_EQ(live->get_recalcmgr().background_recalculate(stopped), OmErrC_ok);
        stopAt = -1;
        // Promptly: at most a tenth of the pass's work once asked.
        EXPECT_LE(reads.load() - at, whole / 10);
        EXPECT_FALSE(live->get_recalcmgr().has_background());
        EXPECT_NE(live->get_recalc_state(), 2);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        EXPECT_EQ(TimeAllocator::digest(*live), loaded);
        EXPECT_EQ(plans_of(*live), plans);
    }
}

TEST_F(RecalcMgrTest, TakingTheCopysPlansEqualsCopyingThem)
{
    // Children with a due date that cannot be met, so problem dates travel
    // too, and an appointment in the way.
    const int who = live->get_resource_by_index(0)->get_id();
    RirizEntry* parent = add_entry(*live, nullptr, 'T', "parent");
    for (int i = 0; i < 3; ++i) {
        RirizEntry* child = add_entry(*live, parent, 'T', "child " + std::to_string(i));
        child->edit_props().set_resource_orig(who);
        child->edit_due().set_duration_orig(hours(6));
        child->edit_due().set_due_orig(pdate(2027, 1, 5, 12));
    }
    RirizEntry* meeting = add_entry(*live, nullptr, 'A', "meeting");
    meeting->edit_props().set_resource_orig(who);
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 12)));
    // Links into and out of the parent, and a weekly task, so the derived
    // dependency lists and the repeat slots travel as well.
    parent->get_child_no(2)->edit_depend().add_depend(parent->get_child_no(0)->get_id());
    RirizEntry* weekly = add_entry(*live, nullptr, 'T', "weekly");
    weekly->edit_props().set_resource_orig(who);
    weekly->edit_due().set_duration_orig(hours(2));
    weekly->edit_due().set_due_orig(pdate(2027, 1, 6, 17));
    weekly->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    weekly->edit_repeat().set_interval(7);
    weekly->edit_depend().add_depend(parent->get_id());
    std::ostringstream text;
    ASSERT_EQ(live->write(text, 0, true, "", -1), OmErrC_ok) << last_raised().text;
    const auto read = [&text](bool recalculated) {
        auto p = std::make_unique<Zizev>();
        p->set_background_copy(true);
        std::istringstream in(text.str());
        EXPECT_EQ(p->read(in, false, true), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(p->initialise(true), OmErrC_ok) << last_raised().text;
        if (recalculated) {
            p->force_recalculate(true, true, true, true);
            EXPECT_EQ(p->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        }
        return p;
    };
    const std::unique_ptr<Zizev> copied = read(false);
    const std::unique_ptr<Zizev> taken = read(false);
    const std::unique_ptr<Zizev> first = read(true);
    const std::unique_ptr<Zizev> second = read(true);
    const std::unique_ptr<Zizev> unloaded = read(false);
    ASSERT_EQ(plans_of(*first), plans_of(*second));
    for (int i = 0; i < copied->get_nentries(); ++i) {
        ASSERT_EQ(copied->get_entry_index(i)->load_predicted(*first, INT64_MAX), OmErrC_ok);
        ASSERT_EQ(taken->get_entry_index(i)->take_predicted(*second, INT64_MAX), OmErrC_ok);
    }
    const std::string plans = plans_of(*copied);
    EXPECT_EQ(plans_of(*taken), plans);
    EXPECT_NE(plans.find("problem"), std::string::npos) << plans;
    EXPECT_EQ(TimeAllocator::digest(*taken), TimeAllocator::digest(*first));
    // The dependency lists and repeat slots come out the same too, and the
    // load changed some of them.
    bool depends = false;
    bool repeats = false;
    for_each_entry(*copied, [&](const RirizEntry* e) {
        SCOPED_TRACE(e->get_summary());
        const RirizEntry* t = taken->get_entry_id(e->get_id());
        const RirizEntry* u = unloaded->get_entry_id(e->get_id());
        ASSERT_TRUE(t != nullptr && u != nullptr);
        EXPECT_EQ(t->get_depend(), e->get_depend());
        EXPECT_TRUE(t->get_repeat().same_state(e->get_repeat()));
        depends = depends || u->get_depend() != e->get_depend();
        repeats = repeats || !u->get_repeat().same_state(e->get_repeat());
    });
    EXPECT_TRUE(depends);
    EXPECT_TRUE(repeats);
}

// A result is loaded into a tree that moved since its text was written:
// entries moved under other parents or to the top, removed and added, in
// random projects. Each entry takes the plan of the copy's entry with its id
// (found where it stood or by its id), an entry the copy lacks keeps none,
// whether the plans are copied or moved.
TEST_F(RecalcMgrTest, ALoadFindsEachEntrysPlanWhereverTheTreeMoved)
{
    std::mt19937 random(4040);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    // Every entry of the tree, parents first.
    const auto all = [](const Zizev& p) {
        std::vector<RirizEntry*> out;
        for (int i = 0; i < p.get_nentries(); ++i) {
            out.push_back(p.get_entry_index(i));
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            for (int c = 0; c < out[i]->get_nchildren(); ++c) {
                out.push_back(out[i]->get_child_no(c));
            }
        }
        return out;
    };
    // What a load gives an entry: its predictions and repeat slots (its
    // first plan time also reads its own times, which differ from the
    // copy's).
    const auto plan_of = [](const RirizEntry& e) {
        std::ostringstream out;
        const EntryPlan& plan = e.get_plan();
        for (int i = 0; i < plan.get_predicted().size(); ++i) {
            const OmDateSetEntry& slot = plan.get_predicted()[i];
            out << ' ' << slot.m_date.m_start.get_time_t() << '-' << slot.m_date.m_end.get_time_t()
                << '/' << slot.m_id;
        }
        out << " must " << plan.get_muststart().get_time_t() << " planned "
            << plan.get_plannedstart().get_time_t() << " start "
            << plan.get_predstart().calc.get_time_t() << " due "
            << plan.get_preddue().calc.get_time_t();
        for (const OmDate& d : plan.get_problem_dates()) {
            out << " problem " << d.get_time_t();
        }
        for (const OmDateSlot& slot : e.get_repeat().get_slots()) {
            out << " slot " << slot.m_start.get_time_t();
        }
        return out.str();
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto project = open_project();
        project->edit_settings().set_lookahead("4 weeks");
        const int person = project->get_resource_by_index(0)->get_id();
        std::vector<RirizEntry*> made;
        for (int i = 0; i < 40; ++i) {
            RirizEntry* parent = made.empty() || pick(3) == 0 ? nullptr : made[pick(made.size())];
            if (parent != nullptr && parent->get_entrytype() != 'T') {
                parent = nullptr;
            }
            RirizEntry* e =
                add_entry(*project, parent, pick(5) == 0 ? 'A' : 'T', "entry " + std::to_string(i));
            e->edit_props().set_resource_orig(person);
            if (e->get_entrytype() == 'A') {
                e->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 5 + pick(10), 9 + pick(6)),
                                                         pdate(2027, 1, 5 + pick(10), 16)));
            } else {
                e->edit_due().set_duration_orig(hours(1 + pick(6)));
                e->edit_due().set_due_orig(pdate(2027, 1, 6 + pick(14), 17));
            }
            made.push_back(e);
        }
        std::ostringstream text;
        ASSERT_EQ(project->write(text, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        const auto recalculated = [&text] {
            auto copy = std::make_unique<Zizev>();
            copy->set_background_copy(true);
            std::istringstream in(text.str());
            EXPECT_EQ(copy->read(in, false, true), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(copy->initialise(true), OmErrC_ok) << last_raised().text;
            copy->force_recalculate(true, true, true, true);
            EXPECT_EQ(copy->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
            return copy;
        };
        const std::unique_ptr<Zizev> copied = recalculated();
        const std::unique_ptr<Zizev> taken = recalculated();
        std::map<int, std::string> expected;
        for (const RirizEntry* e : all(*copied)) {
            expected[e->get_id()] = plan_of(*e);
        }
        // The tree moves before the result comes back.
        for (int step = 0; step < 12; ++step) {
            const std::vector<RirizEntry*> now = all(*project);
            RirizEntry* e = now[static_cast<std::size_t>(pick(static_cast<int>(now.size())))];
            switch (pick(4)) {
            case 0: {
                RirizEntry* to = now[static_cast<std::size_t>(pick(static_cast<int>(now.size())))];
                bool inside = false;
                for (const RirizEntry* up = to; up != nullptr;
                     up = project->get_entry_id(up->get_parent_id())) {
                    inside = inside || up == e;
                }
                if (!inside && to->get_entrytype() == 'T') {
                    ASSERT_EQ(project->move_object(e, to, ZaZorad::C_EntryTag), OmErrC_ok)
                        << last_raised().text;
                }
                break;
            }
            case 1:
                if (e->get_parent_id() > 0) {
                    ASSERT_EQ(project->move_object(e, project.get(), ZaZorad::C_EntryTag),
                              OmErrC_ok)
                        << last_raised().text;
                }
                break;
            case 2:
                ASSERT_EQ(project->delete_object(e->get_id(), ""), OmErrC_ok) << last_raised().text;
                break;
            default:
                add_entry(*project, pick(2) == 0 ? nullptr : e, 'T', "added");
                break;
            }
        }
        std::ostringstream moved;
        ASSERT_EQ(project->write(moved, 0, true, "", -1), OmErrC_ok);
        Zizev twin;
        std::istringstream in(moved.str());
        ASSERT_EQ(twin.read(in, false, true), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(twin.initialise(true), OmErrC_ok) << last_raised().text;
        for (int i = 0; i < project->get_nentries(); ++i) {
            ASSERT_EQ(project->get_entry_index(i)->load_predicted(*copied, INT64_MAX), OmErrC_ok);
            ASSERT_EQ(twin.get_entry_index(i)->take_predicted(*taken, INT64_MAX), OmErrC_ok);
        }
        int found = 0;
        for (const Zizev* loaded :
             {static_cast<const Zizev*>(project.get()), static_cast<const Zizev*>(&twin)}) {
            for (const RirizEntry* e : all(*loaded)) {
                SCOPED_TRACE("entry " + std::to_string(e->get_id()));
                const auto want = expected.find(e->get_id());
                if (want == expected.end()) {
                    EXPECT_EQ(e->get_plan().get_predicted().size(), 0);
                } else {
                    EXPECT_EQ(plan_of(*e), want->second);
                    found += e->get_plan().get_predicted().size() > 0 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(found, 10);
    }
}

// A copy handed over while the thread works on the one before: the older
// result is dropped for it, and its own result is kept, with no pass asked
// for in between (a drop that marked the time-slot checker made the next
// result look stale too, so nothing came back until the window's next
// pass). A result dropped for a change of the tree alone asks the next
// pass to hand over again.
TEST_F(RecalcMgrTest, ACopyHandedOverWhileAPassRunsIsKept)
{
    // Enough work that the first pass is still running when the second
    // copy comes.
    const int who = live->get_resource_by_index(0)->get_id();
    for (int i = 0; i < 400; ++i) {
        RirizEntry* e = add_entry(*live, nullptr, 'T', "more " + std::to_string(i));
        e->edit_props().set_resource_orig(who);
        e->edit_due().set_duration_orig(hours(1 + i % 5));
    }
    ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
    RecalculateMgr& mgr = live->get_recalcmgr();
    const auto wait_for = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_TRUE(wait_for([&] { return live->get_recalc_state() == 2 || mgr.has_background(); }));
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_TRUE(wait_for([&] { return mgr.has_background(); })) << "the second copy's result";
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_FALSE(mgr.has_background());
    ASSERT_TRUE(wait_for([&] { return live->get_recalc_state() != 2 && !mgr.has_waiting_text(); }));

    // A task added while the copy is out: that result is dropped, and the
    // next pass here hands the project over again by itself.
    live->pause_background(true);
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_TRUE(mgr.has_waiting_text());
    RirizEntry* added = add_entry(*live, nullptr, 'T', "added");
    added->edit_props().set_resource_orig(who);
    added->edit_due().set_duration_orig(hours(2));
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(mgr.has_background()) << "a result of the tree before the task was added";
    EXPECT_FALSE(mgr.has_waiting_text());
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_TRUE(mgr.has_waiting_text()) << "handed over again without being asked";
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(mgr.has_background());
    ASSERT_EQ(live->stop_recalc_thread(), OmErrC_ok);
}

// A copy written a slice at a time between events holds the project as it
// is when the last slice is written: what changes between two slices, an
// edit, an added task or an edit left open and then undone, is in the text
// the thread gets, which is the text of a whole write at that moment.
TEST_F(RecalcMgrTest, ACopyWrittenInSlicesHoldsTheProjectAsTheLastSliceFindsIt)
{
    const int who = live->get_resource_by_index(0)->get_id();
    for (int i = 0; i < 40; ++i) {
        RirizEntry* e = add_entry(*live, nullptr, 'T', "more " + std::to_string(i));
        e->edit_props().set_resource_orig(who);
        e->edit_due().set_duration_orig(hours(1 + i % 3));
    }
    start_paused();
    RecalculateMgr& mgr = live->get_recalcmgr();
    const auto whole = [this] {
        std::string text;
        OmTextSink sink(text);
        std::ostream out(&sink);
        EXPECT_EQ(live->write(out, 0, false, "", -1), OmErrC_ok);
        return text;
    };
    struct Case {
        const char* between;
        std::function<void(Zizev&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Zizev&) {}},
        {"edits",
         [](Zizev& p) {
             // Records written by now and records not yet written.
             for (const int i : {1, p.get_nobjects() - 1}) {
                 OmDBObject* o = p.get_object_by_index(i);
                 o->set_var_value("note", "edited between slices", false);
                 o->mark_changed("test", true);
             }
         }},
        {"a task added", [](Zizev& p) { add_entry(p, nullptr, 'T', "added between slices"); }},
        {"an edit left open, then undone",
         [](Zizev& p) {
             RirizEntry* e = p.get_entry_index(1);
             ASSERT_EQ(p.edit_object(e->get_id(), false, -1), OmErrC_ok);
             e->set_summary("typed, then cancelled");
             // Slices come while the editor is open: none of them may write.
             const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
             while (std::chrono::steady_clock::now() < until) {
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
             }
             EXPECT_TRUE(p.get_recalcmgr().hand_over_in_progress());
             ASSERT_EQ(p.revert_object(e->get_id()), OmErrC_ok);
         }},
    };
    mgr.set_hand_over_slice(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        ASSERT_TRUE(mgr.hand_over_in_progress()) << "a few records a slice";
        // Until the copy is whole, the one before it is what waits.
        const std::string before = mgr.get_waiting_text();
        // A few slices on, the first tasks are written.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(mgr.hand_over_in_progress());
        c.change(*live);
        EXPECT_EQ(mgr.get_waiting_text(), before);
        ASSERT_TRUE(omtest::wait_until([&] { return !mgr.hand_over_in_progress(); }));
        ASSERT_TRUE(mgr.has_waiting_text());
        EXPECT_EQ(mgr.get_waiting_text(), whole());
    }
    // The copy so written plans as the pass in place does.
    const std::uint64_t expected = in_place_digest();
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(TimeAllocator::digest(*live), expected);
    // A full pass in place is newer than a copy still being written.
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_TRUE(mgr.hand_over_in_progress());
    live->force_recalculate(true, true, true, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_FALSE(mgr.hand_over_in_progress());
}

// A copy written in slices hands its text over in the turn of its last
// slice and works out the live project's available time in a turn of its
// own after it: a meeting added while the copy is written is out of the
// person's time once that turn has run, not in the hand-over's.
TEST_F(RecalcMgrTest, ACopyInSlicesWorksOutTheAvailableTimeInATurnOfItsOwn)
{
    start_paused();
    RecalculateMgr& mgr = live->get_recalcmgr();
    const int who = live->get_resource_by_index(0)->get_id();
    live->force_recalculate(true, true, true, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
    const OmDateSlot tuesday(pdate(2027, 1, 5), pdate(2027, 1, 6));
    const OmDuration before = live->get_avail_time(tuesday, who);
    ASSERT_GT(before.get_seconds(), 3600) << "no working time on Tuesday";
    mgr.set_hand_over_slice(1);
    live->force_recalculate(false, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(mgr.hand_over_in_progress());
    // Added while the copy is being written, which begins again with it.
    RirizEntry* meeting = add_entry(*live, nullptr, 'A', "meeting");
    meeting->edit_props().set_resource_orig(who);
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 5, 10), pdate(2027, 1, 5, 11)));
    meeting->mark_changed(OM_CHANGELOC, true);
    // What each event found at its start, so that what one did is seen
    // apart from the next.
    struct Step {
        bool waiting;
        std::int64_t avail;
    };
    std::vector<Step> steps;
    struct Look : QObject {
        std::function<void()> look;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Timer || e->type() == QEvent::MetaCall) {
                look();
            }
            return false;
        }
    } watch;
    watch.look = [&] {
        steps.push_back({mgr.has_waiting_text(), live->get_avail_time(tuesday, who).get_seconds()});
    };
    qApp->installEventFilter(&watch);
    const bool ended = omtest::wait_until([&] { return !mgr.hand_over_in_progress(); });
    watch.look();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(mgr.has_waiting_text());
    std::size_t handed = 0;
    while (handed < steps.size() && !steps[handed].waiting) {
        ++handed;
    }
    ASSERT_LT(handed, steps.size());
    EXPECT_EQ(steps[handed].avail, before.get_seconds())
        << "the turn that handed the text over worked out the available time";
    EXPECT_EQ(steps.back().avail, before.get_seconds() - 3600);
}

// Loading a plan takes what the copy's phases worked out from it, and runs no
// phases here, only while nothing the phases read moved since the copy was
// made: no edit, no work session, and the clock in the minute the copy's
// phases saw (not a second past a minute's first, at which a date just
// reached is not yet "before now"). Otherwise the phases run here as before.
// Either way the plan is the plan of a full pass in place.
TEST_F(RecalcMgrTest, ALoadedPlanSparesThePhasesOnlyWhileNothingTheyReadMoved)
{
    struct Case {
        const char* meanwhile;
        OmDate copyClock;
        OmDate loadClock;
        std::function<void(Zizev&)> change;
        bool spared;
    };
    const int who = live->get_resource_by_index(0)->get_id();
    const Case cases[] = {
        {"nothing", pdate(2027, 1, 4, 9, 0), pdate(2027, 1, 4, 9, 0), nullptr, true},
        {"seconds in one minute", pdate(2027, 1, 4, 9, 0) + OmDuration(1),
         pdate(2027, 1, 4, 9, 0) + OmDuration(59), nullptr, true},
        {"a minute's first second, then the next", pdate(2027, 1, 4, 9, 0),
         pdate(2027, 1, 4, 9, 0) + OmDuration(1), nullptr, false},
        {"the next minute", pdate(2027, 1, 4, 9, 0) + OmDuration(30), pdate(2027, 1, 4, 9, 1),
         nullptr, false},
        {"an edit", pdate(2027, 1, 4, 9, 0), pdate(2027, 1, 4, 9, 0),
         [](Zizev& p) {
             RirizEntry* e = p.get_entry_index(0);
             e->set_summary("edited while the copy was out");
             e->mark_changed("test", true);
         },
         false},
        {"a work session", pdate(2027, 1, 4, 9, 0), pdate(2027, 1, 4, 9, 0),
         [who](Zizev& p) {
             ASSERT_EQ(p.start_session(p.get_entry_index(1)->get_id(), who), OmErrC_ok);
         },
         false},
    };
    start_paused();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        set_now(c.copyClock);
        // The plan as the copy makes it, at its clock.
        const std::uint64_t expected = in_place_digest();
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        ASSERT_TRUE(live->get_recalcmgr().has_waiting_text());
        ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(live->get_recalcmgr().has_background());
        if (c.change) {
            c.change(*live);
        }
        set_now(c.loadClock);
        const int passes = Zizev::get_pass_number();
        const int loaded = live->get_recalc_count();
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        EXPECT_EQ(live->get_recalc_count(), loaded + 1);
        EXPECT_EQ(Zizev::get_pass_number() == passes, c.spared);
        if (c.change == nullptr) {
            EXPECT_EQ(TimeAllocator::digest(*live), expected);
        }
        if (live->get_current_session() != nullptr) {
            ASSERT_EQ(live->stop_session(), OmErrC_ok);
        }
    }
}

// An ordinary pass that finds nothing changed since the last one leaves
// the phases' results standing (the pass number, counted by every run of
// the phases, stays); a change of what they are worked out from runs them.
TEST_F(RecalcMgrTest, AnOrdinaryPassWithNothingChangedLeavesThePhasesStanding)
{
    const OmDate ten = pdate(2027, 1, 4, 10);
    set_now(ten + OmDuration(10));
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_EQ(live->get_recalc_count(), 1);
    RirizEntry* task = live->get_entry_index(0);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool runs;
    };
    // A plan run in place (no thread here) is a change of its own: the
    // pass after it works from the new plan.
    const Case cases[] = {
        {"after the first plan", [] {}, true},
        {"nothing", [] {}, false},
        {"a task's work",
         [&] {
             task->edit_due().set_duration_orig(hours(7));
             task->mark_changed("test", true);
         },
         true},
        {"after the edit's plan", [] {}, true},
        {"nothing again", [] {}, false},
        {"the clock within the minute", [&] { set_now(ten + OmDuration(50)); }, false},
        {"the next minute", [&] { set_now(ten + OmDuration(61)); }, true},
        {"a finding of the checker",
         [&] {
             live->edit_checker().record_error(*task, OmErrC_WaitsBeyondPlan, "Not Planned",
                                               "test");
         },
         true},
        {"a plan run in place", [&] { live->force_recalculate(false, true, true, true); }, true},
        {"after the plan", [] {}, true},
        {"the settings", [&] { live->edit_settings().set_plandays(3); }, true},
        {"a full level", [] {}, true},
        {"nothing at the end", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        const int before = Zizev::get_pass_number();
        const bool all = std::string(c.what) == "a full level";
        ASSERT_EQ(live->recalculate(all ? OmDatabase::E_RecalcAll : OmDatabase::E_RecalcChanges),
                  OmErrC_ok);
        EXPECT_EQ(Zizev::get_pass_number() != before, c.runs) << c.what;
    }

    // What the phases work out from the clock follows it: the task due at
    // 17:00 is overdue once the clock passes that, with nothing else changed.
    const OmDate due = task->get_due().get_due_calc();
    ASSERT_TRUE(due.is_ok());
    set_now(due - OmDuration(30));
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    const double before = task->get_priority().get_calc_priority();
    EXPECT_LT(before, EntryPriority::C_PriorityDue);
    set_now(due + OmDuration(5));
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_GE(task->get_priority().get_calc_priority(), EntryPriority::C_PriorityDue);
}

TEST_F(RecalcMgrTest, TheThreadHandsItsResultBack)
{
    const std::uint64_t expected = in_place_digest();
    ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // Waits for the completion flag the thread sets, as the window's timer does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool done = false;
    while (!(done = live->recalc_complete()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(live->get_recalc_count(), 1);
    EXPECT_EQ(TimeAllocator::digest(*live), expected);
    ASSERT_EQ(live->stop_recalc_thread(), OmErrC_ok);
}
} // namespace
