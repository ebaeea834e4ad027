/*
 * Trims and cleans text, and escapes line ends so that a text fits on one line. The two trimming
 * forms treat line breaks differently: elim_whitespace edits the caller's bytes and removes them,
 * while om_clean_string returns a copy with blanks in their place. om_stream_out and om_stream_in
 * are a pair, the second undoing the escapes of the first. om_clean_paragraphs replaces special
 * sequences, splits the text into lines, cleans each and joins them again.
 */
#include "whitespace.h"

#include "extract.h"

#include "LibCore/error/omerror.h"

#include <cstring>
#include <vector>

namespace
{

int skip_space(const char* data, std::size_t length, int start, const std::string& location)
{
    // A start equal to length is accepted and gives length back.
    if (start < 0 || static_cast<std::size_t>(start) > length) {
        omerror(OmErrC_StringBounds, location, "Start position %d out of bounds in %s.", start,
                std::string(data, length).c_str());
        return 0;
    }
    std::size_t i = static_cast<std::size_t>(start);
    // Line breaks stop the scan. The result counts from the beginning of data, not from start: "a
    // b" from 1 gives 3.
    while (i < length && (data[i] == ' ' || data[i] == '\t')) {
        ++i;
    }
    return static_cast<int>(i);
}

// The trimming steps on a byte range; returns the new length.
std::size_t elim_whitespace(char* data, std::size_t length, bool tabs, bool line_breaks,
                            bool leading, bool trailing)
{
    if (tabs) {
        for (std::size_t i = 0; i < length; ++i) {
            if (data[i] == '\t') {
                data[i] = ' ';
            }
        }
    }
    // Nothing takes the place of a break: "a\nb" becomes "ab". Done before trimming, so that
    // blanks behind a leading break are reached too.
    if (line_breaks) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (data[i] != '\r' && data[i] != '\n') {
                data[out++] = data[i];
            }
        }
        length = out;
    }
    if (leading) {
        std::size_t skip = 0;
        while (skip < length && (data[skip] == '\t' || data[skip] == '\n' || data[skip] == ' ')) {
            ++skip;
        }
        if (skip > 0) {
            // The two ranges can overlap, which memcpy does not allow.
            std::memmove(data, data + skip, length - skip);
            length -= skip;
        }
    }
    if (trailing) {
        while (length > 0) {
            const char c = data[length - 1];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                break;
            }
            --length;
        }
    }
    return length;
}

bool is_blank_byte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

int om_skip_space(const char* strng, int start)
{
    if (strng == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: (strng != nullptr )");
        return 0;
    }
    return skip_space(strng, std::strlen(strng), start, OMLOC);
}

int om_skip_space(const std::string& strng, int start)
{
    return skip_space(strng.data(), strng.size(), start, OMLOC);
}

void om_elim_whitespace(char* strng, bool tabs, bool line_breaks, bool leading, bool trailing)
{
    if (strng == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: (strng != nullptr )");
        return;
    }
    const std::size_t length =
        elim_whitespace(strng, std::strlen(strng), tabs, line_breaks, leading, trailing);
    // No step lengthens the text, so the terminator lands at or before the old one.
    strng[length] = '\0';
}

void om_elim_whitespace(std::string& strng, bool tabs, bool line_breaks, bool leading,
                        bool trailing)
{
    // Works on every byte: a NUL inside the string is kept like any other byte.
    if (strng.empty()) {
        return;
    }
    strng.resize(elim_whitespace(&strng[0], strng.size(), tabs, line_breaks, leading, trailing));
}

std::string om_clean_string(const std::string& text, bool tabs, bool line_breaks, bool leading,
                            bool trailing)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Trimming only moves the two positions, and it takes tabs and breaks off the ends whatever
    // the tabs and line_breaks flags say.
    if (trailing) {
        while (end > begin && is_blank_byte(text[end - 1])) {
            --end;
        }
    }
    if (leading) {
        while (begin < end && is_blank_byte(text[begin])) {
            ++begin;
        }
    }
    std::string out(text, begin, end - begin);
    for (char& c : out) {
        // One blank for each byte: "a\r\nb" keeps two blanks between the letters.
        if ((line_breaks && (c == '\r' || c == '\n')) || (tabs && c == '\t')) {
            c = ' ';
        }
    }
    return out;
}

std::string om_stream_out(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 16);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Copy the run of ordinary bytes in one go.
        const char* run = p;
        while (run < end && *run != '\n' && *run != '\\' && *run != '\r' && *run != '\0') {
            ++run;
        }
        out.append(p, static_cast<std::size_t>(run - p));
        if (run == end) {
            break;
        }
        // A '\r' or NUL matches neither case and is dropped, so om_stream_in cannot restore it.
        // Doubling the backslash keeps a backslash and n in the text from being read back as a
        // line end.
        if (*run == '\n') {
            out += "\\n";
        } else if (*run == '\\') {
            out += "\\\\";
        }
        p = run + 1;
    }
    return out;
}

std::string om_stream_in(const std::string& text)
{
    std::string out;
    om_stream_in_append(out, text);
    return out;
}

void om_stream_in_append(std::string& out, std::string_view text)
{
    // text must not be a view of out, since growing out may move its bytes.
    out.reserve(out.size() + text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* hit = std::memchr(p, '\\', static_cast<std::size_t>(end - p));
        const char* slash = hit != nullptr ? static_cast<const char*>(hit) : end;
        out.append(p, static_cast<std::size_t>(slash - p));
        if (slash == end) {
            break;
        }
        // A single backslash at the very end escapes nothing and is kept.
        if (slash + 1 == end) {
            out += '\\';
            break;
        }
        // Apart from n, an escaped byte stands for itself. Stepping over both bytes keeps the
        // second of a doubled backslash from starting another escape.
        out += slash[1] == 'n' ? '\n' : slash[1];
        p = slash + 2;
    }
}

std::string om_clean_unicode(const std::string& text)
{
    // The five sequences share their first two bytes, and each is replaced by
    // one ASCII byte, so one pass gives the same text as five in a row.
    if (text.find("\xE2\x80") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == '\xE2' && i + 2 < n && text[i + 1] == '\x80') {
            char replacement = 0;
            switch (text[i + 2]) {
            case '\x98':
            case '\x99':
                replacement = '\'';
                break;
            case '\xA9':
                replacement = '\n';
                break;
            case '\x9C':
            case '\x9D':
                replacement = '"';
                break;
            default:
                break;
            }
            // An unlisted third byte leaves 0 here, and the sequence is copied unchanged, byte by
            // byte.
            if (replacement != 0) {
                out += replacement;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string om_clean_paragraphs(const std::string& text)
{
    // The sequences are replaced before the split because one of them becomes '\n' and must count
    // as a line end.
    const std::vector<std::string> lines = om_tokenise(om_clean_unicode(text), '\n');
    std::string out;
    out.reserve(text.size() + 16);
    bool broken = false;
    for (const std::string& raw : lines) {
        // Trailing blanks go, so a line holding just blanks or a '\r' counts as empty; leading
        // blanks stay.
        const std::string line = om_clean_string(raw, false, true, false, true);
        // Lines "a", "b", "", "", "c" give "a b \n\nc ": broken limits a run of empty lines to one
        // break, and a filled line is followed by a blank, even the last.
        if (!line.empty()) {
            out += line;
            out += ' ';
            broken = false;
        } else if (!broken) {
            out += "\n\n";
            broken = true;
        }
    }
    return out;
}
