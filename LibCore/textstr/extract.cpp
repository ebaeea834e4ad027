/*
 * Searches, cuts and joins byte strings by index, and reads short separated records from a stream.
 * The null checks sit in the public functions, while the range check on start is repeated in each
 * move function and shared by the read functions through two templates. A read function hands its
 * search to the template as a lambda; the template checks start, runs the search, copies the text
 * before the hit and returns the hit's index. The splitting, replacing and field-reading functions
 * stand apart and report no errors.
 */
#include "extract.h"

#include "LibCore/error/omerror.h"

#include <cstring>
#include <istream>

namespace
{

// Returns 0 so that a caller can report and leave in one statement. 0 is also a valid index, so
// the result alone does not show a failure.
int assert_failed(const std::string& location, const char* condition)
{
    omerror(OmErrC_Assert, location, "Assertion Failed: (%s)", condition);
    return 0;
}

int out_of_bounds(const std::string& location, const char* message)
{
    // The message goes through "%s", so a percent sign in it is not read as a format.
    omerror(OmErrC_StringBounds, location, "%s", message);
    return 0;
}

// Index of the first occurrence of match in source[start, length), or length.
int find_bytes(const char* source, std::size_t length, const char* match, std::size_t match_len,
               std::size_t start)
{
    // Needs start <= length, which the callers check: the subtraction is unsigned and would
    // otherwise wrap to a huge value and let the search run past the text.
    if (match_len == 0 || match_len > length - start) {
        return static_cast<int>(length);
    }
    const void* hit = memmem(source + start, length - start, match, match_len);
    return hit ? static_cast<int>(static_cast<const char*>(hit) - source)
               : static_cast<int>(length);
}

// Copies source[start, end) into a buffer of size bytes, truncating.
void copy_to_buffer(char* target, int size, const char* source, int start, int end)
{
    // With no room for even the terminator, the target is not touched.
    if (size <= 0) {
        return;
    }
    std::size_t n = static_cast<std::size_t>(end - start);
    // One byte is kept for the terminator: with size 4 and "abcdef" from 0 to 6, n drops from 6 to
    // 3 and the buffer holds "abc".
    if (n > static_cast<std::size_t>(size - 1)) {
        n = static_cast<std::size_t>(size - 1);
    }
    std::memcpy(target, source + start, n);
    target[n] = '\0';
}

void clear_buffer(char* target, int size)
{
    if (size > 0) {
        target[0] = '\0';
    }
}

} // namespace

