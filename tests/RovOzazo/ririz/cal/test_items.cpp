// Food and exercise items: serving scaling, amounts and the METs rule,
// recipe totals through links (cycles included), matching amounts to
// targets, recency and rating.
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "caltest.h"

#include <cmath>
#include <limits>

namespace
{

// Fixture with a ririz cleared of calorie entries; each test adds the targets it needs. There is
// no TearDown here, so m_ririz lives until the fixture object is destroyed, after
// CalFixture::TearDown has run.
class CalItems : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = open_ririz();
        clear_calorie(*m_ririz);
    }
    OmCalMgr& cal() { return m_ririz->cal(); }

    std::unique_ptr<ZaZorad> m_ririz;
};

TEST_F(CalItems, NewItemsAndServingSize)
{
    // The constructor's flag chooses between food and exercise and with it the default serving
    // unit.
    const OmDInput exercise(false);
    EXPECT_EQ(exercise.get_servingunits(), "session");
    EXPECT_EQ(exercise.get_servingsize(), 1);
    const OmDInput food(true);
    EXPECT_EQ(food.get_servingunits(), "serve");
    EXPECT_EQ(food.get_ntargets(), 0);
    EXPECT_EQ(food.get_nlinked(), 0);

    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    OmDCalTarget* sugar = add_target(*m_ririz, 6, 100, true, false);
    OmDInput* item = add_input(*m_ririz, true, "Cake");
    OmDInput* part = add_input(*m_ririz, true, "Flour");
    item->set_input_target(fat->get_id(), 10, cal(), false);
    item->set_input_target(sugar->get_id(), -1, cal(), false);
    item->add_link(*part);
    item->get_linked_no(0)->set_amount(50);

    // The last update serves as a change mark: it must stay the same for a refused size and grow
    // for an accepted one.
    long marks = item->get_last_update();
    // A size of 0 is ignored altogether, so the later rescaling never starts from a zero set this
    // way.
    item->set_servingsize(0, true);
    EXPECT_EQ(item->get_servingsize(), 1);
    EXPECT_EQ(item->get_last_update(), marks);
    // Rescaling multiplies by new size over old, here 2, and covers amounts and links: 10 becomes
    // 20 and 50 becomes 100. The -1 of a missing amount is scaled like the rest and becomes -2,
    // still negative.
    item->set_servingsize(2, true);
    EXPECT_EQ(item->get_input_target(fat->get_id()), 20);
    EXPECT_EQ(item->get_input_target(sugar->get_id()), -2);
    EXPECT_EQ(item->get_linked_no(0)->get_amount(), 100);
    EXPECT_GT(item->get_last_update(), marks);
    // Without rescaling only the size changes, so the same 20 now stands for a serving of 4.
    item->set_servingsize(4, false);
    EXPECT_EQ(item->get_input_target(fat->get_id()), 20);
}

TEST_F(CalItems, SettingAmounts)
{
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    OmDInput item;
    // A missing amount creates no record for a target that has none, while the 3 below does.
    item.set_input_target(fat->get_id(), -1, cal(), false);
    EXPECT_EQ(item.get_ntargets(), 0);
    item.set_input_target(fat->get_id(), 3, cal(), false);
    EXPECT_EQ(item.get_ntargets(), 1);
    // Two records for one target are both set.
    ASSERT_EQ(item.object_from_string("{OmDInput\n!n!x\n!u!g\n@t\n{OmDInputTarget\n!t!" +
                                          std::to_string(fat->get_id()) +
                                          "\n!a!1\n}\n@t\n{OmDInputTarget\n!t!" +
                                          std::to_string(fat->get_id()) + "\n!a!2\n}\n}\n",
                                      15),
              OmErrC_ok);
    // Both records take the new amount, and the total reads 7 rather than 14, so duplicates are
    // not added up.
    item.set_input_target(fat->get_id(), 7, cal(), false);
    EXPECT_EQ(item.get_target_no(0)->get_amount(), 7);
    EXPECT_EQ(item.get_target_no(1)->get_amount(), 7);
    EXPECT_EQ(item.get_input_total(fat->get_id()), 7);
    // -1 is the answer for a target without a record, for amount and total alike. The formatting
    // functions turn it into an empty text.
    EXPECT_EQ(item.get_input_target(999), -1);
    EXPECT_EQ(item.get_input_total(999), -1);
    // The third argument multiplies the amount. In the next call, 7 times 2 is 14, which unit 101
    // shows as 14000.
    EXPECT_EQ(item.format_target(999, 100, 1, 0), "");
    // Shown through the locale, group separators and all.
    EXPECT_EQ(item.format_target(fat->get_id(), 101, 2, 0), omlocale()->to_string(14000.0, "%g"));
    EXPECT_EQ(item.format_total(999, 100), "");
}

