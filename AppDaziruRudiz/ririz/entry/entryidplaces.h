// The places of a pass's entries by id, for the walks that follow links: a
// flat table for ids up to a bound, a map past it.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

class RirizEntry;

struct EntryIdPlaces {
    std::vector<RirizEntry*> entries;
    std::vector<int> slot;            // index + 1 by id, for ids up to a bound
    std::unordered_map<int, int> far; // index by id, past the bound

    int index_of(int id) const
    {
        if (id >= 0 && static_cast<std::size_t>(id) < slot.size()) {
            return slot[static_cast<std::size_t>(id)] - 1;
        }
        const auto found = far.find(id);
        return found != far.end() ? found->second : -1;
    }
    RirizEntry* find(int id) const
    {
        const int at = index_of(id);
        return at >= 0 ? entries[static_cast<std::size_t>(at)] : nullptr;
    }
};
