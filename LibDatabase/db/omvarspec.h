// The specification of one named variable of an object spec: its tag, the
// defining text, how the value comes about and its constraint. Several
// specifications can share one data block (link), so a spec edit reaches
// every variable linked to it.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmVarSpec : public OmObject
{
public:
    enum E_Constraint : int {
        E_None = 'n',
        E_Bool = 'b',
        E_Int = 'i',
        E_Float = 'f',
        E_Date = 'd',
        E_Duration = 'u',
        E_Location = 'l',
        E_Url = 'w',
        E_Path = 'p',
        E_Choice = 'c',
        E_Reference = 'r'
    };

    OmVarSpec();
    OmVarSpec(const std::string& tag, const std::string& spec, bool isderived, bool isprompt,
              bool issysvalue, bool isauto, bool isprivate, int constraint,
              const std::string& constraintparam);
    OmVarSpec(const OmVarSpec& other);
    OmVarSpec& operator=(const OmVarSpec& other);
    ~OmVarSpec() override;

    bool operator==(const OmVarSpec& other) const;
    bool operator!=(const OmVarSpec& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_tag() const;
    void set_tag(const std::string& tag);
    const std::string& get_spec() const;
    void set_spec(const std::string& spec);
    void append_spec(const std::string& spec);
    bool isderived() const;
    void set_isderived(bool value);
    bool isprompt() const;
    void set_isprompt(bool value);
    bool get_isauto() const;
    void set_isauto(bool value);
    bool issysvalue() const;
    void set_issysvalue(bool value);
    bool get_private() const;
    void set_private(bool value);
    int get_constraint() const;
    void set_constraint(int constraint);
    const std::string& get_constraintparam() const;
    void set_constraintparam(const std::string& param);

    // Shares the other's data block from now on; linking to the block already
    // held changes nothing.
    void link(const OmVarSpec& other);
    bool is_linked_to(const OmVarSpec& other) const { return m_data == other.m_data; }
    int get_reference_count() const;

    static bool split_assoc(const std::string& tag, std::string& name, std::string& assoc);
    bool match_assoc(const std::string& key) const;
    // False only for a bare system value: no spec text, neither derived nor prompt.
    bool defined_in_spec() const;
    // The constraint letter of a word (any case), or -1.
    static int str_to_constraint(const std::string& word);

protected:
    enum E_Link { E_Shared };
    // Shares the other's data block from the start, without a block of its
    // own to make and free first.
    OmVarSpec(const OmVarSpec& shared, E_Link);

private:
    struct Data;
    void release();
    Data* m_data = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmVarSpec& spec);
