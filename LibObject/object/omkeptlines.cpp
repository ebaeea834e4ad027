#include "omkeptlines.h"

#include "LibCore/error/omerror.h"
#include "omlinereader.h"
#include "omlinesplit.h"

#include <algorithm>
#include <cstring>

namespace
{
// The first piece of room, and the largest one kept for the next block.
const std::size_t C_FirstPiece = 1024;
const std::size_t C_KeptPiece = 4096;
const std::size_t C_LargestPiece = std::size_t(1) << 20;

const std::shared_ptr<const OmBlockEnds> C_NoEnds;

} // namespace

// Marks the nearest earlier line of the same kind and tag as having a twin,
// as each line is read: the bit summary of the tags read finds the lines
// whose tag is new at once. Long lists find their tags through the index,
// so the summary stops there.
inline void OmKeptLines::note_tag(int kind, std::string_view tag)
{
    const std::size_t n = m_lines.size();
    if (kind == OmSerialisationEntry::E_RawData || n >= C_IndexFrom) {
        return;
    }
    std::size_t at = 0;
    std::uint64_t bit = 0;
    tag_bit(kind, tag, at, bit);
    std::uint64_t& word = m_seen[at];
    if ((word & bit) != 0) {
        // The nearest earlier line of the tag is enough: each one points on
        // to the next.
        Line* const lines = m_lines.data();
        for (std::size_t j = n; j-- > 0;) {
            Line& o = lines[j];
            if (o.kind == kind && same_tag(o.tag, tag)) {
                o.twin = true;
                break;
            }
        }
    }
    word |= bit;
}

OmKeptLines::OmKeptLines() = default;

OmKeptLines::OmKeptLines(const OmKeptLines& other)
{
    *this = other;
}

OmKeptLines& OmKeptLines::operator=(const OmKeptLines& other)
{
    if (this == &other) {
        return *this;
    }
    clear();
    other.compact();
    // A copy owns all its text, in one piece.
    std::string room;
    std::size_t needed = 0;
    for (const Line& l : other.m_lines) {
        needed += l.tag.size() + other.kept_value(l, room).size();
    }
    exact_room(needed);
    m_lines.reserve(other.m_lines.size());
    for (const Line& l : other.m_lines) {
        Line& c = m_lines.emplace_back();
        c.kind = l.kind;
        c.tag = store(l.tag);
        c.value = store(other.kept_value(l, room));
    }
    return *this;
}

OmKeptLines::~OmKeptLines() = default;

bool OmKeptLines::operator==(const OmKeptLines& other) const
{
    compact();
    other.compact();
    if (m_lines.size() != other.m_lines.size()) {
        return false;
    }
    std::string mine;
    std::string theirs;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& a = m_lines[i];
        const Line& b = other.m_lines[i];
        if (a.kind != b.kind || a.tag != b.tag ||
            kept_value(a, mine) != other.kept_value(b, theirs)) {
            return false;
        }
    }
    return true;
}

void OmKeptLines::changed()
{
    m_mayRepeat = true;
    if (m_indexed) {
        m_index.clear();
        m_indexed = false;
    }
    m_entriesMade = false;
}

void OmKeptLines::clear()
{
    m_lines.clear();
    m_ends.clear();
    m_takenCount = 0;
    m_firstKept = 0;
    if (!m_index.empty()) {
        m_index.clear();
    }
    m_indexed = false;
    m_mayRepeat = true;
    m_seen[0] = m_seen[1] = m_seen[2] = m_seen[3] = 0;
    if (!m_entries.empty()) {
        m_entries.clear();
    }
    m_entriesMade = false;
    reset_room();
}

void OmKeptLines::push_back(const OmSerialisationEntry& entry)
{
    changed();
    note_tag(entry.get_entrytype(), entry.tag_view());
    Line& l = m_lines.emplace_back();
    l.kind = static_cast<std::uint8_t>(entry.get_entrytype());
    l.tag = store(entry.tag_view());
    l.value = store(entry.get_value());
}

