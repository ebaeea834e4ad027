// The finance recalculation: every account's, budget's and the book's
// transaction set refilled and finalised, and the copies of a transaction.
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{

// The sets of the accounts and budgets by id, for one recalculation. Ids are
// mostly small and dense, so a table indexed by id serves; far-out ids go to
// a hash map instead.
class SetIndex
{
public:
    void enter(int id, OmDTransactionSet* set)
    {
        if (id < 0) {
            return;
        }
        if (id < C_MaxTable) {
            if (static_cast<std::size_t>(id) >= m_table.size()) {
                m_table.resize(static_cast<std::size_t>(id) + 1, nullptr);
            }
            m_table[static_cast<std::size_t>(id)] = set;
        } else {
            m_far[id] = set;
        }
    }
    OmDTransactionSet* find(int id) const
    {
        if (id < 0) {
            return nullptr;
        }
        if (static_cast<std::size_t>(id) < m_table.size()) {
            return m_table[static_cast<std::size_t>(id)];
        }
        if (m_far.empty()) {
            return nullptr;
        }
        auto it = m_far.find(id);
        return it == m_far.end() ? nullptr : it->second;
    }

private:
    static constexpr int C_MaxTable = 1 << 22;
    std::vector<OmDTransactionSet*> m_table;
    std::unordered_map<int, OmDTransactionSet*> m_far;
};

} // namespace

OmDateSlot OmFinanceMgr::breakdown_slot(const std::string& breakdown) const
{
    const OmDate now = OmDateUtils::now();
    const OmDate todayEnd = OmDateUtils::end_day(now);
    if (breakdown == C_ReportAnnualByYear) {
        return OmDateUtils::year_slot(now);
    }
    if (breakdown == C_ReportAnnualFromNow) {
        return OmDateSlot(OmDateUtils::read_date("12:00AM +-1 Year", nullptr, nullptr), todayEnd);
    }
    if (breakdown == C_ReportMonthlyByMonth) {
        return OmDateUtils::month_slot(now);
    }
    if (breakdown == C_ReportMonthlyFromNow) {
        return OmDateSlot(OmDateUtils::read_date("12:00AM +-1 Month", nullptr, nullptr), todayEnd);
    }
    if (breakdown == C_ReportWeekly) {
        return OmDateUtils::week_slot(now);
    }
    if (breakdown == C_ReportDaily) {
        return OmDateUtils::day_slot(now);
    }
    return date_range();
}

int OmFinanceMgr::recalculate(OmDatabase::E_RecalcLevel level)
{
    // A copy that is being pulled or merged must not make copies of its own
    // (state 4: no link pending).
    if ((level == OmDatabase::E_RecalcAll || !m_firstRollover) && m_ririz.get_cloud_state() == 4) {
        m_firstRollover = true;
        OM_PROPAGATE(rollover());
        if (get_ntransactions() >= 2) {
            remove_duplicates();
        }
    }
    // Nothing changed since the figures were made: they are current.
    if (!m_ririz.db_has_changed_since(m_data.m_recalcStamp) && !get_transactions().empty()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(rebuild_sets());
    m_data.m_recalcStamp = m_ririz.get_last_db_update();
    return OmErrC_ok;
}

int OmFinanceMgr::rebuild_sets()
{
    const OmDate todayEnd = OmDateUtils::end_day(OmDateUtils::now());
    const OmDateSlot breakdown = breakdown_slot(omparam()->get_system_value(C_SysBudgetBreakdown));

    SetIndex index;
    for (OmDAccount* account : m_data.m_accounts.get_objects()) {
        account->clear_cache(false);
        index.enter(account->get_id(), account);
    }
    for (OmDBudget* budget : m_data.m_budgets.get_objects()) {
        budget->clear_cache(false);
        index.enter(budget->get_id(), budget);
    }
    clear_cache(false);

    // A transfer between an account (or budget) and itself is listed once
    // in that set; it moves nothing there.
    const auto add_to = [&index](int id, OmDTransaction* t) {
        if (OmDTransactionSet* set = index.find(id)) {
            set->add(t);
        }
    };
    for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        add_to(t->get_fromaccount(), t);
        if (t->get_toaccount() != t->get_fromaccount()) {
            add_to(t->get_toaccount(), t);
        }
        add_to(t->get_frombudget(), t);
        if (t->get_tobudget() != t->get_frombudget()) {
            add_to(t->get_tobudget(), t);
        }
        add(t);
    }

    for (OmDAccount* account : m_data.m_accounts.get_objects()) {
        OM_PROPAGATE(account->finalise(account->get_id(), todayEnd, breakdown));
    }
    for (OmDBudget* budget : m_data.m_budgets.get_objects()) {
        OM_PROPAGATE(budget->finalise(budget->get_id(), todayEnd, breakdown));
        budget->calculate_state(m_ririz);
    }
    OM_PROPAGATE(finalise(-1, todayEnd, breakdown));
    return OmErrC_ok;
}

int OmFinanceMgr::generate_sequence(OmDTransaction& transaction, int count, bool from_repeat,
                                    bool number)
{
    OmDateRepeat& rule = transaction.edit_repeat();
    if (rule.is_repeating() && from_repeat) {
        const OmDate start = transaction.get_date();
        std::vector<OmDateSlot> occurrences;
        // Ten years of time bound the occurrences; an hour of a change is moot.
        OM_PROPAGATE(rule.generate_slots(
            OmDateSlot(start), OmDateSlot(start, OmDateUtils::now() + OmDuration(3650, 0, 0)),
            10000, &transaction, occurrences));
        for (std::size_t k = 1; k < occurrences.size(); ++k) {
            OmDTransaction* copy = nullptr;
            OM_PROPAGATE(create_transaction(copy, transaction.get_transtype()));
            OM_PROPAGATE(
                copy->clone_repeat(transaction, occurrences[k], static_cast<int>(k), false));
            // Its values show the fields it took over.
            OM_PROPAGATE(copy->update_vars());
            if (number) {
                copy->set_number_seq(static_cast<int>(k));
            }
        }
        rule.set_norepeat(false);
        transaction.mark_changed(OM_CHANGELOC, true);
        return OmErrC_ok;
    }
    for (int k = 1; k < count; ++k) {
        OmDTransaction* copy = nullptr;
        OM_PROPAGATE(create_transaction(copy, transaction.get_transtype()));
        OM_PROPAGATE(copy->clone_repeat(transaction, transaction.get_time(), k, false));
        OM_PROPAGATE(copy->update_vars());
        if (number) {
            copy->set_number_seq(k);
        }
    }
    return OmErrC_ok;
}
