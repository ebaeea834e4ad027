#include "omsrlescape.h"

#include <cstdint>
#include <cstring>

namespace {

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
    const char* data = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    for (;;) {
        const std::size_t i = start + first_special(data + start, n - start);
        out.append(data + start, i - start);
        if (i == n) {
            return;
        }
        const char c = data[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        }
        start = i + 1;
    }
}

void om_srl_unescape(std::string& text)
{
    const char* first = static_cast<const char*>(std::memchr(text.data(), '\\', text.size()));
    if (first == nullptr) {
        return;
    }
    std::size_t w = static_cast<std::size_t>(first - text.data());
    const std::size_t n = text.size();
    for (std::size_t r = w; r < n; ++r) {
        char c = text[r];
        if (c == '\\' && r + 1 < n) {
            ++r;
            c = text[r] == 'n' ? '\n' : text[r];
        }
        text[w++] = c;
    }
    text.resize(w);
}