inline OmSerialisationEntry::LineResult
OmKeptLines::read_line(std::string_view line, OmLineReader& in, bool escaped, bool in_place)
{
    return om_split_line(
        line, escaped, in_place,
        [&](Kind kind, std::string_view tag, bool tag_in_place, std::string_view value,
            bool value_in_place) __attribute__((always_inline)) {
            if (kind == OmSerialisationEntry::E_IncludedClass) {
                return read_block(tag, tag_in_place, in);
            }
            // What changed() does, without the call for every line.
            m_mayRepeat = true;
            m_entriesMade = false;
            if (m_indexed) {
                m_index.clear();
                m_indexed = false;
            }
            note_tag(kind, tag);
            if (m_lines.size() == m_lines.capacity()) {
                m_lines.reserve(m_lines.size() * 2);
            }
            Line& l = m_lines.emplace_back();
            l.kind = static_cast<std::uint8_t>(kind);
            l.tagViewed = tag_in_place;
            l.valueViewed = value_in_place;
            l.tag = tag_in_place ? tag : store(tag);
            l.value = value_in_place ? value : store(value);
            return OmSerialisationEntry::LineResult::Entry;
        });
}

// Runs once per line of every file: everything it calls is laid out in it.
[[gnu::flatten]] OmSerialisationEntry::LineResult OmKeptLines::read_lines(OmLineReader& in)
{
    std::string_view line;
    bool escaped = false;
    bool in_place = false;
    while (in.next_line(line, escaped, in_place)) {
        const auto r = read_line(line, in, escaped, in_place);
        if (r != OmSerialisationEntry::LineResult::Entry) {
            return r;
        }
    }
    return OmSerialisationEntry::LineResult::Entry;
}

OmSerialisationEntry::LineResult OmKeptLines::read_block(std::string_view tag, bool tag_in_place,
                                                         OmLineReader& in)
{
    // The tag is kept first: the block may be read into the room the line
    // lies in.
    Line l;
    l.kind = static_cast<std::uint8_t>(OmSerialisationEntry::E_IncludedClass);
    l.tagViewed = tag_in_place;
    l.tag = tag_in_place ? tag : store(tag);
    std::shared_ptr<const OmBlockEnds> ends;
    std::string room;
    std::string_view block;
    bool block_in_place = false;
    const auto r = om_take_block(in, block, block_in_place, ends, room);
    if (r != OmSerialisationEntry::LineResult::Entry) {
        return r;
    }
    changed();
    note_tag(l.kind, l.tag);
    l.valueViewed = block_in_place;
    l.value = block_in_place ? block : store(block);
    if (ends) {
        l.ends = static_cast<std::int32_t>(m_ends.size());
        m_ends.push_back(std::move(ends));
    }
    m_lines.push_back(l);
    return r;
}

int OmKeptLines::size() const
{
    return static_cast<int>(m_lines.size()) - m_takenCount;
}

const OmSerialisationEntry* OmKeptLines::at(int index) const
{
    // While the taken lines are all at the front (a reader walking the list
    // and removing each line it handled), the kept ones need no moving.
    if (m_takenCount != m_firstKept) {
        compact();
    }
    if (index < 0 || index >= size()) {
        return nullptr;
    }
    if (!m_entriesMade) {
        m_entries.resize(m_lines.size());
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const Line& l = m_lines[i];
            m_entries[i].set_view(static_cast<Kind>(l.kind), l.tag, l.value,
                                  l.ends >= 0 ? m_ends[static_cast<std::size_t>(l.ends)]
                                              : C_NoEnds);
        }
        m_entriesMade = true;
    }
    return &m_entries[static_cast<std::size_t>(m_firstKept + index)];
}

int OmKeptLines::remove(int index)
{
    const int n = size();
    if (index < 0 || index >= n) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", index, n);
    }
    if (index == 0 && m_takenCount == m_firstKept) {
        // The first kept line: marked, so removing the lines one by one from
        // the front stays linear.
        take(m_firstKept);
        if (size() == 0) {
            clear();
        }
        return OmErrC_ok;
    }
    compact();
    m_lines.erase(m_lines.begin() + index);
    m_index.clear();
    m_indexed = false;
    m_entriesMade = false;
    return OmErrC_ok;
}

