// The persons-and-groups block of a ririz: its two containers and the
// default contact-URL template, which is stored in the ririz's own record.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdgroup.h"
#include "omdperson.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmPersonData
{
public:
    OmPersonData();
    // Fresh, empty containers: stored objects are never copied by a block.
    OmPersonData(const OmPersonData& other);
    OmPersonData& operator=(const OmPersonData& other);
    virtual ~OmPersonData() = default;

    bool operator==(const OmPersonData& other) const { return m_contactURL == other.m_contactURL; }
    void set_defaults(bool) { m_contactURL.clear(); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                          const std::string& tag, int version);

    OmDBContainer<OmDPerson> m_people;
    OmDBContainer<OmDGroup> m_groups;
    std::string m_contactURL;
};

std::ostream& operator<<(std::ostream& os, const OmPersonData& data);
