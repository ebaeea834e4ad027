#include "numbertext.h"

#include "asciichar.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <type_traits>

namespace
{

const char* skip_blanks(const char* p, const char* end)
{
    while (p < end && om_ascii_is_space(*p)) {
        ++p;
    }
    return p;
}

// Reads sign and digits; false when no digit follows. The magnitude is
// clamped to max.
bool read_magnitude(std::string_view text, unsigned long long max, bool& negative,
                    unsigned long long& magnitude)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !om_ascii_is_digit(*p)) {
        magnitude = 0;
        return false;
    }
    unsigned long long value = 0;
    const auto r = std::from_chars(p, end, value);
    magnitude = r.ec == std::errc::result_out_of_range || value > max ? max : value;
    return true;
}

template <class F> void append_floating(std::string& out, F value, int precision)
{
    auto convert = [&](char* first, char* last) {
        return precision > 0
                   ? std::to_chars(first, last, value, std::chars_format::fixed, precision)
                   : std::to_chars(first, last, value);
    };
    // Room for every shortest form; fixed notation of a large value or a long
    // precision takes the sized path below.
    char small[64];
    const auto r = convert(small, small + sizeof small);
    if (r.ec == std::errc()) {
        out.append(small, r.ptr);
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(std::numeric_limits<F>::max_exponent10 + 40 +
                                             (precision > 0 ? precision : 0)));
    const auto big = convert(&out[at], &out[0] + out.size());
    out.resize(static_cast<std::size_t>(big.ptr - out.data()));
}

locale_t c_locale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

template <class F> F read_floating(std::string_view text)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-' && *(p + 1) != '+') {
        ++p;
    }
    F parsed = 0;
    const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
    if (r.ec == std::errc()) {
        return parsed;
    }
    if (r.ec != std::errc::result_out_of_range) {
        return 0;
    }
    // Rare: let the C library pick the infinity or the zero.
    const std::string copy(p, static_cast<std::size_t>(r.ptr - p));
    const double d = c_locale() ? strtod_l(copy.c_str(), nullptr, c_locale())
                                : std::strtod(copy.c_str(), nullptr);
    return static_cast<F>(d);
}

} // namespace

void om_append_integer(std::string& out, long long value)
{
    char digits[std::numeric_limits<long long>::digits10 + 3];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

void om_append_unsigned(std::string& out, unsigned long long value)
{
    char digits[std::numeric_limits<unsigned long long>::digits10 + 3];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

void om_append_double(std::string& out, double value, int precision)
{
    append_floating(out, value, precision);
}

void om_append_float(std::string& out, float value, int precision)
{
    append_floating(out, value, precision);
}

long long om_read_integer(std::string_view text, long long min, long long max)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    read_magnitude(text, std::numeric_limits<unsigned long long>::max(), negative, magnitude);
    long long value = 0;
    if (negative && magnitude > 0) {
        const unsigned long long lowest = min < 0 ? 0ull - static_cast<unsigned long long>(min) : 0;
        if (magnitude > lowest) {
            return min;
        }
        value = static_cast<long long>(0ull - magnitude);
    } else if (max < 0 || magnitude > static_cast<unsigned long long>(max)) {
        return max;
    } else {
        value = static_cast<long long>(magnitude);
    }
    return value < min ? min : (value > max ? max : value);
}

unsigned long long om_read_unsigned(std::string_view text, unsigned long long max)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!read_magnitude(text, max, negative, magnitude)) {
        return 0;
    }
    return negative ? 0ull - magnitude : magnitude;
}

double om_read_double(std::string_view text)
{
    return read_floating<double>(text);
}

float om_read_float(std::string_view text)
{
    return read_floating<float>(text);
}
