/*
 * Keeps a list of text tokens, each with a line number, that scanning functions fill at the back
 * and a parser takes apart from either end. The two vectors run in parallel, and the live part of
 * both starts at m_front. The scans take a text and a start index and return the index to go on
 * from, so a producer can chain them along one string. pop_token, match and get_line_no drop
 * leading white space first, even when they then find nothing.
 */
#include "omtokenset.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/omdump.h"

#include <ostream>

namespace
{

// ASCII classes: the process locale must not change how a language is read.
bool is_letter(char c)
{
    return om_ascii_is_alpha(c);
}

bool is_digit(char c)
{
    return om_ascii_is_digit(c);
}

char upper_char(char c)
{
    return om_ascii_toupper(c);
}

bool is_token_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

OmTokenSet::OmTokenSet(const OmTokenSet& other)
{
    *this = other;
}

// Copies just the live tokens, so the copy starts at m_front 0 whatever the source has consumed.
// The self check is needed because assign must not be given iterators into its own vector.
OmTokenSet& OmTokenSet::operator=(const OmTokenSet& other)
{
    if (this != &other) {
        m_token.assign(other.m_token.begin() + static_cast<long>(other.m_front),
                       other.m_token.end());
        m_lineNo.assign(other.m_lineNo.begin() + static_cast<long>(other.m_front),
                        other.m_lineNo.end());
        m_front = 0;
    }
    return *this;
}

void OmTokenSet::remove_all()
{
    m_token.clear();
    m_lineNo.clear();
    m_front = 0;
}

// Compares what is left to read, not the storage: a list that has consumed "a" from "a", "b"
// equals a fresh list holding "b" if the line numbers agree.
bool OmTokenSet::operator==(const OmTokenSet& other) const
{
    if (size() != other.size()) {
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(size()); ++i) {
        if (m_token[m_front + i] != other.m_token[other.m_front + i] ||
            m_lineNo[m_front + i] != other.m_lineNo[other.m_front + i]) {
            return false;
        }
    }
    return true;
}

void OmTokenSet::append(const std::string& token, int line)
{
    m_token.push_back(token);
    m_lineNo.push_back(line);
}

// Needs at least one live token. The erase waits until more than 1024 entries are consumed and
// they outnumber the live ones, as with m_front at 1025 of 2049 entries.
void OmTokenSet::pop_front()
{
    ++m_front;
    if (m_front == m_token.size()) {
        remove_all();
    } else if (m_front > 1024 && m_front * 2 > m_token.size()) {
        // Give back the consumed part now and then; amortised constant time.
        m_token.erase(m_token.begin(), m_token.begin() + static_cast<long>(m_front));
        m_lineNo.erase(m_lineNo.begin(), m_lineNo.begin() + static_cast<long>(m_front));
        m_front = 0;
    }
}

void OmTokenSet::push_token(char c, int line)
{
    append(std::string(1, c), line);
}

void OmTokenSet::push_token(const std::string& text, int line)
{
    append(text, line);
}

// Takes letters, digits and "_": "ab_1 x" from 0 appends "ab_1" and returns 4. If nothing fits,
// start comes back unchanged, which shows the caller that the scan did not advance.
int OmTokenSet::push_alphanum(const std::string& text, int start, bool upper, int line)
{
    std::string token;
    // A negative start is mapped to the end of the text, so the loop does not run and the index is
    // returned as it came.
    std::size_t i = start < 0 ? text.size() : static_cast<std::size_t>(start);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!is_letter(c) && !is_digit(c) && c != '_') {
            break;
        }
        token += upper ? upper_char(c) : c;
    }
    append(token, line);
    return token.empty() ? start : static_cast<int>(i);
}

int OmTokenSet::push_alpha(const std::string& text, int start, bool upper, int line)
{
    std::string token;
    std::size_t i = start < 0 ? text.size() : static_cast<std::size_t>(start);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!is_letter(c) && c != '_') {
            break;
        }
        token += upper ? upper_char(c) : c;
    }
    append(token, line);
    return token.empty() ? start : static_cast<int>(i);
}

int OmTokenSet::push_numeric(const std::string& text, int start, int line)
{
    std::string token;
    std::size_t i = start < 0 ? text.size() : static_cast<std::size_t>(start);
    // A "-" counts only as the first character: "-12a" gives "-12", while "1-2" stops after "1".
    if (i < text.size() && (is_digit(text[i]) || text[i] == '-')) {
        token += text[i++];
        while (i < text.size() && is_digit(text[i])) {
            token += text[i++];
        }
    }
    append(token, line);
    return token.empty() ? start : static_cast<int>(i);
}

