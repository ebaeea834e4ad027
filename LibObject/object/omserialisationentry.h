// One line of a block being read (a field, a raw data line) or one nested
// block collected as text; also the writers of every line kind of the
// tagged text format.
#pragma once

#include "LibCore/textstr/format.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

struct OmBlockEnds;
class OmLineReader;
class OmObject;

class OmSerialisationEntry
{
public:
    enum E_ReadMode { E_TagValue = 0, E_IncludedClass = 1, E_RawData = 2 };

    static constexpr char C_ClassStart = '{';
    static constexpr char C_ClassEnd = '}';
    static constexpr char C_MarkTagValue = '!';
    static constexpr char C_MarkIncludedClass = '@';
    static constexpr char C_Escape = '\\';
    static constexpr char C_TagSeparator = '=';

    OmSerialisationEntry();
    OmSerialisationEntry(E_ReadMode type, const std::string& tag, const std::string& value);
    OmSerialisationEntry(const OmSerialisationEntry& other);
    OmSerialisationEntry(OmSerialisationEntry&& other) noexcept;
    OmSerialisationEntry& operator=(const OmSerialisationEntry& other);
    OmSerialisationEntry& operator=(OmSerialisationEntry&& other) noexcept;
    virtual ~OmSerialisationEntry();

    bool operator==(const OmSerialisationEntry& other) const;
    bool operator!=(const OmSerialisationEntry& other) const { return !(*this == other); }

    void set_defaults(bool full = true);
    void set_entrytype(E_ReadMode type) { m_entryType = type; }
    E_ReadMode get_entrytype() const { return m_entryType; }
    void set_tag(const std::string& tag)
    {
        m_tagViewed = false;
        m_tag = tag;
    }
    const std::string& get_tag() const
    {
        own_tag();
        return m_tag;
    }
    void set_value(const std::string& value)
    {
        drop_view();
        m_value = value;
    }
    const std::string& get_value() const
    {
        own_value();
        return m_value;
    }
    std::string& value_ref()
    {
        own_value();
        return m_value;
    }
    // The tag and value without a copy: while a read is under way they may
    // be views into the text being read (a nested block's value is its text).
    std::string_view tag_view() const { return m_tagViewed ? m_tagView : std::string_view(m_tag); }
    std::string_view value_view() const
    {
        return m_valueViewed ? m_valueView : std::string_view(m_value);
    }
    std::string_view block_text() const { return value_view(); }
    // Moves the value into target (copied when it is a view).
    void take_value(std::string& target)
    {
        if (m_valueViewed) {
            target.assign(m_valueView.data(), m_valueView.size());
        } else {
            target.swap(m_value);
        }
    }
    // Set by the list of kept lines when a later entry has the same kind and
    // tag.
    bool has_twin() const { return m_twin; }
    void set_twin(bool twin) { m_twin = twin; }
    // The ends of the blocks inside a viewed block, for reading it.
    const std::shared_ptr<const OmBlockEnds>& block_ends() const { return m_ends; }
    // Copies what is viewed into the entry, as it must be before the text it
    // views goes away.
    void own_block() const
    {
        own_tag();
        own_value();
    }
    // Frees the text (the entry was consumed).
    void release_text()
    {
        drop_view();
        if (m_value.capacity() > 15) {
            release_owned();
        } else {
            m_value.clear();
        }
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Reads the next entry of a block: OmErrC_ok for an entry,
    // OmErrC_okEndOfRecord at the closing line, OmErrC_FileTooShort when the
    // text ends inside the block.
    int read_entry(std::istream& in);

    // What a line read from a block turned out to be.
    enum class LineResult { Entry, BlockEnd, Unclosed };
    // Makes the entry view the text given (kept by the caller while the entry
    // is used), as a freshly read one does.
    void set_view(E_ReadMode type, std::string_view tag, std::string_view value,
                  const std::shared_ptr<const OmBlockEnds>& ends);
    // A nested block's text as it is kept once its source is gone: without
    // carriage returns or NUL bytes and ending with a line feed. Returns
    // block itself when it already is, else the form built in room.
    static std::string_view kept_block(std::string_view block, std::string& room);
    // Takes one line (carriage returns already removed) into this entry; a
    // nested-object line also collects its block from the reader. escaped:
    // whether the line may hold a backslash (false skips unescaping).
    // in_place: the line lies in the text being read, which outlives the
    // read, so the entry may view it instead of copying.
    LineResult parse_line(std::string_view line, OmLineReader& in, bool escaped = true,
                          bool in_place = false);

    int write_entry(std::ostream& out) const;
    // Writes one kept line back as it was read (a nested block's text
    // already in its kept form).
    static int write_kept(E_ReadMode type, std::string_view tag, std::string_view value,
                          std::ostream& out);

    static int write_tagged_field(const std::string& tag, const std::string& value,
                                  std::ostream& out);
    static int write_tagged_field(std::string_view tag, std::string_view value, std::ostream& out);
    // The tag given as its outer part and its own, combined as the field
    // operations combine them ("outer+tag", or tag alone when outer is empty).
    static int write_tagged_field(std::string_view outer, std::string_view tag,
                                  std::string_view value, std::ostream& out);
    // The value formatted printf-style; the format is program text, never data.
    static int write_tagged_field(const std::string& tag, std::ostream& out, const char* format,
                                  ...) OM_PRINTF_FORMAT(3, 4);
    static int write_tagged_class(const std::string& tag, const OmObject& object, std::ostream& out,
                                  int version);
    static int write_raw_data(std::string_view value, std::ostream& out);
    // The nested-object line alone: an at sign and the escaped tag.
    static int write_class_tag(std::string_view tag, std::ostream& out);
    // The opening ("{" and the class name) and closing lines of a block.
    static int write_class_start(std::string_view name, std::ostream& out);
    static int write_class_end(std::ostream& out);

    // Reads one line, dropping its carriage returns; false at the end of the
    // stream.
    static bool read_line(std::istream& in, std::string& line);

private:
    void copy_block() const;
    void release_owned();
    void own_tag() const
    {
        if (m_tagViewed) {
            m_tag.assign(m_tagView.data(), m_tagView.size());
            m_tagViewed = false;
        }
    }
    void own_value() const
    {
        if (m_valueViewed) {
            copy_block();
        }
    }
    void drop_view()
    {
        m_valueViewed = false;
        m_ends.reset();
    }

    E_ReadMode m_entryType = E_RawData;
    mutable bool m_tagViewed = false;
    mutable bool m_valueViewed = false;
    bool m_twin = false;
    mutable std::string m_tag;
    mutable std::string m_value;
    mutable std::string_view m_tagView;
    mutable std::string_view m_valueView;
    mutable std::shared_ptr<const OmBlockEnds> m_ends;
};

std::ostream& operator<<(std::ostream& os, const OmSerialisationEntry& entry);
