/*
 * Runs the thread, mutex, locker and condition classes on real threads and checks what they leave
 * behind. Small OmThread subclasses override func and publish what they saw through atomics, which
 * a test reads once wait_thread has returned. Where the order of two threads matters, promises or
 * an atomic flag hold one of them at a known point. The time limits on stopping lie well under the
 * loop's 10 s wait, so a lost signal shows up as a slow run that fails and not as a hang.
 */
#include "LibComms/thread/omcondvar.h"
#include "LibComms/thread/ommutex.h"
#include "LibComms/thread/ommutexlocker.h"
#include "LibComms/thread/omthread.h"
#include "LibCore/error/omerror.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <iostream>
#include <thread>

namespace
{

class ThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { get_omerror()->set_stream(nullptr, 5); }
    void TearDown() override
    {
        get_omerror()->clear_all();
        get_omerror()->set_stream(&std::cerr, 5);
        get_omerror()->set_stream(nullptr, 0);
    }
};

// Records the thread number it ran under.
class NumberThread : public OmThread
{
public:
    NumberThread() = default;
    // Needed because the atomic member cannot be copied. Only the OmThread part is taken over, and
    // m_seen starts again at -1 in the copy.
    NumberThread(const NumberThread& other) : OmThread(other) {}
    int func() override
    {
        // thread_id is static and answers for the calling thread, so it has to be asked here,
        // inside the run. The same call in the test body gives 0.
        m_seen = thread_id();
        return OmErrC_ok;
    }
    // -1 is neither the main thread's 0 nor a started thread's positive number, so it shows that
    // func never ran.
    std::atomic<int> m_seen{-1};
};

TEST_F(ThreadTest, ThreadNumbers)
{
    EXPECT_EQ(OmThread::thread_id(), 0);
    NumberThread a;
    NumberThread b;
    NumberThread c(a);
    a.start_thread();
    b.start_thread();
    c.start_thread();
    a.wait_thread();
    b.wait_thread();
    c.wait_thread();
    // Only the distances are fixed, because threads of earlier tests may have drawn numbers too.
    // If a saw 4, b must have seen 5 and c 6.
    EXPECT_GT(a.m_seen, 0);
    EXPECT_EQ(b.m_seen, a.m_seen + 1);
    EXPECT_EQ(c.m_seen, b.m_seen + 1) << "a copy draws a new number";
    EXPECT_EQ(OmThread::thread_id(), 0);
}

TEST(OmThreadPriority, Mapping)
{
    // The numbers are not a rising scale: 1 is the most urgent and 3 is below 2. Values outside
    // the table, such as 5 and -1, fall back to inheriting.
    const std::pair<int, QThread::Priority> cases[] = {
        {0, QThread::InheritPriority}, {1, QThread::TimeCriticalPriority},
        {2, QThread::LowestPriority},  {3, QThread::IdlePriority},
        {5, QThread::InheritPriority}, {-1, QThread::InheritPriority},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmThread::to_qt_priority(c.first), c.second) << c.first;
    }
}

// The loop every long-running thread uses.
class LoopThread : public OmThread
{
public:
    int func() override
    {
        while (!is_stopping()) {
            if (m_beforeWait) {
                m_beforeWait();
            }
            wait_for_signal(m_condition, 10000);
            // The second check keeps a wake-up caused by a stop from counting as a pass.
            if (is_stopping()) {
                break;
            }
            ++m_passes;
        }
        return OmErrC_ok;
    }
    OmCondVar m_condition;
    // Read by the running thread without a lock, so set it before start_thread. Left empty, the
    // loop skips it.
    std::function<void()> m_beforeWait;
    std::atomic<int> m_passes{0};
};

TEST_F(ThreadTest, StopProtocol)
{
    LoopThread t;
    t.start_thread();
    // The stop is marked before the signal, so that a woken thread already finds it set.
    t.mark_stop();
    t.m_condition.send_signal();
    QElapsedTimer timer;
    timer.start();
    t.wait_thread();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(t.is_running());
    EXPECT_FALSE(t.is_stopping()) << "the run consumes the stop request";
    EXPECT_EQ(t.get_status(), OmErrC_ok);
}

TEST_F(ThreadTest, StopBetweenCheckAndWaitIsNotLost)
{
    // The body has checked is_stopping and is about to wait when the owner
    // marks the stop and signals; the wait must not then sleep its 10 s.
    LoopThread t;
    std::promise<void> at_wait;
    std::promise<void> go_on;
    std::shared_future<void> go = go_on.get_future().share();
    std::atomic<bool> first{true};
    t.m_beforeWait = [&] {
        // Only the first pass halts here. A second set_value on the same promise would throw.
        if (first.exchange(false)) {
            at_wait.set_value();
            go.wait();
        }
    };
    t.start_thread();
    at_wait.get_future().wait();
    // The body is held in the hook, past its check and not yet waiting, so this signal has no
    // waiter. The wait entered after go_on has to notice the stop by itself.
    t.mark_stop();
    t.m_condition.send_signal();
    go_on.set_value();
    QElapsedTimer timer;
    timer.start();
    t.wait_thread();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(t.m_passes, 0);
}

