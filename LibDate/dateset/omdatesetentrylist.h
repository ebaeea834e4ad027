// The owning entry list behind a date set: an ordered sequence of entries
// held in blocks, so that inserting or removing one entry costs a block
// shift and a walk over the block table instead of moving the whole list.
// The scheduler cuts free-time sets of tens of thousands of entries piece by
// piece; a flat pointer array would move the whole tail each time.
// A list searched many times without a change gets a search tree over the
// ends (OmDateSetEndIndex), which every change drops.
#pragma once

#include "LibCore/omchunkallocator.h"
#include "omdatesetendindex.h"
#include "omdatesetentry.h"
#include "omdatesetkey.h"

#include <cstdint>
#include <memory>
#include <vector>

class OmDateSetEntryList
{
public:
    OmDateSetEntryList() = default;
    OmDateSetEntryList(const OmDateSetEntryList& other);
    OmDateSetEntryList& operator=(const OmDateSetEntryList& other);
    ~OmDateSetEntryList() { delete_entries(); }

    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // No bounds check: 0 <= index < size. Walking the indexes in order costs
    // constant time per step; an index in the block last looked at costs no
    // call; inline everywhere, as the searches of a pass ask for millions.
    OM_HOT_INLINE OmDateSetEntry& at(int index) const
    {
        if (m_hint < m_blocks.size()) {
            const auto& block = m_blocks[m_hint];
            const int offset = index - m_heads[m_hint].first;
            if (offset >= 0 && offset < static_cast<int>(block.size())) {
                return *block[static_cast<std::size_t>(offset)].entry;
            }
        }
        return at_found(index);
    }
    // With copies, the walks may read the ranks (omdateset_rank) of the
    // starts and ends and their zones instead of the slots.
    bool has_copies() const { return m_tree && m_index->has_copies(); }
    const OmDateSetEndIndex& copies() const { return *m_index; }
    // The copy of the end of entry index (omdateset_key): exact after an
    // insert of the entry and after entry_changed.
    OM_HOT_INLINE std::uint64_t end_key_at(int index) const
    {
        if (m_hint < m_blocks.size()) {
            const auto& block = m_blocks[m_hint];
            const int offset = index - m_heads[m_hint].first;
            if (offset >= 0 && offset < static_cast<int>(block.size())) {
                return block[static_cast<std::size_t>(offset)].end;
            }
        }
        return end_key_found(index);
    }
    // The last entry; the list is not empty.
    OmDateSetEntry& back() const { return *m_blocks.back().back().entry; }

    // Takes ownership; 0 <= index <= size.
    void insert(int index, OmDateSetEntry* entry);
    // The same, given the key of the entry's end (omdateset_key).
    void insert(int index, OmDateSetEntry* entry, std::uint64_t end_key);
    void push_back(OmDateSetEntry* entry) { insert(m_size, entry); }
    // Deletes the entry.
    void remove(int index);
    void clear();

    // Hands every entry over in order; the list ends empty.
    std::vector<OmDateSetEntry*> release();
    // Replaces the contents (deleting the old entries) by the given entries.
    // Leaves the copies of their ends to be made by visit_keying.
    void assign(std::vector<OmDateSetEntry*>&& entries);
    // Exchanges the whole contents, copies and search tree included.
    void swap(OmDateSetEntryList& other) noexcept;

    // Calls f on the entries in order until it returns false.
    template <class F> void visit(F f) const
    {
        for (const auto& block : m_blocks) {
            for (const Item& item : block) {
                if (!f(*item.entry)) {
                    return;
                }
            }
        }
    }

