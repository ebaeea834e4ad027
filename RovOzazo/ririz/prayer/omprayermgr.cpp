/*
 * Keeps the registry of prayers, types and shortcuts and gives access to the prayer-list settings.
 * Look-ups by position read the block's containers, while look-ups by id, additions and deletions
 * go through the ririz. Prayers refer to their type by id, and types to their shortcuts by id, so
 * use counts are found by scanning the containers; those counts decide whether a type or shortcut
 * may be deleted. The setters mark the ririz changed only when a value really differs.
 */
#include "omprayermgr.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/ompersondata.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayerdata.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
// Adds a new object of the prayer module under the ririz with an empty
// member tag and no spec; a refusal the database did not take deletes it.
template <class T> int add_plain(ZaZorad& ririz, T*& object, const std::string& tag)
{
    object = new T;
    const int r = ririz.add_object(object, &ririz, tag, std::string(), -1, std::string(), -1);
    if (isomwarn(r)) {
        // The call gets a base-class pointer of its own, because a T*& cannot bind to a reference
        // to a base pointer. If that pointer comes back null the object is gone, so the caller's
        // pointer is cleared too and does not dangle. Otherwise the caller keeps a pointer to the
        // object even though an error is returned.
        OmDBObject* refused = object;
        ririz.discard_refused(refused);
        if (refused == nullptr) {
            object = nullptr;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}
} // namespace

// The person and prayer blocks are held by reference, so both must outlive the manager.
OmPrayerMgr::OmPrayerMgr(ZaZorad& ririz, OmPersonData& person, OmPrayerData& prayer)
    : ZaZoradMgr(ririz), m_persondata(person), m_data(prayer)
{
    set_defaults(false);
}

// The copy is bound to the same two blocks as the other manager, so a setting changed through one
// shows in both.
OmPrayerMgr::OmPrayerMgr(const OmPrayerMgr& other)
    : ZaZoradMgr(other), m_persondata(other.m_persondata), m_data(other.m_data)
{
    set_defaults(false);
    *this = other;
}

// References cannot be bound again, so the target goes on working with its own blocks and no
// setting is copied here. pull_db_data is the method that brings settings across.
OmPrayerMgr& OmPrayerMgr::operator=(const OmPrayerMgr& other)
{
    ZaZoradMgr::operator=(other);
    return *this;
}

OmPrayerMgr::~OmPrayerMgr() = default;

// With false, as both constructors call it, nothing happens; only true reaches the base class.
void OmPrayerMgr::set_defaults(bool init)
{
    if (init) {
        ZaZoradMgr::set_defaults(true);
    }
}

std::ostream& OmPrayerMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPrayerMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmPrayerMgr& mgr)
{
    return mgr.dump(os, 0);
}

int OmPrayerMgr::upgrade_appfileversion()
{
    const int version = m_ririz.get_appfileversion();
    // Version 9 is still upgraded; version 10 is not.
    if (version > 9) {
        return OmErrC_ok;
    }
    // By position: the upgrade files journal entries under the prayers,
    // not new prayers.
    for (int i = 0; i < m_data.m_prayers.size(); ++i) {
        OM_PROPAGATE(m_data.m_prayers.get(i)->upgrade_appfilever(version, m_ririz));
    }
    // Files up to version 9 predate the default specs of the modules.
    OM_PROPAGATE(m_ririz.update_specs());
    return OmErrC_ok;
}

// Reads the settings through the other ririz's prayer manager, whose private block is open to this
// class. The default type's id is taken over as it stands, without being looked up here. Unlike
// the setters, this does not mark the ririz changed.
int OmPrayerMgr::pull_db_data(const ZaZorad& other)
{
    const OmPrayerData& from = other.prayerC().m_data;
    m_data.m_delay = from.m_delay;
    m_data.m_defaultType = from.m_defaultType;
    m_data.m_focusDays = from.m_focusDays;
    m_data.m_showPrayer = from.m_showPrayer;
    m_data.m_combineFocus = from.m_combineFocus;
    m_data.m_eventContact = from.m_eventContact;
    return OmErrC_ok;
}

