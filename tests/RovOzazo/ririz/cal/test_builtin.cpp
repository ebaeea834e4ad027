// The built-in exercises, default targets and fixed meals and items that a
// file gets once, by its stored feature count.
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "caltest.h"

namespace
{

class CalBuiltIn : public CalFixture
{
protected:
    // Gives write access to data that the manager hands out as const. The tests use it to put a
    // ririz into states such as a missing fixed meal or an unset method before update_feature runs
    // again.
    static OmCalData& data(ZaZorad& ririz)
    {
        return const_cast<OmCalData&>(ririz.calC().get_data());
    }
    // Counts the items whose category equals the given text exactly, case included.
    static int count_category(const OmCalMgr& cal, const std::string& category)
    {
        int n = 0;
        for (int i = 0; i < cal.get_ninputs(); ++i) {
            n += cal.get_input_no(i)->get_category() == category ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CalBuiltIn, NewFileGetsEverythingOnce)
{
    auto ririz = open_ririz();
    const OmCalMgr& cal = ririz->calC();
    const OmCalData& d = cal.get_data();
    EXPECT_EQ(count_category(cal, "Calculated"), 45);
    // The 45 exercises plus three fixed items: one for the day, one for the day so far and the
    // blank food.
    EXPECT_EQ(cal.get_ninputs(), 48);
    EXPECT_EQ(cal.get_ntargets(), 11);
    EXPECT_EQ(d.m_meals.size(), 2);
    EXPECT_EQ(d.m_bmrMethod, 3);
    // What initialising adds does not count as user data.
    EXPECT_FALSE(cal.has_user_data());

    const OmDInput* first = cal.get_input_no(0);
    EXPECT_EQ(first->get_name(), "Aerobics");
    EXPECT_EQ(first->get_mets(), 8.0);
    EXPECT_EQ(first->get_servingname(), "Session");
    EXPECT_EQ(first->get_editvalues(), 1);
    // Spot checks at positions 17 and 44, the last of the 45; the full table is compared in a
    // later test.
    EXPECT_EQ(cal.get_input_no(17)->get_name(), "Hiking");
    EXPECT_EQ(cal.get_input_no(44)->get_name(), "Walking (fast >6 km/h)");

    const OmDMeal* daily = cal.get_meal_id(d.m_dailyMeal);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->get_name(), "Daily");
    EXPECT_EQ(daily->get_measurement(), OmDMeal::C_ExerciseID);
    // 86399 seconds is 23:59:59, one second short of 24 * 3600, so the daily meal sits at the very
    // end of its day.
    EXPECT_EQ(daily->get_time(), OmDuration(86399));
    EXPECT_TRUE(daily->get_timenow());
    const OmDMeal* day = cal.get_meal_id(d.m_dayMeal);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->get_name(), "Day so far");
    EXPECT_FALSE(day->get_timenow());
    const OmDInput* nothing = cal.get_input_id(d.m_zeroFood);
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->is_food());
    EXPECT_EQ(nothing->get_category(), "Blank Value");
    // Edit values of 2 mark the fixed daily item, where the built-in exercises have 1.
    EXPECT_EQ(cal.get_input_id(d.m_dailyInput)->get_editvalues(), 2);

    // Targets by value kind, with the units and filters of the table; the
    // exercise energy then leaves out the two fixed daily items.
    const struct {
        int value;
        const char* name;
        int units;
        bool food;
        bool exclude;
    } targets[] = {{145, "Food Energy", 0, true, false},
                   {150, "Exercise Energy", 0, false, true},
                   {152, "Total Energy", 0, false, true},
                   {180, "Steps", 600, false, true},
                   {160, "Sleep", 404, false, true},
                   {105, "VO2 Max", 202, false, true},
                   {107, "Blood Oxygenation", 700, false, true}};
    // Looks the targets up by value kind, so this check does not depend on the order in which they
    // were added.
    for (const auto& t : targets) {
        const OmDCalTarget* target = cal.get_target_value(t.value);
        ASSERT_NE(target, nullptr) << t.value;
        EXPECT_EQ(target->get_name(), t.name);
        EXPECT_EQ(target->get_units(), t.units) << t.name;
        EXPECT_EQ(target->get_food(), t.food) << t.name;
        EXPECT_EQ(target->get_exclude(), t.exclude) << t.name;
        EXPECT_TRUE(target->get_calculated()) << t.name;
    }
    // The exercise energy counts neither fixed daily item.
    EXPECT_FALSE(cal.get_target_value(150)->is_relevant(false, true, "Daily"));
    EXPECT_FALSE(cal.get_target_value(150)->is_relevant(false, true, "Day so far"));
    // The target's category list names what to leave out, so an exercise of a category outside
    // that list still counts.
    EXPECT_TRUE(cal.get_target_value(150)->is_relevant(false, true, "Calculated"));
}

