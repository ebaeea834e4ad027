#include "format.h"

#include <cstdio>
#include <vector>

namespace {
// Past this a formatter that keeps failing gets no more memory.
const std::size_t C_MaxBuffer = std::size_t(64) << 20;
} // namespace

std::string om_vsprintf(const char* format, va_list args)
{
    if (format == nullptr) {
        return std::string();
    }
    std::vector<char> buffer(8192);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) {
            // The text up to its first NUL byte.
            return std::string(buffer.data());
        }
        const std::size_t next = n >= 0 ? static_cast<std::size_t>(n) + 1 : buffer.size() * 2;
        if (next > C_MaxBuffer) {
            return std::string();
        }
        buffer.assign(next, '\0');
    }
}

std::string om_sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = om_vsprintf(format, args);
    va_end(args);
    return s;
}
