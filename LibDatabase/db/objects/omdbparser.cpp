/*
 * Splits text into a flat token list with a line number for each token, held in the base class.
 * The main loop picks a branch by the character at the current position, and each branch returns
 * or sets the position after what it consumed. Quoted strings and raw blocks both end up as a
 * quote token, one content token and a quote token, so readers take the content with pop_content
 * whichever form was written.
 */
#include "omdbparser.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

const std::string OmDBParser::C_VarStart = "$<";
const std::string OmDBParser::C_VarAssoc = ":";
const std::string OmDBParser::C_VarEnd = ">";
const std::string OmDBParser::C_VarModifier = "%";
const std::string OmDBParser::C_VarParent = "^";
const std::string OmDBParser::C_ExprStart = "$=(";
const std::string OmDBParser::C_ExprEnd = ")";
const std::string OmDBParser::C_BlockStart = ">\"";
const std::string OmDBParser::C_BlockEnd = "\"<";
const std::string OmDBParser::C_ExportSpecSep(72, '#');

namespace
{

bool is_word_char(char c)
{
    // Plain ASCII ranges, independent of the locale. A byte of a multi-byte UTF-8 character fails
    // here, and outside strings and comments tokenise makes each such byte a token of its own.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

std::ostream& OmDBParser::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBParser", os, indent);
    d.write_heading("Base Class");
    return OmTokenSet::dump(os, d.get_indent() + 1);
}

int OmDBParser::tokenise(const std::string& text)
{
    remove_all();
    int line = 1;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        const char c = text[pos];
        if (is_space(c)) {
            pos = static_cast<std::size_t>(push_whitespace(text, static_cast<int>(pos), line));
        } else if (c == C_Comment) {
            // A comment gives two tokens, the sign and the rest of the line, which may be empty.
            // The line break is consumed with it, so it is counted here.
            push_token(C_Comment, line);
            const std::size_t end = text.find('\n', pos + 1);
            if (end == std::string::npos) {
                push_token(text.substr(pos + 1), line);
                pos = n;
            } else {
                push_token(text.substr(pos + 1, end - pos - 1), line);
                pos = end + 1;
                ++line;
            }
        } else if (c == C_Quotes) {
            pos = push_quoted(text, pos, line);
        } else if (c == '>' && pos + 1 < n && text[pos + 1] == C_Quotes) {
            // Tested before the single-character fallback; otherwise the ">" would stand alone and
            // the quote would open an ordinary string.
            pos = push_block(text, pos, line);
        } else if (is_word_char(c)) {
            pos = static_cast<std::size_t>(push_alphanum(text, static_cast<int>(pos), false, line));
        } else {
            push_token(c, line);
            ++pos;
        }
    }
    pop_whitespace();
    return OmErrC_ok;
}

std::size_t OmDBParser::push_quoted(const std::string& text, std::size_t pos, int& line)
{
    const std::string quote(1, C_Quotes);
    std::string content;
    // A string that follows another one (or a raw block) across white space
    // only continues it.
    std::size_t last = m_token.size();
    while (last > m_front && is_whitespace_token(m_token[last - 1])) {
        --last;
    }
    // The tail is then quote, content, quote. Taking the content and cutting to last - 2 leaves
    // the opening quote in place: "ab" "cd" ends as one string abcd between two quote tokens. Both
    // arrays are cut alike, since they run in parallel.
    if (last >= m_front + 2 && m_token[last - 1] == quote) {
        // Moved, not copied: a run of many joined strings stays linear.
        content = std::move(m_token[last - 2]);
        m_token.resize(last - 2);
        m_lineNo.resize(last - 2);
    } else {
        push_token(C_Quotes, line);
    }
    const std::size_t n = text.size();
    char previous = C_Quotes;
    std::size_t i = pos + 1;
    bool closed = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == C_Quotes && previous != C_Escape) {
            closed = true;
            break;
        }
        // An escaped quote or backslash is kept without its escape, and a backslash followed by n
        // becomes a line break. Before any other character the backslash is dropped, so \q gives
        // q.
        if (c == C_Quotes || (c == C_Escape && previous == C_Escape)) {
            content += c;
        } else if (c == C_Newline && previous == C_Escape) {
            content += '\n';
            ++line;
        } else if (c != C_Escape) {
            content += c;
        }
        previous = c;
    }
    m_token.push_back(std::move(content));
    m_lineNo.push_back(line);
    // Unclosed text keeps its content but gets no closing quote token; returning n ends the loop
    // in tokenise.
    if (!closed) {
        return n;
    }
    push_token(C_Quotes, line);
    return i + 1;
}

// Content is taken raw, except that one line break directly after the opening delimiter is
// dropped. If the end delimiter is missing, the block takes the rest of the text and is closed all
// the same.
std::size_t OmDBParser::push_block(const std::string& text, std::size_t pos, int& line)
{
    push_token(C_Quotes, line);
    const std::size_t n = text.size();
    std::size_t i = pos + C_BlockStart.size();
    if (i < n && text[i] == '\n') {
        ++i;
    }
    std::string content;
    for (; i < n; ++i) {
        const char c = text[i];
        // A backslash before the end delimiter keeps the block open, and stays in the content.
        // Looking one back is within range, as the start delimiter lies before i.
        if (c == C_Quotes && i + 1 < n && text[i + 1] == '<' && text[i - 1] != C_Escape) {
            break;
        }
        if (c == '\n') {
            ++line;
        }
        content += c;
    }
    m_token.push_back(std::move(content));
    m_lineNo.push_back(line);
    push_token(C_Quotes, line);
    return i < n ? i + C_BlockEnd.size() : n;
}

bool OmDBParser::is_valid_name(const std::string& name)
{
    for (char c : name) {
        if (!is_word_char(c)) {
            return false;
        }
    }
    return true;
}

bool OmDBParser::is_valid_name()
{
    pop_whitespace();
    const std::string token = first_token();
    return size() > 0 && !token.empty() && is_valid_name(token);
}

std::string OmDBParser::pop_content()
{
    if (size() == 0) {
        return std::string();
    }
    // Moved out first, because remove_all below discards the list once its last token is taken.
    std::string token = std::move(m_token[m_front]);
    ++m_front;
    if (m_front == m_token.size()) {
        remove_all();
    }
    return token;
}

std::ostream& operator<<(std::ostream& os, const OmDBParser& parser)
{
    return parser.dump(os, 0);
}
