// One person's sorted tasks, which the summary and planning sections ask
// for once per person, are everyone's sorted tasks with the others' left
// out: the same tasks in the same order, ties included.
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/plannertest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class SummaryOrderTest : public PlannerFixture
{
};

TEST_F(SummaryOrderTest, OnePersonsTasksKeepTheirPlaceInEveryonesOrder)
{
    std::unique_ptr<Zizev> p = open_project();
    std::vector<int> people;
    for (const char* name : {"ann", "bob", "cy"}) {
        people.push_back(add_resource(*p, name)->get_id());
    }
    RirizEntry* parent = add_entry(*p, nullptr, 'T', "parent");
    for (int i = 0; i < 30; ++i) {
        RirizEntry* e = add_entry(*p, i % 4 == 0 ? parent : nullptr, i % 5 == 0 ? 'A' : 'T',
                                  "task " + std::to_string(i));
        e->edit_props().set_resource_orig(people[static_cast<std::size_t>(i % 3)]);
        e->edit_due().set_duration_orig(hours(1 + i % 3));
        // Several tasks share a due date, so the order has ties to keep.
        if (i % 2 == 0) {
            e->edit_due().set_due_orig(pdate(2027, 1, 6 + i % 4, 17));
        }
    }
    ASSERT_EQ(p->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    RirizDisplay display(*p);
    for (const bool all : {true, false}) {
        for (const bool plan_order : {false, true}) {
            std::vector<int> everyone;
            ASSERT_EQ(display.update_sorted_tasks(everyone, -1, all, plan_order), OmErrC_ok);
            EXPECT_GT(everyone.size(), all ? 20U : 0U);
            int seen = 0;
            for (const int who : people) {
                SCOPED_TRACE(testing::Message()
                             << "all " << all << " plan order " << plan_order << " person " << who);
                std::vector<int> expected;
                for (const int id : everyone) {
                    if (p->get_entry_id(id)->get_props().get_resource_calc() == who) {
                        expected.push_back(id);
                    }
                }
                std::vector<int> own;
                ASSERT_EQ(display.update_sorted_tasks(own, who, all, plan_order), OmErrC_ok);
                EXPECT_EQ(own, expected);
                seen += static_cast<int>(own.size());
            }
            EXPECT_EQ(seen, static_cast<int>(everyone.size()));
        }
    }
}
} // namespace
