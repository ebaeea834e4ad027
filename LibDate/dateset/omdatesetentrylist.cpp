/*
 * Keeps the entries of a date set as an ordered list of pointers, split into blocks so that an
 * insert or removal shifts only one block's items. Each item carries the key of its entry's end,
 * and m_heads runs parallel to m_blocks with each block's first index and last end key. Lookups by
 * index go through find_block, searches by date through count_ends_before, which uses the heads
 * or, after enough searches, a tree. Changes drop the tree and then bring keys and heads up to
 * date. The list owns its entries until release hands them out.
 */
#include "omdatesetentrylist.h"

#include "LibCore/omprefetch.h"

#include <algorithm>

namespace
{

std::uint64_t end_key(const OmDateSetEntry* entry)
{
    std::uint64_t key;
    omdateset_key(entry->m_date.m_end, key);
    return key;
}

} // namespace

OmDateSetEntryList::OmDateSetEntryList(const OmDateSetEntryList& other)
{
    *this = other;
}

OmDateSetEntryList& OmDateSetEntryList::operator=(const OmDateSetEntryList& other)
{
    // Clearing first would delete the very entries that are to be copied.
    if (this == &other) {
        return *this;
    }
    clear();
    if (other.m_size == 0) {
        return *this;
    }
    // Straight into blocks of the size assign makes, each entry with the
    // exact copy of its end; the list stays whole after every step. The
    // search tree is not copied: the copy makes its own if it is searched
    // enough.
    const std::size_t total = static_cast<std::size_t>(other.m_size);
    for (const auto& from : other.m_blocks) {
        for (const Item& item : from) {
            auto copy = std::make_unique<OmDateSetEntry>(*item.entry);
            if (m_blocks.empty() || m_blocks.back().size() == static_cast<std::size_t>(C_Block)) {
                Block block;
                const std::size_t left = total - static_cast<std::size_t>(m_size);
                // With the room reserved, the push_back below does not allocate, so the pointer
                // let go by the unique_ptr cannot be lost on the way into the block.
                block.reserve(std::min(left, static_cast<std::size_t>(C_Block)));
                m_heads.push_back(Head{m_size, item.end});
                m_blocks.push_back(std::move(block));
            }
            m_blocks.back().push_back(Item{item.end, copy.release()});
            m_heads.back().lastEnd = item.end;
            ++m_size;
        }
    }
    return *this;
}

// Finds the block that holds an index, which must lie in 0 to m_size - 1. The block used last and
// its two neighbours are tried first, so a walk in either direction rarely needs the search. Moves
// m_hint even though it is const.
int OmDateSetEntryList::find_block(int index) const
{
    const std::size_t n = m_blocks.size();
    auto holds = [&](std::size_t b) {
        return index >= m_heads[b].first &&
               index < m_heads[b].first + static_cast<int>(m_blocks[b].size());
    };
    if (m_hint < n) {
        if (holds(m_hint)) {
            return static_cast<int>(m_hint);
        }
        if (m_hint + 1 < n && holds(m_hint + 1)) {
            return static_cast<int>(++m_hint);
        }
        if (m_hint > 0 && holds(m_hint - 1)) {
            return static_cast<int>(--m_hint);
        }
    }
    // Finds the first block that starts after the index and steps one back: with blocks starting
    // at 0, 40 and 90, index 60 finds the third and gives block 1. This needs the first indexes to
    // be current and no block to be empty.
    const auto it = std::upper_bound(m_heads.begin(), m_heads.end(), index,
                                     [](int i, const Head& h) { return i < h.first; });
    m_hint = static_cast<std::size_t>(it - m_heads.begin()) - 1;
    return static_cast<int>(m_hint);
}

OmDateSetEntry& OmDateSetEntryList::at_found(int index) const
{
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    return *m_blocks[b][static_cast<std::size_t>(index - m_heads[b].first)].entry;
}

std::uint64_t OmDateSetEntryList::end_key_found(int index) const
{
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    return m_blocks[b][static_cast<std::size_t>(index - m_heads[b].first)].end;
}

void OmDateSetEntryList::renumber_from(std::size_t block)
{
    int first =
        block == 0 ? 0 : m_heads[block - 1].first + static_cast<int>(m_blocks[block - 1].size());
    for (std::size_t b = block; b < m_blocks.size(); ++b) {
        m_heads[b].first = first;
        first += static_cast<int>(m_blocks[b].size());
    }
}

void OmDateSetEntryList::insert(int index, OmDateSetEntry* entry)
{
    insert(index, entry, end_key(entry));
}