// --- Prayers -----------------------------------------------------------------------

int OmPrayerMgr::get_nprayers() const
{
    return m_data.m_prayers.size();
}

OmDPrayer* OmPrayerMgr::get_prayer_no(int n) const
{
    return m_data.m_prayers.get(n);
}

// Gives null when the id belongs to no live prayer, also when it is the id of another kind of
// object, so callers must test the result.
const OmDPrayer* OmPrayerMgr::get_prayer_id(int id) const
{
    return m_ririz.get_live_object<OmDPrayer>(id);
}

OmDPrayer* OmPrayerMgr::edit_prayer_id(int id)
{
    return m_ririz.get_live_object<OmDPrayer>(id);
}

// The prayer is added to the ririz before its type is worked out, because a failure further down
// must be read as "added but not set up": the caller's pointer then still refers to the stored
// prayer.
int OmPrayerMgr::add_prayer(OmDPrayer*& prayer, int type)
{
    prayer = new OmDPrayer;
    OM_PROPAGATE(
        m_ririz.add_module_object(prayer, &m_ririz, ZaZorad::C_PrayerTag, ZaZorad::C_PrayerSpec));
    if (type < 0) {
        if (get_ntypes() == 0) {
            return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                                 "There are no prayer types.");
        }
        type = get_defaulttype();
    }
    // This also covers a default type whose id no longer names a live type, not only a wrong id
    // from the caller.
    const OmDPrayerType* prayer_type = get_type_id(type);
    if (prayer_type == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: pType != nullptr");
    }
    prayer->set_type(*prayer_type);
    prayer->mark_created();
    // The current group belongs to the OmDPrayer class, not to this ririz, and 0 means none. An id
    // that this ririz does not know as a group is passed over without an error.
    const int group_id = OmDPrayer::get_currentgroup();
    const OmDGroup* group = group_id != 0 ? m_ririz.personC().get_group_id(group_id) : nullptr;
    if (group != nullptr) {
        if (group->get_useschedule()) {
            prayer->edit_schedule() = group->get_schedule();
        }
        // A negative id means that the group names no type. A group type that is found replaces
        // even a type the caller asked for; one that is not found leaves the earlier choice in
        // place.
        const OmDPrayerType* group_type =
            group->get_prayertype() >= 0 ? get_type_id(group->get_prayertype()) : nullptr;
        if (group_type != nullptr) {
            prayer->set_type(*group_type);
        }
    }
    return OmErrC_ok;
}

int OmPrayerMgr::delete_prayer(const OmDPrayer& prayer)
{
    OM_PROPAGATE(m_ririz.delete_object(prayer.get_id(), "Delete Prayer"));
    return OmErrC_ok;
}

void OmPrayerMgr::mark_prayed(double maxscore, OmDPrayer& prayer)
{
    prayer.mark_prayed(maxscore);
}

// --- Prayer types ------------------------------------------------------------------

int OmPrayerMgr::get_ntypes() const
{
    return m_data.m_types.size();
}

OmDPrayerType* OmPrayerMgr::get_type_no(int n) const
{
    return m_data.m_types.get(n);
}

const OmDPrayerType* OmPrayerMgr::get_type_id(int id) const
{
    return m_ririz.get_live_object<OmDPrayerType>(id);
}

OmDPrayerType* OmPrayerMgr::edit_type_id(int id)
{
    return m_ririz.get_live_object<OmDPrayerType>(id);
}

// The match is exact, including case. When several types share a name, the first in container
// order is returned.
const OmDPrayerType* OmPrayerMgr::get_type_name(const std::string& name) const
{
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        if (type->get_name() == name) {
            return type;
        }
    }
    return nullptr;
}

