// The lines of the last block read into an object. Field operations take
// lines out by tag; what nobody takes is written back on the next write.
// Each line is a small record viewing the text read (or this list's own
// room, for lines that had to be unescaped or copied), so reading a block
// allocates nothing per line; taking only marks a line, and the list is
// compacted once the read is over.
#pragma once

#include "omserialisationentry.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class OmLineReader;

class OmKeptLines
{
public:
    using Kind = OmSerialisationEntry::E_ReadMode;

    OmKeptLines();
    OmKeptLines(const OmKeptLines& other);
    OmKeptLines& operator=(const OmKeptLines& other);
    ~OmKeptLines();

    // Compares the lines still kept, in order.
    bool operator==(const OmKeptLines& other) const;
    bool operator!=(const OmKeptLines& other) const { return !(*this == other); }

    void clear();
    void push_back(const OmSerialisationEntry& entry);
    // Reads the lines of a block into new records at the end, up to its
    // closing line (BlockEnd); Unclosed when a nested block has no end,
    // Entry when the text ended first.
    OmSerialisationEntry::LineResult read_lines(OmLineReader& in);
    void reserve(int n) { m_lines.reserve(static_cast<std::size_t>(n)); }
    std::size_t capacity() const { return m_lines.capacity(); }
    // Gives back spare room once a read is over.
    void shrink() const;
    // Drops the consumed lines and gives back their room when they are most
    // of the list: a block that reads a nested block keeps its list while
    // the nested one is read, at every level of the nesting.
    void release_taken();
    // Copies what is still viewed in the text being read into the list's
    // own room; done before that text goes away.
    void own_blocks() const;

    // Lines still kept, by their index among the kept ones, as entries.
    int size() const;
    const OmSerialisationEntry* at(int index) const;
    int remove(int index);

    // Positions (among all lines read, taken ones included) for the field
    // operations: the next kept line of the kind and tag at or after from,
    // or -1.
    [[gnu::always_inline]] int find(Kind kind, std::string_view tag, int from) const
    {
        if (from < m_firstKept) {
            from = m_firstKept;
        }
        if (static_cast<std::size_t>(from) >= m_lines.size()) {
            return -1;
        }
        // Fields are mostly read in the order they were written, and the
        // blocks of a collection one after the other: the line at from is
        // the one asked for.
        const Line& l = m_lines[static_cast<std::size_t>(from)];
        if (l.kind == kind && !l.taken && same_tag(l.tag, tag)) {
            return from;
        }
        // Most fields asked for that are not at from are absent from the
        // block: the summary of its tags tells so without the call.
        if (!m_mayRepeat && m_lines.size() < C_IndexFrom && !seen(kind, tag)) {
            return -1;
        }
        return find_after(kind, tag, from);
    }
    // The separator of a combined tag (OmObject::C_PrefixSep).
    static constexpr char C_TagSep = '+';
    // True when the summary of the block's tags tells that no line of the
    // kind and tag (outer, a separator and tag when outer is given) is kept:
    // the field operations then skip building the tag and the look-up.
    // False means maybe.
    [[gnu::always_inline]] bool surely_absent(Kind kind, std::string_view outer,
                                              std::string_view tag) const
    {
        if (m_mayRepeat || m_lines.size() >= C_IndexFrom) {
            return false;
        }
        std::size_t at = 0;
        std::uint64_t bit = 0;
        if (outer.empty()) {
            tag_bit(kind, tag, at, bit);
        } else {
            tag_bit_of(kind, outer.size() + 1 + tag.size(), outer.front(),
                       tag.empty() ? C_TagSep : tag.back(), at, bit);
        }
        return (m_seen[at] & bit) == 0;
    }
    int raw_size() const { return static_cast<int>(m_lines.size()); }
    // Called once a block was read: from then on may_repeat() tells whether
    // two field or nested-block lines share a tag; until then (and after any
    // change) they may.
    void check_repeats();
    // Whether a later line may share the kind and tag of the one at pos.
    bool may_repeat(int pos) const
    {
        return m_mayRepeat || m_lines[static_cast<std::size_t>(pos)].twin;
    }
    bool is_taken(int pos) const { return m_lines[static_cast<std::size_t>(pos)].taken; }
    Kind kind(int pos) const
    {
        return static_cast<Kind>(m_lines[static_cast<std::size_t>(pos)].kind);
    }
    std::string_view tag(int pos) const { return m_lines[static_cast<std::size_t>(pos)].tag; }
    // The value of a field or raw line, the text of a nested block; valid
    // until the list changes.
    std::string_view value(int pos) const { return m_lines[static_cast<std::size_t>(pos)].value; }
    // The ends of the blocks inside a nested block viewed in the text read.
    const std::shared_ptr<const OmBlockEnds>& block_ends(int pos) const;
    // Marks the line as consumed.
    [[gnu::always_inline]] void take(int pos)
    {
        Line& l = m_lines[static_cast<std::size_t>(pos)];
        if (l.taken) {
            return;
        }
        l.taken = true;
        ++m_takenCount;
        if (pos == m_firstKept) {
            const int n = static_cast<int>(m_lines.size());
            int first = pos + 1;
            while (first < n && m_lines[static_cast<std::size_t>(first)].taken) {
                ++first;
            }
            m_firstKept = first;
        }
    }
    // Drops the consumed lines.
    void compact() const;

