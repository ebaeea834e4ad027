/*
 * Answers the cells of a finance report by summing transactions per account, budget and date
 * range. pre_group copies the live transactions of one book into two parallel arrays, dates and
 * sides, ordered by date; query_total cuts the range out of the dates by binary search and adds up
 * the matching sides. get_value gathers on first use, lets the base query try the field, and
 * otherwise turns a name or total into cell text. The arrays are a snapshot: query_total sees
 * later changes to the book only after another pre_group.
 */
#include "omfinancequery.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDate/date/omdateinstant.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdaccount.h"
#include "omdbudget.h"
#include "omdtransaction.h"
#include "omfinancedata.h"
#include "omfinancedisplay.h"
#include "omfinancemgr.h"

#include <algorithm>
#include <ostream>

// Fields are matched against these strings exactly, case included, so a query that holds one of
// them stops resolving if its text changes here.
const std::string OmFinanceQuery::C_AccountTotal = "AccountTotal";
const std::string OmFinanceQuery::C_AccountExpense = "AccountExpense";
const std::string OmFinanceQuery::C_AccountIncome = "AccountIncome";
const std::string OmFinanceQuery::C_AccountName = "AccountName";
const std::string OmFinanceQuery::C_BudgetTotal = "BudgetTotal";
const std::string OmFinanceQuery::C_BudgetExpense = "BudgetExpense";
const std::string OmFinanceQuery::C_BudgetIncome = "BudgetIncome";
const std::string OmFinanceQuery::C_BudgetName = "BudgetName";

namespace
{

// OmDate's order (blank and invalid dates after every real one), inline:
// a sort of the book makes millions of these comparisons.
bool earlier(const OmDate& a, const OmDate& b)
{
    // Two dates that are not ok compare as equal, since neither is earlier. That keeps this a
    // strict ordering, which stable_sort and the binary searches depend on.
    return a.is_ok() && (!b.is_ok() || om_date_instant_cmp(a, b) < 0);
}

std::string cell_amount(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

} // namespace

OmFinanceQuery::OmFinanceQuery()
{
    set_defaults(false);
}

OmFinanceQuery::OmFinanceQuery(const OmFinanceQuery& other) : OmQuery(other)
{
    // The gathered members keep their empty initial values, so the copy gathers for itself at its
    // first get_value.
    set_defaults(false);
}

OmFinanceQuery& OmFinanceQuery::operator=(const OmFinanceQuery& other)
{
    if (this != &other) {
        // The target keeps its own ririz and gathered arrays; only the query part is replaced.
        OmQuery::operator=(other);
    }
    return *this;
}

OmFinanceQuery::~OmFinanceQuery() = default;

void OmFinanceQuery::set_defaults(bool full)
{
    // The constructors pass false because the base part is already set up by then, and in a copy a
    // reset would wipe what was just taken over. Even a full reset leaves the gathered arrays
    // alone.
    if (full) {
        OmQuery::set_defaults(true);
    }
    register_omobject();
}

void OmFinanceQuery::register_omobject()
{
    register_objectname<OmFinanceQuery>("OmFinanceQuery");
}

int OmFinanceQuery::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmFinanceQuery>(out, from, "OmFinanceQuery");
}

int OmFinanceQuery::serialise(std::istream* in, std::ostream* out, const std::string&, int version)
{
    // The caller's tag is ignored in favour of the base class's, which keeps the stored form that
    // of a plain query.
    OM_PROPAGATE(OmQuery::serialise(in, out, "OmQuery", version));
    return OmErrC_ok;
}

std::ostream& OmFinanceQuery::dump(std::ostream& os, int indent) const
{
    OmDump d("FinanceQuery", os, indent);
    d.write_heading("Base Class");
    return OmQuery::dump(os, d.get_indent() + 1);
}

