// One named variable of a stored object: a tag, a text value and whether the
// value is final. This build holds the kind flags only; variable
// specs, expansion and the expression cache come with the schema.
#pragma once

#include <iosfwd>
#include <string>

class OmVariable
{
public:
    enum E_Kind : int { E_Plain = 0, E_Prompt = 1, E_Derived = 2, E_Auto = 3, E_SysValue = 4 };

    OmVariable() = default;
    OmVariable(const std::string& tag, const std::string& value, bool initialised);
    OmVariable(const OmVariable& other);
    OmVariable& operator=(const OmVariable& other);
    virtual ~OmVariable() = default;

    // The cached flag is run state and takes no part.
    bool operator==(const OmVariable& other) const;
    bool operator!=(const OmVariable& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool full);

    const std::string& get_tag() const { return m_tag; }
    void set_tag(const std::string& tag) { m_tag = tag; }
    E_Kind get_kind() const { return m_kind; }
    void set_kind(E_Kind kind) { m_kind = kind; }
    bool isderived() const { return m_kind == E_Derived; }
    bool isprompt() const { return m_kind == E_Prompt; }
    bool issysvalue() const { return m_kind == E_SysValue; }

    const std::string& get_value() const { return m_value; }
    void set_value(const std::string& value, bool initialised);
    bool isinitialised() const { return m_isInitialised; }
    bool iscached() const { return m_isCached; }
    // A prompt variable that is not derived becomes final; true when it did.
    bool mark_initialised();

private:
    std::string m_tag;
    E_Kind m_kind = E_Plain;
    std::string m_value;
    bool m_isCached = false;
    bool m_isInitialised = false;
};

std::ostream& operator<<(std::ostream& os, const OmVariable& variable);
