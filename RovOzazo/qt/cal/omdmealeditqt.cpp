/*
 * Builds and runs the form for one meal slot. start_edit finds or creates the slot, opens an edit
 * on its id and then runs the dialog. update_display copies the slot into the fields and
 * read_display copies the fields back, so the two must cover the same set of values. The OK and
 * Cancel handlers finish the edit first and close the dialog only if that went well. The dialog
 * keeps references to the slot and to the ZaZorad object, so both have to outlive its use of them.
 */
#include "omdmealeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// What a blank time field reads as: outside the day.
constexpr long C_BlankTime = 90000;

} // namespace

// The fields are children of mainFrame, so Qt deletes them with it and the raw member pointers own
// nothing. set_defaults comes last because it needs the finished button bar.
OmDMealEditQt::OmDMealEditQt(ZaZorad& ririz, OmDMeal& meal, QWidget* parent)
    : OmBarDialogQt(parent), m_meal(meal), m_ririz(ririz)
{
    QVBoxLayout* layout = begin_bars("OmDMealEditQt", 275, 285, "Meal");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\n  background: white;\n}");
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    entryform::grid_label(grid, mainFrame, "nameLabel", "Name", 0);
    nameField = new OmLineEditQt(mainFrame);
    nameField->setObjectName("nameField");
    nameField->setToolTip("The name of this meal or exercise session.");
    grid->addWidget(nameField, 0, 1);
    entryform::grid_label(grid, mainFrame, "timeLabel", "Time", 1);
    timeField = new OmTimeSelectQt(mainFrame);
    timeField->setObjectName("timeField");
    timeField->setToolTip("The usual time for this meal or exercise session.");
    grid->addWidget(timeField, 1, 1);
    entryform::grid_label(grid, mainFrame, "reminderLabel", "Reminder", 2);
    reminderField = new OmTimeSelectQt(mainFrame);
    reminderField->setObjectName("reminderField");
    reminderField->setToolTip("Show a reminder to record this (no reminder if blank).");
    grid->addWidget(reminderField, 2, 1);
    entryform::grid_label(grid, mainFrame, "measureLabel", "Record", 3);
    measureCombo = new OmComboBoxQt(mainFrame);
    measureCombo->setObjectName("measureCombo");
    grid->addWidget(measureCombo, 3, 1);
    entryform::grid_label(grid, mainFrame, "label", "Category", 4);
    categoryField = new OmLineEditQt(mainFrame);
    categoryField->setObjectName("categoryField");
    categoryField->setToolTip("Search just in this category for the meal/session.");
    grid->addWidget(categoryField, 4, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
    checkCheckbox = new QCheckBox("Alert if there are missing records.", mainFrame);
    checkCheckbox->setObjectName("checkCheckbox");
    checkCheckbox->setToolTip(
        "Automatically check and report if there are no records for this meal.");
    grid->addWidget(checkCheckbox, 6, 0, 1, 2);
    timeNowCheckbox = new QCheckBox("Set the record time to now.", mainFrame);
    timeNowCheckbox->setObjectName("timeNowCheckbox");
    timeNowCheckbox->setToolTip(
        "If ticked, set the time of the record to the current time (useful for exercise)");
    grid->addWidget(timeNowCheckbox, 7, 0, 1, 2);
    // This expanding row takes up spare height, which keeps the rows above together at the top
    // when the dialog grows.
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    set_defaults(false);
}

int OmDMealEditQt::start_edit(ZaZorad& ririz, int id, QWidget* parent)
{
    OmDMeal* meal = nullptr;
    // Any negative id asks for a new slot. Zero counts as an existing id and is looked up.
    const bool created = id < 0;
    if (created) {
        OM_PROPAGATE(ririz.cal().create_meal(meal));
    } else {
        meal = ririz.cal().get_meal_id(id);
        // An id without a slot ends here, before an edit has been opened that nobody would close.
        if (meal == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: meal != nullptr");
        }
    }
    // The edit has to be open before the dialog runs, because OK commits and Cancel reverts by
    // this same id. The created flag marks a slot that was made just for this edit.
    OM_PROPAGATE(ririz.edit_object(meal->get_id(), created, -1));
    auto* dialog = new OmDMealEditQt(ririz, *meal, parent);
    // The run's value is the dialog's answer, not an error of the start.
    OmWidgetMgrQt::exec_dialog(*dialog);
    // Cancel gives this result as well, so a caller cannot tell from it whether anything was
    // changed.
    return OmErrC_ok;
}

