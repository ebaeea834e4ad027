// Meals, records, measurements, the tracker settings and the weight goal:
// their change marks, one-off items, kinds, ordering and the goal's plan.
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omdtracker.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "caltest.h"

#include "LibDate/date/omwallclock.h"

#include <sstream>

namespace
{

// Checks the entry classes mostly as free-standing objects, opening a database only where targets,
// items or weighings are needed. Change marks are tested by reading get_last_update() before and
// after a setter. The goal tests share the CalGoal fixture: they add a weighing, let reset() lay
// out the list of dated weights, and then query or edit that list. Most goal queries depend on
// that list, so reset() or reading a stored goal comes first.
class CalEntries : public CalFixture
{
};

TEST_F(CalEntries, MealKindsMarksAndTimes)
{
    // A fresh meal is no meal yet, and one tied to a target's id is neither meal nor exercise: the
    // kind follows from the measurement field alone.
    auto ririz = open_ririz();
    OmDCalTarget* weight = add_target(*ririz, 100, 103, false, false, "Weight");
    OmDMeal meal;
    EXPECT_FALSE(meal.get_meal());
    meal.set_measurement(weight->get_id());
    EXPECT_FALSE(meal.get_meal());
    EXPECT_FALSE(meal.get_exercise());
    // A target's id gives the target's name, while -2 and -3 have fixed names. An id that matches
    // nothing, negative or not, gives an empty string and no error.
    EXPECT_EQ(OmDMeal::get_record_name(*ririz, weight->get_id()), "Weight");
    EXPECT_EQ(OmDMeal::get_record_name(*ririz, -2), "Meal");
    EXPECT_EQ(OmDMeal::get_record_name(*ririz, -3), "Exercise");
    EXPECT_EQ(OmDMeal::get_record_name(*ririz, -7), "");
    EXPECT_EQ(OmDMeal::get_record_name(*ririz, 9999), "");

    // The mark moves only when the value changes, so setting the same value twice must leave it
    // alone.
    meal.set_check(true);
    const long marked = meal.get_last_update();
    meal.set_check(true);
    EXPECT_EQ(meal.get_last_update(), marked);

    // get_lastupdate() is a date and is not the change mark get_last_update() used above.
    // advance_lastupdate() moves it only forward, set_lastupdate() to any date.
    meal.advance_lastupdate(at(2027, 1, 3));
    EXPECT_EQ(meal.get_lastupdate(), at(2027, 1, 3));
    meal.advance_lastupdate(at(2027, 1, 2));
    EXPECT_EQ(meal.get_lastupdate(), at(2027, 1, 3));
    meal.set_lastupdate(at(2027, 1, 2));
    EXPECT_EQ(meal.get_lastupdate(), at(2027, 1, 2));

    // The clock stands at 09:00: a meal at 12:59 is not four hours away.
    meal.set_time(OmDuration(12 * 3600 + 59 * 60));
    // The limit is inclusive: 12:59 is 3 h 59 min ahead and not in the future, 13:00 is exactly
    // four hours ahead and is.
    EXPECT_FALSE(meal.is_future(at(2027, 1, 4)));
    meal.set_time(OmDuration(13 * 3600));
    EXPECT_TRUE(meal.is_future(at(2027, 1, 4)));

    OmDMeal later;
    later.set_time(OmDuration(14 * 3600));
    // The order is latest first, as for measurements and records below.
    EXPECT_TRUE(OmDMeal::compare_time(later, meal));
    EXPECT_FALSE(OmDMeal::compare_time(meal, later));

    // Only a measurement equal to the old id is replaced; the meal kind in lunch is no target id
    // and must come through unchanged.
    meal.remap_id(weight->get_id(), 12);
    EXPECT_EQ(meal.get_measurement(), 12);
    OmDMeal lunch;
    lunch.set_measurement(OmDMeal::C_MealID);
    lunch.remap_id(weight->get_id(), 12);
    EXPECT_EQ(lunch.get_measurement(), OmDMeal::C_MealID);
    OmDMeal copy(meal);
    EXPECT_EQ(copy, meal);
}

TEST_F(CalEntries, MeasurementMarksCopyAndOrder)
{
    // The two setters differ: set_targetid() marks the object even when the id stays the same,
    // set_value() only when the value changes. A fresh measurement already has the value 0, so
    // setting 0 leaves no mark.
    OmDMeasurement m;
    m.set_targetid(5);
    long marked = m.get_last_update();
    m.set_targetid(5);
    EXPECT_GT(m.get_last_update(), marked);
    marked = m.get_last_update();
    m.set_value(0);
    EXPECT_EQ(m.get_last_update(), marked);
    m.set_value(3);
    EXPECT_GT(m.get_last_update(), marked);

    m.set_time(OmDateSlot(at(2027, 1, 2)));
    OmDMeasurement other;
    // Assignment takes over value and time but not the summary, which stays that of the object
    // assigned to.
    other.set_summary("Kept");
    other = m;
    EXPECT_EQ(other.get_summary(), "Kept");
    EXPECT_EQ(other.get_value(), 3);
    EXPECT_EQ(other.get_time(), m.get_time());
    OmDMeasurement later(m);
    later.set_time(OmDateSlot(at(2027, 1, 3)));
    EXPECT_TRUE(OmDMeasurement::compare_time(later, m));
    EXPECT_FALSE(OmDMeasurement::compare_time(m, later));
    m.remap_id(5, 9);
    EXPECT_EQ(m.get_targetid(), 9);
    EXPECT_EQ(m.get_entrytype(), 'M');
}

TEST_F(CalEntries, RecordOneOffItems)
{
    auto ririz = open_ririz();
    OmDCalTarget* fat = add_target(*ririz, 1, 100, true, false, "Fat");
    OmDCalTarget* salt = add_target(*ririz, 9, 101, true, false, "Salt");
    // A record built with a plain item and no one-off; set_one_off() below has to drop the item's
    // id to -1, as a record refers to one or the other.
    OmDRecord r(at(2027, 1, 4, 8), 3, 7, 1, nullptr, false);
    EXPECT_EQ(r.get_entrytype(), 'R');
    OmDInput soup;
    soup.set_name("Soup");
    soup.set_input_target(fat->get_id(), 4, ririz->cal(), false);
    soup.set_input_target(salt->get_id(), 0.5, ririz->cal(), false);
    r.set_one_off(soup);
    EXPECT_EQ(r.get_input(), -1);
    ASSERT_NE(r.get_one_off(), nullptr);
    // The record holds a copy, so renaming the source doesn't reach it. The id of the source is
    // still known through get_input_oneoff().
    soup.set_name("Changed");
    EXPECT_EQ(r.get_one_off()->get_name(), "Soup");
    EXPECT_EQ(r.get_input_oneoff(), soup.get_id());

    // The same item again, with the id already -1: no mark.
    soup.set_name("Soup");
    const long marked = r.get_last_update();
    r.set_one_off(soup);
    EXPECT_EQ(r.get_last_update(), marked);

    // Swapping keeps the amounts recorded, also for targets the new item lacks.
    OmDInput broth;
    broth.set_name("Broth");
    broth.set_input_target(fat->get_id(), 1, ririz->cal(), false);
    // The new item brings its name, the old one its amounts: fat stays 4 although the broth has 1,
    // and salt stays 0.5 although the broth has none.
    r.swap_one_off(broth, ririz->cal());
    EXPECT_EQ(r.get_one_off()->get_name(), "Broth");
    EXPECT_EQ(r.get_one_off()->get_input_target(fat->get_id()), 4);
    EXPECT_EQ(r.get_one_off()->get_input_target(salt->get_id()), 0.5);

    // Setting -1 means no listed item and leaves the one-off in place; a real id such as 4
    // replaces it. Setting that same id again leaves no mark.
    r.set_input(-1);
    EXPECT_NE(r.get_one_off(), nullptr);
    r.set_input(4);
    EXPECT_EQ(r.get_one_off(), nullptr);
    const long before = r.get_last_update();
    r.set_input(4);
    EXPECT_EQ(r.get_last_update(), before);
    OmDRecord plain(at(2027, 1, 4, 8), 3, 7, 1, nullptr, false);
    // Without a one-off there is nothing to swap, and the call doesn't create one.
    plain.swap_one_off(broth, ririz->cal());
    EXPECT_EQ(plain.get_one_off(), nullptr);

    // Copies own their own one-off items.
    r.set_one_off(soup);
    OmDRecord copy(r);
    // Equality looks into the one-off item, so renaming the item of the copy is enough to make the
    // two records differ.
    EXPECT_EQ(copy, r);
    copy.get_one_off()->set_name("Other");
    EXPECT_EQ(r.get_one_off()->get_name(), "Soup");
    EXPECT_NE(copy, r);
}

TEST_F(CalEntries, RecordRemapAndOrder)
{
    auto ririz = open_ririz();
    auto* item = new OmDInput();
    // The number 3 serves as target, meal and item id at once, so a single remap_id() shows that
    // each of them is followed, down to the targets inside the one-off item.
    item->set_input_target(3, 1, ririz->cal(), false);
    OmDRecord r(at(2027, 1, 4, 8), 3, 3, 2, item, true);
    EXPECT_EQ(r.get_quantity(), 2);
    r.remap_id(3, 8);
    EXPECT_EQ(r.get_meal(), 8);
    EXPECT_EQ(r.get_input(), 8);
    EXPECT_EQ(r.get_one_off()->get_target_no(0)->get_target(), 8);
    OmDRecord later(r);
    later.set_time(OmDateSlot(at(2027, 1, 4, 9)));
    EXPECT_TRUE(OmDRecord::compare_time(later, r));
    // A record doesn't come before itself: the comparison has to be strict to be usable for
    // sorting.
    EXPECT_FALSE(OmDRecord::compare_time(r, r));
    r.set_planned(false);
    EXPECT_FALSE(r.get_planned());
}

TEST_F(CalEntries, TrackerSanityAndDescription)
{
    // The fields up to calc are the settings given, the rest what sanity_check() must leave.
    // keepsFlags covers the step and sleep flags, which are cleared together.
    struct Case {
        const char* note;
        bool use, allDay, total, active, steps;
        int calc;
        int calcAfter;
        bool allDayAfter, keepsFlags;
    };
    // Mode 3 needs the recorded total, mode 2 both total and active energy, and both need a
    // tracker worn all day; where one of these is lacking the mode falls back to 1. With no
    // tracker in use the mode is left as it is, even 7, but the all-day, step and sleep flags are
    // cleared.
    const Case cases[] = {
        {"total mode needs total", true, true, false, true, true, 3, 1, true, true},
        {"total mode kept", true, true, true, false, true, 3, 3, true, true},
        {"active mode needs both", true, true, true, false, true, 2, 1, true, true},
        {"active mode kept", true, true, true, true, true, 2, 2, true, true},
        {"worn for exercise only", true, false, true, true, true, 2, 1, false, false},
        {"no tracker", false, true, true, true, true, 0, 0, false, false},
        {"no tracker, other mode", false, false, false, false, true, 7, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmDTracker t;
        t.set_usetracker(c.use);
        t.set_allday(c.allDay);
        t.set_recordtotal(c.total);
        t.set_recordactive(c.active);
        t.set_recordsteps(c.steps);
        t.set_recordsleep(true);
        t.set_calc(c.calc);
        // Correcting a setting is no error: the result is ok in the rows that change something
        // too.
        EXPECT_EQ(t.sanity_check(), OmErrC_ok);
        EXPECT_EQ(t.get_calc(), c.calcAfter);
        EXPECT_EQ(t.get_allday(), c.allDayAfter);
        EXPECT_EQ(t.get_recordsteps(), c.keepsFlags && c.steps);
        EXPECT_EQ(t.get_recordsleep(), c.keepsFlags);
    }
    OmDTracker t;
    // Mode 2 takes only the active energy from the tracker, mode 3 the resting energy as well, and
    // a mode such as 9 takes neither. A tracker without a name is called "tracker" in the text.
    t.set_calc(2);
    EXPECT_EQ(t.describe(), "Total Energy =\nActive Energy (from tracker) +\nResting Energy (from "
                            "Orvane Platewell).");
    t.set_calc(3);
    t.set_name("Band");
    EXPECT_EQ(t.describe(),
              "Total Energy =\nActive Energy (from Band) +\nResting Energy (from Band).");
    t.set_calc(9);
    EXPECT_EQ(t.describe(), "Total Energy =\nActive Energy (from Exercise) +\nResting Energy "
                            "(from Orvane Platewell).");
}

// Supplies what reset() reads from the database: a Weight target, whose unit 103 ends up in the
// goal. Each test adds its own weighing.
class CalGoal : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = open_ririz();
        m_weight = add_target(*m_ririz, 100, 103, false, false, "Weight");
        m_ririz->cal().set_male(true);
    }
    std::unique_ptr<ZaZorad> m_ririz;
    OmDCalTarget* m_weight = nullptr;
};

