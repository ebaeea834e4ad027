// Targets: defaults and change marks, whole-period limits, periods and
// their slots, and the category filter.
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "caltest.h"

#include <cmath>

namespace
{

// Exercises OmDCalTarget mostly on objects built on the stack; a ririz is opened only where the
// manager must create the target. No target is shared between tests, so each one sets up what it
// needs. The effect of a setter is read both through the getters and through get_last_update(),
// which rises when a change is marked. Totals over a month or year depend on the clock, so the
// clock is set before they are read.
class CalTargets : public CalFixture
{
};

// The order is filled in on first use: the first get_order() takes the target's own id and marks
// the target, later calls return the same value without a new mark.
TEST_F(CalTargets, NewTargetAndItsOrder)
{
    auto ririz = open_ririz();
    OmDCalTarget* t = nullptr;
    ASSERT_EQ(ririz->cal().create_target(t), OmErrC_ok);
    EXPECT_EQ(t->get_period(), 0);
    EXPECT_TRUE(t->get_calculated());
    EXPECT_EQ(t->get_combined_food(), 1);
    EXPECT_TRUE(t->get_category().empty());
    EXPECT_FALSE(t->get_dismiss().is_ok());
    const long before = stamp();
    EXPECT_EQ(t->get_order(), t->get_id());
    const long marked = t->get_last_update();
    EXPECT_GT(marked, before);
    EXPECT_EQ(t->get_order(), t->get_id());
    EXPECT_EQ(t->get_last_update(), marked);
}

TEST_F(CalTargets, SettersMarkOnlyRealChanges)
{
    OmDCalTarget t;
    t.set_combined_food(1);
    t.set_name("");
    t.set_minimum(0);
    t.set_category({});
    t.set_dismiss(OmDateUtils::blank_date());
    const long untouched = t.get_last_update();
    // With true as the second argument the period changes from 0 to 10 without a mark.
    t.set_period(10, true);
    EXPECT_EQ(t.get_last_update(), untouched);
    EXPECT_EQ(t.get_period(), 10);
    // The combined value is a pair of bits, 1 for food and 2 for exercise: 3 sets both flags, 0
    // clears both, and 2 leaves exercise alone.
    t.set_combined_food(3);
    EXPECT_TRUE(t.get_food());
    EXPECT_TRUE(t.get_exercise());
    EXPECT_GT(t.get_last_update(), untouched);
    t.set_combined_food(0);
    EXPECT_FALSE(t.get_food());
    EXPECT_FALSE(t.get_exercise());
    t.set_combined_food(2);
    EXPECT_FALSE(t.get_food());
    EXPECT_TRUE(t.get_exercise());
    EXPECT_EQ(OmDCalTarget::combine_food(true, true), 3);
}

TEST_F(CalTargets, WholePeriodFactors)
{
    OmDCalTarget t;
    t.set_minimum(100);
    t.set_maximum(200);
    struct Case {
        int period;
        std::int64_t clock;
        double factor;
    };
    // A tens code and its hundreds partner share a factor: 7, the days of the current month, or
    // the days of the current year. With period 20 on 10 February 2024 the total minimum is 100 *
    // 29 = 2900. A code that names no period, such as 55, counts as one day.
    const Case cases[] = {
        {0, ririz_clock_at(2024, 2, 10, 12, 0), 1},
        {10, ririz_clock_at(2024, 2, 10, 12, 0), 7},
        {100, ririz_clock_at(2024, 2, 10, 12, 0), 7},
        {20, ririz_clock_at(2024, 2, 10, 12, 0), 29},
        {200, ririz_clock_at(2024, 3, 10, 12, 0), 31},
        {30, ririz_clock_at(2024, 3, 10, 12, 0), 366},
        {300, ririz_clock_at(2023, 3, 10, 12, 0), 365},
        {55, ririz_clock_at(2024, 3, 10, 12, 0), 1},
    };
    for (const Case& c : cases) {
        set_now(c.clock);
        t.set_period(c.period, true);
        EXPECT_EQ(t.get_total_minimum(), 100 * c.factor) << c.period;
        EXPECT_EQ(t.get_total_maximum(), 200 * c.factor) << c.period;
    }
    // The total setters divide by the same factor and store the limit for one day: 700 / 7 = 100
    // and 350 / 7 = 50.
    t.set_period(100);
    t.set_total_maximum(700);
    EXPECT_EQ(t.get_maximum(), 100);
    t.set_total_minimum(350);
    EXPECT_EQ(t.get_minimum(), 50);
}

TEST_F(CalTargets, PeriodNamesChoicesAndSlots)
{
    OmDCalTarget t;
    const std::pair<int, const char*> names[] = {
        {0, ""},           {10, "per day/wk"}, {20, "per day/mo"}, {30, "per day/yr"},
        {100, "per week"}, {200, "per month"}, {300, "per year"},  {7, ""}};
    for (const auto& [code, name] : names) {
        t.set_period(code, true);
        EXPECT_EQ(t.period_name(), name) << code;
        EXPECT_EQ(t.is_extended_period(), code >= 100) << code;
    }
    const OmIdString periods = OmDCalTarget::get_periods();
    ASSERT_EQ(periods.size(), 5);
    // The code sits in the first part of a row's OmId. The row number is not the code: row 4 holds
    // 200, and row 1 of the food choices holds 2.
    EXPECT_EQ(periods.get_row_name(1), "Daily balanced Weekly");
    EXPECT_EQ(periods.get_row_id(4), OmId(200, -1, -1));
    const OmIdString combo = OmDCalTarget::get_food_combo();
    ASSERT_EQ(combo.size(), 4);
    EXPECT_EQ(combo.get_row_id(1), OmId(2, -1, -1));
    EXPECT_EQ(combo.get_row_name(0), "Measurement (such as Weight and Height)");

    // 2027-01-06 is a Wednesday; the slots run to the end of the date's day.
    const OmDate date = at(2027, 1, 6, 15);
    // An extended period totals from its start to the end of the given day, here 1 to 6 January,
    // while its whole slot is all of January.
    t.set_period(200, true);
    EXPECT_EQ(t.period_total_slot(date), OmDateSlot(at(2027, 1, 1), OmDateUtils::end_day(date)));
    EXPECT_EQ(t.period_whole_slot(date), OmDateUtils::month_slot(date));
    // A balanced period totals the day alone, and its whole slot is that day too; the month comes
    // from period_balanced_slot().
    t.set_period(20, true);
    EXPECT_EQ(t.period_total_slot(date), OmDateSlot(at(2027, 1, 6), OmDateUtils::end_day(date)));
    EXPECT_EQ(t.period_balanced_slot(date), OmDateUtils::month_slot(date));
    EXPECT_EQ(t.period_whole_slot(date), OmDateUtils::day_slot(date));
    t.set_period(100, true);
    EXPECT_EQ(t.period_total_slot(date).m_start, OmDateUtils::start_week(date));
    t.set_period(300, true);
    EXPECT_EQ(t.period_whole_slot(date), OmDateUtils::year_slot(date));
}

// An input must match both the food and the exercise flag of the target and then pass its category
// filter. A new target counts food only, so an input flagged as both is refused.
TEST_F(CalTargets, RelevanceOfTheCategoryFilter)
{
    OmDCalTarget measure;
    measure.set_combined_food(0);
    EXPECT_TRUE(measure.is_relevant(false, false, "anything"));
    OmDCalTarget food;
    EXPECT_FALSE(food.is_relevant(false, false, ""));
    EXPECT_TRUE(food.is_relevant(true, false, ""));
    EXPECT_TRUE(food.is_relevant(true, false, "Fruit"));
    EXPECT_FALSE(food.is_relevant(false, true, "Fruit"));
    EXPECT_FALSE(food.is_relevant(true, true, "Fruit"));
    // Exclude with an empty list refuses everything, whereas an include filter with an empty list
    // accepts every category.
    food.set_exclude(true);
    EXPECT_FALSE(food.is_relevant(true, false, ""));
    EXPECT_FALSE(food.is_relevant(true, false, "Fruit"));
    food.set_exclude(false);
    food.set_category({"Fruit"});
    EXPECT_TRUE(food.is_relevant(true, false, "Fruit"));
    EXPECT_FALSE(food.is_relevant(true, false, "Meat"));
    // An empty category passes the include list although only Fruit is named there.
    EXPECT_TRUE(food.is_relevant(true, false, ""));
    food.set_exclude(true);
    EXPECT_FALSE(food.is_relevant(true, false, "Fruit"));
    EXPECT_TRUE(food.is_relevant(true, false, "Meat"));
}

TEST_F(CalTargets, IncludeAndExcludeCategories)
{
    OmDCalTarget t;
    t.set_category({"Fruit"});
    const long marks = t.get_last_update();
    // Taking the last category out of an include list must also switch to exclude, because an
    // empty include list would accept Fruit again. Including Fruit reverses both steps, and
    // neither call marks the target.
    t.exclude_category("Fruit");
    EXPECT_TRUE(t.get_exclude());
    EXPECT_TRUE(t.get_category().empty());
    EXPECT_FALSE(t.is_relevant(true, false, "Fruit"));
    t.include_category("Fruit");
    EXPECT_FALSE(t.get_exclude());
    EXPECT_EQ(t.get_category(), std::vector<std::string>{"Fruit"});
    EXPECT_EQ(t.get_last_update(), marks);

    t.include_category("Nuts");
    EXPECT_EQ(t.get_category(), (std::vector<std::string>{"Fruit", "Nuts"}));
    t.exclude_category("Nuts");
    EXPECT_EQ(t.get_category(), std::vector<std::string>{"Fruit"});
    EXPECT_FALSE(t.get_exclude());

    // A target that accepts everything can drop a category only by switching to exclude; then
    // excluding adds to the list and including removes from it. When the list runs empty the mode
    // returns to include, or the target would accept nothing.
    OmDCalTarget all;
    all.exclude_category("Sweets");
    EXPECT_TRUE(all.get_exclude());
    EXPECT_EQ(all.get_category(), std::vector<std::string>{"Sweets"});
    all.exclude_category("Cake");
    EXPECT_EQ(all.get_category(), (std::vector<std::string>{"Sweets", "Cake"}));
    all.include_category("Sweets");
    EXPECT_EQ(all.get_category(), std::vector<std::string>{"Cake"});
    all.include_category("Cake");
    EXPECT_FALSE(all.get_exclude());
    EXPECT_TRUE(all.get_category().empty());

    OmDCalTarget measure;
    measure.set_combined_food(0);
    // A measurement target counts every input whatever its filter: including
    // changes nothing, excluding still records the filter.
    measure.include_category("Fruit");
    EXPECT_TRUE(measure.get_category().empty());
    measure.exclude_category("Fruit");
    EXPECT_EQ(measure.get_category(), std::vector<std::string>{"Fruit"});
    EXPECT_TRUE(measure.get_exclude());
    EXPECT_TRUE(measure.is_relevant(false, false, "Fruit"));
}

TEST_F(CalTargets, DailyAndDayFilters)
{
    OmDCalTarget t;
    EXPECT_FALSE(t.is_daily());
    t.set_category({"Daily"});
    EXPECT_TRUE(t.is_daily());
    EXPECT_FALSE(t.is_day());
    t.set_exclude(true);
    EXPECT_FALSE(t.is_daily());
    // Excluding Daily has the same effect on is_day() as including Day so far.
    EXPECT_TRUE(t.is_day());
    t.set_exclude(false);
    t.set_category({"Day so far"});
    EXPECT_TRUE(t.is_day());
}

TEST_F(CalTargets, CopyCompareAndRemap)
{
    auto ririz = open_ririz();
    OmDCalTarget* a = add_target(*ririz, 8, 100, true, false, "Protein");
    OmDCalTarget* b = add_target(*ririz, 9, 101, true, false, "Sodium");
    a->m_periodTotal = 12;
    *b = *a;
    EXPECT_NE(a->get_id(), b->get_id());
    EXPECT_EQ(b->get_name(), "Protein");
    EXPECT_EQ(b->m_periodTotal, 0);
    OmDCalTarget copy(*a);
    EXPECT_EQ(copy, *a);
    // NaN is unequal to itself, so even a fresh copy of this target compares unequal.
    copy.set_maximum(std::nan(""));
    OmDCalTarget nan(copy);
    EXPECT_NE(nan, copy);

    // Equal orders compare false both ways.
    a->set_order(5);
    b->set_order(5);
    EXPECT_FALSE(OmDCalTarget::compare_order(*a, *b));
    EXPECT_FALSE(OmDCalTarget::compare_order(*b, *a));
    b->set_order(6);
    // The higher order sorts first: 6 comes before 5.
    EXPECT_TRUE(OmDCalTarget::compare_order(*b, *a));

    a->set_related(b->get_id());
    a->remap_id(b->get_id(), 99);
    EXPECT_EQ(a->get_related(), 99);

    // An OmDMeal fails the cast to a target, so the factory returns an error and leaves made null.
    OmObject* made = nullptr;
    OmDMeal meal;
    EXPECT_TRUE(isomerr(OmDCalTarget::create_omobject(made, &meal)));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().text, "Dynamic cast to OmDCalTarget failed.");
}

} // namespace
