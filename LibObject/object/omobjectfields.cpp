// The field operations that a class's serialise() calls, one per field, for
// both directions.
#include "omkeptlines.h"
#include "omobject.h"
#include "omserialisationentry.h"
#include "omsrl.h"
#include "omtextinstream.h"

#include <ostream>

// OM_PROPAGATE without the call for the usual success value: these run once
// per line of every file.
#define OM_SRL_PROPAGATE(expr)                                                                     \
    do {                                                                                           \
        const int om_value_ = (expr);                                                              \
        if (om_value_ != OmErrC_ok && isomwarn(om_value_)) {                                       \
            omsysinfo_append(OMLOC);                                                               \
            return omerrorvalue();                                                                 \
        }                                                                                          \
    } while (0)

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

const auto C_Field = OmSerialisationEntry::E_TagValue;
const auto C_Nested = OmSerialisationEntry::E_IncludedClass;
const auto C_Raw = OmSerialisationEntry::E_RawData;

} // namespace

int OmObject::serialise_value(std::istream* in, std::ostream* out, const std::string& outer,
                              std::string_view tag, OmSrl& binder, bool fallback)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        const int n = binder.get_nentries();
        std::string value;
        for (int i = 0; i < n; ++i) {
            if (binder.is_default()) {
                continue;
            }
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
    OM_PROPAGATE(binder.start_read());
    binder.set_to_default();
    const bool multiple = binder.handle_multiple();
    bool found = false;
    if (m_kept) {
        OmKeptLines& lines = *m_kept;
        for (int pos = lines.find(C_Field, ctag, 0); pos >= 0;
             pos = lines.find(C_Field, ctag, pos + 1)) {
            found = true;
            OM_SRL_PROPAGATE(binder.read_text(lines.raw(pos).get_value()));
            lines.take(pos);
            if (!multiple) {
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
    // A field written under another outer tag: match on the last part.
    if (m_kept) {
        OmKeptLines& lines = *m_kept;
        for (int pos = 0; pos < lines.raw_size(); ++pos) {
            OmSerialisationEntry& e = lines.raw(pos);
            if (e.get_entrytype() != C_Field || lines.is_taken(pos) ||
                std::string_view(strip_prefix(e.get_tag())) != tag) {
                continue;
            }
            OM_PROPAGATE(binder.read_text(e.get_value()));
            lines.take(pos);
            break;
        }
    }
    return OmErrC_ok;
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
    OM_PROPAGATE(binder.start_read());
    const bool multiple = binder.handle_multiple();
    bool found = false;
    if (m_kept) {
        OmKeptLines& lines = *m_kept;
        for (int pos = lines.find(C_Nested, ctag, 0); pos >= 0;
             pos = lines.find(C_Nested, ctag, pos + 1)) {
            found = true;
            OmTextInStream block(lines.raw(pos).get_value());
            OM_PROPAGATE(binder.read(block));
            lines.take(pos);
            if (!multiple) {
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
    if (m_kept) {
        const int pos = m_kept->find(C_Field, ctag, 0);
        if (pos >= 0) {
            value.swap(m_kept->raw(pos).value_ref());
            m_kept->take(pos);
        }
    }
    return OmErrC_ok;
}

int OmObject::serialise_string_vector(std::istream* in, std::ostream* out, const std::string& outer,
                                      std::string_view tag, std::vector<std::string>& values)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        for (const std::string& v : values) {
            OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(ctag, std::string_view(v), *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    values.clear();
    if (m_kept) {
        for (int pos = m_kept->find(C_Field, ctag, 0); pos >= 0;
             pos = m_kept->find(C_Field, ctag, pos + 1)) {
            values.emplace_back();
            values.back().swap(m_kept->raw(pos).value_ref());
            m_kept->take(pos);
        }
    }
    return OmErrC_ok;
}

int OmObject::serialise_string_array(std::istream* in, std::ostream* out, const std::string& outer,
                                     std::string_view tag, OmPtrArray<std::string>& values)
{
    std::string storage;
    const std::string_view ctag = ctag_of(outer, tag, storage);
    if (out != nullptr) {
        for (const std::string* v : values) {
            const std::string_view text = v != nullptr ? std::string_view(*v) : std::string_view();
            OM_PROPAGATE(OmSerialisationEntry::write_tagged_field(ctag, text, *out));
        }
        return OmErrC_ok;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    values.clear();
    if (m_kept) {
        for (int pos = m_kept->find(C_Field, ctag, 0); pos >= 0;
             pos = m_kept->find(C_Field, ctag, pos + 1)) {
            auto* v = new std::string();
            v->swap(m_kept->raw(pos).value_ref());
            m_kept->take(pos);
            OM_PROPAGATE(values.push_back(v));
        }
    }
    return OmErrC_ok;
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
        const std::string& line = m_kept->raw(pos).get_value();
        const std::size_t sep = line.find(OmSerialisationEntry::C_TagSeparator);
        if (sep == std::string::npos) {
            const int position = static_cast<int>(line.size()) + 1;
            return omerror(OmErrC_StringBounds, OMLOC, "Position %d out of bounds in \"%s\".",
                           position, line.c_str());
        }
        const std::string key = line.substr(0, sep);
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
        OmSerialisationEntry& e = m_kept->raw(pos);
        if (e.get_entrytype() != C_Raw || m_kept->is_taken(pos)) {
            continue;
        }
        auto* v = new std::string();
        v->swap(e.value_ref());
        m_kept->take(pos);
        OM_PROPAGATE(lines.push_back(v));
    }
    return OmErrC_ok;
}