TEST_F(CalItems, MetsDeriveTheExerciseEnergyFromTheTime)
{
    // The METs rule draws on three targets: the measured weight and the exercise's time go in, and
    // the exercise energy comes out. Only the energy therefore counts as derived.
    OmDCalTarget* weight = add_target(*m_ririz, 100, 103, false, false, "Weight");
    OmDCalTarget* time = add_target(*m_ririz, 130, 400, false, true, "Time");
    OmDCalTarget* energy = add_target(*m_ririz, 150, 0, false, true, "Exercise");
    OmDInput* run = add_input(*m_ririz, false, "Run");
    run->set_mets(8);
    EXPECT_TRUE(run->is_using_mets(cal()));
    EXPECT_TRUE(run->target_is_derived(energy->get_id(), cal()));
    EXPECT_FALSE(run->target_is_derived(time->get_id(), cal()));
    // No weight measured yet: nothing to go on.
    EXPECT_EQ(run->calories_for_time(1800, cal()), 0);
    // Weight is stored in grams and time in seconds, so 70000 and 1800 enter the formula as 70 kg
    // and 30 minutes.
    add_measurement(*m_ririz, weight->get_id(), at(2027, 1, 1), 70000);
    // 0.0175 * 8 * 70 kg * 30 min = 294 kcal.
    EXPECT_NEAR(run->calories_for_time(1800, cal()), OmUnits::from_unit(294, 0), 1e-9);

    // With derive on, setting the time also writes the energy. It is stored in kJ, hence 294 kcal
    // times 4.1858.
    run->set_input_target(time->get_id(), 1800, cal(), true);
    EXPECT_NEAR(run->get_input_target(energy->get_id()), 294 * 4.1858, 1e-9);
    // Without derive, or without a record of the time to change, nothing follows.
    run->set_input_target(time->get_id(), 600, cal(), false);
    EXPECT_NEAR(run->get_input_target(energy->get_id()), 294 * 4.1858, 1e-9);
    // Leaves the run with its energy record only. The next call has to create the time record
    // instead of changing one, and so derives nothing.
    ASSERT_EQ(run->resolve_targets({energy->get_id()}), OmErrC_ok);
    run->set_input_target(time->get_id(), 900, cal(), true);
    EXPECT_NEAR(run->get_input_target(energy->get_id()), 294 * 4.1858, 1e-9);
    // The time record exists by now, so this call does derive: 20 minutes give 196 kcal, about 820
    // kJ.
    run->set_input_target(time->get_id(), 1200, cal(), true);
    EXPECT_NEAR(run->get_input_target(energy->get_id()), 0.0175 * 8 * 70 * 20 * 4.1858, 1e-9);

    // A food never uses METs; nor does an exercise the time target leaves out.
    OmDInput* apple = add_input(*m_ririz, true, "Apple");
    apple->set_mets(3);
    EXPECT_FALSE(apple->could_use_mets(cal()));
    run->set_category("Park");
    // Restricts the time target to the category "Gym". A run in "Park" then has no time to work
    // from and loses the METs rule until its category matches again.
    time->set_category({"Gym"});
    EXPECT_FALSE(run->could_use_mets(cal()));
    run->set_category("Gym");
    EXPECT_TRUE(run->could_use_mets(cal()));
}

