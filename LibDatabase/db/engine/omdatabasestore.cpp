// The object store: look-ups by id and position, ids, and every operation
// that changes the set of stored objects or the tree they form.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDate/date/omdateutils.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbtreecopy.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The database is an object too but is not held in its own store, so its id is answered here. Code
// that walks only the store has to treat the database separately.
OmDBObject* OmDatabase::get_object_by_id(int id) const
{
    if (id == get_id()) {
        return const_cast<OmDatabase*>(this);
    }
    return impl->m_object.get(id);
}

OmDBObject* OmDatabase::get_object_parent(int id) const
{
    const OmDBObject* object = get_object_by_id(id);
    if (object == nullptr) {
        return nullptr;
    }
    return get_object_by_id(object->get_parent_id());
}

// Climbs the parent ids from the object. The object itself is not tested, so asking whether an id
// is its own ancestor gives false in an intact tree.
bool OmDatabase::is_ancestor(int id, int ancestor_id) const
{
    const OmDBObject* object = get_object_by_id(id);
    // A damaged file can hold a loop of parent ids: never walk further than
    // there are objects.
    for (int steps = 0; object != nullptr && steps <= impl->m_object.size(); ++steps) {
        const int parent_id = object->get_parent_id();
        // Tested before the comparison, so a negative ancestor_id never matches an object without
        // a parent. The climb ends at the database, which is the root of the tree.
        if (parent_id < 0 || object == this) {
            return false;
        }
        if (parent_id == ancestor_id) {
            return true;
        }
        object = get_object_by_id(parent_id);
    }
    return false;
}

// Returns the parent's container that the object's container tag names, which is where add_object
// lists it. An unknown object or parent gives nullptr.
OmDBContainerBase* OmDatabase::get_object_container(int id) const
{
    const OmDBObject* object = get_object_by_id(id);
    if (object == nullptr) {
        return nullptr;
    }
    const OmDBObject* parent = get_object_by_id(object->get_parent_id());
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->get_container(object->get_container_tag());
}

// Both values have to match, and the first match in the store is returned. This walks the whole
// store, while a look-up by current id asks the store directly.
OmDBObject* OmDatabase::get_object_by_createid(int create_id, const OmDate& create_time) const
{
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OmDBObject* object = impl->m_object[i];
        if (object->get_create_id() == create_id && object->get_create_time() == create_time) {
            return object;
        }
    }
    return nullptr;
}

int OmDatabase::get_nobjects() const
{
    // One more than the store holds, because index 0 stands for the database. With 3 stored
    // objects the count is 4, the valid indexes are 0 to 3, and index 3 is store position 2.
    return impl->m_object.size() + 1;
}

OmDBObject* OmDatabase::get_object_by_index(int index) const
{
    if (index == 0) {
        return const_cast<OmDatabase*>(this);
    }
    if (index < 1 || index > impl->m_object.size()) {
        return nullptr;
    }
    return impl->m_object[index - 1];
}

// Only array slots count: an object whose spec has nothing but single slots gives false.
bool OmDatabase::object_allow_children(int id) const
{
    const OmDBObject* object = get_object_by_id(id);
    const OmObjectSpec* spec =
        object != nullptr ? get_objectspec_by_id(object->get_specid()) : nullptr;
    if (spec == nullptr) {
        return false;
    }
    for (int i = 0; i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild* child = spec->get_child_by_index(i);
        if (child != nullptr && child->is_array()) {
            return true;
        }
    }
    return false;
}

int OmDatabase::next_id() const
{
    // Only a look at the counter: the id is not reserved, and the next allocate_id hands out this
    // same number.
    return impl->m_uniqueId;
}

// Reads just the head of a database file, without loading it, and returns what follows the brace
// on the first line that starts with one: "{ABC" gives "ABC". A file that cannot be read, has
// another first line or holds no such line gives an empty string.
std::string OmDatabase::first_object(const std::string& file_name)
{
    std::ifstream in(file_name);
    if (!in) {
        return std::string();
    }
    std::string line;
    if (!std::getline(in, line)) {
        return std::string();
    }
    om_elim_whitespace(line, false, true, false, true);
    if (line != C_DlmtDBIdentifier) {
        return std::string();
    }
    while (std::getline(in, line)) {
        line = om_clean_string(line, true, true, true, true);
        if (!line.empty() && line[0] == '{') {
            return line.substr(1);
        }
    }
    return std::string();
}

