/*
 * Builds, copies, compares and stores a resource by handing most of the work to its two bases,
 * OmDBObject and OmDBUser. Both constructors go through set_defaults, which registers the class
 * name and resets the work-day list.
 */
#include "resource.h"

#include "LibCore/omdump.h"

#include <ostream>

const std::string Resource::C_ParentResourceName = "<Parent>";
const std::string Resource::C_UnassignedResourceName = "<Unassigned>";

Resource::Resource()
{
    set_defaults(false);
}

Resource::Resource(const Resource& other) : OmDBObject(other), OmDBUser(other)
{
    // The bases are already built here, so false skips resetting them; the assignment then
    // replaces the fresh work-day list.
    set_defaults(false);
    *this = other;
}

Resource& Resource::operator=(const Resource& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        OmDBUser::operator=(other);
        m_workDays = other.m_workDays;
    }
    return *this;
}

Resource::~Resource() = default;

bool Resource::operator==(const Resource& other) const
{
    // Work days don't count: resources that differ only there compare equal.
    return OmDBObject::operator==(other) && OmDBUser::operator==(other);
}

void Resource::set_defaults(bool full)
{
    if (full) {
        OmDBObject::set_defaults(true);
        OmDBUser::set_defaults(true);
    }
    register_omobject();
    m_workDays.set_defaults(true);
}

void Resource::register_omobject()
{
    register_objectname<Resource>("Resource");
}

int Resource::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Resource>(out, from, "Resource");
}

std::ostream& Resource::dump(std::ostream& os, int indent) const
{
    OmDump d("Resource", os, indent);
    d.write_heading("OmDBUser");
    OmDBUser::dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

int Resource::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // Reading and writing share this order, user data before the object part tagged "D", so
    // swapping them changes the stored layout.
    OM_PROPAGATE(OmDBUser::serialise_data(*this, in, out, tag, version));
    OM_PROPAGATE(OmDBObject::serialise(in, out, "D", version));
    return OmErrC_ok;
}
