/*
 * Keeps a query as a name and a text on top of the stored-object base, with copying, comparison,
 * reset and dump. Both constructors go through set_defaults, which also registers the class under
 * the name that create_omobject uses.
 */
#include "omquery.h"

#include "LibCore/omdump.h"

#include <ostream>

OmQuery::OmQuery()
{
    set_defaults(false);
}

OmQuery::OmQuery(const OmQuery& other) : OmDBObject(other)
{
    set_defaults(false);
    *this = other;
}

OmQuery& OmQuery::operator=(const OmQuery& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
        m_text = other.m_text;
    }
    return *this;
}

OmQuery::~OmQuery() = default;

bool OmQuery::operator==(const OmQuery& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name && m_text == other.m_text;
}

void OmQuery::set_defaults(bool full)
{
    // The constructors pass false because their base part has just been built; true resets the
    // base fields too.
    if (full) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_name.clear();
    m_text.clear();
}

std::ostream& OmQuery::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQuery", os, indent);
    d.add_entry("m_name", m_name);
    d.add_entry("m_text", m_text);
    d.write_heading("Base Class");
    OmDBObject::dump(os, d.get_indent() + 1);
    return os;
}

void OmQuery::register_omobject()
{
    register_objectname<OmQuery>("OmQuery");
}

int OmQuery::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQuery>(out, from, "OmQuery");
}