TEST_F(CalItems, RecipeTotalsThreeLevelsDeep)
{
    OmDCalTarget* energy = add_target(*m_ririz, 145, 1, true, false);
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    // Flour: 1500 kJ and 1 g of fat per 100 g; butter 3000 kJ, 80 g per 100 g.
    OmDInput* flour = add_input(*m_ririz, true, "Flour");
    // The amounts that follow are per 100 g. A link counts with its amount divided by the linked
    // item's serving size, so 200 g of flour has factor 2.
    flour->set_servingsize(100, false);
    flour->set_input_target(energy->get_id(), 1500, cal(), false);
    flour->set_input_target(fat->get_id(), 1, cal(), false);
    OmDInput* butter = add_input(*m_ririz, true, "Butter");
    butter->set_servingsize(100, false);
    butter->set_input_target(energy->get_id(), 3000, cal(), false);
    butter->set_input_target(fat->get_id(), 80, cal(), false);
    // Dough: 200 g flour and 50 g butter, plus 10 kJ of its own.
    OmDInput* dough = add_input(*m_ririz, true, "Dough");
    dough->set_input_target(energy->get_id(), 10, cal(), false);
    dough->add_link(*flour);
    dough->get_linked_no(0)->set_amount(200);
    dough->add_link(*butter);
    dough->get_linked_no(1)->set_amount(50);
    // Pie: two doughs; tart: half a pie and 100 g of butter.
    OmDInput* pie = add_input(*m_ririz, true, "Pie");
    pie->add_link(*dough);
    // The dough keeps the default serving size of 1, so an amount of 2 means two whole doughs.
    pie->get_linked_no(0)->set_amount(2);
    OmDInput* tart = add_input(*m_ririz, true, "Tart");
    tart->add_link(*pie);
    tart->get_linked_no(0)->set_amount(0.5);
    // No amount is set for this link: a new one starts at one serving of the linked item, here the
    // 100 g that the expected totals count.
    tart->add_link(*butter);

    // One call on the outermost recipe also brings the pie and the dough up to date, as the checks
    // on them show. The depth of 50 is far more than the three levels need.
    ASSERT_EQ(tart->recalculate(cal(), 50), OmErrC_ok);
    // dough: 10 + 2*1500 + 0.5*3000 = 4510 kJ; 2*1 + 0.5*80 = 42 g.
    EXPECT_DOUBLE_EQ(dough->get_input_total(energy->get_id()), 4510);
    EXPECT_DOUBLE_EQ(dough->get_input_total(fat->get_id()), 42);
    EXPECT_DOUBLE_EQ(pie->get_input_total(energy->get_id()), 9020);
    // tart: 0.5 * 9020 + 3000 = 7510 kJ; 0.5 * 84 + 80 = 122 g.
    EXPECT_DOUBLE_EQ(tart->get_input_total(energy->get_id()), 7510);
    EXPECT_DOUBLE_EQ(tart->get_input_total(fat->get_id()), 122);

    // At level 0 the linked items count as they stand.
    flour->set_input_target(energy->get_id(), 1000, cal(), false);
    // The pie's stored total of 9020 is used unchanged, so the flour's new amount does not show
    // yet.
    ASSERT_EQ(tart->recalculate(cal(), 0), OmErrC_ok);
    EXPECT_DOUBLE_EQ(tart->get_input_total(energy->get_id()), 7510);
    // Depth 3 is enough to pass through the pie and the dough to the flour. The dough becomes 3510
    // kJ, the pie 7020 and the tart 3510 + 3000 = 6510.
    ASSERT_EQ(tart->recalculate(cal(), 3), OmErrC_ok);
    EXPECT_DOUBLE_EQ(tart->get_input_total(energy->get_id()), 0.5 * 2 * (10 + 2000 + 1500) + 3000);
}

