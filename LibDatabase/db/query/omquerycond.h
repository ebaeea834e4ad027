// One selection condition of a stored query: the kinds of object it ranges
// over, the value it tests and named qualifiers from its query line. The
// kinds override evaluate; the base never matches.
#pragma once

#include "LibCore/ptrarray/omptrarrayindex.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDatabase;

class OmQueryCond : public OmObject
{
public:
    OmQueryCond();
    // Takes the text forms: kinds joined by '+', and qualifiers as name=value pairs joined by ','.
    OmQueryCond(const std::string& objects, const std::string& field,
                const std::string& qualifiers);
    OmQueryCond(const OmQueryCond& other);
    OmQueryCond& operator=(const OmQueryCond& other);
    ~OmQueryCond() override;

    bool operator==(const OmQueryCond& other) const;
    bool operator!=(const OmQueryCond& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    // The value arrives as text, and each override converts it as it needs. The database is there
    // for tests that must look something up, such as the one on object specifications.
    virtual bool evaluate(const std::string& value, const OmDatabase& db) const;

    int get_nobjects() const { return static_cast<int>(m_object.size()); }
    std::string get_object_no(int index) const;
    std::string get_objects() const;
    int add_object(const std::string& name);
    int clear_objects();

    // The reference is to the member itself, so a later set_field changes what the caller sees.
    const std::string& get_field() const { return m_field; }
    void set_field(const std::string& field) { m_field = field; }

    int get_nqualifiers() const { return m_qualifier.size(); }
    // Gives the value alone, without its name; get_qualifiers gives both.
    std::string get_qualifier_no(int index) const;
    std::string get_qualifier(const std::string& name) const;
    std::string get_qualifiers() const;
    int add_qualifier(const std::string& text);
    int clear_qualifiers();

    // This class gives these names no special treatment: it stores and returns all qualifiers
    // alike.
    static const std::string C_QualStart;
    static const std::string C_QualEnd;
    static const std::string C_QualFormat;

protected:
    // Not virtual, so it writes the shared fields whatever the derived type.
    void dump_base(std::ostream& os, int indent) const;

private:
    // Lower case when built from query text; add_object stores names unchanged.
    std::vector<std::string> m_object;
    std::string m_field;
    // Keyed by qualifier name; add_qualifier replaces an existing entry instead of adding a
    // second.
    OmPtrArrayIndex<std::string, std::string> m_qualifier;

    void build(const std::string& objects, const std::string& field, const std::string& qualifiers);
};

std::ostream& operator<<(std::ostream& os, const OmQueryCond& cond);