std::ostream& OmDMealEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("MealEditQt", os, indent);
    d.write_heading("m_meal");
    m_meal.dump(os, indent + 1);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDMealEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDMealEditQt::ok_pressed, this, &OmDMealEditQt::cancel_pressed);
    buttonBox->add_help(this, "cal_meals.html",
                        "This lets you edit the details of a meal and reminder.");
    // set_defaults is public and may run again after the constructor. The unique connection stops
    // a second run from calling the handler twice for one signal.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDMealEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDMealEditQt::ok_pressed,
            Qt::UniqueConnection);
}

int OmDMealEditQt::update_display()
{
    nameField->set_text(m_meal.get_name(), true);
    timeField->set_duration(m_meal.get_time());
    reminderField->set_duration(m_meal.get_reminder());
    checkCheckbox->setChecked(m_meal.get_check());
    timeNowCheckbox->setChecked(m_meal.get_timenow());
    // The two fixed kinds and the calendar targets share one range of numbers, since read_display
    // stores just the m_id of the chosen entry. A new fixed kind therefore must not use a number
    // that a target can have.
    OmIdString kinds;
    kinds.add(OmId(OmDMeal::C_MealID, -1, -1), "Meal");
    kinds.add(OmId(OmDMeal::C_ExerciseID, -1, -1), "Exercise");
    const OmCalMgr& cal = m_ririz.calC();
    for (int id : cal.get_targets(false, false, "")) {
        // An id that no longer leads to a target is left out of the choices.
        if (const OmDCalTarget* target = cal.get_target_id(id)) {
            kinds.add(OmId(id, -1, -1), target->get_name());
        }
    }
    OM_PROPAGATE(measureCombo->load(kinds, OmId(m_meal.get_measurement(), -1, -1)));
    categoryField->set_text(m_meal.get_category(), true);
    return OmErrC_ok;
}

// The slot is changed even when commit is false; the flag decides only whether the edit is then
// committed. update_display must have filled the fields and the combo first, or empty values would
// overwrite the slot.
int OmDMealEditQt::read_display(bool commit)
{
    m_meal.set_name(nameField->get_text());
    // A blank usual time is midnight: stored outside the day it would date
    // the slot's records at 01:00 on the next day. A blank reminder stays
    // outside the day, which means no reminder.
    const OmDuration time = timeField->get_duration();
    // 90000 seconds is 25 hours, 3600 more than a day's 86400, hence the 01:00. A field showing
    // 07:30 gives 27000 and is stored as it is, while 90000 or more becomes 0.
    m_meal.set_time(time.get_as_seconds() >= C_BlankTime ? OmDuration(0) : time);
    m_meal.set_reminder(reminderField->get_duration());
    m_meal.set_measurement(measureCombo->get_current_id().m_id);
    m_meal.set_check(checkCheckbox->isChecked());
    m_meal.set_timenow(timeNowCheckbox->isChecked());
    m_meal.set_category(categoryField->get_text());
    if (commit) {
        // The commit follows the last setter so that it covers every field. If it fails, the slot
        // already holds the new values and the edit still has to be committed or reverted.
        OM_PROPAGATE(m_ririz.commit_object(m_meal.get_id(), "Edit Meal"));
    }
    return OmErrC_ok;
}

void OmDMealEditQt::ok_pressed()
{
    // A second click or an accept signal that arrives during closing would otherwise commit again.
    if (is_closing()) {
        return;
    }
    // A result of 2 or more leaves the dialog open, so the user can change the input and try
    // again, or cancel.
    if (omhandle_error(read_display(true), 2) <= 1) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDMealEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // Reverting drops a slot that was made for this edit, so m_meal must not be used after this
    // call succeeds.
    if (omhandle_error(m_ririz.revert_object(m_meal.get_id()), 2) <= 1) {
        dialog_done(OmErrC_okCancel, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDMealEditQt& dialog)
{
    return dialog.dump(os, 0);
}
