// Condition variable with a timed wait and a wake-all signal. It keeps no
// memory of signals: waiters re-check their own state after every wake and
// wait with a time limit.
#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <iosfwd>

class OmCondVar
{
public:
    OmCondVar() = default;
    // Copies are fresh, unsignalled conditions.
    OmCondVar(const OmCondVar&) {}
    OmCondVar& operator=(const OmCondVar&) { return *this; }
    virtual ~OmCondVar() = default;

    bool operator==(const OmCondVar&) const { return true; }
    void set_defaults(bool all = true) {}

    // Waits at most ms milliseconds (negative: no limit); true when a signal
    // woke it, false when the time ran out.
    bool wait_signal(int ms);
    // The same, but returns true at once when ready() holds. ready() is
    // tested under the condition's mutex, which send_signal also takes, so a
    // state change made before send_signal is never missed between the test
    // and the wait.
    bool wait_signal(int ms, const std::function<bool()>& ready);
    // Wakes every thread waiting at this moment.
    void send_signal();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    QMutex m_mutex;
    QWaitCondition m_condition;
};

std::ostream& operator<<(std::ostream& os, const OmCondVar& condition);