TEST_F(CalGoal, DisabledGoal)
{
    // A goal without steps answers every query with a neutral value, and an index past the end
    // gives a blank date or 0. The weight range has its lower end above its upper end, an empty
    // range. The rates are per day: 500 g and 1000 g a week divided by 7.
    const OmDWeightGoal goal;
    EXPECT_EQ(goal.weight_rate(80000), 0);
    EXPECT_FALSE(goal.get_time_range().is_ok());
    EXPECT_EQ(goal.get_weight_range(*m_ririz), std::make_pair(100000.0, 0.0));
    EXPECT_FALSE(goal.is_gain());
    EXPECT_EQ(goal.get_date(0), OmDateUtils::blank_date());
    EXPECT_EQ(goal.get_weight(3), 0);
    EXPECT_EQ(goal.get_difference(1), 0);
    EXPECT_DOUBLE_EQ(goal.get_targetrate(), 500.0 / 7.0);
    EXPECT_DOUBLE_EQ(goal.get_maxrate(), 1000.0 / 7.0);
}

TEST_F(CalGoal, ResetPlansWeeklySteps)
{
    // 80 kg at the start of the week (Monday 2027-01-04), aiming at 70 kg.
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 1), 80000);
    OmDWeightGoal goal;
    goal.set_finalweight(70000);
    ASSERT_EQ(goal.reset(*m_ririz, true, -1), OmErrC_ok);
    EXPECT_EQ(goal.get_unit(), 103);
    const OmDate start = OmDateUtils::start_week(OmDateUtils::now());
    EXPECT_EQ(goal.get_date(0), start);
    // 80.5 kg rounded up to 81 kg.
    EXPECT_EQ(goal.get_weight(0), 81000);
    EXPECT_EQ(goal.get_date(1), OmWallClock::add_days(start, 7));
    // The rate of 500 / 7 a day takes 500 g off each week: 81000, 80500, 80000. The division isn't
    // exact in a double, hence the tolerance.
    EXPECT_NEAR(goal.get_weight(1), 80500, 1e-6);
    EXPECT_NEAR(goal.get_weight(2), 80000, 1e-6);
    // ceil(11000 / 71.43) = 154 calendar days after the start: the last step.
    const int last = goal.get_steps() - 1;
    EXPECT_EQ(goal.get_date(last), OmWallClock::add_days(start, 154));
    // Every step a calendar week on, at midnight, across the spring change.
    // ... and each a week's worth of the rate lighter, the week of the
    // change too.
    for (int i = 1; i < last; ++i) {
        EXPECT_EQ(goal.get_date(i), OmWallClock::add_days(start, 7 * i)) << i;
        if (i > 1) {
            EXPECT_NEAR(goal.get_weight(i - 1) - goal.get_weight(i), 7 * goal.get_targetrate(),
                        1e-6)
                << i;
        }
    }
    // The last step holds the final weight itself and no accumulated sum, so it can be compared
    // exactly. 11000 g at 500 g a week makes 22 weeks, so the list has 23 steps.
    EXPECT_EQ(goal.get_weight(last), 70000);
    EXPECT_EQ(last, 22);
    EXPECT_FALSE(goal.is_gain());
    // In a goal to lose weight a loss counts as positive. Both conversions here start from the
    // 81000 of step 0: 81000 - 80000 = 1000, and 81000 - 500 = 80500.
    EXPECT_NEAR(goal.get_difference(1), 500, 1e-6);
    EXPECT_EQ(goal.get_diff_for_weight(0, 80000), 1000);
    EXPECT_EQ(goal.get_weight_for_diff(1, 500), 80500);

    // From step 2 the plan continues from that step's date and weight.
    goal.set_weight(2, 79000);
    // The steps up to the given one are kept and the rest planned anew, so the edited 79000 stays
    // and the next week comes to 79000 - 500.
    ASSERT_EQ(goal.reset(*m_ririz, false, 2), OmErrC_ok);
    EXPECT_EQ(goal.get_weight(2), 79000);
    EXPECT_NEAR(goal.get_weight(3), 78500, 1e-6);
    EXPECT_EQ(goal.get_weight(goal.get_steps() - 1), 70000);
}

