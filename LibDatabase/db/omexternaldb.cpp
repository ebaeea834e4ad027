/*
 * Supplies the object plumbing for a link that has no fields of its own, so copying, comparison
 * and dump all go to the OmObject base. Both constructors register the class name; assignment
 * leaves the registration to the base.
 */
#include "omexternaldb.h"

#include "LibCore/omdump.h"

#include <ostream>

OmExternalDB::OmExternalDB()
{
    // Inside a constructor this virtual call reaches this class's version, so a derived class has
    // to register itself.
    register_omobject();
}

OmExternalDB::OmExternalDB(const OmExternalDB& other) : OmObject(other)
{
    register_omobject();
}

OmExternalDB& OmExternalDB::operator=(const OmExternalDB& other)
{
    OmObject::operator=(other);
    return *this;
}

OmExternalDB::~OmExternalDB() = default;

bool OmExternalDB::operator==(const OmExternalDB& other) const
{
    return OmObject::operator==(other);
}

std::ostream& OmExternalDB::dump(std::ostream& os, int indent) const
{
    OmDump d("OmExternalDB", os, indent);
    d.write_heading("Base Class");
    OmObject::dump(os, d.get_indent() + 1);
    return os;
}

void OmExternalDB::register_omobject()
{
    register_objectname<OmExternalDB>("OmExternalDB");
}

int OmExternalDB::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmExternalDB>(out, from, "OmExternalDB");
}