// Takes over the entry and puts it before the one now at index; an index at or past the end
// appends. The key must be that of the entry's end, as searches read the key and not the entry.
void OmDateSetEntryList::insert(int index, OmDateSetEntry* entry, std::uint64_t key)
{
    drop_index();
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        // Most sets hold a few entries: room for them at once, not moved
        // at the second and the third.
        if (m_spare.capacity() >= 4) {
            m_blocks.back().swap(m_spare);
        } else {
            m_blocks.back().reserve(4);
        }
        m_heads.push_back({0, 0});
    }
    std::size_t b;
    std::size_t pos;
    if (index >= m_size) {
        b = m_blocks.size() - 1;
        pos = m_blocks[b].size();
    } else {
        b = static_cast<std::size_t>(find_block(index));
        pos = static_cast<std::size_t>(index - m_heads[b].first);
    }
    auto& block = m_blocks[b];
    block.insert(block.begin() + static_cast<long>(pos), Item{key, entry});
    ++m_size;
    // A block is split once it holds 2 * C_Block + 1 items: the front keeps C_Block and the new
    // block after it gets C_Block + 1, so both have room to grow before the next split.
    if (block.size() > static_cast<std::size_t>(2 * C_Block)) {
        Block tail(block.begin() + C_Block, block.end());
        block.resize(C_Block);
        const long next = static_cast<long>(b) + 1;
        m_blocks.insert(m_blocks.begin() + next, std::move(tail));
        // The zeros are placeholders: set_last_key fills in the end key and the loop below the
        // first index, so the head must be in place before both.
        m_heads.insert(m_heads.begin() + next, Head{0, 0});
        set_last_key(b + 1);
    }
    set_last_key(b);
    // Goes upward because each first index is worked out from the block before it.
    for (std::size_t k = b + 1; k < m_blocks.size(); ++k) {
        m_heads[k].first = m_heads[k - 1].first + static_cast<int>(m_blocks[k - 1].size());
    }
    m_hint = b;
}

void OmDateSetEntryList::remove(int index)
{
    drop_index();
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    auto& block = m_blocks[b];
    const auto it = block.begin() + (index - m_heads[b].first);
    delete it->entry;
    block.erase(it);
    --m_size;
    // An empty block has no last key and would share its first index with the next block, so it
    // goes along with its head.
    if (block.empty()) {
        keep_room(block);
        m_blocks.erase(m_blocks.begin() + static_cast<long>(b));
        m_heads.erase(m_heads.begin() + static_cast<long>(b));
        m_hint = b > 0 ? b - 1 : 0;
        if (b < m_blocks.size()) {
            renumber_from(b);
        }
        return;
    }
    // The removed item may have been the last of its block, whose key the head repeats.
    set_last_key(b);
    for (std::size_t k = b + 1; k < m_blocks.size(); ++k) {
        --m_heads[k].first;
    }
}

void OmDateSetEntryList::delete_entries()
{
    for (auto& block : m_blocks) {
        for (const Item& item : block) {
            delete item.entry;
        }
    }
}

void OmDateSetEntryList::clear()
{
    drop_index();
    if (m_blocks.empty()) {
        m_hint = 0;
        return;
    }
    delete_entries();
    drop_blocks();
}

// Keeps the larger of the block's memory and the spare for the next first insert, up to
// C_SpareRoom. The block is cleared before the swap because insert expects the spare to be empty.
void OmDateSetEntryList::keep_room(Block& block)
{
    if (block.capacity() <= C_SpareRoom && block.capacity() > m_spare.capacity()) {
        block.clear();
        m_spare.swap(block);
    }
}

// Drops the pointers without deleting the entries; the caller must have deleted them or handed
// them on first.
void OmDateSetEntryList::drop_blocks()
{
    if (!m_blocks.empty()) {
        keep_room(m_blocks.front());
    }
    m_blocks.clear();
    m_heads.clear();
    m_size = 0;
    m_hint = 0;
}

// Hands the entries over in list order and leaves the list empty; from then on the caller must
// delete them.
std::vector<OmDateSetEntry*> OmDateSetEntryList::release()
{
    drop_index();
    std::vector<OmDateSetEntry*> all;
    all.reserve(static_cast<std::size_t>(m_size));
    for (auto& block : m_blocks) {
        for (const Item& item : block) {
            all.push_back(item.entry);
        }
    }
    drop_blocks();
    return all;
}