// Hands out the counter's value and then raises it: at 12 the object gets 12 and the counter
// stands at 13. The database is marked as changed because the counter is part of its state.
int OmDatabase::allocate_id()
{
    const int id = impl->m_uniqueId;
    ++impl->m_uniqueId;
    // Static, so the location text is built once and not for each new object.
    static const std::string location = OMLOC;
    mark_changed(location, true);
    return id;
}

// Notes that the list of children under parent has changed; nullptr means the database. The stamp
// is read after the mark, so the time of the last structure change is that of this very change.
void OmDatabase::mark_parent_structure(OmDBObject* parent)
{
    OmDBObject* target = parent != nullptr ? parent : static_cast<OmDBObject*>(this);
    static const std::string location = OMLOC;
    target->mark_changed(location, true);
    impl->m_lastStructureChange = target->get_last_update();
}

// Gives the object an id, links it under its parent, stores it, adds the children it carries, and
// only then applies the spec and runs the create trigger. If this fails, ownership depends on how
// far it came: an object found in the store under its id belongs to the store, otherwise it is
// still the caller's. Both the loop over children below and replace_object decide by that test.
int OmDatabase::add_object(OmDBObject* object, OmDBObject* parent, const std::string& container_tag,
                           const std::string& member_tag, int spec_id, const std::string& operation,
                           int id)
{
    OM_PROPAGATE(settle_rebuild());
    if (object == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The supplied object was nullptr.");
    }
    // These checks come before anything is changed, so a refused object has no new id and is in no
    // container.
    if (parent != nullptr) {
        if (container_tag.empty()) {
            return omerror(OmErrC_NullPointer, OMLOC,
                           "The container tag must be set if a parent is assigned.");
        }
        if (parent->get_id() < 0) {
            return omerror(OmErrC_NullPointer, OMLOC,
                           "The parent object of %d does not have a valid ID set (%d).",
                           object->get_id(), parent->get_id());
        }
    }
    if (id >= 0 && id != get_id() && impl->m_object.get(id) != nullptr &&
        impl->m_object.get(id) != object) {
        return omerror(OmErrC_InvalidValue, OMLOC, "The object ID %d is already in use.", id);
    }
    // A negative id asks for a fresh one. A given id is used as it stands and does not move the
    // counter; replace_object uses this to keep the old object's id.
    const int new_id = id < 0 ? allocate_id() : id;
    object->set_id(new_id, OmDateUtils::now(), true);
    if (parent == nullptr) {
        // Without a parent it still belongs here: its scripts run under this
        // database's trust.
        object->set_database_ptr(this);
        mark_parent_structure(nullptr);
    } else {
        // Without a member tag the object takes the role of the first child
        // slot of its parent's spec. Not under the database itself: there the
        // slot would make the next application of the specs retype every
        // top-level object whose spec does not derive from "Default".
        std::string member = member_tag;
        const OmObjectSpec* parent_spec =
            member.empty() && parent != this ? get_objectspec_by_id(parent->get_specid()) : nullptr;
        if (parent_spec != nullptr && parent_spec->get_nchildren() > 0) {
            member = parent_spec->get_child_by_index(0)->get_member_tag();
        }
        OM_PROPAGATE(object->set_parent(parent, container_tag, member, this));
        OmDBContainerBase* container = parent->get_container(container_tag);
        if (container == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC,
                           "The parent container tag %s could not be located.",
                           container_tag.c_str());
        }
        OM_PROPAGATE(container->add_object(object));
        // The database can keep a second container under the prefixed tag, which gathers such
        // objects whatever their parent is. It is optional, so a missing one is no error.
        OmDBContainerBase* all = get_container(C_DatabaseAllTag + container_tag);
        if (all != nullptr) {
            OM_PROPAGATE(all->add_object(object));
        }
        // The container with the empty tag, where the parent has one, lists its children
        // regardless of their own container tag.
        OmDBContainerBase* any = parent->get_container("");
        if (any != nullptr) {
            OM_PROPAGATE(any->add_object(object));
        }
        mark_parent_structure(parent);
    }
    // From here on the store holds the object. It is entered before its children are added, so
    // they find their parent in the store by its id.
    OM_PROPAGATE(impl->m_object.add(new_id, object));
    OM_PROPAGATE(object->on_add());
    while (OmDBObject* child = object->extract_managed_child()) {
        // Each child comes with its own subtree, so this recurses. The id -1 draws a new id for
        // each. The child's current spec is passed, so the test further down finds nothing to
        // apply. The empty operation leaves the journal to the outermost call: an object with two
        // children of one child each makes five adds but one operation.
        const int r = add_object(child, object, child->get_container_tag(), child->get_member_tag(),
                                 child->get_specid(), "", -1);
        if (isomwarn(r)) {
            // Once extracted, the child has no other owner. If the store did not take it, it must
            // be deleted here; if it did, deleting it would leave the store with a dangling
            // pointer.
            if (impl->m_object.get(child->get_id()) != child) {
                delete child;
            }
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    // Applying a spec can create mandatory children, which come through add_object again. It is
    // skipped for an object that already has this spec, such as a copied child put back.
    if (spec_id > 0 && object->uses_spec() && object->get_specid() != spec_id) {
        const int r = apply_objectspec_to_db(*object, spec_id, true);
        // An error ends the add, while a warning is only noted: the object is already in place and
        // stays there.
        if (isomerr(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
        }
    }
    OM_PROPAGATE(apply_active_note(*object));
    // Run after the spec is applied, so the script sees the variables and children the spec gave,
    // and before the operation is completed, so what it changes belongs to the same operation.
    OM_PROPAGATE(object->run_trigger_script(OmDBObject::C_CreateTrigger));
    if (!operation.empty()) {
        OM_PROPAGATE(complete_operation(operation));
    }
    return OmErrC_ok;
}

// Puts a new object in the place of a stored one under the same id, so references by id go on
// working. The id is looked up in the store alone, so the database itself cannot be replaced.
int OmDatabase::replace_object(int id, OmDBObject* object, const std::string& container_tag,
                               const std::string& member_tag, int spec_id,
                               const std::string& operation)
{
    if (impl->m_object.get(id) == nullptr) {
        return omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: obj != nullptr");
    }
    OmDBObject* parent = get_object_parent(id);
    // The old object leaves the store but stays alive until the new one is
    // in place and the containers are rebuilt, so no container ever points at
    // a deleted object, and a failed add can put it back.
    OmDBObject* old = impl->m_object.extract_value(id);
    int r = OmErrC_ok;
    // A failure can also arrive as an exception. It is turned into a result here so that the old
    // object is put back in that case too.
    try {
        r = add_object(object, parent, container_tag, member_tag, spec_id, "", id);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    // The new object did not reach the store, so the old one returns to its id. The containers are
    // rebuilt because the add may have listed the new object before it failed. The rejected object
    // is not deleted here.
    if (isomwarn(r) && impl->m_object.get(id) != object) {
        impl->m_object.add(id, old);
        resolve_containers();
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(resolve_containers());
    delete old;
    // The new object is in the store but a later step failed, for instance adding one of its
    // children. The replacement stands, the failure is passed on, and the operation is not
    // completed.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (!operation.empty()) {
        OM_PROPAGATE(complete_operation(operation));
    }
    return OmErrC_ok;
}

int OmDatabase::reparent(OmDBObject* object, OmDBObject* new_parent, const std::string& member_tag)
{
    if (object == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The supplied object was nullptr.");
    }
    const std::string tag = member_tag.empty() ? object->get_member_tag() : member_tag;
    OM_PROPAGATE(object->set_parent(new_parent, object->get_container_tag(), tag, this));
    // The lists are built afresh, since the object is still in those of its former parent. No
    // operation is completed here; that is left to the caller.
    OM_PROPAGATE(resolve_containers());
    return OmErrC_ok;
}

// Moves a stored object to another id and has the stored objects replace the old id in their
// references. Passing the id it already has is allowed.
int OmDatabase::change_id(OmDBObject& object, int new_id)
{
    const int old_id = object.get_id();
    // The object must be the very one the store holds under its id; a copy that carries the same
    // id is refused.
    if (impl->m_object.get(old_id) != &object) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: extObj != nullptr");
    }
    if (new_id != old_id && impl->m_object.get(new_id) != nullptr) {
        return omerror(OmErrC_InvalidValue, OMLOC, "The object ID %d is already in use.", new_id);
    }
    // The store finds objects by id, so the object is taken out under the old id before that
    // changes and put back under the new one.
    OmDBObject* taken = impl->m_object.extract_value(old_id);
    taken->set_id(new_id, taken->get_create_time(), false);
    OM_PROPAGATE(impl->m_object.add(new_id, taken));
    // Keeps the counter above the ids in use: moving an object to 50 while the counter stands at
    // 20 sets it to 51, so allocate_id cannot hand out 50 again.
    if (new_id >= impl->m_uniqueId) {
        impl->m_uniqueId = new_id + 1;
    }
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OM_PROPAGATE(impl->m_object[i]->remap_id(old_id, new_id));
    }
    return OmErrC_ok;
}

// Adds the values of one object to another, turns references to the first into references to the
// second, and deletes the first.
int OmDatabase::merge_objects(int to_id, int from_id)
{
    OmDBObject* to = get_object_by_id(to_id);
    if (to == nullptr) {
        omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: to != nullptr");
        return OmErrC_ObjectIdNotFound;
    }
    OmDBObject* from = get_object_by_id(from_id);
    if (from == nullptr) {
        omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: from != nullptr");
        return OmErrC_ObjectIdNotFound;
    }
    OM_PROPAGATE(to->append_values(*from, false, false, false));
    // An object under edit takes the values into the copy its revert goes
    // back to as well: the other object is deleted for good, and a
    // cancelled edit must not lose what it brought.
    if (OmDBObject* kept = to->edit_backup(); kept != nullptr) {
        OM_PROPAGATE(kept->append_values(*from, false, false, false));
        OM_PROPAGATE(kept->remap_id(from_id, to_id));
    }
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OM_PROPAGATE(impl->m_object[i]->remap_id(from_id, to_id));
    }
    // The database is not in its own store, so the loop above does not reach it.
    OM_PROPAGATE(remap_id(from_id, to_id));
    // Has to come last: delete_object turns references to the deleted id into -1, so those not yet
    // moved to the kept object would be lost. Its operation text also completes the whole merge as
    // one operation.
    OM_PROPAGATE(delete_object(from_id, "Merged object"));
    return OmErrC_ok;
}

