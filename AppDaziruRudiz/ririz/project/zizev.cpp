/*
 * Joins entries, resources, time types, the default calendar, settings and stored imports into one
 * project database and keeps its planning requests. The constructors set defaults and register the
 * three containers; after the data is read, initialise fills in what is missing, prepares the
 * recalculation manager and asks for a new plan. Objects are found by id through the base class or
 * by name with a linear search. The planner takes fixed times out of a date set through
 * remove_fixed, and delayed ranges are kept per resource. The application mode is shared by all
 * projects, and its value at construction decides a new project's type.
 */
#include "zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdateset.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "fixedtimesindex.h"

#include <atomic>
#include <ostream>
#include <typeinfo>
#include <vector>

const std::string Zizev::C_RirizEntryType = "DaziruRudiz";
const std::string Zizev::C_ProjectEntryType = "RadaruDidizar";
const std::string Zizev::C_NotesEntryType = "DadiziZuviv";

namespace
{
// A static inside a function is created at its first use, so the mode has its starting value
// however early the first project is built. It is atomic because more than one thread may read or
// set it.
std::atomic<int>& app_mode()
{
    static std::atomic<int> mode{Zizev::E_ModeRiriz};
    return mode;
}
} // namespace

// A project reads its type from the mode once, while it is constructed; changing the mode later
// leaves the type passed to its base as it was.
void Zizev::set_app_mode(E_Mode mode)
{
    app_mode() = mode;
}

Zizev::E_Mode Zizev::get_app_mode()
{
    return static_cast<E_Mode>(app_mode().load());
}

// Any value other than the two listed modes gives the notes type, so an unexpected number still
// yields a valid type.
const std::string& Zizev::app_type_of(int mode)
{
    switch (mode) {
    case E_ModeProject:
        return C_ProjectEntryType;
    case E_ModeRiriz:
        return C_RirizEntryType;
    default:
        return C_NotesEntryType;
    }
}

// The manager is created in the initialiser list because set_defaults already calls it.
Zizev::Zizev()
    : ZaZorad(app_type_of(get_app_mode())), m_entries(ZaZorad::C_EntryTag),
      m_resources(ZaZorad::C_ResourceTag), m_timeTypes(ZaZorad::C_TimeTypeTag),
      m_recalcMgr(std::make_unique<RecalculateMgr>())
{
    set_defaults(false);
}

// The copy gets a recalculation manager of its own instead of sharing one. Defaults are set before
// the assignment, since set_defaults resets the calendar, settings, imports and session number
// that the assignment brings over.
Zizev::Zizev(const Zizev& other)
    : OmDBObject(other), ZaZorad(other), m_entries(ZaZorad::C_EntryTag),
      m_resources(ZaZorad::C_ResourceTag), m_timeTypes(ZaZorad::C_TimeTypeTag),
      m_recalcMgr(std::make_unique<RecalculateMgr>())
{
    set_defaults(false);
    *this = other;
}

// Planning state stays with the target: the due flags, the delayed ranges, the pass in progress
// and the manager are not copied. The settings remain attached to this project, because their own
// assignment leaves the owner alone.
Zizev& Zizev::operator=(const Zizev& other)
{
    if (this != &other) {
        ZaZorad::operator=(other);
        m_calendar = other.m_calendar;
        m_settings = other.m_settings;
        m_import = other.m_import;
        m_sessionId = other.m_sessionId;
    }
    return *this;
}

Zizev::~Zizev()
{
    // The body of a destructor runs before the members are destroyed, so the thread is stopped
    // while the entries and resources it may be using still exist.
    stop_recalc_thread();
}

bool Zizev::operator==(const Zizev& other) const
{
    return ZaZorad::operator==(other) && m_calendar == other.m_calendar &&
           m_settings == other.m_settings && m_import == other.m_import &&
           m_sessionId == other.m_sessionId;
}