    int write(std::ostream& out) const;

private:
    struct Line {
        std::string_view tag;
        std::string_view value;
        // In m_ends, for a nested block viewed in the text read; else -1.
        std::int32_t ends = -1;
        std::uint8_t kind = 0;
        bool taken = false;
        bool twin = false;
        // Whether tag or value lies in the text read rather than m_room.
        bool tagViewed = false;
        bool valueViewed = false;
    };

    // Below this many lines a scan is cheaper than building the index.
    static constexpr std::size_t C_IndexFrom = 48;
    // Tags are a few bytes: compared in place rather than by a library call.
    static bool same_tag(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    // The bit of a field's kind and tag in the list's 256-bit tag summary.
    [[gnu::always_inline]] static void tag_bit(int kind, std::string_view tag, std::size_t& word,
                                               std::uint64_t& bit)
    {
        const bool empty = tag.empty();
        tag_bit_of(kind, tag.size(), empty ? '\0' : tag.front(), empty ? '\0' : tag.back(), word,
                   bit);
    }
    // The same from the length and the first and last bytes of a tag that
    // is not empty (size 0: the empty tag), so a combined tag needs no copy.
    [[gnu::always_inline]] static void tag_bit_of(int kind, std::size_t size, char front, char back,
                                                  std::size_t& word, std::uint64_t& bit)
    {
        // Tags of one class are a few distinct bytes: the kind, the length and
        // the first and last bytes tell them apart; a clash only costs a look.
        std::uint32_t h = static_cast<std::uint32_t>(kind) * 97u + static_cast<std::uint32_t>(size);
        if (size != 0) {
            h = h * 31u + static_cast<unsigned char>(front);
            h = h * 37u + static_cast<unsigned char>(back);
        }
        h *= 2654435761u;
        h >>= 24;
        word = (h >> 6) & 3;
        bit = std::uint64_t(1) << (h & 63);
    }
    // Whether a line of the kind and tag was read, by the summary: false
    // means none, true only maybe.
    [[gnu::always_inline]] bool seen(int kind, std::string_view tag) const
    {
        std::size_t at = 0;
        std::uint64_t bit = 0;
        tag_bit(kind, tag, at, bit);
        return (m_seen[at] & bit) != 0;
    }
    // Reads one line into a new record at the end.
    OmSerialisationEntry::LineResult read_line(std::string_view line, OmLineReader& in,
                                               bool escaped, bool in_place);
    // A nested-object line: takes its block from the reader.
    OmSerialisationEntry::LineResult read_block(std::string_view tag, bool tag_in_place,
                                                OmLineReader& in);
    // find() past the line at from.
    int find_after(Kind kind, std::string_view tag, int from) const;
    void changed();
    // Sets the bit of a field or nested-block line's kind and tag in m_seen,
    // before the line is added.
    void note_tag(int kind, std::string_view tag);
    void build_index() const;
    // A copy of text in the list's room, which never moves while it grows.
    std::string_view store(std::string_view text) const;
    void grow(std::size_t n) const;
    // Replaces the room by one piece of n bytes.
    void exact_room(std::size_t n) const;
    // Frees the room, keeping one small piece for the next block.
    void reset_room() const;
    // Copies the kept lines' own text into one piece of exactly their size.
    void rebuild_room() const;
    // The kept form of a line's value (a viewed block made as kept).
    std::string_view kept_value(const Line& line, std::string& room) const;

    mutable std::vector<Line> m_lines;
    mutable std::vector<std::shared_ptr<const OmBlockEnds>> m_ends;
    mutable int m_takenCount = 0;
    // Every line before this one is taken. Fields are mostly read in the
    // order they were written, so a search starting here finds its line at
    // once.
    mutable int m_firstKept = 0;
    // Positions of the lines of each tag, and how many of the first ones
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
    // The lines as entries, made when asked for (at()).
    mutable std::vector<OmSerialisationEntry> m_entries;
    mutable bool m_entriesMade = false;
    // Pieces of room for text the lines cannot view in place.
    mutable std::vector<std::unique_ptr<char[]>> m_pieces;
    mutable std::vector<std::size_t> m_pieceSizes;
    mutable char* m_free = nullptr;
    mutable std::size_t m_left = 0;
};
