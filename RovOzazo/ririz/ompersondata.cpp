/*
 * Treats the contact-URL template as the one value of the block that is copied, dumped and stored;
 * the person and group containers are built anew from their tags in both constructors.
 */
#include "ompersondata.h"

#include "LibCore/omdump.h"
#include "zazorad.h"

#include <ostream>

OmPersonData::OmPersonData() : m_people(ZaZorad::C_PersonTag), m_groups(ZaZorad::C_GroupTag)
{
    set_defaults(true);
}

OmPersonData::OmPersonData(const OmPersonData& other)
    : m_people(ZaZorad::C_PersonTag), m_groups(ZaZorad::C_GroupTag)
{
    *this = other;
}

// The containers are left alone, so assigning to a block in use keeps its own persons and groups.
OmPersonData& OmPersonData::operator=(const OmPersonData& other)
{
    m_contactURL = other.m_contactURL;
    return *this;
}

std::ostream& OmPersonData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPersonData", os, indent);
    d.add("m_contactURL", m_contactURL);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmPersonData& data)
{
    return data.dump(os, 0);
}

int OmPersonData::serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                            const std::string& tag, int)
{
    // Always written, also when empty; an absent line keeps the template.
    OM_PROPAGATE(ririz.serialise_string(in, out, tag, "contactURL", m_contactURL, false));
    return OmErrC_ok;
}
