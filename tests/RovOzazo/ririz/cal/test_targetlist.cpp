// The manager's target list: look-ups, the display order with its ties,
// moves at the ends, the units of a value kind, adding targets and what a
// new target gives the items.
#include "caltest.h"

namespace
{

using CalTargetList = CalFixture;

TEST_F(CalTargetList, LookUpsOrderMovesUnitsAndNewTargets)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    clear_calorie(*ririz);
    OmDCalTarget* a = add_target(*ririz, 8, 100, true, false, "A");
    OmDCalTarget* b = add_target(*ririz, 8, 100, true, false, "B");
    OmDCalTarget* c = add_target(*ririz, 100, 103, false, false, "C");
    EXPECT_EQ(cal.get_target_no(-1), nullptr);
    EXPECT_EQ(cal.get_target_no(3), nullptr);
    EXPECT_EQ(cal.get_target_no(2), c);
    EXPECT_EQ(cal.get_target_value(8), a);
    EXPECT_EQ(cal.get_target_id_from_value(8), a->get_id());
    EXPECT_EQ(cal.get_target_id_from_value(77), -1);
    a->set_order(5);
    b->set_order(3);
    c->set_order(5);
    OmPtrArray<OmDCalTarget> sorted = cal.get_sorted_targets();
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted[0], b);
    EXPECT_EQ(sorted[1], c);
    EXPECT_EQ(sorted[2], a);
    // Moves at the ends and for unknown ids change nothing.
    EXPECT_EQ(cal.move_target(b->get_id(), true), OmErrC_ok);
    EXPECT_EQ(cal.move_target(a->get_id(), false), OmErrC_ok);
    EXPECT_EQ(cal.move_target(987654, true), OmErrC_ok);
    EXPECT_EQ(b->get_order(), 3);
    EXPECT_EQ(a->get_order(), 5);
    EXPECT_EQ(cal.move_target(b->get_id(), false), OmErrC_ok);
    EXPECT_EQ(b->get_order(), 5);
    EXPECT_EQ(c->get_order(), 3);
    // Units of a missing kind: the whole list with "---" first.
    const OmIdString units = cal.get_units(4242);
    ASSERT_GT(units.size(), 1);
    EXPECT_EQ(units.get_row_id(0).m_id, -1);
    EXPECT_EQ(units.get_row_name(0), "---");
    EXPECT_EQ(units, OmUnits::get_units(-1));
    EXPECT_EQ(cal.get_value_id_by_name("wEiGhT"), 100);
    EXPECT_EQ(cal.get_value_id_by_name("nothing"), -1);
    EXPECT_EQ(cal.add_target("Other", true, 8, 100, "", false), OmErrC_ok);
    EXPECT_EQ(cal.get_ntargets(), 3);
    EXPECT_EQ(cal.add_target("None", false, 1, 100, "", true), OmErrC_ok);
    const OmDCalTarget* none = cal.get_target_value(1);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->is_relevant(false, true, "Gym"));
    EXPECT_FALSE(none->is_relevant(false, true, ""));
    EXPECT_EQ(cal.get_targets(false, false, "anything"), std::vector<int>{c->get_id()});
    // A new target resolves: foods get a missing amount for it, exercises not.
    OmDInput* food = add_input(*ririz, true, "F");
    OmDInput* run = add_input(*ririz, false, "R");
    OmDCalTarget* fresh = nullptr;
    ASSERT_EQ(cal.create_target(fresh), OmErrC_ok);
    ASSERT_NE(food->get_target_id(fresh->get_id()), nullptr);
    EXPECT_EQ(food->get_input_target(fresh->get_id()), -1);
    EXPECT_EQ(run->get_target_id(fresh->get_id()), nullptr);
}

} // namespace
