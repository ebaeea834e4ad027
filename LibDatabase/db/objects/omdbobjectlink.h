// A typed reference from a stored object to another by id, stored as one
// record line: the tag, ":", the id and ":".
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class OmDBObjectLink
{
public:
    OmDBObjectLink() = default;
    OmDBObjectLink(int id, const std::string& tag) : m_id(id), m_tag(tag) {}
    OmDBObjectLink(const OmDBObjectLink& other) = default;
    OmDBObjectLink& operator=(const OmDBObjectLink& other) = default;
    virtual ~OmDBObjectLink() = default;

    bool operator==(const OmDBObjectLink& other) const
    {
        return m_id == other.m_id && m_tag == other.m_tag;
    }
    bool operator!=(const OmDBObjectLink& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults();

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    const std::string& get_tag() const { return m_tag; }
    // Takes the text as operator>> reads it, without a stream (the record
    // binders use it in place of the stream).
    void read_stored(std::string_view text);

private:
    int m_id = -1;
    std::string m_tag;
};

std::ostream& operator<<(std::ostream& os, const OmDBObjectLink& link);
// Reads up to the second ":" or the end of the line; what follows stays unread.
std::istream& operator>>(std::istream& is, OmDBObjectLink& link);
