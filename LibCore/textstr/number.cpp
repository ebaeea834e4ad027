/*
 * Converts ints, longs, doubles and bools to display text and back, and compares or searches text
 * without regard to ASCII case. A caller's printf format passes through format_fits first; one
 * that fails gives way to the type's default, and format_c prints under the "C" locale. Reading is
 * left to numbertext once an empty text has been answered with the caller's default. The
 * zero-padded integer writer uses neither path: it fills a buffer directly, with no format or
 * locale.
 */
#include "number.h"

#include "asciichar.h"
#include "numbertext.h"

#include <array>
#include <climits>
#include <cstdio>
#include <locale.h>

namespace
{

enum class ArgKind { Int, Long, Double };

// Widths and precisions above this would only pad a number with blanks or
// digits: a format asking for more is not used.
const int C_MaxFieldWidth = 99;

// Steps over the digits of a width or precision; false when they ask for
// more than C_MaxFieldWidth.
bool read_bounded_number(const std::string& format, std::size_t& i)
{
    int value = 0;
    for (; i < format.size() && om_ascii_is_digit(format[i]); ++i) {
        value = value * 10 + (format[i] - '0');
        // Tested after each digit, so value stays at 999 or less and a long run of digits cannot
        // overflow it.
        if (value > C_MaxFieldWidth) {
            return false;
        }
    }
    return true;
}

// True when the printf format holds exactly one conversion, and that one
// takes an argument of the kind given; anything else would read the wrong
// argument type, so it is never passed to the formatter.
bool format_fits(const std::string& format, ArgKind kind)
{
    int conversions = 0;
    const std::size_t n = format.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        // "%%" takes no argument and does not count: "%d%%" holds one conversion.
        if (i < n && format[i] == '%') {
            continue;
        }
        while (i < n && std::string("-+ #0'").find(format[i]) != std::string::npos) {
            ++i;
        }
        if (!read_bounded_number(format, i)) {
            return false;
        }
        if (i < n && format[i] == '.') {
            ++i;
            if (!read_bounded_number(format, i)) {
                return false;
            }
        }
        std::string length;
        while (i < n && std::string("hlLqjzt").find(format[i]) != std::string::npos) {
            length += format[i++];
        }
        if (i >= n) {
            return false;
        }
        const char conv = format[i];
        bool ok = false;
        switch (kind) {
        case ArgKind::Int:
            // h and hh still fit, since printf arguments narrower than int are promoted to int.
            ok = (length.empty() || length == "h" || length == "hh") &&
                 std::string("diouxXc").find(conv) != std::string::npos;
            break;
        case ArgKind::Long:
            ok = (length == "l" || length == "ll" || length == "j") &&
                 std::string("diouxX").find(conv) != std::string::npos;
            break;
        case ArgKind::Double:
            ok = (length.empty() || length == "l") &&
                 std::string("fFeEgGaA").find(conv) != std::string::npos;
            break;
        }
        // A star ends up here as conv: "%*d" would take a second argument, so it is refused, as
        // "%s" is.
        if (!ok) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

locale_t c_locale()
{
    // Made at first use and kept for the life of the process; if newlocale fails this is null, and
    // format_c prints under the locale in force.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Formats with the "C" numeric conventions for the calling thread only.
template <typename T> std::string format_c(const char* format, T value)
{
    // uselocale returns the locale it replaces, which must be put back or the caller's later
    // output on this thread would change.
    const locale_t previous = c_locale() ? uselocale(c_locale()) : nullptr;
    std::string out(31, '\0');
    int n = std::snprintf(&out[0], out.size() + 1, format, value);
    // snprintf returns the full length even when it cuts the text: 1e30 as "%f" needs 38
    // characters, so the buffer grows and the value is printed again.
    if (n > static_cast<int>(out.size())) {
        out.assign(static_cast<std::size_t>(n), '\0');
        n = std::snprintf(&out[0], out.size() + 1, format, value);
    }
    if (previous) {
        uselocale(previous);
    }
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

} // namespace

std::string om_int_to_string(int value, const std::string& format)
{
    const bool own = !format.empty() && format_fits(format, ArgKind::Int);
    return format_c(own ? format.c_str() : "%d", value);
}

std::string om_long_to_string(long value, const std::string& format)
{
    const bool own = !format.empty() && format_fits(format, ArgKind::Long);
    return format_c(own ? format.c_str() : "%ld", value);
}

std::string om_double_to_string(double value, const std::string& format, double blank)
{
    // Compared exactly; a NaN equals nothing, so it is printed.
    if (value == blank) {
        return std::string();
    }
    const bool own = !format.empty() && format_fits(format, ArgKind::Double);
    return format_c(own ? format.c_str() : "%f", value);
}

int om_string_to_int(const std::string& text, int def)
{
    if (text.empty()) {
        return def;
    }
    // The read clamps, so the cast loses nothing: "99999999999" gives INT_MAX. Text such as "abc"
    // gives 0, not def.
    return static_cast<int>(om_read_integer(text, INT_MIN, INT_MAX));
}

long om_string_to_long(const std::string& text, long def)
{
    return text.empty() ? def : static_cast<long>(om_read_integer(text, LONG_MIN, LONG_MAX));
}

double om_string_to_double(const std::string& text, double def)
{
    if (text.empty()) {
        return def;
    }
    return om_read_double(text);
}

std::string om_bool_to_string(bool value)
{
    return value ? "1" : "0";
}

bool om_string_to_bool(const std::string& text, bool def)
{
    // Read as an integer: "0.5" stops at the point and gives false.
    return text.empty() ? def : om_string_to_int(text, 0) != 0;
}

bool om_compare_nocase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (om_ascii_toupper(a[i]) != om_ascii_toupper(b[i])) {
            return false;
        }
    }
    return true;
}

namespace
{

std::string to_upper(const std::string& text)
{
    std::string out(text);
    for (char& c : out) {
        c = om_ascii_toupper(c);
    }
    return out;
}

} // namespace

std::size_t om_find_nocase(const std::string& needle, const std::string& haystack)
{
    // Upper-casing goes byte for byte, so a position in the copy holds in haystack too.
    return to_upper(haystack).find(to_upper(needle));
}

int om_find_in_vector(const std::string& value, const std::vector<std::string>& list, bool prefix,
                      bool nocase)
{
    const std::string wanted = nocase ? to_upper(value) : value;
    // The scan goes on after a hit, since a second one voids the answer: with prefix, "ab" against
    // "ab" and "abc" gives -1, the exact entry having no priority.
    int matches = 0;
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = nocase ? to_upper(list[i]) : list[i];
        const bool hit =
            prefix ? entry.compare(0, wanted.size(), wanted) == 0 && entry.size() >= wanted.size()
                   : entry == wanted;
        if (hit) {
            ++matches;
            found = static_cast<int>(i);
        }
    }
    return matches == 1 ? found : -1;
}

