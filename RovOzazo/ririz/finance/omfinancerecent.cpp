// Help with entering and finding transactions: ranked earlier descriptions
// and organisations for completion, prefilling a new transaction from the
// latest similar one, and the text search of the whole book.
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"
#include "ommoneytext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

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
// order first added. The texts are the transactions' own (never copied until
// the result is made), found through an open-addressing table of indexes
// held in one array, so a book of 100,000 distinct descriptions costs no
// allocation per transaction and the cost per transaction stays flat.
class Ranking
{
public:
    // expected: the uses to come; the table of distinct values starts
    // small and grows, as most books repeat their organisations.
    Ranking(const OmDate& now, std::size_t expected) : m_start(now), m_end(now)
    {
        m_uses.reserve(expected);
        const std::size_t values = std::min<std::size_t>(expected, 4096);
        m_values.reserve(values);
        rehash(slots_for(values));
    }

    // The text must outlive the ranking: it is a transaction's own.
    void add(const std::string& text, const OmDate& date)
    {
        if (date.is_ok()) {
            if (date > m_end) {
                m_end = date;
            }
            if (date < m_start) {
                m_start = date;
            }
        }
        const std::size_t hash = std::hash<std::string_view>()(text);
        std::size_t at = hash & m_mask;
        for (;;) {
            const std::uint32_t slot = m_slots[at];
            if (slot == C_Empty) {
                break;
            }
            const Value& known = m_values[slot];
            if (known.hash == hash && *known.text == text) {
                m_uses.push_back(Use{slot, date});
                return;
            }
            at = (at + 1) & m_mask;
        }
        const auto index = static_cast<std::uint32_t>(m_values.size());
        m_values.push_back(Value{&text, hash, 0.0});
        m_slots[at] = index;
        m_uses.push_back(Use{index, date});
        // At most half full, so a probe soon meets an empty slot.
        if (m_values.size() * 2 > m_slots.size()) {
            rehash(m_slots.size() * 2);
        }
    }

    std::vector<std::string> ranked()
    {
        const double span = (m_end - m_start).get_as_days() + 1.0;
        const double floor = std::pow(1.0 / span, C_Power);
        // Summed in the order of use, as each value's own list of dates is.
        for (const Use& use : m_uses) {
            const double age = (m_end - use.date).get_as_days() + 1.0;
            m_values[use.value].score +=
                (std::pow(1.0 / age, C_Power) - floor) * (C_Weight - 1.0) + 1.0;
        }
        std::vector<std::uint32_t> order(m_values.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            return m_values[a].score > m_values[b].score;
        });
        std::vector<std::string> out;
        out.reserve(order.size());
        for (const std::uint32_t i : order) {
            out.push_back(*m_values[i].text);
        }
        return out;
    }

private:
    static constexpr std::uint32_t C_Empty = 0xFFFFFFFFu;
    struct Value {
        const std::string* text;
        std::size_t hash;
        double score;
    };
    struct Use {
        std::uint32_t value;
        OmDate date;
    };

    static std::size_t slots_for(std::size_t values)
    {
        std::size_t size = 16;
        while (size < values * 2) {
            size *= 2;
        }
        return size;
    }
    void rehash(std::size_t size)
    {
        m_slots.assign(size, C_Empty);
        m_mask = size - 1;
        for (std::uint32_t i = 0; i < m_values.size(); ++i) {
            std::size_t at = m_values[i].hash & m_mask;
            while (m_slots[at] != C_Empty) {
                at = (at + 1) & m_mask;
            }
            m_slots[at] = i;
        }
    }

    OmDate m_start;
    OmDate m_end;
    std::vector<Value> m_values;
    std::vector<Use> m_uses;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_mask = 0;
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
        const std::string& summary = t->summary_text();
        if (filter.empty() || om_find_nocase(filter, summary) != std::string::npos) {
            recent.add(summary, t->get_date());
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
    Ranking remaining(now, m_data.m_transactions.get_objects().size());
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || !(t->get_date() < now)) {
            continue;
        }
        (t->summary_text() == description ? matching : remaining)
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
                (described && c->summary_text() != t.summary_text())) {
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
    // Read as the screens show money ("$12.50", or "12,50" where the comma
    // is the decimal mark); only a text that begins as a number is an
    // amount, so "information" or "Nancy" are never infinity or not-a-number.
    OmMoney amount;
    OmMoneyText::read_start(text, amount);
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
        if (transMatch(text, t->summary_text(), match_case, whole_text) ||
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
