/*
 * Shows one measurement in a small form and writes the form back into it. The constructor builds
 * the widgets, update_display copies the measurement into them, and read_display copies them back
 * into the same object, which the page holds by reference. OK runs validate_display and then
 * read_display without a commit, and passes the result to pass_ok. The date picker changes the
 * time field alone, so its choice reaches the measurement through the same path as typed text.
 */
#include "omdmeasurementeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>

#include <ostream>

namespace
{

} // namespace

OmDMeasurementEditQt::OmDMeasurementEditQt(ZaZorad& ririz, OmDMeasurement& measurement,
                                           bool newEntry, QWidget* parent)
    : OmDEntryEditPageQt(ririz, measurement, newEntry, parent), m_measurement(measurement)
{
    setObjectName("OmDMeasurementEditQt");
    setWindowTitle("Measurement");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    resize(242, 148);
    mainFrame = entryform::page_frame(this);
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    valueLabel = new QLabel("Value", mainFrame);
    valueLabel->setObjectName("valueLabel");
    grid->addWidget(valueLabel, 0, 0);
    valueField = new OmLineEditQt(mainFrame);
    valueField->setObjectName("valueField");
    valueField->setToolTip("The value for this measurement.");
    grid->addWidget(valueField, 0, 1);
    unitsCombo = new OmComboBoxQt(mainFrame);
    unitsCombo->setObjectName("unitsCombo");
    unitsCombo->setToolTip("The units you are measuring in.");
    grid->addWidget(unitsCombo, 0, 2);
    auto* timeLabel = new QLabel("Time", mainFrame);
    timeLabel->setObjectName("timeLabel");
    grid->addWidget(timeLabel, 1, 0);
    timeField = new OmLineEditQt(mainFrame);
    timeField->setObjectName("timeField");
    timeField->setToolTip("The time you took the measurement (10PM, Yesterday 5:30,15-Jun 6PM)");
    grid->addWidget(timeField, 1, 1, 1, 2);
    // The stretching spacer in the last row takes the spare height, which keeps the two field rows
    // together at the top.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    // This comes last because set_defaults works on timeField and valueField, which have to exist
    // by then.
    set_defaults(false);
}

std::ostream& OmDMeasurementEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("MeasurementEditQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDMeasurementEditQt::set_defaults(bool all)
{
    if (all) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    if (OmButtonBoxQt* bar = get_toolbar()) {
        // A bar that already has its OK button is left as it is, so running set_defaults again
        // does not add a second set of buttons.
        if (bar->get_ok() == nullptr) {
            bar->add_okcancel(this, &OmDMeasurementEditQt::ok_pressed, this,
                              &OmDMeasurementEditQt::cancel_pressed);
            bar->add_help(get_editor(), "cal_measurement.html",
                          "This lets you add a weight measurement.");
        }
    }
    // The constructor passes false and so adds the picker button once. A later reset with true
    // skips this, or the field would collect another button each time.
    if (!all) {
        timeField->add_expand_button(this, &OmDMeasurementEditQt::date_browse);
    }
    valueField->set_focusselect(true);
}

int OmDMeasurementEditQt::update_display()
{
    const OmCalMgr& cal = m_ririz.calC();
    // The name, the unit family and the value's unit all hang on the target, so it is looked up
    // first. If it is missing, the error returns before a widget has changed.
    const OmDCalTarget* target = cal.get_target_id(m_measurement.get_targetid());
    if (target == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: target != NULL");
    }
    valueLabel->setText(QString::fromUtf8(target->get_name().c_str()));
    setWindowTitle(valueLabel->text());
    // The list holds the units that share the target's base type, with the target's own unit
    // selected, so the user cannot pick one from another family.
    OM_PROPAGATE(unitsCombo->load(OmUnits::get_units(OmUnits::get_base_type(target->get_units())),
                                  OmId(target->get_units(), -1, -1)));
    // read_display parses this text again even if the user never touched it, so the format must be
    // one that read_time can read back.
    timeField->set_text(m_measurement.get_time().to_string("%C"), true);
    valueField->set_text(OmUnits::to_text(m_measurement.get_value(),
                                          cal.get_unit_for_target(target->get_id()), -1, false,
                                          false),
                         true);
    return OmErrC_ok;
}

OmDate OmDMeasurementEditQt::read_time() const
{
    // A local copy gives the parser's pointer something that lives through the call. With 15 June
    // 5:30PM stored, typing 6PM gives 15 June 6PM. A measurement without a valid start passes
    // null, and the text is then read on its own.
    const OmDate start = m_measurement.get_time().m_start;
    return OmDateUtils::read_date(timeField->get_text(), nullptr, start.is_ok() ? &start : nullptr);
}

bool OmDMeasurementEditQt::validate_display()
{
    if (!read_time().is_ok()) {
        OmMessageBoxQt::information(this, "Invalid Date",
                                    "Please enter a valid date/time for this measurement.");
        return false;
    }
    return true;
}

// Changes the measurement in place even when commit is false; commit decides whether the changed
// object is also stored under its id.
int OmDMeasurementEditQt::read_display(bool commit)
{
    const OmDate date = read_time();
    // OK has already refused an unreadable time, but a caller that skips validate_display gets
    // here too, and then the old time stays.
    if (date.is_ok()) {
        m_measurement.set_time(OmDateSlot(date));
    }
    // The number is read in whichever unit is selected now. Changing the unit and leaving the
    // number therefore gives the number a new meaning; it is not converted.
    const int unit = unitsCombo->get_current_id().m_id;
    m_measurement.set_value(OmUnits::from_text(valueField->get_text(), unit, false));
    if (commit) {
        return OM_APPENDED(m_ririz.commit_object(m_measurement.get_id(), "Edit Measurement"));
    }
    return OmErrC_ok;
}

void OmDMeasurementEditQt::ok_pressed()
{
    // When validation fails pass_ok is not reached, so the user returns to the form with the typed
    // text still there.
    if (validate_display()) {
        pass_ok(OM_APPENDED(read_display(false)));
    }
}

void OmDMeasurementEditQt::cancel_pressed()
{
    pass_cancel();
}

void OmDMeasurementEditQt::date_browse()
{
    // The text in the field is the picker's starting date, and the answer arrives in date_browsed.
    omhandle_error(OM_APPENDED(OmDateTimeSelectQt::find_date(
                       this, &OmDMeasurementEditQt::date_browsed, true,
                       OmDateUtils::read_date(timeField->get_text(), nullptr, nullptr), this)),
                   2);
}

void OmDMeasurementEditQt::date_browsed(OmDate result)
{
    timeField->set_text(result.to_string("%C"), false);
}

std::ostream& operator<<(std::ostream& os, const OmDMeasurementEditQt& page)
{
    return page.dump(os, 0);
}
