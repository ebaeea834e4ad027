/*
 * Keeps the registry of classes by name and by number, with an open-addressing hash table in front
 * of the entry list so that a known name is found without a lock. Registration tries that table,
 * then takes the exclusive lock, looks again and adds the entry to the list and the table. Growing
 * publishes a new table and leaves the old one in m_tables, so a reader still probing it has valid
 * memory. Emptying or assigning the index draws a new generation, which marks the ids remembered
 * in class memos as belonging to an earlier filling.
 */
#include "omobjectindex.h"

#include "LibCore/error/omerror.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace
{

// Class names are short and share their first letters: the length and three
// bytes from the back and the middle tell them apart, at the same small cost
// for every name.
inline std::size_t hash_name(std::string_view name)
{
    const std::size_t n = name.size();
    if (n == 0) {
        return 0;
    }
    const auto at = [&name](std::size_t i) {
        // Without the unsigned step a byte above 127 could sign-extend and flood the upper bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i]));
    };
    // A one-letter name has no second-last byte, so index 0 stands in and n - 2 can't wrap. A
    // six-letter name uses bytes 5, 4 and 3.
    const std::uint32_t h = static_cast<std::uint32_t>(n) ^ at(n - 1) << 5 ^
                            at(n > 1 ? n - 2 : 0) << 11 ^ at(n / 2) << 17;
    // The product wraps at 32 bits and its upper half is kept, so the result lies in 0 to 65535;
    // callers mask it down to a slot.
    return (h * 0x9E3779B1u) >> 16;
}

// Slots of the first table. A table is kept at most half full, so a probe
// always ends at an empty slot.
constexpr std::size_t C_FirstTable = 256;

} // namespace

// The size must be a power of two, because mask replaces the modulo: with 256 slots the mask is
// 255, and the slot after 255 is 256 & 255 = 0.
struct OmObjectIndex::Table {
    explicit Table(std::size_t size)
        : cells(new std::atomic<OmObjectIndexEntry*>[size]), mask(size - 1)
    {
        for (std::size_t i = 0; i < size; ++i) {
            cells[i].store(nullptr);
        }
    }
    std::size_t size() const { return mask + 1; }

    std::unique_ptr<std::atomic<OmObjectIndexEntry*>[]> cells;
    std::size_t mask;
    // Filled slots. It is a plain integer, so it is touched only by enter() and clear_table(), not
    // by the lock-free lookup().
    std::size_t count = 0;
};

// The table pointer is loaded once, so a probe finishes in the table it began with even if a
// larger one is published meanwhile. A miss is therefore not final; callers ask again under the
// lock.
OmObjectIndexEntry* OmObjectIndex::lookup(std::string_view name) const
{
    const Table* table = m_table.load();
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t i = hash_name(name) & table->mask, steps = 0; steps < table->size();
         i = (i + 1) & table->mask, ++steps) {
        OmObjectIndexEntry* e = table->cells[i].load();
        // An empty slot ends the search because entries are never removed one at a time, which
        // would leave gaps inside a probe run.
        if (e == nullptr) {
            return nullptr;
        }
        if (e->get_name() == name) {
            return e;
        }
    }
    return nullptr;
}

// Needs m_mutex held exclusively and a name not yet in the table, as duplicates are not checked
// here.
void OmObjectIndex::enter(OmObjectIndexEntry* entry)
{
    Table* table = m_table.load();
    // With 256 slots the 128th entry still fits (128 * 2 = 256); the 129th gives 258 and doubles
    // the table to 512.
    if (table == nullptr || (table->count + 1) * 2 > table->size()) {
        const std::size_t size = table == nullptr ? C_FirstTable : table->size() * 2;
        auto grown = std::make_unique<Table>(size);
        if (table != nullptr) {
            for (std::size_t i = 0; i < table->size(); ++i) {
                OmObjectIndexEntry* e = table->cells[i].load();
                if (e != nullptr) {
                    std::size_t at = hash_name(e->get_name()) & grown->mask;
                    while (grown->cells[at].load() != nullptr) {
                        at = (at + 1) & grown->mask;
                    }
                    grown->cells[at].store(e);
                    ++grown->count;
                }
            }
        }
        table = grown.get();
        m_tables.push_back(std::move(grown));
        // Published only after all old entries are in, so a lock-free reader doesn't miss a class
        // that was already registered.
        m_table.store(table);
    }
    std::size_t at = hash_name(entry->get_name()) & table->mask;
    while (table->cells[at].load() != nullptr) {
        at = (at + 1) & table->mask;
    }
    table->cells[at].store(entry);
    ++table->count;
}

// Keeps the table's size and empties its slots. Callers run it before they change m_entries, so
// the current table doesn't go on pointing at entries the list has dropped.
void OmObjectIndex::clear_table()
{
    Table* table = m_table.load();
    if (table == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < table->size(); ++i) {
        table->cells[i].store(nullptr);
    }
    table->count = 0;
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
    clear_table();
    m_generation.store(next_generation());
    m_entries = other.m_entries;
    // The table is refilled from this index's own list, since both must hold the same entry
    // pointers.
    for (OmObjectIndexEntry* e : m_entries) {
        enter(e);
    }
    m_words = other.m_words;
    std::lock_guard<std::recursive_mutex> lib(m_libraryMutex);
    m_libraries = other.m_libraries;
    return *this;
}

