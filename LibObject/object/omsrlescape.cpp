#include "omsrlescape.h"

#include "LibCore/textstr/whitespace.h"

#include <cstdint>
#include <cstring>

namespace
{

// Index of the first byte that escaping changes (line feed, backslash,
// carriage return, NUL), or n. Eight bytes at a time: most values have none.
struct SpecialTable {
    bool flags[256] = {};
    constexpr SpecialTable() : flags()
    {
        flags[static_cast<unsigned char>('\n')] = true;
        flags[static_cast<unsigned char>('\\')] = true;
        flags[static_cast<unsigned char>('\r')] = true;
        flags[0] = true;
    }
    constexpr bool operator[](unsigned char c) const { return flags[c]; }
};
constexpr SpecialTable C_Special;

inline bool word_has_special(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t lf = w ^ (ones * '\n');
    const std::uint64_t bs = w ^ (ones * '\\');
    const std::uint64_t cr = w ^ (ones * '\r');
    const std::uint64_t hit =
        ((lf - ones) & ~lf) | ((bs - ones) & ~bs) | ((cr - ones) & ~cr) | ((w - ones) & ~w);
    return (hit & highs) != 0;
}

std::size_t first_special(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (word_has_special(w)) {
            break;
        }
    }
    for (; i < n; ++i) {
        if (C_Special[static_cast<unsigned char>(p[i])]) {
            return i;
        }
    }
    return n;
}

} // namespace

bool om_srl_needs_escape(std::string_view text)
{
    return first_special(text.data(), text.size()) != text.size();
}

void om_srl_escape_append(std::string& out, std::string_view text)
{
    // Most values need no escaping: copy them without building a string.
    if (!om_srl_needs_escape(text)) {
        out.append(text.data(), text.size());
        return;
    }
    // One pass into room for the worst case, then trimmed.
    const std::size_t at = out.size();
    out.resize(at + 2 * text.size());
    char* const end = om_srl_escape_into(&out[at], text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void om_srl_unescape(std::string& text)
{
    if (std::memchr(text.data(), '\\', text.size()) == nullptr) {
        return;
    }
    text = om_stream_in(text);
}

void om_srl_unescape_append(std::string& out, std::string_view text)
{
    // The same escapes as one-line text.
    om_stream_in_append(out, text);
}
