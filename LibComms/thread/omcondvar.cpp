#include "omcondvar.h"

#include <QMutexLocker>

#include <climits>
#include <ostream>
#include <string>

namespace
{

unsigned long wait_time(int ms)
{
    return ms < 0 ? ULONG_MAX : static_cast<unsigned long>(ms);
}

} // namespace

bool OmCondVar::wait_signal(int ms)
{
    QMutexLocker lock(&m_mutex);
    return m_condition.wait(&m_mutex, wait_time(ms));
}

bool OmCondVar::wait_signal(int ms, const std::function<bool()>& ready)
{
    QMutexLocker lock(&m_mutex);
    if (ready && ready()) {
        return true;
    }
    return m_condition.wait(&m_mutex, wait_time(ms));
}

void OmCondVar::send_signal()
{
    // Taking the mutex orders the signal after any waiter's ready() test.
    QMutexLocker lock(&m_mutex);
    m_condition.wakeAll();
}

std::ostream& OmCondVar::dump(std::ostream& os, int indent) const
{
    return os << std::string(static_cast<std::size_t>(indent > 0 ? indent * 4 : 0), ' ')
              << "OmCondVar\n";
}

std::ostream& operator<<(std::ostream& os, const OmCondVar& condition)
{
    return condition.dump(os, 0);
}
