/*
 * Implements the common base of the objects in a database: identity, place in the tree, links,
 * notifications, containers and the edit transaction. An edit takes the lock and keeps a full
 * clone as backup; commit drops the clone and stamps the change, while revert takes the old
 * content back from it. Most changes to identity or position end in mark_changed, which sets the
 * modify time and tells the database, and a new parent id is reported separately through
 * parent_id_changed. Much of the data sits in impl, where the backup and the notification items
 * are raw pointers that this class must free itself.
 */
#include "omdbobject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"
#include "LibObject/object/omid.h"
#include "omdbcontainerbase.h"
#include "omdbobjectimpl.h"

#include <atomic>
#include <ostream>
#include <typeinfo>

const std::string OmDBObject::C_Trigger = "on_";
const std::string OmDBObject::C_CreateTrigger = "create";
const std::string OmDBObject::C_EditTrigger = "edit";
const std::string OmDBObject::C_RecalculateTrigger = "recalculate";
const std::string OmDBObject::C_StartupTrigger = "startup";

namespace
{
// One counter for the notification stamps of every object of the process.
std::atomic<long>& notify_counter()
{
    // Atomic because objects are also loaded and freed on other threads. Each increment gives a
    // new number, so no two changes share a stamp, even on different objects.
    static std::atomic<long> counter{0};
    return counter;
}

void free_notify(std::vector<OmNotifyItem*>& items)
{
    // Used for lists that own their items; the list is emptied too, so that no freed pointer stays
    // in it.
    for (OmNotifyItem* item : items) {
        delete item;
    }
    items.clear();
}

// Parent chains of stored data may be broken; never walk further than this.
constexpr int C_MaxTreeDepth = 100000;
} // namespace

// A fresh implementation already holds the defaults that set_defaults
// would give.
OmDBObject::OmDBObject() : impl(std::make_unique<Impl>())
{
    impl->owner = this;
    register_omobject();
}

OmDBObject::OmDBObject(const OmDBObject& other)
    : OmObject(other), OmUpdateCounter(), OmLockable(), impl(std::make_unique<Impl>())
{
    // The lock and the update counter are not taken from the source, so a clone made as a backup
    // during an edit does not carry the lock. The source's containers are not listed by the copy
    // either.
    impl->owner = this;
    register_omobject();
    copy_from(other);
}

OmDBObject& OmDBObject::operator=(const OmDBObject& other)
{
    if (this != &other) {
        // Read before copy_from overwrites the parent id; parent_id_changed needs the old value to
        // see whether there is something to report.
        const int old_parent = m_parentId;
        OmObject::operator=(other);
        copy_from(other);
        parent_id_changed(old_parent);
    }
    // Also on self-assignment: an assignment is a recorded change.
    mark_update();
    stamp_taken();
    trigger_update_vars();
    return *this;
}

void OmDBObject::copy_from(const OmDBObject& other)
{
    // Variables, notifications, scripts and managed children are copied one by one, so both
    // objects own their own. The parent and the database are only pointed to. The backup and the
    // containers of this object are left alone: they belong to it, not to its content.
    Impl& d = *impl;
    const Impl& o = *other.impl;
    m_id = other.m_id;
    m_state = other.m_state;
    m_parentId = other.m_parentId;
    m_parent = other.m_parent;
    m_database = other.m_database;
    m_containerTag = other.m_containerTag;
    d.memberTag = o.memberTag;
    d.links = o.links;
    d.specId = o.specId;
    d.drop_variables();
    for (const OmVariable* v : o.vars()) {
        d.vars().push_back(new OmVariable(*v));
    }
    d.objectSerialised = o.objectSerialised;
    d.createTime = o.createTime;
    d.createId = o.createId;
    d.modifyTime = o.modifyTime;
    free_notify(d.notify);
    for (const OmNotifyItem* item : o.notify) {
        d.notify.push_back(new OmNotifyItem(*item));
    }
    // A stamp of its own rather than the source's: whoever remembered the old stamp of this object
    // sees that the items were replaced.
    d.notifyStamp = ++notify_counter();
    d.alertState = o.alertState;
    d.scripts.clear();
    for (const OmDBScript* s : o.scripts) {
        d.scripts.push_back(new OmDBScript(*s));
    }
    d.children.clear();
    for (const OmDBObject* c : o.children) {
        OmObject* clone = c->clone_class();
        OmDBObject* child = dynamic_cast<OmDBObject*>(clone);
        // clone_class gives the general base type. A clone that is not a database object is freed
        // here and left out, so the copy can hold fewer children than the source.
        if (child == nullptr) {
            delete clone;
            continue;
        }
        d.children.push_back(child);
    }
}

