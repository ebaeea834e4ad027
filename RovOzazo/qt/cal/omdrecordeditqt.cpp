/*
 * Edits one record through a form, and keeps a reference to the record for the life of the page.
 * Meal, time, quantity and planned mark wait in the widgets until read_display writes them to the
 * record. The food works differently: choosing another one changes the record at once, and
 * update_display then reloads the whole form from it. A record either points to a stored input by
 * id or carries a one-off input of its own, and several methods branch on which it is.
 */
#include "omdrecordeditqt.h"

#include "omdinputselectqt.h"
#include "omdvalueeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>

#include <cstdlib>
#include <ostream>

namespace
{

} // namespace

OmDRecordEditQt::OmDRecordEditQt(ZaZorad& ririz, OmDRecord& record, bool newEntry, QWidget* parent)
    : OmDEntryEditPageQt(ririz, record, newEntry, parent), m_record(record)
{
    setObjectName("OmDRecordEditQt");
    setWindowTitle("Daily Record");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    resize(481, 336);
    mainFrame = entryform::page_frame(this);
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(12, 6, 12, 6);
    entryform::grid_label(grid, mainFrame, "mealLabel", "Meal", 0);
    mealCombo = new OmComboBoxQt(mainFrame);
    mealCombo->setObjectName("mealCombo");
    grid->addWidget(mealCombo, 0, 1);
    entryform::grid_label(grid, mainFrame, "timeLabel", "Time", 1);
    timeField = new OmLineEditQt(mainFrame);
    timeField->setObjectName("timeField");
    grid->addWidget(timeField, 1, 1);
    entryform::grid_label(grid, mainFrame, "quantityLabel", "Quantity", 2);
    quantityField = new OmLineEditQt(mainFrame);
    quantityField->setObjectName("quantityField");
    grid->addWidget(quantityField, 2, 1);
    entryform::grid_label(grid, mainFrame, "foodLabel", "Food", 3);
    foodField = new OmLineEditQt(mainFrame);
    foodField->setObjectName("foodField");
    // The field shows the name of the record's input and is never parsed back. A new food comes
    // through the selector opened by its expand button.
    foodField->setReadOnly(true);
    grid->addWidget(foodField, 3, 1);
    plannedCheckBox = new QCheckBox("Planned", mainFrame);
    plannedCheckBox->setObjectName("plannedCheckBox");
    grid->addWidget(plannedCheckBox, 4, 1);
    grid->addItem(new QSpacerItem(20, 147, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 1);
    // The widgets have to exist first, as this call puts expand buttons on two of them.
    set_defaults(false);
}

std::ostream& OmDRecordEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("RecordEditQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDRecordEditQt::set_defaults(bool all)
{
    if (all) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    if (OmButtonBoxQt* bar = get_toolbar()) {
        // The OK button marks a bar that is already filled, so further calls add nothing to it.
        if (bar->get_ok() == nullptr) {
            bar->add_okcancel(this, &OmDRecordEditQt::ok_pressed, this,
                              &OmDRecordEditQt::cancel_pressed);
            // Whether the button appears is settled when the bar is filled, from the record as it
            // is at that moment.
            if (m_record.get_one_off() != nullptr) {
                bar->add_button("Edit Values", "Edit the values for a one-off record.", true, true,
                                this, &OmDRecordEditQt::editValues_pressed, "");
            }
            bar->add_help(get_editor(), "cal_add.html",
                          "This lets you edit a single ririz record.");
        }
    }
    // The constructor's call with false adds these buttons. A reset with true leaves them alone,
    // so they do not pile up.
    if (!all) {
        timeField->add_expand_button(this, &OmDRecordEditQt::date_browsed);
        foodField->add_expand_button(this, &OmDRecordEditQt::edit_input_pressed);
    }
}

int OmDRecordEditQt::update_display()
{
    const OmCalMgr& cal = m_ririz.calC();
    const OmDInput* input = cal.get_input_id(m_record.get_input());
    // With no stored input under the record's id, the record's own one-off input supplies the
    // name. Having neither is an error, returned before the form is touched.
    if (input == nullptr) {
        input = m_record.get_one_off();
    }
    if (input == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: input != nullptr");
    }
    const OmDMeal* meal = cal.get_meal_id(m_record.get_meal());
    if (meal == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: meal != nullptr");
    }
    // This method runs again after a food change or a value edit, and without the clear each run
    // would list the meals once more.
    mealCombo->clear();
    for (int i = 0; i < cal.get_nmeals(); ++i) {
        const OmDMeal* other = cal.get_meal_no(i);
        // Slots are offered if they have the same measurement number as the current one. A slot
        // with -1 is listed beside others with -1, and a slot tied to target 5 does not appear
        // among them.
        if (other != nullptr && other->get_measurement() == meal->get_measurement()) {
            mealCombo->addItem(QString::fromUtf8(other->get_name().c_str()), other->get_id());
            if (other == meal) {
                // The row just added is count() - 1, which differs from i once a slot has been
                // skipped. If slot 1 of 0 to 4 is left out, slot 3 sits in row 2.
                mealCombo->setCurrentIndex(mealCombo->count() - 1);
            }
        }
    }
    // With the time of day: a date alone would move the record to midnight.
    timeField->set_text(m_record.get_time().to_string("%C"), true);
    quantityField->set_text(omlocale()->to_string(m_record.get_quantity(), "%g"), true);
    foodField->set_text(input->get_name(), true);
    plannedCheckBox->setChecked(m_record.get_planned());
    return OmErrC_ok;
}

bool OmDRecordEditQt::validate_display()
{
    // The arguments match those in read_display, so a text accepted here is read the same way
    // there.
    if (!OmDateUtils::read_date(timeField->get_text(), nullptr, nullptr).is_ok()) {
        OmMessageBoxQt::information(this, "Invalid Date",
                                    "Please enter a valid date/time for this record.");
        return false;
    }
    return true;
}

int OmDRecordEditQt::read_display(bool commit)
{
    // The item data is the meal's id, as the row number says nothing once slots are filtered out.
    // The combo must have been filled by update_display, because an empty one yields 0.
    m_record.set_meal(mealCombo->currentData().toInt());
    const OmDate date = OmDateUtils::read_date(timeField->get_text(), nullptr, nullptr);
    // An unreadable time keeps the one the record had.
    if (date.is_ok()) {
        m_record.set_time(OmDateSlot(date));
    }
    // Read through the locale it was shown with: "1,5" is one and a half
    // where the comma is the decimal mark.
    m_record.set_quantity(omlocale()->to_double(quantityField->get_text()));
    m_record.set_planned(plannedCheckBox->isChecked());
    // The record has already been changed in place by now; without commit it is left to the caller
    // to store it.
    if (commit) {
        return OM_APPENDED(m_ririz.commit_object(m_record.get_id(), "Edit Record"));
    }
    return OmErrC_ok;
}

void OmDRecordEditQt::ok_pressed()
{
    if (validate_display()) {
        pass_ok(OM_APPENDED(read_display(false)));
    }
}

void OmDRecordEditQt::cancel_pressed()
{
    pass_cancel();
}

// Opens the picker on the date now in the field. The chosen date comes back as text in
// date_selected, which puts it in the field and leaves the record alone until read_display.
void OmDRecordEditQt::date_browsed()
{
    const OmDate date = OmDateUtils::read_date(timeField->get_text(), nullptr, nullptr);
    omhandle_error(OM_APPENDED(OmDateTimeSelectQt::find_datestr(
                       this, &OmDRecordEditQt::date_selected, true, date, this)),
                   2);
}

void OmDRecordEditQt::date_selected(string date)
{
    timeField->set_text(date, false);
}

void OmDRecordEditQt::edit_input_pressed()
{
    const OmDMeal* meal = m_ririz.calC().get_meal_id(m_record.get_meal());
    // If the record's meal cannot be found, the selector still opens, offering food with no
    // category.
    const bool food = meal == nullptr || meal->get_meal();
    const string category = meal != nullptr ? meal->get_category() : string();
    // The 1 before the slot name is the mark that Qt's SLOT macro adds. The slot is found by this
    // text at run time, so renaming input_selected or changing its parameter means changing the
    // string as well.
    omhandle_error(OM_APPENDED(OmDInputSelectQt::start_select(
                       m_ririz, food, m_record.get_planned(), true, category, "", nullptr,
                       OmSlotQt(this, "1input_selected(int)"), this)),
                   2);
}

// The id may come back negative, and the sign is dropped: -12 selects input 12. The planned mark
// is not taken from it, but stays with the check box.
void OmDRecordEditQt::input_selected(int inputId)
{
    OmCalMgr& cal = m_ririz.cal();
    // A one-off record keeps its own input and has the chosen item swapped into it. An id that
    // finds no item, such as 0, leaves it unchanged. Other records just point to the new id, and 0
    // is skipped.
    if (m_record.get_one_off() != nullptr) {
        if (const OmDInput* input = cal.get_input_id(std::abs(inputId))) {
            m_record.swap_one_off(*input, cal);
        }
    } else if (inputId != 0) {
        m_record.set_input(std::abs(inputId));
    }
    omhandle_error(OM_APPENDED(update_display()), 2);
}

void OmDRecordEditQt::editValues_pressed()
{
    OmDInput* copy = m_record.get_one_off();
    // The button can outlast the one-off input it was added for, so the pointer is checked again
    // on each press.
    if (copy == nullptr) {
        return;
    }
    omhandle_error(OM_APPENDED(OmDValueEditQt::start(m_ririz, m_record, *copy, false, OmSlotQt(),
                                                     parentWidget())),
                   2);
    // ok_pressed reads the widgets back into the record. Without this reload, older text in the
    // form would overwrite a quantity or time that had been changed on the record in the meantime.
    omhandle_error(OM_APPENDED(update_display()), 2);
    ok_pressed();
}

std::ostream& operator<<(std::ostream& os, const OmDRecordEditQt& page)
{
    return page.dump(os, 0);
}
