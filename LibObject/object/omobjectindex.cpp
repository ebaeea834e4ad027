#include "omobjectindex.h"

#include "LibCore/error/omerror.h"

#include <algorithm>
#include <atomic>
#include <ostream>

namespace
{

// Changed whenever entries may go away (emptied, assigned, destroyed).
std::atomic<unsigned> g_generation{0};

struct CacheSlot {
    const OmObjectIndex* index = nullptr;
    unsigned generation = 0;
    OmObjectIndexEntry* entry = nullptr;
};
const std::size_t C_CacheSlots = 16;
thread_local CacheSlot t_cache[C_CacheSlots];

std::size_t slot_of(std::string_view name)
{
    if (name.empty()) {
        return 0;
    }
    return (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3 +
            static_cast<unsigned char>(name.back())) %
           C_CacheSlots;
}

} // namespace

void OmObjectIndex::forget_all()
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

OmObjectIndexEntry* OmObjectIndex::cached(std::string_view name) const
{
    const CacheSlot& slot = t_cache[slot_of(name)];
    if (slot.index != this || slot.entry == nullptr ||
        slot.generation != g_generation.load(std::memory_order_acquire) ||
        slot.entry->get_name() != name) {
        return nullptr;
    }
    return slot.entry;
}

void OmObjectIndex::remember(OmObjectIndexEntry* entry) const
{
    if (entry == nullptr) {
        return;
    }
    CacheSlot& slot = t_cache[slot_of(entry->get_name())];
    slot.index = this;
    slot.generation = g_generation.load(std::memory_order_acquire);
    slot.entry = entry;
}

OmObjectIndex::OmObjectIndex() : m_entries(true) {}

OmObjectIndex::OmObjectIndex(const OmObjectIndex& other)
    : OmSingleton<OmObjectIndex>(), m_entries(true)
{
    *this = other;
}

OmObjectIndex& OmObjectIndex::operator=(const OmObjectIndex& other)
{
    if (this == &other) {
        return *this;
    }
    std::shared_lock<std::shared_mutex> theirs(other.m_mutex);
    std::unique_lock<std::shared_mutex> mine(m_mutex);
    forget_all();
    m_entries = other.m_entries;
    std::lock_guard<std::recursive_mutex> lib(m_libraryMutex);
    m_libraries = other.m_libraries;
    return *this;
}

OmObjectIndex::~OmObjectIndex()
{
    forget_all();
}

bool OmObjectIndex::operator==(const OmObjectIndex& other) const
{
    if (this == &other) {
        return true;
    }
    std::shared_lock<std::shared_mutex> mine(m_mutex);
    std::shared_lock<std::shared_mutex> theirs(other.m_mutex);
    return m_entries == other.m_entries;
}

void OmObjectIndex::set_defaults(bool)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    forget_all();
    m_entries.clear();
    std::lock_guard<std::recursive_mutex> lib(m_libraryMutex);
    m_libraries.clear();
}

int OmObjectIndex::append(const std::string& name, OmCreateFn create, int& id)
{
    return append(name, create, nullptr, id);
}

int OmObjectIndex::append(const std::string& name, OmCreateFn create, OmTypeProbeFn probe, int& id)
{
    if (const OmObjectIndexEntry* e = cached(name)) {
        id = e->get_id();
        return OmErrC_ok;
    }
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        if (OmObjectIndexEntry* e = m_entries.get(name)) {
            id = e->get_id();
            remember(e);
            return OmErrC_ok;
        }
    }
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    if (const OmObjectIndexEntry* e = m_entries.get(name)) {
        id = e->get_id();
        return OmErrC_ok;
    }
    const int next = m_entries.size();
    m_entries.add(name, new OmObjectIndexEntry(next, name, create, probe));
    id = next;
    return OmErrC_ok;
}

bool OmObjectIndex::add_library(const std::string& library, LibraryFn fn)
{
    std::lock_guard<std::recursive_mutex> lock(m_libraryMutex);
    if (std::find(m_libraries.begin(), m_libraries.end(), library) != m_libraries.end()) {
        return false;
    }
    // Listed first, so a library that pulls in another that names it back
    // does not run twice.
    m_libraries.push_back(library);
    if (fn != nullptr) {
        fn(*this);
    }
    return true;
}

bool OmObjectIndex::has_library(const std::string& library) const
{
    std::lock_guard<std::recursive_mutex> lock(m_libraryMutex);
    return std::find(m_libraries.begin(), m_libraries.end(), library) != m_libraries.end();
}

OmObjectIndexEntry* OmObjectIndex::find_name(std::string_view name) const
{
    if (OmObjectIndexEntry* e = cached(name)) {
        return e;
    }
    const std::string key(name);
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    OmObjectIndexEntry* e = m_entries.get(key);
    remember(e);
    return e;
}

OmObjectIndexEntry* OmObjectIndex::find_id(int id) const
{
    if (id < 0) {
        return nullptr;
    }
    int count = 0;
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        count = m_entries.size();
        if (id < count) {
            return m_entries[id];
        }
    }
    omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", id, count);
    return nullptr;
}

int OmObjectIndex::size() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_entries.size();
}

std::vector<std::string> OmObjectIndex::names() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(m_entries.size()));
    for (const OmObjectIndexEntry* e : m_entries) {
        list.push_back(e->get_name());
    }
    return list;
}

void OmObjectIndex::print(FILE* file, int indent) const
{
    if (file == nullptr) {
        return;
    }
    const int level = std::min(std::max(indent, 0), 100);
    const std::string pad(static_cast<std::size_t>(level) * 4, ' ');
    std::fprintf(file, "%sOmObjectIndex Object:\n", pad.c_str());
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    for (const OmObjectIndexEntry* e : m_entries) {
        e->print(file, indent + 1);
    }
}

std::ostream& operator<<(std::ostream& os, const OmObjectIndex&)
{
    return os;
}

OmObjectIndex* omclassindex()
{
    return OmObjectIndex::get_or_create([] { return new OmObjectIndex(); });
}

OmObjectPreReg::OmObjectPreReg(const std::string& name, OmCreateFn create)
{
    int id = -1;
    omclassindex()->append(name, create, id);
}
