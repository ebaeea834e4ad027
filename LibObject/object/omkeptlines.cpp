#include "omkeptlines.h"

#include "LibCore/error/omerror.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
// Below this many entries a scan is cheaper than building the index.
const std::size_t C_IndexFrom = 48;

// Tags are a few bytes: compared in place rather than by a library call.
inline bool same_tag(std::string_view a, std::string_view b)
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
inline void tag_bit(OmSerialisationEntry::E_ReadMode kind, std::string_view tag, std::size_t& word,
                    std::uint64_t& bit)
{
    // Tags of one class are a few distinct bytes: the kind, the length and
    // the first and last bytes tell them apart; a clash only costs a look.
    std::uint32_t h =
        static_cast<std::uint32_t>(kind) * 97u + static_cast<std::uint32_t>(tag.size());
    if (!tag.empty()) {
        h = h * 31u + static_cast<unsigned char>(tag.front());
        h = h * 37u + static_cast<unsigned char>(tag.back());
    }
    h *= 2654435761u;
    h >>= 24;
    word = (h >> 6) & 3;
    bit = std::uint64_t(1) << (h & 63);
}
} // namespace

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
    m_entries = other.m_entries;
    return *this;
}

OmKeptLines::~OmKeptLines() = default;

bool OmKeptLines::operator==(const OmKeptLines& other) const
{
    compact();
    other.compact();
    return m_entries == other.m_entries;
}

void OmKeptLines::clear()
{
    m_mayRepeat = true;
    m_entries.clear();
    m_taken.clear();
    m_takenCount = 0;
    m_firstKept = 0;
    m_index.clear();
    m_indexed = false;
}

void OmKeptLines::push_back(OmSerialisationEntry&& entry)
{
    m_mayRepeat = true;
    if (m_indexed) {
        m_index.clear();
        m_indexed = false;
    }
    m_entries.push_back(std::move(entry));
    if (!m_taken.empty()) {
        m_taken.push_back(0);
    }
}

OmSerialisationEntry& OmKeptLines::emplace_back()
{
    m_mayRepeat = true;
    if (m_indexed) {
        m_index.clear();
        m_indexed = false;
    }
    if (!m_taken.empty()) {
        m_taken.push_back(0);
    }
    return m_entries.emplace_back();
}

void OmKeptLines::pop_back()
{
    if (m_entries.empty()) {
        return;
    }
    if (!m_taken.empty()) {
        if (m_taken.back() != 0) {
            --m_takenCount;
        }
        m_taken.pop_back();
    }
    m_entries.pop_back();
}

int OmKeptLines::size() const
{
    return static_cast<int>(m_entries.size()) - m_takenCount;
}

const OmSerialisationEntry* OmKeptLines::at(int index) const
{
    // While the taken entries are all at the front (a reader walking the
    // list and removing each entry it handled), the kept ones need no moving.
    if (m_takenCount != m_firstKept) {
        compact();
    }
    if (index < 0 || index >= size()) {
        return nullptr;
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
        // The first kept entry: marked, so removing the entries one by one
        // from the front stays linear.
        take(m_firstKept);
        if (size() == 0) {
            clear();
        }
        return OmErrC_ok;
    }
    compact();
    m_entries.erase(m_entries.begin() + index);
    m_index.clear();
    m_indexed = false;
    return OmErrC_ok;
}

void OmKeptLines::check_repeats()
{
    // A bit per tag hash; only a bit already set needs the exact look back.
    std::uint64_t* const seen = m_seen;
    seen[0] = seen[1] = seen[2] = seen[3] = 0;
    const std::size_t n = m_entries.size();
    // Long lists find their tags through the index instead.
    m_mayRepeat = n >= C_IndexFrom;
    if (m_mayRepeat) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        OmSerialisationEntry& e = m_entries[i];
        e.set_twin(false);
        const auto kind = e.get_entrytype();
        if (kind == OmSerialisationEntry::E_RawData) {
            continue;
        }
        const std::string_view tag = e.tag_view();
        std::size_t at = 0;
        std::uint64_t bit = 0;
        tag_bit(kind, tag, at, bit);
        std::uint64_t& word = seen[at];
        if ((word & bit) != 0) {
            // The nearest earlier entry of the tag is enough: each one
            // points on to the next.
            for (std::size_t j = i; j-- > 0;) {
                OmSerialisationEntry& o = m_entries[j];
                if (o.get_entrytype() == kind && same_tag(o.tag_view(), tag)) {
                    o.set_twin(true);
                    break;
                }
            }
        }
        word |= bit;
    }
}

bool OmKeptLines::is_taken(int pos) const
{
    return !m_taken.empty() && m_taken[static_cast<std::size_t>(pos)] != 0;
}