OmDBObject::~OmDBObject()
{
    // Containers that outlive their object stop reporting to it. (Those
    // that are members of the object have left the list already.)
    if (!m_containersShared) {
        for (OmDBContainerBase* c : m_containers) {
            c->m_owner = nullptr;
        }
    }
    // The backup is a database object itself, so deleting it runs this destructor again for the
    // clone.
    delete impl->backup;
    impl->backup = nullptr;
    impl->scripts.clear();
    impl->children.clear();
    free_notify(impl->notify);
    impl->drop_variables();
}

bool OmDBObject::operator==(const OmDBObject& other) const
{
    // Compares content, not identity: ids, parent, spec id, times, notifications and alert state
    // do not count, so a copy that got another id is still equal. Order does count: the same
    // children in another order make the objects unequal.
    const Impl& d = *impl;
    const Impl& o = *other.impl;
    if (m_state != other.m_state || m_containerTag != other.m_containerTag ||
        d.memberTag != o.memberTag || d.links != o.links || d.vars().size() != o.vars().size() ||
        d.children.size() != o.children.size() || d.scripts.size() != o.scripts.size()) {
        return false;
    }
    // The sizes were found equal above, so one index is valid in both lists.
    for (int i = 0; i < d.vars().size(); ++i) {
        if (!(*d.vars()[i] == *o.vars()[i])) {
            return false;
        }
    }
    for (int i = 0; i < d.children.size(); ++i) {
        if (!(*d.children[i] == *o.children[i])) {
            return false;
        }
    }
    for (int i = 0; i < d.scripts.size(); ++i) {
        if (!(*d.scripts[i] == *o.scripts[i])) {
            return false;
        }
    }
    return true;
}

void OmDBObject::set_defaults(bool)
{
    Impl& d = *impl;
    m_id = -1;
    delete d.backup;
    d.backup = nullptr;
    m_state = E_StateNormal;
    // Kept for the report below, which is made only if the object had a parent id other than -1.
    const int old_parent = m_parentId;
    m_parentId = -1;
    m_parent = nullptr;
    m_containerTag.clear();
    d.memberTag.clear();
    m_database = nullptr;
    parent_id_changed(old_parent);
    d.links.clear();
    d.specId = -1;
    d.drop_variables();
    d.objectSerialised = false;
    d.triggerUpdateVars = false;
    d.createTime = OmDate::C_Blank;
    d.createId = -1;
    d.modifyTime = OmDate::C_Blank;
    free_notify(d.notify);
    d.notifyStamp = ++notify_counter();
    d.alertState = 0;
    d.children.clear();
    d.scripts.clear();
    register_omobject();
}

void OmDBObject::register_omobject()
{
    // Every object made registers: the name is not made anew each time.
    static const std::string name = "OmDBObject";
    register_objectname<OmDBObject>(name);
}

int OmDBObject::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDBObject>(out, from, "OmDBObject");
}

