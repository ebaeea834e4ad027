// The entries of the last block read into an object. Field operations take
// entries out by tag; what nobody takes is written back on the next write.
// Taking only marks an entry, and the list is compacted once the read is
// over, so reading a block costs one pass plus one look-up per field,
// however many lines a multi-valued field has.
#pragma once

#include "omserialisationentry.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class OmKeptLines
{
public:
    OmKeptLines();
    OmKeptLines(const OmKeptLines& other);
    OmKeptLines& operator=(const OmKeptLines& other);
    ~OmKeptLines();

    // Compares the entries still kept, in order.
    bool operator==(const OmKeptLines& other) const;
    bool operator!=(const OmKeptLines& other) const { return !(*this == other); }

    void clear();
    void push_back(OmSerialisationEntry&& entry);
    // A new entry at the end, for the block reader to fill in place; the
    // last one can be dropped again.
    OmSerialisationEntry& emplace_back();
    void pop_back();
    void reserve(int n) { m_entries.reserve(static_cast<std::size_t>(n)); }
    std::size_t capacity() const { return m_entries.capacity(); }
    // Gives back spare room once a read is over.
    void shrink() const;
    // Drops the consumed entries and gives back their room when they are
    // most of the list: a block that reads a nested block keeps its list
    // while the nested one is read, at every level of the nesting.
    void release_taken();
    // Copies the nested blocks still viewed into the text being read; done
    // before that text goes away.
    void own_blocks() const;

    // Entries still kept, by their index among the kept ones.
    int size() const;
    const OmSerialisationEntry* at(int index) const;
    int remove(int index);

    // Positions (among all entries read, taken ones included) for the field
    // operations: the next kept entry of the kind and tag at or after from,
    // or -1.
    int find(OmSerialisationEntry::E_ReadMode kind, std::string_view tag, int from) const;
    int raw_size() const { return static_cast<int>(m_entries.size()); }
    // Looks once, after a block was read, whether two field or nested-block
    // entries share a tag; until then (and after any change) they may.
    void check_repeats();
    // Whether a later entry may share the kind and tag of the one at pos.
    bool may_repeat(int pos) const
    {
        return m_mayRepeat || m_entries[static_cast<std::size_t>(pos)].has_twin();
    }
    bool is_taken(int pos) const;
    OmSerialisationEntry& raw(int pos) { return m_entries[static_cast<std::size_t>(pos)]; }
    // Marks the entry as consumed and frees its text.
    void take(int pos);
    // Drops the consumed entries.
    void compact() const;

    int write(std::ostream& out) const;

private:
    void build_index() const;

    mutable std::vector<OmSerialisationEntry> m_entries;
    mutable std::vector<unsigned char> m_taken;
    mutable int m_takenCount = 0;
    // Every entry before this one is taken. Fields are mostly read in the
    // order they were written, so a search starting here finds its line at
    // once.
    mutable int m_firstKept = 0;
    // Positions of the entries of each tag, and how many of the first ones
    // are known to be taken, so a walk through a many-valued field steps on.
    struct TagPositions {
        std::vector<int> positions;
        std::size_t taken = 0;
    };
    mutable std::unordered_map<std::string_view, TagPositions> m_index;
    mutable bool m_indexed = false;
    // False once check_repeats() looked at the list, which has not grown
    // since; m_seen then holds a bit for each kind and tag in it.
    bool m_mayRepeat = true;
    std::uint64_t m_seen[4] = {0, 0, 0, 0};
};
