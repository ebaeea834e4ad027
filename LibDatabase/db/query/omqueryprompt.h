// A value a query asks for before it runs, named in the query text as
// "$<", the title and ">". The supplied mark says a caller, not the user,
// gave the value; it is not stored.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmQueryPrompt : public OmObject
{
public:
    OmQueryPrompt();
    OmQueryPrompt(const std::string& title, const std::string& value);
    OmQueryPrompt(const OmQueryPrompt& other);
    OmQueryPrompt& operator=(const OmQueryPrompt& other);
    ~OmQueryPrompt() override;

    bool operator==(const OmQueryPrompt& other) const;
    bool operator!=(const OmQueryPrompt& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_title() const { return m_title; }
    const std::string& get_value() const { return m_value; }
    void set_value(const std::string& value) { m_value = value; }
    void supply_value(const std::string& value);
    // The mark, cleared.
    bool pop_supplied();

private:
    std::string m_title;
    std::string m_value;
    bool m_supplied = false;
};

std::ostream& operator<<(std::ostream& os, const OmQueryPrompt& prompt);
