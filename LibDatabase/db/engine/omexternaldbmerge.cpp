/*
 * Pairs a host name with the write time of a copy from it, as an object that can be stored,
 * compared and copied. OmExternalDB keeps a list of these, looks them up by host and moves the
 * time forward through set_write.
 */
#include "omexternaldbmerge.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

// The invalid date marks an entry that has not been filled; the link's prune() drops it if it
// stays that way, as it does one with an empty host.
OmExternalDBMerge::OmExternalDBMerge() : m_write(OmDate::C_Invalid)
{
    set_defaults(false);
}

OmExternalDBMerge::OmExternalDBMerge(const std::string& host, const OmDate& write)
    : m_host(host), m_write(write)
{
    // Runs after the members are initialised and does not undo them, since it just registers the
    // class when given false.
    set_defaults(false);
}

OmExternalDBMerge::OmExternalDBMerge(const OmExternalDBMerge& other)
    : OmObject(other), m_host(other.m_host), m_write(other.m_write)
{
    set_defaults(false);
}

OmExternalDBMerge& OmExternalDBMerge::operator=(const OmExternalDBMerge& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_host = other.m_host;
        m_write = other.m_write;
    }
    return *this;
}

OmExternalDBMerge::~OmExternalDBMerge() = default;

bool OmExternalDBMerge::operator==(const OmExternalDBMerge& other) const
{
    // The link's own comparison relies on this, entry by entry.
    return OmObject::operator==(other) && m_host == other.m_host && m_write == other.m_write;
}

void OmExternalDBMerge::set_defaults(bool all)
{
    if (all) {
        OmObject::set_defaults(true);
    }
    register_omobject();
}

void OmExternalDBMerge::register_omobject()
{
    register_objectname<OmExternalDBMerge>("OmExternalDBMerge");
}

int OmExternalDBMerge::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmExternalDBMerge>(out, from, "OmExternalDBMerge");
}

int OmExternalDBMerge::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                 int version)
{
    // The first step that fails ends the call, so a failed read can leave the host new and the
    // date old.
    OM_PROPAGATE(serialise_string(in, out, tag, "host", m_host, true));
    OmSrlValue<OmDate> write(m_write);
    OM_PROPAGATE(serialise_value(in, out, tag, "write", write));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

std::ostream& OmExternalDBMerge::dump(std::ostream& os, int indent) const
{
    OmDump d("OmExternalDBMerge", os, indent);
    d.add("m_host", m_host);
    d.add("m_write", m_write);
    d.write_heading("Base Class");
    OmObject::dump(os, d.get_indent() + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmExternalDBMerge& merge)
{
    return merge.dump(os, 0);
}
