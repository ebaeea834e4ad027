// Untyped base of the containers through which the database files child
// objects under their parents. A container never owns what it lists.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDBObject;

class OmDBContainerBase
{
public:
    explicit OmDBContainerBase(const std::string& tag = std::string());
    OmDBContainerBase(const OmDBContainerBase& other);
    OmDBContainerBase& operator=(const OmDBContainerBase& other);
    virtual ~OmDBContainerBase();

    bool operator==(const OmDBContainerBase& other) const { return m_tag == other.m_tag; }
    bool operator!=(const OmDBContainerBase& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int add_object(OmDBObject* object);
    virtual int clear();
    virtual OmDBObject* find_member_tag(const std::string& tag) const;
    virtual void find_all_member_tag(const std::string& tag, OmPtrArray<OmDBObject>& out) const;
    virtual int get_num_member_tag(const std::string& tag) const;
    // Appends every object listed here, in order.
    virtual void append_all(std::vector<OmDBObject*>& out) const;

    void set_defaults(bool full);
    const std::string& get_tag() const { return m_tag; }

    // The database rebuilds its tree in one walk. A container is emptied
    // when the walk reaches its owner, unless the rebuild has filed objects
    // in it already, and before the first object the rebuild files in it.
    bool in_rebuild(unsigned long rebuild) const { return m_rebuild == rebuild; }
    // True the first time a rebuild asks: the container is then emptied.
    bool begin_rebuild(unsigned long rebuild)
    {
        if (m_rebuild == rebuild) {
            return false;
        }
        m_rebuild = rebuild;
        return true;
    }

private:
    std::string m_tag;
    unsigned long m_rebuild = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDBContainerBase& container);