TEST_F(CalBuiltIn, LaterCountsAddOnlyWhatIsMissing)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    OmCalData& d = data(*ririz);
    // A file already at 5 keeps its count and gains nothing. Lower counts come back as 3: the
    // tests here pass 0, 1 and 2.
    EXPECT_EQ(cal.update_feature(5), 5);
    EXPECT_EQ(cal.get_ninputs(), 48);
    const int old_day = d.m_dayMeal;
    // Clearing the stored id makes the meal count as missing although the old one is still in the
    // ririz. The update therefore adds another, which gives three meals and a new id, while the
    // daily meal with its valid id is left alone.
    d.m_dayMeal = -1;
    d.m_bmrMethod = 0;
    EXPECT_EQ(cal.update_feature(5), 5);
    EXPECT_EQ(d.m_meals.size(), 3);
    EXPECT_NE(d.m_dayMeal, old_day);
    // An unset method of 0 becomes 3 here because the ririz holds no records yet.
    EXPECT_EQ(d.m_bmrMethod, 3);

    // Count 2: no exercises and no second target of a kind.
    EXPECT_EQ(cal.update_feature(2), 3);
    EXPECT_EQ(cal.get_ninputs(), 48);
    EXPECT_EQ(cal.get_ntargets(), 11);

    // A chosen method stays; an unset one becomes 1 once there are records.
    d.m_bmrMethod = 0;
    // One record is enough to change the outcome for an unset method from 3 to 1. It refers to the
    // built-in daily meal and item, so nothing else has to be created.
    auto* record = new OmDRecord(at(2027, 1, 4), d.m_dailyMeal, d.m_dailyInput, 1, nullptr, false);
    OmDBObject* added = record;
    ASSERT_EQ(ririz->add_object(added, ririz.get(), ZaZorad::C_RecordTag, "", -1, "", -1),
              OmErrC_ok);
    cal.update_feature(5);
    EXPECT_EQ(d.m_bmrMethod, 1);
    // Any value other than 0 counts as chosen, and records do not alter it.
    d.m_bmrMethod = 4;
    cal.update_feature(5);
    EXPECT_EQ(d.m_bmrMethod, 4);
}

