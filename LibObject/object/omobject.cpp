#include "omobject.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/omtextsink.h"
#include "omconnectiondata.h"
#include "omkeptlines.h"
#include "omlinereader.h"
#include "omserialisationentry.h"
#include "omsrlwritebuffer.h"
#include "omtextinstream.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

const std::string OmObject::C_EmptyString;

namespace
{

int purge_slot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

// Nesting depth of the block readers on this thread; a crafted text cannot
// recurse deeper than C_MaxDepth.
thread_local int t_readDepth = 0;

// One emptied kept-line list per thread, with its room, for the next block:
// reading a large file then allocates no list per object.
thread_local std::unique_ptr<OmKeptLines> t_spareLines;
const std::size_t C_SpareRoom = 256;

void recycle(std::unique_ptr<OmKeptLines>& lines)
{
    if (!t_spareLines && lines->capacity() <= C_SpareRoom) {
        lines->clear();
        t_spareLines = std::move(lines);
    }
    lines.reset();
}

class DepthGuard
{
public:
    DepthGuard() { ++t_readDepth; }
    ~DepthGuard() { --t_readDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int level() const { return t_readDepth; }
};

} // namespace

OmObject::OmObject()
{
    set_defaults(false);
    OmObject::register_omobject();
}

OmObject::OmObject(const OmObject& other)
{
    set_defaults(false);
    OmObject::register_omobject();
    *this = other;
}

OmObject& OmObject::operator=(const OmObject& other)
{
    if (this == &other) {
        return *this;
    }
    m_classId = other.m_classId;
    if (other.m_kept && other.m_kept->size() > 0) {
        if (m_kept) {
            *m_kept = *other.m_kept;
        } else {
            m_kept = std::make_unique<OmKeptLines>(*other.m_kept);
        }
    } else if (m_kept) {
        m_kept->clear();
    }
    return *this;
}

OmObject::~OmObject()
{
    m_kept.reset();
    delete m_connections;
    m_connections = nullptr;
}

bool OmObject::operator==(const OmObject& other) const
{
    if (m_classId != other.m_classId || m_connections != other.m_connections) {
        return false;
    }
    const int mine = m_kept ? m_kept->size() : 0;
    const int theirs = other.m_kept ? other.m_kept->size() : 0;
    if (mine != theirs) {
        return false;
    }
    return mine == 0 || *m_kept == *other.m_kept;
}

void OmObject::set_defaults(bool)
{
    if (m_kept) {
        m_kept->clear();
    }
}

std::ostream& OmObject::dump(std::ostream& os, int indent) const
{
    OmDump d("OmObject", os, indent);
    d.add("m_classId", m_classId);
    d.write_heading("Read Entries");
    const int n = get_nserentries();
    for (int i = 0; i < n; ++i) {
        m_kept->at(i)->dump(os, indent + 1);
    }
    if (m_connections != nullptr) {
        d.write_heading("Connections");
        m_connections->dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmObject&)
{
    return os;
}

int OmObject::serialise(std::istream*, std::ostream*, const std::string&, int)
{
    return OmErrC_ok;
}

void OmObject::register_omobject() {}

OmKeptLines& OmObject::kept()
{
    if (!m_kept) {
        if (t_spareLines) {
            m_kept = std::move(t_spareLines);
        } else {
            m_kept = std::make_unique<OmKeptLines>();
        }
    }
    return *m_kept;
}

// --- Registry --------------------------------------------------------------

void OmObject::register_objectname(const std::string& name, OmCreateFn create)
{
    omclassindex()->append(name, create, m_classId);
}

int OmObject::get_id_from_name(const std::string& name)
{
    const OmObjectIndexEntry* entry = omclassindex()->find_name(name);
    return entry == nullptr ? -1 : entry->get_id();
}

int OmObject::get_class_index_entry(const std::string& name, OmObjectIndexEntry*& entry) const
{
    if (m_classId < 0) {
        return omerror(OmErrC_ObjectNotRegistered, OMLOC, "Object has invalid id %d", m_classId);
    }
    if (!name.empty()) {
        OmObjectIndexEntry* found = omclassindex()->find_name(name);
        if (found == nullptr) {
            return omerror(OmErrC_ObjectNotRegistered, OMLOC, "Object %s not in class index",
                           name.c_str());
        }
        entry = found;
        return OmErrC_ok;
    }
    OmObjectIndexEntry* found = omclassindex()->find_id(m_classId);
    if (found == nullptr) {
        return omerror(OmErrC_ObjectNotRegistered, OMLOC, "Object %d not in class index",
                       m_classId);
    }
    entry = found;
    return OmErrC_ok;
}

const std::string& OmObject::get_class_name() const
{
    OmObjectIndexEntry* entry = nullptr;
    if (isomwarn(get_class_index_entry(C_EmptyString, entry)) || entry == nullptr) {
        return C_EmptyString;
    }
    return entry->get_name();
}

OmObject* OmObject::clone_class() const
{
    if (m_classId < 0) {
        omerror(OmErrC_ObjectNotRegistered, OMLOC, "Object has invalid id %d", m_classId);
        return nullptr;
    }
    OmObjectIndexEntry* entry = omclassindex()->find_id(m_classId);
    if (entry == nullptr) {
        omerror(OmErrC_ObjectNotRegistered, OMLOC, "Object %d not in class index", m_classId);
        return nullptr;
    }
    OmCreateFn create = entry->get_create_fn();
    if (create == nullptr) {
        omerror(OmErrC_ObjectFuncNotRegistered, OMLOC, "Object %d has no cloner.", m_classId);
        return nullptr;
    }
    OmObject* copy = nullptr;
    if (isomwarn(create(copy, this)) || copy == nullptr) {
        omsysinfo_append(OMLOC);
        omerror(OmErrC_ObjectFuncNotRegistered, OMLOC, "Create function failed for %d", m_classId);
        delete copy;
        return nullptr;
    }
    return copy;
}

// --- Blocks ----------------------------------------------------------------

int OmObject::write_class(std::ostream& target, int version) const
{
    OmObjectIndexEntry* entry = nullptr;
    OM_PROPAGATE(get_class_index_entry(C_EmptyString, entry));
    // The block's lines reach the target in large pieces.
    OmSrlWriteScope scope(target);
    std::ostream& out = scope.stream();
    OM_PROPAGATE(OmSerialisationEntry::write_class_start(entry->get_name(), out));
    // serialise() serves both directions, so it is not const; writing
    // changes nothing.
    OM_PROPAGATE(const_cast<OmObject*>(this)->serialise(nullptr, &out, C_EmptyString, version));
    if (!get_purge_unhandled(out)) {
        OM_PROPAGATE(write_unhandled_data(m_classId, out));
    }
    OM_PROPAGATE(OmSerialisationEntry::write_class_end(out));
    if (!scope.finish()) {
        return omerror(OmErrC_FileWrite, OMLOC, "Write operation failed.");
    }
    return OmErrC_ok;
}

int OmObject::read_class(std::istream& in, OmObject*& out, int version)
{
    return read_class_checked(in, &out, nullptr, version, nullptr);
}

int OmObject::read_class(std::istream& in, int version)
{
    return read_class_checked(in, nullptr, this, version, nullptr);
}

int OmObject::read_class(std::istream& in, OmObject** out, OmObject* into, int version)
{
    return read_class_checked(in, out, into, version, nullptr);
}

int OmObject::read_class_checked(std::istream& in, OmObject** out, OmObject* into, int version,
                                 bool (*accept)(const OmObjectIndexEntry&))
{
    if (out == nullptr && into == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Both inClass and outClass were nullptr.");
    }
    if (out != nullptr && into != nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Both inClass and outClass were supplied.");
    }
    DepthGuard depth;
    if (depth.level() > C_MaxDepth) {
        return omerror(OmErrC_FileInvalid, OMLOC,
                       "Objects are nested more than %d levels deep; the file is damaged.",
                       C_MaxDepth);
    }
    std::string_view line;
    OmLineReader reader(in);
    for (;;) {
        bool escaped = false;
        if (!reader.next_line(line, escaped)) {
            return OmErrC_okEndOfFile;
        }
        if (!line.empty() && line[0] == OmSerialisationEntry::C_ClassStart) {
            break;
        }
    }
    OmObjectIndexEntry* entry = omclassindex()->find_name(line.substr(1));
    if (entry == nullptr) {
        return omerror(OmErrC_ObjectUnknown, OMLOC, "Could not identify object %s",
                       std::string(line.substr(1)).c_str());
    }
    // The line may lie in the reader's room, which the reads below reuse.
    const std::string& name = entry->get_name();
    const OmCreateFn create = entry->get_create_fn();
    if (create == nullptr) {
        return omerror(OmErrC_ObjectFuncNotRegistered, OMLOC, "No create function for %s",
                       name.c_str());
    }
    OmObject* object = into;
    if (out != nullptr) {
        // The type is checked before anything is constructed.
        if (accept != nullptr && !accept(*entry)) {
            return omerror(OmErrC_DynamicCast, OMLOC, "Object read failed.");
        }
        OmObject* created = nullptr;
        if (isomwarn(create(created, nullptr))) {
            delete created;
            omsysinfo_append(OMLOC, "Create function failed for %s", name.c_str());
            return omerrorvalue();
        }
        *out = created;
        object = created;
    }
    if (object == nullptr) {
        return omerror(OmErrC_ObjectFuncNotRegistered, OMLOC, "Create function failed for %s",
                       name.c_str());
    }
    // Nested blocks left unread may still view the text being read; they
    // get their own copy before the text can go away, on every way out.
    struct OwnBlocks {
        OmObject* object;
        ~OwnBlocks()
        {
            if (object != nullptr && object->m_kept) {
                object->m_kept->own_blocks();
            }
        }
    } own{object};
    try {
        OM_PROPAGATE(object->read_entries(reader, true));
        const int r = object->serialise(&in, nullptr, C_EmptyString, version);
        if (object->m_kept) {
            // Most objects keep nothing; holding the emptied list would cost
            // every object of a large file its block's worth of memory.
            if (object->m_kept->size() == 0) {
                recycle(object->m_kept);
            } else {
                object->m_kept->own_blocks();
                object->m_kept->shrink();
            }
        }
        OM_PROPAGATE(r);
    } catch (const OmErrDetails&) {
        // Nobody receives an object through a thrown error.
        if (out != nullptr) {
            own.object = nullptr;
            delete *out;
            *out = nullptr;
        }
        OM_RETHROW();
    }
    return OmErrC_ok;
}

int OmObject::read_class_entries(std::istream& in, bool own_text)
{
    OmLineReader reader(in);
    const int r = read_entries(reader, false);
    if (own_text) {
        kept().own_blocks();
    }
    return r;
}

int OmObject::read_entries(OmLineReader& reader, bool block)
{
    OmKeptLines& lines = kept();
    lines.clear();
    lines.reserve(32);
    switch (lines.read_lines(reader)) {
    case OmSerialisationEntry::LineResult::Entry:
        // The text ended first.
        if (!block) {
            lines.check_repeats();
            return OmErrC_ok;
        }
        return omerror(OmErrC_FileTooShort, OMLOC,
                       "The text ends before the end of the block; the file may be "
                       "truncated.");
    case OmSerialisationEntry::LineResult::BlockEnd:
        lines.check_repeats();
        return OmErrC_ok;
    case OmSerialisationEntry::LineResult::Unclosed:
        break;
    }
    return omerror(OmErrC_FileTooShort, OMLOC, "Could not find the end of the class marker.");
}

int OmObject::object_to_string(std::string& text, int version) const
{
    std::string built;
    OmTextSink sink(built);
    std::ostream s(&sink);
    OM_PROPAGATE(write_class(s, version));
    text.swap(built);
    return OmErrC_ok;
}

namespace
{
std::string_view up_to_nul(const std::string& text)
{
    const void* nul = std::memchr(text.data(), '\0', text.size());
    const std::size_t n =
        nul == nullptr ? text.size()
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    return std::string_view(text.data(), n);
}
} // namespace

int OmObject::object_from_string(const std::string& text, OmObject*& out, int version)
{
    OmTextInStream s(up_to_nul(text));
    const int r = read_class(s, out, version);
    if (r == OmErrC_okEndOfFile) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

int OmObject::object_from_string(const std::string& text, int version)
{
    OmTextInStream s(up_to_nul(text));
    const int r = read_class(s, version);
    if (r == OmErrC_okEndOfFile) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

// --- Kept lines --------------------------------------------------------------

int OmObject::write_unhandled_data(int, std::ostream& out) const
{
    if (!m_kept) {
        return OmErrC_ok;
    }
    return m_kept->write(out);
}

int OmObject::save_unhandled_line(const std::string& line, std::istream& in)
{
    OmKeptLines& lines = kept();
    lines.push_back(OmSerialisationEntry(OmSerialisationEntry::E_RawData, C_EmptyString, line));
    if (line.empty() || line[0] != OmSerialisationEntry::C_MarkIncludedClass) {
        return OmErrC_ok;
    }
    int depth = 0;
    bool opened = false;
    std::string next;
    for (bool complete = false; !complete && OmSerialisationEntry::read_line(in, next);) {
        complete = OmLineReader::block_complete(next.empty() ? '\0' : next[0], depth, opened);
        if (depth < 0) {
            return omerror(OmErrC_FileTooShort, OMLOC,
                           "Could not find the end of the class marker.");
        }
        lines.push_back(OmSerialisationEntry(OmSerialisationEntry::E_RawData, C_EmptyString, next));
    }
    return OmErrC_ok;
}

int OmObject::get_nserentries() const
{
    return m_kept ? m_kept->size() : 0;
}

const OmSerialisationEntry* OmObject::get_serentry(int index) const
{
    return m_kept ? m_kept->at(index) : nullptr;
}

int OmObject::remove_serentry(int index)
{
    return kept().remove(index);
}

void OmObject::clear_unhandled_data()
{
    if (m_kept) {
        m_kept->clear();
    }
}

void OmObject::set_purge_unhandled(std::ostream& out, bool purge)
{
    out.iword(purge_slot()) = purge ? 1 : 0;
}

bool OmObject::get_purge_unhandled(const std::ostream& out)
{
    // iword() is not const; reading it changes nothing visible.
    return const_cast<std::ostream&>(out).iword(purge_slot()) != 0;
}

OmPurgeUnhandled::OmPurgeUnhandled(std::ostream& out, bool purge)
    : m_out(out), m_previous(OmObject::get_purge_unhandled(out))
{
    OmObject::set_purge_unhandled(out, purge);
}

OmPurgeUnhandled::~OmPurgeUnhandled()
{
    OmObject::set_purge_unhandled(m_out, m_previous);
}

void OmObject::make_ctag(const std::string& outer, std::string_view tag, std::string& result)
{
    if (outer.empty()) {
        result.assign(tag);
        return;
    }
    result.clear();
    result.reserve(outer.size() + 1 + tag.size());
    result += outer;
    result += C_PrefixSep;
    result += tag;
}

std::string OmObject::strip_prefix(const std::string& tag)
{
    const std::size_t sep = tag.rfind(C_PrefixSep);
    return sep == std::string::npos ? tag : tag.substr(sep + 1);
}

// --- Clone, compare, assign ----------------------------------------------------

bool OmObject::derived_compare(const OmObject& other, int version) const
{
    std::ostringstream mine;
    std::ostringstream theirs;
    write_class(mine, version);
    other.write_class(theirs, version);
    return mine.str() == theirs.str();
}

int OmObject::derived_assign(const OmObject& source, int version)
{
    std::string text;
    OM_PROPAGATE(source.object_to_string(text, version));
    OmTextInStream s(text);
    OM_PROPAGATE(read_class(s, version));
    return OmErrC_ok;
}
