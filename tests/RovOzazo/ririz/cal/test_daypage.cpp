// The day page built by a recalculation, against a hand-worked day: one
// breakfast of two servings of toast, one run, and a weighing.
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdtracker.h"
#include "caltest.h"

namespace
{

class CalDayPage : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = open_ririz();
        OmCalMgr& cal = m_ririz->cal();
        m_energy = add_target(*m_ririz, 0, 1, true, true, "Energy");
        m_protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
        m_weight = add_target(*m_ririz, 100, 103, false, false, "Weight");
        const struct {
            OmDCalTarget* target;
            double min, max;
        } limits[] = {{m_energy, 8000, 10000}, {m_protein, 50, 80}, {m_weight, -1, -1}};
        for (const auto& l : limits) {
            l.target->set_calculated(false);
            l.target->set_minimum(l.min);
            l.target->set_maximum(l.max);
        }
        OmDInput* toast = add_input(*m_ririz, true, "Toast");
        OmDInput* run = add_input(*m_ririz, false, "Run");
        EXPECT_EQ(cal.resolve_targets(), OmErrC_ok);
        toast->set_input_target(m_energy->get_id(), 1000, cal, false);
        toast->set_input_target(m_protein->get_id(), 5, cal, false);
        run->set_input_target(m_energy->get_id(), 1500, cal, false);
        m_breakfast = make_meal(*m_ririz, "Breakfast", -2, 7);
        m_gym = make_meal(*m_ririz, "Gym", -3, 18);
        make_record(*m_ririz, at(2027, 1, 4, 7), *m_breakfast, *toast, 2);
        make_record(*m_ririz, at(2027, 1, 4, 8), *m_gym, *run);
        add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 4, 6), 70000);
        // Another day's record stays off the page.
        make_record(*m_ririz, at(2027, 1, 3, 7), *m_breakfast, *toast, 5);
    }
    int row(const OmDCalPage& page, const OmDCalTarget* target) const
    {
        for (std::size_t i = 0; i < page.m_total.size(); ++i) {
            if (page.m_total[i].get_id() == OmId(target->get_id(), -1, -1)) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no row for " << target->get_name();
        return 0;
    }

    std::unique_ptr<ZaZorad> m_ririz;
    OmDCalTarget* m_energy = nullptr;
    OmDCalTarget* m_protein = nullptr;
    OmDCalTarget* m_weight = nullptr;
    OmDMeal* m_breakfast = nullptr;
    OmDMeal* m_gym = nullptr;
};