// An unknown name gives -1, which add_prayer takes as the default type and type_name_for_id turns
// into "Prayers".
int OmPrayerMgr::type_id_for_name(const std::string& name) const
{
    const OmDPrayerType* type = get_type_name(name);
    return type != nullptr ? type->get_id() : -1;
}

std::string OmPrayerMgr::type_name_for_id(int id) const
{
    if (id == -1) {
        return "Prayers";
    }
    const OmDPrayerType* type = get_type_id(id);
    return type != nullptr ? type->get_name() : std::string();
}

// Only prayers are counted. The default-type setting, or a group that names the type, does not add
// to the result.
int OmPrayerMgr::type_use_count(int id) const
{
    int n = 0;
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        n += prayer->get_type() == id ? 1 : 0;
    }
    return n;
}

int OmPrayerMgr::add_type(OmDPrayerType*& type)
{
    OM_PROPAGATE(add_plain(m_ririz, type, ZaZorad::C_TypeTag));
    return OmErrC_ok;
}

// Only the type goes. Shortcuts that it alone offered stay in the ririz until cleanup_db removes
// them.
int OmPrayerMgr::delete_type(const OmDPrayerType& type)
{
    if (type_use_count(type.get_id()) >= 1) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC, "Type is in use.");
    }
    OM_PROPAGATE(m_ririz.delete_object(type.get_id(), "Delete Type"));
    return OmErrC_ok;
}

// --- Prayer shortcuts ----------------------------------------------------------------

int OmPrayerMgr::get_nshortcuts() const
{
    return m_data.m_shortcuts.size();
}

OmDPrayerShortcut* OmPrayerMgr::get_shortcut_no(int n) const
{
    return m_data.m_shortcuts.get(n);
}

const OmDPrayerShortcut* OmPrayerMgr::get_shortcut_id(int id) const
{
    return m_ririz.get_live_object<OmDPrayerShortcut>(id);
}

OmDPrayerShortcut* OmPrayerMgr::edit_shortcut_id(int id)
{
    return m_ririz.get_live_object<OmDPrayerShortcut>(id);
}

std::string OmPrayerMgr::shortcut_name_for_id(int id) const
{
    const OmDPrayerShortcut* shortcut = get_shortcut_id(id);
    return shortcut != nullptr ? shortcut->get_name() : std::string();
}

// Counts the types that offer the shortcut, so a type counts once even if its list held the id
// twice.
int OmPrayerMgr::shortcut_use_count(int id) const
{
    int n = 0;
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        const std::vector<int>& ids = type->get_shortcuts();
        n += std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0;
    }
    return n;
}

int OmPrayerMgr::add_shortcut(OmDPrayerShortcut*& shortcut)
{
    OM_PROPAGATE(add_plain(m_ririz, shortcut, ZaZorad::C_ShortcutTag));
    return OmErrC_ok;
}

// Takes the shortcut away from one type, and deletes the object itself only when no type offers it
// any more. With two types offering it, the first call leaves a count of 1 and keeps the object; a
// second call for the other type deletes it. A type id that matches nothing, such as -1, skips the
// first step.
int OmPrayerMgr::delete_shortcut(int shortcut, int type)
{
    if (OmDPrayerType* from = edit_type_id(type)) {
        from->delete_shortcut(shortcut);
    }
    // Only a shortcut is deleted here: an id of any other object stays.
    if (shortcut_use_count(shortcut) == 0 && get_shortcut_id(shortcut) != nullptr) {
        OM_PROPAGATE(m_ririz.delete_object(shortcut, "Delete Shortcut"));
    }
    return OmErrC_ok;
}

// --- Settings -------------------------------------------------------------------------

void OmPrayerMgr::settings_changed()
{
    m_ririz.mark_changed(OM_CHANGELOC, true);
}

int OmPrayerMgr::get_delay() const
{
    return m_data.m_delay;
}

