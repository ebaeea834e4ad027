// The places of a pass's entries by id, for the walks that follow links: a
// flat table for ids up to a bound, a map past it.
#pragma once

#include <algorithm>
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
    // Notes each id's index in the list, the flat table grown as far as
    // the ids need within its bound; false when an id comes twice.
    bool place_all(const std::vector<int>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            if (id >= 0 && id < C_FlatIds) {
                if (static_cast<std::size_t>(id) >= slot.size()) {
                    slot.resize(std::max(static_cast<std::size_t>(id) + 1, slot.size() * 2), 0);
                }
                int& at = slot[static_cast<std::size_t>(id)];
                if (at != 0) {
                    return false;
                }
                at = static_cast<int>(i) + 1;
            } else if (!far.emplace(id, static_cast<int>(i)).second) {
                return false;
            }
        }
        return true;
    }
    static constexpr int C_FlatIds = 1 << 22;
};
