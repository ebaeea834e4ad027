// A body measurement: a ririz entry of the calorie module.
// The module adds its own fields in front of the entry part.
#pragma once

#include "RovOzazo/ririz/omdentry.h"

class OmDMeasurement : public OmDEntry
{
public:
    OmDMeasurement() { register_omobject(); }
    OmDMeasurement(const OmDMeasurement& other) : OmDEntry(other) { register_omobject(); }
    OmDMeasurement& operator=(const OmDMeasurement& other)
    {
        OmDEntry::operator=(other);
        return *this;
    }
    ~OmDMeasurement() override = default;

    void register_omobject() override { register_objectname<OmDMeasurement>("OmDMeasurement"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<OmDMeasurement>(out, from, "OmDMeasurement");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override
    {
        return OmDEntry::serialise(in, out, "D", version);
    }
    char get_entrytype() const override { return 'M'; }
};