void Zizev::set_defaults(bool full)
{
    // Makes this project the owner of the settings, which is what lets their setters mark it
    // changed.
    m_settings.attach(this, this);
    // The constructors pass false and leave the base as they built it; only a full reset clears it
    // too.
    if (full) {
        ZaZorad::set_defaults(true);
    }
    register_project_containers();
    m_calendar.set_defaults(true);
    m_settings.set_defaults(true);
    m_import.clear();
    m_sessionId = -1;
    m_delayedRange.clear();
    m_userData = true;
    m_recalcDue = m_availDue = false;
    m_hasPlans = false;
    m_lastPass = PassInputs();
    m_passSettings.reset();
    // A pass part-way holds the entries it was laid out over.
    m_parts.reset();
    m_partsArmed = false;
    m_recalcMgr->set_defaults(full);
    // A reset counts as a change of what is displayed, even if the pass and plan counts happen to
    // match the remembered ones.
    ++m_displayStamp;
    register_omobject();
}

// Folds the pass and plan counts into one number. If 4 passes and 2 plans were remembered and
// there are now 5 and 2, a stamp of 10 becomes 11, and asking again without a new pass gives 11
// again. Several passes between two calls raise it by one only, so compare stamps for being equal
// and do not count with them.
long Zizev::get_display_stamp() const
{
    const int passes = get_pass_number();
    const int plans = get_recalc_count();
    if (passes != m_stampPasses || plans != m_stampPlans) {
        m_stampPasses = passes;
        m_stampPlans = plans;
        ++m_displayStamp;
    }
    return m_displayStamp.load();
}

int Zizev::initialise(bool tolerant)
{
    // The entries may have been read elsewhere (an undo reads them on a
    // worker): an index open here no longer holds their times.
    FixedTimesIndex::forget();
    // Tells the manager that the project is still being set up; the flag is taken back below, just
    // before the first plan is requested.
    m_recalcMgr->set_ririz_initialising(true);
    OM_PROPAGATE(ZaZorad::initialise(tolerant));
    if (m_settings.get_features() == 0) {
        // An empty feature word reads back as the default features, so a
        // new project takes them now and reads back as it was written.
        m_settings.enable_feature(is_project()
                                      ? (C_FeatureTask | C_FeatureJournal | C_FeatureMultiUser)
                                      : (C_FeatureTask | C_FeatureJournal),
                                  true);
    }
    bool madeDefault = false;
    // A project without any resource gets one named "Default", so there is somebody to plan for.
    if (m_resources.size() == 0) {
        auto* resource = new Resource;
        resource->set_username("Default");
        OM_PROPAGATE(add_object(resource, this, ZaZorad::C_ResourceTag, std::string(), -1,
                                "Initialise", -1));
        madeDefault = true;
    }
    if (!m_calendar.default_created()) {
        OM_PROPAGATE(setup_default_calendar());
    }
    if (madeDefault) {
        // The new resource was recorded before its calendar was set up:
        // recorded again with it, so a rebuild from the record (an undo)
        // gives back the calendar too.
        OM_PROPAGATE(complete_operation("Initialise"));
    }
    // The locale is shared by every thread; a background copy carries the
    // live project's settings anyway, so only the live project sets it.
    if (!m_backgroundCopy) {
        if (OmLocale* locale = OmLocale::get_instance()) {
            locale->set_workhours(m_settings.get_workhours());
        }
    }
    // Comes after the features, the resource and the calendars, so the manager starts from a
    // complete project.
    OM_PROPAGATE(m_recalcMgr->initialise(*this));
    m_recalcMgr->set_ririz_initialising(false);
    // A project read afresh (opened, or rebuilt by an undo or a redo) holds
    // the plan of the project it was before: it is planned again at once.
    force_recalculate(true, true, false, true);
    return OmErrC_ok;
}

// The work time type must exist first, because the calendars are built from it; one already
// present is reused. A calendar that has its defaults is skipped, so calling this again does not
// overwrite calendars that were edited.
int Zizev::setup_default_calendar()
{
    TimeType* work = get_timetype_by_name(TimeType::C_Work);
    if (work == nullptr) {
        work = new TimeType;
        work->set_name(TimeType::C_Work);
        OM_PROPAGATE(add_object(work, this, ZaZorad::C_TimeTypeTag, std::string(), -1,
                                "Create Time Type", -1));
    }
    const bool multiUser = m_settings.has_feature(C_FeatureMultiUser);
    if (!m_calendar.default_created()) {
        OM_PROPAGATE(edit_calendar().setup_defaults(true, multiUser, *work));
    }
    for (int i = 0; i < get_nresources(); ++i) {
        Resource* resource = get_resource_by_index(i);
        if (!resource->get_calendar().default_created()) {
            OM_PROPAGATE(resource->edit_calendar().setup_defaults(false, multiUser, *work));
        }
    }
    return OmErrC_ok;
}

