// The database's background thread: a loop that wakes on a signal or after
// its period and lets the application database do one pass of work.
#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
const int C_RecalcPeriodMs = 10000;
// How much lower the recalculation thread runs than the thread that started
// it, in nice steps: about a tenth of a shared core against the GUI thread.
const int C_RecalcNiceSteps = 10;

// The pass is worth nothing while the window waits for a core, so on a busy
// machine the window gets the time first. On Linux a thread's nice value is
// its own; the toolkit's thread priorities do nothing under the normal
// scheduling policy.
void lower_own_priority()
{
#ifdef __linux__
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (errno == 0) {
        // A refusal leaves the thread as it was, which only costs speed.
        (void)setpriority(PRIO_PROCESS, tid, std::min(now + C_RecalcNiceSteps, 19));
    }
#endif
}
} // namespace

int OmDatabase::func()
{
    lower_own_priority();
    for (;;) {
        if (is_stopping()) {
            return OmErrC_ok;
        }
        bool paused = false;
        {
            OmMutexLocker lock(impl->m_pauseMutex);
            paused = impl->m_pauseBackground;
        }
        // Neither a stop marked nor work handed over before the owner's
        // signal is lost between the checks and the wait: both are tested
        // under the lock the signal takes. Paused, waiting work does not
        // end the wait, or the loop would spin.
        impl->m_recalcSignal.wait_signal(C_RecalcPeriodMs, [this, paused] {
            return is_stopping() || (!paused && has_background_work());
        });
        if (is_stopping()) {
            return OmErrC_ok;
        }
        {
            OmMutexLocker lock(impl->m_pauseMutex);
            paused = impl->m_pauseBackground;
        }
        if (paused) {
            continue;
        }
        try {
            const int r = background_recalculate();
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
            }
        } catch (const OmErrDetails&) {
            omsysinfo_append(OMLOC);
        } catch (const std::exception& e) {
            omsysinfo_append(OMLOC, "%s", e.what());
        }
    }
}

int OmDatabase::background_recalculate()
{
    return OmErrC_ok;
}

bool OmDatabase::has_background_work() const
{
    return false;
}

int OmDatabase::start_recalc_thread(OmThread::E_ThreadPriority priority)
{
    OM_PROPAGATE(start_thread(priority));
    return OmErrC_ok;
}

int OmDatabase::stop_recalc_thread()
{
    if (!is_running()) {
        return OmErrC_ok;
    }
    mark_stop();
    impl->m_recalcSignal.send_signal();
    wait_thread();
    return OmErrC_ok;
}

int OmDatabase::signal_recalc_thread()
{
    impl->m_recalcSignal.send_signal();
    return OmErrC_ok;
}

void OmDatabase::signal_recalc_complete()
{
    OmMutexLocker lock(impl->m_recalcMutex);
    impl->m_recalcDone = true;
}

bool OmDatabase::recalc_complete()
{
    OmMutexLocker lock(impl->m_recalcMutex);
    const bool done = impl->m_recalcDone;
    impl->m_recalcDone = false;
    return done;
}

void OmDatabase::pause_background(bool pause)
{
    OmMutexLocker lock(impl->m_pauseMutex);
    signal_recalc_thread();
    impl->m_pauseBackground = pause;
}

int OmDatabase::recalculate(E_RecalcLevel level)
{
    if (level == E_RecalcAll) {
        OM_PROPAGATE(update_vars(-1, false));
    }
    return OmErrC_ok;
}
