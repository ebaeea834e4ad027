/*
 * Implements the two small objects a query works with: OmQueryId, the list of object ids behind
 * one result row, and OmQueryPrompt, a titled value with a mark for values given by a caller. Both
 * get their starting state from set_defaults, which their constructors call and which also
 * registers the type by name. create_omobject uses that same name to make an object. The mark
 * works once: supply_value sets it, and pop_supplied reports and clears it.
 */
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "omqueryid.h"
#include "omqueryprompt.h"

#include <ostream>

// --- OmQueryId ---------------------------------------------------------------------

OmQueryId::OmQueryId()
{
    set_defaults(false);
}

OmQueryId::OmQueryId(const OmQueryId& other) : OmObject(other)
{
    set_defaults(false);
    m_id = other.m_id;
}

OmQueryId& OmQueryId::operator=(const OmQueryId& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_id = other.m_id;
    }
    return *this;
}

OmQueryId::~OmQueryId() = default;

bool OmQueryId::operator==(const OmQueryId& other) const
{
    return OmObject::operator==(other) && m_id == other.m_id;
}

// Clears the ids in either case; full also resets the base class. Registration happens here, so
// each constructor has to pass through this method.
void OmQueryId::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_id.clear();
    register_omobject();
}

void OmQueryId::register_omobject()
{
    // Keep this name equal to the one create_omobject passes below.
    register_objectname<OmQueryId>("OmQueryId");
}

int OmQueryId::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryId>(out, from, "OmQueryId");
}

// The same calls serve reading and writing, so both directions keep one order: the ids, then the
// base class part. A failure in the first ends the method before the second.
int OmQueryId::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValueVector<OmId> ids(m_id);
    OM_PROPAGATE(serialise_value(in, out, tag, "i", ids));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

int OmQueryId::add_id(const OmId& id)
{
    m_id.push_back(id);
    return OmErrC_ok;
}

// An index outside the list gives the blank id (-1, -1, -1) instead of an error, so callers that
// need to tell the difference must check against get_nids.
OmId OmQueryId::get_id_no(int index) const
{
    if (index < 0 || index >= get_nids()) {
        return OmId(-1, -1, -1);
    }
    return m_id[static_cast<std::size_t>(index)];
}

int OmQueryId::clear_ids()
{
    m_id.clear();
    return OmErrC_ok;
}

std::ostream& OmQueryId::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryId", os, indent);
    for (std::size_t i = 0; i < m_id.size(); ++i) {
        d.add("m_id", m_id[i], static_cast<int>(i));
    }
    d.write_heading("Base Class");
    return OmObject::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryId& id)
{
    return id.dump(os, 0);
}

// --- OmQueryPrompt -----------------------------------------------------------------

OmQueryPrompt::OmQueryPrompt()
{
    set_defaults(false);
}

// A value given at construction does not count as supplied: the mark stays false until
// supply_value is called.
OmQueryPrompt::OmQueryPrompt(const std::string& title, const std::string& value)
{
    set_defaults(false);
    m_title = title;
    m_value = value;
}

OmQueryPrompt::OmQueryPrompt(const OmQueryPrompt& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryPrompt& OmQueryPrompt::operator=(const OmQueryPrompt& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_title = other.m_title;
        m_value = other.m_value;
        // The mark travels with a copy, and clearing it in one object does not clear it in the
        // other.
        m_supplied = other.m_supplied;
    }
    return *this;
}

OmQueryPrompt::~OmQueryPrompt() = default;

bool OmQueryPrompt::operator==(const OmQueryPrompt& other) const
{
    // The mark takes part in the comparison, so two prompts with equal title and value differ
    // while just one of them is marked.
    return OmObject::operator==(other) && m_title == other.m_title && m_value == other.m_value &&
           m_supplied == other.m_supplied;
}

void OmQueryPrompt::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_title.clear();
    m_value.clear();
    m_supplied = false;
    register_omobject();
}

void OmQueryPrompt::register_omobject()
{
    register_objectname<OmQueryPrompt>("OmQueryPrompt");
}

int OmQueryPrompt::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryPrompt>(out, from, "OmQueryPrompt");
}

// Reading replaces title and value but leaves the mark as it was.
int OmQueryPrompt::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "Title", m_title));
    OM_PROPAGATE(serialise_string(in, out, tag, "Value", m_value));
    return OmErrC_ok;
}

// Unlike set_value, this also sets the mark, even when the new value equals the old one.
void OmQueryPrompt::supply_value(const std::string& value)
{
    m_value = value;
    m_supplied = true;
}

// After supply_value("x") the first call returns true and the next one false, while the value
// stays "x". Code that merely wants to look at the mark cannot use this without clearing it.
bool OmQueryPrompt::pop_supplied()
{
    const bool supplied = m_supplied;
    m_supplied = false;
    return supplied;
}

std::ostream& OmQueryPrompt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryPrompt", os, indent);
    d.add_entry("m_title", m_title);
    d.add_entry("m_value", m_value);
    d.add("m_supplied", m_supplied);
    d.write_heading("Base Class");
    return OmObject::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryPrompt& prompt)
{
    return prompt.dump(os, 0);
}
