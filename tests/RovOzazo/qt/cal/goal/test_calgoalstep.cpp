// The weight-goal step editor: weight and difference kept in agreement
// while typing, refreshes and Cancel that leave the goal as it was, and
// Apply Steps that keeps the goal's own rate.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omdweightgoalstepqt.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"

#include <QGroupBox>
#include <QLabel>

namespace caltest
{
namespace
{

// Gives each test a goal of its own with evenly spaced weights, separate from the one stored in
// the fixture's data. The editor works directly on this goal, so results are read from it.
class CalGoalStep : public CalMainFixture
{
protected:
    // The order matters: kg() needs the unit code, and reset needs the rates and the final weight
    // to generate the steps. Only then can their weights be replaced, step i getting 84 - 2 * i
    // kilograms.
    void SetUp() override
    {
        CalMainFixture::SetUp();
        m_kg = OmUnits::unit_code("kg");
        m_goal.set_targetrate(kg(0.5) / 7);
        m_goal.set_maxrate(kg(1) / 7);
        m_goal.set_finalweight(kg(60));
        ASSERT_EQ(m_goal.reset(*m_ririz, false, -1), OmErrC_ok) << last_error();
        m_goal.set_unit(m_kg);
        ASSERT_GE(m_goal.get_steps(), 6);
        // 84, 82, 80, 78...: easy numbers for the cases.
        for (int i = 0; i < m_goal.get_steps(); ++i) {
            m_goal.set_weight(i, kg(84 - 2 * i));
        }
    }
    double kg(double value) const { return OmUnits::from_unit(value, m_kg); }
    double in_kg(double grams) const { return OmUnits::to_unit(grams, m_kg); }
    static double number(const OmLineEditQt& field) { return field.text().toDouble(); }