// Replaces the content and takes over the entries, leaving the vector empty. The end keys are not
// worked out here: each stays at UINT64_MAX, which never counts as before a searched date, until
// entry_changed sets it.
void OmDateSetEntryList::assign(std::vector<OmDateSetEntry*>&& entries)
{
    clear();
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; i += C_Block) {
        const std::size_t end = std::min(n, i + C_Block);
        Block block(end - i);
        for (std::size_t k = i; k < end; ++k) {
            block[k - i] = Item{UINT64_MAX, entries[k]};
        }
        m_heads.push_back(Head{static_cast<int>(i), block.back().end});
        m_blocks.push_back(std::move(block));
    }
    m_size = static_cast<int>(n);
    entries.clear();
}

void OmDateSetEntryList::swap(OmDateSetEntryList& other) noexcept
{
    m_blocks.swap(other.m_blocks);
    m_heads.swap(other.m_heads);
    std::swap(m_size, other.m_size);
    std::swap(m_hint, other.m_hint);
    std::swap(m_tree, other.m_tree);
    std::swap(m_searches, other.m_searches);
    std::swap(m_seconds, other.m_seconds);
    m_index.swap(other.m_index);
}

// Fills the tree in one pass over the blocks. Every end key goes in, as the search needs them all,
// but one slot that cannot be copied exactly turns the copies off for the whole tree.
void OmDateSetEntryList::build_index() const
{
    if (!m_index) {
        m_index = std::make_unique<OmDateSetEndIndex>();
    }
    m_index->begin(m_size);
    // The copies of the slots stand for the entries only when they give
    // back the same dates: a rank holds the fields as they are, and a date
    // made from them keeps its zone when the zone is explicit. Zones repeat,
    // so the last one found explicit is not asked about again.
    bool copies = true;
    int explicit_zone = 0;
    auto keeps = [&](int zone) {
        if (zone == explicit_zone) {
            return true;
        }
        if (!OmDateUtils::zone_is_explicit(zone)) {
            return false;
        }
        explicit_zone = zone;
        return true;
    };
    for (const auto& block : m_blocks) {
        for (const Item& item : block) {
            m_index->add(item.end);
            if (!copies) {
                continue;
            }
            const OmDateSlot& s = item.entry->m_date;
            std::uint64_t start;
            std::uint64_t end;
            if (!omdateset_key(s.m_start, start) || !omdateset_key(s.m_end, end) ||
                end != item.end || !keeps(s.m_start.get_timezone()) ||
                !keeps(s.m_end.get_timezone())) {
                copies = false;
                continue;
            }
            // Must follow the add of the same entry, because add_copy writes to the place added
            // last.
            m_index->add_copy(start, s.m_start.get_timezone(), s.m_end.get_timezone());
        }
    }
    m_index->finish(copies);
    m_tree = true;
}

// Counts the entries whose end key is less than date_key, which is also the index of the first
// entry that ends at or after it. The end keys must ascend over the whole list, as both the tree
// and the bisection rely on it.
int OmDateSetEntryList::count_ends_before(std::uint64_t date_key) const
{
    // The tree costs one pass over the entries, 10-20 ns each in a large
    // set; a search by it saves 50-200 ns. Waiting for that many searches
    // first bounds the cost of a tree that a change soon drops.
    if (!m_tree && ++m_searches >= m_size / 8 + 16) {
        build_index();
    }
    if (m_tree) {
        return m_index->count_before(date_key);
    }
    const auto head = std::partition_point(m_heads.begin(), m_heads.end(),
                                           [&](const Head& h) { return h.lastEnd < date_key; });
    if (head == m_heads.end()) {
        return m_size;
    }
    const std::size_t b = static_cast<std::size_t>(head - m_heads.begin());
    const auto& block = m_blocks[b];
    // A place inside the block is certain to be found, since its last end key is not less than
    // date_key.
    const auto it = std::partition_point(block.begin(), block.end(),
                                         [&](const Item& item) { return item.end < date_key; });
    // The caller reads the entries around the place next: asking for them
    // together lets their cache misses overlap instead of queueing.
    const std::size_t k = static_cast<std::size_t>(it - block.begin());
    for (std::size_t j = k > 0 ? k - 1 : 0; j < std::min(block.size(), k + 3); ++j) {
        om_prefetch(block[j].entry);
    }
    // The caller's next lookup by index then starts at the right block.
    m_hint = b;
    return head->first + static_cast<int>(k);
}

// To be called after the date of an entry was changed in place. An end moved from 16:00 to 10:00
// would otherwise still be searched as 16:00, through the item, the head or the tree.
void OmDateSetEntryList::entry_changed(int index) const
{
    drop_index();
    const std::size_t b = static_cast<std::size_t>(find_block(index));
    Item& item = m_blocks[b][static_cast<std::size_t>(index - m_heads[b].first)];
    item.end = end_key(item.entry);
    set_last_key(b);
}
