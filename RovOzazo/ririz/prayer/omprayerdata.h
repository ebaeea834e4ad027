// The prayer-list block of every ririz: the containers through which the
// ririz indexes its prayers, prayer types and prayer shortcuts, and the six
// prayer-list settings, which are stored as fields of the ririz's own record.
// The prayer manager does all the work on it.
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
    // Fresh, empty containers: stored objects are never copied by a block.
    OmPrayerData(const OmPrayerData& other);
    // The six settings only.
    OmPrayerData& operator=(const OmPrayerData& other);
    virtual ~OmPrayerData();

    // The six settings only; the containers take no part.
    bool operator==(const OmPrayerData& other) const;
    bool operator!=(const OmPrayerData& other) const { return !(*this == other); }
    void set_defaults(bool);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // The settings as fields of the ririz's record, every one always written.
    virtual int serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                          const std::string& tag, int version);

    OmDBContainer<OmDPrayer> m_prayers;
    OmDBContainer<OmDPrayerType> m_types;
    OmDBContainer<OmDPrayerShortcut> m_shortcuts;
    int m_delay = 0;
    int m_defaultType = 0;
    int m_focusDays = 1;
    bool m_showPrayer = false;
    bool m_combineFocus = false;
    bool m_eventContact = true;
    // Not stored: the last change stamp of the process when the manager's
    // last pass ended; a pass that finds it unchanged is quiet.
    long m_passStamp = -1;
};

std::ostream& operator<<(std::ostream& os, const OmPrayerData& data);
