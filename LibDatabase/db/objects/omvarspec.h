// The specification of one named variable of an object spec: its tag, the
// defining text, how the value comes about and its constraint. Several
// specifications can share one data block (link), so a spec edit reaches
// every variable linked to it.
#pragma once

#include "LibObject/object/omobject.h"

#include <cstdint>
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

    // The accessors are read for every variable of every object on each
    // load and save: inline.
    const std::string& get_tag() const { return m_data->m_tag; }
    bool has_tag(const std::string& tag) const { return same_tag(m_data->m_tag, tag); }
    // a == b for short tags, byte by byte: it reads no byte past the end of
    // either text (a walk over many variables asks for exactly the lines it
    // compares), and a text just copied is read back without the stall of a
    // wide load over narrow stores.
    static bool same_tag(const std::string& a, const std::string& b)
    {
        const std::size_t n = a.size();
        if (n != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    void set_tag(std::string tag);
    const std::string& get_spec() const { return m_data->m_spec; }
    void set_spec(const std::string& spec);
    void append_spec(const std::string& spec);
    bool isderived() const { return m_data->m_isDerived; }
    void set_isderived(bool value);
    bool isprompt() const { return m_data->m_isPrompt; }
    void set_isprompt(bool value);
    bool get_isauto() const { return m_data->m_isAuto; }
    void set_isauto(bool value);
    bool issysvalue() const { return m_data->m_isSysValue; }
    void set_issysvalue(bool value);
    bool get_private() const { return m_data->m_isPrivate; }
    void set_private(bool value);
    int get_constraint() const { return m_data->m_constraint; }
    void set_constraint(int constraint);
    const std::string& get_constraintparam() const { return m_data->m_constraintParam; }
    void set_constraintparam(const std::string& param);

    // Shares the other's data block from now on; linking to the block already
    // held changes nothing.
    void link(const OmVarSpec& other);
    bool is_linked_to(const OmVarSpec& other) const { return m_data == other.m_data; }
    int get_reference_count() const;

    // Counts the changes that may alter what a specification held by an
    // object spec says about being a system value or derived, or which block
    // it holds, and changes of the lists of object specs: what is worked out
    // from a spec's list may be used again unchecked while the count stays.
    static std::uint64_t edit_count();
    static void note_edit();

    static bool split_assoc(const std::string& tag, std::string& name, std::string& assoc);
    bool match_assoc(const std::string& key) const;
    // False only for a bare system value: no spec text, neither derived nor prompt.
    bool defined_in_spec() const;
    // The constraint letter of a word (any case), or -1.
    static int str_to_constraint(const std::string& word);

protected:
    // The specification's data, shared by every specification linked to it.
    // A variable holds one inside itself, which is never shared (see below).
    struct Data {
        enum E_Place { E_InVariable };
        Data() = default;
        explicit Data(E_Place) : m_inVariable(true) {}
        std::string m_tag;
        std::string m_spec;
        bool m_isDerived = false;
        bool m_isPrompt = false;
        bool m_isAuto = false;
        bool m_isSysValue = false;
        bool m_isPrivate = false;
        // Set only on the block inside a variable; copies of the fields
        // keep the flag of the block they are copied into.
        bool m_inVariable = false;
        int m_referenceCount = 1;
        int m_constraint = E_None;
        std::string m_constraintParam;

        void reset();
        // The fields of other, keeping this block's count and place.
        void assign(const Data& other);
    };

    enum E_Link { E_Shared };
    // Shares the other's data block from the start, without a block of its
    // own to make and free first.
    OmVarSpec(const OmVarSpec& shared, E_Link);
    enum E_Derived { E_RegisteredByDerived };
    // Starts with the block inside the derived object (which may not be
    // made yet: only its address is kept); the derived class registers its
    // own name, so the registry is not asked for this one first.
    OmVarSpec(E_Derived, Data& inside);
    // Lets go of the block held; a derived class that holds the block inside
    // itself calls it in its destructor, before the block goes.
    void release();

private:
    bool holds_inside_block() const { return m_data->m_inVariable; }
    // A block inside a variable is never held by an object spec nor shared.
    void note_block_edit() const
    {
        if (!holds_inside_block()) {
            note_edit();
        }
    }
    // The block held, copied out of the object first when it is the one
    // inside it, so that another specification can share it.
    Data* share_block() const;
    // A variable starts with the block inside itself, which no other ever
    // shares: variables are linked to specifications, seldom the other way,
    // and a block of its own cost an allocation per variable read. Plain
    // specifications, which variables link to, keep a block of their own.
    // Kept first, so a variable's look-up by tag finds it beside the value.
    mutable Data* m_data = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmVarSpec& spec);
