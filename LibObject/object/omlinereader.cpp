#include "omlinereader.h"

#include <algorithm>
#include <cstring>

OmLineReader::OmLineReader(std::istream& in)
    : m_in(in), m_text(dynamic_cast<OmTextInStream::Buf*>(in.rdbuf()))
{
}

bool OmLineReader::take_line(std::string_view& raw, bool& carriage, bool& backslash)
{
    const char* begin = m_text->position();
    const char* end = m_text->limit();
    if (begin == end) {
        m_in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return false;
    }
    const void* nl = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
    const char* p = nl != nullptr ? static_cast<const char*>(nl) : end;
    const std::size_t n = static_cast<std::size_t>(p - begin);
    // Lines are short: one pass for both bytes beats two searches.
    unsigned char cr = 0;
    unsigned char bs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        cr |= static_cast<unsigned char>(begin[i] == '\r');
        bs |= static_cast<unsigned char>(begin[i] == '\\');
    }
    carriage = cr != 0;
    backslash = bs != 0;
    m_text->skip(p < end ? n + 1 : n);
    if (p == end) {
        m_in.setstate(std::ios_base::eofbit);
    }
    raw = std::string_view(begin, n);
    return true;
}

bool OmLineReader::append_line(std::string& target, bool* escaped)
{
    const std::size_t start = target.size();
    bool carriage = false;
    bool backslash = false;
    if (m_text != nullptr && m_in.good()) {
        std::string_view raw;
        if (!take_line(raw, carriage, backslash)) {
            return false;
        }
        target.append(raw.data(), raw.size());
    } else {
        thread_local std::string line;
        if (!std::getline(m_in, line)) {
            return false;
        }
        carriage = std::memchr(line.data(), '\r', line.size()) != nullptr;
        backslash = std::memchr(line.data(), '\\', line.size()) != nullptr;
        target += line;
    }
    if (carriage) {
        target.erase(
            std::remove(target.begin() + static_cast<std::ptrdiff_t>(start), target.end(), '\r'),
            target.end());
    }
    if (escaped != nullptr) {
        *escaped = backslash;
    }
    return true;
}

bool OmLineReader::next_line(std::string_view& line, bool& escaped)
{
    escaped = false;
    if (m_text == nullptr || !m_in.good()) {
        m_scratch.clear();
        if (!append_line(m_scratch, &escaped)) {
            return false;
        }
        line = m_scratch;
        return true;
    }
    std::string_view raw;
    bool carriage = false;
    if (!take_line(raw, carriage, escaped)) {
        return false;
    }
    if (carriage) {
        m_scratch.assign(raw.data(), raw.size());
        m_scratch.erase(std::remove(m_scratch.begin(), m_scratch.end(), '\r'), m_scratch.end());
        line = m_scratch;
    } else {
        line = raw;
    }
    return true;
}

bool OmLineReader::append_block(std::string& target)
{
    if (m_text != nullptr && m_in.good()) {
        return append_block_in_place(target);
    }
    int depth = 0;
    bool opened = false;
    while (!(opened && depth == 0)) {
        const std::size_t at = target.size();
        if (!append_line(target)) {
            return false;
        }
        if (target.size() > at) {
            if (target[at] == '{') {
                ++depth;
                opened = true;
            } else if (target[at] == '}') {
                --depth;
            }
        }
        target += '\n';
    }
    return true;
}

// The block is one stretch of the text: find its end, then copy it at once.
bool OmLineReader::append_block_in_place(std::string& target)
{
    const char* const begin = m_text->position();
    const char* const end = m_text->limit();
    const char* p = begin;
    int depth = 0;
    bool opened = false;
    while (!(opened && depth == 0)) {
        if (p == end) {
            m_text->skip(static_cast<std::size_t>(p - begin));
            m_in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return false;
        }
        // The first byte of a line decides; a carriage return may stand
        // before it only in a line that carriage returns start.
        const char* first = p;
        while (first < end && *first == '\r') {
            ++first;
        }
        if (first < end) {
            if (*first == '{') {
                ++depth;
                opened = true;
            } else if (*first == '}') {
                --depth;
            }
        }
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        p = nl != nullptr ? static_cast<const char*>(nl) + 1 : end;
    }
    const std::size_t n = static_cast<std::size_t>(p - begin);
    const std::size_t at = target.size();
    target.append(begin, n);
    if (target.back() != '\n') {
        target += '\n';
    }
    if (std::memchr(begin, '\r', n) != nullptr) {
        target.erase(
            std::remove(target.begin() + static_cast<std::ptrdiff_t>(at), target.end(), '\r'),
            target.end());
    }
    m_text->skip(n);
    if (m_text->position() == end) {
        m_in.setstate(std::ios_base::eofbit);
    }
    return true;
}
