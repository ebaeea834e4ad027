// One entry's recalculation: which entries need a full pass, the order of
// children and parents in the phases, the first plan, and predictions
// loaded from a recalculated copy.
#include "AppDaziruRudiz/ririz/entrydepend.h"
#include "LibDate/dateset/omdateset.h"
#include "tests/AppDaziruRudiz/ririz/plannertest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
class EntryRecalcTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        project = open_project();
    }
    std::unique_ptr<Zizev> project;
};

TEST_F(EntryRecalcTest, NeedsRecalculationRules)
{
    RirizEntry* open = add_entry(*project, nullptr, 'T', "open");
    RirizEntry* done = add_entry(*project, nullptr, 'T', "done");
    done->edit_due().set_completion_orig(100);
    RirizEntry* note = add_entry(*project, nullptr, 'J', "note");
    RirizEntry* child = add_entry(*project, note, 'T', "child");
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
    const int other = (done->get_id() + 1) % 10;
    const Case cases[] = {
        {done, done->get_id() % 10, true, "the id's turn in ten passes"},
        {done, other, false, "complete and unchanged"},
        {open, (open->get_id() + 1) % 10, true, "an open task"},
        {note, (note->get_id() + 1) % 10, true, "an open child"},
    };
    for (const Case& c : cases) {
        for (RirizEntry* e : {open, done, note, child}) {
            settle(*e);
        }
        child->recalculate_recalculate(c.cycle);
        c.entry->recalculate_recalculate(c.cycle);
        EXPECT_EQ(c.entry->needs_recalculate(), c.expected) << c.why;
    }
    // A change after the last recalculation.
    settle(*done);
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
    EXPECT_GE(child->get_priority().get_calc_priority(), 400.0);
    EXPECT_EQ(parent->get_priority().get_calc_priority(),
              child->get_priority().get_calc_priority());
    // Every count is resolved after a pass.
    EXPECT_GE(parent->get_depend().get_activedepends(), 0);
    EXPECT_FALSE(child->needs_recalculate());
}

TEST_F(EntryRecalcTest, NewEntryOnItsOwnLeavesPhaseFourToThePass)
{
    RirizEntry* e = add_entry(*project, nullptr, 'T', "new");
    ASSERT_EQ(e->recalculate(-1, *project, 0), OmErrC_ok);
    EXPECT_EQ(e->get_depend().get_activedepends(), -1);
    EXPECT_FALSE(e->needs_recalculate());
}

TEST_F(EntryRecalcTest, FirstPlanTakesTheEarlierRealDate)
{
    RirizEntry* e = add_entry(*project, nullptr, 'T', "task");
    const int who = project->get_resource_by_index(0)->get_id();
    e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 5, 3, 9), pdate(2027, 5, 3, 10)), who);
    EntryPlan::PredictedPart part{};
    OmDateSet allocated;
    allocated.add(OmDateSlot(pdate(2027, 5, 1, 9), pdate(2027, 5, 1, 10)), who);
    part.allocated = &allocated;
    part.planned_start = pdate(2027, 5, 1, 9);
    e->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
    e->update_first_plan();
    EXPECT_EQ(e->first_plan_time(), pdate(2027, 5, 1, 9));

    // A zero planned start is ignored.
    RirizEntry* z = add_entry(*project, nullptr, 'T', "zero");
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
    EntryPlan::PredictedPart part{};
    part.allocated = &allocated;
    for (RirizEntry* e :
         {copy.get_entry_id(parent->get_id()), copy.get_entry_id(child->get_id())}) {
        ASSERT_NE(e, nullptr);
        e->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
    }
    const long since = OmUpdateCounter::get_counter(false);
    parent->set_summary("edited after the copy");
    parent->mark_changed("test", true);
    ASSERT_EQ(parent->load_predicted(copy, since), OmErrC_ok);
    EXPECT_EQ(parent->get_plan().get_predicted().size(), 0);
    ASSERT_EQ(child->get_plan().get_predicted().size(), 1);
    EXPECT_EQ(child->first_plan_time(), pdate(2027, 1, 5, 9));
}
} // namespace
