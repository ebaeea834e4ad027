// One entry of the error-code registry: number, name and description.
#pragma once

#include <cstdio>
#include <string>

class OmErrCode
{
public:
    OmErrCode() { set_defaults(true); }
    OmErrCode(int code, const std::string& name, const std::string& description)
        : m_code(code), m_name(name), m_description(description)
    {
    }
    OmErrCode(const OmErrCode& other) = default;
    OmErrCode& operator=(const OmErrCode& other) = default;
    virtual ~OmErrCode() = default;

    // Equality needs number, name and description to match, so two entries sharing just a number
    // differ.
    bool operator==(const OmErrCode& other) const
    {
        return m_code == other.m_code && m_name == other.m_name &&
               m_description == other.m_description;
    }

    // The argument is ignored; the reset is the same for true and false. The registry numbers its
    // codes from 0, so -1 cannot be mistaken for a registered one.
    void set_defaults(bool)
    {
        m_code = -1;
        m_name.clear();
        m_description.clear();
    }

    int get_code() const { return m_code; }
    const std::string& get_name() const { return m_name; }
    const std::string& get_description() const { return m_description; }

    // Virtual, so a derived entry can print itself through a base reference.
    virtual void print(FILE* file, int indent) const;

private:
    int m_code = -1;
    std::string m_name;
    std::string m_description;
};
