// Edits one urgency schedule in place: by urgency with a change each time it
// is prayed, on set days of a repeat rule, or when the user chooses. The
// caller owns the schedule and the edit transaction around it, so Cancel
// only skips the final read of the form.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDPrayerSchedule;
class OmLineEditQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class OmDPrayerScheduleEditQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerScheduleEditQt(OmDPrayerSchedule& schedule, const OmDate& date, QWidget* parent);

    // Ends with 1 after OK and 0 after Cancel (finished_closing).
    static int start(OmDPrayerSchedule& schedule, const OmDate& date, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool final) override;
    void update_form();

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* titleLabel = nullptr;
    QRadioButton* urgencyRadio = nullptr;
    QFrame* urgencyArea = nullptr;
    QLabel* explanationLabel = nullptr;
    QLabel* urgencyLabel = nullptr;
    OmLineEditQt* urgencyField = nullptr;
    QLabel* addLabel = nullptr;
    OmLineEditQt* addField = nullptr;
    QLabel* subtractLabel = nullptr;
    OmLineEditQt* subtractField = nullptr;
    QCheckBox* eventCheck = nullptr;
    QRadioButton* scheduleRadio = nullptr;
    QFrame* scheduleArea = nullptr;
    QLabel* scheduleField = nullptr;
    QPushButton* editButton = nullptr;
    QLabel* addFreqLabel = nullptr;
    OmLineEditQt* addFreqField = nullptr;
    QLabel* subtractFreqLabel = nullptr;
    OmLineEditQt* subtractFreqField = nullptr;
    QRadioButton* manualRadio = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void radio_checked(bool checked);
    void on_editButton_pressed();
    void on_addField_textChanged(const QString& text);
    void on_subtractField_textChanged(const QString& text);
    void on_addFreqField_textChanged(const QString& text);
    void on_subtractFreqField_textChanged(const QString& text);
    void updated();

private:
    void setup_form();
    int open_repeat_editor();

    OmDPrayerSchedule& m_schedule;
    OmDate m_date;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerScheduleEditQt& dialog);
