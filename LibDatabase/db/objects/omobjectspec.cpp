/*
 * Stores a schema, m_impl, inside a database object and keeps the two halves in step. Copying,
 * comparing, dumping and serialising each handle both the schema and the OmDBObject base. Edits go
 * through the setters here, which change the schema and then mark the object changed, so changing
 * m_impl directly would skip that mark.
 */
#include "omobjectspec.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omserialisationentry.h"

#include <ostream>

const std::string OmObjectSpec::C_BaseTag = "DB";

OmObjectSpec::OmObjectSpec() : m_impl(this, "")
{
    set_defaults(false);
}

OmObjectSpec::OmObjectSpec(const OmObjectSpec& other) : OmDBObject(other), m_impl(this, "")
{
    // m_impl is first built with this object as its owner, and the assignment then brings in the
    // other's content.
    set_defaults(false);
    *this = other;
}

OmObjectSpec& OmObjectSpec::operator=(const OmObjectSpec& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        // The schema keeps this object as its owner.
        m_impl = other.m_impl;
    }
    return *this;
}

OmObjectSpec::~OmObjectSpec() = default;

bool OmObjectSpec::operator==(const OmObjectSpec& other) const
{
    return OmDBObject::operator==(other) && m_impl == other.m_impl;
}

void OmObjectSpec::set_defaults(bool full)
{
    // Without full, the base part keeps its values and just the schema is reset; the constructors
    // rely on this, the copy constructor having already copied its base.
    if (full) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_impl.set_defaults();
}

std::ostream& OmObjectSpec::dump(std::ostream& os, int indent) const
{
    OmDump d("OmObjectSpec", os, indent);
    d.write_heading("m_impl");
    m_impl.dump(os, d.get_indent() + 1);
    d.write_heading("Base Class");
    OmDBObject::dump(os, d.get_indent() + 1);
    return os;
}

int OmObjectSpec::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    OM_PROPAGATE(m_impl.serialise(*this, in, out, tag, version));
    // The stored-object part stands under "DB". Files written before it did
    // carry it under the spec's own tag, which is still read.
    std::string base = C_BaseTag;
    // Applies to reading alone: output goes under "DB", while input with no entry under that
    // prefix is read from the spec's own tag.
    if (in != nullptr && !has_base_fields()) {
        base = tag;
    }
    return OmDBObject::serialise(in, out, base, version);
}

bool OmObjectSpec::has_base_fields() const
{
    std::string prefix;
    // An empty field name leaves just the part shared by the tags under "DB", which is then
    // compared with the start of each entry's tag.
    make_ctag(C_BaseTag, "", prefix);
    for (int i = 0; i < get_nserentries(); ++i) {
        const OmSerialisationEntry* entry = get_serentry(i);
        if (entry != nullptr && entry->get_entrytype() == OmSerialisationEntry::E_TagValue &&
            entry->get_tag().compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

void OmObjectSpec::register_omobject()
{
    register_objectname<OmObjectSpec>("OmObjectSpec");
}

void OmObjectSpec::set_name(const std::string& name)
{
    // Setting the name it already has leaves the object unmarked.
    if (name != m_impl.get_name()) {
        m_impl.set_name(name);
        mark_changed(OM_CHANGELOC, true);
    }
}

void OmObjectSpec::set_text(const std::string& text)
{
    if (text != m_impl.get_text()) {
        m_impl.set_text(text);
        mark_changed(OM_CHANGELOC, true);
    }
}

int OmObjectSpec::handle_rename(const std::string& old_name, const std::string& new_name)
{
    // The schema's handle_rename() result is not used to tell whether the text changed, so the
    // text is compared before and after. A rename that leaves the text alike does not mark the
    // object.
    const std::string before = m_impl.get_text();
    OM_PROPAGATE(m_impl.handle_rename(old_name, new_name));
    if (m_impl.get_text() != before) {
        mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}

int OmObjectSpec::create_omobject(OmObject*& out, const OmObject* from)
{
    // The type name here must equal the one given in register_omobject().
    return om_create_object<OmObjectSpec>(out, from, "OmObjectSpec");
}