TEST_F(CalBuiltIn, CountOneSplitsEnergyAndOrdersTheTargets)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    cal.set_setup(true);
    // The target to be split: it counts food and exercise together, while the built-in targets 145
    // and 150 count one each.
    OmDCalTarget* energy = add_target(*ririz, 0, 0, true, true, "Energy");
    OmDCalTarget* protein = add_target(*ririz, 8, 100, true, false, "Protein");
    OmDCalTarget* fat = add_target(*ririz, 1, 100, true, false, "Fat");
    OmDCalTarget* exercise = cal.get_target_value(150);
    OmDCalTarget* food = cal.get_target_value(145);
    // Display order Energy, Protein, Fat, Exercise Energy, Food Energy.
    int order = 1000;
    // The orders run from 1000 to 1004. Numbers this high set the five targets apart from the
    // remaining built-in ones, which the filter below relies on.
    for (OmDCalTarget* t : {energy, protein, fat, exercise, food}) {
        t->set_order(order++);
    }
    OmDInput* bread = add_input(*ririz, true, "Bread");
    // Targets are resolved after each new item is added and before an amount is set on it. Keep
    // this order when adding items here.
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    bread->set_input_target(energy->get_id(), 120, cal, false);
    OmDInput* walk = add_input(*ririz, false, "Walk");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    walk->set_input_target(energy->get_id(), 90, cal, false);

    EXPECT_EQ(cal.update_feature(1), 3);
    // Each amount moves according to the kind of its item: Bread is food, so its 120 goes to the
    // food energy, and Walk is exercise, so its 90 goes to the exercise energy. The combined
    // target no longer holds Bread's 120.
    EXPECT_EQ(bread->get_input_target(food->get_id()), 120);
    EXPECT_NE(bread->get_input_target(energy->get_id()), 120);
    EXPECT_EQ(walk->get_input_target(exercise->get_id()), 90);
    const OmPtrArray<OmDCalTarget> sorted = cal.get_sorted_targets();
    std::vector<OmDCalTarget*> first;
    // Keeps only the five targets numbered above, in display order. The update may renumber them,
    // but they stay at 1000 or higher.
    for (int i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->get_order() >= 1000) {
            first.push_back(sorted[i]);
        }
    }
    // Food and exercise energy are moved up directly behind Energy, food first, although they
    // started last and in the opposite order. Protein and Fat follow and keep their order between
    // themselves.
    EXPECT_EQ(first, (std::vector<OmDCalTarget*>{energy, food, exercise, protein, fat}));
    // Still reports no user data, even with the items and targets this test added itself.
    EXPECT_FALSE(cal.has_user_data());
    // Count 1 does not add the exercises a second time.
    EXPECT_EQ(count_category(cal, "Calculated"), 45);
}

