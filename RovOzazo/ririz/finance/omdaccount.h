// A finance account of the finance module.
// The module fills in its own fields; until then it is a plain stored object.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"

class OmDAccount : public OmDBObject
{
public:
    OmDAccount() { register_omobject(); }
    OmDAccount(const OmDAccount& other) : OmDBObject(other) { register_omobject(); }
    OmDAccount& operator=(const OmDAccount& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    ~OmDAccount() override = default;

    void register_omobject() override { register_objectname<OmDAccount>("OmDAccount"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDAccount>(out, from, "OmDAccount");
    }
};
