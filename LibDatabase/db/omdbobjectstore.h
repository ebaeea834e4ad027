// The database's store of stored objects: owns them, keeps them in the order
// they were added (the order of the records in the file) and finds them by id
// in constant time. Lighter than a general keyed array, since every object
// has exactly one key and loads add a hundred thousand of them.
#pragma once

#include "LibCore/error/omerror.h"

#include <unordered_map>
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
    OmDBObject* operator[](int index) const { return m_list[static_cast<std::size_t>(index)]; }

    OmDBObject* get(int id) const
    {
        auto it = m_index.find(id);
        return it == m_index.end() ? nullptr : it->second;
    }

    // Appends the object and indexes it by id; the store owns it from now on.
    int add(int id, OmDBObject* object)
    {
        if (object == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        }
        m_list.push_back(object);
        m_index[id] = object;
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
        for (auto it = m_index.begin(); it != m_index.end(); ++it) {
            if (it->second == object) {
                m_index.erase(it);
                break;
            }
        }
        return object;
    }

    // Takes the object with the id out of the store without deleting it.
    OmDBObject* extract_value(int id)
    {
        auto it = m_index.find(id);
        if (it == m_index.end()) {
            return nullptr;
        }
        OmDBObject* object = it->second;
        m_index.erase(it);
        const int index = find_ptr(object, 0);
        if (index >= 0) {
            m_list.erase(m_list.begin() + index);
        }
        return object;
    }

    // Puts an object in the place and under the key of the one stored under
    // the id, and hands that one back (null, and nothing changed, when the id
    // is unknown). The hint is the old object's position when known.
    OmDBObject* replace(int id, OmDBObject* object, int hint = -1)
    {
        auto it = m_index.find(id);
        if (it == m_index.end() || object == nullptr) {
            return nullptr;
        }
        OmDBObject* old = it->second;
        int index = hint;
        if (index < 0 || index >= size() || m_list[static_cast<std::size_t>(index)] != old) {
            index = find_ptr(old, 0);
        }
        if (index >= 0) {
            m_list[static_cast<std::size_t>(index)] = object;
        }
        it->second = object;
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
        return objects;
    }

private:
    std::vector<OmDBObject*> m_list;
    std::unordered_map<int, OmDBObject*> m_index;
};
