/*
 * Reads and writes the entries of the text format: tagged fields, raw lines and nested class
 * blocks. Reading goes from read_entry() through parse_line(), which either copies tag and value
 * or keeps views into the text being read; copy_block() later turns a viewed value into owned
 * text. Writing tries to build a line directly in the stream's buffer and falls back to a line
 * buffer per thread, sent by put_text(), when there is no room. Views last no longer than the text
 * they point into, so an entry that must outlive that text has to be copied.
 */
#include "omserialisationentry.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omlinereader.h"
#include "omlinesplit.h"
#include "omobject.h"
#include "omsrlescape.h"
#include "omsrlwritebuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

namespace
{

int write_failed()
{
    return omerror(OmErrC_FileWrite, OMLOC, "Write operation failed.");
}

int unclosed_nested()
{
    return omerror(OmErrC_FileTooShort, OMLOC, "Could not find the end of the class marker.");
}

// Writes straight to the stream's buffer: the writers test the stream
// themselves, so the per-call guard object of ostream::write is not needed.
void put_text(std::ostream& out, const char* text, std::size_t n)
{
    // With room in the buffer the text is copied and committed at once. Otherwise sputn() takes
    // it, and a failure is reported through the stream's state alone, which callers test
    // afterwards.
    if (char* room = om_srl_buffer_room(out, n)) {
        std::memcpy(room, text, n);
        om_srl_buffer_commit(room + n);
        return;
    }
    // A stream that is already in error or at its end gets failbit, as ostream::write would set
    // it, so the caller's fail() test catches this case too.
    if (!out.good()) {
        out.setstate(std::ios_base::failbit);
        return;
    }
    const auto size = static_cast<std::streamsize>(n);
    if (out.rdbuf()->sputn(text, size) != size) {
        out.setstate(std::ios_base::badbit);
    }
}

// Line buffer of the writers; no writer calls another while it fills it.
std::string& line_buffer()
{
    // Clearing leaves the capacity in place, so later lines on the same thread seldom allocate.
    // The reference is to one shared string: a second call wipes what the first caller has built.
    thread_local std::string buffer;
    buffer.clear();
    return buffer;
}

template <class W> W load_word(const char* p)
{
    W w;
    // The text has no particular alignment, so the word is copied rather than read through a cast
    // pointer; the compiler makes a plain load of it.
    std::memcpy(&w, p, sizeof w);
    return w;
}
template <class W> void store_word(char* p, W w)
{
    std::memcpy(p, &w, sizeof w);
}

// Copies the short parts of a field line in whole words, the last word
// overlapping the one before instead of a loop over the bytes left.
[[gnu::always_inline]] inline char* copy_part(char* out, std::string_view text)
{
    // Writes exactly n bytes, so the destination needs no spare room behind it. With n = 11 the
    // loop copies bytes 0 to 7 and the last word bytes 3 to 10; with n = 8 the loop does nothing
    // and the last word does the whole copy. The text must not overlap the destination.
    const char* s = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            store_word(out + i, load_word<std::uint64_t>(s + i));
        }
        store_word(out + n - 8, load_word<std::uint64_t>(s + n - 8));
    } else if (n >= 4) {
        const auto head = load_word<std::uint32_t>(s);
        const auto tail = load_word<std::uint32_t>(s + n - 4);
        store_word(out, head);
        store_word(out + n - 4, tail);
    } else if (n >= 2) {
        const auto head = load_word<std::uint16_t>(s);
        const auto tail = load_word<std::uint16_t>(s + n - 2);
        store_word(out, head);
        store_word(out + n - 2, tail);
    } else if (n == 1) {
        *out = *s;
    }
    return out + n;
}

// Marks, in the high bit of a byte, a byte below 14 (line feed, carriage
// return and NUL among them) or a backslash; a marked byte only ever comes
// with a byte that is one. Tabs and the other low controls are marked too:
// they take the escaping path, which copies them unchanged.
[[gnu::always_inline]] inline std::uint64_t may_escape(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    // A backslash becomes a zero byte here, and subtracting 1 from zero sets the high bit. In the
    // same way a line feed (10) minus 14 wraps to 252, high bit set, while 'A' (65) gives 51 and
    // stays unmarked. The & with the complement keeps bytes from 128 up, as in UTF-8 text, from
    // being marked for their own high bit.
    const std::uint64_t bs = w ^ (ones * '\\');
    return ((w - ones * 14) & ~w) | ((bs - ones) & ~bs);
}

