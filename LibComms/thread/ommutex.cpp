#include "ommutex.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

int OmMutex::lock()
{
    m_mutex.lock();
    return OmErrC_ok;
}

int OmMutex::unlock()
{
    m_mutex.unlock();
    return OmErrC_ok;
}

bool OmMutex::try_lock(int ms)
{
    return m_mutex.tryLock(ms);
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