    int m_kg = -1;
    OmDWeightGoal m_goal;
};

TEST_F(CalGoalStep, TypingKeepsWeightsAndDifferencesInAgreement)
{
    OmDWeightGoalStepQt d(*m_ririz, m_goal, 3, nullptr); // the step before weighs 80
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    // A difference is the weight lost since the step before: 80 - 2 gives 78. The next difference
    // follows along as 2, so the next weight is 78 - 2 = 76.
    d.diffField->setText("2");
    EXPECT_DOUBLE_EQ(number(*d.weightField), 78);
    EXPECT_DOUBLE_EQ(number(*d.nDifField), 2);
    EXPECT_DOUBLE_EQ(number(*d.nWeightField), 76);

    // Once the next difference is typed, it no longer follows this one.
    d.nDifField->setText("1");
    EXPECT_DOUBLE_EQ(number(*d.nWeightField), 77);
    // 80 - 3 gives 77. The next difference stays at the typed 1, so the next weight is 76; had it
    // followed, the weight would be 74.
    d.diffField->setText("3");
    EXPECT_DOUBLE_EQ(number(*d.weightField), 77);
    EXPECT_DOUBLE_EQ(number(*d.nDifField), 1);
    EXPECT_DOUBLE_EQ(number(*d.nWeightField), 76);
    // The button makes the next difference equal to this one again: 3, and 77 - 3 = 74.
    d.nDifButton->click();
    EXPECT_DOUBLE_EQ(number(*d.nDifField), 3);
    EXPECT_DOUBLE_EQ(number(*d.nWeightField), 74);

    // This step's weight keeps the next difference.
    d.weightField->setText("79");
    EXPECT_DOUBLE_EQ(number(*d.diffField), 1);
    EXPECT_DOUBLE_EQ(number(*d.nWeightField), 76);
    // Typing the next weight works the other way round: 79 - 75 gives a difference of 4.
    d.nWeightField->setText("75");
    EXPECT_DOUBLE_EQ(number(*d.nDifField), 4);
}

TEST_F(CalGoalStep, FirstAndLastStepsHideWhatTheyLack)
{
    OmDWeightGoalStepQt first(*m_ririz, m_goal, 0, nullptr);
    EXPECT_TRUE(first.diffField->isHidden());
    EXPECT_FALSE(first.nextGroup->isHidden());
    OmDWeightGoalStepQt last(*m_ririz, m_goal, m_goal.get_steps() - 1, nullptr);
    EXPECT_TRUE(last.nextGroup->isHidden());
    ASSERT_EQ(last.update_display(), OmErrC_ok);
    last.weightField->setText("50");
    // Remembered to show that saving the last step leaves the one before it exactly as it was.
    const double before = m_goal.get_weight(m_goal.get_steps() - 2);
    ASSERT_EQ(last.read_display(true), OmErrC_ok);
    EXPECT_DOUBLE_EQ(in_kg(m_goal.get_weight(m_goal.get_steps() - 1)), 50);
    EXPECT_EQ(m_goal.get_weight(m_goal.get_steps() - 2), before);
}

TEST_F(CalGoalStep, RefreshesAndCancelLeaveTheGoalAsItWas)
{
    const OmDWeightGoal before(m_goal);
    answer_dialog<OmDWeightGoalStepQt>(OmErrC_okCancel, [](OmDWeightGoalStepQt& d) {
        d.weightField->setText("70");
        d.dateButton->click();
        d.weightButton->click();
        d.nDateButton->click();
        d.nWeightButton->click();
    });
    // Cancelling is not a failure: start_edit still returns ok, so only the comparison with the
    // copy can tell whether the goal was touched.
    ASSERT_EQ(OmDWeightGoalStepQt::start_edit(*m_ririz, m_goal, 2, nullptr), OmErrC_ok);
    EXPECT_TRUE(m_goal == before);

    answer_dialog<OmDWeightGoalStepQt>(
        OmErrC_ok, [](OmDWeightGoalStepQt& d) { d.weightField->setText("81"); });
    ASSERT_EQ(OmDWeightGoalStepQt::start_edit(*m_ririz, m_goal, 2, nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(in_kg(m_goal.get_weight(2)), 81);
    // Steps 2 and 3 were 80 and 78, a difference of 2. With step 2 at 81, step 3 moves to 79.
    EXPECT_DOUBLE_EQ(in_kg(m_goal.get_weight(3)), 79) << "the next difference is kept";
}

TEST_F(CalGoalStep, ApplyStepsKeepsTheGoalsOwnRate)
{
    const double rate = m_goal.get_targetrate();
    struct Case {
        const char* difference;
        bool rebuilt;
    };
    // Step 1 weighs 82. A difference of 3 puts step 2 at 79 and, with 3 more for each later step,
    // step 4 at 73. A difference of 0 leaves step 2 at 82 and rebuilds nothing. The second case
    // starts from the goal the first one left.
    for (const Case& c : {Case{"3", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.difference);
        const OmDWeightGoal before(m_goal);
        answer_dialog<OmDWeightGoalStepQt>(OmErrC_okCancel, [&c](OmDWeightGoalStepQt& d) {
            d.diffField->setText(c.difference);
            d.apply_steps();
        });
        ASSERT_EQ(OmDWeightGoalStepQt::start_edit(*m_ririz, m_goal, 2, nullptr), OmErrC_ok);
        // The typed difference shapes the steps but must not become the goal's target rate, so the
        // two are compared exactly.
        EXPECT_EQ(m_goal.get_targetrate(), rate);
        const double step2 = in_kg(m_goal.get_weight(2));
        EXPECT_DOUBLE_EQ(step2, 82 - std::stod(c.difference));
        if (c.rebuilt) {
            EXPECT_NEAR(in_kg(m_goal.get_weight(4)), step2 - 6, 1e-6);
        } else {
            EXPECT_EQ(m_goal.get_weight(4), before.get_weight(4));
        }
    }
}

TEST_F(CalGoalStep, ScreenAsPicture)
{
    // Step 2 has a step on either side, so neither the difference nor the next group is missing
    // from the picture.
    OmDWeightGoalStepQt d(*m_ririz, m_goal, 2, nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    d.show();
    grab(d, "weightgoal_step");
}

} // namespace
} // namespace caltest
