// Reads the lines of the text format from a stream: straight from the text
// when the stream is an OmTextInStream, through std::getline otherwise.
// Carriage returns and NUL bytes are dropped (the writer never writes them); the caller learns
// whether a line holds a backslash, so lines without one are not unescaped.
#pragma once

#include <cstdint>
#include <cstring>
#include <istream>
#include <string>
#include <string_view>

#include "omtextinstream.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The high bit of each byte of w that equals c; bits above the first true
// one may be false hits, the lowest set bit is exact.
inline std::uint64_t om_bytes_equal(std::uint64_t w, char c)
{
    constexpr std::uint64_t C_Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t C_Highs = 0x8080808080808080ULL;
    const std::uint64_t x = w ^ (C_Ones * static_cast<unsigned char>(c));
    return (x - C_Ones) & ~x & C_Highs;
}

class OmLineReader
{
public:
    explicit OmLineReader(std::istream& in);

    // Appends the next line to target; false at the end of the stream.
    bool append_line(std::string& target, bool* escaped = nullptr);
    // The next line, in place in the text where it can be: valid until the
    // next call.
    bool next_line(std::string_view& line, bool& escaped);
    // The same; in_place tells whether the line lies in the text itself
    // (which outlives the read) rather than in the reader's scratch room.
    bool next_line(std::string_view& line, bool& escaped, bool& in_place)
    {
        if (!m_fast) {
            return next_stream_line(line, escaped, in_place);
        }
        bool carriage = false;
        escaped = false;
        const std::string_view raw = take_line(carriage, escaped);
        if (raw.data() == nullptr) {
            in_place = false;
            return false;
        }
        if (carriage) {
            line = without_dropped(raw);
            in_place = false;
        } else {
            line = raw;
            in_place = true;
        }
        return true;
    }
    // Takes the lines of a nested block, each with its line feed, up to the
    // line that closes it: "{" lines open a level, "}" lines close one, and
    // the block ends once a level was opened and all are closed again. From
    // text held in place the block is a view into it (with the ends of the
    // blocks inside it); from other streams it is appended to owned. False
    // when the stream ends first or the first brace line closes a level.
    bool take_block(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends,
                    std::string& owned);

    // The nesting rule of blocks, one line at a time (first: the line's
    // first byte, 0 for an empty line): true once the block is complete, or
    // broken (depth below 0: its first brace line closes a level, so it would
    // take lines of the blocks around it).
    static bool block_complete(char first, int& depth, bool& opened)
    {
        if (first == '{') {
            ++depth;
            opened = true;
        } else if (first == '}') {
            --depth;
        }
        return depth < 0 || (opened && depth == 0);
    }

private:
    bool append_block(std::string& target);
    bool block_in_place(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends);
    // Takes the next line from the text in place (without its line feed) and
    // says whether it holds a carriage return or a backslash; a null view at
    // the end of the text.
    // Inline: it runs once per line of every file.
    std::string_view take_line(bool& carriage, bool& backslash);

    bool next_stream_line(std::string_view& line, bool& escaped, bool& in_place);
    // The line without its carriage returns and NUL bytes, in the scratch room.
    std::string_view without_dropped(std::string_view raw);

    std::istream& m_in;
    OmTextInStream::Buf* m_text;
    // Reading from the text in place: m_text set and the stream good, as
    // it stays until this reader sets its end.
    bool m_fast;
    std::string m_scratch;
};

inline std::string_view OmLineReader::take_line(bool& carriage, bool& backslash)
{
    const char* begin = m_text->position();
    const char* end = m_text->limit();
    if (begin == end) {
        m_in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        m_fast = false;
        return std::string_view();
    }
    // One pass finds the line feed and whether a carriage return (or NUL)
    // or a backslash comes before it, sixteen or eight bytes at a time.
    const char* p = begin;
    std::uint64_t dropped = 0;
    std::uint64_t escape = 0;
    bool at_feed = false;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriage_byte = _mm_set1_epi8('\r');
    const __m128i backslash_byte = _mm_set1_epi8('\\');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto nl = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, feed)));
        const auto odd = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(w, carriage_byte), _mm_cmpeq_epi8(w, nul))));
        const auto slash =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, backslash_byte)));
        if (nl != 0) {
            // Only the bytes below the line feed count.
            const unsigned below = (nl & (~nl + 1)) - 1;
            dropped |= odd & below;
            escape |= slash & below;
            p += __builtin_ctz(nl);
            at_feed = true;
            break;
        }
        dropped |= odd;
        escape |= slash;
        p += 16;
    }
#endif
    while (!at_feed && end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t nl = om_bytes_equal(w, '\n');
        const std::uint64_t odd = om_bytes_equal(w, '\r') | om_bytes_equal(w, '\0');
        const std::uint64_t slash = om_bytes_equal(w, '\\');
        if (nl != 0) {
            // Only the bytes below the line feed count; bits above the first
            // hit of each kind may be false ones, the lowest is exact.
            const std::uint64_t below = (nl & (~nl + 1)) - 1;
            dropped |= odd & below;
            escape |= slash & below;
            p += __builtin_ctzll(nl) / 8;
            at_feed = true;
        } else {
            dropped |= odd;
            escape |= slash;
            p += 8;
        }
    }
    for (; !at_feed && p < end && *p != '\n'; ++p) {
        dropped |= static_cast<std::uint64_t>(*p == '\r' || *p == '\0');
        escape |= static_cast<std::uint64_t>(*p == '\\');
    }
    const std::size_t n = static_cast<std::size_t>(p - begin);
    carriage = dropped != 0;
    backslash = escape != 0;
    m_text->skip(p < end ? n + 1 : n);
    if (p == end) {
        m_in.setstate(std::ios_base::eofbit);
        m_fast = false;
    }
    return std::string_view(begin, n);
}