const std::shared_ptr<const OmBlockEnds>& OmKeptLines::block_ends(int pos) const
{
    const std::int32_t e = m_lines[static_cast<std::size_t>(pos)].ends;
    return e >= 0 ? m_ends[static_cast<std::size_t>(e)] : C_NoEnds;
}

void OmKeptLines::check_repeats()
{
    // The twins were marked as the lines were read (note_tag).
    m_mayRepeat = m_lines.size() >= C_IndexFrom;
}

void OmKeptLines::build_index() const
{
    m_index.clear();
    // Long lists are mostly runs of one tag (the blocks of a collection): a
    // run is hashed once. The lines before the first kept one are taken, and
    // no search starts before it.
    TagPositions* run = nullptr;
    std::string_view runTag;
    for (std::size_t i = static_cast<std::size_t>(m_firstKept); i < m_lines.size(); ++i) {
        const std::string_view tag = m_lines[i].tag;
        if (run == nullptr || !same_tag(tag, runTag)) {
            run = &m_index[tag];
            runTag = tag;
        }
        run->positions.push_back(static_cast<int>(i));
    }
    m_indexed = true;
}

int OmKeptLines::find_after(Kind kind, std::string_view tag, int from) const
{
    const int n = static_cast<int>(m_lines.size());
    const Line* const lines = m_lines.data();
    if (m_lines.size() < C_IndexFrom) {
        if (!m_mayRepeat && !seen(kind, tag)) {
            return -1;
        }
        // Tags are short and mostly differ in their first byte: test it
        // before comparing the whole.
        for (int i = from; i < n; ++i) {
            const Line& l = lines[i];
            if (l.kind == kind && !l.taken && l.tag.size() == tag.size() &&
                (tag.empty() || l.tag[0] == tag[0]) && same_tag(l.tag, tag)) {
                return i;
            }
        }
        return -1;
    }
    if (!m_indexed) {
        build_index();
    }
    const auto it = m_index.find(tag);
    if (it == m_index.end()) {
        return -1;
    }
    TagPositions& tp = it->second;
    const std::vector<int>& positions = tp.positions;
    while (tp.taken < positions.size() && lines[positions[tp.taken]].taken) {
        ++tp.taken;
    }
    auto p = positions.begin() + static_cast<std::ptrdiff_t>(tp.taken);
    if (p != positions.end() && *p < from) {
        p = std::lower_bound(p, positions.end(), from);
    }
    for (; p != positions.end(); ++p) {
        const Line& l = lines[*p];
        if (l.kind == kind && !l.taken) {
            return *p;
        }
    }
    return -1;
}

void OmKeptLines::compact() const
{
    if (m_takenCount == 0) {
        m_firstKept = 0;
        return;
    }
    std::size_t w = 0;
    for (std::size_t r = 0; r < m_lines.size(); ++r) {
        if (m_lines[r].taken) {
            continue;
        }
        if (w != r) {
            m_lines[w] = m_lines[r];
        }
        ++w;
    }
    m_lines.resize(w);
    m_takenCount = 0;
    m_firstKept = 0;
    m_index.clear();
    m_indexed = false;
    m_entriesMade = false;
}

void OmKeptLines::release_taken()
{
    if (m_takenCount == 0 || static_cast<std::size_t>(m_takenCount) * 2 < m_lines.size()) {
        return;
    }
    compact();
    std::vector<Line>(m_lines.begin(), m_lines.end()).swap(m_lines);
    rebuild_room();
}

void OmKeptLines::own_blocks() const
{
    std::string room;
    bool moved = false;
    for (Line& l : m_lines) {
        if (l.taken) {
            continue;
        }
        if (l.tagViewed) {
            l.tag = store(l.tag);
            l.tagViewed = false;
            moved = true;
        }
        if (l.valueViewed) {
            l.value = store(kept_value(l, room));
            l.valueViewed = false;
            moved = true;
        }
    }
    if (!m_ends.empty()) {
        for (Line& l : m_lines) {
            l.ends = -1;
        }
        m_ends.clear();
    }
    if (moved) {
        // The index and the entries viewed the text where it was.
        m_index.clear();
        m_indexed = false;
        m_entriesMade = false;
    }
}

