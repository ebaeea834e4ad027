// Mix-in that gives a stored class a user name, stored as the field "Name"
// of the carrying object's record (resources use it).
#pragma once

#include <iosfwd>
#include <string>

class OmDBObject;

class OmDBUser
{
public:
    OmDBUser() = default;
    OmDBUser(const OmDBUser& other) = default;
    OmDBUser& operator=(const OmDBUser& other) = default;
    virtual ~OmDBUser() = default;

    bool operator==(const OmDBUser& other) const { return m_name == other.m_name; }
    bool operator!=(const OmDBUser& other) const { return !(*this == other); }

    void set_defaults(bool full);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise_data(OmDBObject& object, std::istream* in, std::ostream* out,
                               const std::string& tag, int version);

    const std::string& get_username() const { return m_name; }
    // Marks nothing changed: the caller edits the carrying object.
    void set_username(const std::string& name) { m_name = name; }

    static const std::string C_Resource;

private:
    std::string m_name;
};
