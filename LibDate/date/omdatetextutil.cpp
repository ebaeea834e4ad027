#include "omdatetextutil.h"

#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"

#include <clocale>
#include <cstdarg>
#include <locale.h>

namespace
{

// A C locale object made once; uselocale switches only the calling thread.
locale_t date_c_locale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

std::int64_t om_digits_to_int64(std::string_view text)
{
    // The stored fields are plain digits of a fixed width: up to 18 of them
    // cannot overflow, and read as the general reader below reads them.
    if (text.size() <= 18) {
        std::int64_t value = 0;
        std::size_t i = 0;
        for (; i < text.size() && om_ascii_is_digit(text[i]); ++i) {
            value = value * 10 + (text[i] - '0');
        }
        if (i == text.size()) {
            return value;
        }
    }
    // Stored fields are a few digits long: they are gathered on the stack,
    // since every duration and date read goes through here.
    char small[32];
    std::string large;
    char* kept = small;
    if (text.size() > sizeof small) {
        large.resize(text.size());
        kept = &large[0];
    }
    std::size_t n = 0;
    for (const char c : text) {
        if (om_ascii_is_digit(c) || c == '-') {
            kept[n++] = c;
        }
    }
    return om_read_integer(std::string_view(kept, n), INT64_MIN, INT64_MAX);
}

std::string om_c_sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    locale_t old = uselocale(date_c_locale());
    std::string s = om_vsprintf(format, args);
    uselocale(old);
    va_end(args);
    return s;
}