namespace
{

// The children of every object in the store, found in one walk over it: a
// walk for each copied object made a copy cost its size times the store's.
// Each parent's list runs from its last child in the store to its first.
class StoreChildren
{
public:
    // Builds the lists in one pass, as chains through two arrays. With id 5 at position 0 and its
    // children at positions 1 and 2, m_last[5] ends as 2, m_prev[2] as 1 and m_prev[1] as -1. The
    // positions describe the store at this moment, so a caller that changes the store while
    // walking must check them again.
    StoreChildren(const OmDBObjectStore& store, int id_bound)
    {
        const int n = store.size();
        m_prev.assign(static_cast<std::size_t>(n), -1);
        m_last.assign(static_cast<std::size_t>(id_bound > 0 ? id_bound : 0), -1);
        for (int i = 0; i < n; ++i) {
            const OmDBObject* object = store[i];
            const int parent = object->get_parent_id();
            // An object that names itself as its parent would be its own child, and a walk down
            // the tree would not end.
            if (parent < 0 || parent == object->get_id() ||
                object->get_obj_state() == OmDBObject::E_StateDeleted) {
                continue;
            }
            int& last = slot(parent);
            m_prev[static_cast<std::size_t>(i)] = last;
            last = i;
        }
    }

    // Store position of the object's last child, or -1.
    int last(int id) const
    {
        // A negative id falls through to the map, which holds no negative keys, and so gives -1.
        if (id >= 0 && static_cast<std::size_t>(id) < m_last.size()) {
            return m_last[static_cast<std::size_t>(id)];
        }
        const auto it = m_beyond.find(id);
        return it != m_beyond.end() ? it->second : -1;
    }
    // Store position of the child before this one under the same parent, or -1.
    int prev(int position) const { return m_prev[static_cast<std::size_t>(position)]; }

private:
    int& slot(int id)
    {
        // The constructor passes no negative id; the cast would turn one into a huge number.
        if (static_cast<std::size_t>(id) < m_last.size()) {
            return m_last[static_cast<std::size_t>(id)];
        }
        // Ids beyond the counter should not occur; they are kept apart so a
        // stray large one cannot size the table.
        return m_beyond.emplace(id, -1).first->second;
    }

