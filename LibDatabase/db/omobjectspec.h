// An object specification as the database holds it. This build keeps its
// stored lines as they were read and written; the specification language and
// its resolution arrive with the schema code.
#pragma once

#include "omdbobject.h"

#include <iosfwd>
#include <string>

class OmObjectSpec : public OmDBObject
{
public:
    OmObjectSpec();
    OmObjectSpec(const OmObjectSpec& other);
    OmObjectSpec& operator=(const OmObjectSpec& other);
    ~OmObjectSpec() override;

    bool operator==(const OmObjectSpec& other) const;
    bool operator!=(const OmObjectSpec& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool uses_spec() const override { return false; }
    bool can_run_scripts() const override { return false; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text) { m_text = text; }

private:
    std::string m_name;
    std::string m_text;
};
