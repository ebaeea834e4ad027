// An object specification as the database holds it: the stored-object part
// (scripts, record fields) hosting the schema that its text gives.
#pragma once

#include "omdbobject.h"
#include "omobjectspecimpl.h"

#include <iosfwd>
#include <string>
#include <vector>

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
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool uses_spec() const override { return false; }
    bool can_run_scripts() const override { return false; }

    OmObjectSpecImpl& get_impl() { return m_impl; }
    const OmObjectSpecImpl& get_impl() const { return m_impl; }

    const std::string& get_name() const { return m_impl.get_name(); }
    // Name and text are stored values: a change stamps the spec.
    void set_name(const std::string& name);
    const std::string& get_text() const { return m_impl.get_text(); }
    void set_text(const std::string& text);
    void set_file_info(const std::string& file, int line) { m_impl.set_file_info(file, line); }
    bool is_base_only() const { return m_impl.is_base_only(); }
    bool is_defunct() const { return m_impl.is_defunct(); }

    int get_nvarspecs() const { return m_impl.get_nvarspecs(); }
    OmVarSpec* get_varspec_by_index(int index) const { return m_impl.get_varspec_by_index(index); }
    OmVarSpec* get_varspec_by_name(const std::string& tag) const
    {
        return m_impl.get_varspec_by_name(tag);
    }
    int add_varspec(OmVarSpec* varspec) { return m_impl.add_varspec(varspec); }
    int get_nchildren() const { return m_impl.get_nchildren(); }
    OmObjectSpecChild* get_child_by_index(int index) const
    {
        return m_impl.get_child_by_index(index);
    }
    OmObjectSpecChild* get_child_by_name(const std::string& member_tag) const
    {
        return m_impl.get_child_by_name(member_tag);
    }
    int get_ninherited() const { return m_impl.get_ninherited(); }
    std::vector<std::string> get_inherited(bool with_own_name) const
    {
        return m_impl.get_inherited(with_own_name);
    }
    bool referenced(const std::string& name) const { return m_impl.referenced(name); }

    int clear_variables() { return m_impl.clear_variables(); }
    int parse(int* line) { return m_impl.parse(line); }
    int apply_inheritance(const OmObjectSpec& base)
    {
        return m_impl.apply_inheritance(base.m_impl);
    }
    // Stamps the spec when its text changed.
    int handle_rename(const std::string& old_name, const std::string& new_name);
    int export_spec(std::ostream& out) const { return m_impl.export_spec(out); }

    // The tag the stored-object part of a spec's record stands under.
    static const std::string C_BaseTag;

private:
    // True when the record being read holds stored-object fields under
    // C_BaseTag.
    bool has_base_fields() const;

    OmObjectSpecImpl m_impl;
};
