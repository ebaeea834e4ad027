// The process-wide class registry: class name to class id to create
// function. Blocks of the text format name their class, and the reader
// creates the object through this registry.
//
// Registration does not rely on static objects surviving the link: each
// library that defines stored classes has a registration function that calls
// add<C>(name) for each of its classes, and is run once through
// add_library() by the code that first needs the classes (the database, a
// test). Constructors of registered classes must have no side effects (no
// threads, files, timers or global state), since reading a file constructs
// whatever classes it names.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omsingleton.h"
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "omobjectindexentry.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class OmObjectIndex : public OmSingleton<OmObjectIndex>
{
public:
    using LibraryFn = void (*)(OmObjectIndex& index);

    OmObjectIndex();
    OmObjectIndex(const OmObjectIndex& other);
    OmObjectIndex& operator=(const OmObjectIndex& other);
    ~OmObjectIndex() override;

    bool operator==(const OmObjectIndex& other) const;
    bool operator!=(const OmObjectIndex& other) const { return !(*this == other); }

    // Empties the registry (and forgets which libraries registered).
    void set_defaults(bool full = true);

    // A name already registered keeps its first entry; id receives its class id.
    int append(const std::string& name, OmCreateFn create, int& id);
    int append(const std::string& name, OmCreateFn create, OmTypeProbeFn probe, int& id);

    // What a class's constructor registered, kept for the next object of the
    // class: every object registers its class when made (once per level of
    // its class tree), and a look-up by name for each was a good part of
    // making an object. One per class, of static storage. The id is taken
    // only while the registry that gave it is unchanged (its generation is
    // unique across registries and changes when it is emptied or assigned)
    // and only for the name first registered through it.
    struct ClassMemo {
        std::atomic<const std::string*> name{nullptr};
        std::atomic<std::uint64_t> word{0};
        // The same for a name given as a string literal, known by its
        // address: the same address is the same text, and nothing is made
        // to compare it.
        std::atomic<const char*> literal{nullptr};
        std::atomic<std::uint64_t> literalWord{0};
    };
    int append(ClassMemo& memo, const std::string& name, OmCreateFn create, OmTypeProbeFn probe,
               int& id)
    {
        const std::string* known = memo.name.load();
        if (known != nullptr && *known == name) {
            const std::uint64_t word = memo.word.load();
            if (static_cast<std::uint32_t>(word >> 32) == m_generation.load()) {
                id = static_cast<int>(static_cast<std::uint32_t>(word));
                return OmErrC_ok;
            }
        }
        return append_remembered(memo, name, create, probe, id);
    }
    int append(ClassMemo& memo, const char* literal, OmCreateFn create, OmTypeProbeFn probe,
               int& id)
    {
        if (memo.literal.load() == literal) {
            const std::uint64_t word = memo.literalWord.load();
            if (static_cast<std::uint32_t>(word >> 32) == m_generation.load()) {
                id = static_cast<int>(static_cast<std::uint32_t>(word));
                return OmErrC_ok;
            }
        }
        return append_remembered(memo, literal, create, probe, id);
    }

    // Registers class C (which declares a static create_omobject) under a name.
    template <class C> int add(const std::string& name)
    {
        int id = -1;
        append(name, &C::create_omobject, &om_type_probe<C>, id);
        return id;
    }
    // The same, with the user's words for a record of the class.
    template <class C> int add(const std::string& name, const std::string& words)
    {
        const int id = add<C>(name);
        describe(name, words);
        return id;
    }

    // What a user calls a record of the class ("a calorie food or exercise
    // item"), for the messages about a file that does not read; empty when
    // the class was given no words.
    void describe(const std::string& name, const std::string& words);
    std::string get_words(const std::string& name) const;

    // Runs a library's registration function unless that library already ran.
    // Returns true when it ran now.
    bool add_library(const std::string& library, LibraryFn fn);
    bool has_library(const std::string& library) const;

    OmObjectIndexEntry* find_name(std::string_view name) const;
    OmObjectIndexEntry* find_id(int id) const;
    int size() const;
    std::vector<std::string> names() const;

    virtual void print(FILE* file, int indent) const;

private:
    // Names to entries for look-ups that take no lock: reading a file looks
    // up a class per block and registers one per object created, from the
    // planning thread too. Entries are only ever added to a table (it is
    // emptied as a whole); an outgrown table is replaced by a larger one and
    // kept until the registry goes, since another thread may still read it.
    // A name the table does not show is looked for again under the lock.
    struct Table;
    OmObjectIndexEntry* lookup(std::string_view name) const;
    int append_remembered(ClassMemo& memo, const std::string& name, OmCreateFn create,
                          OmTypeProbeFn probe, int& id);
    int append_remembered(ClassMemo& memo, const char* literal, OmCreateFn create,
                          OmTypeProbeFn probe, int& id);
    static std::uint32_t next_generation();
    // Under the exclusive lock.
    void enter(OmObjectIndexEntry* entry);
    void clear_table();

    mutable std::shared_mutex m_mutex;
    OmPtrArrayIndex<OmObjectIndexEntry, std::string> m_entries;
    std::atomic<Table*> m_table{nullptr};
    std::vector<std::unique_ptr<Table>> m_tables;
    std::unordered_map<std::string, std::string> m_words;
    std::atomic<std::uint32_t> m_generation{next_generation()};
    mutable std::recursive_mutex m_libraryMutex;
    std::vector<std::string> m_libraries;
};

std::ostream& operator<<(std::ostream& os, const OmObjectIndex& index);

// The registry, created on first use.
OmObjectIndex* omclassindex();

// Registers one name when constructed. Not for static instances: a static
// object in a library file may be dropped by the linker, so libraries
// register from their registration function.
class OmObjectPreReg
{
public:
    OmObjectPreReg(const std::string& name, OmCreateFn create);
};
