// The prayer-list block of a ririz: the containers of prayers, prayer types
// and prayer shortcuts, and the prayer-list settings of the ririz's record.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdprayer.h"
#include "omdprayershortcut.h"
#include "omdprayertype.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmPrayerData
{
public:
    OmPrayerData();
    OmPrayerData(const OmPrayerData& other);
    OmPrayerData& operator=(const OmPrayerData&) { return *this; }
    virtual ~OmPrayerData() = default;

    bool operator==(const OmPrayerData&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // The prayer module adds its settings here.
    virtual int serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }

    OmDBContainer<OmDPrayer> m_prayers;
    OmDBContainer<OmDPrayerType> m_types;
    OmDBContainer<OmDPrayerShortcut> m_shortcuts;
};

std::ostream& operator<<(std::ostream& os, const OmPrayerData& data);