    // Indexed by parent id, while m_prev is indexed by store position. Both hold store positions,
    // with -1 for none.
    std::vector<int> m_last;
    std::vector<int> m_prev;
    std::unordered_map<int, int> m_beyond;
};

int clone_tree(const OmDBObjectStore& store, const StoreChildren& children,
               const OmDBObject& object, OmDBObject*& copy, std::unordered_set<int>& seen)
{
    // Hands the children to the copier from last to first and stops at the first one that fails.
    const auto walk = [&store, &children](int id, const auto& visit) {
        for (int i = children.last(id); i >= 0; i = children.prev(i)) {
            const int r = visit(*store[i]);
            if (isomwarn(r)) {
                return r;
            }
        }
        return OmErrC_ok;
    };
    return om_copy_subtree(object, copy, seen, walk);
}

} // namespace

int OmDatabase::clone_object(int id, OmDBObject*& copy) const
{
    copy = nullptr;
    if (!impl->m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       impl->m_completeFile.c_str());
    }
    const OmDBObject* object = impl->m_object.get(id);
    // An unknown id is no failure here: the result is ok and copy stays nullptr, so callers must
    // test the copy. extract_object reports the same case as an error.
    if (object == nullptr) {
        return OmErrC_ok;
    }
    const StoreChildren children(impl->m_object, impl->m_uniqueId);
    std::unordered_set<int> seen;
    return clone_tree(impl->m_object, children, *object, copy, seen);
}

