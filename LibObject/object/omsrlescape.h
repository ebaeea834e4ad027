// The one-line escaping of the text format (om_stream_out and om_stream_in):
// a line feed becomes a backslash and "n", a backslash is doubled, carriage
// returns and NUL bytes are dropped. Every reader and writer of the format
// goes through these, which skip the work for the usual text that has
// nothing to escape.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Appends the escaped form of text to out.
void om_srl_escape_append(std::string& out, std::string_view text);

// True when escaping would change the text.
bool om_srl_needs_escape(std::string_view text);

namespace omsrl_detail
{
// The bytes that escaping changes: line feed, backslash, carriage return, NUL.
struct SpecialBytes {
    bool flags[256] = {};
    constexpr SpecialBytes() : flags()
    {
        flags[static_cast<unsigned char>('\n')] = true;
        flags[static_cast<unsigned char>('\\')] = true;
        flags[static_cast<unsigned char>('\r')] = true;
        flags[0] = true;
    }
};
inline constexpr SpecialBytes C_SpecialBytes{};
} // namespace omsrl_detail

// Copies text to out (room for text.size() bytes); false when the text
// needs escaping, so the copy cannot be used as it is.
inline bool om_srl_copy_plain(char* out, std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    std::uint64_t hits = 0;
    std::size_t i = 0;
    // Eight bytes at a time: a byte is special when it equals one of the
    // four (the high bit of (x - 1) & ~x marks a zero byte of x).
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        std::memcpy(out + i, &w, 8);
        const std::uint64_t lf = w ^ (ones * '\n');
        const std::uint64_t bs = w ^ (ones * '\\');
        const std::uint64_t cr = w ^ (ones * '\r');
        hits |= ((lf - ones) & ~lf) | ((bs - ones) & ~bs) | ((cr - ones) & ~cr) | ((w - ones) & ~w);
    }
    bool special = (hits & highs) != 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = c;
        special |= omsrl_detail::C_SpecialBytes.flags[static_cast<unsigned char>(c)];
    }
    return !special;
}

// Writes the escaped form of text to out, which has room for twice its
// length; returns the end written.
inline char* om_srl_escape_into(char* out, std::string_view text)
{
    for (const char c : text) {
        if (!omsrl_detail::C_SpecialBytes.flags[static_cast<unsigned char>(c)]) {
            *out++ = c;
        } else if (c == '\n') {
            *out++ = '\\';
            *out++ = 'n';
        } else if (c == '\\') {
            *out++ = '\\';
            *out++ = '\\';
        }
        // Carriage returns and NUL bytes are dropped.
    }
    return out;
}

// Unescapes text in place: backslash-n gives a line feed, a backslash before
// any other byte gives that byte, a final lone backslash is kept.
void om_srl_unescape(std::string& text);
// The same, appending the unescaped text to out.
void om_srl_unescape_append(std::string& out, std::string_view text);
