// An input stream over text held elsewhere, without copying it: nested
// blocks are read from the text collected for them.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

class OmTextInStream : public std::istream
{
public:
    explicit OmTextInStream(std::string_view text) : std::istream(nullptr), m_buf(text)
    {
        rdbuf(&m_buf);
    }

    // The buffer lets the line reader scan the text in place.
    class Buf : public std::streambuf
    {
    public:
        explicit Buf(std::string_view text)
        {
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }
        const char* position() const { return gptr(); }
        const char* limit() const { return egptr(); }
        void skip(std::size_t n) { setg(eback(), gptr() + n, egptr()); }
    };

private:
    Buf m_buf;
};
