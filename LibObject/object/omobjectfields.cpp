// The field operations that a class's serialise() calls, one per field, for
// both directions.
#include "omkeptlines.h"
#include "omobject.h"
#include "omserialisationentry.h"
#include "omsrl.h"
#include "omtextinstream.h"

#include <optional>
#include <ostream>

namespace
{

// The combined tag without a copy when there is no outer tag.
std::string_view ctag_of(const std::string& outer, std::string_view tag, std::string& storage)
{
    if (outer.empty()) {
        return tag;
    }
    OmObject::make_ctag(outer, tag, storage);
    return storage;
}

// The part of a combined tag after its last separator.
std::string_view last_part(std::string_view tag)
{
    const std::size_t sep = tag.rfind(OmObject::C_PrefixSep);
    return sep == std::string_view::npos ? tag : tag.substr(sep + 1);
}

// Marks the per-thread scratch text in use while a value is written.
class ScratchUse
{
public:
    ScratchUse(bool& busy, bool mine) : m_busy(busy), m_mine(mine)
    {
        if (m_mine) {
            m_busy = true;
        }
    }
    ~ScratchUse()
    {
        if (m_mine) {
            m_busy = false;
        }
    }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;

private:
    bool& m_busy;
    bool m_mine;
};

const auto C_Field = OmSerialisationEntry::E_TagValue;
const auto C_Nested = OmSerialisationEntry::E_IncludedClass;
const auto C_Raw = OmSerialisationEntry::E_RawData;

// A field of one value takes its first line; later lines of the same tag are
// dropped too. Kept, they would be written back after the value and, when
// the value equals its default and is not written, read as the value the
// next time.
void drop_later(OmKeptLines& lines, OmSerialisationEntry::E_ReadMode kind, std::string_view ctag,
                int from)
{
    for (int pos = lines.find(kind, ctag, from); pos >= 0; pos = lines.find(kind, ctag, pos + 1)) {
        lines.take(pos);
    }
}

[[gnu::always_inline]] inline void drop_repeats(OmKeptLines& lines,
                                                OmSerialisationEntry::E_ReadMode kind,
                                                std::string_view ctag, int from)
{
    if (lines.may_repeat(from - 1)) {
        drop_later(lines, kind, ctag, from);
    }
}

// A field read with the fallback may have been written under another outer
// tag and is matched on its last part: every line of that last part is
// taken, whatever its outer tag, and the first one is the field's (-1 when
// there is none). Kept, the others would be written back, and while the
// field holds its default and writes nothing the next read would take one
// of them: the text would change each time it is read and written.
int take_by_last_part(OmKeptLines& lines, std::string_view tag)
{
    int found = -1;
    for (int pos = 0; pos < lines.raw_size(); ++pos) {
        if (lines.kind(pos) != C_Field || lines.is_taken(pos) || last_part(lines.tag(pos)) != tag) {
            continue;
        }
        if (found < 0) {
            found = pos;
        }
        lines.take(pos);
    }
    return found;
}

static_assert(OmKeptLines::C_TagSep == OmObject::C_PrefixSep,
              "the tag summary combines tags as make_ctag does");

} // namespace