// The project cannot see what a caller does through the reference, so it is marked changed
// beforehand, even if nothing is altered in the end. Use it for writing only.
ResourceCalendar& Zizev::edit_calendar()
{
    mark_changed(OM_CHANGELOC, true);
    return m_calendar;
}

// set_defaults can run many times on one project, so each container is looked up by its address
// and added only if it is not there yet. Without the check a second reset would list it twice.
void Zizev::register_project_containers()
{
    OmDBContainerBase* const order[] = {&m_entries, &m_resources, &m_timeTypes};
    for (OmDBContainerBase* container : order) {
        bool known = false;
        for (int i = 0; i < get_ncontainers() && !known; ++i) {
            known = get_container_by_index(i) == container;
        }
        if (!known) {
            add_container(*container);
        }
    }
}

void Zizev::register_omobject()
{
    register_objectname<Zizev>("Zizev");
}

int Zizev::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Zizev>(out, from, "Zizev");
}

// The new project is marked as one read back for checking. Nothing here keeps the raw pointer, so
// the caller has to delete it.
OmDatabase* Zizev::create_verification_db(const std::string&) const
{
    auto* check = new Zizev();
    check->m_readBack = true;
    return check;
}

std::ostream& Zizev::dump(std::ostream& os, int indent) const
{
    OmDump d("Zizev", os, indent);
    d.write_heading("impl->m_calendar");
    m_calendar.dump(os, indent + 1);
    d.add("impl->m_hasPlans", false);
    d.write_heading("impl->m_settings");
    m_settings.dump(os, indent + 1);
    d.add("impl->m_sessionId", m_sessionId);
    d.add("impl->m_userData", m_userData);
    d.write_heading("Base Class");
    return ZaZorad::dump(os, indent + 1);
}

// The settings, imports, calendar and user flag come before the base class's part, and a read
// depends on the same order as the write.
int Zizev::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // The settings have no block of their own: their fields lead the record.
    OM_PROPAGATE(m_settings.serialise_with(*this, in, out, tag, version));
    OmSrlObject<RirizImport> imports(m_import, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "ririzImport", imports));
    OmSrlObject<ResourceCalendar> calendar(m_calendar, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "calendar", calendar));
    OmSrlValue<bool> user(m_userData, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "userData", user));
    const int r = ZaZorad::serialise(in, out, "D", version);
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // A warning from the base leaves its location in the system information, but the caller gets
    // OmErrC_ok; only an error is passed on.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    return OmErrC_ok;
}

RirizEntry* Zizev::get_entry_id(int id) const
{
    // Almost every object found is an entry of this very class: its type
    // is compared at once, without a search of the class tree.
    OmDBObject* object = get_object_by_id(id);
    if (object != nullptr && typeid(*object) == typeid(RirizEntry)) {
        return static_cast<RirizEntry*>(object);
    }
    // Reached by classes derived from RirizEntry, by objects of another kind and by an unknown id.
    // The last two give null, so callers must check.
    return dynamic_cast<RirizEntry*>(object);
}

// Ids are looked up among all objects of the project, so the id of an entry or a time type gives
// null here, just like an unknown id.
Resource* Zizev::get_resource_by_id(int id) const
{
    return dynamic_cast<Resource*>(get_object_by_id(id));
}

// The name must match exactly, case included, and the first match wins.
Resource* Zizev::get_resource_by_name(const std::string& name) const
{
    for (Resource* r : m_resources.get_objects()) {
        if (r->get_username() == name) {
            return r;
        }
    }
    return nullptr;
}

TimeType* Zizev::get_timetype_by_id(int id) const
{
    return dynamic_cast<TimeType*>(get_object_by_id(id));
}

// Case is ignored here, unlike for resources: "travel" finds a type named "Travel".
// setup_default_calendar relies on this to avoid making a second work type that differs only in
// case.
TimeType* Zizev::get_timetype_by_name(const std::string& name) const
{
    for (TimeType* t : m_timeTypes.get_objects()) {
        if (om_compare_nocase(t->get_name(), name)) {
            return t;
        }
    }
    return nullptr;
}

