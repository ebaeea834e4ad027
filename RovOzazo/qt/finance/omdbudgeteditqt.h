// Edits one budget inside an edit transaction of the ririz: its name, the
// start and repeating interval of its monitoring and its limit per
// interval. OK commits, Cancel reverts (and removes a budget this edit
// created), Close/Reopen flips the closed flag and commits, Delete removes a
// budget no transaction names.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmComboBoxQt;
class OmDBudget;
class OmLabelQt;
class OmLineEditQt;
class OmSlotQt;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSpinBox;
class ZaZorad;

class OmDBudgetEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDBudgetEditQt(ZaZorad& ririz, OmDBudget& budget, QWidget* parent);

    static int start_edit(ZaZorad& ririz, int id, bool created, const OmSlotQt& slot,
                          QWidget* parent);
    static int create_budget(ZaZorad& ririz, const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool commit) override;

    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    OmLabelQt* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QGroupBox* budgetGroup = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* startLabel = nullptr;
    OmLineEditQt* startField = nullptr;
    QLabel* intervalLabel = nullptr;
    QSpinBox* countBox = nullptr;
    OmComboBoxQt* intervalCombo = nullptr;
    QLabel* limitLabel = nullptr;
    OmLineEditQt* limitField = nullptr;
    OmButtonQt* deleteButton = nullptr;
    OmButtonQt* closeButton = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);
    void close_pressed();
    void date_browse();
    void date_set(std::string date);

private:
    ZaZorad& m_ririz;
    OmDBudget& m_budget;
};

std::ostream& operator<<(std::ostream& os, const OmDBudgetEditQt& dialog);
