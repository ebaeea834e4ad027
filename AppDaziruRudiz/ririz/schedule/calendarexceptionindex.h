// Finds the exception of a calendar that decides a day, for days visited in
// ascending order, without scanning every exception each day: exceptions
// join when the walk reaches their start and leave once they have ended.
// The winner is the one a scan in list order would take: among those that
// cover the day and apply to its weekday, the latest start, and of equal
// starts the first in the list.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdateslot.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

class ResourceCalEntry;

class CalendarExceptionIndex
{
public:
    explicit CalendarExceptionIndex(const OmPtrArray<ResourceCalEntry>& entries);

    // The windows given must not move backward from one call to the next.
    const ResourceCalEntry* winner(const OmDateSlot& window, int weekday);

    // How many exceptions the last call looked at; for the benchmarks.
    int get_last_touched() const { return m_touched; }

private:
    struct Item {
        const ResourceCalEntry* entry;
        int index;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const;
    };

    std::vector<Item> m_pending; // by ascending start
    std::size_t m_next = 0;
    std::set<Item, Later> m_active[7];
    std::vector<Item> m_odd; // slots whose ends are not real dates: tested each day
    int m_touched = 0;
};
