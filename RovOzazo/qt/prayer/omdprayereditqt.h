// The entry editor's page for a prayer: summary, type, person, urgency
// schedule and details, with updates and events added from it and old
// details kept as an update. The entry editor owns the edit transaction;
// the page commits the prayer as "Edit Prayer" when OK reads it.
#pragma once

#include "RovOzazo/qt/omdentryeditpageqt.h"

#include <iosfwd>
#include <string>

class OmComboBoxQt;
class OmDPrayer;
class OmGuideFormQt;
class OmLineEditQt;
class OmScrollAreaQt;
class OmTextEditQt;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class OmId;

class OmDPrayerEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDPrayerEditQt(ZaZorad& ririz, OmDPrayer& prayer, bool isNew, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool commit) override;

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmGuideFormQt* urgencyGuide = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* summaryLabel = nullptr;
    OmLineEditQt* summaryField = nullptr;
    QLabel* typeLabel = nullptr;
    OmComboBoxQt* typeCombo = nullptr;
    QLabel* personLabel = nullptr;
    OmLineEditQt* personField = nullptr;
    QLabel* scheduleLabel = nullptr;
    QLabel* scheduleField = nullptr;
    QPushButton* scheduleButton = nullptr;
    OmTextEditQt* detailsField = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* personButton = nullptr;

public Q_SLOTS:
    void on_typeCombo_idSelected(const OmId& type);
    void on_scheduleButton_pressed();
    void schedule_complete();
    void person_pressed();
    void person_selected(OmId person);
    void person_edited();
    void replace_details();
    void confirm_replace(std::string option);
    void update_pressed();
    void event_pressed();
    void ok_pressed();
    void cancel_pressed();
    void display_needed();
    void dialog_opened();

private:
    void setup_form();

    OmDPrayer* m_prayer = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerEditQt& page);
