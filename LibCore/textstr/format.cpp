#include "format.h"

#include "asciichar.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <vector>

namespace
{
// Past this a formatter that keeps failing gets no more memory.
const std::size_t C_MaxBuffer = std::size_t(64) << 20;
} // namespace

std::string om_vsprintf(const char* format, va_list args)
{
    if (format == nullptr) {
        return std::string();
    }
    // Most texts are short: a buffer on the stack spares an allocation.
    char small[256];
    {
        va_list copy;
        va_copy(copy, args);
        const int n = vsnprintf(small, sizeof small, format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
            return std::string(small);
        }
    }
    std::vector<char> buffer(8192);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) {
            // The text up to its first NUL byte.
            return std::string(buffer.data());
        }
        const std::size_t next = n >= 0 ? static_cast<std::size_t>(n) + 1 : buffer.size() * 2;
        if (next > C_MaxBuffer) {
            return std::string();
        }
        buffer.assign(next, '\0');
    }
}

std::string om_sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = om_vsprintf(format, args);
    va_end(args);
    return s;
}

std::string om_csv_out(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    om_csv_append(out, text);
    return out;
}

void om_csv_append(std::string& out, const std::string& text)
{
    out += '"';
    std::size_t done = 0;
    for (std::size_t pos = text.find('"'); pos != std::string::npos; pos = text.find('"', done)) {
        out.append(text, done, pos + 1 - done);
        out += '"';
        done = pos + 1;
    }
    out.append(text, done, std::string::npos);
    out += '"';
}

void om_add_csv_entry(std::string& line, const std::string& entry)
{
    if (!line.empty()) {
        line += ", ";
    }
    line += entry;
}

std::vector<std::string> om_read_csv(std::istream& in)
{
    // Records of one file mostly have the same number of fields, and their
    // lines about the same length: the list starts as long as the last
    // record's and the line buffer is kept, so reading a large file does not
    // grow both again for every record.
    thread_local std::size_t last_count = 0;
    thread_local std::string line;
    std::vector<std::string> fields;
    const std::size_t C_MaxKeptCount = 1024;
    const std::size_t C_MaxKeptLine = 64 * 1024;
    fields.reserve(std::min(last_count, C_MaxKeptCount));
    std::string field;
    bool in_quotes = false;
    // A quote opened the current field: an empty quoted last field still counts.
    bool quoted = false;
    char last = 0;
    while (std::getline(in, line)) {
        const std::size_t n = line.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char c = line[i];
            if (!in_quotes) {
                if (c == '"') {
                    in_quotes = true;
                    quoted = true;
                } else if (c == ',' || c == '\r' || c == '\n') {
                    fields.push_back(field);
                    field.clear();
                    quoted = false;
                } else {
                    // Copy the run of ordinary bytes at once.
                    std::size_t j = i + 1;
                    while (j < n && line[j] != '"' && line[j] != ',' && line[j] != '\r') {
                        ++j;
                    }
                    field.append(line, i, j - i);
                    i = j - 1;
                    last = line[i];
                    continue;
                }
            } else if (c == '"') {
                if (i + 1 < n && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    in_quotes = false;
                }
            } else if (c == '\r') {
                // The CR of a CR LF line end inside quotes: the line end below
                // supplies the line feed, so a multi-line field from a CR LF
                // file does not get an empty line between its lines.
                if (i + 1 < n) {
                    field += '\n';
                }
            } else if (c == '\n') {
                field += '\n';
            } else {
                std::size_t j = i + 1;
                while (j < n && line[j] != '"' && line[j] != '\r') {
                    ++j;
                }
                field.append(line, i, j - i);
                i = j - 1;
            }
            last = line[i];
        }
        if (!in_quotes) {
            break;
        }
        field += '\n';
    }
    if (!field.empty() || last == ',' || quoted) {
        fields.push_back(std::move(field));
    }
    last_count = fields.size();
    if (line.capacity() > C_MaxKeptLine) {
        std::string().swap(line);
    }
    return fields;
}

void om_line_wrap(std::string& text, int width, int indent, bool add_leading)
{
    if (width < 2) {
        return;
    }
    const int max_indent = width > 20 ? width - 20 : width / 2;
    int leading = 0;
    while (leading < static_cast<int>(text.size()) &&
           text[static_cast<std::size_t>(leading)] == ' ') {
        ++leading;
    }
    int k = indent + (add_leading ? leading : 0);
    if (k < 0) {
        k = 0;
    }
    if (k > max_indent) {
        k = max_indent;
    }
    const std::string inserted =
        "\n" + std::string(k > 1 ? static_cast<std::size_t>(k - 1) : 0, ' ');

    // Built into a new string; a break inserts only into the tail since the
    // line's last space, which is never longer than about one line.
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    long line_start = -1;
    long last_space = -1;
    for (const char c : text) {
        const long pos = static_cast<long>(out.size());
        out += c;
        if (c == '\n') {
            line_start = pos;
            last_space = -1;
            continue;
        }
        if (c == ' ') {
            last_space = pos;
        }
        if (pos - line_start >= width && last_space >= 0) {
            out.insert(static_cast<std::size_t>(last_space), inserted);
            line_start = last_space;
            last_space = -1;
        }
    }
    text.swap(out);
}

std::string om_tolower(const std::string& text)
{
    std::string out(text);
    for (char& c : out) {
        c = om_ascii_tolower(c);
    }
    return out;
}
