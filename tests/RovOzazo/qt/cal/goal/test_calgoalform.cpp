// The weight-goal form: switching on regenerates steps that then follow
// the typed goal, untouched fields keep their stored values exactly, and
// the rows show what each begun period achieved.
#include "LibDate/date/datetestutil.h"
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdweightgoalqt.h"
#include "RovOzazo/qt/cal/omdweightgoalstepqt.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"

#include <QCheckBox>
#include <QLabel>

namespace caltest
{
namespace
{

// Opens the goal form on the fixture's data for each test. The form works on its own copy of the
// goal, so a test looks at get_goal for what the form holds and at the fixture's goal for what has
// been stored.
class CalGoalForm : public CalMainFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    // Converts a value in the named unit to the unit in which goals and measurements are stored,
    // so expected weights can be written in kilograms or pounds.
    double in(const char* unit, double value) const
    {
        return OmUnits::from_unit(value, OmUnits::unit_code(unit));
    }
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one. The caller owns the form.
    std::unique_ptr<OmDWeightGoalQt> open()
    {
        auto form = std::make_unique<OmDWeightGoalQt>(nullptr);
        EXPECT_EQ(form->initialise(*m_ririz), OmErrC_ok);
        EXPECT_EQ(form->update_display(), OmErrC_ok) << last_error();
        return form;
    }
};

TEST_F(CalGoalForm, SwitchingOnGeneratesStepsThatFollowTheGoalUntilOneIsEdited)
{
    auto form = open();
    EXPECT_EQ(form->goalList->topLevelItemCount(), 0);
    EXPECT_EQ(form->energyLabel->text().toStdString(), "Max Energy");
    form->goalCheckbox->setChecked(true);
    EXPECT_TRUE(form->auto_steps());
    // The goal keeps its rates per day, so 500 a week is held as 500 / 7.
    EXPECT_NEAR(form->get_goal().get_targetrate() * 7, 500, 1e-6);
    EXPECT_NEAR(form->get_goal().get_maxrate() * 7, 1000, 1e-6);
    const int before = form->get_goal().get_steps();
    ASSERT_GT(before, 1);
    const double kg = OmUnits::unit_code("kg");
    // Setting the text counts as typing here: the steps must change without any read of the form.
    // The text comes from to_text, so it is written the way the program writes weights.
    form->goalField->setText(QString::fromStdString(
        OmUnits::to_text(in("kg", 62), static_cast<int>(kg), 4, false, false)));
    EXPECT_NE(form->get_goal().get_steps(), before) << "the steps follow the typed goal";
    const OmDWeightGoal& goal = form->get_goal();
    // The last step has the index get_steps() - 1 and must land on the typed goal.
    EXPECT_NEAR(goal.get_weight(goal.get_steps() - 1), in("kg", 62), 1e-6);
    EXPECT_EQ(form->goalList->topLevelItemCount(), form->get_goal().get_steps());

    // Opening the step editor is enough to stop the steps from following the goal, even though it
    // is answered with Cancel here.
    answer_dialog<OmDWeightGoalStepQt>(OmErrC_okCancel, [](OmDWeightGoalStepQt&) {});
    form->list_edited(OmId(1, -1, -1));
    EXPECT_FALSE(form->auto_steps());
    const int steps = form->get_goal().get_steps();
    form->goalField->setText("50");
    EXPECT_EQ(form->get_goal().get_steps(), steps);

    // Stored only when the host reads with saving.
    EXPECT_FALSE(cal().get_goal().get_enabled());
    ASSERT_EQ(form->read_display(true), OmErrC_ok);
    EXPECT_TRUE(cal().get_goal().get_enabled());
}

TEST_F(CalGoalForm, UntouchedFieldsKeepTheirStoredValues)
{
    OmDWeightGoal& goal = cal().edit_goal();
    goal.set_unit(OmUnits::unit_code("kg"));
    // The field shows 100.4 as 100. Reading the shown text back without a change by the user would
    // lose the 0.4, which is why the comparison below is exact.
    goal.set_finalweight(in("kg", 100.4));
    goal.set_targetrate(500.0 / 7);
    goal.set_maxrate(1000.0 / 7);
    auto form = open();
    EXPECT_EQ(form->goalField->text().toStdString(), "100");
    ASSERT_EQ(form->read_display(true), OmErrC_ok);
    EXPECT_EQ(cal().get_goal().get_finalweight(), in("kg", 100.4));

    // In pounds the stored rates are no longer round numbers, so a rate taken back from its
    // displayed text would come out slightly different.
    goal.set_unit(OmUnits::unit_code("lb"));
    form = open();
    ASSERT_EQ(form->read_display(true), OmErrC_ok);
    EXPECT_EQ(cal().get_goal().get_targetrate(), 500.0 / 7);
    EXPECT_EQ(cal().get_goal().get_maxrate(), 1000.0 / 7);
    // A typed value is read in the goal's unit, per week.
    form->targetField->setText("2");
    ASSERT_EQ(form->read_display(true), OmErrC_ok);
    // 2 pounds typed for a week are stored as a seventh of that per day. The conversion involves
    // rounding, hence the tolerance.
    EXPECT_NEAR(cal().get_goal().get_targetrate(), in("lb", 2) / 7, 1e-9);
}

TEST_F(CalGoalForm, RowsShowWhatEachBegunPeriodAchieved)
{
    OmDMeasurement* earlier = nullptr;
    ASSERT_EQ(cal().add_measurement(local(2027, 3, 12, 7, 0, 0), earlier,
                                    cal().get_target_id_from_value(100), in("kg", 72.5)),
              OmErrC_ok);
    auto form = open();
    form->goalCheckbox->setChecked(true);
    // Three rows are needed: the week before the goal, the running period and one still ahead.
    ASSERT_GE(form->goalList->topLevelItemCount(), 3);
    const auto colour = [&form](int row) {
        return form->goalList->topLevelItem(row)->background(0).color();
    };
    // The first row measures the week before the goal: no change yet.
    EXPECT_EQ(form->goalList->topLevelItem(0)->text(4).toStdString(), "0");
    EXPECT_EQ(colour(0), QColor(204, 255, 204));
    // The running period ends today: 72.5 to 72 kg is half a kilo lost.
    EXPECT_EQ(form->goalList->topLevelItem(1)->text(3).toStdString(), "72");
    EXPECT_EQ(form->goalList->topLevelItem(1)->text(4).toStdString(), "0.5");
    // Periods ahead show nothing.
    EXPECT_TRUE(form->goalList->topLevelItem(2)->text(3).isEmpty());
    EXPECT_EQ(colour(2), QColor(255, 255, 255));
    form->resize(420, 480);
    form->show();
    grab(*form, "weightgoal_form");
}

TEST_F(CalGoalForm, CancelledQuestionsChangeNothing)
{
    auto form = open();
    form->goalCheckbox->setChecked(true);
    // A copy, because the form's own goal would change along with anything the buttons did and the
    // comparison would prove nothing.
    const OmDWeightGoal before = form->get_goal();
    answer_message(OmMessageBox::C_Cancel);
    form->add_pressed();
    answer_message(OmMessageBox::C_Cancel);
    form->delete_pressed();
    // Handling one event may queue another, so two rounds give a late change the chance to appear
    // before the comparison.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->get_goal() == before);
    // Unlike opening the step editor, a cancelled question leaves the steps following the goal.
    EXPECT_TRUE(form->auto_steps());
}

} // namespace
} // namespace caltest
