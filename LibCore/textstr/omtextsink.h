// A stream buffer that writes straight onto the end of a text: a string
// stream would hold a large text twice while it is taken out.
#pragma once

#include <streambuf>
#include <string>

class OmTextSink final : public std::streambuf
{
public:
    explicit OmTextSink(std::string& text) : m_text(text) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            m_text.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        m_text.append(text, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string& m_text;
};
