// The fitness-tracker settings as an embedded form. It edits a copy: every
// change re-reads the form, lets the copy correct itself and redraws only
// the groups that still apply. The host's read with commit writes the copy
// back (and, on the first switch-on, makes the recorded values' targets
// take the tracker's daily records).
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "RovOzazo/ririz/cal/omdtracker.h"

#include <iosfwd>

class OmLabelQt;
class OmLineEditQt;
class OmScrollAreaQt;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class ZaZorad;

class OmDTrackerQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDTrackerQt(QWidget* parent = nullptr);
    ~OmDTrackerQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int initialise(ZaZorad& ririz);
    int update_display() override;
    int read_display(bool commit) override;

    const OmDTracker& get_copy() const { return m_tracker; }

    OmScrollAreaQt* scrollArea = nullptr;
    QGroupBox* trackerGroup = nullptr;
    QCheckBox* trackerCheckbox = nullptr;
    OmLineEditQt* nameField = nullptr;
    QGroupBox* useGroup = nullptr;
    QRadioButton* useExerciseRadio = nullptr;
    QRadioButton* useDayRadio = nullptr;
    QGroupBox* recordGroup = nullptr;
    QCheckBox* recordStepsCheckbox = nullptr;
    QCheckBox* recordActiveCheckbox = nullptr;
    QCheckBox* recordTotalCheckbox = nullptr;
    QCheckBox* recordSleepCheckbox = nullptr;
    QCheckBox* recordHeartrateCheckbox = nullptr;
    QCheckBox* recordFloorsCheckbox = nullptr;
    QCheckBox* recordATimeCheckbox = nullptr;
    QCheckBox* recordVO2Max = nullptr;
    QCheckBox* recordBloodOX = nullptr;
    QGroupBox* totalGroup = nullptr;
    QRadioButton* totalTrackerRadio = nullptr;
    QRadioButton* totalOrvaneRadio = nullptr;
    QGroupBox* activeGroup = nullptr;
    QRadioButton* activeTrackerRadio = nullptr;
    QRadioButton* activeExerciseRadio = nullptr;
    OmLabelQt* totalLabel = nullptr;

private:
    void do_read();
    // Makes the targets of the recorded values take the daily records.
    void attach_categories();

    OmDTracker m_tracker;
    ZaZorad* m_ririz = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDTrackerQt& form);
