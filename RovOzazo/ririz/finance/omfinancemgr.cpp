/*
 * Creates, finds and totals the finance records and applies the rules for balancing, closing and
 * deleting accounts and budgets. Totals, name look-ups and rules walk the lists in m_data afresh
 * on each call, while look-ups by id go through m_ririz. A transaction's state is read and set per
 * account or budget id. Balancing turns Cleared into Locked for one id, and closing needs every
 * live transaction that names the id to be Locked, so balancing normally comes first.
 */
#include "omfinancemgr.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"

#include <ostream>

const std::string OmFinanceMgr::C_ReportAllTime = "All time";
const std::string OmFinanceMgr::C_ReportAnnualFromNow = "Yearly to today";
const std::string OmFinanceMgr::C_ReportAnnualByYear = "Yearly by year";
const std::string OmFinanceMgr::C_ReportMonthlyFromNow = "Monthly to today";
const std::string OmFinanceMgr::C_ReportMonthlyByMonth = "Monthly by month";
const std::string OmFinanceMgr::C_ReportWeekly = "Weekly";
const std::string OmFinanceMgr::C_ReportDaily = "Daily";
const std::string OmFinanceMgr::C_ReportTotal = "Total";
const std::string OmFinanceMgr::C_ReportExpenses = "Expenses Only";
const std::string OmFinanceMgr::C_ReportIncome = "Income Only";
const std::string OmFinanceMgr::C_ReportAccount = "Accounts";
const std::string OmFinanceMgr::C_ReportBudget = "Budgets";
const std::string OmFinanceMgr::C_SysBudgetBreakdown = "BudgetBreakdown";

OmFinanceMgr::OmFinanceMgr(ZaZorad& ririz, OmFinanceData& data) : ZaZoradMgr(ririz), m_data(data) {}

// The data member is a reference, so a copied manager works on the same records as the original.
OmFinanceMgr::OmFinanceMgr(const OmFinanceMgr& other)
    : ZaZoradMgr(other), OmDTransactionSet(other), m_data(other.m_data)
{
}

OmFinanceMgr::~OmFinanceMgr() = default;

// Only the base part is reset here, and only when all is true; the records in m_data stay.
void OmFinanceMgr::set_defaults(bool all)
{
    if (all) {
        ZaZoradMgr::set_defaults(true);
    }
}

std::ostream& OmFinanceMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFinanceMgr", os, indent);
    d.add("m_firstRollover", m_firstRollover);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

int OmFinanceMgr::pull_complete()
{
    for (OmDAccount* account : m_data.m_accounts.get_objects()) {
        account->clear_cache(true);
    }
    for (OmDBudget* budget : m_data.m_budgets.get_objects()) {
        budget->clear_cache(true);
    }
    // This clears the manager's own lists as the whole-book set; the loops above reach only the
    // accounts and budgets.
    clear_cache(true);
    return OmErrC_ok;
}

// Only transactions count: accounts and budgets without one still give false.
bool OmFinanceMgr::has_user_data() const
{
    return m_data.m_transactions.size() > 0;
}

// --- Creation ---------------------------------------------------------------------

template <class T> int OmFinanceMgr::create_object(T*& out, const std::string& tag)
{
    // The database calls take the base class pointer, so the object travels through this second
    // pointer. It is copied back to out after discard_refused, so that a deleted object does not
    // leave the caller with a dangling pointer.
    OmDBObject* object = out;
    try {
        const int r =
            m_ririz.add_object(object, &m_ririz, tag, std::string(), -1, std::string(), -1);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            // A refused object the database did not take is deleted here, so
            // nothing keeps a pointer to it.
            m_ririz.discard_refused(object);
            out = static_cast<T*>(object);
            // A warning that leaves the object in place falls through to success with out set. An
            // error, or an object that is gone after the discard, ends with out null and an error
            // value.
            if (isomerr(r) || out == nullptr) {
                out = nullptr;
                return omerrorvalue();
            }
        }
    } catch (const OmErrDetails&) {
        // An exception needs the same tidying before it travels on, or out would still point at an
        // object the database never took.
        m_ririz.discard_refused(object);
        out = static_cast<T*>(object);
        OM_RETHROW();
    }
    return OmErrC_ok;
}

