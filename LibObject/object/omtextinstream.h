// An input stream over text held elsewhere, without copying it: nested
// blocks are read from views into the text already read, with the ends of
// the blocks inside them found once for the whole nesting.
#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string_view>
#include <typeinfo>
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
    class Buf final : public std::streambuf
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
        void reset(std::string_view text, std::shared_ptr<const OmBlockEnds> ends)
        {
            m_ends = std::move(ends);
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }

    private:
        std::shared_ptr<const OmBlockEnds> m_ends;
    };

    // Reads another text with the same stream: cheaper than a new stream
    // for each of many blocks.
    void reset(std::string_view text, std::shared_ptr<const OmBlockEnds> ends = nullptr)
    {
        m_buf.reset(text, std::move(ends));
        clear();
    }

    // The stream's buffer when it is one of these (without the cost of a
    // dynamic_cast), else null.
    static Buf* text_buffer(std::istream& in)
    {
        std::streambuf* buf = in.rdbuf();
        return buf != nullptr && typeid(*buf) == typeid(Buf) ? static_cast<Buf*>(buf) : nullptr;
    }

private:
    Buf m_buf;
};
