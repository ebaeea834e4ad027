// The digest of every entry's state that builds and ways of running a pass
// are compared by: twins built alike digest alike without their change
// stamps, and an edit of any part, the base entry's pairs, the object's
// notices or the tree changes it.
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibGui/base/omnotifyitem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Both tests build their projects with twin(), which enters the data, runs the two passes and
// hands back a finished state, so what is digested is what the passes produced. The first test
// compares two separate builds, once without the stamps and once with them. The second takes the
// digest of one twin, applies a single edit from a table and digests the same project again, with
// no pass in between. It therefore shows that the stored values themselves are read, entered and
// worked-out ones alike.
class StateDigestTest : public PlannerFixture
{
protected:
    // A work package of two tasks, the second waiting for the first, and an
    // appointment, after a pass.
    struct Twin {
        // Must outlive any use of the three pointers below. Returning or moving a Twin moves only
        // this pointer, so the entries stay where they are and the raw pointers remain right.
        std::unique_ptr<Zizev> project;
        RirizEntry* first = nullptr;
        RirizEntry* second = nullptr;
        RirizEntry* meeting = nullptr;
    };
    static Twin twin()
    {
        Twin t{open_project()};
        Zizev& p = *t.project;
        RirizEntry* package = add_entry(p, nullptr, 'T', "package");
        t.first = add_entry(p, package, 'T', "first");
        t.second = add_entry(p, package, 'T', "second");
        t.meeting = add_entry(p, nullptr, 'A', "meeting");
        t.first->edit_due().set_duration_orig(hours(4));
        t.second->edit_due().set_duration_orig(hours(2));
        t.second->edit_due().set_due_orig(pdate(2027, 1, 8, 17));
        // The dependency is entered by id, so the first task has to exist before this line.
        t.second->edit_depend().add_depend(t.first->get_id());
        t.meeting->edit_etime().set_orig_date(
            OmDateSlot(pdate(2027, 1, 5, 10), pdate(2027, 1, 5, 11)));
        // The order and the calls must be the same for each twin. EXPECT is used because ASSERT
        // contains a plain return, which does not compile in a function that returns a value.
        EXPECT_EQ(p.calculate_dependencies(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(p.recalculate_entries(), OmErrC_ok) << last_raised().text;
        return t;
    }
    static std::uint64_t digest(const Twin& t)
    {
        return EntryStateDigest::of(*t.project, EntryStateDigest::E_WithoutStamps);
    }
};

TEST_F(StateDigestTest, TwinsDigestAlikeWithoutTheirStamps)
{
    const Twin a = twin();
    const Twin b = twin();
    EXPECT_EQ(digest(a), digest(b));
    // The stamps come from one counter: the second twin's are all later.
    EXPECT_NE(EntryStateDigest::of(*a.project), EntryStateDigest::of(*b.project));
}

TEST_F(StateDigestTest, AnEditOfAnyPartChangesTheDigest)
{
    struct Case {
        const char* what;
        std::function<void(Twin&)> edit;
    };
    // Some cases go through an edit call and others write a worked-out field directly, such as the
    // calculated due date. The full-pass case inverts the flag it finds, so it is a change
    // whatever the pass left there.
    const Case cases[] = {
        {"entry type", [](Twin& t) { t.first->set_entrytype('J'); }},
        {"title", [](Twin& t) { t.first->set_summary("renamed"); }},
        {"priority as entered", [](Twin& t) { t.first->set_priority(70); }},
        {"calculated due date", [](Twin& t) { t.first->due_pair().calc = pdate(2027, 2, 1, 17); }},
        {"source of a date", [](Twin& t) { t.second->start_pair().id = 12345; }},
        {"completion mode", [](Twin& t) { t.first->edit_due().set_autoprogress(1); }},
        {"report flag", [](Twin& t) { t.first->edit_props().set_report(true); }},
        {"a dependency", [](Twin& t) { t.meeting->edit_depend().add_depend(t.first->get_id()); }},
        {"held by a dependency", [](Twin& t) { t.first->edit_depend().set_activedepends(1); }},
        {"a fixed plan",
         [](Twin& t) {
             t.first->edit_plan().edit_planned().add(
                 OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 10)), -1);
         }},
        {"time spent",
         [](Twin& t) { t.first->edit_spent().add_session(pdate(2027, 1, 4, 8), hours(1), -1); }},
        {"commands", [](Twin& t) { t.first->edit_command().set_command("notes"); }},
        {"baseline", [](Twin& t) { t.second->save_baseline(true); }},
        {"repeat rule",
         [](Twin& t) {
             t.meeting->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
             t.meeting->edit_repeat().set_interval(7);
         }},
        {"needs a full pass",
         [](Twin& t) { t.first->set_needs_recalculate(!t.first->needs_recalculate()); }},
        {"first plan time", [](Twin& t) { t.first->set_first_plan_time(pdate(2027, 3, 1)); }},
        {"time query", [](Twin& t) { t.first->set_time_query_result(hours(3)); }},
        {"alert", [](Twin& t) { t.first->set_alert_state(3, false); }},
        {"a notice",
         [](Twin& t) {
             t.first->add_notify(new OmNotifyItem("Look", OmId(t.first->get_id(), -1, -1), 1, 50.0,
                                                  OmDate::C_Blank));
         }},
        {"a child", [](Twin& t) { add_entry(*t.project, t.first, 'T', "child"); }},
    };
    for (const Case& c : cases) {
        // A fresh twin for each case keeps the edits from adding up, so a digest that misses one
        // part cannot be hidden by an earlier case.
        Twin t = twin();
        const std::uint64_t before = digest(t);
        c.edit(t);
        EXPECT_NE(digest(t), before) << c.what;
    }
}
} // namespace
