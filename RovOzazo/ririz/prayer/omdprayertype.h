// Stored prayer types of the prayer module; groups and prayers refer to them by id.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDPrayerType : public OmDBObject
{
public:
    OmDPrayerType() { register_omobject(); }
    OmDPrayerType(const OmDPrayerType& other) : OmDBObject(other) { register_omobject(); }
    OmDPrayerType& operator=(const OmDPrayerType& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDPrayerType() override = default;

    void register_omobject() override { register_objectname<OmDPrayerType>("OmDPrayerType"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDPrayerType>(out, from, "OmDPrayerType");
    }
};
