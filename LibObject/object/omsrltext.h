// Text of single field values. Numbers are written and read without regard
// to the process locale; a double without a precision is written in the
// shortest form that reads back to the same value. Any other type goes
// through its stream operators (dates, durations, ids and the like).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace omsrl
{

void append_value(std::string& out, int value, int precision);
void append_value(std::string& out, long value, int precision);
void append_value(std::string& out, long long value, int precision);
void append_value(std::string& out, unsigned int value, int precision);
void append_value(std::string& out, unsigned long value, int precision);
void append_value(std::string& out, unsigned long long value, int precision);
void append_value(std::string& out, double value, int precision);
void append_value(std::string& out, float value, int precision);
void append_value(std::string& out, bool value, int precision);
void append_value(std::string& out, char value, int precision);

// Formatted input rules: leading blanks skipped, trailing text ignored, a
// number that does not parse gives 0, an out-of-range one the nearest limit.
void read_value(std::string_view text, int& value);
void read_value(std::string_view text, long& value);
void read_value(std::string_view text, long long& value);
void read_value(std::string_view text, unsigned int& value);
void read_value(std::string_view text, unsigned long& value);
void read_value(std::string_view text, unsigned long long& value);
void read_value(std::string_view text, double& value);
void read_value(std::string_view text, float& value);
void read_value(std::string_view text, bool& value);
// The first non-blank byte; the value is unchanged when there is none.
void read_value(std::string_view text, char& value);

// Streams for the other types, reset for each use (classic locale): the
// writer appends straight to out, the reader reads the text in place.
std::ostream& begin_write(std::string& out, int precision);
void end_write();
std::istream& begin_read(std::string_view text);

template <class T> void append_value(std::string& out, const T& value, int precision)
{
    std::ostream& s = begin_write(out, precision);
    s << value;
    end_write();
}

// A type that reads its stored text in place says so with a member
// read_stored(std::string_view); the others go through a stream.
template <class T>
auto read_in_place(std::string_view text, T& value, int)
    -> decltype(value.read_stored(text), void())
{
    value.read_stored(text);
}

template <class T> void read_in_place(std::string_view text, T& value, long)
{
    std::istream& s = begin_read(text);
    s >> value;
}

template <class T> void read_value(std::string_view text, T& value)
{
    read_in_place(text, value, 0);
}

} // namespace omsrl
