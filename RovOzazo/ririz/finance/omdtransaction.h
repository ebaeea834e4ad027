// A finance transaction: a ririz entry of the finance module.
// The module adds its own fields in front of the entry part.
#pragma once

#include "RovOzazo/ririz/omdentry.h"

class OmDTransaction : public OmDEntry
{
public:
    OmDTransaction() { register_omobject(); }
    OmDTransaction(const OmDTransaction& other) : OmDEntry(other) { register_omobject(); }
    OmDTransaction& operator=(const OmDTransaction& other)
    {
        OmDEntry::operator=(other);
        return *this;
    }
    ~OmDTransaction() override = default;

    void register_omobject() override { register_objectname<OmDTransaction>("OmDTransaction"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDTransaction>(out, from, "OmDTransaction");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override
    {
        return OmDEntry::serialise(in, out, "D", version);
    }
    char get_entrytype() const override { return 'N'; }
};
