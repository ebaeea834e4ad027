/*
 * Adds a name and a text to a stored object and extends the base's copying, comparison and dump to
 * cover them. Both constructors go through set_defaults, which registers the class name and clears
 * the two fields; the copy constructor then fills them by assignment.
 */
#include "omobjectspec.h"

#include "LibCore/omdump.h"

#include <ostream>

OmObjectSpec::OmObjectSpec()
{
    // The base has just been constructed, so only this class's part is set.
    set_defaults(false);
}

OmObjectSpec::OmObjectSpec(const OmObjectSpec& other) : OmDBObject(other)
{
    set_defaults(false);
    *this = other;
}

OmObjectSpec& OmObjectSpec::operator=(const OmObjectSpec& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
        m_text = other.m_text;
    }
    return *this;
}

OmObjectSpec::~OmObjectSpec() = default;

bool OmObjectSpec::operator==(const OmObjectSpec& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name && m_text == other.m_text;
}

void OmObjectSpec::set_defaults(bool full)
{
    // With full false the base keeps its values, which the constructors rely on.
    if (full) {
        OmDBObject::set_defaults(true);
    }
    // Runs in either mode, so the object carries this class's name even after a full reset of the
    // base.
    register_omobject();
    m_name.clear();
    m_text.clear();
}

std::ostream& OmObjectSpec::dump(std::ostream& os, int indent) const
{
    OmDump d("OmObjectSpec", os, indent);
    d.add_entry("m_name", m_name);
    d.add_entry("m_text", m_text);
    d.write_heading("Base Class");
    OmDBObject::dump(os, d.get_indent() + 1);
    return os;
}

void OmObjectSpec::register_omobject()
{
    register_objectname<OmObjectSpec>("OmObjectSpec");
}

int OmObjectSpec::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmObjectSpec>(out, from, "OmObjectSpec");
}
