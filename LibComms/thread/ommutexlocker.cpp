/*
 * Records in m_locked whether a constructor or set_mutex took the lock; the destructor tests it,
 * so a timed try that failed never releases another holder's lock.
 */
#include "ommutexlocker.h"

#include "ommutex.h"

OmMutexLocker::OmMutexLocker(OmMutex& mutex) : m_heldMutex(&mutex)
{
    m_locked = true;
    mutex.lock();
}

OmMutexLocker::OmMutexLocker(OmMutex& mutex, int ms) : m_heldMutex(&mutex)
{
    m_locked = mutex.try_lock(ms);
}

OmMutexLocker::~OmMutexLocker()
{
    if (m_heldMutex != nullptr && m_locked) {
        m_heldMutex->unlock();
    }
}

void OmMutexLocker::set_mutex(OmMutex& mutex)
{
    if (m_heldMutex != nullptr) {
        return;
    }
    m_heldMutex = &mutex;
    mutex.lock();
    m_locked = true;
}
