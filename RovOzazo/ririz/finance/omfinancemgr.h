// The finance module's manager in every ririz. As a module manager it takes
// part in the ririz's life cycle (recalculation rebuilds every account's,
// budget's and the book's figures); as a transaction set it is the whole
// book; and it is the module's service object: it creates accounts, budgets
// and transactions, finds them, answers totals, lists and the balance, close
// and delete rules, and balances accounts and budgets.
#pragma once

#include "RovOzazo/ririz/zazoradmgr.h"
#include "omdtransactionset.h"
#include "ommoney.h"

#include <string>
#include <vector>

class OmDAccount;
class OmDBudget;
class OmDTransaction;
class OmFinanceData;
class OmQueryResult;

class OmFinanceMgr : public ZaZoradMgr, public OmDTransactionSet
{
public:
    OmFinanceMgr(ZaZorad& ririz, OmFinanceData& data);
    OmFinanceMgr(const OmFinanceMgr& other);
    // A manager stays bound to its ririz and its block.
    OmFinanceMgr& operator=(const OmFinanceMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }
    ~OmFinanceMgr() override;

    bool operator==(const OmFinanceMgr& other) const { return ZaZoradMgr::operator==(other); }
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Manager interface ------------------------------------------------------
    int upgrade_appfileversion() override { return OmErrC_ok; }
    void remap_id(int, int) override {}
    int pull_db_data(const ZaZorad&) override { return OmErrC_ok; }
    int containers_resolved() override { return pull_complete(); }
    // Empties every set's lists, so the next recalculation rebuilds them.
    int pull_complete() override;
    bool has_user_data() const override;
    // After loading: transactions without a valid date are dated now, and
    // accounts and budgets that transactions name but the file lacks are
    // made ("Account ID 17") and the transactions pointed at them.
    int initialise() override;
    // Rolls due repeating transactions over (at the first recalculation and
    // at level 1, while no cloud link is pending), then rebuilds every set's
    // figures and every budget's state unless nothing changed.
    int recalculate(OmDatabase::E_RecalcLevel level) override;
    // Planned and unpaid transactions, accounts and budgets past or heading
    // past their limits, from the figures of the last recalculation.
    OmPtrArray<OmNotifyItem> generate_notify() const override;

    // --- Creation -----------------------------------------------------------------
    // Each adds a new object of its class's defaults under the ririz. When
    // the database refuses it, the object is deleted and out is null.
    int create_transaction(OmDTransaction*& out, int type);
    int create_account(OmDAccount*& out);
    int create_budget(OmDBudget*& out);
    // count - 1 copies of the transaction (see the recalculation).
    int generate_sequence(OmDTransaction& transaction, int count, bool from_repeat, bool number);

    // --- Look-ups (deleted objects are not found) ----------------------------------
    int get_ntransactions() const;
    OmDTransaction* get_transaction_by_index(int index) const;
    OmDTransaction* get_transaction_by_id(int id) const;
    int get_naccounts() const;
    OmDAccount* get_account_by_index(int index) const;
    OmDAccount* get_account_by_id(int id) const;
    OmDAccount* get_account_by_name(const std::string& name) const;
    const std::string& get_account_name(int id) const;
    int get_account_id(const std::string& name) const;
    int get_nbudgets() const;
    OmDBudget* get_budget_by_index(int index) const;
    OmDBudget* get_budget_by_id(int id) const;
    OmDBudget* get_budget_by_name(const std::string& name) const;
    const std::string& get_budget_name(int id) const;
    int get_budget_id(const std::string& name) const;

    // --- Totals and lists -----------------------------------------------------------
    // Money in minus money out of the account (or budget) over sides in at
    // least the given states; an id below 0 means any. With both below 0,
    // income minus expense over transactions that name an account and a
    // budget on one side. A slot of no length counts every date.
    OmMoney query_total(int account, int budget, int account_state, int budget_state,
                        const OmDateSlot& slot) const;
    int query_trans(int id, int s1, int s2, int s3, int s4, const OmDateSlot& slot,
                    OmPtrArray<OmDTransaction>& out, OmDTransactionSet::E_SortOrder order);
    std::vector<int> query_trans(int id, int s1, int s2, int s3, int s4, const OmDateSlot& slot,
                                 OmDTransactionSet::E_SortOrder order);
    OmDateSlot date_range() const;

