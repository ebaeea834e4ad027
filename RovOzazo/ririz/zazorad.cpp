/*
 * Builds, copies, compares, stores and tears down the database object with its module blocks and
 * managers, and adds new module objects to it. Both constructors allocate the blocks first, bind
 * the managers to them, then reset the blocks and register their containers. From then on the
 * block addresses stay fixed, because managers and registered containers refer to them; assignment
 * therefore copies contents only. A new object passes through add_new_object, which hands a
 * refused one to discard_refused before reporting the failure.
 */
#include "zazorad.h"

#include "LibCore/omdump.h"
#include "cal/omcaldata.h"
#include "cal/omcalmgr.h"
#include "finance/omfinancedata.h"
#include "finance/omfinancemgr.h"
#include "omeventdata.h"
#include "omeventmgr.h"
#include "omjournaldata.h"
#include "omjournalmgr.h"
#include "ompersondata.h"
#include "ompersonmgr.h"
#include "omririzregister.h"
#include "prayer/omprayerdata.h"
#include "prayer/omprayermgr.h"

#include <ostream>

// These strings are built during static initialisation, so a static object in another source file
// can't count on finding them filled in its own constructor. No two tags share a letter; f, k, u
// and w are not taken.
const std::string ZaZorad::C_EventTag = "a";
const std::string ZaZorad::C_BudgetTag = "b";
const std::string ZaZorad::C_AccountTag = "c";
const std::string ZaZorad::C_AddressTag = "d";
const std::string ZaZorad::C_EntryTag = "e";
const std::string ZaZorad::C_GroupTag = "g";
const std::string ZaZorad::C_TimeTypeTag = "h";
const std::string ZaZorad::C_InputTag = "i";
const std::string ZaZorad::C_JournalTag = "j";
const std::string ZaZorad::C_LocationTag = "l";
const std::string ZaZorad::C_MealTag = "m";
const std::string ZaZorad::C_TransactionTag = "n";
const std::string ZaZorad::C_ObjectTag = "o";
const std::string ZaZorad::C_PersonTag = "p";
const std::string ZaZorad::C_TargetTag = "q";
const std::string ZaZorad::C_ResourceTag = "r";
const std::string ZaZorad::C_ShortcutTag = "s";
const std::string ZaZorad::C_TaskTag = "t";
const std::string ZaZorad::C_MeasurementTag = "v";
const std::string ZaZorad::C_RecordTag = "x";
const std::string ZaZorad::C_PrayerTag = "y";
const std::string ZaZorad::C_TypeTag = "z";

const std::string ZaZorad::C_JournalSpec = "DefaultJournal";
const std::string ZaZorad::C_EventSpec = "DefaultEvent";
const std::string ZaZorad::C_PersonSpec = "DefaultPerson";
const std::string ZaZorad::C_GroupSpec = "DefaultGroup";
const std::string ZaZorad::C_PrayerSpec = "DefaultPrayer";
const std::string ZaZorad::C_ZaZoradEntryType = "DaziruRudiz";

ZaZorad::ZaZorad(const std::string& appType) : OmDatabase(appType)
{
    om_ririz_register_classes();
    create_modules();
    set_defaults(false);
}

// OmDBObject is a virtual base, so this class has to pass it the source itself; left out of the
// list, it would be default-constructed. The copy gets blocks and managers of its own, and the
// closing assignment fills the blocks, which must exist by then.
ZaZorad::ZaZorad(const ZaZorad& other) : OmDBObject(other), OmDatabase(other)
{
    om_ririz_register_classes();
    create_modules();
    set_defaults(false);
    *this = other;
}