// Takes an object and everything below it out of the tree and returns a detached copy that carries
// its children as managed children, the form add_object takes in again. Each original goes through
// an edit that ends with it committed in the deleted state. The copy belongs to the caller, as
// delete_object shows.
int OmDatabase::extract_object(int id, OmDBObject*& copy, bool resolve)
{
    copy = nullptr;
    if (!impl->m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       impl->m_completeFile.c_str());
    }
    if (impl->m_object.get(id) == nullptr) {
        return omerror(OmErrC_ObjectIdNotFound, OMLOC, "Could not delete - Object ID %d not found.",
                       id);
    }
    // The children of every object found once: a walk over the store for
    // each extracted object made a subtree cost its size times the store's.
    const StoreChildren children(impl->m_object, impl->m_uniqueId);
    std::unordered_set<int> seen;
    std::function<int(OmDBObject&, OmDBObject*&)> take = [&](OmDBObject& object,
                                                             OmDBObject*& out) -> int {
        // A damaged file can hold a loop of parent ids.
        if (!seen.insert(object.get_id()).second) {
            return omerror(OmErrC_InvalidValue, OMLOC, "Object %d is its own ancestor.",
                           object.get_id());
        }
        // The removal is made as an edit of the object, committed at the end of this function.
        OM_PROPAGATE(object.edit(-1, false));
        // Copied before the state is set to deleted, so the copy does not carry that state.
        OmObject* made = object.clone_class();
        out = dynamic_cast<OmDBObject*>(made);
        if (out == nullptr) {
            delete made;
            object.revert();
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: objectCopy != nullptr");
        }
        out->set_parent_ptr(nullptr, this);
        for (int i = children.last(object.get_id()); i >= 0; i = children.prev(i)) {
            // The positions were taken before the first removal, and the store may have become
            // shorter since.
            if (i >= impl->m_object.size()) {
                continue;
            }
            OmDBObject* child = impl->m_object[i];
            // Checked again: removing an earlier child may have changed it.
            if (child->get_parent_id() != object.get_id() || child == &object ||
                child->get_obj_state() == OmDBObject::E_StateDeleted) {
                continue;
            }
            OmDBObject* child_copy = nullptr;
            // Children go first: each is copied and removed while its parent is still in place.
            const int r = take(*child, child_copy);
            if (isomwarn(r) || child_copy == nullptr) {
                delete out;
                out = nullptr;
                if (isomwarn(r)) {
                    omsysinfo_append(OMLOC);
                    return omerrorvalue();
                }
                return omerror(OmErrC_NullPointer, OMLOC, "Could not extract child object.");
            }
            out->add_managed_child(child_copy);
        }
        // An object without a parent gives nullptr here, which marks the database itself.
        mark_parent_structure(get_object_by_id(object.get_parent_id()));
        OM_PROPAGATE(object.on_remove());
        object.set_state(OmDBObject::E_StateDeleted);
        OM_PROPAGATE(object.commit());
        return static_cast<int>(OmErrC_ok);
    };
    OM_PROPAGATE(take(*impl->m_object.get(id), copy));
    // Without resolve the containers are left as they were, and the caller must rebuild them
    // before they are used, as delete_object does. That spares a caller with more to change a
    // second rebuild.
    if (resolve) {
        OM_PROPAGATE(resolve_containers());
        OM_PROPAGATE(update_vars(-1, true));
    }
    return OmErrC_ok;
}

