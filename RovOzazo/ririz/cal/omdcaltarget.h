// A calorie target of the calorie module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDCalTarget : public OmDBObject
{
public:
    OmDCalTarget() { register_omobject(); }
    OmDCalTarget(const OmDCalTarget& other) : OmDBObject(other) { register_omobject(); }
    OmDCalTarget& operator=(const OmDCalTarget& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDCalTarget() override = default;

    void register_omobject() override { register_objectname<OmDCalTarget>("OmDCalTarget"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDCalTarget>(out, from, "OmDCalTarget");
    }
};
