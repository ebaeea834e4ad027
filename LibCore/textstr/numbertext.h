// The one reader and writer of number texts that are stored or exchanged
// (the tagged text format, the number helpers, CSV values): the "C" form
// whatever the process locale. Reading skips leading ASCII white space, takes
// an optional sign and stops at the first byte that cannot continue the
// number; text that does not begin with a number gives 0 and a number out of
// range the nearest limit.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

void om_append_integer(std::string& out, long long value);
void om_append_unsigned(std::string& out, unsigned long long value);
// precision > 0: that many decimals in fixed notation; otherwise the shortest
// text that reads back to the same value.
void om_append_double(std::string& out, double value, int precision);
void om_append_float(std::string& out, float value, int precision);

// The same texts written at out, which has room for C_NumberRoom bytes, for
// writers that gather a line in place; they return the end written. The
// floating forms return null when the text needs more room (fixed notation
// of a huge value or a long precision): the appending forms take those.
inline constexpr std::size_t C_NumberRoom = 64;
inline char* om_put_integer(char* out, long long value)
{
    return std::to_chars(out, out + C_NumberRoom, value).ptr;
}
inline char* om_put_unsigned(char* out, unsigned long long value)
{
    return std::to_chars(out, out + C_NumberRoom, value).ptr;
}
char* om_put_double(char* out, double value, int precision);
char* om_put_float(char* out, float value, int precision);

// The value is clamped to [min, max].
long long om_read_integer(std::string_view text, long long min, long long max);
// The magnitude is clamped to max; a minus sign then negates it modulo 2^64,
// as formatted stream input does for unsigned types (the caller narrows).
unsigned long long om_read_unsigned(std::string_view text, unsigned long long max);
// An out-of-range value gives an infinity or zero, as strtod does.
double om_read_double(std::string_view text);
// The same, and used receives how many bytes of text the number took
// (blanks and sign included), 0 when text does not begin with a number: a
// caller that wants nothing but a number compares it with the text's size.
double om_read_double(std::string_view text, std::size_t* used);
float om_read_float(std::string_view text);
