// A calorie record: a ririz entry of the calorie module.
// The module adds its own fields in front of the entry part.
#pragma once

#include "RovOzazo/ririz/omdentry.h"

class OmDRecord : public OmDEntry
{
public:
    OmDRecord() { register_omobject(); }
    OmDRecord(const OmDRecord& other) : OmDEntry(other) { register_omobject(); }
    OmDRecord& operator=(const OmDRecord& other)
    {
        OmDEntry::operator=(other);
        return *this;
    }
    ~OmDRecord() override = default;

    void register_omobject() override { register_objectname<OmDRecord>("OmDRecord"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDRecord>(out, from, "OmDRecord");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override
    {
        return OmDEntry::serialise(in, out, "D", version);
    }
    char get_entrytype() const override { return 'R'; }
};
