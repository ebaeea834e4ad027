// Reads the lines of the text format from a stream: straight from the text
// when the stream is an OmTextInStream, through std::getline otherwise.
// Carriage returns and NUL bytes are dropped (the writer never writes them); the caller learns
// whether a line holds a backslash, so lines without one are not unescaped.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "omtextinstream.h"

class OmLineReader
{
public:
    explicit OmLineReader(std::istream& in);

    // Appends the next line to target; false at the end of the stream.
    bool append_line(std::string& target, bool* escaped = nullptr);
    // The next line, in place in the text where it can be: valid until the
    // next call.
    bool next_line(std::string_view& line, bool& escaped);
    // The same; in_place tells whether the line lies in the text itself
    // (which outlives the read) rather than in the reader's scratch room.
    bool next_line(std::string_view& line, bool& escaped, bool& in_place)
    {
        if (!m_fast) {
            return next_stream_line(line, escaped, in_place);
        }
        bool carriage = false;
        escaped = false;
        const std::string_view raw = take_line(carriage, escaped);
        if (raw.data() == nullptr) {
            in_place = false;
            return false;
        }
        if (carriage) {
            line = without_dropped(raw);
            in_place = false;
        } else {
            line = raw;
            in_place = true;
        }
        return true;
    }
    // Takes the lines of a nested block, each with its line feed, up to the
    // line that closes it: "{" lines open a level, "}" lines close one, and
    // the block ends once a level was opened and all are closed again. From
    // text held in place the block is a view into it (with the ends of the
    // blocks inside it); from other streams it is appended to owned. False
    // when the stream ends first or the first brace line closes a level.
    bool take_block(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends,
                    std::string& owned);

    // The nesting rule of blocks, one line at a time (first: the line's
    // first byte, 0 for an empty line): true once the block is complete, or
    // broken (depth below 0: its first brace line closes a level, so it would
    // take lines of the blocks around it).
    static bool block_complete(char first, int& depth, bool& opened)
    {
        if (first == '{') {
            ++depth;
            opened = true;
        } else if (first == '}') {
            --depth;
        }
        return depth < 0 || (opened && depth == 0);
    }

private:
    bool append_block(std::string& target);
    bool block_in_place(std::string_view& view, std::shared_ptr<const OmBlockEnds>& ends);
    // Takes the next line from the text in place (without its line feed) and
    // says whether it holds a carriage return or a backslash; a null view at
    // the end of the text.
    std::string_view take_line(bool& carriage, bool& backslash);
    bool next_stream_line(std::string_view& line, bool& escaped, bool& in_place);
    // The line without its carriage returns and NUL bytes, in the scratch room.
    std::string_view without_dropped(std::string_view raw);

    std::istream& m_in;
    OmTextInStream::Buf* m_text;
    // Reading from the text in place: m_text set and the stream good, as
    // it stays until this reader sets its end.
    bool m_fast;
    std::string m_scratch;
};