// Every built-in exercise with its METs, and every default target with its
// kind, units and filter, in the order they are added.
TEST_F(CalBuiltIn, EveryExerciseAndTargetAsListed)
{
    auto ririz = open_ririz();
    const OmCalMgr& cal = ririz->calC();
    const struct {
        const char* name;
        double mets;
    } ex[] = {{"Aerobics", 8.0},
              {"Bicycling (< 15 km/h)", 4.0},
              {"Bicycling (15-20 km/h)", 8.0},
              {"Bicycling (> 20 km/h)", 10.0},
              {"Dancing (Slow)", 4.0},
              {"Dancing (Fast)", 5.0},
              {"Dancing (Vigorous)", 7.0},
              {"Gardening (Light)", 2.0},
              {"Gardening (Moderate)", 4.0},
              {"Gardening (Heavy)", 5.0},
              {"Gardening (Digging)", 6.0},
              {"Golf", 3.5},
              {"Gym Workout", 8.0},
              {"Jogging (< 7 km/h)", 6.0},
              {"Jogging (7-8 km/h)", 8.0},
              {"Kayaking (Light)", 3.5},
              {"Kayaking (Vigorous)", 7.0},
              {"Hiking", 7.0},
              {"Housework (Light)", 2.5},
              {"Housework (Moderate)", 3.0},
              {"Office Work (Light)", 2.0},
              {"Physical Work (Light)", 3.0},
              {"Physical Work (Moderate)", 4.0},
              {"Physical Work (Heavy)", 5.0},
              {"Physical Work (Very Heavy)", 6.0},
              {"Resting", 1.0},
              {"Rowing", 7.0},
              {"Running (8-10 km/h)", 10.0},
              {"Running (10-13 km/h)", 13.5},
              {"Running (13-15 km/h)", 16.0},
              {"Skating", 6.0},
              {"Skiing", 8.0},
              {"Squash", 8.0},
              {"Stair Climbing", 4.0},
              {"Studying", 1.8},
              {"Swimming (slow)", 4.5},
              {"Swimming (Laps)", 8.0},
              {"Tennis (Doubles)", 5.0},
              {"Tennis (Singles)", 8.0},
              {"Walking (< 3 km/h)", 2.0},
              {"Walking (3-4 km/h)", 2.8},
              {"Walking (4-5 km/h)", 3.5},
              {"Walking (5-6 km/h)", 4.0},
              {"Weight Lifting", 3.5},
              {"Walking (fast >6 km/h)", 5.0}};
    // Stops the test here if the list is too short, as the loop below dereferences the item at
    // each of the 45 positions.
    ASSERT_GE(cal.get_ninputs(), 45);
    // The exercises take positions 0 to 44 in the order of the table, ahead of the fixed items.
    // The doubles are compared exactly, so a value has to be stored as the same literal.
    for (int i = 0; i < 45; ++i) {
        const OmDInput* item = cal.get_input_no(i);
        EXPECT_EQ(item->get_name(), ex[i].name) << i;
        EXPECT_EQ(item->get_mets(), ex[i].mets) << i;
        EXPECT_FALSE(item->is_food());
        EXPECT_EQ(item->get_category(), "Calculated");
        EXPECT_EQ(item->get_servingname(), "Session");
        EXPECT_EQ(item->get_editvalues(), 1);
    }
    // The table has no column for exercise, because each default target counts either food or
    // exercise and the loop expects the opposite of the food flag. Only Exercise Energy has a
    // category list.
    const struct {
        const char* name;
        bool food;
        int value, units;
        bool exclude;
        std::vector<std::string> category;
    } targets[] = {
        {"Food Energy", true, 145, 0, false, {}},
        {"Exercise Energy", false, 150, 0, true, {"Daily", "Day so far"}},
        {"Total Energy", false, 152, 0, true, {}},
        {"Active Energy", false, 151, 0, true, {}},
        {"Steps", false, 180, 600, true, {}},
        {"Sleep", false, 160, 404, true, {}},
        {"Resting HR", false, 170, 600, true, {}},
        {"Floors", false, 190, 600, true, {}},
        {"Active Time", false, 200, 404, true, {}},
        {"VO2 Max", false, 105, 202, true, {}},
        {"Blood Oxygenation", false, 107, 700, true, {}},
    };
    // An exact count, so a target added to the defaults needs a row in the table and a new number
    // both here and in the loop.
    ASSERT_EQ(cal.get_ntargets(), 11);
    for (int i = 0; i < 11; ++i) {
        const OmDCalTarget* t = cal.get_target_no(i);
        EXPECT_EQ(t->get_name(), targets[i].name);
        EXPECT_EQ(t->get_food(), targets[i].food) << i;
        EXPECT_EQ(t->get_exercise(), !targets[i].food) << i;
        EXPECT_EQ(t->get_value(), targets[i].value) << i;
        EXPECT_EQ(t->get_units(), targets[i].units) << i;
        EXPECT_EQ(t->get_exclude(), targets[i].exclude) << i;
        EXPECT_EQ(t->get_category(), targets[i].category) << i;
        EXPECT_TRUE(t->get_calculated());
    }
    const OmCalData& d = cal.get_data();
    const OmDMeal* daily = cal.get_meal_id(d.m_dailyMeal);
    const OmDMeal* day = cal.get_meal_id(d.m_dayMeal);
    // Both pointers are needed below, so a missing meal ends the test here and is not
    // dereferenced.
    ASSERT_TRUE(daily && day);
    // The reminder of the daily meal is at the same last second of the day as its time, whereas
    // the day so far has both at 0.
    EXPECT_EQ(daily->get_reminder(), OmDuration(86399));
    EXPECT_TRUE(daily->get_check());
    // -3 is the exercise kind, the same as for the daily meal.
    EXPECT_EQ(day->get_measurement(), -3);
    EXPECT_EQ(day->get_time(), OmDuration(0));
    EXPECT_EQ(day->get_reminder(), OmDuration(0));
    EXPECT_TRUE(day->get_check());
    const OmDInput* dayIn = cal.get_input_id(d.m_dayInput);
    const OmDInput* dailyIn = cal.get_input_id(d.m_dailyInput);
    ASSERT_TRUE(dayIn && dailyIn);
    EXPECT_FALSE(dayIn->is_food());
    EXPECT_EQ(dayIn->get_category(), "Day so far");
    EXPECT_EQ(dayIn->get_name(), "Day so far");
    EXPECT_EQ(dayIn->get_editvalues(), 2);
    EXPECT_EQ(dailyIn->get_category(), "Daily");
    EXPECT_FALSE(dailyIn->is_food());
    EXPECT_EQ(cal.get_input_id(d.m_zeroFood)->get_name(), "Nothing");
    // The blank food has edit values of 0, unlike the exercises with 1 and the two daily items
    // with 2.
    EXPECT_EQ(cal.get_input_id(d.m_zeroFood)->get_editvalues(), 0);
}

