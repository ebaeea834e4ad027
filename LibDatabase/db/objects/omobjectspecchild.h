// One child rule of an object spec: children under a member tag must derive
// from a named spec, may be mandatory, offered as a list, or created when
// the parent is added.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmObjectSpecChild : public OmObject
{
public:
    OmObjectSpecChild();
    OmObjectSpecChild(const std::string& spec_name, const std::string& default_spec,
                      const std::string& member_tag, bool mandatory, bool array, bool add_create,
                      int line);
    OmObjectSpecChild(const OmObjectSpecChild& other);
    OmObjectSpecChild& operator=(const OmObjectSpecChild& other);
    ~OmObjectSpecChild() override;

    bool operator==(const OmObjectSpecChild& other) const;
    bool operator!=(const OmObjectSpecChild& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_spec_name() const { return m_specName; }
    const std::string& get_default_spec() const { return m_defaultSpecName; }
    const std::string& get_member_tag() const { return m_memberTag; }
    int get_lineno() const { return m_lineNo; }
    int get_spec_id() const { return m_specId; }
    void set_spec_id(int id) { m_specId = id; }
    int get_defaultspecid() const { return m_defaultSpecId; }
    void set_defaultspecid(int id) { m_defaultSpecId = id; }
    bool is_mandatory() const { return m_mandatory; }
    bool is_array() const { return m_array; }
    bool is_add_create() const { return m_addCreate; }

private:
    int m_specId = -1;
    std::string m_specName;
    int m_defaultSpecId = -1;
    std::string m_defaultSpecName;
    std::string m_memberTag;
    bool m_mandatory = false;
    bool m_array = false;
    bool m_addCreate = false;
    int m_lineNo = -1;
};

std::ostream& operator<<(std::ostream& os, const OmObjectSpecChild& child);
