// An input stream over text held elsewhere, without copying it: nested
// blocks are read from views into the text already read, with the ends of
// the blocks inside them found once for the whole nesting.
#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

// Where each nested block of a text ends: the first line ("{" and the class
// name) of each block found while its outer block was walked, in text
// order, with the position after its closing line.
struct OmBlockEnds {
    std::vector<std::pair<const char*, const char*>> ends;
    // The end of the block whose first line starts at begin; null when the
    // walk did not record it.
    const char* find(const char* begin) const;
};

class OmTextInStream : public std::istream
{
public:
    explicit OmTextInStream(std::string_view text,
                            std::shared_ptr<const OmBlockEnds> ends = nullptr)
        : std::istream(nullptr), m_buf(text, std::move(ends))
    {
        rdbuf(&m_buf);
    }

    // The buffer lets the line reader scan the text in place.
    class Buf : public std::streambuf
    {
    public:
        Buf(std::string_view text, std::shared_ptr<const OmBlockEnds> ends)
            : m_ends(std::move(ends))
        {
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }
        const char* position() const { return gptr(); }
        const char* limit() const { return egptr(); }
        void skip(std::size_t n) { setg(eback(), gptr() + n, egptr()); }
        const std::shared_ptr<const OmBlockEnds>& block_ends() const { return m_ends; }

    private:
        std::shared_ptr<const OmBlockEnds> m_ends;
    };

private:
    Buf m_buf;
};
