// Owning array of object pointers: when it owns its elements it deletes them
// on clear, removal, replacement and destruction. Misuse is reported through
// the error model (severity 3).
#pragma once

#include "LibCore/error/omerror.h"

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace omptrarray_detail
{
template <class T, class = void> struct has_clone_class : std::false_type {
};
template <class T>
struct has_clone_class<T, std::void_t<decltype(std::declval<const T&>().clone_class())>>
    : std::true_type {
};

// A copy of the element as its own class: stored objects of a derived class
// are cloned through their class, since a plain copy would keep only the base.
template <class T> T* copy_element(const T& e)
{
    if constexpr (has_clone_class<T>::value && std::is_polymorphic<T>::value) {
        if (typeid(e) != typeid(T)) {
            auto* raw = e.clone_class();
            if (T* copy = dynamic_cast<T*>(raw)) {
                return copy;
            }
            delete raw;
        }
    }
    return new T(e);
}
} // namespace omptrarray_detail

template <class T> class OmPtrArray
{
public:
    // Nonzero when a belongs after b.
    using CompareFn = int (*)(T& a, T& b);

    explicit OmPtrArray(bool manage = true) : m_manage(manage) {}
    OmPtrArray(const OmPtrArray& other, bool manage) : m_manage(manage) { take_copies(other); }
    OmPtrArray(const OmPtrArray& other) : m_manage(other.m_manage) { take_copies(other); }
    OmPtrArray& operator=(const OmPtrArray& other)
    {
        if (this != &other) {
            clear();
            take_copies(other);
        }
        return *this;
    }
    ~OmPtrArray() { clear(); }

    bool is_managed() const { return m_manage; }
    int set_managed(bool manage)
    {
        if (!m_elements.empty()) {
            return omerror(OmErrC_ArrayFull, OMLOC, "The array already contains values.");
        }
        m_manage = manage;
        return OmErrC_ok;
    }

    void clear()
    {
        if (m_manage) {
            for (T* e : m_elements) {
                delete e;
            }
        }
        m_elements.clear();
    }

    int size() const { return static_cast<int>(m_elements.size()); }
    int count() const { return size(); }
    bool empty() const { return m_elements.empty(); }
    T* operator[](int index) const { return m_elements[static_cast<std::size_t>(index)]; }
    T* at(int index) const { return m_elements[static_cast<std::size_t>(index)]; }
    T* back() const { return m_elements.back(); }
    typename std::vector<T*>::const_iterator begin() const { return m_elements.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_elements.end(); }
    void reserve(int n) { m_elements.reserve(static_cast<std::size_t>(n)); }

    int push_back(T* element)
    {
        if (element == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        }
        m_elements.push_back(element);
        return OmErrC_ok;
    }
    OmPtrArray& operator+=(T* element)
    {
        push_back(element);
        return *this;
    }
    // Moves every element of the other array to the end of this one.
    OmPtrArray& operator+=(OmPtrArray&& other) { return take_all(other); }
    OmPtrArray& take_all(OmPtrArray& other)
    {
        if (&other == this) {
            return *this; // moving onto itself would drop every element
        }
        m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
        other.m_elements.clear();
        return *this;
    }

    int insert(int index, T* element)
    {
        OM_PROPAGATE(check_bounds(index, 1));
        if (element == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        }
        m_elements.insert(m_elements.begin() + index, element);
        return OmErrC_ok;
    }

    int remove(int index)
    {
        OM_PROPAGATE(check_bounds(index, 0));
        T* e = m_elements[static_cast<std::size_t>(index)];
        m_elements.erase(m_elements.begin() + index);
        if (m_manage) {
            delete e;
        }
        return OmErrC_ok;
    }

    // Takes the element out without deleting it; the caller owns it then.
    T* take(int index)
    {
        if (isomwarn(check_bounds(index, 0))) {
            return nullptr;
        }
        T* e = m_elements[static_cast<std::size_t>(index)];
        m_elements.erase(m_elements.begin() + index);
        return e;
    }

    // Replaces the element at the index, deleting the old one when owning.
    int set(int index, T* element)
    {
        OM_PROPAGATE(check_bounds(index, 0));
        T*& slot = m_elements[static_cast<std::size_t>(index)];
        if (m_manage && slot != element) {
            delete slot;
        }
        slot = element;
        return OmErrC_ok;
    }

    int remove_ptr(T* element)
    {
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i] == element) {
                m_elements.erase(m_elements.begin() + static_cast<long>(i));
                if (m_manage) {
                    delete element;
                }
                return OmErrC_ok;
            }
        }
        return omerror(OmErrC_ArrayBounds, OMLOC, "Could not locate pointer in array to remove.");
    }

    int find_ptr(const T* element, int start = 0) const
    {
        if (m_elements.empty()) {
            return -1;
        }
        if (isomwarn(check_bounds(start, 0))) {
            return -1;
        }
        for (std::size_t i = static_cast<std::size_t>(start); i < m_elements.size(); ++i) {
            if (m_elements[i] == element) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    int find(const T& value, int start = 0) const
    {
        if (start < 0 || start >= size()) {
            return -1;
        }
        for (std::size_t i = static_cast<std::size_t>(start); i < m_elements.size(); ++i) {
            if (m_elements[i] != nullptr && *m_elements[i] == value) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool operator==(const OmPtrArray& other) const
    {
        if (m_elements.size() != other.m_elements.size()) {
            return false;
        }
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            const T* a = m_elements[i];
            const T* b = other.m_elements[i];
            if (a == b) {
                continue;
            }
            if (a == nullptr || b == nullptr || !(*a == *b)) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const OmPtrArray& other) const { return !(*this == other); }

    // Binary insertion sort from lo to hi inclusive (hi < 0: to the end), in
    // ascending order of compare. Elements that compare equal end in the
    // reverse of their earlier order; callers rely on that exact order.
    int sort(CompareFn compare, int lo = 0, int hi = -1)
    {
        const int n = size();
        if (n < 2) {
            return OmErrC_ok;
        }
        OM_PROPAGATE(check_bounds(lo, 0));
        if (compare == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Null function pointer");
        }
        const int last = (hi < 0 || hi >= n) ? n - 1 : hi;
        if (last <= lo) {
            return OmErrC_ok;
        }
        for (int i = last - 1; i >= lo; --i) {
            T* x = m_elements[static_cast<std::size_t>(i)];
            int low = i + 1;
            int high = last + 1;
            int place = -1;
            for (;;) {
                const int mid = (low + high) / 2;
                if (compare(*m_elements[static_cast<std::size_t>(mid)], *x) != 0) {
                    if (low >= mid) {
                        break; // x stays at i
                    }
                    high = mid;
                } else {
                    if (high - mid <= 1) {
                        place = mid;
                        break;
                    }
                    low = mid;
                }
            }
            if (place < 0) {
                continue;
            }
            for (int k = i; k < place; ++k) {
                m_elements[static_cast<std::size_t>(k)] =
                    m_elements[static_cast<std::size_t>(k + 1)];
            }
            m_elements[static_cast<std::size_t>(place)] = x;
        }
        return OmErrC_ok;
    }

    int reverse(int lo = 0, int hi = -1)
    {
        const int n = size();
        if (n < 2) {
            return OmErrC_ok;
        }
        OM_PROPAGATE(check_bounds(lo, 0));
        if (hi < 0 || hi >= n) {
            hi = n - 1;
        }
        while (lo < hi) {
            std::swap(m_elements[static_cast<std::size_t>(lo)],
                      m_elements[static_cast<std::size_t>(hi)]);
            ++lo;
            --hi;
        }
        return OmErrC_ok;
    }

    int check_bounds(int index, int extra) const
    {
        if (index >= 0 && index < size() + extra) {
            return OmErrC_ok;
        }
        return omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", index,
                       size());
    }

    const std::vector<T*>& elements() const { return m_elements; }

private:
    void take_copies(const OmPtrArray& other)
    {
        m_elements.reserve(other.m_elements.size());
        for (T* e : other.m_elements) {
            if (e == nullptr) {
                m_elements.push_back(nullptr);
            } else {
                m_elements.push_back(m_manage ? omptrarray_detail::copy_element(*e) : e);
            }
        }
    }

    std::vector<T*> m_elements;
    bool m_manage = true;
};
