// Copying and moving objects for a paste: one paste touches a few objects,
// so it finds their children through the store's index and files again only
// the containers of the parents involved, never the whole tree.
#include "LibCore/error/omerror.h"
#include "omchangedids.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbtreecopy.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

int copy_tree(const OmDBObjectStore& store, const OmDBObject& object, OmDBObject*& copy,
              std::unordered_set<int>& seen)
{
    const auto children = [&store](int id, const auto& visit) {
        std::vector<OmDBObject*> found;
        store.children_of(id, found);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const int r = visit(**it);
            if (isomwarn(r)) {
                return r;
            }
        }
        return OmErrC_ok;
    };
    return om_copy_subtree(object, copy, seen, children);
}

// Lists in the container what a rebuild of the whole tree would: the
// parent's children in store order, each once for its own container and once
// for the parent's untagged one.
int refill(const OmDBObject& parent, OmDBContainerBase& container,
           const std::vector<OmDBObject*>& children)
{
    OM_PROPAGATE(container.clear());
    const bool any = parent.get_container("") == &container;
    for (OmDBObject* child : children) {
        if (parent.get_container(child->get_container_tag()) == &container) {
            OM_PROPAGATE(container.add_object(child));
        }
        if (any) {
            OM_PROPAGATE(container.add_object(child));
        }
    }
    return OmErrC_ok;
}

} // namespace

int OmDatabase::copy_object_tree(int id, OmDBObject*& copy) const
{
    copy = nullptr;
    if (!impl->m_isLoaded) {
        return omerror(OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       impl->m_completeFile.c_str());
    }
    const OmDBObject* object = impl->m_object.get(id);
    if (object == nullptr) {
        return OmErrC_ok;
    }
    std::unordered_set<int> seen;
    return copy_tree(impl->m_object, *object, copy, seen);
}

int OmDatabase::move_object(OmDBObject* object, OmDBObject* new_parent,
                            const std::string& member_tag)
{
    if (object == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The supplied object was nullptr.");
    }
    Impl& d = *impl;
    const int old_id = object->get_parent_id();
    OmDBObject* old_parent = old_id >= 0 ? get_object_by_id(old_id) : nullptr;
    const std::string tag = member_tag.empty() ? object->get_member_tag() : member_tag;
    OM_PROPAGATE(object->set_parent(new_parent, object->get_container_tag(), tag, this));

    // The object keeps its container tag and its place in the store, so the
    // database's list of every object of that tag stays as it is; only the
    // two parents' containers of that tag and their untagged ones change.
    // Anything out of the ordinary takes the rebuild of the whole tree.
    bool local = !d.m_deferResolve && object->get_obj_state() != E_StateDeleted &&
                 (old_id < 0 || old_parent != nullptr) &&
                 (new_parent == nullptr || get_object_by_id(new_parent->get_id()) == new_parent);
    std::vector<std::pair<OmDBObject*, OmDBContainerBase*>> touched;
    for (OmDBObject* parent : {old_parent, new_parent != old_parent ? new_parent : nullptr}) {
        if (!local || parent == nullptr) {
            continue;
        }
        for (const std::string& container_tag : {object->get_container_tag(), std::string()}) {
            OmDBContainerBase* container = parent->get_container(container_tag);
            if (container == nullptr) {
                continue;
            }
            // The database's own containers under the prefix of the lists of
            // all objects of a tag also take objects from elsewhere.
            if (parent == this &&
                container->get_tag().compare(0, C_DatabaseAllTag.size(), C_DatabaseAllTag) == 0) {
                local = false;
                break;
            }
            bool seen = false;
            for (const auto& t : touched) {
                seen = seen || t.second == container;
            }
            if (!seen) {
                touched.emplace_back(parent, container);
            }
        }
    }
    int r = OmErrC_ok;
    if (local) {
        std::vector<OmDBObject*> children;
        const OmDBObject* listed = nullptr;
        for (const auto& t : touched) {
            if (t.first != listed) {
                d.m_object.children_of(t.first->get_id(), children);
                listed = t.first;
            }
            r = refill(*t.first, *t.second, children);
            if (isomwarn(r)) {
                break;
            }
        }
    }
    if (!local || isomwarn(r)) {
        OM_PROPAGATE(resolve_containers());
        return OmErrC_ok;
    }
    OM_PROPAGATE(containers_resolved());
    return OmErrC_ok;
}

void OmDatabase::note_parent_change(OmDatabase* database, const OmDBObject& object, int old_parent)
{
    if (database == nullptr) {
        OmDBObjectStore::count_unreported_parent_change();
        return;
    }
    database->impl->m_object.note_parent_change(object, old_parent);
    OmChangedIds::note(*database, object.get_id());
    OmChangedIds::note(*database, old_parent);
}
