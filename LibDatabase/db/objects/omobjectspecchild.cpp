#include "omobjectspecchild.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

namespace
{

// Flags are written only when set; a missing line reads as false.
int serialise_set_flag(OmObject& owner, std::istream* in, std::ostream* out,
                       const std::string& outer, const char* tag, bool& flag)
{
    if (in != nullptr) {
        std::string text;
        OM_PROPAGATE(owner.serialise_string(in, nullptr, outer, tag, text));
        flag = text == "1";
        return OmErrC_ok;
    }
    if (flag) {
        std::string text = "1";
        OM_PROPAGATE(owner.serialise_string(nullptr, out, outer, tag, text));
    }
    return OmErrC_ok;
}

} // namespace

OmObjectSpecChild::OmObjectSpecChild()
{
    set_defaults(false);
}

OmObjectSpecChild::OmObjectSpecChild(const std::string& spec_name, const std::string& default_spec,
                                     const std::string& member_tag, bool mandatory, bool array,
                                     bool add_create, int line)
{
    set_defaults(false);
    m_specName = spec_name;
    m_defaultSpecName = default_spec;
    m_memberTag = member_tag;
    m_mandatory = mandatory;
    m_array = array;
    m_addCreate = add_create;
    m_lineNo = line;
}

OmObjectSpecChild::OmObjectSpecChild(const OmObjectSpecChild& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmObjectSpecChild& OmObjectSpecChild::operator=(const OmObjectSpecChild& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_specId = other.m_specId;
        m_specName = other.m_specName;
        m_defaultSpecId = other.m_defaultSpecId;
        m_defaultSpecName = other.m_defaultSpecName;
        m_memberTag = other.m_memberTag;
        m_mandatory = other.m_mandatory;
        m_array = other.m_array;
        m_addCreate = other.m_addCreate;
        m_lineNo = other.m_lineNo;
    }
    return *this;
}

OmObjectSpecChild::~OmObjectSpecChild() = default;

bool OmObjectSpecChild::operator==(const OmObjectSpecChild& other) const
{
    return m_specId == other.m_specId && m_specName == other.m_specName &&
           m_defaultSpecId == other.m_defaultSpecId &&
           m_defaultSpecName == other.m_defaultSpecName && m_memberTag == other.m_memberTag &&
           m_mandatory == other.m_mandatory && m_array == other.m_array &&
           m_addCreate == other.m_addCreate && m_lineNo == other.m_lineNo;
}

void OmObjectSpecChild::set_defaults(bool)
{
    m_specId = -1;
    m_specName.clear();
    m_defaultSpecId = -1;
    m_defaultSpecName.clear();
    m_memberTag.clear();
    m_mandatory = false;
    m_array = false;
    m_addCreate = false;
    m_lineNo = -1;
    register_omobject();
}

std::ostream& OmObjectSpecChild::dump(std::ostream& os, int indent) const
{
    OmDump d("OmObjectSpecChild", os, indent);
    d.add("m_specId", m_specId);
    d.add("m_specName", m_specName);
    d.add("m_defaultSpecId", m_defaultSpecId);
    d.add("m_defaultSpecName", m_defaultSpecName);
    d.add("m_memberTag", m_memberTag);
    d.add("m_mandatory", m_mandatory);
    d.add("m_array", m_array);
    d.add("m_addCreate", m_addCreate);
    d.add("m_lineNo", m_lineNo);
    d.write_heading("Base Class");
    return OmObject::dump(os, d.get_indent() + 1);
}

int OmObjectSpecChild::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                 int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "N", m_specName));
    OM_PROPAGATE(serialise_string(in, out, tag, "E", m_defaultSpecName));
    OM_PROPAGATE(serialise_string(in, out, tag, "M", m_memberTag));
    OM_PROPAGATE(serialise_set_flag(*this, in, out, tag, "D", m_mandatory));
    OM_PROPAGATE(serialise_set_flag(*this, in, out, tag, "A", m_array));
    OM_PROPAGATE(serialise_set_flag(*this, in, out, tag, "C", m_addCreate));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

void OmObjectSpecChild::register_omobject()
{
    register_objectname<OmObjectSpecChild>("OmObjectSpecChild");
}

int OmObjectSpecChild::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmObjectSpecChild>(out, from, "OmObjectSpecChild");
}

std::ostream& operator<<(std::ostream& os, const OmObjectSpecChild& child)
{
    return child.dump(os, 0);
}
