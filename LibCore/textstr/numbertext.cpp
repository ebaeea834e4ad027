#include "numbertext.h"

#include "asciichar.h"
#include "number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
[[gnu::always_inline]] inline bool read_magnitude(std::string_view text, unsigned long long max,
                                                  bool& negative, unsigned long long& magnitude)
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
    // Up to 19 digits cannot overflow: the usual short numbers need no
    // general parser.
    unsigned long long value = 0;
    const char* q = p;
    const char* const stop = end - p > 19 ? p + 19 : end;
    for (; q < stop && om_ascii_is_digit(*q); ++q) {
        value = value * 10 + static_cast<unsigned long long>(*q - '0');
    }
    if (q < end && q - p == 19 && om_ascii_is_digit(*q)) {
        const auto r = std::from_chars(p, end, value);
        magnitude = r.ec == std::errc::result_out_of_range || value > max ? max : value;
        return true;
    }
    magnitude = value > max ? max : value;
    return true;
}

// 10^k for k <= 22 is exact in a double.
constexpr double C_Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int C_MaxScale = 22;
// Below this a scaled value's rounding error and the half-width of the
// values that read back to it both stay under an eighth, so the nearest
// integer is the only candidate.
constexpr double C_FastLimit = 1125899906842624.0; // 2^50

// The shortest text of a double that reads back to it, for the common values
// with few digits. An integer m with m / 10^k == |value| (a correctly rounded
// division, as reading the decimal text is) is a text that reads back; with
// the largest k that keeps |value| * 10^k under 2^50 the nearest integer is
// the only candidate, and any text with fewer decimals is m without its
// trailing zeros, which then is the shortest. Laid out as the library's
// shortest form is: fixed notation unless the exponent form is shorter.
// False when the value is not of that kind.
char* put_short_double(char* out, double value)
{
    const double a = std::fabs(value);
    if (!(a < C_FastLimit)) {
        return nullptr;
    }
    if (a == 0) {
        if (std::signbit(value)) {
            *out++ = '-';
        }
        *out++ = '0';
        return out;
    }
    // a < 2^e; 10^k <= 2^(50 - e) keeps the product under 2^50 (78913 / 2^18
    // is just below log10(2)).
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int e = static_cast<int>((bits >> 52) & 0x7ff) - 1022;
    int k = ((50 - e) * 78913) >> 18;
    if (k > C_MaxScale) {
        k = C_MaxScale;
    }
    const double c = a * C_Pow10[k];
    // Nearest integer (c < 2^50, so c + 0.5 is exact; a tie is never valid).
    const double m = static_cast<double>(static_cast<long long>(c + 0.5));
    // A valid m lies within c * 2^-52 of c: the far ones need no division.
    if (m == 0 || std::fabs(c - m) > c * 0x1p-51 || m / C_Pow10[k] != a) {
        return nullptr;
    }
    // value = lead * 10^exp, the n digits of lead without trailing zeros.
    char lead[24];
    const char* const lead_end =
        std::to_chars(lead, lead + sizeof lead, static_cast<unsigned long long>(m)).ptr;
    int n = static_cast<int>(lead_end - lead);
    int exp = -k;
    while (lead[n - 1] == '0') {
        --n;
        ++exp;
    }
    const int x = n - 1 + exp;
    const int ax = x < 0 ? -x : x;
    const int sci = n + (n > 1 ? 1 : 0) + 2 + (ax >= 100 ? 3 : 2);
    const int fixed = exp >= 0 ? n + exp : (x >= 0 ? n + 1 : n + 1 - x);
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
    }
    const auto un = static_cast<std::size_t>(n);
    if (sci < fixed) {
        *p++ = lead[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, lead + 1, un - 1);
            p += n - 1;
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        const int w = ax >= 100 ? 3 : 2;
        p = om_put_padded(p, ax, w);
    } else if (exp >= 0) {
        std::memcpy(p, lead, un);
        p += n;
        std::memset(p, '0', static_cast<std::size_t>(exp));
        p += exp;
    } else if (x >= 0) {
        const auto whole = static_cast<std::size_t>(x + 1);
        std::memcpy(p, lead, whole);
        p += whole;
        *p++ = '.';
        std::memcpy(p, lead + whole, un - whole);
        p += un - whole;
    } else {
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-x - 1));
        p += -x - 1;
        std::memcpy(p, lead, un);
        p += n;
    }
    return p;
}

