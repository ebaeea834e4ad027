/*
 * Reads the text format line by line and block by block, in place from an OmTextInStream's buffer
 * or through std::getline for other streams. Both paths drop the same bytes and apply the same
 * nesting rule, block_complete. A block read in place comes back as a view together with a table
 * of where the blocks inside it end, so a later read of one of those can look its end up instead
 * of walking the text again. Reaching the end of the text sets the stream's state bits and clears
 * m_fast, which moves next_line to the stream path, where a stream that is no longer good ends the
 * read.
 */
#include "omlinereader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

OmLineReader::OmLineReader(std::istream& in)
    : m_in(in), m_text(OmTextInStream::text_buffer(in)), m_fast(m_text != nullptr && in.good())
{
}

namespace
{
// Bytes the writer never writes (it drops them from values), so the reader
// drops them too: carriage returns and NUL bytes.
inline bool is_dropped(char c)
{
    return c == '\r' || c == '\0';
}

// The next line feed at or after p, or end.
inline const char* find_feed(const char* p, const char* end)
{
#if defined(__SSE2__)
    // Loads are made only while 16 bytes are left, so nothing past end is read; the shorter loops
    // below finish the rest.
    const __m128i feed = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, feed)));
        if (hits != 0) {
            return p + __builtin_ctz(hits);
        }
    }
#endif
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t nl = om_bytes_equal(w, '\n');
        if (nl != 0) {
            return p + __builtin_ctzll(nl) / 8;
        }
    }
    while (p < end && *p != '\n') {
        ++p;
    }
    return p;
}
} // namespace

// Appends without the line feed and leaves what target already held untouched. An empty line still
// returns true, so callers must test the result, not the length.
bool OmLineReader::append_line(std::string& target, bool* escaped)
{
    const std::size_t start = target.size();
    bool carriage = false;
    bool backslash = false;
    if (m_text != nullptr && m_in.good()) {
        const std::string_view raw = take_line(carriage, backslash);
        // Only a null data pointer means the end of the text; an empty line is a view of size 0
        // with a valid pointer.
        if (raw.data() == nullptr) {
            return false;
        }
        target.append(raw.data(), raw.size());
    } else {
        thread_local std::string line;
        if (!std::getline(m_in, line)) {
            return false;
        }
        carriage = std::memchr(line.data(), '\r', line.size()) != nullptr ||
                   std::memchr(line.data(), '\0', line.size()) != nullptr;
        backslash = std::memchr(line.data(), '\\', line.size()) != nullptr;
        target += line;
    }
    // The erase starts at start, so text that was in target before the call keeps its bytes.
    if (carriage) {
        target.erase(std::remove_if(target.begin() + static_cast<std::ptrdiff_t>(start),
                                    target.end(), is_dropped),
                     target.end());
    }
    if (escaped != nullptr) {
        *escaped = backslash;
    }
    return true;
}

bool OmLineReader::next_line(std::string_view& line, bool& escaped)
{
    bool in_place = false;
    return next_line(line, escaped, in_place);
}

bool OmLineReader::next_stream_line(std::string_view& line, bool& escaped, bool& in_place)
{
    escaped = false;
    in_place = false;
    // The scratch is reused, so the line returned before this one is no longer valid.
    m_scratch.clear();
    if (!append_line(m_scratch, &escaped)) {
        return false;
    }
    line = m_scratch;
    return true;
}

std::string_view OmLineReader::without_dropped(std::string_view raw)
{
    m_scratch.assign(raw.data(), raw.size());
    m_scratch.erase(std::remove_if(m_scratch.begin(), m_scratch.end(), is_dropped),
                    m_scratch.end());
    return m_scratch;
}

// On failure target keeps the lines read so far.
bool OmLineReader::append_block(std::string& target)
{
    int depth = 0;
    bool opened = false;
    for (bool complete = false; !complete;) {
        const std::size_t at = target.size();
        if (!append_line(target)) {
            return false;
        }
        // The first byte is looked at after append_line dropped carriage returns and NULs, so a
        // line "\r{" counts as an opening one. An empty line passes 0, which changes no depth.
        complete = block_complete(target.size() > at ? target[at] : '\0', depth, opened);
        target += '\n';
    }
    // block_complete also stops at depth -1, when the first brace line is a closing one; that is a
    // broken block, hence the test.
    return depth == 0;
}

const char* OmBlockEnds::find(const char* begin) const
{
    // The binary search needs ends sorted by begin. block_in_place ensures it by adding each entry
    // when its opening line is met, in text order.
    const auto it = std::lower_bound(
        ends.begin(), ends.end(), begin,
        [](const std::pair<const char*, const char*>& e, const char* p) { return e.first < p; });
    return it != ends.end() && it->first == begin ? it->second : nullptr;
}

bool OmLineReader::take_block(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends,
                              std::string& owned)
{
    if (m_text != nullptr && m_in.good()) {
        return block_in_place(view, ends);
    }
    view = std::string_view();
    ends.reset();
    return append_block(owned);
}