int OmTokenSet::push_whitespace(const std::string& text, int start, int& line)
{
    if (start < 0 || static_cast<std::size_t>(start) >= text.size() ||
        !is_token_space(text[static_cast<std::size_t>(start)])) {
        return start;
    }
    std::size_t i = static_cast<std::size_t>(start);
    while (i < text.size() && is_token_space(text[i])) {
        if (text[i] == '\n') {
            ++line;
        }
        ++i;
    }
    append(" ", line);
    return static_cast<int>(i);
}

int OmTokenSet::push_whitespace(const std::string& text, int start)
{
    int line = 0;
    return push_whitespace(text, start, line);
}

std::string OmTokenSet::pop_whitespace()
{
    std::string result;
    while (size() > 0 && is_whitespace_token(m_token[m_front])) {
        result += m_token[m_front];
        pop_front();
    }
    return result;
}

std::string OmTokenSet::pop_token()
{
    pop_whitespace();
    if (size() == 0) {
        return std::string();
    }
    // The text is moved out before pop_front, which may erase the slot it lived in.
    std::string token = std::move(m_token[m_front]);
    pop_front();
    return token;
}

// Joins tokens until they are as long as text, then compares, so "<" and "=" match "<=". The
// tokens "a", " ", "b" match "a b" but not "ab", as "a " already has that length. On failure only
// leading white space is gone.
bool OmTokenSet::match(const std::string& text)
{
    pop_whitespace();
    if (size() == 0) {
        return false;
    }
    // Join at least one token, so an empty text matches only an empty token.
    std::string joined;
    std::size_t used = 0;
    do {
        joined += m_token[m_front + used];
        ++used;
    } while (joined.size() < text.size() && used < static_cast<std::size_t>(size()));
    if (joined != text) {
        return false;
    }
    // Exactly the joined tokens go, white space among them included.
    for (std::size_t i = 0; i < used; ++i) {
        pop_front();
    }
    return true;
}

// Looks at the front token alone and joins nothing: '<' does not match a token "<=".
bool OmTokenSet::match(char c)
{
    pop_whitespace();
    if (size() == 0) {
        return false;
    }
    const std::string& front = m_token[m_front];
    if (front.size() != 1 || front[0] != c) {
        return false;
    }
    pop_front();
    return true;
}

int OmTokenSet::get_line_no()
{
    pop_whitespace();
    return size() == 0 ? 0 : m_lineNo[m_front];
}

std::string OmTokenSet::pop_last_whitespace()
{
    std::string result;
    while (size() > 0 && is_whitespace_token(m_token.back())) {
        result += m_token.back();
        m_token.pop_back();
        m_lineNo.pop_back();
    }
    // With m_front at 3 of five tokens, removing two from the back leaves nothing live; the
    // consumed entries then go as well and the index returns to 0.
    if (size() == 0) {
        remove_all();
    }
    return result;
}

std::string OmTokenSet::pop_last_token()
{
    pop_last_whitespace();
    if (size() == 0) {
        return std::string();
    }
    std::string token = std::move(m_token.back());
    m_token.pop_back();
    m_lineNo.pop_back();
    if (size() == 0) {
        remove_all();
    }
    return token;
}

std::string OmTokenSet::first_token() const
{
    return size() == 0 ? std::string() : m_token[m_front];
}

std::string OmTokenSet::last_token() const
{
    // Trailing white space is passed over but not removed. i is compared before it is lowered, so
    // the unsigned index cannot wrap inside the loop body.
    for (std::size_t i = m_token.size(); i-- > m_front;) {
        if (!is_whitespace_token(m_token[i])) {
            return m_token[i];
        }
    }
    return std::string();
}

// "_" is no letter here although push_alpha accepts it, so a token "a_b" is not alphabetic.
bool OmTokenSet::is_alphabetic() const
{
    if (size() == 0) {
        return false;
    }
    for (char c : m_token[m_front]) {
        if (!is_letter(c)) {
            return false;
        }
    }
    return true;
}

bool OmTokenSet::is_numeric() const
{
    if (size() == 0) {
        return false;
    }
    const std::string& token = m_token[m_front];
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (!is_digit(token[i]) && !(i == 0 && token[i] == '-')) {
            return false;
        }
    }
    return true;
}

std::ostream& OmTokenSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTokenSet", os, indent);
    for (std::size_t i = m_front; i < m_token.size(); ++i) {
        d.add("m_token", m_token[i], static_cast<int>(i - m_front));
    }
    for (std::size_t i = m_front; i < m_lineNo.size(); ++i) {
        d.add("m_lineNo", m_lineNo[i], static_cast<int>(i - m_front));
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTokenSet& set)
{
    return set.dump(os, 0);
}
