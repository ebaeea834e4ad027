/*
 * Evaluates script expressions under a time limit and remembers each result by its position in the
 * text. A look-up that misses runs the expression in a fresh engine, where an agent watches the
 * deadline from inside the script and a timer covers loops that never call the agent. A failed or
 * stopped expression yields its own text. The limit and the evaluation count are shared by all
 * caches in the process, hence atomic.
 */
#include "omdbscriptcache.h"

#include "LibCore/omdump.h"

#include <QAbstractEventDispatcher>
#include <QScriptEngine>
#include <QScriptEngineAgent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>

namespace
{

std::atomic<int> g_timeLimit{1000};
std::atomic<long> g_evaluations{0};

// The steady clock does not jump when the system time is changed, so a deadline stays true.
qint64 steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Stops an evaluation that passes its deadline.
class DeadlineAgent : public QScriptEngineAgent
{
public:
    DeadlineAgent(QScriptEngine* engine, qint64 deadline)
        : QScriptEngineAgent(engine), m_deadline(deadline)
    {
    }
    void positionChange(qint64, int, int) override { check(); }
    void functionEntry(qint64) override { check(); }
    void stop()
    {
        // A call that comes after the evaluation has ended must not mark it as timed out, or a
        // finished result would be thrown away.
        if (engine()->isEvaluating()) {
            m_timedOut = true;
            engine()->abortEvaluation();
        }
    }
    bool timed_out() const { return m_timedOut; }

private:
    void check()
    {
        // Reads the clock on every 64th call only, to keep the script fast. Once timed out, each
        // further call checks and aborts again, in case the script is still running.
        if (!m_timedOut && (++m_steps & 63) != 0) {
            return;
        }
        if (steady_ms() >= m_deadline) {
            stop();
        }
    }
    qint64 m_deadline;
    unsigned m_steps = 0;
    bool m_timedOut = false;
};

// Each run gets its own engine, so variables set by one expression are not seen by the next.
std::string run_expression(const std::string& expression)
{
    ++g_evaluations;
    QScriptEngine engine;
    DeadlineAgent agent(&engine, steady_ms() + g_timeLimit.load());
    engine.setAgent(&agent);
    // A loop without statements gives the agent no call; the engine then
    // processes events now and then, where the timer stops it.
    QTimer timer;
    // Without an event dispatcher in this thread a timer cannot fire, and the agent alone keeps
    // the limit.
    if (QAbstractEventDispatcher::instance() != nullptr) {
        engine.setProcessEventsInterval(50);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&agent] { agent.stop(); });
        timer.start(g_timeLimit.load());
    }
    // Stored texts are UTF-8.
    const QScriptValue value = engine.evaluate(
        QString::fromUtf8(expression.c_str(), static_cast<int>(expression.size())), QString(), 1);
    timer.stop();
    // An aborted evaluation need not leave an exception behind, so the time-out is asked for
    // separately.
    const bool failed = engine.hasUncaughtException() || agent.timed_out();
    // Detached while both still exist, as the agent is destroyed before the engine.
    engine.setAgent(nullptr);
    if (failed) {
        return expression;
    }
    return value.toString().toUtf8().toStdString();
}

} // namespace

std::ostream& OmDBScriptCache::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBScriptCache", os, indent);
    for (std::size_t i = 0; i < m_cache.size(); ++i) {
        d.add("m_cache", m_cache[i].first + " = " + m_cache[i].second, static_cast<int>(i));
    }
    return d.write();
}

std::string OmDBScriptCache::evaluate(const std::string& expression, int position)
{
    // A negative position means no slot: the expression is run every time and nothing is kept.
    if (position < 0) {
        return run_expression(expression);
    }
    const std::size_t at = static_cast<std::size_t>(position);
    // The vector is indexed by position, so position 40 needs 41 entries, and those never used
    // stay empty.
    if (m_cache.size() < at + 1) {
        m_cache.resize(at + 1);
    }
    auto& entry = m_cache[at];
    if (entry.first == expression) {
        return entry.second;
    }
    std::string result = run_expression(expression);
    // Failures are stored too, so an expression that ran out of time is not tried again until its
    // text changes.
    entry.first = expression;
    entry.second = result;
    return result;
}

long OmDBScriptCache::get_evaluation_count()
{
    return g_evaluations.load();
}

void OmDBScriptCache::set_time_limit(int milliseconds)
{
    // At least 1 ms, so zero or a negative value cannot switch evaluation off or disable the
    // limit.
    g_timeLimit = std::max(1, milliseconds);
}

int OmDBScriptCache::get_time_limit()
{
    return g_timeLimit.load();
}

std::ostream& operator<<(std::ostream& os, const OmDBScriptCache& cache)
{
    return cache.dump(os, 0);
}
