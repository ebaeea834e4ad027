// The entry editor on calorie entries: a record or a measurement, each with
// its one page shown alone.
#include "omdentryeditqt.h"

#include "cal/omdmeasurementeditqt.h"
#include "cal/omdrecordeditqt.h"
#include "cal/omdvalueeditqt.h"
#include "finance/omdtranseditqt.h"
#include "omdentryeditdetailsqt.h"
#include "omdentryeditrepeatqt.h"
#include "omdgroupeditqt.h"
#include "omdpersoneditqt.h"
#include "prayer/omdprayereditqt.h"

#include "LibCore/error/omerror.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QStackedWidget>

namespace
{

int missing_entry(const char* what)
{
    return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: %s != nullptr", what);
}

} // namespace

int OmDEntryEditQt::start_record(ZaZorad& ririz, int id, bool embed, const OmSlotQt& slot,
                                 QWidget* parent)
{
    OmDRecord* record = id >= 0 ? dynamic_cast<OmDRecord*>(ririz.get_dentry_id(id)) : nullptr;
    if (record == nullptr) {
        return missing_entry("record");
    }
    // A one-off input is all such a record holds of its own: its values
    // are what the user came to change.
    if (OmDInput* oneOff = record->get_one_off()) {
        m_lastEntry = id;
        OM_PROPAGATE(OmDValueEditQt::start(ririz, *record, *oneOff, false, slot, parent));
        return OmErrC_ok;
    }
    OM_PROPAGATE(open(ririz, *record, false, "", embed, slot, parent));
    return OmErrC_ok;
}

int OmDEntryEditQt::start_measurement(ZaZorad& ririz, int id, int target, bool embed,
                                      const OmSlotQt& slot, QWidget* parent)
{
    OmCalMgr& cal = ririz.cal();
    OmDMeasurement* measurement = nullptr;
    const bool created = id < 0;
    if (created) {
        if (cal.get_target_id(target) == nullptr) {
            return missing_entry("target");
        }
        const OmDate day = cal.day().get_date();
        OM_PROPAGATE(
            cal.add_measurement(day, measurement, target, cal.measurement_value(day, target)));
    } else {
        measurement = dynamic_cast<OmDMeasurement*>(ririz.get_dentry_id(id));
    }
    if (measurement == nullptr) {
        return missing_entry("measurement");
    }
    OM_PROPAGATE(open(ririz, *measurement, created, "", embed, slot, parent));
    return OmErrC_ok;
}

void OmDEntryEditQt::show_calorie_page(OmDEntryEditPageQt* page)
{
    show_alone(page);
    connect(page, &OmDEntryEditPageQt::close_dialog, this, &OmDialogQt::dialog_finished);
    connect(page, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
}

int OmDEntryEditQt::handle_record()
{
    setWindowTitle("Record");
    auto* record = dynamic_cast<OmDRecord*>(&m_entry);
    if (record == nullptr) {
        return missing_entry("record");
    }
    m_record = new OmDRecordEditQt(m_ririz, *record, m_new, this);
    show_calorie_page(m_record);
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_measurement()
{
    setWindowTitle("Measurement");
    auto* measurement = dynamic_cast<OmDMeasurement*>(&m_entry);
    if (measurement == nullptr) {
        return missing_entry("measurement");
    }
    m_measurement = new OmDMeasurementEditQt(m_ririz, *measurement, m_new, this);
    show_calorie_page(m_measurement);
    return OmErrC_ok;
}

void OmDEntryEditQt::calorie_ok()
{
    if (m_record != nullptr) {
        m_record->ok_pressed();
    } else if (m_measurement != nullptr) {
        m_measurement->ok_pressed();
    }
}

std::vector<OmDEntryEditPageQt*> OmDEntryEditQt::all_pages() const
{
    return {m_details, m_repeat, m_person, m_group, m_prayer, m_trans, m_record, m_measurement};
}