TEST_F(CalItems, LinkEdgeCases)
{
    OmDCalTarget* energy = add_target(*m_ririz, 145, 1, true, false);
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    OmDInput* meal = add_input(*m_ririz, true, "Meal");
    OmDInput* odd = add_input(*m_ririz, true, "Odd");
    // Only a file can give an item a serving size of 0.
    std::string zero = text_of(*odd, 15);
    // Puts a size line in front of the unit and writes the unit back, so nothing else in the text
    // changes. If the unit were not in the text, replace would throw.
    zero.replace(zero.find("!u!serve"), 8, "!z!0\n!u!serve");
    ASSERT_EQ(odd->object_from_string(zero, 15), OmErrC_ok);
    odd->set_input_target(energy->get_id(), 100, cal(), false);
    OmDInput* gone = add_input(*m_ririz, true, "Gone");
    meal->add_link(*odd);
    meal->get_linked_no(0)->set_amount(3);
    meal->add_link(*gone);
    // The meal has no record for fat: nothing is added to it.
    ASSERT_EQ(meal->resolve_targets({energy->get_id()}), OmErrC_ok);
    // The meal was just reduced to an energy record, so this fat has nowhere to be added.
    odd->set_input_target(fat->get_id(), 5, cal(), false);
    // Deleting the item does not clean up the meal's link by itself. The recalculation below drops
    // it, which takes the number of links from two to one.
    ASSERT_EQ(m_ririz->delete_object(gone->get_id(), "Delete Food"), OmErrC_ok);
    ASSERT_EQ(meal->recalculate(cal(), 50), OmErrC_ok);
    EXPECT_EQ(meal->get_nlinked(), 1);
    EXPECT_EQ(meal->get_input_total(fat->get_id()), -1);
    // A serving size of 0 counts the link with factor 1.
    EXPECT_EQ(odd->get_servingsize(), 0);
    // The link's amount is 3, yet the total is 100 and not 300: with no serving size to divide by,
    // the amount is left out of the sum.
    EXPECT_EQ(meal->get_input_total(energy->get_id()), 100);

    // One link is left, so index 1 is just past the end. The failed call removes nothing, and the
    // next one still finds the link at 0.
    EXPECT_TRUE(isomerr(meal->remove_link(1)));
    EXPECT_EQ(last_raised().text, "Element 1 out of bounds (1 items)");
    EXPECT_EQ(meal->remove_link(0), OmErrC_ok);
    EXPECT_EQ(meal->get_linked_no(0), nullptr);
}

TEST_F(CalItems, CyclesOfLinksEnd)
{
    OmDCalTarget* energy = add_target(*m_ririz, 145, 1, true, false);
    OmDInput* a = add_input(*m_ririz, true, "A");
    OmDInput* b = add_input(*m_ririz, true, "B");
    OmDInput* c = add_input(*m_ririz, true, "C");
    // 1, 2 and 4 are distinct powers of two, so the totals below reveal which amounts were added
    // and how often.
    a->set_input_target(energy->get_id(), 1, cal(), false);
    b->set_input_target(energy->get_id(), 2, cal(), false);
    c->set_input_target(energy->get_id(), 4, cal(), false);
    // A links itself; B and C link each other twice over, which a walk of
    // every path to depth 50 would take 2^50 steps for.
    a->add_link(*a);
    b->add_link(*c);
    b->add_link(*c);
    c->add_link(*b);
    c->add_link(*b);
    ASSERT_EQ(a->recalculate(cal(), 50), OmErrC_ok);
    // The cycle closes at A itself, which counts with its own amount.
    EXPECT_EQ(a->get_input_total(energy->get_id()), 2);
    ASSERT_EQ(b->recalculate(cal(), 50), OmErrC_ok);
    // C counts B as it stands (2) twice: 4 + 4 = 8; B = 2 + 8 + 8 = 18.
    EXPECT_EQ(c->get_input_total(energy->get_id()), 8);
    // C's total is worked out once, while B is still unfinished, and then counted for both of B's
    // links.
    EXPECT_EQ(b->get_input_total(energy->get_id()), 18);
    // One pass over every item visits each once.
    OmDInput::RecalcPass pass;
    // The three calls share one pass object. B's call already reaches C, yet C is entered in done
    // only once. No item may remain in open afterwards, because an open item is one whose
    // calculation has not ended.
    for (OmDInput* item : {a, b, c}) {
        ASSERT_EQ(item->recalculate(cal(), 50, pass), OmErrC_ok);
    }
    EXPECT_EQ(pass.done.size(), 3u);
    EXPECT_TRUE(pass.open.empty());
}

TEST_F(CalItems, RecalculateDropsAmountsOfTargetsThatNoLongerCount)
{
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    OmDInput* item = add_input(*m_ririz, true, "Chips");
    item->set_category("Snack");
    item->set_input_target(fat->get_id(), 12, cal(), false);
    // The amount is set while the target still counts the item. Turning the category list into an
    // exclusion afterwards leaves an outdated amount behind for recalculate to drop.
    fat->set_exclude(true);
    fat->set_category({"Snack"});
    ASSERT_EQ(item->recalculate(cal(), 50), OmErrC_ok);
    EXPECT_EQ(item->get_input_target(fat->get_id()), -1);
    // The total is 0 and not -1 because the record itself remains; only its amount has become
    // missing. Without a record the total would read -1.
    EXPECT_EQ(item->get_input_total(fat->get_id()), 0);
}