// Blocks come before managers because each manager is given a reference to its block. The person
// and prayer managers share two blocks: both receive the person data and the prayer data.
void ZaZorad::create_modules()
{
    m_personData = new OmPersonData;
    m_journalData = new OmJournalData;
    m_eventData = new OmEventData;
    m_prayerData = new OmPrayerData;
    m_financeData = new OmFinanceData;
    m_calData = new OmCalData;
    m_personMgr = new OmPersonMgr(*this, *m_personData, *m_prayerData);
    m_journalMgr = new OmJournalMgr(*this, *m_journalData);
    m_eventMgr = new OmEventMgr(*this, *m_eventData);
    m_prayerMgr = new OmPrayerMgr(*this, *m_personData, *m_prayerData);
    m_financeMgr = new OmFinanceMgr(*this, *m_financeData);
    m_calMgr = new OmCalMgr(*this, *m_calData);
    // These entries are second pointers to the same managers and own nothing; the destructor
    // deletes through the named members. The index is the module order the forwarding loops
    // follow.
    m_dispatch[0] = m_personMgr;
    m_dispatch[1] = m_journalMgr;
    m_dispatch[2] = m_eventMgr;
    m_dispatch[3] = m_prayerMgr;
    m_dispatch[4] = m_financeMgr;
    m_dispatch[5] = m_calMgr;
}

ZaZorad::~ZaZorad()
{
    // A background recalculation must not reach the managers while they go.
    stop_recalc_thread();
    // The managers refer to the blocks, so they go first.
    delete m_personMgr;
    delete m_prayerMgr;
    delete m_financeMgr;
    delete m_calMgr;
    delete m_eventMgr;
    delete m_journalMgr;
    // Every manager is gone by now, so no reference into the blocks is left in use there.
    delete m_personData;
    delete m_journalData;
    delete m_eventData;
    delete m_prayerData;
    delete m_financeData;
    delete m_calData;
}

// Block contents are copied in place and the pointers are kept, since the managers and the
// container list hold addresses inside the blocks. The managers need no copying: they stay bound
// to this object.
ZaZorad& ZaZorad::operator=(const ZaZorad& other)
{
    if (this == &other) {
        return *this;
    }
    OmDatabase::operator=(other);
    *m_personData = *other.m_personData;
    *m_journalData = *other.m_journalData;
    *m_eventData = *other.m_eventData;
    *m_prayerData = *other.m_prayerData;
    *m_financeData = *other.m_financeData;
    *m_calData = *other.m_calData;
    return *this;
}

// Compares the base first and stops at the first difference. The managers take no part.
bool ZaZorad::operator==(const ZaZorad& other) const
{
    return OmDatabase::operator==(other) && *m_personData == *other.m_personData &&
           *m_journalData == *other.m_journalData && *m_eventData == *other.m_eventData &&
           *m_prayerData == *other.m_prayerData && *m_financeData == *other.m_financeData &&
           *m_calData == *other.m_calData;
}

// The flag decides only whether the base is reset. The module blocks are reset in either case, so
// calling this with false still clears the module settings. The constructors pass false because
// the base has just been built.
void ZaZorad::set_defaults(bool all)
{
    if (all) {
        OmDatabase::set_defaults(true);
    }
    register_omobject();
    m_personData->set_defaults(true);
    m_journalData->set_defaults(true);
    m_eventData->set_defaults(true);
    m_prayerData->set_defaults(true);
    m_financeData->set_defaults(true);
    m_calData->set_defaults(true);
    register_containers();
}

void ZaZorad::register_containers()
{
    // Addresses of members inside the blocks, valid as long as the blocks themselves.
    OmDBContainerBase* const order[] = {
        &m_personData->m_people,      &m_personData->m_groups,    &m_prayerData->m_prayers,
        &m_prayerData->m_types,       &m_prayerData->m_shortcuts, &m_journalData->m_journal,
        &m_journalData->m_alljournal, &m_eventData->m_events,     &m_eventData->m_allevents,
        &m_financeData->m_accounts,   &m_financeData->m_budgets,  &m_financeData->m_transactions,
        &m_calData->m_targets,        &m_calData->m_meals,        &m_calData->m_inputs,
        &m_calData->m_records,        &m_calData->m_measurements};
    // A reset registers nothing twice: the object keeps its list of
    // containers across set_defaults.
    for (OmDBContainerBase* container : order) {
        bool known = false;
        // Compares by address and ends at the first match. On a second call all 17 are found and
        // none is added.
        for (int i = 0; i < get_ncontainers() && !known; ++i) {
            known = get_container_by_index(i) == container;
        }
        if (!known) {
            add_container(*container);
        }
    }
}