std::ostream& OmDBObject::dump(std::ostream& os, int indent) const
{
    const Impl& d = *impl;
    OmDump dump("OmDBObject", os, indent);
    dump.add("m_id", m_id);
    if (d.backup == nullptr) {
        dump.add_entry("m_backup", "NULL");
    } else {
        dump.write_heading("m_backup");
        d.backup->dump(os, indent + 1);
    }
    dump.add("m_state", m_state);
    for (int i = 0; i < m_containers.size(); ++i) {
        dump.write_heading("m_containers", i);
        m_containers[i]->dump(os, indent + 1);
    }
    dump.add("m_parentId", m_parentId);
    dump.add("m_containerTag", m_containerTag);
    dump.add("m_memberTag", d.memberTag);
    for (std::size_t i = 0; i < d.links.size(); ++i) {
        dump.add("m_link", d.links[i], static_cast<int>(i));
    }
    dump.add("m_specId", d.specId);
    for (int i = 0; i < d.vars().size(); ++i) {
        dump.add("m_variable", *d.vars()[i], i);
    }
    dump.add("m_objectSerialised", d.objectSerialised);
    dump.add("m_triggerUpdateVars", d.triggerUpdateVars);
    dump.add("m_createTime", d.createTime);
    dump.add("m_createID", d.createId);
    dump.add("m_modifyTime", d.modifyTime);
    dump.add("m_modifyLoc", d.modifyLoc);
    for (std::size_t i = 0; i < d.notify.size(); ++i) {
        std::ostringstream text;
        text << *d.notify[i];
        dump.add_entry("m_notify", text.str(), static_cast<int>(i));
    }
    dump.add("m_alertState", d.alertState);
    for (int i = 0; i < d.children.size(); ++i) {
        dump.write_heading("m_child", i);
        d.children[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < d.scripts.size(); ++i) {
        dump.write_heading("m_script", i);
        d.scripts[i]->dump(os, indent + 1);
    }
    dump.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

// --- Hooks ---------------------------------------------------------------------

std::string OmDBObject::get_container_tag() const
{
    return m_containerTag;
}

// At this level the hooks do nothing and object to nothing: adding and removing succeed, system
// values are ignored and not calculated, validation accepts the value, and a note is reported as
// not applied.
int OmDBObject::on_remove()
{
    return OmErrC_ok;
}

int OmDBObject::on_add()
{
    return OmErrC_ok;
}

void OmDBObject::set_sysvalue(const std::string&, const std::string&, const std::string&) {}

bool OmDBObject::sysval_is_calculated(const std::string&) const
{
    return false;
}

bool OmDBObject::pre_validate_value(const std::string&, const std::string&, const std::string&,
                                    std::string&) const
{
    return true;
}

void OmDBObject::trigger_update_vars()
{
    // Only a flag: nothing is recalculated at this point.
    impl->triggerUpdateVars = true;
}

bool OmDBObject::apply_note(OmDBNote&)
{
    return false;
}

void OmDBObject::mark_structure_change()
{
    // An object outside a database has nobody to tell.
    if (m_database != nullptr) {
        m_database->mark_db_structure_change(*this);
    }
}

// --- Accessors -----------------------------------------------------------------

void OmDBObject::note_stored()
{
    // The database names its own tag; every other class gives the stored
    // one. An object's class never changes, and a load stores objects of a
    // few classes in runs: the last class found plain spares the cast.
    static thread_local const std::type_info* last_plain = nullptr;
    // typeid gives the real class only once the object is fully constructed. Called from a
    // constructor, this would see the class under construction and could take a database for a
    // plain object.
    const std::type_info& type = typeid(*this);
    // Comparing addresses is enough: should one class have two type descriptions, the only cost is
    // another cast. The remembered type is per thread and needs no locking.
    if (&type == last_plain) {
        m_tagIsStored = true;
    } else if (dynamic_cast<const OmDatabase*>(this) == nullptr) {
        last_plain = &type;
        m_tagIsStored = true;
    }
}

const std::string& OmDBObject::get_member_tag() const
{
    return impl->memberTag;
}

int OmDBObject::get_specid() const
{
    return impl->specId;
}

void OmDBObject::set_specid(int id)
{
    set_value(impl->specId, id, OM_CHANGELOC, true);
}

const OmDate& OmDBObject::get_create_time() const
{
    return impl->createTime;
}

const OmDate& OmDBObject::get_modify_time() const
{
    return impl->modifyTime;
}

const std::string& OmDBObject::get_modify_loc() const
{
    return impl->modifyLoc;
}

bool OmDBObject::get_object_serialised() const
{
    return impl->objectSerialised;
}

bool OmDBObject::get_trigger_update_vars() const
{
    return impl->triggerUpdateVars;
}

// --- Edit transaction ------------------------------------------------------------

int OmDBObject::edit(int lock_id, bool created)
{
    impl->created = created;
    // The lock comes before the backup is touched, because an existing backup belongs to whoever
    // holds the lock.
    OM_PROPAGATE(lock(lock_id));
    delete impl->backup;
    impl->backup = nullptr;
    // clone_class copies the real class, so the fields of derived classes are in the backup too.
    OmObject* clone = clone_class();
    OmDBObject* backup = dynamic_cast<OmDBObject*>(clone);
    if (backup == nullptr) {
        delete clone;
        // The lock is given back, since an object locked without a backup could be neither
        // committed nor reverted: both refuse it.
        unlock();
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not duplicate this object.");
    }
    impl->backup = backup;
    return OmErrC_ok;
}

int OmDBObject::commit()
{
    if (!is_locked()) {
        return omerror(OmLockable::OmErrC_ObjectNotLocked, OMLOC, "The object %d was not locked.",
                       m_id);
    }
    // The second check catches an object that was locked directly and not through edit: there is
    // no edit to end.
    if (impl->backup == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The object %d was not backed up.", m_id);
    }
    delete impl->backup;
    impl->backup = nullptr;
    // Prompt variables count as answered only now, when the edit is accepted.
    for (OmVariable* v : impl->vars()) {
        if (v->isprompt()) {
            v->mark_initialised();
        }
    }
    OM_PROPAGATE(unlock());
    // The whole edit gets one stamp here, at its end, with the current time.
    mark_changed(OM_CHANGELOC, true);
    impl->created = false;
    return OmErrC_ok;
}

int OmDBObject::revert()
{
    if (!is_locked()) {
        return omerror(OmLockable::OmErrC_ObjectNotLocked, OMLOC, "The object %d was not locked.",
                       m_id);
    }
    if (impl->backup == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The object %d was not backed up.", m_id);
    }
    // The object keeps the id it has now. If it went from 12 to 40 during the edit, the backup
    // still carries 12, and the object is 40 again after the assignment.
    const int id = m_id;
    const int version = m_database != nullptr ? m_database->get_appfileversion() : 0;
    OM_PROPAGATE(derived_assign(*impl->backup, version));
    // The record leaves out initialised empty variables and reading it marks
    // prompts final; take the variables from the copy so a cancelled edit
    // leaves no trace in them.
    Impl& d = *impl;
    const Impl& b = *d.backup->impl;
    d.drop_variables();
    for (const OmVariable* v : b.vars()) {
        d.vars().push_back(new OmVariable(*v));
    }
    d.objectSerialised = b.objectSerialised;
    m_id = id;
    // Freed only now, because the variables above are copied out of it.
    delete d.backup;
    d.backup = nullptr;
    OM_PROPAGATE(unlock());
    return OmErrC_ok;
}

bool OmDBObject::get_created() const
{
    // The value given to edit. commit clears it but revert does not, so after a cancelled edit a
    // caller can still see that the object was newly created.
    return impl->created;
}

const OmDBObject* OmDBObject::get_backup() const
{
    return impl->backup;
}

OmDBObject* OmDBObject::edit_backup()
{
    return impl->backup;
}

// --- Change stamps -------------------------------------------------------------------

void OmDBObject::mark_changed(const std::string& location, bool now)
{
    if (now) {
        impl->modifyTime = OmDateUtils::now();
    } else {
        // Moves the previous time on by a duration of 1 instead of reading the clock, so the stamp
        // still differs from the one before.
        impl->modifyTime += OmDuration(1);
    }
    impl->modifyLoc = location;
    // Two separate records of the change: the object's own update counter, and the note to the
    // database, which an object outside a database skips.
    mark_update();
    stamp_taken();
}

void OmDBObject::stamp_taken()
{
    if (m_database != nullptr) {
        m_database->note_changed(*this);
    }
}

// --- State and identity ----------------------------------------------------------------

void OmDBObject::set_state(E_ObjectState state)
{
    // Setting the state the object already has leaves the modify time alone.
    if (m_state != static_cast<char>(state)) {
        m_state = static_cast<char>(state);
        mark_changed(OM_CHANGELOC, true);
    }
}

void OmDBObject::set_id(int id, const OmDate& create_time, bool clear_create_id)
{
    Impl& d = *impl;
    // Done before the test for an equal id, so a call with the current id and this flag still
    // forgets the creation id.
    if (clear_create_id) {
        d.createId = -1;
    }
    if (id == m_id) {
        return;
    }
    // Keeps the first real id. From -1 to 7 nothing is kept; from 7 to 40 createId becomes 7; from
    // 40 to 41 it stays 7, and get_create_id gives 7 throughout. Must run before m_id is
    // overwritten.
    if (!clear_create_id && d.createId == -1 && m_id >= 0) {
        d.createId = m_id;
    }
    m_id = id;
    d.createTime = create_time;
    mark_changed(OM_CHANGELOC, true);
}

int OmDBObject::get_create_id() const
{
    // An object that was never renumbered has no separate creation id, and its current one is
    // used.
    return impl->createId != -1 ? impl->createId : m_id;
}

OmId OmDBObject::get_ids(int sequence) const
{
    return OmId(m_id, sequence, m_database != nullptr ? m_database->get_loadid() : -1);
}

bool OmDBObject::is_ancestor_or_self(const OmDBObject* object) const
{
    // Walks upward from this object: true when the argument is this object or one of the parents
    // above it, not when it lies below. A chain that loops ends at C_MaxTreeDepth with false.
    if (object == nullptr) {
        return false;
    }
    const OmDBObject* p = this;
    for (int steps = 0; p != nullptr && steps < C_MaxTreeDepth; ++steps) {
        if (p == object) {
            return true;
        }
        p = p->m_parent;
    }
    return false;
}

int OmDBObject::set_parent(OmDBObject* parent, const std::string& container_tag,
                           const std::string& member_tag, OmDatabase* database)
{
    Impl& d = *impl;
    // The walk starts at the new parent; meeting this object on the way up means the move would
    // close a loop. If A is the parent of B, making B the parent of A finds A above B and is
    // refused before anything changes. An object as its own parent is refused the same way.
    if (parent != nullptr && parent->is_ancestor_or_self(this)) {
        return omerror(OmErrC_InvalidValue, OMLOC,
                       "An object cannot be its own ancestor (object %d, parent %d).", m_id,
                       parent->get_id());
    }
    bool changed = false;
    const int old_parent = m_parentId;
    if (parent != nullptr) {
        set_value_changed(m_parentId, parent->get_id(), changed);
        // The pointer is renewed even when the id is the same, and this does not count as a change
        // by itself.
        m_parent = parent;
        set_value_changed(m_containerTag, container_tag, changed);
        set_value_changed(d.memberTag, member_tag, changed);
    } else {
        set_value_changed(m_parentId, -1, changed);
        m_parent = nullptr;
        set_value_changed(m_containerTag, std::string(), changed);
        set_value_changed(d.memberTag, std::string(), changed);
    }
    // Set before the reports below, since they go to whatever database m_database points to.
    m_database = database;
    parent_id_changed(old_parent);
    // Setting the same parent and tags again marks neither the structure nor the object as
    // changed.
    if (changed) {
        mark_structure_change();
        mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}

void OmDBObject::set_parent_ptr(OmDBObject* parent, OmDatabase* database)
{
    // Only connects pointers: tags and modify time stay as they are, unlike in set_parent.
    m_database = database;
    if (parent == nullptr) {
        const int old_parent = m_parentId;
        m_parentId = -1;
        m_parent = nullptr;
        parent_id_changed(old_parent);
    } else {
        // The stored parent id decides: an object whose id is -1 stays without a parent even if
        // one is given. The id is not compared with that of the given parent.
        m_parent = m_parentId >= 0 ? parent : nullptr;
    }
}

int OmDBObject::remap_id(int old_id, int new_id)
{
    Impl& d = *impl;
    // The object's own id is not touched, only its references to others. With 7 becoming 40, an
    // object with parent 7 and two links to 7 changes in three places but is stamped once.
    bool changed = false;
    if (m_parentId == old_id) {
        m_parentId = new_id;
        parent_id_changed(old_id);
        changed = true;
    }
    if (d.specId == old_id) {
        d.specId = new_id;
        changed = true;
    }
    for (OmDBObjectLink& link : d.links) {
        if (link.get_id() == old_id) {
            link.set_id(new_id);
            changed = true;
        }
    }
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}

void OmDBObject::add_referenced_ids(std::vector<int>& ids) const
{
    // The same three kinds of reference that remap_id rewrites. They are appended as they stand,
    // so the list can hold duplicates and -1 for an object without parent or spec.
    ids.push_back(m_parentId);
    ids.push_back(impl->specId);
    for (const OmDBObjectLink& link : impl->links) {
        ids.push_back(link.get_id());
    }
}

void OmDBObject::parent_id_changed(int old_id)
{
    if (old_id != m_parentId) {
        // Called on the class with the database as an argument, because the pointer may be null:
        // set_defaults, for one, has already cleared it when it reports.
        OmDatabase::note_parent_change(m_database, *this, old_id);
    }
}

// --- Notifications ------------------------------------------------------------------------

namespace
{
bool same_notify(const std::vector<OmNotifyItem*>& a, const std::vector<OmNotifyItem*>& b)
{
    // Items are compared in order, so the same items in another order count as different.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The priority too: it places the item in a list.
        if (!(*a[i] == *b[i]) || a[i]->get_priority() != b[i]->get_priority()) {
            return false;
        }
    }
    return true;
}
} // namespace

int OmDBObject::add_notify(OmNotifyItem* item)
{
    if (item == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    // The object owns the item from here on and frees it; after the error above it still belongs
    // to the caller.
    impl->notify.push_back(item);
    impl->notifyStamp = ++notify_counter();
    return OmErrC_ok;
}

void OmDBObject::clear_notify()
{
    // Clearing an empty list leaves the stamp, so nobody refreshes for nothing.
    if (!impl->notify.empty()) {
        free_notify(impl->notify);
        impl->notifyStamp = ++notify_counter();
    }
}

void OmDBObject::replace_notify(std::vector<OmNotifyItem*>& items)
{
    // Equal items keep the old ones and their stamp, so repeating a check with the same outcome
    // does not look like news. The given items are freed in both cases, and the caller gets its
    // list back empty.
    if (same_notify(impl->notify, items)) {
        free_notify(items);
        return;
    }
    // After the swap the caller's list holds the old items, which the next line frees.
    impl->notify.swap(items);
    free_notify(items);
    impl->notifyStamp = ++notify_counter();
}

void OmDBObject::take_notify(OmDBObject& other)
{
    // The items left behind go with the other object, which a loaded copy
    // frees on its own thread.
    if (!same_notify(impl->notify, other.impl->notify)) {
        impl->notify.swap(other.impl->notify);
        impl->notifyStamp = ++notify_counter();
    }
    // Taken over even when the items were equal, and it has no effect on the stamp.
    impl->alertState = other.impl->alertState;
}

long OmDBObject::get_notify_stamp() const
{
    return impl->notifyStamp;
}

void OmDBObject::get_notify(OmNotifyList& list) const
{
    for (const OmNotifyItem* item : impl->notify) {
        list.add(*item);
    }
}

std::vector<OmNotifyItem> OmDBObject::get_notify(std::uint64_t first_order) const
{
    std::vector<OmNotifyItem> items;
    items.reserve(impl->notify.size());
    for (const OmNotifyItem* item : impl->notify) {
        items.push_back(*item);
        // Numbers the copies in sequence and leaves the object's own items unchanged: three items
        // from 10 on get 10, 11 and 12, and the caller can go on with 13 for the next object.
        items.back().set_order(first_order++);
    }
    return items;
}

int OmDBObject::get_nnotify() const
{
    return static_cast<int>(impl->notify.size());
}

int OmDBObject::get_alert_state() const
{
    return impl->alertState;
}

void OmDBObject::set_alert_state(int level, bool raise_only)
{
    // With raise_only a state of 2 stays 2 when 1 is given and becomes 3 when 3 is given; without
    // it the level is simply set.
    if (!raise_only || level > impl->alertState) {
        impl->alertState = level;
    }
}

// --- Containers, children, links -----------------------------------------------------------

OmDBContainerBase& OmDBObject::add_container(OmDBContainerBase& container)
{
    m_containers.push_back(&container);
    // A new container may already hold something, so the object counts as holding until its
    // containers are emptied.
    m_containersHold = true;
    if (m_containersShared) {
        return container;
    }
    // If A lists a container and B adds it too, A stops receiving reports from all its containers,
    // the container is marked shared, and B becomes shared as well. A third object that adds it
    // later is caught by m_shared, since the owner is null by then.
    if (container.m_shared || (container.m_owner != nullptr && container.m_owner != this)) {
        // Listed by two objects: neither can rely on its reports any more.
        if (container.m_owner != nullptr) {
            container.m_owner->share_containers();
        }
        container.m_shared = true;
        share_containers();
    } else {
        container.m_owner = this;
    }
    return container;
}

void OmDBObject::share_containers()
{
    // Every container listed here reports to this object (and is alive, since
    // a container leaves its object's list when it goes).
    if (!m_containersShared) {
        for (OmDBContainerBase* c : m_containers) {
            // Only containers that report to this object are released; one that reports elsewhere
            // keeps its owner.
            if (c->m_owner == this) {
                c->m_owner = nullptr;
            }
        }
    }
    m_containersShared = true;
    // Without reports the object cannot know when its containers fill up, so from here on it has
    // to assume that they hold something.
    m_containersHold = true;
}

void OmDBObject::forget_container(const OmDBContainerBase* container)
{
    m_containers.remove(container);
}

int OmDBObject::empty_containers_for(unsigned long rebuild)
{
    bool all = true;
    for (OmDBContainerBase* c : m_containers) {
        // Containers that take part in the given rebuild are left as they are. With three
        // containers and one of them in the rebuild, two are cleared and the object still counts
        // as holding.
        if (c->in_rebuild(rebuild)) {
            all = false;
        } else {
            OM_PROPAGATE(c->clear());
        }
    }
    if (all && !m_containersShared) {
        m_containersHold = false;
    }
    return OmErrC_ok;
}

OmDBContainerBase* OmDBObject::get_container(const std::string& tag) const
{
    // Objects hold a handful of containers: a scan beats a map, and from the
    // back it finds the container registered last under a tag.
    for (int i = m_containers.size() - 1; i >= 0; --i) {
        if (m_containers[i]->get_tag() == tag) {
            return m_containers[i];
        }
    }
    return nullptr;
}

int OmDBObject::clear_containers()
{
    for (OmDBContainerBase* c : m_containers) {
        OM_PROPAGATE(c->clear());
    }
    // For a shared object the flag stays set even after clearing, because a later refill would not
    // be reported to it.
    if (!m_containersShared) {
        m_containersHold = false;
    }
    return OmErrC_ok;
}

int OmDBObject::remap_container(const std::string& from, const std::string& to)
{
    // Concerns the container this object sits in, not the containers it lists itself.
    if (m_containerTag == from) {
        m_containerTag = to;
    }
    return OmErrC_ok;
}

OmDBObject* OmDBObject::get_child_by_mtag(const std::string& tag) const
{
    // Goes from the front, so when several containers have a child with this tag the one
    // registered first wins, the reverse of get_container.
    for (const OmDBContainerBase* c : m_containers) {
        if (OmDBObject* child = c->find_member_tag(tag)) {
            return child;
        }
    }
    return nullptr;
}

int OmDBObject::get_num_member_tag(const std::string& tag) const
{
    int n = 0;
    for (const OmDBContainerBase* c : m_containers) {
        n += c->get_num_member_tag(tag);
    }
    return n;
}

int OmDBObject::get_children_by_mtag(const std::string& tag, OmPtrArray<OmDBObject>& out) const
{
    // An owning array that already holds values would later delete the
    // database's objects: hand it nothing.
    OM_PROPAGATE(out.set_managed(false));
    for (const OmDBContainerBase* c : m_containers) {
        c->find_all_member_tag(tag, out);
    }
    return OmErrC_ok;
}

void OmDBObject::add_managed_child(OmDBObject* child)
{
    if (child != nullptr) {
        // Goes in at the front, where extract_managed_child takes out, so the last child added
        // comes out first: after A and then B, B is extracted before A.
        impl->children.insert(0, child);
    }
}

OmDBObject* OmDBObject::extract_managed_child()
{
    if (impl->children.empty()) {
        return nullptr;
    }
    // The child leaves the list without being deleted, and the caller has to take care of it.
    return impl->children.take(0);
}

int OmDBObject::get_nmanaged_children() const
{
    return impl->children.size();
}

const OmDBObject* OmDBObject::get_managed_child(int index) const
{
    // An index outside the list gives null instead of reading past its end.
    if (index < 0 || index >= impl->children.size()) {
        return nullptr;
    }
    return impl->children[index];
}

void OmDBObject::add_link(int id, const std::string& tag)
{
    const OmDBObjectLink link(id, tag);
    // A link equal to an existing one is dropped silently, so calling this again does no harm.
    for (const OmDBObjectLink& l : impl->links) {
        if (l == link) {
            return;
        }
    }
    impl->links.push_back(link);
}

int OmDBObject::remove_link(int id, const std::string& tag, bool warn)
{
    const OmDBObjectLink link(id, tag);
    for (auto it = impl->links.begin(); it != impl->links.end(); ++it) {
        if (*it == link) {
            // Returns right after erasing, because the erase makes the loop's iterator invalid.
            impl->links.erase(it);
            return OmErrC_ok;
        }
    }
    // A link that is not there still counts as success unless the caller asks for the warning.
    if (warn) {
        return omwarning(OmErrC_InvalidValue, OMLOC, "Could not find ID %d", id);
    }
    return OmErrC_ok;
}

std::vector<OmDBObjectLink> OmDBObject::get_links(const std::string& tag) const
{
    // Holds copies: changing them does not change the object's links.
    std::vector<OmDBObjectLink> result;
    for (const OmDBObjectLink& l : impl->links) {
        if (l.get_tag() == tag) {
            result.push_back(l);
        }
    }
    return result;
}

std::vector<int> OmDBObject::get_link_ids() const
{
    std::vector<int> ids;
    for (const OmDBObjectLink& l : impl->links) {
        // Ids come in link order and are not made unique: an object linked under two tags appears
        // twice.
        ids.push_back(l.get_id());
    }
    return ids;
}

int OmDBObject::get_nlinks() const
{
    return static_cast<int>(impl->links.size());
}
