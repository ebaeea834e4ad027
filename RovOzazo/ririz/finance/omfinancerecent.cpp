// Help with entering and finding transactions: ranked earlier descriptions
// and organisations for completion, prefilling a new transaction from the
// latest similar one, and the text search of the whole book.
#include "LibCore/maths/omrecentset.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

#include <algorithm>

namespace
{

constexpr double C_Weight = 10.0;
constexpr double C_Power = 2.0;

// Newest first; equal dates in the reverse of the order given, as the
// pointer array's insertion sort leaves them.
void newest_first(std::vector<OmDTransaction*>& list)
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const OmDTransaction* a, const OmDTransaction* b) {
                         return OmDTransaction::compare_date(*b, *a);
                     });
}

// The values best first; equal scores in the order first added. (The
// set itself lists them from the lowest score up, equal ones reversed.)
std::vector<std::string> ranked(OmRecentSet<std::string>& set)
{
    std::vector<std::string> values = set.calculate(C_Weight, C_Power);
    std::reverse(values.begin(), values.end());
    return values;
}

} // namespace

bool transMatch(const std::string& text, const std::string& subject, bool match_case,
                bool whole_text)
{
    if (match_case) {
        return whole_text ? subject == text : subject.find(text) != std::string::npos;
    }
    return whole_text ? om_compare_nocase(text, subject)
                      : om_find_nocase(text, subject) != std::string::npos;
}

void OmFinanceMgr::get_descriptions(std::vector<std::string>& out, const std::string& filter) const
{
    const OmDate now = OmDateUtils::now();
    OmRecentSet<std::string> recent(true);
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || !(t->get_date() < now)) {
            continue;
        }
        if (filter.empty() || om_find_nocase(filter, t->get_summary()) != std::string::npos) {
            recent.add_value_date(t->get_summary(), t->get_date());
        }
    }
    out = ranked(recent);
}

void OmFinanceMgr::get_organisations(std::vector<std::string>& out, std::string* best,
                                     const std::string& description) const
{
    out.clear();
    if (best != nullptr) {
        best->clear();
    }
    const OmDate now = OmDateUtils::now();
    OmRecentSet<std::string> matching(true);
    OmRecentSet<std::string> remaining(true);
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || !(t->get_date() < now)) {
            continue;
        }
        (t->get_summary() == description ? matching : remaining)
            .add_value_date(t->get_organisation(), t->get_date());
    }
    out = ranked(matching);
    const std::vector<std::string> rest = ranked(remaining);
    out.insert(out.end(), rest.begin(), rest.end());
    if (best != nullptr && !out.empty()) {
        *best = out.front();
    }
}

int OmFinanceMgr::prefill_transaction(OmDTransaction& t)
{
    const bool missing = t.missing_info();
    std::vector<OmDTransaction*> candidates;
    bool described = true;
    for (int pass = 0; pass < 2 && candidates.empty(); ++pass) {
        described = pass == 0;
        for (OmDTransaction* c : m_data.m_transactions.get_objects()) {
            if (c == &t || c->get_obj_state() == OmDBObject::E_StateDeleted ||
                c->get_organisation() != t.get_organisation() ||
                c->get_transtype() != t.get_transtype() ||
                (described && c->get_summary() != t.get_summary())) {
                continue;
            }
            candidates.push_back(c);
        }
    }
    if (candidates.empty()) {
        return OmErrC_ok;
    }
    newest_first(candidates);
    const OmDTransaction& source = *candidates.front();
    if (t.get_amount().is_zero() && described) {
        t.set_amount(source.get_amount());
    }
    if (!missing) {
        return OmErrC_ok;
    }
    // Only to accounts and budgets that still exist and are open.
    const auto open_account = [this](int id) {
        const OmDAccount* a = id >= 0 ? get_account_by_id(id) : nullptr;
        return a != nullptr && !a->get_isclosed();
    };
    const auto open_budget = [this](int id) {
        const OmDBudget* b = id >= 0 ? get_budget_by_id(id) : nullptr;
        return b != nullptr && !b->get_isclosed();
    };
    if (t.get_fromaccount() < 0 && open_account(source.get_fromaccount())) {
        t.set_fromaccount(source.get_fromaccount());
    }
    if (t.get_toaccount() < 0 && open_account(source.get_toaccount())) {
        t.set_toaccount(source.get_toaccount());
    }
    if (t.get_frombudget() < 0 && open_budget(source.get_frombudget())) {
        t.set_frombudget(source.get_frombudget());
    }
    if (t.get_tobudget() < 0 && open_budget(source.get_tobudget())) {
        t.set_tobudget(source.get_tobudget());
    }
    return OmErrC_ok;
}

std::vector<int> OmFinanceMgr::find(const std::string& text, int id, bool with_locked,
                                    bool match_case, bool whole_text) const
{
    std::vector<int> ids;
    if (text.empty()) {
        return ids;
    }
    // Only a text that begins as a number is an amount: words such as
    // "information" or "Nancy" are never read as infinity or not-a-number.
    OmMoney amount;
    OmMoney::parse(text, amount, false);
    std::vector<OmDTransaction*> found;
    for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        if (id >= 0 && t->get_toaccount() != id && t->get_tobudget() != id &&
            t->get_fromaccount() != id && t->get_frombudget() != id) {
            continue;
        }
        if (!with_locked && t->get_state(id) > 19) {
            continue;
        }
        if (transMatch(text, t->get_summary(), match_case, whole_text) ||
            transMatch(text, t->get_organisation(), match_case, whole_text) ||
            (!amount.is_zero() && amount == t->get_amount())) {
            found.push_back(t);
        }
    }
    newest_first(found);
    ids.reserve(found.size());
    for (const OmDTransaction* t : found) {
        ids.push_back(t->get_id());
    }
    return ids;
}