int om_move_to(const char* source, char c, int start)
{
    if (source == nullptr) {
        return assert_failed(OMLOC, "source != nullptr");
    }
    const std::size_t length = std::strlen(source);
    // start may equal the length here: the search then covers zero bytes and the length is
    // returned without an error.
    if (start < 0 || static_cast<std::size_t>(start) > length) {
        return out_of_bounds(OMLOC, "Position out of bounds.");
    }
    const void* hit = std::memchr(source + start, c, length - static_cast<std::size_t>(start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - source)
               : static_cast<int>(length);
}

int om_move_to(const std::string& source, char c, int start)
{
    if (start < 0 || static_cast<std::size_t>(start) >= source.size()) {
        return out_of_bounds(OMLOC, "Position out of bounds.");
    }
    const std::size_t pos = source.find(c, static_cast<std::size_t>(start));
    return static_cast<int>(pos == std::string::npos ? source.size() : pos);
}

int om_move_to(const char* source, const char* match, int start)
{
    if (source == nullptr) {
        return assert_failed(OMLOC, "source != nullptr");
    }
    if (match == nullptr) {
        return assert_failed(OMLOC, "match != nullptr");
    }
    const std::size_t length = std::strlen(source);
    if (start < 0 || static_cast<std::size_t>(start) > length) {
        return out_of_bounds(OMLOC, "String position out of bounds.");
    }
    return find_bytes(source, length, match, std::strlen(match), static_cast<std::size_t>(start));
}

int om_move_to(const std::string& source, const std::string& match, int start)
{
    if (start < 0 || static_cast<std::size_t>(start) > source.size()) {
        return out_of_bounds(OMLOC, "String position out of bounds.");
    }
    const std::size_t pos = source.find(match, static_cast<std::size_t>(start));
    return static_cast<int>(pos == std::string::npos ? source.size() : pos);
}

namespace
{

// The buffer forms of om_read_to: the text from start up to the end that
// find gives (from the source's length) is copied into the buffer.
template <class Find>
int read_to_buffer(const char* source, char* target, int size, int start, Find find)
{
    // source has to be non-null by now; the callers check it first.
    const std::size_t length = std::strlen(source);
    if (start < 0 || static_cast<std::size_t>(start) > length) {
        // A bad start empties the buffer, so no old text is left to be taken for a result. The
        // null checks in the callers return earlier and leave the target as it was.
        clear_buffer(target, size);
        return out_of_bounds(OMLOC, "Position out of bounds.");
    }
    // Runs only after the range check, because the lambdas compute source + start without testing
    // it.
    const int end = find(length);
    copy_to_buffer(target, size, source, start, end);
    // To read on, a caller starts past the delimiter, but must first compare this index with the
    // text's length: at the end of the text, one more is out of bounds and gives 0.
    return end;
}

// The string forms: the same into a string; bounds reports its own failure.
template <class Find, class Bounds>
int read_to_string(const std::string& source, std::string& target, int start, Find find,
                   Bounds bounds)
{
    if (start < 0 || static_cast<std::size_t>(start) > source.size()) {
        target.clear();
        return bounds();
    }
    std::size_t end = find(static_cast<std::size_t>(start));
    // No delimiter: the rest of the text is taken, and its length becomes the result.
    if (end == std::string::npos) {
        end = source.size();
    }
    target.assign(source, static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
    return static_cast<int>(end);
}

} // namespace

int om_read_to(const char* source, char* target, int size, char delimiter, int start)
{
    if (target == nullptr) {
        return assert_failed(OMLOC, "target != nullptr");
    }
    if (source == nullptr) {
        return assert_failed(OMLOC, "source != nullptr");
    }
    return read_to_buffer(source, target, size, start, [&](std::size_t length) {
        const void* hit =
            std::memchr(source + start, delimiter, length - static_cast<std::size_t>(start));
        return hit ? static_cast<int>(static_cast<const char*>(hit) - source)
                   : static_cast<int>(length);
    });
}

int om_read_to(const std::string& source, std::string& target, char delimiter, int start)
{
    return read_to_string(
        source, target, start, [&](std::size_t from) { return source.find(delimiter, from); },
        [&] {
            omerror(OmErrC_StringBounds, OMLOC, "Position %d out of bounds in \"%s\".", start,
                    source.c_str());
            return 0;
        });
}

int om_read_to(const char* source, char* target, int size, const char* match, int start)
{
    if (target == nullptr) {
        return assert_failed(OMLOC, "target != nullptr");
    }
    if (source == nullptr) {
        return assert_failed(OMLOC, "source != nullptr");
    }
    if (match == nullptr) {
        return assert_failed(OMLOC, "match != nullptr");
    }
    // An empty match takes everything: "abc" from 1 gives "bc" and 3 if the buffer has room. The
    // string form below gives "" and 1, since std::string finds an empty match at once.
    return read_to_buffer(source, target, size, start, [&](std::size_t length) {
        return find_bytes(source, length, match, std::strlen(match),
                          static_cast<std::size_t>(start));
    });
}

int om_read_to(const std::string& source, std::string& target, const std::string& match, int start)
{
    return read_to_string(
        source, target, start, [&](std::size_t from) { return source.find(match, from); },
        [] { return out_of_bounds(OMLOC, "Position out of bounds."); });
}

int om_tag_value(const std::string& text, char separator, std::string& tag, std::string& value)
{
    // Both outputs are cleared before text is searched, so text must not be the same object as tag
    // or value.
    tag.clear();
    value.clear();
    const std::size_t pos = text.find(separator);
    if (pos == std::string::npos) {
        value = text;
    } else {
        // Later separators stay in the value: "a=b=c" gives "a" and "b=c".
        tag.assign(text, 0, pos);
        value.assign(text, pos + 1, std::string::npos);
    }
    return OmErrC_ok;
}

std::string om_replace_substr(const std::string& text, const std::string& from,
                              const std::string& to, bool first_only)
{
    // An empty from would match at the same position again and again, and the loop below would
    // never end.
    if (from.empty() || from == to) {
        return text;
    }
    std::size_t pos = text.find(from);
    if (pos == std::string::npos) {
        return text;
    }
    // Built by appending, so many replacements stay linear in the text's size.
    std::string result;
    result.reserve(text.size() + (to.size() > from.size() ? to.size() - from.size() : 0));
    std::size_t done = 0;
    while (pos != std::string::npos) {
        result.append(text, done, pos - done);
        result += to;
        // Continues behind the match, so matches do not overlap: replacing "aa" by "b" in "aaa"
        // gives "ba".
        done = pos + from.size();
        if (first_only) {
            break;
        }
        pos = text.find(from, done);
    }
    result.append(text, done, std::string::npos);
    return result;
}

void om_tokenise(const std::string& text, char separator, std::vector<std::string>& fields)
{
    // text must not be an element of fields, which is emptied before text is read.
    fields.clear();
    std::size_t begin = 0;
    for (;;) {
        const std::size_t pos = text.find(separator, begin);
        if (pos == std::string::npos) {
            break;
        }
        fields.emplace_back(text, begin, pos - begin);
        begin = pos + 1;
    }
    // "a,,b," gives "a", "" and "b"; an empty text gives no fields.
    if (begin < text.size()) {
        fields.emplace_back(text, begin, std::string::npos);
    }
}

std::vector<std::string> om_tokenise(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    om_tokenise(text, separator, fields);
    return fields;
}

// Bytes are appended to what the fields already hold, so the caller passes them empty. count must
// be at least 1, as fields[0] may be written before count is looked at.
bool om_read_fields(std::istream& is, char separator, std::string* fields, int count)
{
    int current = 0;
    bool consumed = false;
    while (is.good()) {
        const int c = is.get();
        if (c == std::char_traits<char>::eof()) {
            if (consumed) {
                // Hitting the end sets failbit as well as eofbit; only eofbit is kept, so a last
                // record without a line feed does not look like a failed read. If nothing was
                // read, failbit stays.
                is.clear(std::ios::eofbit);
            }
            break;
        }
        consumed = true;
        if (c == '\n') {
            break;
        }
        if (c == separator) {
            // Stopping here keeps current below count. With count 2, "1;2;" ends at the second
            // separator, and whatever follows stays in the stream.
            if (++current == count) {
                break;
            }
            continue;
        }
        fields[current] += static_cast<char>(c);
    }
    for (int i = 0; i < count; ++i) {
        if (!fields[i].empty()) {
            return false;
        }
    }
    return true;
}