int OmObject::serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                              std::string_view tag, OmSrl& binder, bool fallback)
{
    if (out != nullptr) {
        // Most fields of a record hold their default and write nothing.
        const int n = binder.get_nentries();
        if (n <= 0 || binder.is_default()) {
            return OmErrC_ok;
        }
        std::string storage;
        const std::string_view ctag = ctag_of(outer, tag, storage);
        // One text per thread keeps its room from value to value; a binder
        // that writes fields of its own while it runs gets a fresh one.
        thread_local std::string scratch;
        thread_local bool busy = false;
        std::string own;
        std::string& value = busy ? own : scratch;
        ScratchUse use(busy, &value == &scratch);
        for (int i = 0; i < n; ++i) {
            value.clear();
            OM_SRL_PROPAGATE(binder.write_text(value, i));
            OM_SRL_PROPAGATE(
                OmSerialisationEntry::write_tagged_field(ctag, std::string_view(value), *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    OM_SRL_PROPAGATE(binder.start_read());
    binder.set_to_default();
    const bool multiple = binder.handle_multiple();
    if (!fallback && (!m_kept || m_kept->surely_absent(C_Field, outer, tag))) {
        return multiple ? OmErrC_ok : OmErrC_okEndOfFile;
    }
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    bool found = false;
    if (m_kept) {
        OmKeptLines& lines = *m_kept;
        for (int pos = lines.find(C_Field, ctag, 0); pos >= 0;
             pos = lines.find(C_Field, ctag, pos + 1)) {
            found = true;
            OM_SRL_PROPAGATE(binder.read_view(lines.value(pos)));
            lines.take(pos);
            if (!multiple) {
                drop_repeats(lines, C_Field, ctag, pos + 1);
                if (fallback) {
                    take_by_last_part(lines, tag);
                }
                break;
            }
        }
    }
    if (multiple || found) {
        return OmErrC_ok;
    }
    if (!fallback) {
        return OmErrC_okEndOfFile;
    }
    if (m_kept) {
        const int pos = take_by_last_part(*m_kept, tag);
        if (pos >= 0) {
            OM_PROPAGATE(binder.read_view(m_kept->value(pos)));
        }
    }
    return OmErrC_ok;
}

int OmObject::write_field(std::ostream& out, const std::string& outer, std::string_view tag,
                          std::string_view value)
{
    OM_SRL_PROPAGATE(OmSerialisationEntry::write_tagged_field(outer, tag, value, out));
    return OmErrC_ok;
}

bool OmObject::take_field(const std::string& outer, std::string_view tag, bool fallback,
                          std::string_view& value)
{
    if (!m_kept) {
        return false;
    }
    OmKeptLines& lines = *m_kept;
    if (!fallback && lines.surely_absent(C_Field, outer, tag)) {
        return false;
    }
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    const int pos = lines.find(C_Field, ctag, 0);
    if (pos >= 0) {
        value = lines.value(pos);
        lines.take(pos);
        drop_repeats(lines, C_Field, ctag, pos + 1);
        if (fallback) {
            take_by_last_part(lines, tag);
        }
        return true;
    }
    if (!fallback) {
        return false;
    }
    const int at = take_by_last_part(lines, tag);
    if (at < 0) {
        return false;
    }
    value = lines.value(at);
    return true;
}

bool OmObject::take_next_field(std::string_view ctag, int& pos, std::string_view& value)
{
    if (!m_kept) {
        return false;
    }
    OmKeptLines& lines = *m_kept;
    const int at = lines.find(C_Field, ctag, pos);
    if (at < 0) {
        return false;
    }
    value = lines.value(at);
    lines.take(at);
    pos = at + 1;
    return true;
}

int OmObject::serialise_object(std::istream* in, std::ostream* out, const std::string& outer,
                               std::string_view tag, OmSrl& binder)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        if (binder.is_default()) {
            return OmErrC_ok;
        }
        const int n = binder.get_nentries();
        for (int i = 0; i < n; ++i) {
            OM_PROPAGATE(OmSerialisationEntry::write_class_tag(ctag, *out));
            OM_PROPAGATE(binder.write(*out, i));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    OM_SRL_PROPAGATE(binder.start_read());
    const bool multiple = binder.handle_multiple();
    bool found = false;
    if (m_kept && !m_kept->surely_absent(C_Nested, outer, tag)) {
        OmKeptLines& lines = *m_kept;
        int pos = lines.find(C_Nested, ctag, 0);
        // The taken lines are given back before the blocks are read; a field
        // without a block, as most are, has nothing to make room for.
        if (pos >= 0) {
            lines.release_taken();
            pos = lines.find(C_Nested, ctag, 0);
        }
        // One stream serves every block of the field; it is made only when
        // there is a block, since making a stream costs more than the look-up.
        std::optional<OmTextInStream> block;
        for (; pos >= 0; pos = lines.find(C_Nested, ctag, pos + 1)) {
            found = true;
            if (!block) {
                block.emplace(std::string_view{});
            }
            block->reset(lines.value(pos), lines.block_ends(pos));
            OM_PROPAGATE(binder.read(*block));
            lines.take(pos);
            if (!multiple) {
                drop_repeats(lines, C_Nested, ctag, pos + 1);
                break;
            }
        }
    }
    if (!multiple && !found) {
        return OmErrC_okEndOfFile;
    }
    return OmErrC_ok;
}

int OmObject::serialise_string(std::istream* in, std::ostream* out, const std::string& outer,
                               std::string_view tag, std::string& value, bool skip_empty)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        if (skip_empty && value.empty()) {
            return OmErrC_ok;
        }
        return OmSerialisationEntry::write_tagged_field(ctag, std::string_view(value), *out);
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    if (skip_empty) {
        value.clear();
    }
    if (m_kept && !m_kept->surely_absent(C_Field, outer, tag)) {
        const int pos = m_kept->find(C_Field, ctag, 0);
        if (pos >= 0) {
            value.assign(m_kept->value(pos));
            m_kept->take(pos);
            drop_repeats(*m_kept, C_Field, ctag, pos + 1);
        }
    }
    return OmErrC_ok;
}

namespace
{

// The field operations of text lists: one field line per entry, and on
// reading every line of the tag, in order, handed to add.
template <class List, class Text, class Add>
int serialise_lines(std::istream* in, std::ostream* out, OmKeptLines* kept, std::string_view ctag,
                    List& list, Text text_of, Add add)
{
    if (out != nullptr) {
        for (const auto& entry : list) {
            OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(ctag, text_of(entry), *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    list.clear();
    if (kept == nullptr || kept->surely_absent(C_Field, std::string_view(), ctag)) {
        return OmErrC_ok;
    }
    for (int pos = kept->find(C_Field, ctag, 0); pos >= 0;
         pos = kept->find(C_Field, ctag, pos + 1)) {
        std::string value(kept->value(pos));
        kept->take(pos);
        OM_PROPAGATE(add(std::move(value)));
    }
    return OmErrC_ok;
}

} // namespace

int OmObject::serialise_string_vector(std::istream* in, std::ostream* out, const std::string& outer,
                                      std::string_view tag, std::vector<std::string>& values)
{
    std::string storage;
    return serialise_lines(
        in, out, m_kept.get(), ctag_of(outer, tag, storage), values,
        [](const std::string& v) { return std::string_view(v); },
        [&values](std::string&& v) {
            values.push_back(std::move(v));
            return OmErrC_ok;
        });
}

int OmObject::serialise_string_array(std::istream* in, std::ostream* out, const std::string& outer,
                                     std::string_view tag, OmPtrArray<std::string>& values)
{
    std::string storage;
    return serialise_lines(
        in, out, m_kept.get(), ctag_of(outer, tag, storage), values,
        [](const std::string* v) {
            return v != nullptr ? std::string_view(*v) : std::string_view();
        },
        [&values](std::string&& v) { return values.push_back(new std::string(std::move(v))); });
}

int OmObject::serialise_string_maparray(std::istream* in, std::ostream* out,
                                        const std::string& outer, std::string_view tag,
                                        OmPtrArrayIndex<std::string, std::string>& map,
                                        bool force_unique)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        std::string text;
        for (int i = 0; i < map.size(); ++i) {
            text = map.tag(i);
            text += OmSerialisationEntry::C_TagSeparator;
            if (map[i] != nullptr) {
                text += *map[i];
            }
            OM_PROPAGATE(
                OmSerialisationEntry::write_tagged_field(ctag, std::string_view(text), *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    map.clear();
    if (!m_kept) {
        return OmErrC_ok;
    }
    for (int pos = m_kept->find(C_Field, ctag, 0); pos >= 0;
         pos = m_kept->find(C_Field, ctag, pos + 1)) {
        const std::string_view line = m_kept->value(pos);
        const std::size_t sep = line.find(OmSerialisationEntry::C_TagSeparator);
        if (sep == std::string_view::npos) {
            const int position = static_cast<int>(line.size()) + 1;
            return omerror(OmErrC_StringBounds, OMLOC, "Position %d out of bounds in \"%s\".",
                           position, std::string(line).c_str());
        }
        const std::string key(line.substr(0, sep));
        if (force_unique && map.contains(key)) {
            OM_PROPAGATE(map.remove_value(key));
        }
        OM_PROPAGATE(map.add(key, new std::string(line.substr(sep + 1))));
        m_kept->take(pos);
    }
    return OmErrC_ok;
}

int OmObject::serialise_data(std::istream* in, std::ostream* out, OmPtrArray<std::string>& lines)
{
    if (out != nullptr) {
        for (const std::string* v : lines) {
            OM_PROPAGATE(
                OmSerialisationEntry::write_raw_data(v != nullptr ? *v : C_EmptyString, *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    lines.clear();
    if (!m_kept) {
        return OmErrC_ok;
    }
    for (int pos = 0; pos < m_kept->raw_size(); ++pos) {
        if (m_kept->kind(pos) != C_Raw || m_kept->is_taken(pos)) {
            continue;
        }
        auto* v = new std::string(m_kept->value(pos));
        m_kept->take(pos);
        OM_PROPAGATE(lines.push_back(v));
    }
    return OmErrC_ok;
}
