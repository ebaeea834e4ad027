#include "omcondvar.h"

#include "omsyncnotes.h"

#include <climits>
#include <ostream>
#include <string>

namespace
{

unsigned long wait_time(int ms)
{
    return ms < 0 ? ULONG_MAX : static_cast<unsigned long>(ms);
}

// The condition's mutex, told to the sanitizer: the wait lets go of it and
// takes it back inside the toolkit, where the sanitizer cannot see.
class Hold
{
public:
    explicit Hold(QMutex& mutex) : m_mutex(mutex)
    {
        omsync::before_lock(&m_mutex);
        m_mutex.lock();
        omsync::after_lock(&m_mutex);
    }
    ~Hold()
    {
        omsync::before_unlock(&m_mutex);
        m_mutex.unlock();
        omsync::after_unlock(&m_mutex);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool wait(QWaitCondition& condition, int ms)
    {
        omsync::before_unlock(&m_mutex);
        omsync::after_unlock(&m_mutex);
        const bool woken = condition.wait(&m_mutex, wait_time(ms));
        omsync::before_lock(&m_mutex);
        omsync::after_lock(&m_mutex);
        return woken;
    }

private:
    QMutex& m_mutex;
};

} // namespace

bool OmCondVar::wait_signal(int ms)
{
    Hold hold(m_mutex);
    return hold.wait(m_condition, ms);
}

bool OmCondVar::wait_signal(int ms, const std::function<bool()>& ready)
{
    Hold hold(m_mutex);
    if (ready && ready()) {
        return true;
    }
    return hold.wait(m_condition, ms);
}

void OmCondVar::send_signal()
{
    // Taking the mutex orders the signal after any waiter's ready() test.
    Hold hold(m_mutex);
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