int OmFinanceMgr::create_transaction(OmDTransaction*& out, int type)
{
    // Whatever pointer out held before is overwritten without being freed. From here create_object
    // settles what becomes of the new object.
    out = new OmDTransaction(type);
    return create_object(out, ZaZorad::C_TransactionTag);
}

int OmFinanceMgr::create_account(OmDAccount*& out)
{
    out = new OmDAccount;
    return create_object(out, ZaZorad::C_AccountTag);
}

int OmFinanceMgr::create_budget(OmDBudget*& out)
{
    out = new OmDBudget;
    return create_object(out, ZaZorad::C_BudgetTag);
}

// --- Look-ups -----------------------------------------------------------------------

int OmFinanceMgr::get_ntransactions() const
{
    return m_data.m_transactions.size();
}

OmDTransaction* OmFinanceMgr::get_transaction_by_index(int index) const
{
    return m_data.m_transactions.get(index);
}

OmDTransaction* OmFinanceMgr::get_transaction_by_id(int id) const
{
    return m_ririz.get_live_object<OmDTransaction>(id);
}

int OmFinanceMgr::get_naccounts() const
{
    return m_data.m_accounts.size();
}

OmDAccount* OmFinanceMgr::get_account_by_index(int index) const
{
    return m_data.m_accounts.get(index);
}

// The look-up goes by class as well as id. query_trans relies on a null for an id that is not an
// account's when it goes on to try the budgets.
OmDAccount* OmFinanceMgr::get_account_by_id(int id) const
{
    return m_ririz.get_live_object<OmDAccount>(id);
}

OmDAccount* OmFinanceMgr::get_account_by_name(const std::string& name) const
{
    // The match is exact, letter case included, and when two accounts share a name the first in
    // list order is returned.
    for (OmDAccount* account : m_data.m_accounts.get_objects()) {
        if (account->get_name() == name) {
            return account;
        }
    }
    return nullptr;
}

const std::string& OmFinanceMgr::get_account_name(int id) const
{
    const OmDAccount* account = get_account_by_id(id);
    // The result is a reference, so an unknown id gets the shared static string; a temporary made
    // here would be gone before the caller could read it.
    return account != nullptr ? account->get_name() : OmObject::C_EmptyString;
}

int OmFinanceMgr::get_account_id(const std::string& name) const
{
    const OmDAccount* account = get_account_by_name(name);
    // An unknown name gives -1. Test for it before passing the result to query_total, where an id
    // below 0 means any account.
    return account != nullptr ? account->get_id() : -1;
}

int OmFinanceMgr::get_nbudgets() const
{
    return m_data.m_budgets.size();
}

OmDBudget* OmFinanceMgr::get_budget_by_index(int index) const
{
    return m_data.m_budgets.get(index);
}

OmDBudget* OmFinanceMgr::get_budget_by_id(int id) const
{
    return m_ririz.get_live_object<OmDBudget>(id);
}

OmDBudget* OmFinanceMgr::get_budget_by_name(const std::string& name) const
{
    for (OmDBudget* budget : m_data.m_budgets.get_objects()) {
        if (budget->get_name() == name) {
            return budget;
        }
    }
    return nullptr;
}

const std::string& OmFinanceMgr::get_budget_name(int id) const
{
    const OmDBudget* budget = get_budget_by_id(id);
    return budget != nullptr ? budget->get_name() : OmObject::C_EmptyString;
}

int OmFinanceMgr::get_budget_id(const std::string& name) const
{
    const OmDBudget* budget = get_budget_by_name(name);
    return budget != nullptr ? budget->get_id() : -1;
}

// --- Totals and lists -------------------------------------------------------------

