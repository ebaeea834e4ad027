#include "omdatetextutil.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <locale.h>

namespace
{

// A C locale object made once; uselocale switches only the calling thread.
locale_t c_locale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

std::int64_t parse_int64(const char* p, const char* end)
{
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    bool overflow = false;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
        const int digit = *p - '0';
        if (!overflow) {
            if (value > (INT64_MAX - digit) / 10) {
                overflow = true;
            } else {
                value = value * 10 + digit;
            }
        }
        ++p;
    }
    if (overflow) {
        return negative ? INT64_MIN : INT64_MAX;
    }
    return negative ? -value : value;
}

} // namespace

std::int64_t om_digits_to_int64(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            kept += c;
        }
    }
    return parse_int64(kept.data(), kept.data() + kept.size());
}

std::int64_t om_text_to_int64(const std::string& text)
{
    return parse_int64(text.data(), text.data() + text.size());
}

double om_text_to_double(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives HUGE_VAL or 0.
        std::string part(p, result.ptr);
        value = strtod_l(part.c_str(), nullptr, c_locale());
    }
    return negative ? -value : value;
}

std::string om_c_sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    locale_t old = uselocale(c_locale());
    std::string s = om_vsprintf(format, args);
    uselocale(old);
    va_end(args);
    return s;
}