// False when the n bytes at s (n > 0) surely need no escaping.
[[gnu::always_inline]] inline bool may_need_escape(const char* s, std::size_t n)
{
    // The marks of the whole text are gathered and tested once at the end, which spares a branch
    // per word. Long texts are covered as in copy_part(), with an overlapping last word.
    std::uint64_t hits = 0;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            hits |= may_escape(load_word<std::uint64_t>(s + i));
        }
        hits |= may_escape(load_word<std::uint64_t>(s + n - 8));
    } else if (n >= 4) {
        const std::uint64_t head = load_word<std::uint32_t>(s);
        const std::uint64_t tail = load_word<std::uint32_t>(s + n - 4);
        hits = may_escape(head | tail << 32);
    } else if (n >= 2) {
        const std::uint64_t head = load_word<std::uint16_t>(s);
        const std::uint64_t tail = load_word<std::uint16_t>(s + n - 2);
        const std::uint64_t both = head | tail << 16;
        // The four bytes are repeated in the upper half, because zero bytes left there would count
        // as NULs and mark every short text. With n = 3 the middle byte is simply looked at twice.
        hits = may_escape(both | both << 32);
    } else {
        // The single byte is repeated eight times for the same reason: no byte of the word may be
        // a zero that is not in the text.
        hits = may_escape(0x0101010101010101ULL * static_cast<unsigned char>(*s));
    }
    return (hits & 0x8080808080808080ULL) != 0;
}

} // namespace

OmSerialisationEntry::OmSerialisationEntry() = default;

OmSerialisationEntry::OmSerialisationEntry(E_ReadMode type, const std::string& tag,
                                           const std::string& value)
    : m_entryType(type), m_tag(tag), m_value(value)
{
}

// A copy owns its text: it may outlive the text a view points into.
OmSerialisationEntry::OmSerialisationEntry(const OmSerialisationEntry& other)
    : m_entryType(other.m_entryType), m_tag(other.get_tag()), m_value(other.get_value())
{
}
OmSerialisationEntry::OmSerialisationEntry(OmSerialisationEntry&& other) noexcept = default;
OmSerialisationEntry& OmSerialisationEntry::operator=(const OmSerialisationEntry& other)
{
    // Assigning an entry to itself must stop here: the view flags are dropped before the other
    // entry's text is fetched, so a viewed tag would be lost.
    if (this != &other) {
        m_entryType = other.m_entryType;
        m_tagViewed = false;
        m_tag = other.get_tag();
        drop_view();
        m_value = other.get_value();
    }
    return *this;
}

OmSerialisationEntry&
OmSerialisationEntry::operator=(OmSerialisationEntry&& other) noexcept = default;
OmSerialisationEntry::~OmSerialisationEntry() = default;

bool OmSerialisationEntry::operator==(const OmSerialisationEntry& other) const
{
    // Whether the text is viewed or owned makes no difference to equality, nor do m_twin and
    // m_ends.
    return m_entryType == other.m_entryType && tag_view() == other.tag_view() &&
           get_value() == other.get_value();
}

void OmSerialisationEntry::set_defaults(bool)
{
    // The default state is a raw line with no text. The views go as well, since a flag left set
    // would bring the old text back.
    m_entryType = E_RawData;
    m_tagViewed = false;
    m_tag.clear();
    m_value.clear();
    drop_view();
}

void OmSerialisationEntry::copy_block() const
{
    // Const because the entry's meaning stays the same; just the place of its value changes. The
    // view is saved first, then its flag and the block ends that came with it are dropped, and the
    // text is copied into m_value. The viewed text must still exist at this point.
    const std::string_view view = m_valueView;
    m_valueViewed = false;
    m_ends.reset();
    if (m_entryType != E_IncludedClass) {
        m_value.assign(view.data(), view.size());
        return;
    }
    // As a block read from a stream is kept: without carriage returns and
    // ending with a line feed.
    std::string room;
    const std::string_view kept = kept_block(view, room);
    // kept_block() returns either its argument or the room it filled; the address tells which. A
    // filled room is swapped in, which saves a second copy of what may be a large block.
    if (kept.data() == room.data()) {
        m_value.swap(room);
    } else {
        m_value.assign(kept.data(), kept.size());
    }
}

