// The ririz database: a database that carries the personal-organiser modules
// (persons and groups, journal, events, prayer lists, finance, calories) in
// every file it loads or saves. It owns one data block and one manager per
// module, registers the blocks' containers, stores the blocks' settings in
// its own record and forwards the engine's life-cycle hooks to the managers,
// always in the module order person, journal, event, prayer, finance, calorie.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/omnotifyitem.h"

#include <iosfwd>
#include <string>

class OmCalData;
class OmCalMgr;
class OmDEntry;
class OmEventData;
class OmEventMgr;
class OmFinanceData;
class OmFinanceMgr;
class OmIdString;
class OmJournalData;
class OmJournalMgr;
class OmPersonData;
class OmPersonMgr;
class OmPrayerData;
class OmPrayerMgr;
class ZaZoradMgr;

class ZaZorad : public OmDatabase
{
public:
    explicit ZaZorad(const std::string& appType);
    ZaZorad(const ZaZorad& other);
    ZaZorad& operator=(const ZaZorad& other);
    ~ZaZorad() override;

    bool operator==(const ZaZorad& other) const;
    bool operator!=(const ZaZorad& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // --- Database hooks -------------------------------------------------------
    int current_appfileversion() const override { return C_AppFileVersion; }
    int upgrade_appfileversion() override;
    int update_feature(int level) override;
    int initialise(bool tolerant) override;
    bool has_user_data() const override;
    int pull_complete() override;
    int pull_db_data(const OmDatabase& other) override;
    int pull_replacing(const OmDatabase& copy) override;
    int add_sysquants(OmObjectSpec& spec) override;
    bool uses_spec() const override { return true; }
    int recalculate(E_RecalcLevel level) override;
    int containers_resolved() override;
    OmDatabase* create_verification_db(const std::string& name) const override;

    // --- Added by the ririz ---------------------------------------------------
    virtual OmPtrArray<OmNotifyItem> generate_notify() const;
    int remap_id(int old_id, int new_id) override;
    virtual OmIdString get_people(const OmDEntry& entry) const;
    virtual int generate_sequence(OmDEntry& entry, int count, bool use_repeat, bool depend,
                                  bool number);
    bool allow_children() const override { return true; }

    // --- Specs ----------------------------------------------------------------
    int update_specs();
    int validate_spec(OmDEntry& entry, const std::string& spec_name, const std::string& tag);

    // --- Managers ---------------------------------------------------------------
    const OmPersonMgr& personC() const { return *m_personMgr; }
    OmPersonMgr& person() { return *m_personMgr; }
    const OmJournalMgr& journalC() const { return *m_journalMgr; }
    OmJournalMgr& journal() { return *m_journalMgr; }
    const OmEventMgr& eventC() const { return *m_eventMgr; }
    OmEventMgr& eventE() { return *m_eventMgr; }
    const OmPrayerMgr& prayerC() const { return *m_prayerMgr; }
    OmPrayerMgr& prayer() { return *m_prayerMgr; }
    const OmFinanceMgr& finC() const { return *m_financeMgr; }
    OmFinanceMgr& fin() const { return *m_financeMgr; }
    const OmCalMgr& calC() const { return *m_calMgr; }
    OmCalMgr& cal() { return *m_calMgr; }

    OmDEntry* get_dentry_id(int id) const;
    // The object of this id when it is a T and not deleted (the database
    // keeps deleted objects for a while), else null.
    template <class T> T* get_live_object(int id) const
    {
        T* object = dynamic_cast<T*>(get_object_by_id(id));
        return object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted ? object
                                                                                          : nullptr;
    }

    // Adds a new module object under parent with the tag as container and
    // member tag and the spec of that name (none for an empty name). A
    // refusal that left the object with the caller deletes it and sets object
    // to null, so nothing leaks and no container keeps a pointer to it.
    template <class T>
    int add_module_object(T*& object, OmDBObject* parent, const std::string& tag,
                          const std::string& spec_name)
    {
        OmDBObject* added = object;
        const int r = add_new_object(added, parent, tag, spec_name);
        if (added == nullptr) {
            object = nullptr;
        }
        return r;
    }
    // Deletes an object the database refused and did not take (no object of
    // its id is it), rebuilding the containers that may point at it; object
    // becomes null then. An object the database holds is left alone.
    void discard_refused(OmDBObject*& object);
    int add_new_object(OmDBObject*& object, OmDBObject* parent, const std::string& tag,
                       const std::string& spec_name);

    static constexpr int C_AppFileVersion = 15;

    static const std::string C_EventTag;
    static const std::string C_BudgetTag;
    static const std::string C_AccountTag;
    static const std::string C_AddressTag;
    static const std::string C_EntryTag;
    static const std::string C_GroupTag;
    static const std::string C_TimeTypeTag;
    static const std::string C_InputTag;
    static const std::string C_JournalTag;
    static const std::string C_LocationTag;
    static const std::string C_MealTag;
    static const std::string C_TransactionTag;
    static const std::string C_ObjectTag;
    static const std::string C_PersonTag;
    static const std::string C_TargetTag;
    static const std::string C_ResourceTag;
    static const std::string C_ShortcutTag;
    static const std::string C_TaskTag;
    static const std::string C_MeasurementTag;
    static const std::string C_RecordTag;
    static const std::string C_PrayerTag;
    static const std::string C_TypeTag;

    static const std::string C_JournalSpec;
    static const std::string C_EventSpec;
    static const std::string C_PersonSpec;
    static const std::string C_GroupSpec;
    static const std::string C_PrayerSpec;
    static const std::string C_ZaZoradEntryType;

    static constexpr int C_NotifyEstimate = 700;
    static constexpr int C_NotifyUnpaid = 701;
    static constexpr int C_NotifyAccountLimit = 710;
    static constexpr int C_NotifyAccountWarning = 720;
    static constexpr int C_NotifyBudgetLimit = 730;
    static constexpr int C_NotifyBudgetWarning = 740;
    static constexpr int C_NotifyRecord = 800;
    static constexpr int C_NotifyInput = 810;
    static constexpr int C_NotifyTarget = 820;
    static constexpr int C_NotifyFast = 830;
    static constexpr int C_NotifyPray = 2000;
    static constexpr int C_NotifyContact = 2001;
    static constexpr int C_NotifyEventToday = 3000;
    static constexpr int C_NotifyEventNow = 3001;

protected:
    // The six managers in module order, for the forwarding hooks (and for
    // tests that put recording managers in their place).
    ZaZoradMgr* manager(int index) const;
    static constexpr int C_NModules = 6;

private:
    void create_modules();
    void register_containers();
    int validate_spec_deferred(OmDEntry& entry, const std::string& spec_name,
                               const std::string& tag, bool& moved);

    OmPersonData* m_personData = nullptr;
    OmJournalData* m_journalData = nullptr;
    OmEventData* m_eventData = nullptr;
    OmPrayerData* m_prayerData = nullptr;
    OmFinanceData* m_financeData = nullptr;
    OmCalData* m_calData = nullptr;
    OmPersonMgr* m_personMgr = nullptr;
    OmJournalMgr* m_journalMgr = nullptr;
    OmEventMgr* m_eventMgr = nullptr;
    OmPrayerMgr* m_prayerMgr = nullptr;
    OmFinanceMgr* m_financeMgr = nullptr;
    OmCalMgr* m_calMgr = nullptr;
    // What the forwarding hooks call: the six managers above, in module order.
    ZaZoradMgr* m_dispatch[C_NModules] = {};

    friend class ZaZoradTestAccess;
};

std::ostream& operator<<(std::ostream& os, const ZaZorad& ririz);
