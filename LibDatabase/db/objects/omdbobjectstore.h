// The database's store of stored objects: owns them, keeps them in the order
// they were added (the order of the records in the file) and finds them by id
// in constant time. Lighter than a general keyed array, since every object
// has exactly one key and loads add a hundred thousand of them.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "omdbobject.h"
#include "omdbobjectidindex.h"
#include "omdbstorechildren.h"

#include <cstddef>
#include <vector>

class OmDBObject;

class OmDBObjectStore
{
public:
    OmDBObjectStore() = default;
    OmDBObjectStore(const OmDBObjectStore&) = delete;
    OmDBObjectStore& operator=(const OmDBObjectStore&) = delete;
    ~OmDBObjectStore() { clear(); }

    int size() const { return static_cast<int>(m_list.size()); }
    // Walks over the store by position (rebuilds, saves, queries) visit
    // objects that lie far apart in memory: ask for an object a few places
    // ahead to be brought in while this one is used.
    OmDBObject* operator[](int index) const
    {
        const auto at = static_cast<std::size_t>(index);
        if (at + C_Ahead < m_list.size()) {
            om_prefetch_lines(m_list[at + C_Ahead], C_ObjectLines);
        }
        // The object half way there was asked for before and is in by now:
        // its record part, which lies elsewhere, is asked for too.
        if (at + C_Ahead / 2 < m_list.size()) {
            m_list[at + C_Ahead / 2]->prefetch_record();
        }
        return m_list[at];
    }

    // The objects in store order, for walks that bring in only the parts
    // of each object they read.
    OmDBObject* const* objects() const { return m_list.data(); }

    OmDBObject* get(int id) const { return m_index.get(id); }

    // Room for this many objects, so a load adds them without regrowing.
    void reserve(int count)
    {
        if (count > 0) {
            m_list.reserve(static_cast<std::size_t>(count));
            m_index.reserve(static_cast<std::size_t>(count));
        }
    }

    // Appends the object and indexes it by id; the store owns it from now on.
    int add(int id, OmDBObject* object)
    {
        if (object == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        }
        object->note_stored();
        m_list.push_back(object);
        m_index.set(id, object);
        m_children.appended(m_list);
        return OmErrC_ok;
    }

    int find_ptr(const OmDBObject* object, int start) const
    {
        for (std::size_t i = static_cast<std::size_t>(start < 0 ? 0 : start); i < m_list.size();
             ++i) {
            if (m_list[i] == object) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Takes the object at the position out of the store without deleting it.
    OmDBObject* extract(int index)
    {
        if (index < 0 || index >= size()) {
            return nullptr;
        }
        OmDBObject* object = m_list[static_cast<std::size_t>(index)];
        m_list.erase(m_list.begin() + index);
        m_children.drop();
        erase_from_index(object);
        return object;
    }

    // Takes the object with the id out of the store without deleting it.
    OmDBObject* extract_value(int id)
    {
        OmDBObject* object = m_index.get(id);
        if (object == nullptr) {
            return nullptr;
        }
        m_index.erase(id);
        const int index = find_ptr(object, 0);
        if (index >= 0) {
            m_list.erase(m_list.begin() + index);
        }
        m_children.drop();
        return object;
    }

    // Puts an object in the place and under the key of the one stored under
    // the id, and hands that one back (null, and nothing changed, when the id
    // is unknown). The hint is the old object's position when known.
    OmDBObject* replace(int id, OmDBObject* object, int hint = -1)
    {
        OmDBObject* old = m_index.get(id);
        if (old == nullptr || object == nullptr) {
            return nullptr;
        }
        object->note_stored();
        int index = hint;
        if (index < 0 || index >= size() || m_list[static_cast<std::size_t>(index)] != old) {
            index = find_ptr(old, 0);
        }
        if (index >= 0) {
            m_list[static_cast<std::size_t>(index)] = object;
        }
        m_index.set(id, object);
        m_children.drop();
        return old;
    }

    void clear();
    // Hands every object to the caller, in store order, and leaves the store
    // empty without deleting them.
    std::vector<OmDBObject*> release_all()
    {
        std::vector<OmDBObject*> objects;
        objects.swap(m_list);
        m_index.clear();
        m_children.drop();
        return objects;
    }

    // The objects whose parent id is the id, in store order; deleted ones
    // and one that names itself as its parent left out. Finds them without
    // a walk over the store, except the first time and after the store was
    // reordered or a parent changed unseen.
    void children_of(int id, std::vector<OmDBObject*>& out) const;
    // Called when an object of the store's database took a new parent id.
    void note_parent_change(const OmDBObject& object, int old_parent) const
    {
        m_children.note(&object, old_parent);
    }
    // Called when an object of no database took a new parent id.
    static void count_unreported_parent_change() { OmDBStoreChildren::count_unreported(); }

private:
    static constexpr std::size_t C_Ahead = 6;
    // Lines asked for of each object: all of the base's fields and the first
    // of a derived class's.
    static constexpr std::size_t C_ObjectLines = 4;
    static_assert(sizeof(OmDBObject) <= C_ObjectLines * C_CacheLine,
                  "the read-ahead of the object store no longer covers OmDBObject");

    // Looks under the object's own id first; an object renumbered since it
    // was filed is found by a walk through the index.
    void erase_from_index(const OmDBObject* object);

    std::vector<OmDBObject*> m_list;
    OmDBObjectIdIndex m_index;
    // Kept up to date on the side; questions only read the store.
    mutable OmDBStoreChildren m_children;
    mutable std::vector<int> m_positions;
};
