// The page's range times from one walk give what each entry's own queries
// give, row by row, before, inside and after the range.
#include "AppDaziruRudiz/ririz/entry/entryrangetimes.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/dateset/omdateset.h"

#include <gtest/gtest.h>

namespace
{
// Checks that the rows EntryRangeTimes builds for a project, a range and a resource equal what the
// entries answer one by one. No expected amounts are written down: the entries' own queries are
// the reference, so both sides must read the same unchanged tree. Groups and parents are compared
// as well as the leaves that carry the data.
class RangeTimesTest : public PlannerFixture
{
};

TEST_F(RangeTimesTest, OneWalkAnswersAsEachEntry)
{
    auto project = open_project();
    const int who = project->get_resource_by_index(0)->get_id();
    // A tree three deep, with plans, predictions, sessions and dues.
    std::vector<RirizEntry*> all;
    for (int g = 0; g < 3; ++g) {
        RirizEntry* group = add_entry(*project, nullptr, 'T', "group");
        all.push_back(group);
        for (int p = 0; p < 3; ++p) {
            RirizEntry* parent = add_entry(*project, group, 'T', "parent");
            all.push_back(parent);
            for (int l = 0; l < 3; ++l) {
                RirizEntry* leaf = add_entry(*project, parent, l == 2 ? 'J' : 'T', "leaf");
                all.push_back(leaf);
                // The days run from 4 to 10 January, so the range of 5 to 8 January has leaves
                // before, inside and after it. Different branches share days, for instance g = 1
                // with p = 0 and g = 0 with p = 1.
                const int day = 4 + g + p + l;
                leaf->edit_props().set_resource_orig(who);
                leaf->edit_props().upgrade_resource(who);
                leaf->edit_due().set_duration_orig(hours(1 + l));
                leaf->edit_due().set_due_orig(pdate(2027, 1, day, 17));
                // The due date and duration are worked out by hand here because this test runs no
                // project pass.
                leaf->edit_due().recalculate_due();
                leaf->edit_due().recalculate_duration(true);
                leaf->edit_plan().edit_planned().add(
                    OmDateSlot(pdate(2027, 1, day, 9), pdate(2027, 1, day, 10)), who);
                OmDateSet allocated;
                allocated.add(OmDateSlot(pdate(2027, 1, day, 13), pdate(2027, 1, day, 15)), who);
                EntryPlan::PredictedPart part{};
                part.allocated = &allocated;
                leaf->edit_plan().add_predicted(std::vector<EntryPlan::PredictedPart>{part});
                leaf->edit_spent().edit_session().add(
                    OmDateSlot(pdate(2027, 1, day, 8), pdate(2027, 1, day, 8, 30)), who);
                leaf->time_pair().orig =
                    OmDateSlot(pdate(2027, 1, day, 9), pdate(2027, 1, day, 11));
            }
        }
    }
    const OmDateSlot ranges[] = {
        OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 8)),  // now before it
        OmDateSlot(pdate(2027, 1, 1), pdate(2027, 1, 6)),  // now inside
        OmDateSlot(pdate(2026, 12, 1), pdate(2026, 12, 9)) // long past
    };
    for (const OmDateSlot& range : ranges) {
        const EntryRangeTimes times(*project, range, who);
        for (const RirizEntry* e : all) {
            const EntryRangeTimes::Row* row = times.find(e->get_id());
            ASSERT_NE(row, nullptr);
            // get_range_time() fills this in, so the needed time has to be compared before the
            // alert.
            int alert = -1;
            EXPECT_EQ(row->needed, e->get_range_time(range, who, alert));
            EXPECT_EQ(row->alert, alert);
            EXPECT_EQ(row->planned, e->get_planned_time(range, who, false, true, true));
            EXPECT_EQ(row->spent, e->get_spent(range, who, false));
        }
    }
    // An id that names no entry gives a null pointer, not an empty row.
    EXPECT_EQ(EntryRangeTimes(*project, ranges[0], who).find(999999), nullptr);
}
} // namespace
