// One class of the class registry: its id, its name as written at the head of
// its blocks, the function that creates an object of it, and a probe that
// answers "is this class a kind of T" before any object is constructed.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class OmObject;

using OmCreateFn = int (*)(OmObject*& out, const OmObject* from);
using OmTypeProbeFn = void (*)();

// Throws a null pointer of the class: catching it as T* succeeds exactly when
// T is the class or one of its public bases, which lets the registry check a
// named class against the expected type without creating an object.
template <class C> [[noreturn]] void om_type_probe()
{
    throw static_cast<C*>(nullptr);
}

class OmObjectIndexEntry
{
public:
    OmObjectIndexEntry();
    OmObjectIndexEntry(int id, const std::string& name, OmCreateFn create,
                       OmTypeProbeFn probe = nullptr);
    OmObjectIndexEntry(const OmObjectIndexEntry& other);
    OmObjectIndexEntry& operator=(const OmObjectIndexEntry& other);
    virtual ~OmObjectIndexEntry();

    bool operator==(const OmObjectIndexEntry& other) const;
    bool operator!=(const OmObjectIndexEntry& other) const { return !(*this == other); }

    int get_id() const { return m_id; }
    const std::string& get_name() const { return m_name; }
    OmCreateFn get_create_fn() const { return m_create; }
    OmTypeProbeFn get_probe_fn() const { return m_probe; }
    void set_functions(OmCreateFn create) { m_create = create; }

    // True when the class is T or derives from it. A class registered without
    // a probe answers true; its objects are checked after creation instead.
    template <class T> bool is_kind_of() const { return check_kind(typeid(T), &probe_catches<T>); }
    bool has_probe() const { return m_probe != nullptr; }

    virtual void print(FILE* file, int indent) const;

private:
    template <class T> static bool probe_catches(OmTypeProbeFn probe)
    {
        try {
            probe();
        } catch (T*) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    }
    bool check_kind(const std::type_info& type, bool (*test)(OmTypeProbeFn)) const;

    int m_id = -1;
    std::string m_name;
    OmCreateFn m_create = nullptr;
    OmTypeProbeFn m_probe = nullptr;
    // Answers already found, so the probe's exception is paid once per type.
    mutable std::mutex m_kindMutex;
    mutable std::vector<std::pair<std::type_index, bool>> m_kinds;
};
