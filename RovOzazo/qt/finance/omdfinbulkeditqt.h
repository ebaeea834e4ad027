// Changes one field of many transactions at once: description,
// organisation, date, amount, or the account or budget on one or both of
// their sides. Only the changes that can apply are offered; sides that are
// Cleared or Locked are left alone, and a warning says how many will change.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "RovOzazo/ririz/finance/ommoney.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmComboBoxQt;
class OmDTransaction;
class OmIdList;
class OmLabelQt;
class OmLineEditQt;
class QFrame;
class QGridLayout;
class QLabel;
class ZaZorad;

class OmDFinBulkEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDFinBulkEditQt(ZaZorad& ririz, const OmIdList& ids, QWidget* parent);

    static int start(ZaZorad& ririz, const OmIdList& ids, const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int analyse();
    void fill_accounts();
    void fill_budgets();
    void fill_warning(int count);
    int apply();
    // The question apply asks, or "" when the choice changes nothing.
    int question_text(std::string& text) const;

    int get_changeable() const { return m_changeable; }

    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* changeLabel = nullptr;
    OmComboBoxQt* changeCombo = nullptr;
    QLabel* fromLabel = nullptr;
    OmLineEditQt* fromField = nullptr;
    OmComboBoxQt* fromCombo = nullptr;
    QLabel* toLabel = nullptr;
    OmLineEditQt* toField = nullptr;
    OmComboBoxQt* toCombo = nullptr;
    QLabel* warningIcon = nullptr;
    OmLabelQt* warningText = nullptr;

    static const char* const C_ChangeSelect;
    static const char* const C_ChangeDesc;
    static const char* const C_ChangeOrg;
    static const char* const C_ChangeDate;
    static const char* const C_ChangeAmount;
    static const char* const C_ChangeAccount;
    static const char* const C_ChangeToAccount;
    static const char* const C_ChangeFromAccount;
    static const char* const C_ChangeBudget;
    static const char* const C_ChangeToBudget;
    static const char* const C_ChangeFromBudget;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void combo_changed(int index);
    void confirm_apply(std::string option);

private:
    void load_objects(bool accounts, int select);
    int read_typed(OmDate& date, OmMoney& amount) const;

    ZaZorad& m_ririz;
    std::vector<OmDTransaction*> m_transactions;
    std::string m_description;
    std::string m_organisation;
    OmDate m_date;
    OmMoney m_amount;
    int m_changeable = 0;
    int m_toAccounts = 0;
    int m_fromAccounts = 0;
    int m_toBudgets = 0;
    int m_fromBudgets = 0;
    std::vector<int> m_accounts;
    std::vector<int> m_budgets;
};

std::ostream& operator<<(std::ostream& os, const OmDFinBulkEditQt& dialog);