TEST_F(CalItems, MatchingAmountsToTargets)
{
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    OmDCalTarget* energy = add_target(*m_ririz, 0, 1, true, true);
    // This target counts exercises only, so the new food below gets two records and not three.
    OmDCalTarget* steps = add_target(*m_ririz, 180, 600, false, true);
    OmDInput* item = add_input(*m_ririz, true, "Nuts");
    // A new item has zero for what counts it, missing for the rest.
    EXPECT_EQ(item->get_input_target(fat->get_id()), 0);
    EXPECT_EQ(item->get_input_target(energy->get_id()), 0);
    EXPECT_EQ(item->get_ntargets(), 2);
    EXPECT_FALSE(item->missing_values(cal()));

    item->set_input_target(fat->get_id(), -1, cal(), false);
    item->set_input_target(energy->get_id(), -1, cal(), false);
    // The overall energy is derived: never missing.
    EXPECT_TRUE(item->missing_values(cal()));
    // The energy amount is still -1 here. Filling in the fat is enough, since derived energy is
    // not asked for.
    item->set_input_target(fat->get_id(), 3, cal(), false);
    EXPECT_FALSE(item->missing_values(cal()));

    OmDInput* bag = add_input(*m_ririz, true, "Bag");
    bag->add_link(*item);
    EXPECT_FALSE(bag->missing_values(cal()));
    // A link remembers the unit the item had when it was added. Changing the item's unit directly
    // does not update the link, and the mismatch makes the bag count as having missing values.
    item->set_servingunits("g");
    EXPECT_TRUE(bag->missing_values(cal()));
    // Only missing amounts can be filled in. The link stays in "serve", because a zero would not
    // settle what its amount means in grams.
    bag->fix_missing_values(cal());
    EXPECT_TRUE(bag->missing_values(cal()));
    EXPECT_EQ(bag->get_linked_no(0)->get_units(), "serve");

    // Two missing records of one target: one is left, at zero.
    OmDInput twice;
    ASSERT_EQ(twice.object_from_string("{OmDInput\n!n!Nuts\n!u!serve\n@t\n{OmDInputTarget\n!t!" +
                                           std::to_string(fat->get_id()) +
                                           "\n!a!-1\n}\n@t\n{OmDInputTarget\n!t!" +
                                           std::to_string(fat->get_id()) + "\n!a!-1\n}\n}\n",
                                       15),
              OmErrC_ok);
    twice.fix_missing_values(cal());
    ASSERT_EQ(twice.get_ntargets(), 1);
    EXPECT_EQ(twice.get_input_target(fat->get_id()), 0);

    item->zero_targets(cal());
    ASSERT_EQ(item->resolve_targets({}), OmErrC_ok);
    EXPECT_EQ(item->get_ntargets(), 0);
    // resolve_targets makes the records match the given ids exactly: the empty list above removed
    // them all, and the two ids here get new records with missing amounts.
    ASSERT_EQ(item->resolve_targets({steps->get_id(), fat->get_id()}), OmErrC_ok);
    EXPECT_EQ(item->get_input_target(steps->get_id()), -1);
    // Only targets that count the item are set to zero, so the exercise target keeps its -1 on
    // this food.
    item->zero_targets(cal());
    EXPECT_EQ(item->get_input_target(steps->get_id()), -1);
    EXPECT_EQ(item->get_input_target(fat->get_id()), 0);
}

TEST_F(CalItems, MappingToAnotherRiriz)
{
    OmDCalTarget* fat = add_target(*m_ririz, 1, 100, true, false);
    // Has no counterpart in the other ririz, so its record must disappear in the mapping.
    OmDCalTarget* iron = add_target(*m_ririz, 14, 101, true, false);
    auto other = open_ririz();
    clear_calorie(*other);
    OmDCalTarget* theirs = add_target(*other, 1, 100, true, false);
    OmDInput* item = add_input(*m_ririz, true, "Liver");
    item->set_input_target(fat->get_id(), 2.345, cal(), false);
    item->set_input_target(iron->get_id(), 0.012, cal(), false);
    // The item itself is changed: from here on its target ids belong to the other ririz and mean
    // nothing in this one.
    ASSERT_EQ(item->map_targets(cal(), other->cal()), OmErrC_ok);
    ASSERT_EQ(item->get_ntargets(), 1);
    EXPECT_EQ(item->get_target_no(0)->get_target(), theirs->get_id());
    // Amounts are rounded on the way, here from 2.345 to 2.3.
    EXPECT_DOUBLE_EQ(item->get_target_no(0)->get_amount(), 2.3);
}

