// Id-name table: ordered rows pairing an id with a display name. Choice
// lists are filled from one; the program works with the ids.
#pragma once

#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmIdEntry
{
public:
    OmIdEntry() = default;
    OmIdEntry(const OmId& id, const std::string& name);
    OmIdEntry(const OmIdEntry& other) = default;
    OmIdEntry& operator=(const OmIdEntry& other) = default;
    virtual ~OmIdEntry() = default;

    void set_defaults(bool all = true);

    bool operator==(const OmIdEntry& other) const
    {
        return m_id == other.m_id && m_name == other.m_name;
    }
    // Byte-wise order of the names only (unsigned bytes, shorter prefix first).
    bool operator<(const OmIdEntry& other) const { return m_name < other.m_name; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    OmId m_id;
    std::string m_name;
};

std::ostream& operator<<(std::ostream& os, const OmIdEntry& entry);

class OmIdString
{
public:
    OmIdString() = default;
    OmIdString(const OmIdString& other) = default;
    OmIdString& operator=(const OmIdString& other) = default;
    virtual ~OmIdString() = default;

    void set_defaults(bool all = true) { m_entry.clear(); }
    bool operator==(const OmIdString& other) const { return m_entry == other.m_entry; }
    bool operator!=(const OmIdString& other) const { return !(*this == other); }

    int size() const { return static_cast<int>(m_entry.size()); }
    void add(const OmId& id, const std::string& name);
    void append(const OmIdString& other);

    // Out-of-range rows give the blank id and the empty name.
    const OmId& get_row_id(int row) const;
    std::string get_row_name(int row) const;
    // First matching row; -1, the empty name or the blank id when none.
    int get_id_row(const OmId& id) const;
    std::string get_id_name(const OmId& id) const;
    const OmId& get_name_id(const std::string& name) const;

    // Orders the rows by name; not stable.
    void sort();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    std::vector<OmIdEntry> m_entry;
};

std::ostream& operator<<(std::ostream& os, const OmIdString& table);
