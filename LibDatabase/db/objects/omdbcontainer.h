// A typed, non-owning list of stored objects of one class under a container
// tag, in the order the database filed them, with an index by object id.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "omdbcontainerbase.h"
#include "omdbobject.h"

#include <cstddef>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <vector>

template <class T> class OmDBContainer : public OmDBContainerBase
{
public:
    explicit OmDBContainer(const std::string& tag = std::string()) : OmDBContainerBase(tag) {}
    // Copies list the same objects; they still belong to the database.
    OmDBContainer(const OmDBContainer& other) = default;
    OmDBContainer& operator=(const OmDBContainer& other) = default;
    ~OmDBContainer() override = default;

    bool operator==(const OmDBContainer& other) const
    {
        if (!OmDBContainerBase::operator==(other) || m_object.size() != other.m_object.size()) {
            return false;
        }
        for (std::size_t i = 0; i < m_object.size(); ++i) {
            if (!(*m_object[i] == *other.m_object[i])) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const OmDBContainer& other) const { return !(*this == other); }

    std::ostream& dump(std::ostream& os, int indent) const override
    {
        OmDump d("OmDBContainer", os, indent);
        for (std::size_t i = 0; i < m_object.size(); ++i) {
            std::ostringstream text;
            text << m_object[i]->get_id() << "=" << *m_object[i];
            d.add_entry("m_object", text.str(), static_cast<int>(i));
        }
        d.write_heading("Base Class");
        return OmDBContainerBase::dump(os, indent + 1);
    }

    int add_object(OmDBObject* object) override
    {
        if (!file_object(object)) {
            return omerror(OmErrC_DynamicCast, OMLOC,
                           "Could not cast object ID %d to OmDBObject. The container \"%s\" holds "
                           "objects of another class.",
                           object != nullptr ? object->get_id() : -1, get_tag().c_str());
        }
        return OmErrC_ok;
    }
    bool file_object(OmDBObject* object) override
    {
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            return false;
        }
        m_object.push_back(typed);
        m_indexed = false;
        note_filled();
        return true;
    }
    // Keeps the list's memory: the database empties and refills every
    // container on each rebuild.
    int clear() override
    {
        // What a rebuild reads here follows the base's fields, where the
        // base asks for it (see OmDBContainerBase::prefetch).
        OM_ASSERT_LAYOUT(offsetof(OmDBContainer, m_object) == sizeof(OmDBContainerBase) &&
                             offsetof(OmDBContainer, m_byIdFilled) <
                                 sizeof(OmDBContainerBase) + C_DerivedHead,
                         "the list and flags of OmDBContainer moved from the base's read-ahead");
        // The refill writes that memory next, as the rebuild reaches the
        // children: its start is asked for now, for writing, so a large
        // rebuild does not wait for it at the first child.
        if (!m_object.empty()) {
            om_prefetch_for_write(m_object.data());
        }
        // An empty container is left unwritten, and its index unread: every
        // rebuild empties every container, and most are empty.
        m_object.clear();
        if (m_byIdFilled) {
            m_byId.clear();
            m_byIdFilled = false;
        }
        if (m_indexed) {
            m_indexed = false;
        }
        return OmErrC_ok;
    }
    OmDBObject* find_member_tag(const std::string& tag) const override
    {
        for (T* o : m_object) {
            if (o->get_member_tag() == tag) {
                return o;
            }
        }
        return nullptr;
    }
    void find_all_member_tag(const std::string& tag, OmPtrArray<OmDBObject>& out) const override
    {
        for (T* o : m_object) {
            if (o->get_member_tag() == tag) {
                out.push_back(o);
            }
        }
    }
    int get_num_member_tag(const std::string& tag) const override
    {
        int n = 0;
        for (const T* o : m_object) {
            if (o->get_member_tag() == tag) {
                ++n;
            }
        }
        return n;
    }
    void append_all(std::vector<OmDBObject*>& out) const override
    {
        out.insert(out.end(), m_object.begin(), m_object.end());
    }

    int size() const { return static_cast<int>(m_object.size()); }
    T* get(int index) const
    {
        return index >= 0 && index < size() ? m_object[static_cast<std::size_t>(index)] : nullptr;
    }
    // With two objects of one id, the one added last.
    T* get_by_id(int id) const
    {
        if (!m_indexed) {
            m_byId.clear();
            for (T* o : m_object) {
                m_byId[o->get_id()] = o;
            }
            m_indexed = true;
            m_byIdFilled = !m_byId.empty();
        }
        auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    }
    const std::vector<T*>& get_objects() const { return m_object; }

private:
    // Filing happens far more often than look-ups by id, so the id index is
    // built when first asked for.
    std::vector<T*> m_object;
    mutable bool m_indexed = false;
    mutable bool m_byIdFilled = false;
    mutable std::unordered_map<int, T*> m_byId;
};
