// Dependency graphs of the random-project tests: the entries linked in one
// of a few shapes, and lists handed over as a whole the way a caller gives
// them, so each test draws the same graphs from the same seed.
#pragma once

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

enum LinkShape {
    E_LinkChain,        // each entry waits for the one before it
    E_LinkChainForward, // each entry is waited for by the one before it
    E_LinkTree,         // each entry waits for its two parents in a heap
    E_LinkChainSkips,   // a chain, and every fifth entry waited for four back
    E_LinkFanOut,       // the first entry waits for all, each waits for one more
    E_LinkFanIn,        // all wait for the first, one more waits for each
    E_LinkScattered     // two links between random entries per entry
};

// Links the entries in the given shape. `pick(k)` draws from 0 to k-1; the
// fans draw their second end from all entries, or only from the entries
// before the one linked when `fans_look_back` is set.
inline void link_in_shape(std::vector<RirizEntry*>& entries, LinkShape shape,
                          const std::function<int(int)>& pick, bool fans_look_back = false)
{
    const auto link = [&entries](int from, int to) {
        if (from != to) {
            entries[static_cast<std::size_t>(from)]->edit_depend().add_depend(
                entries[static_cast<std::size_t>(to)]->get_id());
        }
    };
    const int n = static_cast<int>(entries.size());
    for (int i = 1; i < n; ++i) {
        const int reach = fans_look_back ? i : n;
        switch (shape) {
        case E_LinkChain:
            link(i, i - 1);
            break;
        case E_LinkChainForward:
            link(i - 1, i);
            break;
        case E_LinkTree:
            link(i, (i - 1) / 2);
            link(i, std::max(0, (i - 2) / 2));
            break;
        case E_LinkChainSkips:
            link(i, i - 1);
            if (i % 5 == 0) {
                link(i - 4, i);
            }
            break;
        case E_LinkFanOut:
            link(0, i);
            link(i, pick(reach));
            break;
        case E_LinkFanIn:
            link(i, 0);
            link(pick(reach), i);
            break;
        case E_LinkScattered:
            link(pick(n), pick(n));
            link(pick(n), pick(n));
            break;
        }
    }
}

// Replaces what the calculation left with its whole full and reverse lists,
// the intermediate lists cleared, as a caller that hands them over does.
inline void give_whole_lists(const std::vector<RirizEntry*>& entries)
{
    std::vector<std::pair<std::vector<int>, std::vector<int>>> lists;
    for (const RirizEntry* e : entries) {
        lists.emplace_back(e->get_depend().get_full_depends(), e->get_depend().get_depends_this());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EntryDepend& d = entries[i]->edit_depend();
        d.clear_intermediate();
        d.edit_full_depends() = lists[i].first;
        d.edit_depends_this() = lists[i].second;
    }
}
