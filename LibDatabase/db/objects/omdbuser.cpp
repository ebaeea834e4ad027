/*
 * Keeps one name string and leaves its reading and writing to the carrying object's
 * serialise_string, under the tag the caller passes.
 */
#include "omdbuser.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omdbobject.h"

const std::string OmDBUser::C_Resource = "Resource";

void OmDBUser::set_defaults(bool)
{
    m_name.clear();
}

std::ostream& OmDBUser::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBUser", os, indent);
    d.add("m_name", m_name);
    return d.write();
}

int OmDBUser::serialise_data(OmDBObject& object, std::istream* in, std::ostream* out,
                             const std::string& tag, int)
{
    const int r = object.serialise_string(in, out, tag, "Name", m_name, false);
    // The caller gets omerrorvalue() rather than r, after this location is appended.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}
