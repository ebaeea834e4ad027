// Non-recursive mutex with a timed try-lock; a thread must not lock a mutex
// it already holds.
#pragma once

#include <QMutex>

#include <iosfwd>

class OmMutex
{
public:
    OmMutex() = default;
    // Copies are fresh, unlocked mutexes.
    OmMutex(const OmMutex&) {}
    OmMutex& operator=(const OmMutex&) { return *this; }
    virtual ~OmMutex() = default;

    bool operator==(const OmMutex&) const { return true; }

    int lock();
    int unlock();
    // Waits at most ms milliseconds (0: not at all, negative: no limit);
    // true when the caller now holds the mutex.
    bool try_lock(int ms);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    QMutex m_mutex;
};

std::ostream& operator<<(std::ostream& os, const OmMutex& mutex);