TEST_F(CalDayPage, HandWorkedDay)
{
    OmCalMgr& cal = m_ririz->cal();
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
    const OmDCalPage& page = cal.day();
    const double bmr = cal.calculate_bmr(page.get_date(), 86400);
    EXPECT_EQ(page.m_exerciseEnergy, 1500);
    EXPECT_EQ(page.m_activeEnergy, 1500);
    EXPECT_EQ(page.m_bmrEnergy, bmr);
    EXPECT_DOUBLE_EQ(page.m_totalEnergy, 1500 + bmr);
    const std::size_t n = static_cast<std::size_t>(cal.get_ntargets());
    for (const auto* list : {&page.m_heading, &page.m_minimum, &page.m_maximum, &page.m_activeText,
                             &page.m_restingText}) {
        EXPECT_EQ(list->size(), n);
    }

    const OmColour green(80, 100, 80, 100);
    const OmColour blue(80, 80, 100, 100);
    const OmColour white(100, 100, 100, 100);
    // Texts follow the locale of the tests, group separators and all.
    const struct {
        const OmDCalTarget* target;
        const char* total;
        OmColour colour;
        const char* min;
        const char* max;
        const char* remaining;
        OmColour remainingColour;
    } rows[] = {
        // Energy: 2000 eaten less 1500 run; projected at its minimum's side.
        {m_energy, "500", blue, "8,000", "10,000", "> 7,500", blue},
        {m_protein, "10", blue, "50", "80", "> 40", blue},
        // A measured value without limits.
        {m_weight, "70", green, "", "", "", white},
    };
    for (const auto& r : rows) {
        const std::size_t i = static_cast<std::size_t>(row(page, r.target));
        EXPECT_EQ(page.m_heading[i], r.target->get_name());
        EXPECT_EQ(page.m_total[i].get_text(), r.total) << r.target->get_name();
        EXPECT_EQ(page.m_total[i].get_colour(), r.colour) << r.target->get_name();
        EXPECT_EQ(page.m_minimum[i], r.min) << r.target->get_name();
        EXPECT_EQ(page.m_maximum[i], r.max) << r.target->get_name();
        EXPECT_EQ(page.m_remaining[i].get_text(), r.remaining) << r.target->get_name();
        EXPECT_EQ(page.m_remaining[i].get_colour(), r.remainingColour) << r.target->get_name();
    }
    const std::size_t e = static_cast<std::size_t>(row(page, m_energy));
    const std::size_t p = static_cast<std::size_t>(row(page, m_protein));
    EXPECT_EQ(page.m_activeText[e], "1,500");
    EXPECT_TRUE(page.m_activeText[p].empty());

    ASSERT_EQ(page.m_food.size(), 1);
    const OmDCalPageGroup& breakfast = *page.m_food[0];
    EXPECT_EQ(breakfast.m_name.get_text(), "Breakfast");
    EXPECT_EQ(breakfast.m_name.get_colour(), white);
    ASSERT_EQ(breakfast.m_entry.size(), 1);
    EXPECT_EQ(breakfast.m_entry[0]->m_name, "Toast");
    EXPECT_EQ(breakfast.m_entry[0]->m_quantity, "2");
    EXPECT_EQ(breakfast.m_entry[0]->m_value[e], "2,000");
    EXPECT_EQ(breakfast.m_totalText[p], "10");
    EXPECT_EQ(page.m_foodTotal[e], 2000);
    EXPECT_EQ(page.m_foodTotalText[p], "10");

    // The exercise sessions by time: "Day so far", the gym, "Daily".
    ASSERT_EQ(page.m_exercise.size(), 3);
    EXPECT_EQ(page.m_exercise[1]->m_name.get_text(), "Gym");
    EXPECT_EQ(page.m_exercise[1]->m_totalText[e], "1,500");
    EXPECT_TRUE(page.m_exercise[1]->m_totalText[p].empty());
    EXPECT_EQ(page.m_exerciseTotalText[e], "1,500");
    ASSERT_EQ(page.m_measurement.size(), 1);
    EXPECT_EQ(page.m_measurement[0]->get_value(), 70000);
}

TEST_F(CalDayPage, EnergyBalanceByTrackerMode)
{
    OmCalMgr& cal = m_ririz->cal();
    for (int mode : {1, 2, 3}) {
        cal.edit_tracker().set_calc(mode);
        ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
        const OmDCalPage& page = cal.day();
        // No tracker figures: active energy is the exercise, the total adds
        // the resting energy.
        EXPECT_EQ(page.m_activeEnergy, 1500) << mode;
        EXPECT_DOUBLE_EQ(page.m_totalEnergy, 1500 + page.m_restingEnergy) << mode;
        EXPECT_DOUBLE_EQ(page.m_measuredEnergy, mode == 1 ? 0 : 1500 + page.m_restingEnergy)
            << mode;
    }
}

TEST_F(CalDayPage, OverTheMaximum)
{
    OmCalMgr& cal = m_ririz->cal();
    m_protein->set_maximum(8);
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
    const OmDCalPage& page = cal.day();
    const std::size_t p = static_cast<std::size_t>(row(page, m_protein));
    EXPECT_EQ(page.m_remaining[p].get_text(), "OVER");
    EXPECT_EQ(page.m_remaining[p].get_colour(), OmColour(100, 60, 60, 100));
    // A page of another day holds nothing of this one.
    ASSERT_EQ(cal.set_date(at(2027, 1, 5, 12)), OmErrC_ok);
    EXPECT_TRUE(cal.day().m_food[0]->m_entry.empty());
    EXPECT_TRUE(cal.day().m_measurement.empty());
}

} // namespace
