// A typed, non-owning list of stored objects of one class under a container
// tag, in the order the database filed them, with an index by object id.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "omdbcontainerbase.h"
#include "omdbobject.h"

#include <ostream>
#include <sstream>

// T must derive from OmDBObject and offer operator== and stream output, since comparing and
// dumping work on the objects themselves. The list holds bare pointers, so an object must be taken
// out of use here before the database frees it.
template <class T> class OmDBContainer : public OmDBContainerBase
{
public:
    explicit OmDBContainer(const std::string& tag = std::string())
        : OmDBContainerBase(tag), m_object(false)
    {
    }
    // Copies list the same objects; they still belong to the database.
    OmDBContainer(const OmDBContainer& other) : OmDBContainerBase(other), m_object(false)
    {
        copy_from(other);
    }
    OmDBContainer& operator=(const OmDBContainer& other)
    {
        // Without this test, assigning a container to itself would clear the very list it is about
        // to copy from.
        if (this != &other) {
            OmDBContainerBase::operator=(other);
            m_object.clear();
            copy_from(other);
        }
        return *this;
    }
    ~OmDBContainer() override { m_object.clear(); }

    // Compares the objects by value and position, not by pointer: the same two objects filed in
    // the opposite order normally make the containers unequal. The size test comes first because
    // the loop indexes both lists with one counter.
    bool operator==(const OmDBContainer& other) const
    {
        if (!OmDBContainerBase::operator==(other) || m_object.size() != other.m_object.size()) {
            return false;
        }
        for (int i = 0; i < m_object.size(); ++i) {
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
        for (int i = 0; i < m_object.size(); ++i) {
            std::ostringstream text;
            text << m_object[i]->get_id() << "=" << *m_object[i];
            d.add_entry("m_object", text.str(), i);
        }
        d.write_heading("Base Class");
        return OmDBContainerBase::dump(os, indent + 1);
    }

    int add_object(OmDBObject* object) override
    {
        // The cast fails for a null pointer as well as for an object of another class; both end in
        // the error, with -1 reported as the id for null, and the list stays unchanged.
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast object ID %d to OmDBObject.",
                           object != nullptr ? object->get_id() : -1);
        }
        return m_object.add(typed->get_id(), typed);
    }
    int clear() override
    {
        // Drops the entries but leaves the tag and the rebuild mark of the base alone, so a
        // container emptied during a rebuild still counts as reached by it.
        m_object.clear();
        return OmErrC_ok;
    }
    // Returns the first match in filing order; later objects with the same member tag are reached
    // through find_all_member_tag.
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
                // Appends to what out already holds, so a caller can gather matches from several
                // containers and must clear the array itself if it wants these alone.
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

    int size() const { return m_object.size(); }
    // Takes a position, not an id, and answers nullptr outside the range. With objects 40 and 12
    // filed in that order, get(1) is object 12 and get(12) is nullptr, while get_by_id(12) finds
    // it.
    T* get(int index) const
    {
        return index >= 0 && index < m_object.size() ? m_object[index] : nullptr;
    }
    T* get_by_id(int id) const { return m_object.get(id); }
    const OmPtrArrayIndex<T, int>& get_objects() const { return m_object; }

private:
    void copy_from(const OmDBContainer& other)
    {
        for (int i = 0; i < other.m_object.size(); ++i) {
            T* o = other.m_object[i];
            m_object.add(o->get_id(), o);
        }
    }

    OmPtrArrayIndex<T, int> m_object;
};