int OmDatabase::delete_object(int id, const std::string& operation)
{
    OM_PROPAGATE(settle_rebuild());
    if (!impl->m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       impl->m_completeFile.c_str());
    }
    OmDBObject* copy = nullptr;
    const int r = extract_object(id, copy, false);
    // Deletion is an extraction whose copy is thrown away. The copy is freed before the result is
    // looked at, so it does not leak when the extraction fails.
    delete copy;
    OM_PROPAGATE(r);
    OM_PROPAGATE(resolve_containers());
    for (int i = 0; i < impl->m_object.size(); ++i) {
        // References to the deleted object become -1, so none of them can come to point at another
        // object that is later given this id.
        OM_PROPAGATE(impl->m_object[i]->remap_id(id, -1));
    }
    OM_PROPAGATE(remap_id(id, -1));
    if (!operation.empty()) {
        OM_PROPAGATE(complete_operation(operation));
    }
    return OmErrC_ok;
}

// A negative root_id updates every stored object. Otherwise only those below the root are updated,
// not the root itself, because is_ancestor does not count an object as its own ancestor.
int OmDatabase::update_vars(int root_id, bool recalc)
{
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OmDBObject* object = impl->m_object[i];
        if (root_id < 0 || is_ancestor(object->get_id(), root_id)) {
            OM_PROPAGATE(object->update_vars());
        }
    }
    // Done once after the loop, so the calculation sees the variables of all objects brought up to
    // date.
    if (recalc) {
        OM_PROPAGATE(recalculate(E_RecalcChanges));
    }
    return OmErrC_ok;
}

// Ends a user-level operation by writing what has changed since the last partial write under the
// given label. The changed objects are gathered here and reach save_partial through m_changed. A
// read-only database writes nothing and reports ok.
int OmDatabase::complete_operation(const std::string& operation)
{
    OM_PROPAGATE(settle_rebuild());
    if (!impl->m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       impl->m_completeFile.c_str());
    }
    if (impl->m_readOnly) {
        return OmErrC_ok;
    }
    const long since = impl->m_lastPartialWrite;
    const long now = OmUpdateCounter::get_counter(false);
    if (impl->m_completeFile.empty()) {
        // No journal: no block will ask for the stamps noted so far. A block
        // after the database takes a name finds them short and looks at
        // every object.
        std::lock_guard<std::mutex> lock(impl->m_notedMutex);
        // Only stamps up to now are dropped: with now at 40, those of 38 and 40 go and one of 41
        // stays for the next call. The lock is needed because the list is shared.
        impl->m_noted.erase(
            std::remove_if(impl->m_noted.begin(), impl->m_noted.end(),
                           [now](const std::pair<long, int>& n) { return n.first <= now; }),
            impl->m_noted.end());
        return OmErrC_ok;
    }
    std::vector<OmDBObject*> changed;
    if (now > since && !noted_changes(since, now, changed)) {
        // A stamp was drawn elsewhere (an object outside the store, another
        // database): look at every object.
        for (int i = 0; i < impl->m_object.size(); ++i) {
            if (impl->m_object[i]->has_changed_since(since)) {
                changed.push_back(impl->m_object[i]);
            }
        }
    }
    // The database is asked separately as it is not among the stored objects. It can be the only
    // thing changed, for instance when allocate_id has raised the counter.
    if (changed.empty() && !has_changed_since(since)) {
        return OmErrC_ok;
    }
    // This points at a local vector, so it has to be reset on both ways out, after an exception as
    // well as after a normal return. Otherwise it would dangle once this function ends.
    impl->m_changed = &changed;
    impl->m_changedSince = since;
    int r = OmErrC_ok;
    try {
        r = save_partial(operation);
    } catch (const OmErrDetails&) {
        impl->m_changed = nullptr;
        OM_RETHROW();
    }
    impl->m_changed = nullptr;
    OM_PROPAGATE(r);
    return OmErrC_ok;
}