    // As visit, and makes the copies of the ends of the entries it passes
    // (the walk that learns the order of a set makes them on the way); f
    // also learns whether the end has a key.
    template <class F> void visit_keying(F f) const
    {
        drop_index();
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            for (Item& item : m_blocks[b]) {
                const bool keyed = omdateset_key(item.entry->m_date.m_end, item.end);
                if (!f(*item.entry, keyed)) {
                    return;
                }
            }
            set_last_key(b);
        }
    }

    // The first index at which pred is false, pred being true on a prefix.
    template <class P> int partition_point(P pred) const
    {
        int lo = 0;
        int hi = static_cast<int>(m_blocks.size());
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (pred(*m_blocks[static_cast<std::size_t>(mid)].back().entry)) {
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
            if (pred(*block[static_cast<std::size_t>(mid)].entry)) {
                a = mid + 1;
            } else {
                b = mid;
            }
        }
        return m_heads[static_cast<std::size_t>(lo)].first + a;
    }

    // The number of entries that end before the date, given the date's key
    // (omdateset_key), for entries whose ends ascend and have keys. Reads
    // the copies of the ends only: the blocks' last ends, then one block's.
    // The copies follow inserts, removals and copies of the list; after
    // assign, and after a change of entries in place, they must be made
    // again (entry_changed, visit_keying) before the next search.
    // After enough searches without a change (one per 8 entries, and some),
    // builds a search tree over the copies and uses it until the next change.
    int count_ends_before(std::uint64_t date_key) const;
    void entry_changed(int index) const;
    bool has_search_tree() const { return m_tree; }
    // A count of whole seconds its owner made of the entries as they are,
    // kept until the next change; false when there is none.
    bool kept_seconds(std::int64_t& seconds) const
    {
        if (m_seconds < 0) {
            return false;
        }
        seconds = m_seconds;
        return true;
    }
    void keep_seconds(std::int64_t seconds) const { m_seconds = seconds; }
    // For an owner that hands out an entry to be changed in place.
    void forget_search_tree() const { drop_index(); }

    // An entry with the key of its end, so that searches by end read no
    // entry.
    struct Item {
        std::uint64_t end;
        OmDateSetEntry* entry;
    };
    // The items of a list held in one block, as most are, for walks that
    // index them directly; null for a list of no block or of several.
    const Item* single_block() const { return m_blocks.size() == 1 ? m_blocks[0].data() : nullptr; }

private:
    // Most lists hold a few entries: their blocks and tables come from the
    // chunk pool, as malloc and free of them cost more than the work done
    // with them.
    using Block = std::vector<Item, OmChunkAllocator<Item>>;
    static const int C_Block = 256;
    // The most room kept in m_spare; larger blocks are given back.
    static const std::size_t C_SpareRoom = 64;

    struct Head {
        int first;             // index of the block's first entry
        std::uint64_t lastEnd; // key of the block's last end
    };

    int find_block(int index) const;
    OmDateSetEntry& at_found(int index) const;
    std::uint64_t end_key_found(int index) const;
    // Every change of the entries or of the copies of their ends calls this.
    void drop_index() const
    {
        m_tree = false;
        m_searches = 0;
        m_seconds = -1;
    }
    void build_index() const;
    void renumber_from(std::size_t block);
    void delete_entries();
    // Forgets the blocks, whose entries are deleted or handed out.
    void drop_blocks();
    // Keeps the room of an emptied block in m_spare when small.
    void keep_room(Block& block);
    void set_last_key(std::size_t block) const
    {
        m_heads[block].lastEnd = m_blocks[block].back().end;
    }

    mutable std::vector<Block, OmChunkAllocator<Block>> m_blocks;
    mutable std::vector<Head, OmChunkAllocator<Head>> m_heads;
    int m_size = 0;
    mutable std::size_t m_hint = 0;
    // Whether m_index holds the tree of the entries as they are. The tree is
    // made at the first build and kept for the next; sets never searched
    // that often pay for a null pointer.
    mutable bool m_tree = false;
    mutable int m_searches = 0; // since the last change, while no tree
    mutable std::unique_ptr<OmDateSetEndIndex> m_index;
    mutable std::int64_t m_seconds = -1; // see kept_seconds
    // The room of the last emptied block, when small, for the next first
    // entry: most sets are emptied and filled again a few entries at a time.
    Block m_spare;
};
