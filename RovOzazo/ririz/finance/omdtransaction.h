// A finance transaction: a ririz entry (type "N") that moves an amount on a
// date into an account (income), out of one (expense), or between two
// accounts or two budgets. Its four sides (from- and to-account, from- and
// to-budget) each hold an id, or -1, with a state (New, Planned, Cleared,
// Locked) and the time that state was set. The finance manager makes them,
// the transaction sets group them, and repeating ones are rolled over into
// real copies as their dates come.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "RovOzazo/ririz/omdentry.h"
#include "ommoney.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDTransaction : public OmDEntry
{
public:
    // Side states; any state above 9 counts as cleared.
    enum E_SideState { E_New = 0, E_Planned = 5, E_Cleared = 10, E_Locked = 20 };
    // Type codes (the character codes).
    static constexpr int C_Income = 'I';
    static constexpr int C_Expense = 'E';
    static constexpr int C_AccountTransfer = 'A';
    static constexpr int C_BudgetTransfer = 'B';

    explicit OmDTransaction(int type = C_Income);
    OmDTransaction(const OmDTransaction& other);
    OmDTransaction& operator=(const OmDTransaction& other);
    ~OmDTransaction() override;

    bool operator==(const OmDTransaction& other) const;
    bool operator!=(const OmDTransaction& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;

    char get_entrytype() const override { return 'N'; }
    bool has_repeat() const override { return true; }
    const OmDateRepeat& get_repeat() const override { return m_repeat; }
    OmDateRepeat& edit_repeat() override
    {
        m_ruleAsMade = false;
        return m_repeat;
    }
    int get_capability() const override;

    // --- Fields -----------------------------------------------------------------
    // Every setter changes and marks the transaction only when the value differs.
    const std::string& get_organisation() const { return m_organisation; }
    void set_organisation(const std::string& text);
    OmMoney get_amount() const { return m_amount; }
    void set_amount(OmMoney amount);
    // Rounded to the cent as OmMoney::from_double says.
    void set_amount(double amount);
    // Text as the locale shows numbers (its currency, group and decimal marks).
    void set_amount(const std::string& text);
    int get_fromaccount() const { return m_fromAccount; }
    void set_fromaccount(int id);
    int get_toaccount() const { return m_toAccount; }
    void set_toaccount(int id);
    int get_frombudget() const { return m_fromBudget; }
    void set_frombudget(int id);
    int get_tobudget() const { return m_toBudget; }
    void set_tobudget(int id);
    int get_transtype() const { return m_transType; }
    void set_transtype(int type);
    bool get_paid() const { return m_paid; }
    // Also dates the transaction now, whether or not the flag changes.
    void set_paid(bool paid);
    int get_linked_repeat() const { return m_linkedRepeat; }
    // The transaction's date: the start of its time slot.
    const OmDate& get_date() const { return get_time().m_start; }
    // The summary without a copy, for the loops over the whole book.
    const std::string& summary_text() const { return m_summary; }

    // --- Side states ------------------------------------------------------------
    int set_state(int id, int state, bool force);
    int get_state(int id) const;
    OmDate get_state_time(int id) const;
    static std::string state_to_str(int state);
    void set_clear1(bool clear);
    void set_clear2(bool clear);
    void set_planned(bool planned);
    int move_account(int old_id, int new_id);
    int move_budget(int old_id, int new_id);
    // The ids of the two sides the type uses (a type that is none of the four
    // counts as income).
    int get_side1() const;
    int get_side2() const;

    // --- Permission rules -------------------------------------------------------
    bool can_modify_desc() const { return true; }
    bool can_modify_org() const { return true; }
    bool can_modify_date() const;
    bool can_modify_amount() const;
    bool can_modify_from_acct() const { return m_fromState <= 9; }
    bool can_modify_to_acct() const { return m_toState <= 9; }
    bool can_modify_from_budget() const { return m_fromBState <= 9; }
    bool can_modify_to_budget() const { return m_toBState <= 9; }
    bool can_clear_account(int id) const;
    bool can_unclear_account(int id) const;
    bool can_clear_budget(int id) const;
    bool can_unclear_budget(int id) const;
    bool can_todo() const { return get_state(-1) <= 9; }
    bool can_delete(std::string& reason) const;

    // --- Queries ----------------------------------------------------------------
    bool is_relevant(int id, int any_low, int any_high, int dated_low, int dated_high,
                     const OmDateSlot& slot) const;
    bool is_alert() const;
    bool missing_info() const;
    bool match(const std::string& word) const;
    std::string get_comb_details() const;
    // The amount as the set of the id counts it: plus when the id receives,
    // minus when it pays (to-account, from-account, to-budget, from-budget,
    // the first match deciding), zero when it is neither. A transfer between
    // an account (or budget) and itself moves nothing, so it counts zero
    // for that id.
    OmMoney signed_amount(int id) const;
    // True when the id is both the paying and the receiving account, or both
    // budgets (an id below 0 never is).
    bool is_self_transfer(int id) const;

    // Sort predicates: a before b.
    static bool compare_date(const OmDTransaction& a, const OmDTransaction& b);
    static bool compare_amount(const OmDTransaction& a, const OmDTransaction& b);
    static bool compare_cleared(const OmDTransaction& a, const OmDTransaction& b);
    // The account or budget whose side times compare_cleared compares; one
    // value per thread, set just before sorting.
    static thread_local int g_clearSortID;

    // --- Repeats ----------------------------------------------------------------
    int rollover(std::vector<OmDateSlot>& passed);
    int clone_repeat(const OmDTransaction& source, const OmDateSlot& slot, int index, bool link);
    int complete_rollover();

    static const std::string C_DescStateNew;
    static const std::string C_DescStatePlanned;
    static const std::string C_DescStateCleared;
    static const std::string C_DescStateLocked;

private:
    void copy_fields(const OmDTransaction& other);

    std::string m_organisation;
    OmMoney m_amount;
    int m_fromAccount = -1;
    int m_toAccount = -1;
    int m_fromState = E_New;
    int m_toState = E_New;
    OmDate m_fromTime = OmDate::C_Blank;
    OmDate m_toTime = OmDate::C_Blank;
    int m_fromBudget = -1;
    int m_toBudget = -1;
    int m_fromBState = E_New;
    int m_toBState = E_New;
    OmDate m_fromBTime = OmDate::C_Blank;
    OmDate m_toBTime = OmDate::C_Blank;
    bool m_paid = true;
    int m_transType = C_Income;
    OmDateRepeat m_repeat;
    int m_linkedRepeat = -1;
    // The rule is still the blank one it was made with: nothing could have
    // changed it (see OmDEvent).
    bool m_ruleAsMade = false;
};

std::ostream& operator<<(std::ostream& os, const OmDTransaction& transaction);
