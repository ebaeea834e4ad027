// The entry editor's page for a group: its name and the defaults that new
// prayers for its members take (prayer type, schedule, whether the schedule
// is applied). Reading writes the form into the group; with the flag it
// commits ("Edit Group").
#pragma once

#include "omdentryeditpageqt.h"

#include <functional>
#include <iosfwd>

class OmComboBoxQt;
class OmDate;
class OmDGroup;
class OmDPrayerSchedule;
class OmLineEditQt;
class OmScrollAreaQt;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OmDGroupEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDGroupEditQt(ZaZorad& ririz, OmDGroup& group, bool new_entry, QWidget* parent);

    // The editor that changes a schedule in place: the prayer screens' own
    // unless replaced; without one the schedule button is hidden.
    using ScheduleEditor = std::function<int(OmDPrayerSchedule&, const OmDate&, QWidget*)>;
    static void set_schedule_editor(ScheduleEditor editor);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool init);
    int update_display() override;
    int read_display(bool commit) override;

    QVBoxLayout* verticalLayout = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QLabel* prayerTypeLabel = nullptr;
    OmComboBoxQt* prayerTypeCombo = nullptr;
    QLabel* scheduleLabel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* scheduleField = nullptr;
    QPushButton* scheduleButton = nullptr;
    QCheckBox* applyCheckbox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void on_scheduleButton_pressed();

private:
    void setup_form();

    OmDGroup& m_group;
};

std::ostream& operator<<(std::ostream& os, const OmDGroupEditQt& page);
