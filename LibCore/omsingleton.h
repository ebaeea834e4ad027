// Base of the process-wide objects (error object, application, parameters,
// locale...): each is reached through one accessor that creates a default
// instance on first use.
#pragma once

#include <atomic>
#include <mutex>

template <class T> class OmSingleton
{
public:
    virtual ~OmSingleton() = default;

    static T* get_instance() { return m_object.load(); }

    // Installs the instance when none is installed; returns whether it was.
    static bool install(T* object, bool manage_deletion)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex());
        if (m_object.load() != nullptr) {
            return false;
        }
        m_manageDeletion = manage_deletion;
        m_object.store(object);
        return true;
    }

    // Deletes the instance when the singleton owns it, and forgets it.
    static void release()
    {
        T* old = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex());
            old = m_object.exchange(nullptr);
            if (!m_manageDeletion) {
                old = nullptr;
            }
            m_manageDeletion = true;
        }
        delete old;
    }

    // Forgets the instance without deleting it, whatever the ownership.
    static void detach(T* object)
    {
        T* expected = object;
        m_object.compare_exchange_strong(expected, nullptr);
    }

    // The accessor's work: the installed instance, or a new default one.
    template <class Make> static T* get_or_create(Make make)
    {
        T* object = get_instance();
        if (object != nullptr) {
            return object;
        }
        std::lock_guard<std::recursive_mutex> lock(mutex());
        object = get_instance();
        if (object != nullptr) {
            return object;
        }
        T* created = make();
        if (!install(created, true)) {
            // The constructor installed an instance itself; that one wins.
            if (get_instance() != created) {
                delete created;
            }
        }
        return get_instance();
    }

    static std::recursive_mutex& mutex()
    {
        static std::recursive_mutex m;
        return m;
    }

private:
    static inline std::atomic<T*> m_object{nullptr};
    static inline bool m_manageDeletion = true;
};