// The block is one stretch of the text. Its end is known when an outer
// block's walk recorded it; otherwise one walk finds it and the ends of all
// the blocks inside it, so reading nested blocks costs one walk of the text
// however deep they go.
bool OmLineReader::block_in_place(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends)
{
    const char* const begin = m_text->position();
    const char* const end = m_text->limit();
    const std::shared_ptr<const OmBlockEnds>& known = m_text->block_ends();
    const char* stop = known ? known->find(begin) : nullptr;
    // A block found in the table shares the whole table with its caller, so blocks deeper inside
    // it are found the same way.
    if (stop != nullptr && stop <= end) {
        ends = known;
    } else {
        // found holds a begin and end per block, open the indexes of those not yet closed. For
        // lines "{", "{", "}", "}" open grows to 0, 1; the first "}" fills found[1], the second
        // found[0]. Both keep their capacity between calls on a thread, so they must be cleared
        // first.
        thread_local std::vector<std::pair<const char*, const char*>> found;
        thread_local std::vector<std::size_t> open;
        found.clear();
        open.clear();
        // Only lines that start with a brace (after any carriage returns or
        // NUL bytes) open or close a block: the text is scanned sixteen
        // bytes at a time for those, and each line is looked at only when
        // one is found.
        int depth = 0;
        bool opened = false;
        const char* p = begin;
        const char* lineBegin = begin;
        bool atStart = true;
        stop = nullptr;
        auto brace = [&](const char* line, const char* at) {
            const char* nl = find_feed(at, end);
            // The end of a block lies past the line feed of its closing line, or at the end of the
            // text when that line has none.
            const char* next = nl < end ? nl + 1 : end;
            const char c = *at;
            if (c == '{') {
                open.push_back(found.size());
                found.emplace_back(line, nullptr);
            } else if (!open.empty()) {
                found[open.back()].second = next;
                open.pop_back();
            }
            if (block_complete(c, depth, opened)) {
                stop = next;
                return true;
            }
            return false;
        };
        auto bytewise = [&](const char* from, const char* to) {
            for (const char* b = from; b < to; ++b) {
                const char c = *b;
                if (c == '\n') {
                    atStart = true;
                    lineBegin = b + 1;
                } else if (atStart && c != '\r' && c != '\0') {
                    atStart = false;
                    if ((c == '{' || c == '}') && brace(lineBegin, b)) {
                        return true;
                    }
                }
            }
            return false;
        };
        bool complete = false;
#if defined(__SSE2__)
        const __m128i feed = _mm_set1_epi8('\n');
        const __m128i opening = _mm_set1_epi8('{');
        const __m128i closing = _mm_set1_epi8('}');
        const __m128i carriage = _mm_set1_epi8('\r');
        const __m128i nul = _mm_setzero_si128();
        while (!complete && end - p >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto odd = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(w, carriage), _mm_cmpeq_epi8(w, nul))));
            // A carriage return or NUL may stand between a line's start and its brace, which the
            // shifted mask below cannot see, so such a chunk is walked byte by byte.
            if (odd != 0) {
                complete = bytewise(p, p + 16);
                p += 16;
                continue;
            }
            const auto nl = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, feed)));
            const auto braces = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(w, opening), _mm_cmpeq_epi8(w, closing))));
            // A brace counts only right after a line feed, or at bit 0 when the chunk begins a
            // line. For "{\n}\n" at a line start, braces is 0101 and nl 1010; shifted and with bit
            // 0 set that gives 10101, so both braces are hits.
            unsigned hits = braces & (((nl << 1) | (atStart ? 1u : 0u)) & 0xffffu);
            while (hits != 0) {
                const int at = __builtin_ctz(hits);
                // At bit 0 the line may have begun in the chunk before, with dropped bytes ahead
                // of the brace; lineBegin still points there, and the table must hold the line's
                // true start for find to match.
                const char* line = at == 0 ? lineBegin : p + at;
                if (brace(line, p + at)) {
                    complete = true;
                    break;
                }
                hits &= hits - 1;
            }
            atStart = (nl & 0x8000u) != 0;
            p += 16;
            // Right only when atStart is true; otherwise it is not read before bytewise meets a
            // feed and sets it anew.
            lineBegin = p;
        }
#endif
        if (!complete) {
            complete = bytewise(p, end);
        }
        // An unclosed or broken block uses up all the remaining text and fails the stream, so no
        // later read starts in the middle of it.
        if (!complete || depth < 0) {
            m_text->skip(static_cast<std::size_t>(end - begin));
            m_in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            m_fast = false;
            return false;
        }
        // The first entry is this block itself; a table is kept only when
        // blocks lie inside it.
        if (found.size() > 1) {
            auto table = std::make_shared<OmBlockEnds>();
            table->ends.assign(found.begin() + 1, found.end());
            ends = std::move(table);
        } else {
            ends.reset();
        }
    }
    view = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    m_text->skip(view.size());
    // Only eofbit is set: this block was read whole, and it is the next read that fails.
    if (m_text->position() == end) {
        m_in.setstate(std::ios_base::eofbit);
        m_fast = false;
    }
    return true;
}
