// The meal slot dialogs: the editor's transaction and stored values, and
// the list's keeping rules for deleting.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdmealeditqt.h"
#include "RovOzazo/qt/cal/omdmeallistqt.h"
#include "RovOzazo/ririz/cal/omcaldata.h"

#include <QCheckBox>

namespace caltest
{
namespace
{

using CalMeals = CalMainFixture;

// Runs the meal editor and the meal list, then reads the stored slots back from the manager.
// Answers to dialogs and messages are registered before the call that opens them. Meals, exercise
// sessions and the day slots share one list in the manager, so this count covers them all and
// tests filter by kind where it matters. Deleting goes through the list's selection, so a row must
// be selected before delete_pressed.
int meal_count(const OmCalMgr& cal)
{
    return cal.get_nmeals();
}

TEST_F(CalMeals, EditorAddCancelLeavesNothingAndAddOkStoresAMeal)
{
    const int before = meal_count(cal());
    answer_dialog<OmDMealEditQt>(OmErrC_okCancel,
                                 [](OmDMealEditQt& d) { d.nameField->setText("Supper"); });
    // The id -1 asks for a new slot. Cancel still returns OK, so only the count shows that nothing
    // was kept.
    ASSERT_EQ(OmDMealEditQt::start_edit(*m_ririz, -1, nullptr), OmErrC_ok) << last_error();
    EXPECT_EQ(meal_count(cal()), before);

    // OK without touching Record stores a meal; a blank time is midnight,
    // not 25 hours; a blank reminder means no reminder.
    answer_dialog<OmDMealEditQt>(OmErrC_ok, [](OmDMealEditQt& d) {
        d.nameField->setText("Supper");
        // 100000 seconds is over 27 hours, beyond any time of day, and acts as a blank time; the
        // editor stores it as 0.
        d.timeField->set_duration(OmDuration(100000));
        d.categoryField->setText("Dinner");
        d.checkCheckbox->setChecked(true);
    });
    ASSERT_EQ(OmDMealEditQt::start_edit(*m_ririz, -1, nullptr), OmErrC_ok) << last_error();
    ASSERT_EQ(meal_count(cal()), before + 1);
    const OmDMeal* added = nullptr;
    // start_edit returns just an error code, so the new slot has to be found by its name.
    for (int i = 0; i < cal().get_nmeals(); ++i) {
        if (cal().get_meal_no(i)->get_name() == "Supper") {
            added = cal().get_meal_no(i);
        }
    }
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->get_measurement(), OmDMeal::C_MealID);
    EXPECT_EQ(added->get_time().get_as_seconds(), 0);
    // 90000 seconds is 25 hours, a value no time of day reaches, which marks a slot without a
    // reminder.
    EXPECT_EQ(added->get_reminder().get_as_seconds(), 90000);
    EXPECT_EQ(added->get_category(), "Dinner");
    EXPECT_TRUE(added->get_check());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Meal");
}

TEST_F(CalMeals, EditorReadsBackAnExistingSlot)
{
    m_gym->set_reminder(OmDuration(17 * 3600));
    m_gym->set_category("Sport");
    // Completed before the editor opens, so that the editor starts its own operation on values
    // already stored.
    ASSERT_EQ(m_ririz->complete_operation("Gym"), OmErrC_ok);
    answer_dialog<OmDMealEditQt>(OmErrC_ok, [](OmDMealEditQt& d) {
        EXPECT_EQ(d.measureCombo->currentText().toStdString(), "Exercise");
        EXPECT_EQ(d.categoryField->text().toStdString(), "Sport");
    });
    ASSERT_EQ(OmDMealEditQt::start_edit(*m_ririz, m_gym->get_id(), nullptr), OmErrC_ok);
    // The editor was accepted without a change, so writing its fields back must give the same
    // kind, time, reminder and category.
    EXPECT_EQ(m_gym->get_measurement(), OmDMeal::C_ExerciseID);
    EXPECT_EQ(m_gym->get_time().get_as_seconds(), 18 * 3600);
    EXPECT_EQ(m_gym->get_reminder().get_as_seconds(), 17 * 3600);
    EXPECT_EQ(m_gym->get_category(), "Sport");
    // An id that belongs to no slot is refused with an error, and no answer is registered because
    // no dialog should open.
    EXPECT_NE(OmDMealEditQt::start_edit(*m_ririz, 987654, nullptr), OmErrC_ok);
}

TEST_F(CalMeals, ListDeleteRules)
{
    OmDMealListQt list(*m_ririz, nullptr);
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    const auto try_delete = [&](int id) {
        list.mealList->m_selected.clear();
        list.mealList->m_selected.add(OmId(id, -1, -1));
        answer_message(OmMessageBox::C_Yes);
        list.delete_pressed();
        // The last log entry names the message shown. A refusal and a confirmed deletion can log
        // the same text, as for the last meal below, so callers also check whether the slot still
        // exists.
        return OmWidgetMgrQt::test_log().back();
    };
    // Only one ordinary exercise session besides the day slots.
    int sessions = 0;
    for (int i = 0; i < cal().get_nmeals(); ++i) {
        const OmDMeal* m = cal().get_meal_no(i);
        // The daily and day-so-far slots may count as exercise too, so they are left out by id.
        if (m->get_exercise() && m->get_id() != cal().get_daily_meal() &&
            m->get_id() != cal().get_day_meal()) {
            ++sessions;
        }
    }
    // The refusals are expected only when the gym is the sole ordinary session and daily records
    // are in use; otherwise this part is skipped.
    if (sessions == 1 && cal().use_daily()) {
        EXPECT_EQ(try_delete(m_gym->get_id()), "1:Delete Exercise");
        EXPECT_NE(cal().get_meal_id(m_gym->get_id()), nullptr);
        EXPECT_EQ(try_delete(cal().get_daily_meal()), "1:Delete Exercise");
        EXPECT_NE(cal().get_meal_id(cal().get_daily_meal()), nullptr);
    }
    // Meals: delete down to one, then the last is kept.
    std::vector<int> meals;
    // The ids are gathered first, since deleting slots shifts the positions that get_meal_no uses.
    for (int i = 0; i < cal().get_nmeals(); ++i) {
        if (cal().get_meal_no(i)->get_meal()) {
            meals.push_back(cal().get_meal_no(i)->get_id());
        }
    }
    ASSERT_GE(meals.size(), 2U);
    // Stops one short of the end: with three meals the first two are deleted and the third is left
    // for the refusal below.
    for (std::size_t i = 0; i + 1 < meals.size(); ++i) {
        EXPECT_EQ(try_delete(meals[i]), "1:Delete Meal");
        EXPECT_EQ(cal().get_meal_id(meals[i]), nullptr) << "asked and deleted";
    }
    EXPECT_EQ(try_delete(meals.back()), "1:Delete Meal");
    EXPECT_NE(cal().get_meal_id(meals.back()), nullptr) << "the last meal stays";
    // No update_display is called after the deletions, so the list must have refreshed itself.
    EXPECT_EQ(list.mealList->topLevelItemCount(), cal().get_nmeals());
}

// Deleting an exercise session moves its records to another ordinary
// session, never into the daily or day-so-far slot.
TEST_F(CalMeals, DeletedSessionRecordsNeverBecomeDayRecords)
{
    // Gives the gym's records an ordinary session to move to once the gym is gone.
    OmDMeal* swim = make_meal("Swim", OmDMeal::C_ExerciseID, 16);
    ASSERT_EQ(m_ririz->complete_operation("Swim"), OmErrC_ok);
    OmDRecord* run = make_record(local(2027, 3, 15, 9, 0, 0), *m_gym, *m_run, 1);
    ASSERT_EQ(m_ririz->complete_operation("Run"), OmErrC_ok);
    ASSERT_EQ(cal().remove_meal(m_gym->get_id()), OmErrC_ok) << last_error();
    // The record outlives its session and is read through the same pointer; only its slot id has
    // changed.
    EXPECT_EQ(run->get_meal(), swim->get_id());
    EXPECT_NE(run->get_meal(), cal().get_daily_meal());
    EXPECT_NE(run->get_meal(), cal().get_day_meal());
}

// On the day Berlin's clocks go forward a meal's usual time is shown and
// kept as that time: midnight plus the span showed 13:00 for a 12:00 lunch,
// and the editor would have stored what it showed less the lost hour.
TEST_F(CalMeals, TheChangeDayShowsTheMealsOwnTimes)
{
    // Must come before the clock is frozen, because local_clock turns the date into a moment using
    // the current time zone. Its microseconds are divided down to the seconds that freeze takes.
    omdatetest::TzScope berlin("Europe/Berlin");
    freeze(omdatetest::local_clock(2027, 3, 28, 10, 0) / 1000000);
    OmDMealListQt list(*m_ririz, nullptr);
    list.show();
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    std::string shown;
    for (QTreeWidgetItem* row : list.mealList->get_all_items()) {
        if (row->text(0).toStdString() == m_lunch->get_name()) {
            shown = row->text(1).toStdString();
        }
    }
    EXPECT_EQ(shown, "12:00");
    grab(list, "meal_list_change_day");
    std::string hours;
    answer_dialog<OmDMealEditQt>(OmErrC_ok, [&](OmDMealEditQt& d) {
        // Read while the editor is open, as its fields are out of reach once start_edit returns.
        hours = d.timeField->hoursField->text().toStdString();
        grab(d, "meal_edit_change_day");
    });
    ASSERT_EQ(OmDMealEditQt::start_edit(*m_ririz, m_lunch->get_id(), nullptr), OmErrC_ok);
    EXPECT_EQ(hours, "12");
    // Accepting the unchanged editor must keep 43200 seconds; an hour lost to the clock change
    // would leave 39600.
    EXPECT_EQ(m_lunch->get_time().get_as_seconds(), 12 * 3600);
}

TEST_F(CalMeals, ScreensGrab)
{
    OmDMealListQt list(*m_ririz, nullptr);
    list.show();
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    grab(list, "meal_list");
    // The editor is built directly here, without start_edit, so the test opens the edit on the
    // meal itself and reverts it at the end.
    ASSERT_EQ(m_ririz->edit_object(m_lunch->get_id(), false, -1), OmErrC_ok);
    OmDMealEditQt edit(*m_ririz, *m_lunch, nullptr);
    edit.show();
    ASSERT_EQ(edit.update_display(), OmErrC_ok);
    grab(edit, "meal_edit");
    ASSERT_EQ(m_ririz->revert_object(m_lunch->get_id()), OmErrC_ok);
}

} // namespace
} // namespace caltest
