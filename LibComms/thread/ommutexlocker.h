// Scoped lock on an OmMutex: unlocks on destruction only what it locked itself.
#pragma once

class OmMutex;

class OmMutexLocker
{
public:
    OmMutexLocker() = default;
    explicit OmMutexLocker(OmMutex& mutex);
    // Tries for at most ms milliseconds; see is_locked.
    OmMutexLocker(OmMutex& mutex, int ms);
    virtual ~OmMutexLocker();
    OmMutexLocker(const OmMutexLocker&) = delete;
    OmMutexLocker& operator=(const OmMutexLocker&) = delete;

    // Locks the mutex for this locker's lifetime when it holds none yet, so a
    // callee can lock what it hands back for as long as the caller's locker lives.
    void set_mutex(OmMutex& mutex);
    bool is_locked() const { return m_locked; }

private:
    OmMutex* m_heldMutex = nullptr;
    bool m_locked = false;
};
