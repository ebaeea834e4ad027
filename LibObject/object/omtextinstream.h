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

private:
    class Buf : public std::streambuf
    {
    public:
        explicit Buf(std::string_view text)
        {
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }
    };
    Buf m_buf;
};
