// Query condition that keeps objects of an object spec, exactly (qualifier
// "Exact") or together with the specs that inherit from it.
#pragma once

#include "omquerycond.h"

// Adds the name of one spec to what OmQueryCond keeps; evaluate receives the database along with
// the value.
class OmQueryCondSpec : public OmQueryCond
{
public:
    OmQueryCondSpec();
    // Takes no field argument, which fits OmQuery::parse_condition: there a spec may stand without
    // a value.
    OmQueryCondSpec(const std::string& objects, const std::string& spec,
                    const std::string& qualifiers);
    OmQueryCondSpec(const OmQueryCondSpec& other);
    OmQueryCondSpec& operator=(const OmQueryCondSpec& other);
    ~OmQueryCondSpec() override;

    bool operator==(const OmQueryCondSpec& other) const;
    bool operator!=(const OmQueryCondSpec& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    // The reference points into the condition, so copy the string if it must outlive the condition
    // or a later assignment to it.
    const std::string& get_spec() const { return m_spec; }

    static const std::string C_QuerySpec;
    static const std::string C_QualExact;

private:
    std::string m_spec;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondSpec& cond);
