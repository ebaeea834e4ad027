// A thread whose body is the virtual func, with a cooperative stop request,
// the body's result kept after it returns, and a process-wide thread number
// for debug output. Long-running threads loop: check is_stopping, wait on a
// condition with a time limit (wait_for_signal), check again, work.
// Owners stop them with mark_stop, send_signal on the condition, wait_thread.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "ommutex.h"

#include <QThread>

#include <atomic>
#include <iosfwd>
#include <memory>

class OmCondVar;
class OmErrDetails;
class OmObject;

extern const OmErrCodeVar OmErrC_ThreadStart;
const OmErrCodeTable& om_thread_error_codes();

class OmThread : public QThread
{
public:
    enum E_ThreadPriority : int {
        E_PriorityInherit = 0,
        E_PriorityTimeCritical = 1,
        E_PriorityLowest = 2,
        E_PriorityIdle = 3,
        // Gives way to the program's other threads on a shared processor,
        // as give_way does, and runs whenever they wait.
        E_PriorityGiveWay = 4
    };
    using Function = int (*)(OmObject*);

    OmThread();
    // A copy is a new, idle thread object with its own number.
    OmThread(const OmThread& other);
    OmThread& operator=(const OmThread& other);
    ~OmThread() override;

    bool operator==(const OmThread&) const { return true; }

    void set_defaults(bool all = true);
    // Makes the calling thread give way to the program's others where they
    // share a processor (a nice value on Linux): for work the window does
    // not wait for turn by turn, such as freeing or reading on a worker.
    static void give_way();
    int start_thread(E_ThreadPriority priority = E_PriorityInherit);
    int run_function(OmObject* object, Function function,
                     E_ThreadPriority priority = E_PriorityInherit);
    // The body; the default runs the function given to run_function.
    virtual int func();

    void mark_stop();
    bool is_stopping() const;
    bool is_running() const { return isRunning(); }
    int wait_thread();
    // Forced end (QThread::terminate), without waiting; owners stop threads
    // cooperatively instead.
    int stop_thread();
    int get_status() const { return m_status.load(); }
    // A copy of the newest error record the body left behind, or null. The
    // worker's own records are cleared when it ends, so they cannot linger
    // in the error object under a thread id the system may reuse.
    const OmErrDetails* get_status_details() const { return m_statusDetails.get(); }

    // Waits on the condition unless a stop was requested; a stop marked
    // before the owner's send_signal is never lost between check and wait.
    bool wait_for_signal(OmCondVar& condition, int ms);

    // The number of the OmThread running the caller; 0 for any other thread.
    static int thread_id();
    static void allow_forced_cancellation();
    static QThread::Priority to_qt_priority(int priority);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

protected:
    void run() override;

private:
    std::atomic<int> m_status{0};
    bool m_stopRequested = false;
    mutable OmMutex m_stopMutex;
    int m_threadId = 0;
    std::atomic<bool> m_giveWay{false};
    Function m_function = nullptr;
    OmObject* m_object = nullptr;
    std::unique_ptr<OmErrDetails> m_statusDetails;

    static std::atomic<int> m_threadIdCount;
};

std::ostream& operator<<(std::ostream& os, const OmThread& thread);
