// The entry editor's page for one calorie record: its meal slot (of the
// same kind only), time, quantity, food or exercise and planned mark. The
// editor commits it as "Edit Record".
#pragma once

#include "RovOzazo/qt/omdentryeditpageqt.h"

#include <iosfwd>
#include <string>

class OmComboBoxQt;
class OmDRecord;
class OmLineEditQt;
class QCheckBox;
class QFrame;

class OmDRecordEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDRecordEditQt(ZaZorad& ririz, OmDRecord& record, bool newEntry, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    // Refuses a time the parser cannot read: the record would drop out of
    // every dated list.
    bool validate_display() override;
    int read_display(bool commit) override;

    QFrame* mainFrame = nullptr;
    OmComboBoxQt* mealCombo = nullptr;
    OmLineEditQt* timeField = nullptr;
    OmLineEditQt* quantityField = nullptr;
    OmLineEditQt* foodField = nullptr;
    QCheckBox* plannedCheckBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void date_browsed();
    void date_selected(string date);
    void edit_input_pressed();
    void editValues_pressed();
    void input_selected(int inputId);

private:
    OmDRecord& m_record;
};

std::ostream& operator<<(std::ostream& os, const OmDRecordEditQt& page);
