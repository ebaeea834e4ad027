// The owning entry list behind a date set: an ordered sequence of entries
// held in blocks, so that inserting or removing one entry costs a block
// shift and a walk over the block table instead of moving the whole list.
// The scheduler cuts free-time sets of tens of thousands of entries piece by
// piece; a flat pointer array would move the whole tail each time.
#pragma once

#include "omdatesetentry.h"

#include <vector>

class OmDateSetEntryList
{
public:
    OmDateSetEntryList() = default;
    OmDateSetEntryList(const OmDateSetEntryList& other);
    OmDateSetEntryList& operator=(const OmDateSetEntryList& other);
    ~OmDateSetEntryList() { clear(); }

    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // No bounds check: 0 <= index < size. Walking the indexes in order costs
    // constant time per step.
    OmDateSetEntry& at(int index) const;

    // Takes ownership; 0 <= index <= size.
    void insert(int index, OmDateSetEntry* entry);
    void push_back(OmDateSetEntry* entry) { insert(m_size, entry); }
    // Deletes the entry.
    void remove(int index);
    void clear();

    // Hands every entry over in order; the list ends empty.
    std::vector<OmDateSetEntry*> release();
    // Replaces the contents (deleting the old entries) by the given entries.
    void assign(std::vector<OmDateSetEntry*>&& entries);

    // The first index at which pred is false, pred being true on a prefix.
    template <class P> int partition_point(P pred) const
    {
        int lo = 0;
        int hi = static_cast<int>(m_blocks.size());
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (pred(*m_blocks[static_cast<std::size_t>(mid)].back())) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo == static_cast<int>(m_blocks.size())) {
            return m_size;
        }
        const auto& block = m_blocks[static_cast<std::size_t>(lo)];
        int a = 0;
        int b = static_cast<int>(block.size());
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (pred(*block[static_cast<std::size_t>(mid)])) {
                a = mid + 1;
            } else {
                b = mid;
            }
        }
        return m_first[static_cast<std::size_t>(lo)] + a;
    }

private:
    static const int C_Block = 256;

    int find_block(int index) const;
    void renumber_from(std::size_t block);

    std::vector<std::vector<OmDateSetEntry*>> m_blocks;
    std::vector<int> m_first; // index of each block's first entry
    int m_size = 0;
    mutable std::size_t m_hint = 0;
};
