#include "omsrltext.h"

#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"
#include "omtextinstream.h"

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
    if constexpr (std::is_signed<I>::value) {
        om_append_integer(out, value);
    } else {
        om_append_unsigned(out, value);
    }
}

template <class I> void read_integer(std::string_view text, I& value)
{
    if constexpr (std::is_signed<I>::value) {
        value = static_cast<I>(
            om_read_integer(text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    } else {
        value = static_cast<I>(om_read_unsigned(text, std::numeric_limits<I>::max()));
    }
}

// Appends what is written to a string.
class AppendBuf final : public std::streambuf
{
public:
    std::string* target = nullptr;

protected:
    int_type overflow(int_type c) override
    {
        if (target == nullptr) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            target->push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        if (target == nullptr) {
            return 0;
        }
        target->append(text, static_cast<std::size_t>(n));
        return n;
    }
};

struct WriteStream {
    AppendBuf buf;
    std::ostream s{&buf};
    WriteStream() { s.imbue(std::locale::classic()); }
};

struct ReadStream {
    OmTextInStream s{std::string_view{}};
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
    om_append_double(out, value, precision);
}
void append_value(std::string& out, float value, int precision)
{
    om_append_float(out, value, precision);
}
void append_value(std::string& out, bool value, int)
{
    out += value ? '1' : '0';
}
void append_value(std::string& out, char value, int)
{
    out += value;
}

void read_value(std::string_view text, int& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, long& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, long long& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, unsigned int& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, unsigned long& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, unsigned long long& value)
{
    read_integer(text, value);
}
void read_value(std::string_view text, double& value)
{
    value = om_read_double(text);
}
void read_value(std::string_view text, float& value)
{
    value = om_read_float(text);
}

void read_value(std::string_view text, bool& value)
{
    value = om_read_integer(text, -1, 1) != 0;
}

void read_value(std::string_view text, char& value)
{
    for (const char c : text) {
        if (!om_ascii_is_space(c)) {
            value = c;
            return;
        }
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

std::ostream& begin_write(std::string& out, int precision)
{
    WriteStream& w = write_stream();
    w.buf.target = &out;
    std::ostream& s = w.s;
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

void end_write()
{
    write_stream().buf.target = nullptr;
}

std::istream& begin_read(std::string_view text)
{
    thread_local ReadStream r;
    r.s.reset(text);
    r.s.flags(std::ios_base::dec | std::ios_base::skipws);
    r.s.width(0);
    return r.s;
}

} // namespace omsrl
