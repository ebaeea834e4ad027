// Suggestions for a target and the likely quantity of a new record.
#include "caltest.h"

namespace
{

// Checks what the calorie manager proposes from the data it holds. One test records past uses of
// an item and asks for the likely quantity of the next one. The other gives items an amount for a
// target, recalculates, and asks for the best items in order. Both start from a newly opened set
// of data that the fixture holds for the length of the test.
class CalSuggest : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = open_ririz();
    }
    std::unique_ptr<ZaZorad> m_ririz;
};

TEST_F(CalSuggest, LikelyQuantity)
{
    OmCalMgr& cal = m_ririz->cal();
    OmDMeal* lunch = make_meal(*m_ririz, "Lunch", -2, 12);
    OmDMeal* tea = make_meal(*m_ririz, "Tea", -2, 16);
    // The latest run of equal quantities can win over a longer but older one: {2, 2, 1, 1, 1}
    // gives 2. A single newest use does not beat a run behind it: {1, 3, 3, 3, 2} gives 3. Without
    // any history the answer is 1.
    const struct {
        std::vector<int> newest_first;
        double likely;
    } cases[] = {
        {{}, 1},
        {{2}, 2},
        {{2, 2, 1, 1, 1}, 2},
        {{1, 3, 3, 3, 2}, 3},
        // No run is long enough: the most recent use weighs most.
        {{1, 2, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        // A new item for each case keeps the records of earlier cases out of the vote.
        OmDInput* item = add_input(*m_ririz, true, "Item");
        const int n = static_cast<int>(c.newest_first.size());
        // Counting down creates the oldest record first, so the records arrive in the order of
        // their times.
        for (int i = n - 1; i >= 0; --i) {
            // Newest today, one day older each.
            make_record(*m_ririz, at(2027, 1, 4 - i, 8), *lunch, *item,
                        c.newest_first[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(cal.get_likely_quantity(item->get_id(), lunch->get_id(), -1), c.likely)
            << ::testing::PrintToString(c.newest_first);
        // The same item under another meal has no history there and gets 1, so uses are counted
        // for the pair of item and meal.
        EXPECT_EQ(cal.get_likely_quantity(item->get_id(), tea->get_id(), -1), 1);
    }
    // The record given to leave out does not vote.
    OmDInput* item = add_input(*m_ririz, true, "Once");
    OmDRecord* only = make_record(*m_ririz, at(2027, 1, 4, 8), *lunch, *item, 3);
    EXPECT_EQ(cal.get_likely_quantity(item->get_id(), lunch->get_id(), only->get_id()), 1);
}

TEST_F(CalSuggest, BestItemsForATarget)
{
    OmCalMgr& cal = m_ririz->cal();
    OmDCalTarget* protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
    protein->set_calculated(false);
    protein->set_minimum(100);
    protein->set_maximum(-1);
    std::vector<OmDInput*> items;
    // The amounts are out of order on purpose of the comparison: the expected ranking cannot come
    // from the order in which the items were added.
    for (int amount : {10, 50, 20, 40, 30}) {
        OmDInput* item = add_input(*m_ririz, true, "P" + std::to_string(amount));
        ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
        item->set_input_target(protein->get_id(), amount, cal, false);
        items.push_back(item);
    }
    ASSERT_EQ(cal.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    const struct {
        int count;
        std::vector<std::string> want;
    } cases[] = {{3, {"P50", "P40", "P30"}},
                 {1, {"P50"}},
                 {0, {}},
                 {9, {"P50", "P40", "P30", "P20", "P10"}}};
    for (const auto& c : cases) {
        cal.set_suggectcount(c.count);
        std::vector<std::string> got;
        for (const OmDInput* item : cal.top_suggestions(*protein)) {
            got.push_back(item->get_name());
        }
        EXPECT_EQ(got, c.want) << c.count;
    }
    // A favourite that reaches the minimum comes before everything else.
    OmDInput* steak = add_input(*m_ririz, true, "Steak");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    // 120 passes the minimum of 100, which none of the other items reaches: their largest amount
    // is 50.
    steak->set_input_target(protein->get_id(), 120, cal, false);
    steak->set_favourite(true);
    ASSERT_EQ(cal.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    cal.set_suggectcount(2);
    const OmPtrArray<const OmDInput> best = cal.top_suggestions(*protein);
    ASSERT_EQ(best.size(), 2);
    EXPECT_EQ(best[0], steak);
}

} // namespace