OmObjectIndex::~OmObjectIndex() = default;

// Only the entries count; words and library names are not compared. The identity test also avoids
// locking one mutex twice on the same thread.
bool OmObjectIndex::operator==(const OmObjectIndex& other) const
{
    if (this == &other) {
        return true;
    }
    std::shared_lock<std::shared_mutex> mine(m_mutex);
    std::shared_lock<std::shared_mutex> theirs(other.m_mutex);
    return m_entries == other.m_entries;
}

// Library names go too, so a later add_library() runs each library's function again.
void OmObjectIndex::set_defaults(bool)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    clear_table();
    m_generation.store(next_generation());
    m_entries.clear();
    m_words.clear();
    std::lock_guard<std::recursive_mutex> lib(m_libraryMutex);
    m_libraries.clear();
}

void OmObjectIndex::describe(const std::string& name, const std::string& words)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_words[name] = words;
}

std::string OmObjectIndex::get_words(const std::string& name) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const auto found = m_words.find(name);
    return found != m_words.end() ? found->second : std::string();
}

int OmObjectIndex::append(const std::string& name, OmCreateFn create, int& id)
{
    return append(name, create, nullptr, id);
}

// The id is the entry's position in the list, counted from 0. A name already present returns its
// existing id, and the new create and probe functions are ignored.
int OmObjectIndex::append(const std::string& name, OmCreateFn create, OmTypeProbeFn probe, int& id)
{
    // Every object registers its class when made: a class already there is
    // answered without a lock.
    if (const OmObjectIndexEntry* e = lookup(name)) {
        id = e->get_id();
        return OmErrC_ok;
    }
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // Another thread may have registered the name between the lock-free look and taking the lock.
    if (const OmObjectIndexEntry* e = m_entries.get(name)) {
        id = e->get_id();
        return OmErrC_ok;
    }
    const int next = m_entries.size();
    auto* entry = new OmObjectIndexEntry(next, name, create, probe);
    m_entries.add(name, entry);
    enter(entry);
    id = next;
    return OmErrC_ok;
}

// One counter serves all indexes, so two of them don't share a generation until it wraps.
std::uint32_t OmObjectIndex::next_generation()
{
    // Zero is never handed out: an empty memo holds it.
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t generation = ++last;
    while (generation == 0) {
        generation = ++last;
    }
    return generation;
}

int OmObjectIndex::append_remembered(ClassMemo& memo, const std::string& name, OmCreateFn create,
                                     OmTypeProbeFn probe, int& id)
{
    // Read before the id, so an id from before an emptying is never kept
    // under the generation after it.
    const std::uint32_t generation = m_generation.load();
    const int r = append(name, create, probe, id);
    if (r != OmErrC_ok || id < 0) {
        return r;
    }
    const std::string* known = memo.name.load();
    if (known == nullptr) {
        // Kept to the end of the process, as the memo is.
        auto* copy = new std::string(name);
        // If another thread stored its copy first, the failed exchange puts that pointer in known,
        // and the test below uses it.
        if (memo.name.compare_exchange_strong(known, copy)) {
            known = copy;
        } else {
            delete copy;
        }
    }
    if (*known == name) {
        // Generation and id share one word so that they are read and written together: generation
        // 3 with id 5 is stored as 0x0000000300000005.
        memo.word.store(static_cast<std::uint64_t>(generation) << 32 |
                        static_cast<std::uint32_t>(id));
    }
    return r;
}

int OmObjectIndex::append_remembered(ClassMemo& memo, const char* literal, OmCreateFn create,
                                     OmTypeProbeFn probe, int& id)
{
    const std::uint32_t generation = m_generation.load();
    const int r = append(std::string(literal), create, probe, id);
    if (r != OmErrC_ok || id < 0) {
        return r;
    }
    // The first literal stays: a class registered under two names through
    // one memo looks the other up each time.
    const char* known = nullptr;
    // Compares addresses, not text, so the pointer must stay valid as long as the memo. Equal text
    // at another address is simply not remembered.
    if (memo.literal.compare_exchange_strong(known, literal) || known == literal) {
        memo.literalWord.store(static_cast<std::uint64_t>(generation) << 32 |
                               static_cast<std::uint32_t>(id));
    }
    return r;
}

// Returns true only for the call that lists the library. The mutex is recursive because fn may add
// further libraries on the same thread, and it stays held until fn returns.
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
    if (OmObjectIndexEntry* e = lookup(name)) {
        return e;
    }
    // append() fills the list before the table under the exclusive lock, so a class being
    // registered right now is found here after waiting.
    const std::string key(name);
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_entries.get(key);
}

// A negative id quietly gives null, while one past the end also reports an error: with 3 entries,
// id 3 fails. The count is copied so that the lock is released before reporting.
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
    // Limits the padding to 0 to 400 spaces: indent -2 gives none, 2 gives 8.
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

// The id is dropped, as only the registration matters; a name already present keeps its first
// entry.
OmObjectPreReg::OmObjectPreReg(const std::string& name, OmCreateFn create)
{
    int id = -1;
    omclassindex()->append(name, create, id);
}
