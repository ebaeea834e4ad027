#include "omthread.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdebug.h"
#include "LibCore/omdump.h"
#include "omcondvar.h"
#include "ommutexlocker.h"

#include <cerrno>
#include <exception>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

const OmErrCodeTable& om_thread_error_codes()
{
    static const OmErrCodeTable table(std::vector<OmErrCodeTable::Entry>{
        {"OmErrC_ThreadStart", "Could not start a new thread."}});
    return table;
}
OM_ERROR_CODE(om_thread_error_codes, OmErrC_ThreadStart, 0)

std::atomic<int> OmThread::m_threadIdCount{1};

namespace
{
thread_local int t_threadId = 0;
#if defined(__linux__)
// Far enough below the window's threads that they take a shared processor
// at once, near enough that the work still goes on beside other programs.
constexpr int C_GiveWayNice = 10;
#endif
} // namespace

OmThread::OmThread() : QThread(nullptr)
{
    set_defaults(false);
}

OmThread::OmThread(const OmThread& other) : QThread(nullptr)
{
    set_defaults(false);
    *this = other;
}

OmThread& OmThread::operator=(const OmThread&)
{
    return *this;
}

OmThread::~OmThread()
{
    stop_thread();
    // QThread must not be destroyed while its thread runs; wait for the
    // forced end. Owners normally stop their threads before this.
    if (isRunning()) {
        wait();
    }
}

void OmThread::set_defaults(bool)
{
    stop_thread();
    {
        OmMutexLocker lock(m_stopMutex);
        m_stopRequested = false;
    }
    m_function = nullptr;
    m_object = nullptr;
    m_status = OmErrC_ok;
    m_threadId = m_threadIdCount.fetch_add(1);
}

QThread::Priority OmThread::to_qt_priority(int priority)
{
    switch (priority) {
    case E_PriorityTimeCritical:
        return QThread::TimeCriticalPriority;
    case E_PriorityLowest:
        return QThread::LowestPriority;
    case E_PriorityIdle:
        return QThread::IdlePriority;
    default:
        return QThread::InheritPriority;
    }
}

void OmThread::give_way()
{
#if defined(__linux__)
    // Within the process's own range: a thread may always lower itself.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    if (errno == 0 && now < C_GiveWayNice) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), C_GiveWayNice);
    }
#endif
}

int OmThread::start_thread(E_ThreadPriority priority)
{
    omdebug()->set_thread_fn(&OmThread::thread_id);
    {
        OmMutexLocker lock(m_stopMutex);
        m_stopRequested = false;
    }
    if (!isRunning()) {
        m_statusDetails.reset();
    }
    m_giveWay = priority == E_PriorityGiveWay;
    start(to_qt_priority(priority));
    return OmErrC_ok;
}

int OmThread::run_function(OmObject* object, Function function, E_ThreadPriority priority)
{
    m_object = object;
    m_function = function;
    OM_PROPAGATE(start_thread(priority));
    return OmErrC_ok;
}

int OmThread::func()
{
    if (m_function == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_function(m_object));
    return OmErrC_ok;
}

void OmThread::run()
{
    t_threadId = m_threadId;
    if (m_giveWay) {
        give_way();
    }
    OmError* error = get_omerror();
    error->clear_all();
    int result = OmErrC_ok;
    // Nothing thrown may leave the thread.
    try {
        result = func();
        if (isomwarn(result)) {
            omsysinfo_append(OMLOC);
        }
    } catch (const OmErrDetails&) {
        result = omerrorvalue();
        omsysinfo_append(OMLOC);
    } catch (const std::exception& e) {
        result = omwarning(OmErrC_Error, OMLOC, "Unexpected exception in a thread: %s", e.what());
    } catch (...) {
        result = omwarning(OmErrC_Error, OMLOC, "Unexpected exception in a thread.");
    }
    if (isomwarn(result) && error->error_details() != nullptr) {
        m_statusDetails.reset(new OmErrDetails(*error->error_details()));
    }
    error->clear_all();
    m_status = result;
    OmMutexLocker lock(m_stopMutex);
    m_stopRequested = false;
}

void OmThread::mark_stop()
{
    OmMutexLocker lock(m_stopMutex);
    m_stopRequested = true;
}

bool OmThread::is_stopping() const
{
    OmMutexLocker lock(m_stopMutex);
    return m_stopRequested;
}

int OmThread::wait_thread()
{
    if (isRunning()) {
        wait();
    }
    // The thread's last act was to release this lock: taking it orders all
    // the thread did before what the caller does next, in a form the
    // sanitizer can follow (the toolkit's join is hidden from it).
    OmMutexLocker lock(m_stopMutex);
    return OmErrC_ok;
}

int OmThread::stop_thread()
{
    if (isRunning()) {
        terminate();
    }
    OmMutexLocker lock(m_stopMutex);
    m_stopRequested = false;
    return OmErrC_ok;
}

bool OmThread::wait_for_signal(OmCondVar& condition, int ms)
{
    return condition.wait_signal(ms, [this] { return is_stopping(); });
}

int OmThread::thread_id()
{
    return t_threadId;
}

void OmThread::allow_forced_cancellation()
{
    QThread::setTerminationEnabled(true);
}

std::ostream& OmThread::dump(std::ostream& os, int indent) const
{
    OmDump d("OmThread", os, indent);
    d.add("m_threadId", m_threadId);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmThread& thread)
{
    return thread.dump(os, 0);
}
