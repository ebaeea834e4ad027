// The ririz's answers to the engine's life-cycle hooks: its own step, then
// the same hook on each module manager in module order, stopping at the
// first failure.
#include "LibCore/omidstring.h"
#include "cal/omcalmgr.h"
#include "finance/omdtransaction.h"
#include "finance/omfinancemgr.h"
#include "omdevent.h"
#include "omeventmgr.h"
#include "ompersondata.h"
#include "prayer/omprayerdata.h"
#include "zazorad.h"

#include <algorithm>

// The call text is pasted in for each manager, so its arguments are evaluated again each time. A
// failure at index 2 leaves managers 0 and 1 done and 3 to 5 uncalled, with nothing rolled back
// here.
#define OM_EACH_MANAGER(call)                                                                      \
    do {                                                                                           \
        for (int om_i_ = 0; om_i_ < C_NModules; ++om_i_) {                                         \
            OM_PROPAGATE(manager(om_i_)->call);                                                    \
        }                                                                                          \
    } while (0)

int ZaZorad::initialise(bool tolerant)
{
    // The tolerant flag stops at the base; the managers' hook takes no argument.
    OM_PROPAGATE(OmDatabase::initialise(tolerant));
    OM_EACH_MANAGER(initialise());
    return OmErrC_ok;
}

int ZaZorad::recalculate(E_RecalcLevel level)
{
    OM_PROPAGATE(OmDatabase::recalculate(level));
    OM_EACH_MANAGER(recalculate(level));
    return OmErrC_ok;
}

int ZaZorad::containers_resolved()
{
    OM_PROPAGATE(OmDatabase::containers_resolved());
    OM_EACH_MANAGER(containers_resolved());
    return OmErrC_ok;
}

int ZaZorad::upgrade_appfileversion()
{
    // The managers convert their modules' objects, which they find in the
    // containers: a load has not filed the objects yet at this point.
    if (get_appfileversion() < current_appfileversion()) {
        OM_PROPAGATE(resolve_containers());
    }
    // The managers look at the file's own version to choose their steps, so
    // they run before the database raises it.
    OM_EACH_MANAGER(upgrade_appfileversion());
    OM_PROPAGATE(OmDatabase::upgrade_appfileversion());
    return OmErrC_ok;
}

// Each manager is given the original level, not one raised by an earlier manager, and the highest
// answer wins. For level 3 and answers 3, 5, 3, 4, 3, 3 the result is 5; it is never below the
// level passed in.
int ZaZorad::update_feature(int level)
{
    int reached = level;
    for (int i = 0; i < C_NModules; ++i) {
        reached = std::max(reached, manager(i)->update_feature(level));
    }
    return reached;
}

int ZaZorad::pull_db_data(const OmDatabase& other)
{
    OM_PROPAGATE(OmDatabase::pull_db_data(other));
    const ZaZorad* copy = dynamic_cast<const ZaZorad*>(&other);
    // A plain database has no modules to pull from, so the managers are skipped and the call still
    // succeeds.
    if (copy != nullptr) {
        OM_EACH_MANAGER(pull_db_data(*copy));
    }
    return OmErrC_ok;
}

int ZaZorad::pull_replacing(const OmDatabase& copy)
{
    OM_PROPAGATE(OmDatabase::pull_replacing(copy));
    if (const auto* ririz = dynamic_cast<const ZaZorad*>(&copy)) {
        OM_EACH_MANAGER(pull_replacing(*ririz));
    }
    return OmErrC_ok;
}

int ZaZorad::pull_complete()
{
    OM_PROPAGATE(OmDatabase::pull_complete());
    OM_EACH_MANAGER(pull_complete());
    return OmErrC_ok;
}

// A single prayer or person settles the answer without asking the managers. Otherwise the first
// manager that says yes ends the loop.
bool ZaZorad::has_user_data() const
{
    if (m_prayerData->m_prayers.size() > 0 || m_personData->m_people.size() > 0) {
        return true;
    }
    for (int i = 0; i < C_NModules; ++i) {
        if (manager(i)->has_user_data()) {
            return true;
        }
    }
    return false;
}

// The managers' hook returns nothing, so the result is the base's alone. They are told of the new
// id whatever that result was.
int ZaZorad::remap_id(int old_id, int new_id)
{
    const int r = OmDBObject::remap_id(old_id, new_id);
    for (int i = 0; i < C_NModules; ++i) {
        manager(i)->remap_id(old_id, new_id);
    }
    return r;
}

OmPtrArray<OmNotifyItem> ZaZorad::generate_notify() const
{
    OmPtrArray<OmNotifyItem> items(true);
    for (int i = 0; i < C_NModules; ++i) {
        items += manager(i)->generate_notify();
    }
    return items;
}

// The entry type picks the manager and the cast confirms the class. Any other type, or a class
// that doesn't match its type, generates nothing and still returns OmErrC_ok, so success doesn't
// prove that entries were made. The fourth argument is ignored.
int ZaZorad::generate_sequence(OmDEntry& entry, int count, bool use_repeat, bool, bool number)
{
    switch (entry.get_entrytype()) {
    case 'N':
        if (auto* transaction = dynamic_cast<OmDTransaction*>(&entry)) {
            OM_PROPAGATE(m_financeMgr->generate_sequence(*transaction, count, use_repeat, number));
        }
        break;
    case 'A':
        if (auto* event = dynamic_cast<OmDEvent*>(&entry)) {
            OM_PROPAGATE(m_eventMgr->generate_sequence(*event, count, use_repeat, number));
        }
        break;
    default:
        break;
    }
    return OmErrC_ok;
}

// Gives an empty list for every entry; a derived class can override it.
OmIdString ZaZorad::get_people(const OmDEntry&) const
{
    return OmIdString();
}
