// A food or exercise input of the calorie module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDInput : public OmDBObject
{
public:
    OmDInput() { register_omobject(); }
    OmDInput(const OmDInput& other) : OmDBObject(other) { register_omobject(); }
    OmDInput& operator=(const OmDInput& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDInput() override = default;

    void register_omobject() override { register_objectname<OmDInput>("OmDInput"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDInput>(out, from, "OmDInput");
    }
};
