// Base of an attribute part that a stored object holds by value: its fields
// live in the owner's record, and its setters stamp the owner.
#pragma once

#include "LibCore/omdump.h"
#include "omdbobject.h"

#include <iosfwd>
#include <string>

template <class Owner> class OmDBObjectChild
{
public:
    OmDBObjectChild() = default;
    // A copy is unattached until its owner attaches it.
    OmDBObjectChild(const OmDBObjectChild&) {}
    // Only the derived data is assigned: a part stays with its owner.
    OmDBObjectChild& operator=(const OmDBObjectChild&) { return *this; }
    virtual ~OmDBObjectChild() = default;

    virtual int serialise(std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }
    virtual std::ostream& dump(std::ostream& os, int indent) const
    {
        OmDump d("OmDBObjectChild", os, indent);
        return d.write();
    }

    void attach(Owner* owner, OmDBObject* owner_object)
    {
        m_owner = owner;
        m_ownerObject = owner_object;
    }
    Owner* get_owner() const { return m_owner; }
    OmDBObject* get_owner_object() const { return m_ownerObject; }

protected:
    // Assigns a differing value and stamps the owner when attached.
    template <class T> void set_value(T& member, const T& value, const std::string& location)
    {
        if (member != value) {
            member = value;
            if (m_ownerObject != nullptr) {
                m_ownerObject->mark_changed(location, true);
            }
        }
    }

    Owner* m_owner = nullptr;
    OmDBObject* m_ownerObject = nullptr;
};