namespace
{
// The lists can still hold transactions marked as deleted, so each walk that counts or judges them
// has to filter with this.
bool is_live(const OmDTransaction& t)
{
    return t.get_obj_state() != OmDBObject::E_StateDeleted;
}

// One side (paying or receiving) against the account and budget asked for.
bool side_matches(const OmDTransaction& t, int side_account, int side_budget, int account,
                  int budget, int account_state, int budget_state)
{
    // With neither id given, a side counts only when it names both an account and a budget, and
    // the states are not looked at. A transfer from Cheque to Savings without budgets therefore
    // adds nothing to income or expense.
    if (account < 0 && budget < 0) {
        return side_account >= 0 && side_budget >= 0;
    }
    // A negative id switches its half of the test off. The state asked for is a minimum, so the
    // order of the state values matters, and account and budget are each judged by their own
    // state.
    const bool accountOk =
        account < 0 || (side_account == account && t.get_state(account) >= account_state);
    const bool budgetOk =
        budget < 0 || (side_budget == budget && t.get_state(budget) >= budget_state);
    return accountOk && budgetOk;
}
} // namespace

OmMoney OmFinanceMgr::query_total(int account, int budget, int account_state, int budget_state,
                                  const OmDateSlot& slot) const
{
    const bool everyDate = (slot.m_end - slot.m_start) == OmDuration(0);
    OmMoney total;
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (!is_live(*t) || (!everyDate && !slot.within(t->get_date()))) {
            continue;
        }
        // The sides are tested independently, so one transaction can count twice. Moving 50 from
        // Cheque/Food to Cheque/Fun gives -50 + 50 = 0 for Cheque, but -50 for Food and +50 for
        // Fun.
        if (side_matches(*t, t->get_fromaccount(), t->get_frombudget(), account, budget,
                         account_state, budget_state)) {
            total -= t->get_amount();
        }
        if (side_matches(*t, t->get_toaccount(), t->get_tobudget(), account, budget, account_state,
                         budget_state)) {
            total += t->get_amount();
        }
    }
    return total;
}

int OmFinanceMgr::query_trans(int id, int s1, int s2, int s3, int s4, const OmDateSlot& slot,
                              OmPtrArray<OmDTransaction>& out, OmDTransactionSet::E_SortOrder order)
{
    // Accounts and budgets share one range of ids, so the account is tried first and then the
    // budget. An id that is neither returns OmErrC_ok and leaves out as it was.
    if (id >= 0) {
        OmDTransactionSet* set = get_account_by_id(id);
        if (set == nullptr) {
            set = get_budget_by_id(id);
        }
        if (set != nullptr) {
            OM_PROPAGATE(set->query(s1, s2, s3, s4, slot, out, order));
        }
        return OmErrC_ok;
    }
    // The array only borrows the transactions. One that managed its elements would delete records
    // that belong to the database.
    if (out.is_managed()) {
        return omerror(OmErrC_ArrayEmpty, OMLOC, "Array is managed, should not be managed...");
    }
    out.clear();
    OM_PROPAGATE(query(s1, s2, s3, s4, slot, out, order));
    return OmErrC_ok;
}

std::vector<int> OmFinanceMgr::query_trans(int id, int s1, int s2, int s3, int s4,
                                           const OmDateSlot& slot,
                                           OmDTransactionSet::E_SortOrder order)
{
    // The array is unmanaged because the query refuses any other for the whole book, and because
    // only the ids leave this method.
    OmPtrArray<OmDTransaction> found(false);
    query_trans(id, s1, s2, s3, s4, slot, found, order);
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(found.size()));
    for (const OmDTransaction* t : found) {
        ids.push_back(t->get_id());
    }
    return ids;
}

OmDateSlot OmFinanceMgr::date_range() const
{
    OmDateSlot range;
    // Starting invalid lets the first usable transaction set both ends, and a book without one
    // returns an invalid range.
    range.set_invalid();
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        const OmDateSlot& time = t->get_time();
        if (!is_live(*t) || !time.is_ok() || time.m_start.is_zero()) {
            continue;
        }
        const OmDate& d = time.m_start;
        // Only start dates count, so a long transaction does not stretch the range by its end.
        // Starts on the 3rd, 1st and 9th give first 3 to 3, then 1 to 3, then 1 to 9.
        if (!range.m_start.is_ok() || time < OmDateSlot(range.m_start)) {
            range.m_start = d;
        }
        if (!range.m_end.is_ok() || time > OmDateSlot(range.m_end)) {
            range.m_end = d;
        }
    }
    return range;
}

