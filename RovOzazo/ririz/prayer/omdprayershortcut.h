// Stored prayer shortcuts of the prayer module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDPrayerShortcut : public OmDBObject
{
public:
    OmDPrayerShortcut() { register_omobject(); }
    OmDPrayerShortcut(const OmDPrayerShortcut& other) : OmDBObject(other) { register_omobject(); }
    OmDPrayerShortcut& operator=(const OmDPrayerShortcut& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDPrayerShortcut() override = default;

    void register_omobject() override
    {
        register_objectname<OmDPrayerShortcut>("OmDPrayerShortcut");
    }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDPrayerShortcut>(out, from, "OmDPrayerShortcut");
    }
};
