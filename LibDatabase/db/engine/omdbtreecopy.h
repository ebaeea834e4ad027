// A deep copy of a stored object and everything below it, shared by the
// paste (which finds children through the store's index) and the clone
// (which indexes the whole store once): each says how children are found.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbobject.h"

#include <unordered_set>

// children(id, visit) calls visit(child) for the object's children from its
// last in the store to its first, and stops at the first error visit gives.
template <class Children>
int om_copy_subtree(const OmDBObject& object, OmDBObject*& copy, std::unordered_set<int>& seen,
                    const Children& children)
{
    // A damaged file can hold a loop of parent ids.
    if (!seen.insert(object.get_id()).second) {
        return omerror(OmErrC_InvalidValue, OMLOC, "Object %d is its own ancestor.",
                       object.get_id());
    }
    OmObject* made = object.clone_class();
    OmDBObject* const parent = dynamic_cast<OmDBObject*>(made);
    copy = parent;
    if (parent == nullptr) {
        delete made;
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to OmDBObject.");
    }
    const int r = children(object.get_id(), [&](const OmDBObject& child) {
        OmDBObject* child_copy = nullptr;
        const int c = om_copy_subtree(child, child_copy, seen, children);
        if (isomwarn(c)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (child_copy == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Could not extract child object.");
        }
        // Taken from the last child to the first, each in front: the copy
        // holds its children in store order.
        parent->add_managed_child(child_copy);
        return OmErrC_ok;
    });
    if (isomwarn(r)) {
        delete copy;
        copy = nullptr;
        return r;
    }
    return OmErrC_ok;
}