void OmKeptLines::shrink() const
{
    compact();
    if (m_lines.capacity() > m_lines.size() + 8) {
        m_lines.shrink_to_fit();
    }
    rebuild_room();
}

int OmKeptLines::write(std::ostream& out) const
{
    compact();
    std::string room;
    for (const Line& l : m_lines) {
        OM_PROPAGATE(OmSerialisationEntry::write_kept(static_cast<Kind>(l.kind), l.tag,
                                                      kept_value(l, room), out));
    }
    return OmErrC_ok;
}

std::string_view OmKeptLines::kept_value(const Line& line, std::string& room) const
{
    if (line.valueViewed && line.kind == OmSerialisationEntry::E_IncludedClass) {
        return OmSerialisationEntry::kept_block(line.value, room);
    }
    return line.value;
}

// --- Room ------------------------------------------------------------------

std::string_view OmKeptLines::store(std::string_view text) const
{
    const std::size_t n = text.size();
    if (n == 0) {
        return std::string_view();
    }
    if (n > m_left) {
        grow(n);
    }
    char* at = m_free;
    std::memcpy(at, text.data(), n);
    m_free += n;
    m_left -= n;
    return std::string_view(at, n);
}

void OmKeptLines::grow(std::size_t n) const
{
    std::size_t size =
        m_pieceSizes.empty() ? C_FirstPiece : std::min(m_pieceSizes.back() * 2, C_LargestPiece);
    size = std::max(size, n);
    m_pieces.emplace_back(new char[size]);
    m_pieceSizes.push_back(size);
    m_free = m_pieces.back().get();
    m_left = size;
}

void OmKeptLines::exact_room(std::size_t n) const
{
    m_pieces.clear();
    m_pieceSizes.clear();
    m_free = nullptr;
    m_left = 0;
    if (n > 0) {
        m_pieces.emplace_back(new char[n]);
        m_pieceSizes.push_back(n);
        m_free = m_pieces.back().get();
        m_left = n;
    }
}

void OmKeptLines::reset_room() const
{
    if (m_pieces.empty()) {
        return;
    }
    if (m_pieces.size() > 1 || m_pieceSizes.front() > C_KeptPiece) {
        // The largest piece serves the next block, when it is small.
        const auto largest = std::max_element(m_pieceSizes.begin(), m_pieceSizes.end());
        const std::size_t at = static_cast<std::size_t>(largest - m_pieceSizes.begin());
        if (*largest <= C_KeptPiece) {
            std::unique_ptr<char[]> keep = std::move(m_pieces[at]);
            const std::size_t size = *largest;
            m_pieces.clear();
            m_pieceSizes.clear();
            m_pieces.push_back(std::move(keep));
            m_pieceSizes.push_back(size);
        } else {
            m_pieces.clear();
            m_pieceSizes.clear();
            m_free = nullptr;
            m_left = 0;
            return;
        }
    }
    m_free = m_pieces.front().get();
    m_left = m_pieceSizes.front();
}

void OmKeptLines::rebuild_room() const
{
    std::size_t needed = 0;
    std::size_t held = 0;
    for (const Line& l : m_lines) {
        needed += (l.tagViewed ? 0 : l.tag.size()) + (l.valueViewed ? 0 : l.value.size());
    }
    for (const std::size_t s : m_pieceSizes) {
        held += s;
    }
    if (held <= needed + needed / 2 + 64) {
        return;
    }
    // The old pieces go once everything was copied out of them.
    std::vector<std::unique_ptr<char[]>> pieces;
    pieces.swap(m_pieces);
    exact_room(needed);
    for (Line& l : m_lines) {
        if (!l.tagViewed) {
            l.tag = store(l.tag);
        }
        if (!l.valueViewed) {
            l.value = store(l.value);
        }
    }
    m_index.clear();
    m_indexed = false;
    m_entriesMade = false;
}
