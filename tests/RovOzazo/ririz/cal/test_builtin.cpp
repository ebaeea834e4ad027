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
    static OmCalData& data(ZaZorad& ririz)
    {
        return const_cast<OmCalData&>(ririz.calC().get_data());
    }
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
    EXPECT_EQ(cal.get_ninputs(), 48);
    EXPECT_EQ(cal.get_ntargets(), 11);
    EXPECT_EQ(d.m_meals.size(), 2);
    EXPECT_EQ(d.m_bmrMethod, 3);
    EXPECT_FALSE(cal.has_user_data());

    const OmDInput* first = cal.get_input_no(0);
    EXPECT_EQ(first->get_name(), "Aerobics");
    EXPECT_EQ(first->get_mets(), 8.0);
    EXPECT_EQ(first->get_servingname(), "Session");
    EXPECT_EQ(first->get_editvalues(), 1);
    EXPECT_EQ(cal.get_input_no(17)->get_name(), "Hiking");
    EXPECT_EQ(cal.get_input_no(44)->get_name(), "Walking (fast >6 km/h)");

    const OmDMeal* daily = cal.get_meal_id(d.m_dailyMeal);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->get_name(), "Daily");
    EXPECT_EQ(daily->get_measurement(), OmDMeal::C_ExerciseID);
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
    EXPECT_TRUE(cal.get_target_value(150)->is_relevant(false, true, "Calculated"));
}

TEST_F(CalBuiltIn, LaterCountsAddOnlyWhatIsMissing)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    OmCalData& d = data(*ririz);
    EXPECT_EQ(cal.update_feature(5), 5);
    EXPECT_EQ(cal.get_ninputs(), 48);
    const int old_day = d.m_dayMeal;
    d.m_dayMeal = -1;
    d.m_bmrMethod = 0;
    EXPECT_EQ(cal.update_feature(5), 5);
    EXPECT_EQ(d.m_meals.size(), 3);
    EXPECT_NE(d.m_dayMeal, old_day);
    EXPECT_EQ(d.m_bmrMethod, 3);

    // Count 2: no exercises and no second target of a kind.
    EXPECT_EQ(cal.update_feature(2), 3);
    EXPECT_EQ(cal.get_ninputs(), 48);
    EXPECT_EQ(cal.get_ntargets(), 11);

    // A chosen method stays; an unset one becomes 1 once there are records.
    d.m_bmrMethod = 0;
    auto* record = new OmDRecord(at(2027, 1, 4), d.m_dailyMeal, d.m_dailyInput, 1, nullptr, false);
    OmDBObject* added = record;
    ASSERT_EQ(ririz->add_object(added, ririz.get(), ZaZorad::C_RecordTag, "", -1, "", -1),
              OmErrC_ok);
    cal.update_feature(5);
    EXPECT_EQ(d.m_bmrMethod, 1);
    d.m_bmrMethod = 4;
    cal.update_feature(5);
    EXPECT_EQ(d.m_bmrMethod, 4);
}

TEST_F(CalBuiltIn, CountOneSplitsEnergyAndOrdersTheTargets)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    cal.set_setup(true);
    OmDCalTarget* energy = add_target(*ririz, 0, 0, true, true, "Energy");
    OmDCalTarget* protein = add_target(*ririz, 8, 100, true, false, "Protein");
    OmDCalTarget* fat = add_target(*ririz, 1, 100, true, false, "Fat");
    OmDCalTarget* exercise = cal.get_target_value(150);
    OmDCalTarget* food = cal.get_target_value(145);
    // Display order Energy, Protein, Fat, Exercise Energy, Food Energy.
    int order = 1000;
    for (OmDCalTarget* t : {energy, protein, fat, exercise, food}) {
        t->set_order(order++);
    }
    OmDInput* bread = add_input(*ririz, true, "Bread");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    bread->set_input_target(energy->get_id(), 120, cal, false);
    OmDInput* walk = add_input(*ririz, false, "Walk");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    walk->set_input_target(energy->get_id(), 90, cal, false);

    EXPECT_EQ(cal.update_feature(1), 3);
    EXPECT_EQ(bread->get_input_target(food->get_id()), 120);
    EXPECT_NE(bread->get_input_target(energy->get_id()), 120);
    EXPECT_EQ(walk->get_input_target(exercise->get_id()), 90);
    const OmPtrArray<OmDCalTarget> sorted = cal.get_sorted_targets();
    std::vector<OmDCalTarget*> first;
    for (int i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->get_order() >= 1000) {
            first.push_back(sorted[i]);
        }
    }
    EXPECT_EQ(first, (std::vector<OmDCalTarget*>{energy, food, exercise, protein, fat}));
    EXPECT_FALSE(cal.has_user_data());
    EXPECT_EQ(count_category(cal, "Calculated"), 45);
}

} // namespace