void OmSerialisationEntry::release_owned()
{
    // clear() would keep the allocated memory; swapping with a temporary gives it back. A viewed
    // value is not touched.
    std::string().swap(m_value);
}

std::ostream& OmSerialisationEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSerialisationEntry", os, indent);
    d.add("m_entryType", static_cast<int>(m_entryType));
    d.add_entry("m_tag", get_tag());
    d.add_entry("m_value", get_value());
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmSerialisationEntry& entry)
{
    return entry.dump(os, 0);
}

bool OmSerialisationEntry::read_line(std::istream& in, std::string& line)
{
    line.clear();
    OmLineReader reader(in);
    return reader.append_line(line);
}

std::string& om_unescape_room()
{
    // One string per thread, shared by whoever calls this: text placed here, and views into it,
    // last until the next use on the same thread.
    thread_local std::string room;
    return room;
}

OmSerialisationEntry::LineResult OmSerialisationEntry::parse_line(std::string_view line,
                                                                  OmLineReader& in, bool escaped,
                                                                  bool in_place)
{
    // An entry may be used for one line after another, so whatever the previous line left is
    // cleared first. A flag left set would hide the new text behind a view of the old.
    m_tagViewed = false;
    m_valueViewed = false;
    m_twin = false;
    m_tag.clear();
    m_value.clear();
    m_ends.reset();
    return om_split_line(line, escaped, in_place,
                         [&](E_ReadMode kind, std::string_view tag, bool tag_in_place,
                             std::string_view value, bool value_in_place) {
                             m_entryType = kind;
                             if (kind == E_IncludedClass) {
                                 // The tag is copied first: the block may be
                                 // read into the room the line lies in.
                                 m_tag.assign(tag);
                                 std::string_view block;
                                 bool block_in_place = false;
                                 const LineResult r =
                                     om_take_block(in, block, block_in_place, m_ends, m_value);
                                 if (r != LineResult::Entry) {
                                     // The block did not end properly, so the part gathered so far
                                     // is dropped. Type and tag are already set by then, so the
                                     // result has to be tested before the entry is used.
                                     m_value.clear();
                                     return r;
                                 }
                                 if (block_in_place) {
                                     m_valueView = block;
                                     m_valueViewed = true;
                                 }
                                 return r;
                             }
                             // Tag and value are decided separately: one may be a view into the
                             // text while the other had to be copied, for instance after
                             // unescaping.
                             if (tag_in_place) {
                                 m_tagView = tag;
                                 m_tagViewed = true;
                             } else {
                                 m_tag.assign(tag);
                             }
                             if (value_in_place) {
                                 m_valueView = value;
                                 m_valueViewed = true;
                             } else {
                                 m_value.assign(value);
                             }
                             return LineResult::Entry;
                         });
}

void OmSerialisationEntry::set_view(E_ReadMode type, std::string_view tag, std::string_view value,
                                    const std::shared_ptr<const OmBlockEnds>& ends)
{
    // Nothing is copied: the caller keeps the text behind tag and value alive while the entry
    // views it. Old contents of m_tag and m_value stay where they are, hidden by the two flags.
    m_entryType = type;
    m_twin = false;
    m_tagView = tag;
    m_tagViewed = true;
    m_valueView = value;
    m_valueViewed = true;
    m_ends = ends;
}

std::string_view OmSerialisationEntry::kept_block(std::string_view block, std::string& room)
{
    // back() on an empty block would be undefined, and an empty block needs no line feed.
    if (block.empty()) {
        return block;
    }
    // Gives the block without carriage returns and NULs and with a closing line feed. A block
    // already in that form is returned as it is, without a copy; otherwise the result lies in room
    // and is valid as long as room is unchanged. For example \"a\r\nb\" becomes \"a\nb\n\".
    const bool dropped = std::memchr(block.data(), '\r', block.size()) != nullptr ||
                         std::memchr(block.data(), '\0', block.size()) != nullptr;
    const bool fed = block.back() == '\n';
    if (!dropped && fed) {
        return block;
    }
    room.assign(block.data(), block.size());
    if (dropped) {
        room.erase(
            std::remove_if(room.begin(), room.end(), [](char c) { return c == '\r' || c == '\0'; }),
            room.end());
    }
    // Tested again after the removal, not by fed: \"a\n\r\" did not end with a line feed before
    // but does now, and adding one would create an empty line. A block of nothing but dropped
    // characters stays empty.
    if (!room.empty() && room.back() != '\n') {
        room += '\n';
    }
    return room;
}

