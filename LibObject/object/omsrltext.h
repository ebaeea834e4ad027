// Text of single field values. Numbers are written and read without regard
// to the process locale; a double without a precision is written in the
// shortest form that reads back to the same value. Any other type goes
// through its stream operators (dates, durations, ids and the like), unless
// it writes or reads its stored text itself (put_stored, read_stored).
#pragma once

#include "LibCore/textstr/numbertext.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

// A type that writes its stored text without a stream says so with a
// member char* put_stored(char* out) const, writing at most its
// C_StoredRoom bytes, the text its stream operator writes.
template <class T, class = void> struct puts_stored : std::false_type {
};
template <class T>
struct puts_stored<
    T, std::void_t<decltype(std::declval<const T&>().put_stored(static_cast<char*>(nullptr)))>>
    : std::true_type {
};

template <class T> void append_value(std::string& out, const T& value, int precision)
{
    if constexpr (puts_stored<T>::value) {
        char room[T::C_StoredRoom];
        out.append(room, static_cast<std::size_t>(value.put_stored(room) - room));
    } else {
        std::ostream& s = begin_write(out, precision);
        s << value;
        end_write();
    }
}

// The text append_value gives for one value, made in place without a
// stream or a heap text for numbers, bool, char and the types that put
// their stored text; other types go through append_value.
template <class T> class FieldText
{
public:
    FieldText(const T& value, int precision)
    {
        if constexpr (puts_stored<T>::value) {
            set_end(value.put_stored(m_room));
        } else if constexpr (std::is_same<T, bool>::value) {
            m_room[0] = value ? '1' : '0';
            set_end(m_room + 1);
        } else if constexpr (std::is_same<T, char>::value) {
            m_room[0] = value;
            set_end(m_room + 1);
        } else if constexpr (is_one_of<T, int, long, long long>()) {
            set_end(om_put_integer(m_room, value));
        } else if constexpr (is_one_of<T, unsigned int, unsigned long, unsigned long long>()) {
            set_end(om_put_unsigned(m_room, value));
        } else if constexpr (is_one_of<T, double, float>()) {
            char* end = nullptr;
            if constexpr (std::is_same<T, double>::value) {
                end = om_put_double(m_room, value, precision);
            } else {
                end = om_put_float(m_room, value, precision);
            }
            if (end != nullptr) {
                set_end(end);
            } else {
                append_value(m_text, value, precision);
                m_view = m_text;
            }
        } else {
            append_value(m_text, value, precision);
            m_view = m_text;
        }
    }
    FieldText(const FieldText&) = delete;
    FieldText& operator=(const FieldText&) = delete;

    std::string_view view() const { return m_view; }

private:
    template <class U, class... Us> static constexpr bool is_one_of()
    {
        return (std::is_same<U, Us>::value || ...);
    }
    static constexpr std::size_t room()
    {
        if constexpr (puts_stored<T>::value) {
            return T::C_StoredRoom;
        } else if constexpr (std::is_arithmetic<T>::value) {
            return C_NumberRoom;
        } else {
            return 1;
        }
    }
    void set_end(const char* end)
    {
        m_view = std::string_view(m_room, static_cast<std::size_t>(end - m_room));
    }

    char m_room[room()];
    std::string m_text;
    std::string_view m_view;
};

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