char* om_put_padded(char* out, long long value, int width)
{
    auto magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        *out++ = '-';
        // Negated as unsigned, because the lowest long long has no positive counterpart. The sign
        // uses one place of the width: -5 with width 3 gives "-05".
        magnitude = 0ull - magnitude;
        --width;
    }
    // Two digits a step, written from the end of the field backwards: every
    // stored date and duration comes through here.
    static const char C_Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233"
        "34353637383940414243444546474849505152535455565758596061626364656667"
        "6869707172737475767778798081828384858687888990919293949596979899";
    // The usual field is as wide as its width or less: no digits to count.
    static constexpr auto C_Tens = [] {
        std::array<unsigned long long, 19> tens{};
        unsigned long long ten = 1;
        for (auto& t : tens) {
            t = ten;
            ten *= 10;
        }
        return tens;
    }();
    // A magnitude below 10^width fits the field: 2024 with width 4 keeps size 4. Otherwise the
    // digits are counted.
    int size = width;
    if (width <= 0 || width >= static_cast<int>(C_Tens.size()) ||
        magnitude >= C_Tens[static_cast<std::size_t>(width)]) {
        int n = 1;
        // The largest magnitude, 2^63, has 19 digits, so bound stops at 10^19 and does not wrap.
        for (unsigned long long bound = 10; n < 20 && magnitude >= bound; bound *= 10) {
            ++n;
        }
        size = n > width ? n : width;
    }
    char* const end = out + size;
    char* p = end;
    // 12345 in a field of 7 writes 45, then 23, leaving 1 for the step below and two places for
    // zeros: "0012345".
    while (magnitude >= 100) {
        const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        p -= 2;
        p[0] = C_Pairs[pair];
        p[1] = C_Pairs[pair + 1];
    }
    if (magnitude >= 10) {
        const auto pair = static_cast<std::size_t>(magnitude) * 2;
        p -= 2;
        p[0] = C_Pairs[pair];
        p[1] = C_Pairs[pair + 1];
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    while (p > out) {
        *--p = '0';
    }
    return end;
}

void om_append_padded(std::string& text, long long value, int width)
{
    char buffer[64];
    // The capped width keeps the text within 32 bytes, as the longest number takes 20 with its
    // sign. No terminator is written, so the length comes from end.
    const int w = width < 32 ? width : 32;
    const char* end = om_put_padded(buffer, value, w);
    text.append(buffer, static_cast<std::size_t>(end - buffer));
}