int OmSerialisationEntry::read_entry(std::istream& stream)
{
    OmLineReader in(stream);
    std::string_view line;
    bool escaped = false;
    if (!in.next_line(line, escaped)) {
        // A block cut off by the end of the text is a damaged file, not a
        // short block.
        return omerror(OmErrC_FileTooShort, OMLOC,
                       "The text ends before the end of the block; the file may be truncated.");
    }
    // The end mark of the enclosing block is a normal result with its own code, which tells a
    // reading loop to stop. A nested block without its end leaves the switch and becomes an error.
    switch (parse_line(line, in, escaped)) {
    case LineResult::Entry:
        return OmErrC_ok;
    case LineResult::BlockEnd:
        return OmErrC_okEndOfRecord;
    case LineResult::Unclosed:
        break;
    }
    return unclosed_nested();
}

int OmSerialisationEntry::write_entry(std::ostream& out) const
{
    if (m_entryType == E_IncludedClass) {
        return write_kept(m_entryType, tag_view(), get_value(), out);
    }
    return write_kept(m_entryType, tag_view(), value_view(), out);
}

int OmSerialisationEntry::write_kept(E_ReadMode type, std::string_view tag, std::string_view value,
                                     std::ostream& out)
{
    switch (type) {
    case E_TagValue:
        return write_tagged_field(tag, value, out);
    case E_RawData:
        return write_raw_data(value, out);
    case E_IncludedClass:
        // The block is written as it stands, with no escaping, so it must bring its own marks and
        // closing line feed. Without that line feed the next entry would run on in the block's
        // last line.
        out.put(C_MarkIncludedClass);
        out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
        out.put('\n');
        out.write(value.data(), static_cast<std::streamsize>(value.size()));
        break;
    }
    // Reached by the nested block alone; the other two kinds return the result of their own
    // writers.
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}

int OmSerialisationEntry::write_tagged_field(std::string_view tag, std::string_view value,
                                             std::ostream& out)
{
    return write_tagged_field(std::string_view(), tag, value, out);
}

int OmSerialisationEntry::write_tagged_field(std::string_view outer, std::string_view tag,
                                             std::string_view value, std::ostream& out)
{
    // An empty outer means no prefix and no separator. The 3 stands for the two marks and the line
    // feed: outer \"a\", tag \"bc\" and value \"12\" give a tag_size of 4 and a length of 9.
    const std::size_t tag_size = outer.empty() ? tag.size() : outer.size() + 1 + tag.size();
    const std::size_t length = tag_size + value.size() + 3;
    if (char* room = om_srl_buffer_room(out, length)) {
        // The usual case: the parts copied straight into the block's buffer,
        // then the line checked once for anything that needs escaping (the
        // marks between the parts need none).
        char* p = room;
        *p++ = C_MarkTagValue;
        if (!outer.empty()) {
            p = copy_part(p, outer);
            *p++ = OmObject::C_PrefixSep;
        }
        p = copy_part(p, tag);
        *p++ = C_MarkTagValue;
        p = copy_part(p, value);
        // The line feed is added after this test because it would itself count as a character to
        // escape. The marks are already in place, so the count is above zero, as may_need_escape()
        // requires.
        if (!may_need_escape(room, static_cast<std::size_t>(p - room))) {
            *p++ = '\n';
            // Success here means that the line is in the buffer. An error of the device shows up
            // at a later flush, so whoever owns the stream still has to test it at the end.
            om_srl_buffer_commit(p);
            return OmErrC_ok;
        }
        // Escaped in place when the room allows for every byte doubling.
        const std::size_t worst = 2 * (tag_size + value.size()) + 3;
        // Nothing has been committed yet, so the plain attempt is simply abandoned and the line
        // built anew from its first mark. The tag of 4 and value of 2 from above need at most 15
        // bytes.
        if (char* wide = om_srl_buffer_room(out, worst)) {
            char* q = wide;
            *q++ = C_MarkTagValue;
            if (!outer.empty()) {
                q = om_srl_escape_into(q, outer);
                *q++ = OmObject::C_PrefixSep;
            }
            q = om_srl_escape_into(q, tag);
            *q++ = C_MarkTagValue;
            q = om_srl_escape_into(q, value);
            *q++ = '\n';
            om_srl_buffer_commit(q);
            return OmErrC_ok;
        }
    }
    // Slow path, for a buffer with too little room for the plain or the escaped line. The line is
    // complete before any of it is sent, and its bytes are the same as on the fast path.
    std::string& line = line_buffer();
    line += C_MarkTagValue;
    if (!outer.empty()) {
        om_srl_escape_append(line, outer);
        line += OmObject::C_PrefixSep;
    }
    om_srl_escape_append(line, tag);
    line += C_MarkTagValue;
    om_srl_escape_append(line, value);
    line += '\n';
    put_text(out, line.data(), line.size());
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}

