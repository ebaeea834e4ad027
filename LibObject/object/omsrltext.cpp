#include "omsrltext.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <locale>
#include <sstream>
#include <type_traits>

namespace omsrl
{

namespace
{

template <class I> void append_integer(std::string& out, I value)
{
    char digits[std::numeric_limits<I>::digits10 + 3];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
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
    std::string text(static_cast<std::size_t>(std::numeric_limits<F>::max_exponent10 + 40 +
                                              (precision > 0 ? precision : 0)),
                     '\0');
    const auto big = convert(&text[0], &text[0] + text.size());
    out.append(&text[0], big.ptr);
}

const char* skip_blanks(const char* p, const char* end)
{
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

template <class I> void read_integer(const std::string& text, I& value)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !std::isdigit(static_cast<unsigned char>(*p))) {
        value = 0;
        return;
    }
    using U = std::make_unsigned_t<I>;
    U magnitude = 0;
    const auto r = std::from_chars(p, end, magnitude);
    if constexpr (std::is_signed<I>::value) {
        const U limit = negative ? static_cast<U>(std::numeric_limits<I>::max()) + 1u
                                 : static_cast<U>(std::numeric_limits<I>::max());
        if (r.ec == std::errc::result_out_of_range || magnitude > limit) {
            value = negative ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
            return;
        }
        value = negative ? static_cast<I>(U(0) - magnitude) : static_cast<I>(magnitude);
    } else {
        if (r.ec == std::errc::result_out_of_range) {
            value = std::numeric_limits<I>::max();
            return;
        }
        // As the stream does: a minus sign negates in the unsigned type.
        value = negative ? static_cast<I>(U(0) - magnitude) : static_cast<I>(magnitude);
    }
}

template <class F> void read_floating(const std::string& text, F& value)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    if (p < end && *p == '+') {
        ++p;
    }
    F parsed = 0;
    const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
    if (r.ec == std::errc()) {
        value = parsed;
    } else if (r.ec == std::errc::result_out_of_range) {
        // Rare: let the stream pick the limit or zero.
        std::istringstream s(text);
        s.imbue(std::locale::classic());
        s >> value;
    } else {
        value = 0;
    }
}

struct WriteStream {
    std::ostringstream s;
    WriteStream() { s.imbue(std::locale::classic()); }
};

struct ReadStream {
    std::istringstream s;
    ReadStream() { s.imbue(std::locale::classic()); }
};

} // namespace

void append_value(std::string& out, int value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, long value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, long long value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, unsigned int value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, unsigned long value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, unsigned long long value, int)
{
    append_integer(out, value);
}
void append_value(std::string& out, double value, int precision)
{
    append_floating(out, value, precision);
}
void append_value(std::string& out, float value, int precision)
{
    append_floating(out, value, precision);
}
void append_value(std::string& out, bool value, int)
{
    out += value ? '1' : '0';
}
void append_value(std::string& out, char value, int)
{
    out += value;
}

void read_value(const std::string& text, int& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, long& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, long long& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, unsigned int& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, unsigned long& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, unsigned long long& value)
{
    read_integer(text, value);
}
void read_value(const std::string& text, double& value)
{
    read_floating(text, value);
}
void read_value(const std::string& text, float& value)
{
    read_floating(text, value);
}

void read_value(const std::string& text, bool& value)
{
    long number = 0;
    read_integer(text, number);
    value = number != 0;
}

void read_value(const std::string& text, char& value)
{
    const char* end = text.data() + text.size();
    const char* p = skip_blanks(text.data(), end);
    if (p < end) {
        value = *p;
    }
}

namespace
{
WriteStream& write_stream()
{
    thread_local WriteStream w;
    return w;
}
} // namespace

std::ostream& begin_write(int precision)
{
    std::ostringstream& s = write_stream().s;
    s.str(std::string());
    s.clear();
    s.flags(std::ios_base::dec | std::ios_base::skipws);
    s.precision(6);
    s.width(0);
    s.fill(' ');
    if (precision > 0) {
        s.setf(std::ios_base::fixed, std::ios_base::floatfield);
        s.precision(precision);
    }
    return s;
}

void end_write(std::string& out)
{
    out += write_stream().s.str();
}

std::istream& begin_read(const std::string& text)
{
    thread_local ReadStream r;
    r.s.str(text);
    r.s.clear();
    r.s.flags(std::ios_base::dec | std::ios_base::skipws);
    r.s.width(0);
    return r.s;
}

} // namespace omsrl
