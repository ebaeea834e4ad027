// Help with entering and finding transactions: ranked earlier descriptions
// and organisations for completion, prefilling a new transaction from the
// latest similar one, and the text search of the whole book.
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>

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

// Distinct texts with the dates they were used on, ranked as the recent-
// value set ranks them: each use scores 1 + (weight - 1) x (1 / (age + 1)^power
// - floor), age in days before the latest use (or now), floor the score of a
// use at the earliest date. The values come best first, equal scores in the
// order first added. Kept here with a hash index and one stable sort, since
// the general set sorts by insertion, which is quadratic over a book of
// 100,000 distinct descriptions.
class Ranking
{
public:
    Ranking(const OmDate& now, std::size_t expected) : m_start(now), m_end(now)
    {
        m_index.reserve(expected);
        m_values.reserve(expected);
        m_uses.reserve(expected);
    }

    void add(std::string value, const OmDate& date)
    {
        if (date.is_ok()) {
            if (date > m_end) {
                m_end = date;
            }
            if (date < m_start) {
                m_start = date;
            }
        }
        auto found = m_index.find(value);
        if (found == m_index.end()) {
            const std::string& kept = m_texts.emplace_back(std::move(value));
            found = m_index.emplace(std::string_view(kept), m_values.size()).first;
            m_values.push_back(Value{&kept, 0.0});
        }
        m_uses.emplace_back(found->second, date);
    }

    std::vector<std::string> ranked()
    {
        const double span = (m_end - m_start).get_as_days() + 1.0;
        const double floor = std::pow(1.0 / span, C_Power);
        // Summed in the order of use, as each value's own list of dates is.
        for (const auto& [value, date] : m_uses) {
            const double age = (m_end - date).get_as_days() + 1.0;
            m_values[value].score +=
                (std::pow(1.0 / age, C_Power) - floor) * (C_Weight - 1.0) + 1.0;
        }
        std::vector<const Value*> order;
        order.reserve(m_values.size());
        for (const Value& v : m_values) {
            order.push_back(&v);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const Value* a, const Value* b) { return a->score > b->score; });
        std::vector<std::string> out;
        out.reserve(order.size());
        for (const Value* v : order) {
            out.push_back(*v->text);
        }
        return out;
    }

private:
    struct Value {
        const std::string* text;
        double score;
    };
    OmDate m_start;
    OmDate m_end;
    std::unordered_map<std::string_view, std::size_t> m_index;
    std::vector<Value> m_values;
    std::vector<std::pair<std::size_t, OmDate>> m_uses;
    // Every distinct text once; a deque keeps them in place as it grows.
    std::deque<std::string> m_texts;
};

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
    Ranking recent(now, m_data.m_transactions.get_objects().size());
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || !(t->get_date() < now)) {
            continue;
        }
        if (filter.empty() || om_find_nocase(filter, t->get_summary()) != std::string::npos) {
            recent.add(t->get_summary(), t->get_date());
        }
    }
    out = recent.ranked();
}

void OmFinanceMgr::get_organisations(std::vector<std::string>& out, std::string* best,
                                     const std::string& description) const
{
    out.clear();
    if (best != nullptr) {
        best->clear();
    }
    const OmDate now = OmDateUtils::now();
    Ranking matching(now, 64);
    Ranking remaining(now, 1024);
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || !(t->get_date() < now)) {
            continue;
        }
        (t->get_summary() == description ? matching : remaining)
            .add(t->get_organisation(), t->get_date());
    }
    out = matching.ranked();
    const std::vector<std::string> rest = remaining.ranked();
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