TEST_F(CalItems, RecencyAndRating)
{
    OmDInput item;
    const OmDate now = at(2027, 1, 4, 9);
    // The figures follow one over the square of the age in days: a use two days ago counts 1/4,
    // and the one from yesterday below adds 1, giving 1.25.
    item.add_use(now - OmDuration(2, 0, 0), now, 1);
    EXPECT_DOUBLE_EQ(item.recent_rating(), 0.25);
    EXPECT_FALSE(item.uses_repeats());
    item.add_use(now - OmDuration(1, 0, 0), now, 2);
    EXPECT_DOUBLE_EQ(item.recent_rating(), 1.25);
    EXPECT_TRUE(item.uses_repeats());
    // A use at this very moment has age zero and makes the rating infinite, so code that sorts or
    // shows the rating has to cope with infinity.
    item.add_use(now, now, 1);
    EXPECT_TRUE(std::isinf(item.recent_rating()));
    // A blank date clears the collected uses, including the infinite rating and the repeat flag.
    item.add_use(OmDateUtils::blank_date(), now, 1);
    EXPECT_EQ(item.recent_rating(), 0);
    EXPECT_FALSE(item.uses_repeats());

    // -1 asks for the item's overall rating. It is 0 before anything is rated, just as for a
    // target without a record.
    EXPECT_EQ(item.get_rating(-1), 0);
    EXPECT_EQ(item.get_rating(4), 0);
    auto ririz = open_ririz();
    OmDCalTarget* t = add_target(*ririz, 1, 100, true, false);
    item.set_input_target(t->get_id(), 90, ririz->cal(), false);
    // 20 of the minimum of 100 is reached and the item's 90 covers the missing 80, so the rating
    // is 3. As the only one, it is the overall rating too.
    item.compute_rating(t->get_id(), 100, 5, -1, 0, 20);
    EXPECT_EQ(item.get_rating(t->get_id()), 3);
    EXPECT_EQ(item.get_rating(-1), 3);
    // Rating for a target the item has no record of has no effect, and its rating reads 0.
    item.compute_rating(999, 100, 5, -1, 0, 20);
    EXPECT_EQ(item.get_rating(999), 0);
}