// --- Account and budget rules -----------------------------------------------------

namespace
{
enum SideKind { E_AccountSides, E_BudgetSides };

// True when some live transaction names the id on a side of the kind and
// passes the test.
template <class Test>
bool any_naming(const std::vector<OmDTransaction*>& list, int id, SideKind kind, Test test)
{
    // The test runs last, so it sees only live transactions that name the id, and the walk stops
    // at the first one it accepts.
    for (OmDTransaction* t : list) {
        const bool named = kind == E_AccountSides
                               ? (t->get_fromaccount() == id || t->get_toaccount() == id)
                               : (t->get_frombudget() == id || t->get_tobudget() == id);
        if (named && is_live(*t) && test(*t)) {
            return true;
        }
    }
    return false;
}

bool is_cleared_for(const OmDTransaction& t, int id)
{
    return t.get_state(id) == OmDTransaction::E_Cleared;
}

// Anything short of Locked is open, so a cleared transaction still blocks closing until it has
// been balanced.
bool is_open_for(const OmDTransaction& t, int id)
{
    return t.get_state(id) != OmDTransaction::E_Locked;
}

void lock_cleared(const std::vector<OmDTransaction*>& list, int id, SideKind kind)
{
    // The walk serves as a plain loop here: the lambda returns false so that every match is
    // visited. Returning true would stop after the first one.
    any_naming(list, id, kind, [id](OmDTransaction& t) {
        if (is_cleared_for(t, id)) {
            t.set_state(id, OmDTransaction::E_Locked, false);
        }
        return false;
    });
}
} // namespace

// True exactly when balance_account would find something to lock.
bool OmFinanceMgr::can_balance_account(int id) const
{
    return any_naming(m_data.m_transactions.get_objects(), id, E_AccountSides,
                      [id](const OmDTransaction& t) { return is_cleared_for(t, id); });
}

// An account with 100 in and 100 out, all locked, can be closed; with 99.99 out it cannot. One
// that no live transaction names can be closed too.
bool OmFinanceMgr::can_close_account(int id) const
{
    if (any_naming(m_data.m_transactions.get_objects(), id, E_AccountSides,
                   [id](const OmDTransaction& t) { return is_open_for(t, id); })) {
        return false;
    }
    // Money is exact: the account's total must be nothing at all.
    return query_total(id, -1, 0, 0, OmDateSlot(OmDate::E_InitBlank)).is_zero();
}

// The state does not matter here: even a locked transaction blocks deletion, so an account that
// may be closed may still not be deletable.
bool OmFinanceMgr::can_delete_account(int id) const
{
    return !any_naming(m_data.m_transactions.get_objects(), id, E_AccountSides,
                       [](const OmDTransaction&) { return true; });
}

bool OmFinanceMgr::can_balance_budget(int id) const
{
    return any_naming(m_data.m_transactions.get_objects(), id, E_BudgetSides,
                      [id](const OmDTransaction& t) { return is_cleared_for(t, id); });
}

// Unlike an account, a budget may be closed with money left in it or overspent, as its total is
// not asked for.
bool OmFinanceMgr::can_close_budget(int id) const
{
    return !any_naming(m_data.m_transactions.get_objects(), id, E_BudgetSides,
                       [id](const OmDTransaction& t) { return is_open_for(t, id); });
}

bool OmFinanceMgr::can_delete_budget(int id) const
{
    return !any_naming(m_data.m_transactions.get_objects(), id, E_BudgetSides,
                       [](const OmDTransaction&) { return true; });
}

// The rule is not checked here: with nothing cleared the call changes nothing and still returns
// OmErrC_ok. Transactions in other states keep them and can be balanced later, once cleared.
int OmFinanceMgr::balance_account(int id)
{
    lock_cleared(m_data.m_transactions.get_objects(), id, E_AccountSides);
    return OmErrC_ok;
}

// This looks at budget sides only and locks for the budget's id, so balancing an account does not
// stand in for it.
int OmFinanceMgr::balance_budget(int id)
{
    lock_cleared(m_data.m_transactions.get_objects(), id, E_BudgetSides);
    return OmErrC_ok;
}
