// A finance budget of the finance module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDBudget : public OmDBObject
{
public:
    OmDBudget() { register_omobject(); }
    OmDBudget(const OmDBudget& other) : OmDBObject(other) { register_omobject(); }
    OmDBudget& operator=(const OmDBudget& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDBudget() override = default;

    void register_omobject() override { register_objectname<OmDBudget>("OmDBudget"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDBudget>(out, from, "OmDBudget");
    }
};
