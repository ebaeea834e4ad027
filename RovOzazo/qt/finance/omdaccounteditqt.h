// Edits one finance account inside an edit transaction of the ririz: its
// name, lower limit and warning level. OK commits, Cancel reverts (and
// removes an account this edit created), Close/Reopen flips the closed flag
// and commits, Delete removes an account no transaction names.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmDAccount;
class OmLabelQt;
class OmLineEditQt;
class OmSlotQt;
class QFrame;
class QGridLayout;
class QLabel;
class ZaZorad;

class OmDAccountEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDAccountEditQt(ZaZorad& ririz, OmDAccount& account, QWidget* parent);

    static int start_edit(ZaZorad& ririz, int id, bool created, const OmSlotQt& slot,
                          QWidget* parent);
    static int create_account(ZaZorad& ririz, const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool commit) override;

    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmLabelQt* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QLabel* limitLabel = nullptr;
    OmLineEditQt* limitField = nullptr;
    QLabel* warningLabel = nullptr;
    OmLineEditQt* warningField = nullptr;
    OmButtonQt* deleteButton = nullptr;
    OmButtonQt* closeButton = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);
    void close_pressed();

private:
    ZaZorad& m_ririz;
    OmDAccount& m_account;
};

std::ostream& operator<<(std::ostream& os, const OmDAccountEditQt& dialog);
