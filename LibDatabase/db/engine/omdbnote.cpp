/*
 * Holds a free text as a database object, with an active state and a type beside it. Changes to
 * the text and the type go through set_value, while the active state is set directly. Serialising
 * covers the text and the base part, so reading a record leaves the state and the type as they
 * were: E_Inactive and -1 in a newly made note.
 */
#include "omdbnote.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

OmDBNote::OmDBNote()
{
    set_defaults(false);
}

OmDBNote::OmDBNote(const OmDBNote& other) : OmDBObject(other)
{
    // False keeps the base part that the base constructor has just copied; with true the reset
    // would reach it as well.
    set_defaults(false);
    m_text = other.m_text;
    m_active = other.m_active;
    m_type = other.m_type;
}

OmDBNote& OmDBNote::operator=(const OmDBNote& other)
{
    OmDBObject::operator=(other);
    if (this != &other) {
        m_text = other.m_text;
        m_active = other.m_active;
        m_type = other.m_type;
    }
    return *this;
}

OmDBNote::~OmDBNote() = default;

bool OmDBNote::operator==(const OmDBNote& other) const
{
    return OmDBObject::operator==(other) && m_text == other.m_text && m_active == other.m_active &&
           m_type == other.m_type;
}

void OmDBNote::set_defaults(bool full)
{
    if (full) {
        OmDBObject::set_defaults(true);
    }
    m_text.clear();
    m_active = E_Inactive;
    m_type = -1;
    register_omobject();
}

void OmDBNote::register_omobject()
{
    register_objectname<OmDBNote>("OmDBNote");
}

int OmDBNote::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDBNote>(out, from, "OmDBNote");
}

std::ostream& OmDBNote::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBNote", os, indent);
    d.add("m_text", m_text);
    d.add("m_active", static_cast<int>(m_active));
    d.add("m_type", m_type);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

int OmDBNote::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "t", m_text));
    OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
    return OmErrC_ok;
}

void OmDBNote::set_text(const std::string& text)
{
    set_value(m_text, text, OM_CHANGELOC, true);
}

std::string OmDBNote::get_note_line() const
{
    // Without a line feed find gives npos and substr returns the whole text. "Milk\nEggs" gives
    // "Milk", and a text that starts with a line feed gives an empty line.
    return m_text.substr(0, m_text.find('\n'));
}

void OmDBNote::set_type(int type)
{
    set_value(m_type, type, OM_CHANGELOC, true);
}

std::ostream& operator<<(std::ostream& os, const OmDBNote& note)
{
    return os << note.get_note_line();
}
