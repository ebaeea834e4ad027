// Untyped base of the containers through which the database files child
// objects under their parents. A container never owns what it lists.
#pragma once

#include "LibCore/omprefetch.h"
#include "LibCore/ptrarray/omptrarray.h"

#include <cstddef>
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
    // Lists the object when the container can hold its class; false, with
    // nothing raised, when it cannot. The caller words the error.
    virtual bool file_object(OmDBObject* object);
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

protected:
    // Tells the object that lists this container that it may hold objects
    // now. Defined with OmDBObject.
    inline void note_filled();

    // Asks for the container's own fields and the list of a derived class,
    // which follows them, to be brought into the cache: a rebuild reads them
    // for the objects that have children.
    void prefetch() const
    {
        // The own fields are one line long, the list right after them.
        static_assert(sizeof(OmDBContainerBase) == C_CacheLine,
                      "OmDBContainerBase must fill one cache line");
        om_prefetch_span(this, sizeof(OmDBContainerBase) + C_DerivedHead);
    }
    // The bytes at the start of a derived class that a rebuild reads: its
    // list and flags.
    static constexpr std::size_t C_DerivedHead = 32;

private:
    friend class OmDBObject;

    // The fields a rebuild reads first, the tag after them.
    unsigned long m_rebuild = 0;
    // The object this container reports to: the one that listed it, unless
    // it is listed by two (then none). Kept by OmDBObject.
    OmDBObject* m_owner = nullptr;
    bool m_shared = false;
    std::string m_tag;
};

std::ostream& operator<<(std::ostream& os, const OmDBContainerBase& container);
