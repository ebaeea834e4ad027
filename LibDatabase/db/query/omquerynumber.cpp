/*
 * Reads the number at the start of a text and never reports an error: text without one gives 0.
 * Both functions skip blanks and then accept a sign and digits. The double version marks out the
 * longest valid span itself and has std::from_chars convert just that span, while the int version
 * adds up the digits directly and clamps the result.
 */
#include "omquerynumber.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace
{

// Explicit characters are used because isspace depends on the C locale and is undefined for
// negative char values.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip_blanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) {
        ++i;
    }
    return i;
}

} // namespace

double om_query_leading_double(const std::string& text)
{
    const std::size_t begin = skip_blanks(text);
    std::size_t i = begin;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." are numbers, while "." and "-"
    // give 0.
    std::size_t digits = 0;
    while (i < n && is_digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead, and i follows only if the exponent has a digit: "3e2" reads as 300, but
        // "3e" and "3e+" read as 3.
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    // from_chars takes no leading "+".
    std::size_t start = begin;
    if (text[start] == '+') {
        ++start;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives the largest magnitude; too small gives zero.
        const bool negative = text[start] == '-';
        const std::size_t e = text.find_first_of("eE", start);
        const bool tiny = e != std::string::npos && e < i && text.find('-', e) < i;
        if (tiny) {
            return negative ? -0.0 : 0.0;
        }
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
}

int om_query_leading_int(const std::string& text)
{
    std::size_t i = skip_blanks(text);
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < n && is_digit(text[i])) {
        any = true;
        // Digits stop being added once value is past INT_MAX + 1, so no length of input can
        // overflow the long long. The value is then already beyond the int range, and the clamping
        // below gives the right limit. "-2147483648" still comes out exactly.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[i] - '0');
        }
        ++i;
    }
    if (!any) {
        return 0;
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
