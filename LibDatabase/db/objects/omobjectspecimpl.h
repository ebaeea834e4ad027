// The schema held by an object spec: its name and source text, the variable
// specifications, child rules, inherited names and flags that parsing the
// text gives, with the merge of a base, the rename rewrite and the exchange
// form. The spec's stored-object part (given as the owner) keeps the scripts.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDBObject;
class OmObject;
class OmObjectSpecChild;
class OmVarSpec;

class OmObjectSpecImpl
{
public:
    explicit OmObjectSpecImpl(OmDBObject* owner = nullptr, const std::string& name = "");
    // The copy keeps its own owner; the owner's scripts are copied with it.
    OmObjectSpecImpl(const OmObjectSpecImpl& other) = delete;
    OmObjectSpecImpl& operator=(const OmObjectSpecImpl& other);
    ~OmObjectSpecImpl();

    // The owners' stored-object parts are compared by the spec itself.
    bool operator==(const OmObjectSpecImpl& other) const;
    bool operator!=(const OmObjectSpecImpl& other) const { return !(*this == other); }

    void set_defaults();
    std::ostream& dump(std::ostream& os, int indent) const;
    // The spec's own record fields, read and written through host.
    int serialise(OmObject& host, std::istream* in, std::ostream* out, const std::string& tag,
                  int version);

    OmDBObject* get_owner() const { return m_owner; }
    void set_owner(OmDBObject* owner) { m_owner = owner; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text) { m_text = text; }
    void set_file_info(const std::string& file, int line);
    const std::string& get_file_name() const { return m_fileName; }
    int get_file_line() const { return m_fileLine; }
    bool is_base_only() const { return m_baseOnly; }
    void set_baseonly(bool flag) { m_baseOnly = flag; }
    bool is_defunct() const { return m_defunct; }
    void set_defunct(bool flag) { m_defunct = flag; }

    int get_nvarspecs() const { return m_varSpec.size(); }
    // Read for every object a spec is applied to: inline.
    OmVarSpec* get_varspec_by_index(int index) const
    {
        return index >= 0 && index < m_varSpec.size() ? m_varSpec[index] : nullptr;
    }
    OmVarSpec* get_varspec_by_name(const std::string& tag) const;
    int get_nassoc(const std::string& name) const;
    OmVarSpec* get_assoc_by_index(const std::string& name, int index) const;
    // Takes ownership; a spec with a tag already held is destroyed at once.
    int add_varspec(OmVarSpec* varspec);

    int get_nchildren() const { return m_child.size(); }
    OmObjectSpecChild* get_child_by_index(int index) const;
    OmObjectSpecChild* get_child_by_name(const std::string& member_tag) const;
    int add_child(OmObjectSpecChild* child);

    int get_ninherited() const { return static_cast<int>(m_inherit.size()); }
    std::string get_inherited_by_index(int index) const;
    void add_inherited(const std::string& name) { m_inherit.push_back(name); }
    std::vector<std::string> get_inherited(bool with_own_name) const;
    bool referenced(const std::string& name) const;

    int clear_variables();
    int parse(int* line);
    int apply_inheritance(const OmObjectSpecImpl& base);
    int handle_rename(const std::string& old_name, const std::string& new_name);
    int export_spec(std::ostream& out) const;

    // Scripts go to the owner's script list.
    int add_script(const std::string& name, const std::string& script, const std::string& shortcut);

private:
    OmDBObject* m_owner = nullptr;
    std::string m_name;
    OmPtrArray<OmVarSpec> m_varSpec;
    OmPtrArray<OmObjectSpecChild> m_child;
    std::vector<std::string> m_inherit;
    bool m_baseOnly = false;
    bool m_defunct = false;
    std::string m_text;
    std::string m_fileName;
    int m_fileLine = 0;
};
