// Keeps a script evaluation to its time limit without the evaluation ever
// handling the thread's events, so no timer or input acts in the middle of
// the database operation that runs the script. Used by the script runner and
// the expression cache.
//
// A run stops on its own thread: the engine's agent aborts it at the first
// statement or call past the deadline. A loop that reaches neither (an empty
// loop body) gives the agent no call; for such a run a watcher thread lets
// the engine's periodic check handle events once the deadline has clearly
// passed, and the timer set here, due by then, aborts the run on its thread.
// Only a run already past its limit in such a loop ever handles events.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QScriptEngine;
class QTimer;

class OmScriptWatchdog
{
public:
    // Watches the engine's evaluations until destroyed; stop aborts the
    // evaluation and is called on the engine's thread. Without an event
    // loop on the thread there is no timer, and the agent alone stops runs.
    OmScriptWatchdog(QScriptEngine& engine, qint64 deadline_ms, std::function<void()> stop);
    ~OmScriptWatchdog();
    OmScriptWatchdog(const OmScriptWatchdog&) = delete;
    OmScriptWatchdog& operator=(const OmScriptWatchdog&) = delete;

    // How long after its deadline a run the agent could not stop may handle
    // events.
    static const int C_GraceMs = 100;

private:
    QScriptEngine& m_engine;
    std::unique_ptr<QTimer> m_timer;
    bool m_watched = false;
};
