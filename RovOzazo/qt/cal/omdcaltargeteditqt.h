// Edits one calorie target in place inside an edit transaction: every field
// is written to the target at once and the form is refilled from it, so the
// period amounts and a calculated range follow as the user types. OK commits
// "Edit Target", Cancel reverts and drops a target made for the edit.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibObject/object/omid.h"

#include <QString>

#include <iosfwd>
#include <string>

class OmComboBoxQt;
class OmDCalTarget;
class OmLineEditQt;
class OmScrollAreaQt;
class QCheckBox;
class QGridLayout;
class QLabel;
class ZaZorad;

class Ui_OmDCalTargetEditQt
{
public:
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* valueLabel = nullptr;
    OmComboBoxQt* valueCombo = nullptr;
    QLabel* unitsLabel = nullptr;
    OmComboBoxQt* unitsCombo = nullptr;
    QLabel* labelLabel = nullptr;
    OmLineEditQt* labelField = nullptr;
    QCheckBox* rdiCheckbox = nullptr;
    QLabel* minimumDailyLabel = nullptr;
    OmLineEditQt* minimumDailyField = nullptr;
    QLabel* minimumTotalLabel = nullptr;
    OmLineEditQt* minimumTotalField = nullptr;
    QLabel* maximumDailyLabel = nullptr;
    OmLineEditQt* maximumDailyField = nullptr;
    QLabel* maximumTotalLabel = nullptr;
    OmLineEditQt* maximumTotalField = nullptr;
    QLabel* periodLabel = nullptr;
    OmComboBoxQt* periodCombo = nullptr;
    QLabel* typeLabel = nullptr;
    OmComboBoxQt* typeCombo = nullptr;
    QLabel* categoryLabel = nullptr;
    OmLineEditQt* categoryField = nullptr;
    QCheckBox* excludeCheckbox = nullptr;
    QLabel* relatedLabel = nullptr;
    OmComboBoxQt* relatedCombo = nullptr;

    void setupUi(QWidget* dialog, QVBoxLayout* layout);
};

class OmDCalTargetEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDCalTargetEditQt(ZaZorad& ririz, OmDCalTarget& target, QWidget* parent);

    // A negative id edits a new target. The dialog's answer is OmErrC_ok
    // (committed) or OmErrC_okCancel (reverted).
    static int start_edit(ZaZorad& ririz, int target_id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool commit) override;

    Ui_OmDCalTargetEditQt ui;

public Q_SLOTS:
    void on_valueCombo_currentIndexChanged(int index);
    void on_labelField_textChanged(QString text);
    void on_unitsCombo_currentIndexChanged(int index);
    void on_rdiCheckbox_toggled(bool checked);
    void on_minimumDailyField_textChanged(QString text);
    void on_maximumDailyField_textChanged(QString text);
    void on_minimumTotalField_textChanged(QString text);
    void on_maximumTotalField_textChanged(QString text);
    void on_periodCombo_currentIndexChanged(int index);
    void on_typeCombo_currentIndexChanged(int index);
    void on_categoryField_textChanged(QString text);
    void add_category();
    void category_added(std::string category);
    void on_relatedCombo_idSelected(OmId id);
    void ok_pressed();
    void cancel_pressed();

private:
    void connect_fields();
    // Fills an amount field unless the user is typing in it.
    void show_amount(OmLineEditQt* field, double amount);
    // Stores a typed amount and refreshes the other fields; the field typed
    // in keeps its text and cursor.
    void amount_typed(OmLineEditQt* field, const QString& text, void (OmDCalTarget::*set)(double));
    void redisplay();

    ZaZorad& m_ririz;
    OmDCalTarget& m_target;
    OmLineEditQt* m_typing = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDCalTargetEditQt& dialog);