TEST_F(CalItems, RatingRule)
{
    struct Case {
        // A maximum of -1 sets no limit. With a minimum of 100 and 20 so far, a total of 90 fills
        // the gap of 80 and rates 3, 10 only helps and rates 1, and 5 does not exceed small and
        // rates 0. Once the minimum has been passed, 90 rates 0 as well.
        double minimum, small, maximum, large, sofar, total;
        int rating;
    };
    // With a maximum of 250 and 200 so far, 60 would go past the 50 left and rates 4, 40 fits but
    // exceeds large and rates 2, and 20 rates 0. The warning outweighs the gain: a minimum of 230
    // lacks 30, which 40 covers, yet the rating is 2.
    const Case cases[] = {
        {100, 5, -1, 0, 20, 90, 3},    {100, 5, -1, 0, 20, 10, 1},    {100, 5, -1, 0, 20, 5, 0},
        {100, 5, -1, 0, 120, 90, 0},   {0, 5, 250, 30, 200, 60, 4},   {0, 5, 250, 30, 200, 40, 2},
        {0, 5, 250, 30, 200, 20, 0},   {0, 5, 250, 30, 300, 70, 4},   {0, 5, 250, 30, 300, 40, 2},
        {0, 5, 250, 30, 300, 30, 0},   {300, 5, 250, 30, 200, 20, 1}, {230, 5, 250, 30, 200, 40, 2},
        {220, 5, 250, 30, 200, 25, 3}, {100, 5, 250, 30, 250, 0, 0},
    };
    for (const Case& c : cases) {
        OmDInputTarget t(1);
        t.set_amount(c.total);
        // Carries the amount over into the total before the rating is computed, since the cases
        // describe totals.
        t.reset_total();
        t.compute_rating(c.minimum, c.small, c.maximum, c.large, c.sofar);
        EXPECT_EQ(t.get_rating(), c.rating)
            << c.minimum << " " << c.maximum << " " << c.sofar << " " << c.total;
    }
    OmDInputTarget total(1);
    total.set_amount(-1);
    // A missing amount starts the sum at 0; starting at -1 would make every recipe total one too
    // small.
    total.reset_total();
    EXPECT_EQ(total.get_total(), 0);
    total.set_amount(12.5);
    total.reset_total();
    total.add_total(-3);
    // Negative values and NaN are skipped. A linked item's missing amount would otherwise be
    // subtracted, and a single NaN would spoil every later addition.
    total.add_total(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(total.get_total(), 12.5);
    total.add_total(2);
    EXPECT_EQ(total.get_total(), 14.5);
}

TEST_F(CalItems, CopyCompareRemapAndOrder)
{
    OmDInput a;
    a.set_name("Apple");
    a.set_input_target(5, 1, cal(), false);
    OmDInput other;
    other.set_servingunits("g");
    a.add_link(other);
    // The link gets the same id as the target above, so that one remap_id call has to change both
    // places.
    a.get_linked_no(0)->set_id(5);
    OmDInput copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_TRUE(copy.compare_values(a));
    copy.set_name("Pear");
    // Name and favourite mark make two items unequal but leave compare_values true, while the
    // serving name set below does count for it.
    copy.set_favourite(true);
    EXPECT_NE(copy, a);
    EXPECT_TRUE(copy.compare_values(a));
    copy.set_servingname("Slice");
    EXPECT_FALSE(copy.compare_values(a));
    // The original keeps id 5 afterwards, which shows that the copy has target records of its own.
    copy.remap_id(5, 9);
    EXPECT_EQ(copy.get_target_no(0)->get_target(), 9);
    EXPECT_EQ(copy.get_linked_no(0)->get_id(), 9);
    EXPECT_EQ(a.get_target_no(0)->get_target(), 5);

    OmDInput b;
    b.set_name("Apples");
    // The order is strict: neither of two equal items is greater than the other, as a sort
    // comparison requires.
    EXPECT_TRUE(OmDInput::greater(b, a));
    EXPECT_FALSE(OmDInput::greater(a, b));
    EXPECT_FALSE(OmDInput::greater(a, a));

    const OmIdString modes = OmDInput::get_edit_types();
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes.get_row_name(2), "Edit Values Each Time and Update Original");
    OmObject* made = nullptr;
    OmDMeal meal;
    // The source arrives as a general object and is cast to OmDInput. A meal fails that cast,
    // which gives an error and a raised message instead of a new item.
    EXPECT_TRUE(isomerr(OmDInput::create_omobject(made, &meal)));
    EXPECT_EQ(last_raised().text, "Dynamic cast to OmDInput failed.");
}

} // namespace

namespace
{

TEST_F(CalItems, ChangingUnitsRescalesAndMarksTheLinks)
{
    OmDInput* rice = add_input(*m_ririz, true, "Rice");
    OmDInput* bowl = add_input(*m_ririz, true, "Bowl");
    OmDInput* other = add_input(*m_ririz, true, "Other");
    bowl->add_link(*rice);
    bowl->get_linked_no(0)->set_amount(2);
    // Taken before the change so that both sides can be checked: the linking item must be marked
    // as updated and the unrelated one must not.
    const long bowl_before = bowl->get_last_update();
    const long other_before = other->get_last_update();
    // The last two arguments are the old and the new serving size. Links are scaled by their
    // ratio, 250, so 2 servings become 500 g, and they take over the new unit.
    cal().change_input_units(*rice, "g", 1, 250);
    EXPECT_EQ(rice->get_servingunits(), "g");
    EXPECT_EQ(rice->get_servingsize(), 250);
    EXPECT_EQ(bowl->get_linked_no(0)->get_amount(), 500);
    EXPECT_EQ(bowl->get_linked_no(0)->get_units(), "g");
    EXPECT_GT(bowl->get_last_update(), bowl_before);
    EXPECT_EQ(other->get_last_update(), other_before);
    // With no old size the links stay as they were.
    cal().change_input_units(*rice, "cups", 0, 2);
    // An old size of 0 gives no ratio to scale by, so neither the amount nor the unit of the link
    // is touched.
    EXPECT_EQ(bowl->get_linked_no(0)->get_amount(), 500);
    EXPECT_EQ(bowl->get_linked_no(0)->get_units(), "g");
}

} // namespace
