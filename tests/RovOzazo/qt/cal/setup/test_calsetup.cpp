// The daily-values and fasting forms on their own and inside the
// user-details wizard: what they list, that only a final read writes, and
// the wizard's way through the tracker, daily and fasting pages; the meal
// list's ticks.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/qt/cal/omdcaldailyqt.h"
#include "RovOzazo/qt/cal/omdcalfastqt.h"
#include "RovOzazo/qt/cal/omdcaluserqt.h"
#include "RovOzazo/qt/cal/omdmeallistqt.h"
#include "RovOzazo/qt/cal/omdtrackerqt.h"
#include "RovOzazo/ririz/cal/omdtracker.h"

#include <QCheckBox>
#include <QTabWidget>

namespace caltest
{
namespace
{

// Checks that the daily-values and fasting forms hold edits back until a final read, alone and
// inside the user-details wizard. initialise and then update_display must run before a form is
// used; read_display(false) leaves the stored data alone, and read_display(true) writes it. In the
// wizard, ok_pressed serves as Next on the earlier tabs and does the writing on the way. The meal
// list has a test of its own for the drawn tick.
class CalSetup : public CalMainFixture
{
protected:
    // Each click toggles, so a second call on the same row takes the tick away again.
    static void click_tick(OmTreeWidgetQt& list, int id)
    {
        QTreeWidgetItem* row = list.get_item(OmId(id, -1, -1));
        ASSERT_NE(row, nullptr);
        list.item_clicked(row, 0);
    }
    // This and day() differ only in the kind of input they ask about, so a target can be one, both
    // or neither.
    static bool daily(const OmDCalTarget& t)
    {
        return t.is_relevant(false, true, OmDInput::C_DailyInput);
    }
    static bool day(const OmDCalTarget& t)
    {
        return t.is_relevant(false, true, OmDInput::C_DayInput);
    }
};

TEST_F(CalSetup, DailyFormListsTrackerValuesAndWritesOnlyWhenFinal)
{
    OmDCalTarget* steps = ensure_target(180, "Steps", false, false);
    ASSERT_NE(steps, nullptr);
    steps->set_name("Steps");
    // The name "Steps" is now the latest undo entry. The later check that the name has changed
    // relies on this.
    ASSERT_EQ(m_ririz->complete_operation("Steps"), OmErrC_ok);
    // The target has to start as neither kind, or the first clicks below would untick it.
    ASSERT_FALSE(daily(*steps));
    ASSERT_FALSE(day(*steps));
    // These are copies, so the final reads cannot change what the end of the test compares with.
    const std::vector<std::string> energyCategories = m_energy->get_category();
    const bool energyExclude = m_energy->get_exclude();

    OmDCalDailyQt form(nullptr);
    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    ASSERT_EQ(form.update_display(), OmErrC_ok) << last_error();
    const auto& listed = form.listed_targets();
    ASSERT_NE(std::find(listed.begin(), listed.end(), steps->get_id()), listed.end());
    EXPECT_FALSE(form.ui.dailyList->m_ticked.is_marked(steps->get_id(), -1, -1));
    EXPECT_FALSE(form.ui.dayList->m_ticked.is_marked(steps->get_id(), -1, -1));

    click_tick(*form.ui.dailyList, steps->get_id());
    click_tick(*form.ui.dayList, steps->get_id());
    // The ticks survive this read, so the final read below writes them with no new clicks.
    ASSERT_EQ(form.read_display(false), OmErrC_ok);
    EXPECT_FALSE(daily(*steps)) << "a read that is not final writes nothing";
    ASSERT_EQ(form.read_display(true), OmErrC_ok) << last_error();
    EXPECT_TRUE(daily(*steps));
    EXPECT_TRUE(day(*steps));
    ASSERT_EQ(m_ririz->complete_operation("Daily"), OmErrC_ok);
    EXPECT_NE(m_ririz->get_undo_operation(), "Steps") << "the category change was recorded";

    // The form is filled again from the targets, so the marks checked next come from stored data
    // and not from the earlier clicks.
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    EXPECT_TRUE(form.ui.dailyList->m_ticked.is_marked(steps->get_id(), -1, -1));
    click_tick(*form.ui.dailyList, steps->get_id());
    click_tick(*form.ui.dayList, steps->get_id());
    ASSERT_EQ(form.read_display(true), OmErrC_ok);
    EXPECT_FALSE(daily(*steps));
    EXPECT_FALSE(day(*steps));
    EXPECT_EQ(m_energy->get_category(), energyCategories) << "unlisted targets keep theirs";
    EXPECT_EQ(m_energy->get_exclude(), energyExclude);
}

TEST_F(CalSetup, FastFormEditsACopyUntilAFinalRead)
{
    // A default plan has no fasting days, so the form must open with the box unticked and an empty
    // day list.
    cal().edit_fast() = OmDCalFast();
    cal().set_male(true);
    ASSERT_EQ(m_ririz->complete_operation("Plan"), OmErrC_ok);
    OmDCalFastQt form(nullptr);
    ASSERT_EQ(form.initialise(*m_ririz), OmErrC_ok);
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    EXPECT_FALSE(form.ui.fastCheckbox->isChecked());
    EXPECT_EQ(form.ui.daysList->topLevelItemCount(), 0);

    // Ticking the box acts at once: it puts days 1 and 4 into the form's copy and fills the list,
    // with no call to update_display.
    form.ui.fastCheckbox->setChecked(true);
    EXPECT_EQ(form.get_copy().get_days(), (std::vector<int>{1, 4}));
    ASSERT_EQ(form.ui.daysList->topLevelItemCount(), 7);
    // The rows begin with the locale's first weekday and wrap around after 6. With a first day of
    // 1, the last row is (1 + 6) % 7 = 0.
    const int first = omlocale()->get_firstday();
    EXPECT_EQ(form.ui.daysList->get_item_id(form.ui.daysList->topLevelItem(0)).m_id, first);
    EXPECT_EQ(form.ui.daysList->get_item_id(form.ui.daysList->topLevelItem(6)).m_id,
              (first + 6) % 7);
    EXPECT_TRUE(form.ui.daysList->m_ticked.is_marked(1, -1, -1));
    EXPECT_TRUE(form.ui.daysList->m_ticked.is_marked(4, -1, -1));
    const OmDCalTarget* energy = cal().get_target_value(0);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(form.ui.energyField->get_text(),
              OmUnits::to_text(form.get_copy().get_energy(), energy->get_units(), -1, true, false));
    EXPECT_FALSE(form.ui.energyField->text().isEmpty());

    // An empty field is read as -1, meaning no amount. At this point only the copy has it, and the
    // stored plan still has no days.
    form.ui.energyField->setText("");
    ASSERT_EQ(form.read_display(false), OmErrC_ok);
    EXPECT_DOUBLE_EQ(form.get_copy().get_energy(), -1);
    EXPECT_TRUE(cal().get_fast().get_days().empty()) << "Cancel before OK keeps the plan";
    // Only now does the copy replace the stored plan, days and energy together.
    ASSERT_EQ(form.read_display(true), OmErrC_ok);
    EXPECT_EQ(cal().get_fast().get_days(), (std::vector<int>{1, 4}));
    EXPECT_DOUBLE_EQ(cal().get_fast().get_energy(), -1);
    EXPECT_FALSE(cal().get_fast().get_review() == OmDCalFast().get_review())
        << "the final read records the review";
    // The stored -1 must come back as an empty field and not as a number.
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    EXPECT_TRUE(form.ui.energyField->text().isEmpty());

    // Unticking clears the days, the rows and the energy text together, so nothing is left over
    // from the dropped plan.
    form.ui.fastCheckbox->setChecked(false);
    EXPECT_TRUE(form.get_copy().get_days().empty());
    EXPECT_EQ(form.ui.daysList->topLevelItemCount(), 0);
    EXPECT_TRUE(form.ui.energyField->text().isEmpty());
}

// With a tracker in use the wizard goes from the tracker to the daily
// values, whose ticks its Next writes.
TEST_F(CalSetup, WizardWithATrackerVisitsTheDailyValues)
{
    // The flag is cleared here so that the check at the end proves that the wizard set it.
    cal().set_setup(false);
    // This setting decides where Next leads from the tracker tab; the first ok_pressed depends on
    // it.
    cal().edit_tracker().set_usetracker(true);
    ASSERT_EQ(m_ririz->complete_operation("Tracker"), OmErrC_ok);
    OmDCalTarget* steps = ensure_target(180, "Steps", false, false);
    ASSERT_EQ(m_ririz->complete_operation("Steps"), OmErrC_ok);
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    // The test starts in the middle of the wizard, so it does not go through the earlier tabs.
    ui.tabWidget->setCurrentWidget(ui.trackerTab);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_EQ(dialog.ok_button()->text().toStdString(), "Next");
    dialog.ok_pressed();
    ASSERT_EQ(ui.tabWidget->currentWidget(), ui.dailyTab) << "the tracker is in use";
    // The click goes to the daily form embedded in the wizard, whose own list holds the row.
    click_tick(*ui.dailyWidget->ui.dailyList, steps->get_id());
    dialog.ok_pressed();
    ASSERT_EQ(ui.tabWidget->currentWidget(), ui.fastTab);
    // Leaving the tab with Next was a final read, so the tick is stored before the wizard is
    // finished.
    EXPECT_TRUE(daily(*steps));
    EXPECT_EQ(dialog.ok_button()->text().toStdString(), "Finished");
    dialog.show();
    grab(dialog, "user_fast_tab");
    // Changing the tab by hand must also change the button's text, without ok_pressed or
    // update_display.
    ui.tabWidget->setCurrentWidget(ui.dailyTab);
    EXPECT_EQ(dialog.ok_button()->text().toStdString(), "Next") << "a tab chosen by hand";
    grab(dialog, "user_daily_tab");
    ui.tabWidget->setCurrentWidget(ui.goalTab);
    grab(dialog, "user_goal_tab");
    // The wizard ends only from this tab, so it is chosen again before the last press.
    ui.tabWidget->setCurrentWidget(ui.fastTab);
    dialog.ok_pressed();
    EXPECT_TRUE(cal().get_setup());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Set User Details");
}

TEST_F(CalSetup, MealListTicksTheMealsToCheckWithAnImageThatIsThere)
{
    // One meal is ticked and one is not, so the test sees both states of the column.
    m_lunch->set_check(true);
    m_breakfast->set_check(false);
    OmDMealListQt list(*m_ririz, nullptr);
    list.resize(480, 360);
    ASSERT_EQ(list.update_display(), OmErrC_ok) << last_error();
    QTreeWidgetItem* lunch = list.mealList->get_item(OmId(m_lunch->get_id(), -1, -1));
    QTreeWidgetItem* breakfast = list.mealList->get_item(OmId(m_breakfast->get_id(), -1, -1));
    ASSERT_NE(lunch, nullptr);
    ASSERT_NE(breakfast, nullptr);
    // The pixmap is tested and not the icon, because a QIcon made from a missing image file is not
    // null itself and only yields an empty pixmap.
    EXPECT_FALSE(lunch->icon(3).pixmap(16, 16).isNull()) << "the tick is drawn";
    EXPECT_TRUE(breakfast->icon(3).isNull());
    grab(list, "meal_list");
}

} // namespace
} // namespace caltest