void OmKeptLines::build_index() const
{
    m_index.clear();
    // Long lists are mostly runs of one tag (the blocks of a collection):
    // a run is hashed once.
    TagPositions* run = nullptr;
    std::string_view runTag;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string_view tag = m_entries[i].tag_view();
        if (run == nullptr || !same_tag(tag, runTag)) {
            run = &m_index[tag];
            runTag = tag;
        }
        run->positions.push_back(static_cast<int>(i));
    }
    m_indexed = true;
}

int OmKeptLines::find(OmSerialisationEntry::E_ReadMode kind, std::string_view tag, int from) const
{
    const int n = static_cast<int>(m_entries.size());
    if (from < m_firstKept) {
        from = m_firstKept;
    }
    if (m_entries.size() < C_IndexFrom) {
        // Tags are short and mostly differ in their first byte: test it
        // before comparing the whole.
        auto matches = [&](int i) {
            const OmSerialisationEntry& e = m_entries[static_cast<std::size_t>(i)];
            const std::string_view t = e.tag_view();
            return e.get_entrytype() == kind && t.size() == tag.size() &&
                   (tag.empty() || t[0] == tag[0]) && same_tag(t, tag) && !is_taken(i);
        };
        // Fields are mostly read in the order they were written.
        if (from < n && matches(from)) {
            return from;
        }
        if (!m_mayRepeat) {
            // The summary of the tags read says whether the tag is there at
            // all: a field absent from the block costs no walk.
            std::size_t at = 0;
            std::uint64_t bit = 0;
            tag_bit(kind, tag, at, bit);
            if ((m_seen[at] & bit) == 0) {
                return -1;
            }
        }
        for (int i = from + 1; i < n; ++i) {
            if (matches(i)) {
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
    while (tp.taken < positions.size() && is_taken(positions[tp.taken])) {
        ++tp.taken;
    }
    auto p = positions.begin() + static_cast<std::ptrdiff_t>(tp.taken);
    if (p != positions.end() && *p < from) {
        p = std::lower_bound(p, positions.end(), from);
    }
    for (; p != positions.end(); ++p) {
        if (m_entries[static_cast<std::size_t>(*p)].get_entrytype() == kind && !is_taken(*p)) {
            return *p;
        }
    }
    return -1;
}

void OmKeptLines::take(int pos)
{
    if (m_taken.empty()) {
        m_taken.assign(m_entries.size(), 0);
    }
    unsigned char& mark = m_taken[static_cast<std::size_t>(pos)];
    if (mark != 0) {
        return;
    }
    mark = 1;
    ++m_takenCount;
    if (pos == m_firstKept) {
        const int n = static_cast<int>(m_entries.size());
        while (m_firstKept < n && m_taken[static_cast<std::size_t>(m_firstKept)] != 0) {
            ++m_firstKept;
        }
    }
    // The tag stays while the index may point at it; the text can go now.
    m_entries[static_cast<std::size_t>(pos)].release_text();
}

void OmKeptLines::compact() const
{
    if (m_takenCount == 0) {
        m_taken.clear();
        m_firstKept = 0;
        return;
    }
    std::size_t w = 0;
    if (static_cast<std::size_t>(m_takenCount) == m_entries.size()) {
        m_entries.clear();
    }
    for (std::size_t r = 0; r < m_entries.size(); ++r) {
        if (m_taken[r] != 0) {
            continue;
        }
        if (w != r) {
            m_entries[w] = std::move(m_entries[r]);
        }
        ++w;
    }
    m_entries.resize(w);
    m_taken.clear();
    m_takenCount = 0;
    m_firstKept = 0;
    m_index.clear();
    m_indexed = false;
}

void OmKeptLines::release_taken()
{
    if (m_takenCount == 0 || static_cast<std::size_t>(m_takenCount) * 2 < m_entries.size()) {
        return;
    }
    compact();
    std::vector<OmSerialisationEntry>(std::make_move_iterator(m_entries.begin()),
                                      std::make_move_iterator(m_entries.end()))
        .swap(m_entries);
}

void OmKeptLines::own_blocks() const
{
    for (const OmSerialisationEntry& e : m_entries) {
        e.own_block();
    }
    // The index viewed the tags where they were.
    m_index.clear();
    m_indexed = false;
}

void OmKeptLines::shrink() const
{
    compact();
    if (m_entries.capacity() > m_entries.size() + 8) {
        m_entries.shrink_to_fit();
    }
}

int OmKeptLines::write(std::ostream& out) const
{
    compact();
    for (const OmSerialisationEntry& e : m_entries) {
        OM_PROPAGATE(e.write_entry(out));
    }
    return OmErrC_ok;
}