void ZaZorad::register_omobject()
{
    register_objectname<ZaZorad>("ZaZorad");
}

// Without a source this makes an empty database with an empty type name, otherwise a full copy.
// When the source is of another class, out is left as the caller set it.
int ZaZorad::create_omobject(OmObject*& out, const OmObject* from)
{
    if (from == nullptr) {
        out = new ZaZorad(std::string());
        return OmErrC_ok;
    }
    const ZaZorad* source = dynamic_cast<const ZaZorad*>(from);
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to ZaZorad failed.");
    }
    out = new ZaZorad(*source);
    return OmErrC_ok;
}

// The name is ignored; the result is a fresh, empty database of the fixed entry type.
OmDatabase* ZaZorad::create_verification_db(const std::string&) const
{
    return new ZaZorad(C_ZaZoradEntryType);
}

std::ostream& ZaZorad::dump(std::ostream& os, int indent) const
{
    OmDump d("ZaZorad", os, indent);
    d.write_heading("(*m_personData )");
    m_personData->dump(os, indent + 1);
    d.write_heading("(*m_journalData )");
    m_journalData->dump(os, indent + 1);
    d.write_heading("(*m_eventData )");
    m_eventData->dump(os, indent + 1);
    d.write_heading("(*m_prayerData )");
    m_prayerData->dump(os, indent + 1);
    d.write_heading("(*m_financeData )");
    m_financeData->dump(os, indent + 1);
    d.write_heading("(*m_calData )");
    m_calData->dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmDatabase::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const ZaZorad& ririz)
{
    return ririz.dump(os, 0);
}

// The same sequence reads and writes, as both streams are handed on to each block. The blocks get
// an empty outer tag, so their fields stand at the top of the record. With version 11 the base
// fields go under the caller's tag; with version 12 they go under "D" whatever the caller passed.
int ZaZorad::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // From version 12 the database's own fields stand under "D", apart from
    // the module settings at the top of the record.
    const std::string db_tag = version >= 12 ? std::string("D") : tag;
    OM_PROPAGATE(m_personData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(m_journalData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(m_eventData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(m_prayerData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(m_financeData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(m_calData->serialise(*this, in, out, std::string(), version));
    OM_PROPAGATE(OmDatabase::serialise(in, out, db_tag, version));
    return OmErrC_ok;
}

OmDEntry* ZaZorad::get_dentry_id(int id) const
{
    return get_live_object<OmDEntry>(id);
}

// Gives null outside 0 to 5. The forwarding loops use the result unchecked, so they must stay
// within C_NModules.
ZaZoradMgr* ZaZorad::manager(int index) const
{
    return index >= 0 && index < C_NModules ? m_dispatch[index] : nullptr;
}

void ZaZorad::discard_refused(OmDBObject*& object)
{
    // Compares the pointer and not just the id, because a different object may already hold that
    // id. If the database holds another object 42, a refused object 42 is still deleted; if it
    // holds this very one, nothing happens.
    if (object == nullptr || get_object_by_id(object->get_id()) == object) {
        return;
    }
    // Must be read before the delete; a parent is the sign that filing had begun.
    const bool filed = object->get_parent() != nullptr;
    delete object;
    object = nullptr;
    if (filed) {
        // A container may have listed it before the refusal: rebuild them
        // from the objects the database holds.
        resolve_containers();
    }
}

// The object is passed by reference so that the null set after a refusal reaches the caller;
// add_module_object relies on this.
int ZaZorad::add_new_object(OmDBObject*& object, OmDBObject* parent, const std::string& tag,
                            const std::string& spec_name)
{
    // -1 stands for no spec.
    const int spec = spec_name.empty() ? -1 : get_objectspec_id_for_name(spec_name);
    // The one tag serves as both container tag and member tag.
    const int r = add_object(object, parent, tag, tag, spec, std::string(), -1);
    if (isomwarn(r)) {
        discard_refused(object);
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}