int OmSerialisationEntry::write_tagged_field(const std::string& tag, const std::string& value,
                                             std::ostream& out)
{
    return write_tagged_field(std::string_view(tag), std::string_view(value), out);
}

int OmSerialisationEntry::write_tagged_field(const std::string& tag, std::ostream& out,
                                             const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The formatted text is escaped like any other value, so the arguments may contain line feeds
    // or backslashes. The arguments must match the format, as with printf.
    const std::string value = om_vsprintf(format, args);
    va_end(args);
    return write_tagged_field(std::string_view(tag), std::string_view(value), out);
}

int OmSerialisationEntry::write_class_tag(std::string_view tag, std::ostream& out)
{
    // Room for each byte doubled, the mark and the line feed: a tag of 5 bytes asks for 12. With
    // less room the line buffer takes over, even if the tag would have fitted unescaped.
    if (char* room = om_srl_buffer_room(out, 2 * tag.size() + 2)) {
        char* p = room;
        *p++ = C_MarkIncludedClass;
        // p moves on only after a successful plain copy, so the escaped form starts at the same
        // place and overwrites whatever the attempt left there.
        if (om_srl_copy_plain(p, tag)) {
            p += tag.size();
        } else {
            p = om_srl_escape_into(p, tag);
        }
        *p++ = '\n';
        om_srl_buffer_commit(p);
        return OmErrC_ok;
    }
    std::string& line = line_buffer();
    line += C_MarkIncludedClass;
    om_srl_escape_append(line, tag);
    line += '\n';
    put_text(out, line.data(), line.size());
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}

int OmSerialisationEntry::write_class_start(std::string_view name, std::ostream& out)
{
    // The class name is copied without escaping, so it must not contain a line feed or another
    // character that needs it. The 2 covers the mark and the line feed.
    if (char* room = om_srl_buffer_room(out, name.size() + 2)) {
        char* p = room;
        *p++ = C_ClassStart;
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '\n';
        om_srl_buffer_commit(p);
        return OmErrC_ok;
    }
    std::string& line = line_buffer();
    line += C_ClassStart;
    line.append(name.data(), name.size());
    line += '\n';
    put_text(out, line.data(), line.size());
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}

int OmSerialisationEntry::write_class_end(std::ostream& out)
{
    static const char C_End[] = {C_ClassEnd, '\n'};
    put_text(out, C_End, sizeof C_End);
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}

int OmSerialisationEntry::write_tagged_class(const std::string& tag, const OmObject& object,
                                             std::ostream& out, int version)
{
    // The tag line comes directly before the object's own block, which the reader takes as its
    // value. If the object then fails to write, the tag line is already in the stream, so the
    // output as a whole has to be given up.
    OM_PROPAGATE(write_class_tag(tag, out));
    OM_PROPAGATE(object.write_class(out, version));
    return OmErrC_ok;
}

int OmSerialisationEntry::write_raw_data(std::string_view value, std::ostream& out)
{
    std::string& line = line_buffer();
    om_srl_escape_append(line, value);
    if (!line.empty()) {
        // A raw line has no mark of its own, so text that happens to begin with one would be read
        // back as another kind of entry; the escape in front prevents that. The test looks at the
        // escaped text, since that is what the reader meets. An empty value has no first character
        // and becomes an empty line.
        const char c = line[0];
        if (c == C_MarkTagValue || c == C_MarkIncludedClass || c == C_Escape || c == C_ClassStart ||
            c == C_ClassEnd) {
            line.insert(line.begin(), C_Escape);
        }
    }
    if (out.fail()) {
        return write_failed();
    }
    line += '\n';
    put_text(out, line.data(), line.size());
    if (out.fail()) {
        return write_failed();
    }
    return OmErrC_ok;
}