// Fixed notation with few decimals of a value of moderate size: the exact
// product value * 10^precision rounded to the nearest integer, ties to even,
// as the library's fixed form rounds. Only a product that rounded to a tie
// can be on either side of it; the product's exact error (a fused
// multiply-add) tells which. False when out of that range.
char* put_fixed_double(char* out, double value, int precision)
{
    // The scale is also an integer divisor here.
    if (precision > 18) {
        return nullptr;
    }
    const double a = std::fabs(value);
    const double scale = C_Pow10[precision];
    const double c = a * scale;
    if (!(c < C_FastLimit)) {
        return nullptr;
    }
    auto whole = static_cast<unsigned long long>(c);
    const double frac = c - static_cast<double>(whole);
    if (frac > 0.5) {
        ++whole;
    } else if (frac == 0.5) {
        // c is a tie; the exact product decides, or the even neighbour.
        const double err = std::fma(a, scale, -c);
        if (err > 0 || (err == 0 && (whole & 1) != 0)) {
            ++whole;
        }
    }
    const auto unit = static_cast<unsigned long long>(scale);
    const unsigned long long ipart = whole / unit;
    const unsigned long long fpart = whole % unit;
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
    }
    // ipart < 2^50: at most 16 digits.
    p = std::to_chars(p, p + 20, ipart).ptr;
    *p++ = '.';
    // fpart < 10^precision: exactly precision digits.
    return om_put_padded(p, static_cast<long long>(fpart), precision);
}

template <class F> auto convert_floating(char* first, char* last, F value, int precision)
{
    return precision > 0 ? std::to_chars(first, last, value, std::chars_format::fixed, precision)
                         : std::to_chars(first, last, value);
}

// Null when the text needs more than C_NumberRoom bytes.
template <class F> char* put_floating(char* out, F value, int precision)
{
    if constexpr (std::is_same<F, double>::value) {
        // Both quick forms stay within 64 bytes: a sign, 16 digits, a point
        // and at most 18 decimals, or a shortest form of at most 26.
        static_assert(C_NumberRoom >= 64, "room for the quick forms");
        if (char* end = precision > 0 ? put_fixed_double(out, value, precision)
                                      : put_short_double(out, value)) {
            return end;
        }
    }
    // Room for every shortest form; fixed notation of a large value or a long
    // precision may not fit.
    const auto r = convert_floating(out, out + C_NumberRoom, value, precision);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

template <class F> void append_floating(std::string& out, F value, int precision)
{
    char small[C_NumberRoom];
    if (const char* end = put_floating(small, value, precision)) {
        out.append(small, static_cast<std::size_t>(end - small));
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(std::numeric_limits<F>::max_exponent10 + 40 +
                                             (precision > 0 ? precision : 0)));
    const auto big = convert_floating(&out[at], &out[0] + out.size(), value, precision);
    out.resize(static_cast<std::size_t>(big.ptr - out.data()));
}

locale_t text_c_locale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Plain decimals ("-12.75"): when the digits hold a value below 2^53 and at
// most 22 of them follow the point, one correctly rounded division gives
// the value the full reader gives, and stop where the number ends. False for
// anything else (an exponent, more digits, no digits).
bool read_short_double(const char* p, const char* end, double& value, const char*& stop)
{
    const bool negative = p < end && *p == '-';
    if (negative) {
        ++p;
    }
    constexpr std::uint64_t C_Exact = std::uint64_t(1) << 53;
    std::uint64_t m = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            m = m * 10 + static_cast<std::uint64_t>(c - '0');
            if (m >= C_Exact) {
                return false;
            }
            digits = true;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits || decimals > C_MaxScale || (p < end && (*p == 'e' || *p == 'E'))) {
        return false;
    }
    const double v = static_cast<double>(m) / C_Pow10[decimals];
    value = negative ? -v : v;
    stop = p;
    return true;
}

// used, when given, receives the length of the number in text.
template <class F> F read_floating(std::string_view text, std::size_t* used)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-' && *(p + 1) != '+') {
        ++p;
    }
    if constexpr (std::is_same<F, double>::value) {
        double quick = 0;
        const char* stop = p;
        if (read_short_double(p, end, quick, stop)) {
            if (used != nullptr) {
                *used = static_cast<std::size_t>(stop - text.data());
            }
            return quick;
        }
    }
    F parsed = 0;
    const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
    if (used != nullptr) {
        *used = r.ec == std::errc() || r.ec == std::errc::result_out_of_range
                    ? static_cast<std::size_t>(r.ptr - text.data())
                    : 0;
    }
    if (r.ec == std::errc()) {
        return parsed;
    }
    if (r.ec != std::errc::result_out_of_range) {
        return 0;
    }
    // Rare: let the C library pick the infinity or the zero.
    const std::string copy(p, static_cast<std::size_t>(r.ptr - p));
    const double d = text_c_locale() ? strtod_l(copy.c_str(), nullptr, text_c_locale())
                                     : std::strtod(copy.c_str(), nullptr);
    return static_cast<F>(d);
}

} // namespace

void om_append_integer(std::string& out, long long value)
{
    char digits[std::numeric_limits<long long>::digits10 + 3];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

void om_append_unsigned(std::string& out, unsigned long long value)
{
    char digits[std::numeric_limits<unsigned long long>::digits10 + 3];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

void om_append_double(std::string& out, double value, int precision)
{
    append_floating(out, value, precision);
}

char* om_put_double(char* out, double value, int precision)
{
    return put_floating(out, value, precision);
}

char* om_put_float(char* out, float value, int precision)
{
    return put_floating(out, value, precision);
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
    return read_floating<double>(text, nullptr);
}

double om_read_double(std::string_view text, std::size_t* used)
{
    return read_floating<double>(text, used);
}

float om_read_float(std::string_view text)
{
    return read_floating<float>(text, nullptr);
}