void OmPrayerMgr::set_delay(int seconds)
{
    // Stored as given, as a file holds it; the pray-through window holds it
    // to what its timer can wait when it uses it.
    if (m_data.m_delay != seconds) {
        m_data.m_delay = seconds;
        settings_changed();
    }
}

int OmPrayerMgr::get_defaulttype() const
{
    return m_data.m_defaultType;
}

// The id is stored without a look-up; add_prayer resolves it when a prayer needs the default.
void OmPrayerMgr::set_defaulttype(int id)
{
    if (m_data.m_defaultType != id) {
        m_data.m_defaultType = id;
        settings_changed();
    }
}

int OmPrayerMgr::get_focusdays() const
{
    return m_data.m_focusDays;
}

void OmPrayerMgr::set_focusdays(int days)
{
    // Limited before the comparison, so 0 is stored as 1, and asking for 400 when 365 is already
    // stored changes nothing.
    days = std::min(std::max(days, 1), 365);
    if (m_data.m_focusDays != days) {
        m_data.m_focusDays = days;
        settings_changed();
    }
}

bool OmPrayerMgr::get_showprayer() const
{
    return m_data.m_showPrayer;
}

void OmPrayerMgr::set_showprayer(bool on)
{
    if (m_data.m_showPrayer != on) {
        m_data.m_showPrayer = on;
        settings_changed();
    }
}

bool OmPrayerMgr::get_combinefocus() const
{
    return m_data.m_combineFocus;
}

void OmPrayerMgr::set_combinefocus(bool on)
{
    if (m_data.m_combineFocus != on) {
        m_data.m_combineFocus = on;
        settings_changed();
    }
}

bool OmPrayerMgr::get_eventcontact() const
{
    return m_data.m_eventContact;
}

void OmPrayerMgr::set_eventcontact(bool on)
{
    if (m_data.m_eventContact != on) {
        m_data.m_eventContact = on;
        settings_changed();
    }
}

// --- Clean-up ---------------------------------------------------------------------------

int OmPrayerMgr::cleanup_db()
{
    // By id: deletions take objects out of the containers as they go.
    std::vector<int> types;
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        types.push_back(type->get_id());
    }
    // Works from the last type back, comparing each with those before it. An id may belong to a
    // type deleted in an earlier round, so every look-up can give null.
    for (int i = static_cast<int>(types.size()) - 1; i >= 1; --i) {
        OmDPrayerType* later = edit_type_id(types[static_cast<std::size_t>(i)]);
        for (int j = i - 1; j >= 0 && later != nullptr; --j) {
            const OmDPrayerType* earlier = get_type_id(types[static_cast<std::size_t>(j)]);
            if (earlier == nullptr || earlier->get_name() != later->get_name()) {
                continue;
            }
            // The order of these tests decides which of two namesakes survives. An unused later
            // type goes first, so when neither is used the earlier one stays. If both have
            // prayers, neither can be deleted and the later "Morning" becomes "Morning1". If only
            // the later has prayers, the earlier is deleted and the later is compared with the
            // rest.
            if (type_use_count(later->get_id()) == 0) {
                OM_PROPAGATE(delete_type(*later));
                // Clearing the pointer ends the inner loop, which would otherwise go on using the
                // deleted type.
                later = nullptr;
            } else if (type_use_count(earlier->get_id()) > 0) {
                later->set_name(later->get_name() + "1");
            } else {
                OM_PROPAGATE(delete_type(*earlier));
            }
        }
    }
    std::vector<int> shortcuts;
    for (const OmDPrayerShortcut* shortcut : m_data.m_shortcuts.get_objects()) {
        shortcuts.push_back(shortcut->get_id());
    }
    // Runs after the types, because deleting a type can leave its shortcuts without a user. The -1
    // matches no type, so no type's list is touched.
    for (int id : shortcuts) {
        if (shortcut_use_count(id) == 0) {
            OM_PROPAGATE(delete_shortcut(id, -1));
        }
    }
    return OmErrC_ok;
}
