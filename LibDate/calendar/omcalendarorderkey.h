// A calendar entry's place in a sort, copied out of the entry: a leading
// number, then its start in the order of OmDate's `<` (blank and invalid
// dates after every real one, all alike). Sorting such keys held together
// costs far less than comparing the scattered entries themselves.
#pragma once

#include "LibDate/date/omdate.h"

#include <cstdint>
#include <vector>

struct OmCalendarOrderKey {
    OmCalendarOrderKey() = default;
    OmCalendarOrderKey(int lead, const OmDate& start, std::uint32_t index)
        : m_lead(lead), m_index(index)
    {
        if (start.is_ok()) {
            m_year = start.get_year();
            m_day = start.get_day_of_year();
            m_second = start.get_second_of_day();
            m_micro = start.get_microsecond();
        } else {
            m_unset = 1;
        }
    }

    // A strict weak order: equal keys keep their order in a stable sort.
    bool operator<(const OmCalendarOrderKey& other) const
    {
        if (m_lead != other.m_lead) {
            return m_lead < other.m_lead;
        }
        if (m_unset != other.m_unset) {
            return m_unset < other.m_unset;
        }
        if (m_year != other.m_year) {
            return m_year < other.m_year;
        }
        if (m_day != other.m_day) {
            return m_day < other.m_day;
        }
        if (m_second != other.m_second) {
            return m_second < other.m_second;
        }
        return m_micro < other.m_micro;
    }
    // Sorts keys stably by `<`: in time linear in their number when the
    // keys fit one 64-bit number each, as those of real calendars do.
    static void sort(std::vector<OmCalendarOrderKey>& keys);

    // A key as one number, and its place among the keys.
    struct Packed {
        std::uint64_t key;
        std::uint32_t index;
    };
    // The working memory of a sort, kept by a caller that sorts again and
    // again: a large sort in new memory spends more on the memory's first
    // touch than on sorting.
    struct Space {
        std::vector<Packed> packed;
        std::vector<Packed> spare;
        std::vector<OmCalendarOrderKey> sorted;
    };
    static void sort(std::vector<OmCalendarOrderKey>& keys, Space& space);

    int m_lead = 0;
    int m_unset = 0; // 1 for a blank or invalid start
    int m_year = 0;
    int m_day = 0;
    int m_second = 0;
    int m_micro = 0;
    std::uint32_t m_index = 0;
};
