// An edit committed through the edit transaction runs the phases once: the
// commit's own pass works from the entry as committed, and the window's
// pass after it stands. For every kind of edit the project is left as the
// commit followed by a second run of the phases (the commit's mark taken
// as a change) leaves it. An editor's commit whose pass runs in parts in
// later turns leaves what the whole pass in the commit leaves.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/dateset/omdateset.h"
#include "bench/projectgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The tasks and groups an edit picks from, by id; the same in both copies.
struct Picks {
    std::vector<int> open;   // open tasks without children
    std::vector<int> groups; // entries with children
    int person = -1;         // a resource other than the first task's
};

struct EditCase {
    const char* name;
    // Changes the entry under edit (the editor's own mark follows).
    std::function<void(Zizev&, RirizEntry&, const Picks&)> change;
    // Which task: an index into the open tasks.
    std::size_t task;
    // Whether the editor changed and marked the entry.
    bool marked = true;
    // Whether the edit trigger of the entry changes it after the pass.
    bool trigger = false;
};

class EditPassTest : public PlannerFixture
{
protected:
    // A generated project (the same shape always gives the same one) with
    // its plan worked out in place, then with its recalculation thread
    // started and paused, as the window has it while the user edits: a full
    // pass due is handed to the thread, not run in the edit's pass.
    static std::unique_ptr<Zizev> planned(const ProjectShape& shape)
    {
        GeneratedProject g = ProjectGenerator(shape).build();
        g.project->edit_calendar() = g.calendar;
        Zizev& p = *g.project;
        p.force_recalculate(true, true, true, true);
        EXPECT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(p.start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
        p.pause_background(true);
        EXPECT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
        return std::move(g.project);
    }
    // The same generated project twice, planned alike: the pass in the
    // commit runs on the first, the one under test on the second.
    void plan_both(int openTasks, int resources)
    {
        ProjectShape shape;
        shape.open_tasks = openTasks;
        shape.resources = resources;
        shape.lookahead = "6 months";
        shape.entered_dates = true;
        m_before = planned(shape);
        m_after = planned(shape);
    }
    void TearDown() override
    {
        for (Zizev* p : {m_before.get(), m_after.get()}) {
            if (p != nullptr) {
                p->stop_recalc_thread();
            }
        }
        m_before.reset();
        m_after.reset();
        PlannerFixture::TearDown();
    }
    std::unique_ptr<Zizev> m_before;
    std::unique_ptr<Zizev> m_after;
    static Picks picks(const Zizev& p)
    {
        Picks out;
        std::vector<const RirizEntry*> work;
        for (int i = p.get_nentries() - 1; i >= 0; --i) {
            work.push_back(p.get_entry_index(i));
        }
        while (!work.empty()) {
            const RirizEntry* e = work.back();
            work.pop_back();
            if (e->get_nchildren() > 0) {
                out.groups.push_back(e->get_id());
            } else if (e->get_entrytype() == 'T' && !e->is_complete()) {
                out.open.push_back(e->get_id());
            }
            for (int c = e->get_nchildren() - 1; c >= 0; --c) {
                work.push_back(e->get_child_no(c));
            }
        }
        out.person = p.get_resource_by_index(p.get_nresources() - 1)->get_id();
        return out;
    }
    // The commit as it ran before its mark counted as seen: the same steps.
    static void commit_marked_as_change(Zizev& p, int id)
    {
        OmDBObject* object = p.get_object_by_id(id);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->update_vars(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(p.update_vars(id, true), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(object->run_trigger_script(OmDBObject::C_EditTrigger), OmErrC_ok)
            << last_raised().text;
        ASSERT_EQ(object->commit(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(p.complete_operation("Edit Entry"), OmErrC_ok) << last_raised().text;
    }
    static std::string state(const Zizev& p)
    {
        std::ostringstream text;
        EntryStateDigest::write(text, p, EntryStateDigest::E_WithoutStamps);
        return text.str();
    }
    static std::string first_difference(const std::string& a, const std::string& b)
    {
        std::istringstream x(a);
        std::istringstream y(b);
        std::string l;
        std::string r;
        while (true) {
            const bool more = static_cast<bool>(std::getline(x, l));
            const bool other = static_cast<bool>(std::getline(y, r));
            if (!more && !other) {
                return "";
            }
            if (l != r || more != other) {
                return "\nold path: " + l + "\nnew path: " + r;
            }
        }
    }
};

OmDate day_ahead(int days, int hour)
{
    return OmDateUtils::start_day(OmDateUtils::now()) + OmDuration(days * 86400LL + hour * 3600LL);
}

const EditCase kEdits[] = {
    {"duration",
     [](Zizev&, RirizEntry& e, const Picks&) { e.edit_due().set_duration_orig(hours(7)); }, 0},
    {"due date",
     [](Zizev&, RirizEntry& e, const Picks&) { e.edit_due().set_due_orig(day_ahead(3, 17)); }, 1},
    {"start-after date",
     [](Zizev&, RirizEntry& e, const Picks&) { e.edit_due().set_startafter_orig(day_ahead(9, 9)); },
     2},
    {"dates cleared",
     [](Zizev&, RirizEntry& e, const Picks&) {
         e.edit_due().set_due_orig(OmDate::C_Blank);
         e.edit_due().set_startafter_orig(OmDate::C_Blank);
     },
     3},
    {"priority", [](Zizev&, RirizEntry& e, const Picks&) { e.edit_priority().set_priority(95); },
     4},
    {"person",
     [](Zizev&, RirizEntry& e, const Picks& k) { e.edit_props().set_resource_orig(k.person); }, 5},
    {"time type",
     [](Zizev& p, RirizEntry& e, const Picks&) {
         e.edit_props().set_timetype_orig(
             p.get_timetype_by_index(p.get_ntimetypes() - 1)->get_id());
     },
     6},
    {"completion", [](Zizev&, RirizEntry& e, const Picks&) { e.set_completion(100.0, false); }, 7},
    {"half done", [](Zizev&, RirizEntry& e, const Picks&) { e.set_completion(50.0, false); }, 8},
    {"link to another task",
     [](Zizev&, RirizEntry& e, const Picks& k) {
         e.edit_depend().add_depend(k.open[k.open.size() / 2]);
     },
     9},
    {"link to a group",
     [](Zizev&, RirizEntry& e, const Picks& k) { e.edit_depend().add_depend(k.groups.back()); },
     10},
    {"title", [](Zizev&, RirizEntry& e, const Picks&) { e.set_summary("Edited title"); }, 11},
    {"type, a task made an appointment",
     [](Zizev&, RirizEntry& e, const Picks&) {
         e.set_entrytype('A');
         e.edit_etime().set_orig_date(OmDateSlot(day_ahead(2, 10), day_ahead(2, 12)));
     },
     12},
    {"repeating weekly",
     [](Zizev&, RirizEntry& e, const Picks&) {
         OmDateRepeat& rule = e.edit_repeat();
         rule.set_type(OmDateRepeat::Repeat_Days);
         rule.set_interval(7);
     },
     13},
    {"a fixed plan moved in",
     [](Zizev&, RirizEntry& e, const Picks& k) {
         e.edit_plan().edit_planned().add(OmDateSlot(day_ahead(1, 9), day_ahead(1, 11)), k.person);
     },
     14},
    // The commit's pass finds nothing changed and stands: the commit's mark
    // is then taken as a change, as a change the editor did not mark would
    // show only by it.
    {"OK with nothing changed", [](Zizev&, RirizEntry&, const Picks&) {}, 15, false},
    {"an edit trigger that changes the entry",
     [](Zizev&, RirizEntry& e, const Picks&) { e.edit_due().set_duration_orig(hours(5)); }, 16,
     true, true},
};

TEST_F(EditPassTest, AnEditRunsThePhasesOnceAndLeavesWhatASecondRunLeaves)
{
    // The old path on one project, the new one on the other; each edit on
    // both.
    plan_both(300, 4);
    Zizev* before = m_before.get();
    Zizev* after = m_after.get();
    ASSERT_EQ(state(*before), state(*after));
    const Picks k = picks(*after);
    ASSERT_GT(k.open.size(), 20u);
    ASSERT_FALSE(k.groups.empty());
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        const int id = k.open[c.task * 3];
        const int pass = Zizev::get_pass_number();
        const auto edit = [&](Zizev& p) {
            RirizEntry* e = p.get_entry_id(id);
            ASSERT_NE(e, nullptr);
            if (c.trigger) {
                e->add_var(new OmVariable("Reviewed", "no", true));
                e->add_script(new OmDBScript("on_edit", "OmSet('Reviewed', 'yes');", ""));
                // The window's pass after it, ended before the user edits.
                ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
                ASSERT_EQ(p.finish_pass_parts(), OmErrC_ok);
            }
            // Both paths see the same pass numbers, which spread the full
            // recalculation of unchanged entries.
            Zizev::set_pass_number(pass);
            ASSERT_EQ(p.edit_object(id, false, -1), OmErrC_ok) << last_raised().text;
            const long stamp = e->get_last_update();
            c.change(p, *e, k);
            if (c.marked) {
                e->mark_changed(OM_CHANGELOC, true);
            } else {
                ASSERT_EQ(e->get_last_update(), stamp) << "the edit opened with a mark";
            }
        };
        edit(*before);
        commit_marked_as_change(*before, id);
        const std::uint64_t beforeWrites = before->get_pass_writes();
        ASSERT_EQ(before->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        // The old path ran the phases again in the window's pass.
        EXPECT_EQ(before->get_pass_writes(), beforeWrites + 1);

        edit(*after);
        const std::uint64_t afterWrites = after->get_pass_writes();
        ASSERT_EQ(after->commit_object(id, "Edit Entry"), OmErrC_ok) << last_raised().text;
        const std::uint64_t committedWrites = after->get_pass_writes();
        ASSERT_EQ(after->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        if (c.trigger) {
            ASSERT_EQ(after->get_entry_id(id)->get_var_value("Reviewed", false), "yes");
        }
        const bool once = c.marked && !c.trigger;
        EXPECT_EQ(committedWrites, afterWrites + (c.marked ? 1 : 0))
            << "the commit's pass ran the phases over a marked change";
        EXPECT_EQ(after->get_pass_writes(), committedWrites + (once ? 0 : 1))
            << (once ? "the window's pass ran the phases again"
                     : "the window's pass stood on a change after the commit's pass");
        const std::string expected = state(*before);
        const std::string actual = state(*after);
        EXPECT_EQ(EntryStateDigest::of(*before, EntryStateDigest::E_WithoutStamps),
                  EntryStateDigest::of(*after, EntryStateDigest::E_WithoutStamps))
            << first_difference(expected, actual);
        // And the plan a full pass works out from either is the same.
        EXPECT_EQ(OmInPlaceDigest::of(*before), OmInPlaceDigest::of(*after));
        // A later pass finds nothing to do in either.
        const std::uint64_t settled = after->get_pass_writes();
        ASSERT_EQ(after->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        EXPECT_EQ(after->get_pass_writes(), settled);
    }
}

// Runs the parts of the pass under way to its end: how many there were.
int run_parts(Zizev& p)
{
    int parts = 0;
    bool done = false;
    while (!done && parts < 100) {
        int waitMs = 0;
        EXPECT_EQ(p.run_pass_part(done, waitMs), OmErrC_ok);
        EXPECT_EQ(waitMs, 0);
        ++parts;
    }
    return parts;
}

TEST_F(EditPassTest, AnEditorsPassInPartsLeavesWhatThePassInTheCommitLeaves)
{
    plan_both(300, 4);
    Zizev* before = m_before.get();
    Zizev* after = m_after.get();
    after->set_parts_driven(true, 0);
    const Picks k = picks(*after);
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        const int id = k.open[c.task * 3 + 1];
        const int pass = Zizev::get_pass_number();
        const auto edit = [&](Zizev& p) {
            RirizEntry* e = p.get_entry_id(id);
            ASSERT_NE(e, nullptr);
            if (c.trigger) {
                e->add_var(new OmVariable("Reviewed", "no", true));
                e->add_script(new OmDBScript("on_edit", "OmSet('Reviewed', 'yes');", ""));
                // The window's pass after it, ended before the user edits.
                ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
                ASSERT_EQ(p.finish_pass_parts(), OmErrC_ok);
            }
            Zizev::set_pass_number(pass);
            ASSERT_EQ(p.edit_object(id, false, -1), OmErrC_ok) << last_raised().text;
            c.change(p, *e, k);
            if (c.marked) {
                e->mark_changed(OM_CHANGELOC, true);
            }
        };
        // The pass in the commit, then the window's; the editor set its
        // times again before each commit, and now confirms them.
        edit(*before);
        before->get_entry_id(id)->edit_etime().set_orig_date(
            before->get_entry_id(id)->get_etime().get_orig_date());
        ASSERT_EQ(before->commit_object(id, "Edit Entry"), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(before->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);

        edit(*after);
        after->get_entry_id(id)->edit_etime().confirm_orig_date(
            after->get_entry_id(id)->get_etime().get_orig_date());
        const std::uint64_t writes = after->get_pass_writes();
        after->pass_commit_in_parts(id);
        ASSERT_EQ(after->commit_object(id, "Edit Entry"), OmErrC_ok) << last_raised().text;
        after->pass_commit_in_parts(-1);
        if (c.trigger) {
            // The trigger's script must find the pass done: it stays in the
            // commit.
            EXPECT_FALSE(after->pass_in_parts());
            EXPECT_EQ(after->get_pass_writes(), writes + 1);
            ASSERT_EQ(after->get_entry_id(id)->get_var_value("Reviewed", false), "yes");
            // The window's pass after the trigger's change, in its parts.
            ASSERT_EQ(after->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
            ASSERT_EQ(after->finish_pass_parts(), OmErrC_ok);
        } else {
            ASSERT_TRUE(after->pass_in_parts());
            EXPECT_EQ(after->get_pass_writes(), writes) << "the commit ran the phases";
            EXPECT_EQ(run_parts(*after), Zizev::C_PassParts);
            EXPECT_FALSE(after->pass_in_parts());
            EXPECT_EQ(after->get_pass_writes(), writes + 1);
        }
        const std::string expected = state(*before);
        const std::string actual = state(*after);
        EXPECT_EQ(EntryStateDigest::of(*before, EntryStateDigest::E_WithoutStamps),
                  EntryStateDigest::of(*after, EntryStateDigest::E_WithoutStamps))
            << first_difference(expected, actual);
        EXPECT_EQ(OmInPlaceDigest::of(*before), OmInPlaceDigest::of(*after));
        // The window's update after the parts finds nothing to do.
        const std::uint64_t settled = after->get_pass_writes();
        ASSERT_EQ(after->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        EXPECT_EQ(after->get_pass_writes(), settled);
    }
}

// What comes between two parts: a change, an edit opened and undone, a
// pass asked for, or one asked for by a caller that needs its values at
// once. Each ends in what the passes in the commits leave.
TEST_F(EditPassTest, BetweenTwoPartsAChangeBeginsThePassAgainAndAPassFinishesIt)
{
    plan_both(200, 3);
    Zizev* before = m_before.get();
    Zizev* after = m_after.get();
    after->set_parts_driven(true, 0);
    const Picks k = picks(*after);
    struct Between {
        const char* name;
        int partsFirst;
        // What happens on the project after the first parts; `pass` runs
        // the rest of the pass as the case has it.
        std::function<void(Zizev&, bool inParts)> meanwhile;
        // The parts still to run after it: all of them when it began the
        // pass again.
        int partsLeft;
    };
    const int other = k.open[7];
    const Between cases[] = {
        {"another task changed without an editor", 3,
         [&](Zizev& p, bool) {
             RirizEntry* e = p.get_entry_id(other);
             e->edit_priority().set_priority(90);
             e->mark_changed(OM_CHANGELOC, true);
         },
         Zizev::C_PassParts},
        {"an edit opened and undone", 5,
         [&](Zizev& p, bool inParts) {
             ASSERT_EQ(p.edit_object(other, false, -1), OmErrC_ok);
             if (inParts) {
                 bool done = false;
                 int waitMs = 0;
                 ASSERT_EQ(p.run_pass_part(done, waitMs), OmErrC_ok);
                 EXPECT_FALSE(done);
                 EXPECT_GT(waitMs, 0) << "the parts ran on beside an open edit";
             }
             p.get_entry_id(other)->edit_due().set_duration_orig(hours(9));
             ASSERT_EQ(p.revert_object(other), OmErrC_ok);
         },
         Zizev::C_PassParts},
        // The parts under way are that pass: they go on where they were.
        {"a pass asked for", 2,
         [&](Zizev& p, bool inParts) {
             ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
             EXPECT_EQ(p.pass_in_parts(), inParts);
         },
         Zizev::C_PassParts - 2},
        {"a pass whose values are wanted at once", 4,
         [&](Zizev& p, bool) {
             ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
             ASSERT_EQ(p.finish_pass_parts(), OmErrC_ok);
             EXPECT_FALSE(p.pass_in_parts());
         },
         0},
    };
    int hoursNow = 2;
    for (const Between& c : cases) {
        SCOPED_TRACE(c.name);
        hoursNow += 1;
        const int id = k.open[2];
        const int pass = Zizev::get_pass_number();
        const auto edit = [&](Zizev& p) {
            Zizev::set_pass_number(pass);
            ASSERT_EQ(p.edit_object(id, false, -1), OmErrC_ok);
            RirizEntry* e = p.get_entry_id(id);
            e->edit_due().set_duration_orig(hours(hoursNow));
            e->mark_changed(OM_CHANGELOC, true);
        };
        edit(*before);
        ASSERT_EQ(before->commit_object(id, "Edit Entry"), OmErrC_ok);
        c.meanwhile(*before, false);
        ASSERT_EQ(before->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);

        edit(*after);
        after->pass_commit_in_parts(id);
        ASSERT_EQ(after->commit_object(id, "Edit Entry"), OmErrC_ok);
        after->pass_commit_in_parts(-1);
        for (int i = 0; i < c.partsFirst; ++i) {
            bool done = false;
            int waitMs = 0;
            ASSERT_EQ(after->run_pass_part(done, waitMs), OmErrC_ok);
            ASSERT_FALSE(done);
        }
        c.meanwhile(*after, true);
        EXPECT_EQ(after->pass_in_parts() ? run_parts(*after) : 0, c.partsLeft);
        ASSERT_EQ(after->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        const std::string expected = state(*before);
        const std::string actual = state(*after);
        EXPECT_EQ(EntryStateDigest::of(*before, EntryStateDigest::E_WithoutStamps),
                  EntryStateDigest::of(*after, EntryStateDigest::E_WithoutStamps))
            << first_difference(expected, actual);
        EXPECT_EQ(OmInPlaceDigest::of(*before), OmInPlaceDigest::of(*after));
    }
}

} // namespace