// Can be called again to refresh the snapshot, since everything is cleared first. Null leaves the
// query empty, and the next get_value then gathers from its own database.
void OmFinanceQuery::pre_group(const ZaZorad* ririz)
{
    m_ririz = ririz;
    m_dates.clear();
    m_sides.clear();
    OmDateSlot first;
    first.set_invalid();
    m_firstDate = first.m_start;
    if (ririz == nullptr) {
        return;
    }
    // Straight from the book rather than from the whole-book set, which is
    // empty until the first recalculation; the same transactions either way.
    struct Gathered {
        OmDate date;
        Sides sides;
    };
    std::vector<Gathered> gathered;
    const OmFinanceMgr& fin = ririz->finC();
    const int n = fin.get_ntransactions();
    gathered.reserve(static_cast<std::size_t>(n));
    bool ordered = true;
    for (int i = 0; i < n; ++i) {
        const OmDTransaction* t = fin.get_transaction_by_index(i);
        if (t == nullptr || t->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        const OmDateSlot& time = t->get_time();
        // This asks more than the list does: a transaction with an invalid slot or a zero start is
        // still gathered below, so the first date can differ from the front of m_dates.
        if (time.is_ok() && !time.m_start.is_zero() &&
            (!first.m_start.is_ok() || time < OmDateSlot(first.m_start))) {
            first.m_start = time.m_start;
        }
        gathered.push_back(
            Gathered{time.m_start, Sides{t->get_fromaccount(), t->get_toaccount(),
                                         t->get_frombudget(), t->get_tobudget(), t->get_amount()}});
        // Comparing neighbours is enough to prove the order. Days 3, 5, 5 keep it, as equal dates
        // are fine; a following 4 breaks it, and so does a real date after a blank one.
        ordered = ordered && (gathered.size() < 2 ||
                              !earlier(gathered.back().date, gathered[gathered.size() - 2].date));
    }
    m_firstDate = first.m_start;
    // Books are mostly entered in date order; then nothing needs to move.
    // Otherwise the copies are sorted, not the transactions: each comparison
    // then reads two neighbouring values instead of two far-apart objects.
    if (!ordered) {
        // The sort must be stable so that equal dates stay in book order.
        std::stable_sort(
            gathered.begin(), gathered.end(),
            [](const Gathered& a, const Gathered& b) { return earlier(a.date, b.date); });
    }
    m_dates.reserve(gathered.size());
    m_sides.reserve(gathered.size());
    // Both arrays are filled in one pass, so index i means the same transaction in each;
    // query_total relies on that.
    for (const Gathered& g : gathered) {
        m_dates.push_back(g.date);
        m_sides.push_back(g.sides);
    }
}

// False means the kind is not handled here, while true with nothing added means the book has no
// live objects of that kind. Found objects are appended; out is not cleared.
bool OmFinanceQuery::gather_kind(const OmDatabase& db, const std::string& kind,
                                 std::vector<OmDBObject*>& out) const
{
    const auto* ririz = dynamic_cast<const ZaZorad*>(&db);
    if (ririz == nullptr) {
        return false;
    }
    const OmFinanceMgr& fin = ririz->finC();
    const auto live = [&out](OmDBObject* object) {
        if (object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted) {
            out.push_back(object);
        }
    };
    if (OmVarSpec::same_tag(kind, ZaZorad::C_AccountTag)) {
        for (int i = 0; i < fin.get_naccounts(); ++i) {
            live(fin.get_account_by_index(i));
        }
        return true;
    }
    if (OmVarSpec::same_tag(kind, ZaZorad::C_BudgetTag)) {
        for (int i = 0; i < fin.get_nbudgets(); ++i) {
            live(fin.get_budget_by_index(i));
        }
        return true;
    }
    return false;
}

OmMoney OmFinanceQuery::query_total(int account, int budget, OmDateSlot range) const
{
    // A range of no length stands for no restriction, so the whole list is summed, undated
    // transactions included. Any other range leaves undated ones out.
    const bool every_date = (range.m_end - range.m_start) == OmDuration(0);
    const bool grand = account < 0 && budget < 0;
    // A negative id is a wildcard, except when both are negative: then a side must name both an
    // account and a budget.
    const auto matches = [account, budget, grand](int side_account, int side_budget) {
        if (grand) {
            return side_account >= 0 && side_budget >= 0;
        }
        return (account < 0 || account == side_account) && (budget < 0 || budget == side_budget);
    };
    std::size_t first = 0;
    std::size_t last = m_dates.size();
    if (!every_date) {
        // The dates in the range are one run of the sorted list: from the
        // first date not before the start to the last real date not after
        // the end. A cell costs the transactions of its period.
        const auto begin = m_dates.begin();
        // Both searches need m_dates sorted with blank dates last. With days 1, 3, 3, 7, blank and
        // a range from 3 to 7, the first stops at index 1 and the second at 4, so indices 1 to 3
        // are summed.
        const auto from = std::partition_point(
            begin, m_dates.end(), [&range](const OmDate& d) { return earlier(d, range.m_start); });
        const auto to = std::partition_point(from, m_dates.end(), [&range](const OmDate& d) {
            return d.is_ok() && !earlier(range.m_end, d);
        });
        first = static_cast<std::size_t>(from - begin);
        last = static_cast<std::size_t>(to - begin);
    }
    OmMoney total;
    for (std::size_t i = first; i < last; ++i) {
        const Sides& e = m_sides[i];
        // Both sides may match: money moved within one account counts zero.
        if (matches(e.fromAccount, e.fromBudget)) {
            total -= e.amount;
        }
        if (matches(e.toAccount, e.toBudget)) {
            total += e.amount;
        }
    }
    return total;
}

int OmFinanceQuery::get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                              const OmQueryCond& cond, std::string& value)
{
    const auto* ririz = dynamic_cast<const ZaZorad*>(&db);
    if (ririz == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to a ZaZorad.");
    }
    // Gathering happens once per query object, not per cell; the ririz of that first call is the
    // one the snapshot belongs to.
    if (m_ririz == nullptr) {
        pre_group(ririz);
    }
    // The base class works on a copy, so a field it can't answer leaves the caller's value as it
    // was.
    std::string known = value;
    const int base = OmQuery::get_value(db, objects, cond, known);
    OM_PROPAGATE(base);
    // A result that is neither ok nor propagated falls through to the finance names below.
    if (base == OmErrC_ok) {
        value = known;
        return base;
    }

    // Only the first object decides the row. With none, or one that is neither budget nor account,
    // it is treated as the totals row.
    const OmDBObject* row = objects.empty() ? nullptr : objects.front();
    const auto* account = dynamic_cast<const OmDAccount*>(row);
    const auto* budget = dynamic_cast<const OmDBudget*>(row);
    const OmDateSlot range = get_date_range();
    const std::string& name = cond.get_field();
    // Income and expense are the two halves of a net total, not separate sums: 100 in and 140 out
    // nets to -40, which shows as income 0 and expense 40.
    const auto income = [](OmMoney total) { return total < OmMoney() ? OmMoney() : total; };
    const auto expense = [](OmMoney total) { return total < OmMoney() ? total.abs() : OmMoney(); };

    std::string text;
    bool known_value = true;
    // Each kind of row knows its own four names; asking a budget row for AccountName ends in the
    // warning below.
    if (budget != nullptr) {
        const int id = budget->get_id();
        if (name == C_BudgetName) {
            text = budget->get_name();
        } else if (name == C_BudgetTotal) {
            text = cell_amount(query_total(-1, id, range));
        } else if (name == C_BudgetExpense) {
            text = cell_amount(expense(ririz->finC().query_total(-1, id, 0, 0, range)));
        } else if (name == C_BudgetIncome) {
            text = cell_amount(income(query_total(-1, id, range)));
        } else {
            known_value = false;
        }
    } else if (account != nullptr) {
        const int id = account->get_id();
        if (name == C_AccountName) {
            text = account->get_name();
        } else if (name == C_AccountTotal) {
            text = cell_amount(query_total(id, -1, range));
        } else if (name == C_AccountExpense) {
            text = cell_amount(expense(query_total(id, -1, range)));
        } else if (name == C_AccountIncome) {
            text = cell_amount(income(query_total(id, -1, range)));
        } else {
            known_value = false;
        }
    } else if (name == C_AccountName || name == C_BudgetName) {
        // The totals row answers names and totals only; the expense and income fields are unknown
        // to it.
        text = "TOTAL";
    } else if (name == C_AccountTotal || name == C_BudgetTotal) {
        text = cell_amount(query_total(-1, -1, range));
    } else {
        known_value = false;
    }
    // An unknown field returns before value is assigned, so the caller's text survives.
    if (!known_value) {
        return omwarnuser(OmQuery::OmErrC_MissingObjectType, OMLOC, "Unknown value %s",
                          name.c_str());
    }
    value = text;
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmFinanceQuery& query)
{
    return query.dump(os, 0);
}
