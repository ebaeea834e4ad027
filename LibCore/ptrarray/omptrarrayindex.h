// Owning pointer array with an ordered index from a key to its elements, for
// objects looked up by id or name.
#pragma once

#include "omptrarray.h"

#include <map>
#include <set>
#include <unordered_map>

template <class T, class K> class OmPtrArrayIndex : public OmPtrArray<T>
{
public:
    explicit OmPtrArrayIndex(bool manage = true) : OmPtrArray<T>(manage) {}
    OmPtrArrayIndex(const OmPtrArrayIndex& other) : OmPtrArray<T>(other.is_managed())
    {
        *this = other;
    }
    OmPtrArrayIndex& operator=(const OmPtrArrayIndex& other)
    {
        if (this == &other) {
            return *this;
        }
        clear();
        OmPtrArray<T>::operator=(other);
        std::unordered_map<const T*, int> position;
        for (int i = 0; i < other.size(); ++i) {
            position.emplace(other[i], i);
        }
        for (const auto& entry : other.m_index) {
            auto it = position.find(entry.second);
            if (it == position.end()) {
                omerror(OmErrC_MapCorrupt, OMLOC, "Corrupt map.");
                return *this;
            }
            enter(entry.first, (*this)[it->second]);
        }
        return *this;
    }

    void set_defaults() { clear(); }
    void clear()
    {
        m_index.clear();
        m_keys.clear();
        OmPtrArray<T>::clear();
    }

    // Appends the element and indexes it under the key; an element already
    // indexed under the key is replaced in the index only.
    int add(const K& key, T* element)
    {
        OM_PROPAGATE(OmPtrArray<T>::push_back(element));
        enter(key, element);
        return OmErrC_ok;
    }

    // Indexes an element of the array under a key.
    void set_key(const K& key, T* element) { enter(key, element); }

    T* get(const K& key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_index.find(key) != m_index.end(); }

    // The key of the element at the index; a default key when it is not indexed.
    K tag(int index) const
    {
        if (index < 0 || index >= this->size()) {
            return K();
        }
        auto it = m_keys.find((*this)[index]);
        return it == m_keys.end() ? K() : *it->second.begin();
    }

    T* extract(int index)
    {
        if (index < 0 || index >= this->size()) {
            omerror(OmErrC_ArrayBounds, OMLOC, "Index %d out of bounds.", index);
            return nullptr;
        }
        T* element = this->take(index);
        forget(element);
        return element;
    }

    T* extract_value(const K& key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            omerror(OmErrC_ArrayBounds, OMLOC, "Value not found.");
            return nullptr;
        }
        T* element = it->second;
        const int index = this->find_ptr(element, 0);
        forget(element);
        if (index >= 0) {
            this->take(index);
        }
        return element;
    }

    int remove_value(const K& key)
    {
        T* element = extract_value(key);
        if (element == nullptr) {
            return omerrorvalue();
        }
        if (this->is_managed()) {
            delete element;
        }
        return OmErrC_ok;
    }

    // Replaces the element at the index; the key of the old element then
    // names the new one (an old element that was not indexed changes no key).
    int replace(int index, T* element)
    {
        OM_PROPAGATE(this->check_bounds(index, 0));
        T* old = (*this)[index];
        auto it = m_keys.find(old);
        if (it != m_keys.end() && old != element) {
            const std::set<K> keys = it->second;
            m_keys.erase(it);
            for (const K& key : keys) {
                enter(key, element);
            }
        }
        return OmPtrArray<T>::set(index, element);
    }

    // The array's own removals and replacement, hidden here so that no key
    // is left naming an element that left the array (and may be deleted).
    int remove(int index)
    {
        OM_PROPAGATE(this->check_bounds(index, 0));
        leaving(index);
        return OmPtrArray<T>::remove(index);
    }
    T* take(int index)
    {
        if (isomwarn(this->check_bounds(index, 0))) {
            return nullptr;
        }
        leaving(index);
        return OmPtrArray<T>::take(index);
    }
    int remove_ptr(T* element)
    {
        const int index = element == nullptr || this->empty() ? -1 : this->find_ptr(element, 0);
        if (index < 0) {
            return OmPtrArray<T>::remove_ptr(element);
        }
        return remove(index);
    }
    // The old element's keys go with it; replace() hands them to the new one.
    int set(int index, T* element)
    {
        OM_PROPAGATE(this->check_bounds(index, 0));
        if ((*this)[index] != element) {
            leaving(index);
        }
        return OmPtrArray<T>::set(index, element);
    }

    const std::map<K, T*>& index() const { return m_index; }

private:
    void enter(const K& key, T* element)
    {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            auto old = m_keys.find(it->second);
            if (old != m_keys.end()) {
                old->second.erase(key);
                if (old->second.empty()) {
                    m_keys.erase(old);
                }
            }
        }
        m_index[key] = element;
        m_keys[element].insert(key);
    }
    // The element at the index is about to leave the array: its keys go
    // unless it is held at another index too.
    void leaving(int index)
    {
        T* element = (*this)[index];
        const int again = this->find_ptr(element, 0);
        if (again == index &&
            (index + 1 >= this->size() || this->find_ptr(element, index + 1) < 0)) {
            forget(element);
        }
    }
    // Drops every key of an element that leaves the array, so no key is left
    // naming it (it may be deleted next).
    void forget(T* element)
    {
        auto it = m_keys.find(element);
        if (it != m_keys.end()) {
            for (const K& key : it->second) {
                m_index.erase(key);
            }
            m_keys.erase(it);
        }
    }

    std::map<K, T*> m_index;
    // The keys of each indexed element; an element may be indexed under several.
    std::unordered_map<const T*, std::set<K>> m_keys;
};
