// The entry editor's page for a person: names, e-mail address, contact URL
// template, contact reminders and their frequency, and the groups the person
// belongs to. Reading writes the form into the person; with the flag it
// commits ("Edit Person").
#pragma once

#include "omdentryeditpageqt.h"

#include <iosfwd>
#include <string>

class OmDPerson;
class OmLabelQt;
class OmLineEditQt;
class OmScrollAreaQt;
class OmSelectListQt;
class QCheckBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

class OmDPersonEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDPersonEditQt(ZaZorad& ririz, OmDPerson& person, const std::string& intro, bool new_entry,
                    QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;
    int read_display(bool commit) override;
    int select_first();

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmLabelQt* addLabel = nullptr;
    OmLabelQt* firstNameLabel = nullptr;
    OmLineEditQt* firstNameField = nullptr;
    OmLabelQt* surnameLabel = nullptr;
    OmLineEditQt* surnameField = nullptr;
    QLabel* emailLabel = nullptr;
    OmLineEditQt* emailField = nullptr;
    QLabel* urlLabel = nullptr;
    OmLineEditQt* urlField = nullptr;
    QCheckBox* contactCheckbox = nullptr;
    OmLabelQt* encouragementLabel = nullptr;
    OmLineEditQt* encouragementField = nullptr;
    OmSelectListQt* groupList = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void enter_pressed();
    void encouragement_pressed();

private:
    void setup_form();

    OmDPerson& m_person;
};

std::ostream& operator<<(std::ostream& os, const OmDPersonEditQt& page);
