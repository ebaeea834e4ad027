// The event block of a ririz: the events filed under the ririz itself and,
// in a second container, every event of the file.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdevent.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmEventData
{
public:
    OmEventData();
    OmEventData(const OmEventData& other);
    OmEventData& operator=(const OmEventData&) { return *this; }
    virtual ~OmEventData() = default;

    bool operator==(const OmEventData&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }

    OmDBContainer<OmDEvent> m_events;
    OmDBContainer<OmDEvent> m_allevents;
};

std::ostream& operator<<(std::ostream& os, const OmEventData& data);
