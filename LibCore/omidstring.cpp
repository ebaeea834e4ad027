/*
 * Keeps id-name pairs in one vector and finds them by row, id or name, scanning from the front.
 * Duplicates are accepted, and a lookup then gives the first match. A row number is just a
 * position in the vector: adding rows leaves earlier numbers good, sorting does not.
 */
#include "omidstring.h"

#include "LibCore/omdump.h"

#include <algorithm>
#include <ostream>

OmIdEntry::OmIdEntry(const OmId& id, const std::string& name) : m_id(id), m_name(name) {}

void OmIdEntry::set_defaults(bool)
{
    m_id.set_defaults();
    m_name.clear();
}

std::ostream& OmIdEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmIdEntry", os, indent);
    d.add("m_id", m_id.to_string());
    d.add("m_name", m_name);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmIdEntry& entry)
{
    return entry.dump(os, 0);
}

void OmIdString::add(const OmId& id, const std::string& name)
{
    m_entry.emplace_back(id, name);
}

void OmIdString::append(const OmIdString& other)
{
    // Inserting a vector's own range into itself is undefined, hence the copy. A table of 3 rows
    // appended to itself ends with 6.
    const std::vector<OmIdEntry> rows = other.m_entry; // may be this table
    m_entry.insert(m_entry.end(), rows.begin(), rows.end());
}

const OmId& OmIdString::get_row_id(int row) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (row < 0 || row >= size()) {
        return OmId::C_Empty;
    }
    return m_entry[static_cast<std::size_t>(row)].m_id;
}

std::string OmIdString::get_row_name(int row) const
{
    if (row < 0 || row >= size()) {
        return std::string();
    }
    return m_entry[static_cast<std::size_t>(row)].m_name;
}

int OmIdString::get_id_row(const OmId& id) const
{
    for (std::size_t i = 0; i < m_entry.size(); ++i) {
        if (m_entry[i].m_id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string OmIdString::get_id_name(const OmId& id) const
{
    // An unknown id becomes row -1, which get_row_name answers with the empty name.
    return get_row_name(get_id_row(id));
}

const OmId& OmIdString::get_name_id(const std::string& name) const
{
    for (const OmIdEntry& e : m_entry) {
        if (e.m_name == name) {
            return e.m_id;
        }
    }
    return OmId::C_Empty;
}

void OmIdString::sort()
{
    // Rows with equal names may swap places, which can change the id get_name_id finds for that
    // name.
    std::sort(m_entry.begin(), m_entry.end());
}

std::ostream& OmIdString::dump(std::ostream& os, int indent) const
{
    OmDump d("OmIdString", os, indent);
    for (std::size_t i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", static_cast<int>(i));
        m_entry[i].dump(os, indent + 1);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmIdString& table)
{
    return table.dump(os, 0);
}
