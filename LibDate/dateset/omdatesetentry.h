// One slot of a date set with the id its owner gives it (a time type, a
// resource, an entry). Stored as the slot text, "=" and the id.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <cstddef>
#include <iosfwd>

class OmDateSetEntry
{
public:
    OmDateSetEntry() = default;
    OmDateSetEntry(const OmDateSlot& slot, int id) : m_date(slot), m_id(id) {}
    OmDateSetEntry(const OmDateSetEntry& other) = default;
    OmDateSetEntry& operator=(const OmDateSetEntry& other) = default;
    ~OmDateSetEntry() = default;

    // Date sets make and drop entries by the million in a pass; they come
    // from a store of pieces of their size (one of a derived size does not).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    bool operator==(const OmDateSetEntry& other) const
    {
        return m_date == other.m_date && m_id == other.m_id;
    }
    bool operator!=(const OmDateSetEntry& other) const { return !(*this == other); }

    void set_defaults(bool full = true);
    bool is_empty() const { return m_date.m_start == m_date.m_end; }

    std::ostream& dump(std::ostream& os, int indent) const;

    OmDateSlot m_date;
    int m_id = -1;
};

// True when a orders after b: a later start, or the same start and a later
// end, or equal slots and a greater id. Not a strict order for dates that
// are not ok; never hand it to std::sort.
bool compare_omdatesetentry(const OmDateSetEntry& a, const OmDateSetEntry& b);

std::ostream& operator<<(std::ostream& os, const OmDateSetEntry& entry);
std::istream& operator>>(std::istream& is, OmDateSetEntry& entry);