    // --- Account and budget rules ---------------------------------------------------
    bool can_balance_account(int id) const;
    bool can_close_account(int id) const;
    bool can_delete_account(int id) const;
    bool can_balance_budget(int id) const;
    bool can_close_budget(int id) const;
    bool can_delete_budget(int id) const;
    int balance_account(int id);
    int balance_budget(int id);

    // --- Completion, prefill and search ------------------------------------------
    // Descriptions of transactions dated before now, best ranked first (the
    // more uses and the more recent, the better); a filter keeps those that
    // hold it, case ignored.
    void get_descriptions(std::vector<std::string>& out, const std::string& filter) const;
    // Organisations ranked the same way, those used with this description
    // first; best (when given) gets the first, or the empty text.
    void get_organisations(std::vector<std::string>& out, std::string* best,
                           const std::string& description) const;
    // Fills the amount, accounts and budgets the transaction lacks from the
    // latest one with its description, organisation and type (or, failing
    // that, organisation and type, without the amount).
    int prefill_transaction(OmDTransaction& transaction);
    // Ids of the transactions whose description or organisation matches the
    // text, or whose amount equals the amount it begins with (read through
    // the locale, as the screens read money), newest first;
    // id (when 0 or more) restricts the search to one account or budget.
    std::vector<int> find(const std::string& text, int id, bool with_locked, bool match_case,
                          bool whole_text) const;

    // --- Reports ---------------------------------------------------------------------
    // The breakdown texts offered, "All time" first when asked for.
    static std::vector<std::string> breakdown_options(bool with_all_time);
    // "Daily" for a book spanning up to 99 days, "Weekly" up to 999, else
    // "Monthly to today".
    std::string preferred_breakdown() const;
    // The summary behind the finance graphs and the spending summary: one
    // row per account (or budget; id -1 for all, the database's own id for
    // the book's totals) and one column per period of the breakdown from
    // the first transaction to today, holding the total, or with kind
    // "Expenses Only" or "Income Only" that part of it. A book without
    // dated transactions gives an empty result.
    int execute_query(bool accounts, int id, const std::string& kind, const std::string& breakdown,
                      OmQueryResult& result) const;
    // HTML: spent, income and saved for this and the six earlier years
    // (and/or months), with the largest expenses and incomes of the current
    // one.
    std::string get_summary_text(bool yearly, bool monthly) const;

    // The breakdown texts (also the "BudgetBreakdown" setting's values) and
    // the report kinds and subjects.
    static const std::string C_ReportAllTime;
    static const std::string C_ReportAnnualFromNow;
    static const std::string C_ReportAnnualByYear;
    static const std::string C_ReportMonthlyFromNow;
    static const std::string C_ReportMonthlyByMonth;
    static const std::string C_ReportWeekly;
    static const std::string C_ReportDaily;
    static const std::string C_ReportTotal;
    static const std::string C_ReportExpenses;
    static const std::string C_ReportIncome;
    static const std::string C_ReportAccount;
    static const std::string C_ReportBudget;
    static const std::string C_SysBudgetBreakdown;

    // The breakdown slot of the figures for a "BudgetBreakdown" text.
    OmDateSlot breakdown_slot(const std::string& breakdown) const;

private:
    template <class T> int create_object(T*& out, const std::string& tag);
    // Resets, fills and finalises every set; the figures' part of the
    // recalculation.
    int rebuild_sets();
    // Turns every occurrence of a repeating transaction that has come into a
    // real copy linked to it, and moves the template on.
    int rollover();
    // Deletes all but the lowest id of copies of one template on one slot
    // that may still be deleted; never fails.
    int remove_duplicates();

    OmFinanceData& m_data;
    bool m_firstRollover = false;
};

// Whether the subject holds the text (or is the text, with whole_text),
// letter case counting only with match_case.
bool transMatch(const std::string& text, const std::string& subject, bool match_case,
                bool whole_text);
