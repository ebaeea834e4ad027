// A meal of the calorie module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDMeal : public OmDBObject
{
public:
    OmDMeal() { register_omobject(); }
    OmDMeal(const OmDMeal& other) : OmDBObject(other) { register_omobject(); }
    OmDMeal& operator=(const OmDMeal& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDMeal() override = default;

    void register_omobject() override { register_objectname<OmDMeal>("OmDMeal"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDMeal>(out, from, "OmDMeal");
    }
};
