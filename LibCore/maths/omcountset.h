// Counts how often integer keys occur together with one item (tag
// suggestions keep one set per tag).
#pragma once

#include <iosfwd>
#include <map>

class OmCountSet
{
public:
    explicit OmCountSet(int id = 0) : m_id(id) {}
    OmCountSet(const OmCountSet& other) : m_id(other.m_id), m_count(other.m_count) {}
    // Copies the counts only; the item's key stays.
    OmCountSet& operator=(const OmCountSet& other)
    {
        m_count = other.m_count;
        return *this;
    }
    virtual ~OmCountSet() = default;

    void set_defaults(bool all = true) { m_count.clear(); }
    // The counts only; m_id is not compared.
    bool operator==(const OmCountSet& other) const { return m_count == other.m_count; }
    bool operator!=(const OmCountSet& other) const { return !(*this == other); }

    void add(int key, int n);
    int count(int key) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int m_id;
    std::map<int, int> m_count;
};

std::ostream& operator<<(std::ostream& os, const OmCountSet& set);
