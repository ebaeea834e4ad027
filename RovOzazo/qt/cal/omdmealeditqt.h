// Edits one meal slot (a meal, an exercise session or a slot that records a
// measurement) inside an edit transaction: OK commits "Edit Meal", Cancel
// reverts and drops a slot made for the edit.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>

class OmComboBoxQt;
class OmDMeal;
class OmLineEditQt;
class OmTimeSelectQt;
class QCheckBox;
class QFrame;
class ZaZorad;

class OmDMealEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDMealEditQt(ZaZorad& ririz, OmDMeal& meal, QWidget* parent);

    // A negative id edits a new slot. The dialog's answer is OmErrC_ok or
    // OmErrC_okCancel.
    static int start_edit(ZaZorad& ririz, int id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool commit) override;

    QFrame* mainFrame = nullptr;
    OmLineEditQt* nameField = nullptr;
    OmTimeSelectQt* timeField = nullptr;
    OmTimeSelectQt* reminderField = nullptr;
    OmComboBoxQt* measureCombo = nullptr;
    OmLineEditQt* categoryField = nullptr;
    QCheckBox* checkCheckbox = nullptr;
    QCheckBox* timeNowCheckbox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    OmDMeal& m_meal;
    ZaZorad& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const OmDMealEditQt& dialog);