TEST_F(CalGoal, RatesFollowThePlan)
{
    OmDWeightGoal goal;
    // Needed for the rates below: a goal that isn't enabled answers 0 whatever the weight.
    goal.set_enabled(true);
    goal.set_finalweight(70000);
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 1), 80000);
    ASSERT_EQ(goal.reset(*m_ririz, true, -1), OmErrC_ok);
    // At or below the final weight of a loss goal: no change wanted.
    EXPECT_EQ(goal.weight_rate(70000), 0);
    EXPECT_EQ(goal.weight_rate(69000), 0);
    // Close to the plan: the planned rate is the floor.
    EXPECT_DOUBLE_EQ(goal.weight_rate(goal.get_weight(3)), goal.get_targetrate());
    // Far above it: the maximum rate is the ceiling.
    EXPECT_DOUBLE_EQ(goal.weight_rate(120000), goal.get_maxrate());
    // A step due in under a day counts as one day away.
    OmDWeightGoal near;
    near.set_enabled(true);
    near.set_finalweight(60000);
    near.set_reaction(0);
    // A maximum this large keeps the ceiling out of the result. Step 1 is then put one day ahead
    // at 79000, so 80000 has to lose 1000 g in one day.
    near.set_maxrate(1e9);
    ASSERT_EQ(near.reset(*m_ririz, false, -1), OmErrC_ok);
    near.set_date(1, OmDateUtils::now() + OmDuration(1, 0, 0));
    near.set_weight(1, 79000);
    EXPECT_NEAR(near.weight_rate(80000), 1000, 1e-6);
}