// Requests add up: a false argument never withdraws what an earlier call asked for. A call for
// availability followed by one for recalculation leaves both flags set.
void Zizev::force_recalculate(bool avail, bool recalc, bool foreground, bool immediate)
{
    m_availDue = m_availDue || avail;
    m_recalcDue = m_recalcDue || recalc;
    m_recalcMgr->force(avail, recalc, false, foreground, immediate);
}

int Zizev::remove_fixed(OmDateSet& set, const OmDateSlot&, int resource, bool with_spent) const
{
    // An open index for this project answers in place of the walk below, so both have to follow
    // the same rules about which times count.
    if (FixedTimesIndex* index = FixedTimesIndex::open_for(*this)) {
        return index->remove_fixed(set, resource, with_spent);
    }
    // Every entry of the tree, walked without recursion.
    std::vector<const RirizEntry*> stack;
    // Pushed from last to first, because the stack hands back the latest one first; the entries
    // are thus visited in their normal order, each followed by its children.
    for (int i = get_nentries() - 1; i >= 0; --i) {
        stack.push_back(get_entry_index(i));
    }
    while (!stack.empty()) {
        const RirizEntry* entry = stack.back();
        stack.pop_back();
        if (entry == nullptr) {
            continue;
        }
        if (with_spent) {
            OM_PROPAGATE(entry->get_spent().remove_fixed(set, resource));
        }
        // Spent time is taken out for every entry, but plans and blocking times only for entries
        // without children.
        if (entry->get_nchildren() == 0) {
            OM_PROPAGATE(entry->get_plan().remove_fixed(set, resource));
            OM_PROPAGATE(remove_blocking(*entry, set, resource));
        }
        for (int c = entry->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(entry->get_child_no(c));
        }
    }
    return OmErrC_ok;
}

// Keeps the latest date per resource: 10 May followed by 8 May leaves 10 May.
void Zizev::set_delayed_range(int resource, const OmDate& date)
{
    auto it = m_delayedRange.find(resource);
    if (it == m_delayedRange.end()) {
        m_delayedRange.emplace(resource, date);
    } else if (date > it->second) {
        it->second = date;
    }
}

// The stored date itself still counts: with 10 May stored, 10 May is delayed and 11 May is not. A
// resource with no range, or a date that is not valid, gives false.
bool Zizev::is_delayed_range(int resource, const OmDate& date) const
{
    const auto it = m_delayedRange.find(resource);
    return it != m_delayedRange.end() && date.is_ok() && date <= it->second;
}

// Stops at the first calendar that uses the time type, the project's own before those of the
// resources. Read owner only when the result is true; it is not set otherwise.
bool Zizev::calendar_uses_timetype(int id, std::string& owner, std::string& dayType) const
{
    if (m_calendar.timetype_is_used(id, dayType)) {
        owner = "the default calendar";
        return true;
    }
    for (int i = 0; i < get_nresources(); ++i) {
        const Resource* resource = get_resource_by_index(i);
        if (resource->get_calendar().timetype_is_used(id, dayType)) {
            owner = resource->get_username();
            return true;
        }
    }
    return false;
}

// Builds the choices for assigning an entry: unassigned, as the parent, then the resources still
// working. Without the feature for several people the list is empty.
OmIdString Zizev::get_people(const OmDEntry& entry) const
{
    OmIdString people;
    if (!m_settings.has_multi_user()) {
        return people;
    }
    people.add(OmId(Resource::C_UnassignedResourceId), Resource::C_UnassignedResourceName);
    // Stays in place when the entry has no parent or the parent's calculated resource id finds no
    // resource.
    std::string parentName = "Unassigned";
    if (const RirizEntry* parent = get_entry_id(entry.get_parent_id())) {
        if (const Resource* r = get_resource_by_id(parent->get_props().get_resource_calc())) {
            parentName = r->get_username();
        }
    }
    people.add(OmId(Resource::C_ParentResourceId),
               Resource::C_ParentResourceName + ": " + parentName);
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < get_nresources(); ++i) {
        const Resource* resource = get_resource_by_index(i);
        // Four weeks of time: a margin, where an hour of a clock change is moot.
        if (resource->still_working(now, OmDuration(28, 0, 0))) {
            people.add(OmId(resource->get_id()), resource->get_username());
        }
    }
    return people;
}
