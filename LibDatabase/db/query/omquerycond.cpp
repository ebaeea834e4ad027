/*
 * Holds the part that every selection condition shares: a list of object kinds, a field name and
 * named qualifiers, filled from the text pieces of a query line and joined back into text on
 * request. The constructors reset the object through set_defaults before filling it, and build
 * sends each qualifier through add_qualifier, so text and direct calls obey the same rules.
 * Derived conditions call the copy, compare, serialise and dump methods here for the shared part
 * and add their own value. The evaluate here rejects every value, so the selecting is left to
 * overrides.
 */
#include "omquerycond.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"

#include <ostream>

const std::string OmQueryCond::C_QualStart = "Start";
const std::string OmQueryCond::C_QualEnd = "End";
const std::string OmQueryCond::C_QualFormat = "Format";

OmQueryCond::OmQueryCond()
{
    set_defaults(false);
}

OmQueryCond::OmQueryCond(const std::string& objects, const std::string& field,
                         const std::string& qualifiers)
{
    set_defaults(false);
    build(objects, field, qualifiers);
}

OmQueryCond::OmQueryCond(const OmQueryCond& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryCond& OmQueryCond::operator=(const OmQueryCond& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_object = other.m_object;
        m_field = other.m_field;
        m_qualifier = other.m_qualifier;
    }
    return *this;
}

OmQueryCond::~OmQueryCond() = default;

bool OmQueryCond::operator==(const OmQueryCond& other) const
{
    // Kinds compare in order, so "part+assembly" differs from "assembly+part". The size check must
    // come before the loop, which indexes both lists with one counter.
    if (!OmObject::operator==(other) || m_object != other.m_object || m_field != other.m_field ||
        m_qualifier.size() != other.m_qualifier.size()) {
        return false;
    }
    for (int i = 0; i < m_qualifier.size(); ++i) {
        if (*m_qualifier[i] != *other.m_qualifier[i]) {
            return false;
        }
    }
    return true;
}

void OmQueryCond::set_defaults(bool full)
{
    // Constructors pass false because their base part has just been built or copied; a full reset
    // there would discard it.
    if (full) {
        OmObject::set_defaults(true);
    }
    m_object.clear();
    m_field.clear();
    m_qualifier.clear();
    // Called from a constructor, this virtual call reaches the version of the class under
    // construction. A derived constructor therefore runs its own set_defaults to register its own
    // name.
    register_omobject();
}

void OmQueryCond::build(const std::string& objects, const std::string& field,
                        const std::string& qualifiers)
{
    om_tokenise(objects, '+', m_object);
    // Only the ASCII letters A to Z are lowered, whatever the locale: "Part+Assembly" is kept as
    // "part" and "assembly". The field name below keeps its case.
    for (std::string& name : m_object) {
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    m_field = field;
    for (const std::string& piece : om_tokenise(qualifiers, ',')) {
        add_qualifier(piece);
    }
}

void OmQueryCond::register_omobject()
{
    register_objectname<OmQueryCond>("OmQueryCond");
}

int OmQueryCond::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCond>(out, from, "OmQueryCond");
}

bool OmQueryCond::evaluate(const std::string&, const OmDatabase&) const
{
    return false;
}

int OmQueryCond::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // The same calls serve reading and writing, so changing a tag name or the order changes the
    // stored form in both directions.
    OM_PROPAGATE(serialise_string_vector(in, out, tag, "object", m_object));
    OM_PROPAGATE(serialise_string(in, out, tag, "field", m_field));
    OM_PROPAGATE(serialise_string_maparray(in, out, tag, "qualifier", m_qualifier, true));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

std::string OmQueryCond::get_object_no(int index) const
{
    // A bad index is not an error: it gives an empty string.
    if (index < 0 || index >= get_nobjects()) {
        return std::string();
    }
    return m_object[static_cast<std::size_t>(index)];
}

// Joins with the separator that build splits on, so "part" and "assembly" give "part+assembly"; no
// kinds give an empty string.
std::string OmQueryCond::get_objects() const
{
    std::string text;
    for (std::size_t i = 0; i < m_object.size(); ++i) {
        if (i > 0) {
            text += '+';
        }
        text += m_object[i];
    }
    return text;
}

int OmQueryCond::add_object(const std::string& name)
{
    // The name is stored as given, without the lower-casing that build applies and without a check
    // for duplicates.
    m_object.push_back(name);
    return OmErrC_ok;
}

int OmQueryCond::clear_objects()
{
    m_object.clear();
    return OmErrC_ok;
}

std::string OmQueryCond::get_qualifier_no(int index) const
{
    if (index < 0 || index >= m_qualifier.size()) {
        return std::string();
    }
    return *m_qualifier[index];
}

std::string OmQueryCond::get_qualifier(const std::string& name) const
{
    const std::string* value = m_qualifier.get(name);
    // A missing qualifier and one with an empty value look the same to the caller.
    return value != nullptr ? *value : std::string();
}

std::string OmQueryCond::get_qualifiers() const
{
    std::string text;
    for (int i = 0; i < m_qualifier.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += m_qualifier.tag(i);
        text += '=';
        text += *m_qualifier[i];
    }
    return text;
}

int OmQueryCond::add_qualifier(const std::string& text)
{
    std::string name;
    std::string value;
    om_tag_value(text, '=', name, value);
    // A piece without a name is dropped and still reported as ok, so it does not stop the rest of
    // the qualifiers.
    if (name.empty()) {
        return OmErrC_ok;
    }
    // The last value given for a name wins: "Start=a,Start=b" leaves only b.
    if (m_qualifier.contains(name)) {
        OM_PROPAGATE(m_qualifier.remove_value(name));
    }
    return m_qualifier.add(name, new std::string(value));
}

int OmQueryCond::clear_qualifiers()
{
    m_qualifier.clear();
    return OmErrC_ok;
}

void OmQueryCond::dump_base(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCond", os, indent);
    for (std::size_t i = 0; i < m_object.size(); ++i) {
        d.add_entry("m_object", m_object[i], static_cast<int>(i));
    }
    d.add_entry("m_field", m_field);
    for (int i = 0; i < m_qualifier.size(); ++i) {
        d.add_entry("m_qualifier", m_qualifier.tag(i) + "=" + *m_qualifier[i], i);
    }
    d.write_heading("Base Class");
    // The class name in the call matters: a plain dump would dispatch to the override, which comes
    // back here without end.
    OmObject::dump(os, d.get_indent() + 1);
}

std::ostream& OmQueryCond::dump(std::ostream& os, int indent) const
{
    dump_base(os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmQueryCond& cond)
{
    return cond.dump(os, 0);
}
