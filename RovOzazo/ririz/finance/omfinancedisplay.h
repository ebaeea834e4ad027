// The texts and actions the finance screens show for accounts, budgets and
// transactions, so the screens hold no finance rules of their own: which
// transaction actions apply to a selection (and doing them), an account's
// or budget's name with a side state, a transaction's from/to text, and
// HTML summaries of an account, a budget and a transaction.
#pragma once

#include <iosfwd>
#include <string>

class OmDTransaction;
class OmIdList;
class ZaZorad;

class OmFinanceDisplay
{
public:
    enum E_Action {
        E_Edit = 0,
        E_Delete = 1,
        E_Clear = 2,
        E_Unclear = 3,
        E_Estimate = 4,
        E_Paid = 5
    };

    OmFinanceDisplay() = default;
    OmFinanceDisplay(const OmFinanceDisplay&) = default;
    OmFinanceDisplay& operator=(const OmFinanceDisplay&) { return *this; }
    virtual ~OmFinanceDisplay() = default;
    bool operator==(const OmFinanceDisplay&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Whether the action applies to every transaction of the selection, seen
    // from the account or budget id; description gets the action's text.
    static bool action_available(int action, std::string& description, ZaZorad& ririz,
                                 const OmIdList& ids, int id);
    // Clears, un-clears, takes the estimate off or marks paid, in place.
    static int perform_action(ZaZorad& ririz, int action, const OmIdList& ids, int id);
    // "Cheque (Cleared)": the account's (or budget's) name, with the state
    // when it is not New.
    static std::string account_state(const ZaZorad& ririz, int object_id, int state);
    // "From Cheque/Food", "To Cheque/", "Cheque to Savings", "Food to Fun".
    static std::string account_budget_details(const ZaZorad& ririz, const OmDTransaction& t);
    static std::string account_summary(ZaZorad& ririz, int account_id, bool narrow);
    static std::string budget_summary(ZaZorad& ririz, int budget_id, bool narrow);
    static std::string transaction_details(ZaZorad& ririz, int transaction_id);

    // Names of the finance screens' "System" settings.
    static const std::string C_NarrowStatement;
    static const std::string C_AccountTree;
    static const std::string C_BudgetTree;
    static const std::string C_BudgetBreakdown;
};

std::ostream& operator<<(std::ostream& os, const OmFinanceDisplay& display);
