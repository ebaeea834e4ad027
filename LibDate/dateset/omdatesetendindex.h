// A static search tree over the end keys of a date set's entries, for sets
// searched many times between changes: a search reads one cache line per
// level instead of missing the cache at almost every probe of a bisection.
// Its leaves also keep copies of the slots, so the walks after a search need
// not reach the entries, which lie wherever they were allocated. Owned by
// OmDateSetEntryList, which builds it again after every change before it is
// used.
#pragma once

#include "LibCore/omprefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class OmDateSetEndIndex
{
public:
    // Starts a build of n entries; add them in order, then finish. Each
    // comes with the key of its end and, when it has one, the copy of its
    // slot: the ranks of its start and end (omdateset_rank) and their zones.
    // Copies are given for all entries or none.
    void begin(int n);
    void add(std::uint64_t key)
    {
        m_leaves[static_cast<std::size_t>(m_added >> 3)].key[m_added & 7] = key;
        ++m_added;
    }
    void add_copy(std::uint64_t start, int start_zone, int end_zone)
    {
        Leaf& leaf = m_leaves[static_cast<std::size_t>((m_added - 1) >> 3)];
        leaf.start[(m_added - 1) & 7] = start;
        leaf.zone[(m_added - 1) & 7][0] = start_zone;
        leaf.zone[(m_added - 1) & 7][1] = end_zone;
    }
    void finish(bool copies);
    bool has_copies() const { return m_copies; }

    // The number of keys less than the key, the keys being ascending: the
    // first index of std::lower_bound over them.
    int count_before(std::uint64_t key) const;
    // The copies of the slot of the entry; the index has copies. No bounds
    // check: 0 <= index < the count built.
    std::uint64_t start_rank(int index) const
    {
        return m_leaves[static_cast<std::size_t>(index >> 3)].start[index & 7];
    }
    std::uint64_t end_rank(int index) const
    {
        return m_leaves[static_cast<std::size_t>(index >> 3)].key[index & 7];
    }
    int start_zone(int index) const
    {
        return m_leaves[static_cast<std::size_t>(index >> 3)].zone[index & 7][0];
    }
    int end_zone(int index) const
    {
        return m_leaves[static_cast<std::size_t>(index >> 3)].zone[index & 7][1];
    }

private:
    static const int C_Fan = 8;

    // Eight entries: the keys the search reads, then the copies the walks
    // read.
    struct alignas(C_CacheLine) Leaf {
        std::uint64_t key[C_Fan];
        std::uint64_t start[C_Fan];
        std::int32_t zone[C_Fan][2];
    };
    // Key k of a node is the last key under its child k; places past the
    // last child hold the padding.
    struct alignas(C_CacheLine) Node {
        std::uint64_t key[C_Fan];
    };
    // Each part is one whole line, so a search or a walk reads only the lines
    // it needs.
    static_assert(sizeof(Node) == C_CacheLine && offsetof(Leaf, start) == C_CacheLine &&
                      offsetof(Leaf, zone) == 2 * C_CacheLine && sizeof(Leaf) == 3 * C_CacheLine,
                  "the parts of the end index must each fill one cache line");

    static int count_less(const std::uint64_t* keys, std::uint64_t key)
    {
        int n = 0;
        for (int k = 0; k < C_Fan; ++k) {
            n += keys[k] < key ? 1 : 0;
        }
        return n;
    }

    std::vector<Leaf> m_leaves;
    // The levels above the leaves, the lowest first; m_levels[l] is where
    // level l + 1 starts in m_nodes, the last level being one node.
    std::vector<Node> m_nodes;
    std::vector<std::size_t> m_levels;
    std::uint64_t m_last = 0; // the last entry's key
    int m_size = 0;
    int m_added = 0;
    bool m_copies = false;
};
