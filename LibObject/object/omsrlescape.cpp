#include "omsrlescape.h"

#include <cstring>

void om_srl_escape_append(std::string& out, std::string_view text)
{
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\\' && c != '\r' && c != '\0') {
            continue;
        }
        out.append(text.data() + start, i - start);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        }
        start = i + 1;
    }
    out.append(text.data() + start, n - start);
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
