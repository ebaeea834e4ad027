// The finance manager's repairs after loading and the rollover of repeating
// transactions into real ones, with the removal of duplicated copies.
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Ids above 0 that the sides name, each once, in the order first met.
void collect(int id, std::vector<int>& ids, std::vector<bool>& seen, std::map<int, bool>& far)
{
    if (id <= 0) {
        return;
    }
    if (id < 1 << 22) {
        if (static_cast<std::size_t>(id) >= seen.size()) {
            seen.resize(static_cast<std::size_t>(id) + 1, false);
        }
        if (seen[static_cast<std::size_t>(id)]) {
            return;
        }
        seen[static_cast<std::size_t>(id)] = true;
    } else if (!far.emplace(id, true).second) {
        return;
    }
    ids.push_back(id);
}

} // namespace

int OmFinanceMgr::initialise()
{
    const OmDate now = OmDateUtils::now();
    std::vector<int> accounts;
    std::vector<int> budgets;
    std::vector<bool> seenAccount;
    std::vector<bool> seenBudget;
    std::map<int, bool> farAccount;
    std::map<int, bool> farBudget;
    for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (!t->get_time().is_ok()) {
            t->set_time(OmDateSlot(now));
        }
        collect(t->get_fromaccount(), accounts, seenAccount, farAccount);
        collect(t->get_toaccount(), accounts, seenAccount, farAccount);
        collect(t->get_frombudget(), budgets, seenBudget, farBudget);
        collect(t->get_tobudget(), budgets, seenBudget, farBudget);
    }
    // A transaction naming an account or budget the file lacks gets one in
    // its place, named after the missing id, rather than losing its side.
    for (int missing : accounts) {
        if (get_account_by_id(missing) != nullptr) {
            continue;
        }
        OmDAccount* made = nullptr;
        OM_PROPAGATE(create_account(made));
        made->set_name("Account ID " + std::to_string(missing));
        for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
            if (t->get_fromaccount() == missing) {
                t->set_fromaccount(made->get_id());
            }
            if (t->get_toaccount() == missing) {
                t->set_toaccount(made->get_id());
            }
        }
    }
    for (int missing : budgets) {
        if (get_budget_by_id(missing) != nullptr) {
            continue;
        }
        OmDBudget* made = nullptr;
        OM_PROPAGATE(create_budget(made));
        made->set_name("Budget ID " + std::to_string(missing));
        for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
            if (t->get_frombudget() == missing) {
                t->set_frombudget(made->get_id());
            }
            if (t->get_tobudget() == missing) {
                t->set_tobudget(made->get_id());
            }
        }
    }
    return OmErrC_ok;
}

int OmFinanceMgr::rollover()
{
    const OmDate now = OmDateUtils::now();
    bool rolled = true;
    std::vector<OmDTransaction*> pass;
    std::vector<OmDateSlot> passed;
    while (rolled) {
        rolled = false;
        // The transactions of this pass; copies made now wait for the next.
        pass = m_data.m_transactions.get_objects();
        for (OmDTransaction* t : pass) {
            if (t->get_obj_state() == OmDBObject::E_StateDeleted ||
                !t->get_repeat().is_repeating() || t->is_edited() || t->get_date() > now) {
                continue;
            }
            passed.clear();
            OM_PROPAGATE(t->rollover(passed));
            for (std::size_t k = 0; k < passed.size(); ++k) {
                OmDTransaction* copy = nullptr;
                OM_PROPAGATE(create_transaction(copy, t->get_transtype()));
                OM_PROPAGATE(copy->clone_repeat(*t, passed[k], static_cast<int>(k), true));
            }
            if (!passed.empty()) {
                OM_PROPAGATE(t->complete_rollover());
                rolled = true;
            }
        }
    }
    return OmErrC_ok;
}

int OmFinanceMgr::remove_duplicates()
{
    // Copies of one template on one slot that may still be deleted: all but
    // the lowest id go. Found in one pass and deleted together, so the
    // containers are resolved once, not once per copy.
    using Key = std::tuple<int, OmDate, OmDate>;
    std::map<Key, OmDTransaction*> kept;
    std::vector<int> doomed;
    std::string reason;
    for (OmDTransaction* t : m_data.m_transactions.get_objects()) {
        if (t->get_obj_state() == OmDBObject::E_StateDeleted || t->get_linked_repeat() < 0 ||
            !t->can_delete(reason)) {
            continue;
        }
        const Key key(t->get_linked_repeat(), t->get_time().m_start, t->get_time().m_end);
        auto [it, fresh] = kept.emplace(key, t);
        if (fresh) {
            continue;
        }
        if (t->get_id() < it->second->get_id()) {
            doomed.push_back(it->second->get_id());
            it->second = t;
        } else {
            doomed.push_back(t->get_id());
        }
    }
    if (doomed.empty()) {
        return OmErrC_ok;
    }
    // Failures to delete never stop the recalculation.
    for (int id : doomed) {
        OmDBObject* copy = nullptr;
        m_ririz.extract_object(id, copy, false);
        delete copy;
    }
    m_ririz.resolve_containers();
    // What referred to a deleted copy refers to nothing, as after a single
    // deletion.
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        if (OmDBObject* object = m_ririz.get_object_by_index(i)) {
            for (int id : doomed) {
                object->remap_id(id, -1);
            }
        }
    }
    for (int id : doomed) {
        m_ririz.remap_id(id, -1);
    }
    m_ririz.complete_operation("Remove duplicate");
    return OmErrC_ok;
}
