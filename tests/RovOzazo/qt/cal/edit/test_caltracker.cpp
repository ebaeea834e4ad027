// The tracker settings form: the groups follow the settings as the user
// ticks, the copy corrects itself, and a commit writes it back, attaching
// the daily categories only on the first switch-on.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omdtrackerqt.h"
#include "RovOzazo/ririz/cal/omdtracker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace caltest
{
namespace
{

using CalTracker = CalMainFixture;

// Holds which of the form's four groups are showing, compared as one value, so a single check
// covers both the group that has just appeared and those that must stay hidden.
struct Shown {
    bool use, record, total, active;
    bool operator==(const Shown& o) const
    {
        return use == o.use && record == o.record && total == o.total && active == o.active;
    }
};

// isHidden reads each group's own flag, so this works on a form that was never shown. isVisible
// would be false for every group as long as the form itself is off screen.
Shown shown(const OmDTrackerQt& f)
{
    return {!f.useGroup->isHidden(), !f.recordGroup->isHidden(), !f.totalGroup->isHidden(),
            !f.activeGroup->isHidden()};
}

TEST_F(CalTracker, GroupsFollowTheTicksAndTheCopyCorrectsItself)
{
    OmDTrackerQt form;
    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    // The extra parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its arguments.
    EXPECT_TRUE((shown(form) == Shown{false, false, false, false}));

    form.trackerCheckbox->setChecked(true);
    EXPECT_TRUE((shown(form) == Shown{true, false, false, false}));
    // Switching the tracker on leaves the exercise choice selected, and that choice alone shows no
    // record group. The day choice must follow before the record boxes matter.
    EXPECT_TRUE(form.useExerciseRadio->isChecked());
    form.useDayRadio->setChecked(true);
    EXPECT_TRUE((shown(form) == Shown{true, true, false, false}));
    form.recordTotalCheckbox->setChecked(true);
    EXPECT_TRUE((shown(form) == Shown{true, true, true, false}));
    form.recordActiveCheckbox->setChecked(true);
    EXPECT_TRUE((shown(form) == Shown{true, true, true, true}));
    form.activeTrackerRadio->setChecked(true);
    EXPECT_EQ(form.get_copy().get_calc(), 2);
    // Dropping active energy turns the calculation back to calculated.
    form.recordActiveCheckbox->setChecked(false);
    EXPECT_EQ(form.get_copy().get_calc(), 1);
    EXPECT_TRUE((shown(form) == Shown{true, true, true, false}));
    form.totalTrackerRadio->setChecked(true);
    EXPECT_EQ(form.get_copy().get_calc(), 3);
    // Total is the chosen calculation here (3). Dropping its record therefore brings the
    // calculation back to 1, just as dropping active energy did from 2, and hides only the total
    // group.
    form.recordTotalCheckbox->setChecked(false);
    EXPECT_EQ(form.get_copy().get_calc(), 1);
    EXPECT_TRUE((shown(form) == Shown{true, true, false, false}));
    // Just during exercise clears every record flag.
    form.recordStepsCheckbox->setChecked(true);
    form.useExerciseRadio->setChecked(true);
    EXPECT_FALSE(form.get_copy().get_recordsteps());
    EXPECT_TRUE((shown(form) == Shown{true, false, false, false}));
    form.trackerCheckbox->setChecked(false);
    EXPECT_TRUE((shown(form) == Shown{false, false, false, false}));
    EXPECT_FALSE(form.get_copy().get_allday());
}

// The total's explanation holds the form's placeholder until the first
// display writes the tracker's own.
TEST_F(CalTracker, TheTotalsPlaceholderGivesWayToTheTrackersDescription)
{
    OmDTrackerQt form;
    EXPECT_EQ(form.totalLabel->text().toStdString(),
              "<html><head/><body><p>Total Energy =</p><p>Active Energy (from Garmin) +</p>"
              "<p>Resting Energy (from Garmin)</p></body></html>");
    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    // Compared with the copy's own description, not a fixed text, so the check follows whatever
    // settings the fixture loads.
    EXPECT_EQ(form.totalLabel->text().toStdString(), form.get_copy().describe());
}

TEST_F(CalTracker, CommitWritesBackAndAttachesCategoriesOnce)
{
    OmDCalTarget* steps = ensure_target(180, "Steps", false, true);
    ASSERT_NE(steps, nullptr);
    // Every target loses the daily category first, so finding it on the steps target later proves
    // that the commit attached it.
    for (int i = 0; i < cal().get_ntargets(); ++i) {
        cal().get_target_no(i)->exclude_category(OmDInput::C_DailyInput);
    }
    OmDTrackerQt form;
    // Before initialise a commit reaches no ririz.
    form.trackerCheckbox->setChecked(true);
    ASSERT_EQ(form.read_display(true), OmErrC_ok);
    EXPECT_FALSE(cal().get_tracker().get_usetracker());

    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    // Ticked again after the load, so the test does not depend on whether the tick made before
    // initialise survives it.
    form.trackerCheckbox->setChecked(true);
    form.useDayRadio->setChecked(true);
    form.recordStepsCheckbox->setChecked(true);
    form.nameField->setText("Band");
    // The stored tracker was still off up to this point, which makes this saving read the first
    // switch-on.
    ASSERT_EQ(form.read_display(true), OmErrC_ok);
    EXPECT_TRUE(cal().get_tracker().get_usetracker());
    EXPECT_EQ(cal().get_tracker().get_name(), "Band");
    EXPECT_TRUE(steps->is_relevant(false, true, OmDInput::C_DailyInput));
    EXPECT_TRUE(steps->is_relevant(false, true, OmDInput::C_DayInput));

    // A second commit finds the tracker already in use: no categories.
    steps->exclude_category(OmDInput::C_DailyInput);
    ASSERT_EQ(form.read_display(true), OmErrC_ok);
    EXPECT_FALSE(steps->is_relevant(false, true, OmDInput::C_DailyInput));
}

TEST_F(CalTracker, ScreenGrab)
{
    OmDTrackerQt form;
    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    form.resize(400, 717);
    form.show();
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    form.trackerCheckbox->setChecked(true);
    // The day choice comes before the record boxes, as it brings up the group for them. With total
    // and active ticked as well, all four groups are in the picture.
    form.useDayRadio->setChecked(true);
    form.recordTotalCheckbox->setChecked(true);
    form.recordActiveCheckbox->setChecked(true);
    grab(form, "tracker");
}

} // namespace
} // namespace caltest