int warn_fn(OmObject*)
{
    return omwarning(OmErrC_InvalidValue, OMLOC, "bad value");
}

int throw_fn(OmObject*)
{
    return omerror(OmErrC_InvalidState, OMLOC, "thrown");
}

TEST_F(ThreadTest, RunFunctionStatus)
{
    OmThread t;
    // This result only tells that the run began. What warn_fn returned is read through get_status
    // after wait_thread.
    ASSERT_EQ(t.run_function(nullptr, &warn_fn), OmErrC_ok);
    t.wait_thread();
    EXPECT_TRUE(isomwarn(t.get_status()));
    EXPECT_EQ(OmErrDetails::compute_code(t.get_status()), static_cast<int>(OmErrC_InvalidValue));
    ASSERT_NE(t.get_status_details(), nullptr);
    const std::string trail = t.get_status_details()->get_location();
    EXPECT_NE(trail.find("test_omthread.cpp"), std::string::npos) << trail;
    // The test file's own name also ends in omthread.cpp, so one match is certain. A first and a
    // last match at different places prove a second location in the trail.
    EXPECT_NE(trail.find("omthread.cpp"), trail.rfind("omthread.cpp")) << "func and run: " << trail;
    EXPECT_EQ(get_omerror()->error_details(), nullptr) << "the owner's records are untouched";

    OmThread thrower;
    thrower.run_function(nullptr, &throw_fn);
    thrower.wait_thread();
    EXPECT_TRUE(isomerr(thrower.get_status())) << "a thrown record becomes the status";

    OmThread plain;
    plain.start_thread();
    plain.wait_thread();
    EXPECT_EQ(plain.get_status(), OmErrC_ok);
    EXPECT_EQ(plain.stop_thread(), OmErrC_ok);
}

TEST_F(ThreadTest, TryLockOnAHeldMutex)
{
    OmMutex m;
    // The promises fix the order: the mutex is surely held before the first try. The holder also
    // unlocks it itself, on the thread that locked it.
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        m.lock();
        held.set_value();
        release.get_future().wait();
        m.unlock();
    });
    held.get_future().wait();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(m.try_lock(0));
    EXPECT_LT(timer.elapsed(), 1000);
    {
        OmMutexLocker locker(m, 0);
        EXPECT_FALSE(locker.is_locked());
    }
    EXPECT_FALSE(m.try_lock(20)) << "the locker left the mutex to its holder";
    release.set_value();
    holder.join();
    EXPECT_TRUE(m.try_lock(0));
    m.unlock();
}

// Asks from a thread of its own, because a try by the thread that already holds m would not show
// what others see. A lock won here is given back, so m stays as it was.
bool held_elsewhere(OmMutex& m)
{
    return std::async(std::launch::async,
                      [&m] {
                          if (m.try_lock(0)) {
                              m.unlock();
                              return false;
                          }
                          return true;
                      })
        .get();
}

TEST_F(ThreadTest, LockerSetMutex)
{
    OmMutex a;
    OmMutex b;
    {
        OmMutexLocker locker;
        EXPECT_FALSE(locker.is_locked());
        locker.set_mutex(a);
        EXPECT_TRUE(locker.is_locked());
        locker.set_mutex(b);
        EXPECT_TRUE(held_elsewhere(a));
        EXPECT_FALSE(held_elsewhere(b)) << "a second set_mutex has no effect";
    }
    EXPECT_FALSE(held_elsewhere(a));
    {
        OmMutexLocker locker(a);
        EXPECT_TRUE(locker.is_locked());
        EXPECT_TRUE(held_elsewhere(a));
    }
    EXPECT_FALSE(held_elsewhere(a));
}

TEST_F(ThreadTest, ConditionWaitTimesOut)
{
    OmCondVar c;
    EXPECT_FALSE(c.wait_signal(0));
    c.send_signal(); // nobody waits: the signal is lost
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(c.wait_signal(20));
    // Five milliseconds below the requested 20, so a slightly early wake-up still passes.
    EXPECT_GE(timer.elapsed(), 15);
    EXPECT_TRUE(c.wait_signal(20, [] { return true; }));
}

TEST_F(ThreadTest, ConditionUnlimitedWaitReturnsOnSignal)
{
    OmCondVar c;
    std::atomic<bool> waiting{false};
    auto result = std::async(std::launch::async, [&] {
        // The test function always gives false, so the true result can only come from the signal.
        // Setting the flag inside it tells the main thread that the waiter already holds the
        // mutex.
        return c.wait_signal(-1, [&] {
            waiting = true;
            return false;
        });
    });
    while (!waiting) {
        std::this_thread::yield();
    }
    // The waiter holds the condition's mutex from the test to the wait, and
    // send_signal takes that mutex, so this signal reaches it.
    c.send_signal();
    EXPECT_TRUE(result.get());
}

TEST(OmThreadDump, Forms)
{
    std::ostringstream m;
    m << OmMutex();
    EXPECT_EQ(m.str(), "OmMutex\n");
    std::ostringstream c;
    // Each indent level is four spaces, so level 2 gives eight. The stream operator above writes
    // at level 0.
    OmCondVar().dump(c, 2);
    EXPECT_EQ(c.str(), "        OmCondVar\n");
}

} // namespace