// A new file's energy and time targets with a category list count the
// built-in exercises too; a tracker recording steps makes the steps target
// count the two daily items.
TEST_F(CalBuiltIn, NewFileCountsCalculatedExercisesAndTrackedSteps)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    // Opening the ririz has already added the built-in objects, so they are removed first to let
    // the update start from nothing.
    clear_calorie(*ririz);
    OmCalData& d = data(*ririz);
    // With every fixed id at -1 the update treats these meals and items as missing, as in a file
    // that never had them.
    d.m_dailyMeal = d.m_dailyInput = d.m_dayMeal = d.m_dayInput = d.m_zeroFood = -1;
    OmDCalTarget* energy = add_target(*ririz, 0, 0, true, true, "Energy");
    energy->set_category({"Gym"});
    OmDCalTarget* time = add_target(*ririz, 130, 400, false, true, "Time");
    // Has to be set before the update, because the steps target gets its filter when it is created
    // there.
    d.m_tracker.set_recordsteps(true);
    EXPECT_EQ(cal.update_feature(0), 3);
    // "Calculated" is appended behind the user's own category, so the target goes on counting Gym
    // and now counts the built-in exercises too.
    EXPECT_EQ(energy->get_category(), (std::vector<std::string>{"Gym", "Calculated"}));
    // An empty list gets no "Calculated"; the later daily exclusions follow.
    EXPECT_EQ(time->get_category(), (std::vector<std::string>{"Daily", "Day so far"}));
    EXPECT_TRUE(time->get_exclude());
    const OmDCalTarget* steps = cal.get_target_value(180);
    ASSERT_NE(steps, nullptr);
    // The same two categories as on the Time target, but with exclude off the list names what is
    // counted and not what is left out.
    EXPECT_FALSE(steps->get_exclude());
    EXPECT_EQ(steps->get_category(), (std::vector<std::string>{"Daily", "Day so far"}));

    // Energy alone (no Time target): nothing appended.
    auto other = open_ririz();
    clear_calorie(*other);
    // The same Energy target and category as before, but this ririz has no Time target beside it,
    // and its list stays as it was.
    OmDCalTarget* e2 = add_target(*other, 0, 0, true, true, "Energy");
    e2->set_category({"Gym"});
    other->cal().update_feature(0);
    EXPECT_EQ(e2->get_category(), (std::vector<std::string>{"Gym"}));
}

// The energy of a record's own copy of an item moves to the food energy
// target as the item's does.
TEST_F(CalBuiltIn, CountOneMovesTheEnergyOfRecordsOwnCopies)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    OmDCalTarget* energy = add_target(*ririz, 0, 0, true, true, "Energy");
    OmDInput* bread = add_input(*ririz, true, "Bread");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    // The amount is set before the record takes its copy of the item, so the copy carries the 120
    // as well.
    bread->set_input_target(energy->get_id(), 120, cal, false);
    // -2 makes this an ordinary meal, at 12:00.
    OmDMeal* lunch = make_meal(*ririz, "Lunch", -2, 12);
    OmDRecord* rec = make_record(*ririz, at(2027, 1, 3, 12), *lunch, *bread, 1);
    // From here on the record has an item of its own, separate from Bread, so the update has to go
    // through the records as well as the item list.
    rec->set_one_off(*bread);
    ASSERT_NE(rec->get_one_off(), nullptr);
    cal.update_feature(1);
    // The id is looked up by value kind, as the food energy target was made by the ririz and not
    // by this test.
    const int food = cal.get_target_value(145)->get_id();
    EXPECT_EQ(rec->get_one_off()->get_input_target(food), 120);
    // The amount is moved and not duplicated; left on both targets, the same energy would be held
    // twice.
    EXPECT_NE(rec->get_one_off()->get_input_target(energy->get_id()), 120);
}

} // namespace
