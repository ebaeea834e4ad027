/*
 * Holds an item id with an amount in some units, and moves the three to and from the stored form.
 * Both constructors go through set_defaults, which also registers the class names; the copy
 * constructor then assigns over those defaults. One serialise method serves reading and writing,
 * with field names chosen by the version.
 */
#include "omdinputlink.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmDInputLink::OmDInputLink()
{
    set_defaults(false);
}

OmDInputLink::OmDInputLink(const OmDInputLink& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDInputLink::~OmDInputLink() = default;

OmDInputLink& OmDInputLink::operator=(const OmDInputLink& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_id = other.m_id;
        m_amount = other.m_amount;
        m_units = other.m_units;
    }
    return *this;
}

bool OmDInputLink::operator==(const OmDInputLink& other) const
{
    return OmObject::operator==(other) && m_id == other.m_id && m_amount == other.m_amount &&
           m_units == other.m_units;
}

void OmDInputLink::set_defaults(bool base)
{
    // The constructors pass false because their OmObject part is already built at this point and
    // needs no reset.
    if (base) {
        OmObject::set_defaults(true);
    }
    m_id = -1;
    m_amount = 1.0;
    m_units.clear();
    register_omobject();
}

void OmDInputLink::register_omobject()
{
    register_objectname<OmDInputLink>("InputLink");
    register_objectname<OmDInputLink>("OmDInputLink");
}

int OmDInputLink::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDInputLink>(out, from, "OmDInputLink");
}

std::ostream& OmDInputLink::dump(std::ostream& os, int indent) const
{
    OmDump d("InputLink", os, indent);
    d.add("m_id", m_id);
    d.add("m_amount", m_amount);
    d.add("m_units", m_units);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDInputLink& link)
{
    return link.dump(os, 0);
}

int OmDInputLink::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    // Version 1 and versions from 13 on use the short field names, the rest the long ones: version
    // 1 gives "i" for the id, version 12 gives "id".
    const bool current = version == 1 || version >= 13;
    OmSrlValue<int> id(m_id);
    OmSrlValue<double> amount(m_amount);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "i" : "id", id));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "a" : "amount", amount));
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "u" : "units", m_units));
    OM_PROPAGATE(OmObject::serialise(in, out, current ? "D" : "OmObject", version));
    return OmErrC_ok;
}