TEST_F(CalGoal, StepsAddRemoveAndDates)
{
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 1), 80000);
    OmDWeightGoal goal;
    goal.set_enabled(true);
    // From 81000 down to 78000 at 500 g a week is six weeks, so seven steps, enough for the edits
    // in the middle.
    goal.set_finalweight(78000);
    ASSERT_EQ(goal.reset(*m_ririz, true, -1), OmErrC_ok);
    const int steps = goal.get_steps();
    ASSERT_GE(steps, 4);
    // The plan as it was, to show later that removing a step undoes adding it.
    std::vector<OmDate> dates;
    std::vector<double> weights;
    for (int i = 0; i < steps; ++i) {
        dates.push_back(goal.get_date(i));
        weights.push_back(goal.get_weight(i));
    }
    // With true the new step goes in after step 1 and pushes the later ones back. It takes over
    // the date of the old step 2 but the weight of step 1, a week at the same weight, and the old
    // step 2 moves one interval on.
    goal.add_step(*m_ririz, 1, true);
    ASSERT_EQ(goal.get_steps(), steps + 1);
    EXPECT_EQ(goal.get_date(2), dates[2]);
    EXPECT_EQ(goal.get_weight(2), weights[1]);
    EXPECT_EQ(goal.get_date(3), dates[2] + (dates[2] - dates[1]));
    goal.remove_step(*m_ririz, 2, true);
    ASSERT_EQ(goal.get_steps(), steps);
    for (int i = 0; i < steps; ++i) {
        EXPECT_EQ(goal.get_date(i), dates[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(goal.get_weight(i), weights[static_cast<std::size_t>(i)]) << i;
    }
    // With false no other step moves: the new one lies half way between its neighbours, 3 days and
    // 43200 seconds after the first, at the mean of the two weights.
    goal.add_step(*m_ririz, 0, false);
    EXPECT_EQ(goal.get_date(1), dates[0] + OmDuration(3, 43200, 0));
    EXPECT_EQ(goal.get_weight(1), (weights[0] + weights[1]) / 2);
    // An index before the start or past the end is accepted and adds a step there, with the same
    // date as the step it joins.
    goal.add_step(*m_ririz, -1, false);
    EXPECT_EQ(goal.get_date(0), goal.get_date(1));
    goal.add_step(*m_ririz, 99, false);
    EXPECT_EQ(goal.get_date(goal.get_steps() - 1), goal.get_date(goal.get_steps() - 2));

    // Two steps: nothing is removed.
    OmDWeightGoal two;
    two.set_finalweight(80600);
    ASSERT_EQ(two.reset(*m_ririz, true, -1), OmErrC_ok);
    // The plan starts at 81000, and the 400 g to go take less than a week, so there is only a
    // start and an end.
    ASSERT_EQ(two.get_steps(), 2);
    two.remove_step(*m_ririz, 0, false);
    EXPECT_EQ(two.get_steps(), 2);

    // The date is worked out from the step before, about a week on, and brought back to the start
    // of its day.
    two.refresh_date(*m_ririz, 1);
    EXPECT_EQ(two.get_date(1), OmDateUtils::start_day(two.get_date(0) + OmDuration(7, 2, 0)));
    // Step 0 takes the weighing itself, 80000, and not the 81000 that reset() had rounded up to.
    two.refresh_weight(*m_ririz, 0, false);
    EXPECT_EQ(two.get_weight(0), 80000);
    two.refresh_weight(*m_ririz, 1, true);
    EXPECT_NEAR(two.get_weight(1), 80500, 1e-6);
}

TEST_F(CalGoal, DatesForWeightsAndRanges)
{
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 1), 80000);
    OmDWeightGoal goal;
    goal.set_enabled(true);
    goal.set_finalweight(70000);
    ASSERT_EQ(goal.reset(*m_ririz, true, -1), OmErrC_ok);
    const OmDateSlot range = goal.get_time_range();
    // The range opens a week before the first step; a weight above the plan is given that date
    // further down.
    EXPECT_EQ(range.m_start, goal.get_date(0) - OmDuration(7, 0, 0));
    // A weight within a tiny margin of the final one counts as reached and gives exactly 70000 and
    // the end of the range.
    const auto last = goal.date_for_weight(70000.00005);
    EXPECT_EQ(last.first, 70000);
    EXPECT_EQ(last.second, range.m_end);
    const auto first = goal.date_for_weight(90000);
    // 90000 lies above the plan, so the answer is held to its first weight instead of being
    // extrapolated.
    EXPECT_EQ(first.first, 81000);
    EXPECT_EQ(first.second, range.m_start);
    // Half way along the second segment: half a week before its end.
    const auto mid = goal.date_for_weight(80250);
    // 80250 lies between step 1 at 80500 and step 2 at 80000. Half of that drop is half of the
    // week, 3 days and 43200 seconds after step 1.
    EXPECT_EQ(mid.first, 80250);
    EXPECT_EQ(mid.second, goal.get_date(1) + OmDuration(3, 43200, 0));

    m_weight->set_minimum(56000);
    m_weight->set_maximum(76000);
    // The range covers both the target's limits and the plan: the low end is the minimum of 56000,
    // the high end the plan's 81000, which exceeds the maximum of 76000.
    EXPECT_EQ(goal.get_weight_range(*m_ririz), std::make_pair(56000.0, 81000.0));

    // A goal read with lists of different lengths answers within them.
    OmDWeightGoal odd;
    std::ostringstream d;
    d << at(2027, 2, 1);
    // Two dates but a single weight: the shorter list sets the number of steps, so no query may
    // index by the longer one.
    ASSERT_EQ(odd.object_from_string("{OmDWeightGoal\n!e!1\n!d!" + d.str() + "\n!d!" + d.str() +
                                         "\n!w!80000\n!u!103\n!t!70\n!m!140\n!f!60000\n!r!3\n}\n",
                                     15),
              OmErrC_ok);
    EXPECT_EQ(odd.get_steps(), 1);
    EXPECT_GT(odd.weight_rate(80000), 0);
    // With one step there is no segment to interpolate in, so its own weight of 80000 is the
    // answer for 75000.
    EXPECT_EQ(odd.date_for_weight(75000).first, 80000);
    // The first step edit repairs it.
    odd.add_step(*m_ririz, 99, false);
    EXPECT_GE(odd.get_steps(), 2);
}

TEST_F(CalGoal, AbsurdRatesFromAFileStayBounded)
{
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 1), 80000);
    OmDWeightGoal goal;
    // A rate this close to zero would ask for an endless plan, and a maximum that is not a number
    // fails every ordinary comparison, so neither can be relied on to end the planning.
    ASSERT_EQ(goal.object_from_string(
                  "{OmDWeightGoal\n!e!1\n!u!103\n!t!1e-300\n!m!nan\n!f!1\n!r!1e308\n}\n", 15),
              OmErrC_ok);
    ASSERT_EQ(goal.reset(*m_ririz, false, -1), OmErrC_ok);
    // The integer division gives 5217, so at most 5220 steps are allowed.
    EXPECT_LE(goal.get_steps(), 36525 / 7 + 3);
    // Nothing is asserted about the value; the call only has to return with these rates.
    goal.weight_rate(80000);
}

} // namespace
