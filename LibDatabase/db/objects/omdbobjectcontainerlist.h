// The containers a stored object files its children in. Most objects have
// none and the rest one or two: those stay inside the object, so a rebuild
// of the containers reads them without a trip to the heap.
#pragma once

#include <algorithm>

class OmDBContainerBase;

class OmDBObjectContainerList
{
public:
    OmDBObjectContainerList() = default;
    // The containers are members of the object that lists them: a copy of
    // the object registers its own.
    OmDBObjectContainerList(const OmDBObjectContainerList&) = delete;
    OmDBObjectContainerList& operator=(const OmDBObjectContainerList&) = delete;
    ~OmDBObjectContainerList()
    {
        if (on_heap()) {
            delete[] m_heap;
        }
    }

    int size() const { return m_size; }
    OmDBContainerBase* const* begin() const { return on_heap() ? m_heap : m_inline; }
    OmDBContainerBase* const* end() const { return begin() + m_size; }
    OmDBContainerBase* operator[](int index) const { return begin()[index]; }

    void push_back(OmDBContainerBase* container)
    {
        if (m_size == m_capacity) {
            grow();
        }
        (on_heap() ? m_heap : m_inline)[m_size++] = container;
    }
    // Drops every entry of the container, keeping the order of the rest.
    void remove(const OmDBContainerBase* container)
    {
        OmDBContainerBase** first = on_heap() ? m_heap : m_inline;
        m_size = static_cast<int>(std::remove(first, first + m_size, container) - first);
    }

private:
    static constexpr int C_Inline = 2;

    bool on_heap() const { return m_capacity > C_Inline; }
    void grow()
    {
        const int capacity = m_capacity * 2;
        auto** block = new OmDBContainerBase*[static_cast<unsigned>(capacity)];
        std::copy(begin(), end(), block);
        if (on_heap()) {
            delete[] m_heap;
        }
        m_heap = block;
        m_capacity = capacity;
    }

    int m_size = 0;
    int m_capacity = C_Inline;
    union {
        OmDBContainerBase* m_inline[C_Inline] = {};
        OmDBContainerBase** m_heap;
    };
};
