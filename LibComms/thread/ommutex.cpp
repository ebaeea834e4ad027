/*
 * Brackets the toolkit mutex's lock, unlock and try-lock calls with sanitizer notes keyed by this
 * wrapper's address, so both sides of a pair must pass the same object.
 */
#include "ommutex.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omsyncnotes.h"

int OmMutex::lock()
{
    omsync::before_lock(this);
    m_mutex.lock();
    omsync::after_lock(this);
    return OmErrC_ok;
}

int OmMutex::unlock()
{
    omsync::before_unlock(this);
    m_mutex.unlock();
    omsync::after_unlock(this);
    return OmErrC_ok;
}

bool OmMutex::try_lock(int ms)
{
    omsync::before_try_lock(this);
    const bool locked = m_mutex.tryLock(ms);
    // Passing the outcome on keeps a timed-out attempt from being noted as a held lock.
    omsync::after_try_lock(this, locked);
    return locked;
}

std::ostream& OmMutex::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMutex", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmMutex& mutex)
{
    return mutex.dump(os, 0);
}
