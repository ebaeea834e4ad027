// The entry editor's page for one measurement of a measured target: its
// value, typed in any unit of the target's family, and its time. The
// editor commits it as "Edit Measurement".
#pragma once

#include "RovOzazo/qt/omdentryeditpageqt.h"

#include "LibDate/date/omdate.h"

#include <iosfwd>

class OmComboBoxQt;
class OmDMeasurement;
class OmLineEditQt;
class QFrame;
class QLabel;

class OmDMeasurementEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDMeasurementEditQt(ZaZorad& ririz, OmDMeasurement& measurement, bool newEntry,
                         QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    // Refuses a time the parser cannot read.
    bool validate_display() override;
    int read_display(bool commit) override;

    QFrame* mainFrame = nullptr;
    QLabel* valueLabel = nullptr;
    OmLineEditQt* valueField = nullptr;
    OmComboBoxQt* unitsCombo = nullptr;
    OmLineEditQt* timeField = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void date_browse();
    void date_browsed(OmDate result);

private:
    // The typed time read after the measurement's own date and time, so a
    // time of day alone keeps the day.
    OmDate read_time() const;

    OmDMeasurement& m_measurement;
};

std::ostream& operator<<(std::ostream& os, const OmDMeasurementEditQt& page);
