/*
 * Runs one script under a deadline and lets it call C++ functions registered by the application.
 * Registration fills a process-wide list guarded by a mutex; each engine copies that list when
 * constructed and publishes the entries as global script functions, which come back through
 * call_native. The agent checks the clock as statements and function entries go by, while the
 * watchdog is given the same deadline and the same stop(). Both paths leave their result in the
 * agent, where timed_out() and the line getters read it.
 */
#include "omdbscriptengineqt.h"

#include "LibCore/error/omerrdetails.h"

#include "omscriptwatchdog.h"

#include <QScriptContext>
#include <QScriptEngineAgent>

#include <algorithm>

#include <chrono>
#include <exception>
#include <mutex>

namespace
{
using NativeList = std::vector<std::pair<QString, OmDBScriptEngineQt::Native>>;

std::mutex& natives_mutex()
{
    // Built on first use, so a native can be registered from another file's static initialiser.
    static std::mutex m;
    return m;
}

NativeList& natives()
{
    static NativeList list;
    return list;
}

// Deadlines are absolute values of this clock, not durations: with 5000 now and 200 ms allowed,
// the deadline is 5200. Being steady, it ignores changes of the system time.
qint64 engine_steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// C++ exceptions must not unwind through the engine's frames: each native
// call turns them into script exceptions.
QScriptValue call_native(QScriptContext* context, QScriptEngine* engine, void* arg)
{
    auto* native = static_cast<const OmDBScriptEngineQt::Native*>(arg);
    OmDBScriptEngineQt* own = OmDBScriptEngineQt::from(engine);
    // A plain QScriptEngine makes from() return null, so the call ends as a script exception
    // instead of a null dereference.
    if (native == nullptr || own == nullptr) {
        return context->throwError(QStringLiteral("Native function is not available."));
    }
    try {
        return (*native)(context, *own);
    } catch (const OmErrDetails& e) {
        return context->throwError(QString::fromStdString(e.get_details(0)));
    } catch (const std::exception& e) {
        return context->throwError(QString::fromUtf8(e.what()));
    } catch (...) {
        return context->throwError(QStringLiteral("Unknown error in a native function."));
    }
}
} // namespace

// Watches the statements of a run and aborts it at the deadline.
class OmDBScriptTimeAgent : public QScriptEngineAgent
{
public:
    OmDBScriptTimeAgent(QScriptEngine* engine, qint64 deadline)
        : QScriptEngineAgent(engine), m_deadline(deadline)
    {
    }

    void positionChange(qint64, int line, int) override
    {
        // Positions without a positive line keep the last known one, so a timeout still reports a
        // usable line.
        if (line > 0) {
            m_line = line;
        }
        // Checked again after the first stop: a script can catch the abort
        // while it sits in a try block.
        if (!m_timedOut && (++m_steps & 63) != 0) {
            // Reading the clock on each statement would be costly: steps 1 to 63 leave here, and
            // step 64 goes on because 64 & 63 is 0. After a stop, m_timedOut skips the count and
            // each call reads the clock.
            return;
        }
        if (engine_steady_ms() >= m_deadline) {
            stop();
        }
    }
    void stop()
    {
        // A deadline that passes while nothing is being evaluated must not mark the run as timed
        // out.
        if (engine()->isEvaluating()) {
            m_timedOut = true;
            engine()->abortEvaluation();
        }
    }
    // A loop without statements still calls functions or throws: check there
    // as well.
    void functionEntry(qint64) override { positionChange(0, m_line, 0); }

    bool m_timedOut = false;
    int m_line = 1;

private:
    qint64 m_deadline;
    unsigned m_steps = 0;
};

OmDBScriptEngineQt::OmDBScriptEngineQt(OmDBObject& object, const std::string& name,
                                       qint64 deadline_ms)
    : m_object(object), m_scriptName(name)
{
    {
        std::lock_guard<std::mutex> lock(natives_mutex());
        // Copied under the lock, so a later register_native() or clear_natives() does not touch
        // this run.
        m_natives = natives();
    }
    QScriptValue global = globalObject();
    for (auto& entry : m_natives) {
        // The script function holds a raw pointer into m_natives; adding or removing entries after
        // this loop would leave it dangling.
        global.setProperty(entry.first, newFunction(&call_native, &entry.second));
    }
    // The agent must exist before the watchdog, whose callback dereferences m_agent.
    m_agent = new OmDBScriptTimeAgent(this, deadline_ms);
    setAgent(m_agent);
    m_watchdog =
        std::make_unique<OmScriptWatchdog>(*this, deadline_ms, [this] { m_agent->stop(); });
}

OmDBScriptEngineQt::~OmDBScriptEngineQt()
{
    // The watchdog goes first because its callback uses the agent; the agent is then detached
    // before it is deleted.
    m_watchdog.reset();
    setAgent(nullptr);
    delete m_agent;
}

void OmDBScriptEngineQt::register_native(const QString& name, Native native)
{
    std::lock_guard<std::mutex> lock(natives_mutex());
    for (auto& entry : natives()) {
        // Registering a name again replaces the function in place, so names stay unique and keep
        // their order.
        if (entry.first == name) {
            entry.second = std::move(native);
            return;
        }
    }
    natives().emplace_back(name, std::move(native));
}

void OmDBScriptEngineQt::clear_natives()
{
    std::lock_guard<std::mutex> lock(natives_mutex());
    natives().clear();
}

OmDBScriptEngineQt* OmDBScriptEngineQt::from(QScriptEngine* engine)
{
    return dynamic_cast<OmDBScriptEngineQt*>(engine);
}

bool OmDBScriptEngineQt::timed_out() const
{
    return m_agent != nullptr && m_agent->m_timedOut;
}

int OmDBScriptEngineQt::timeout_line() const
{
    // Reads 1 until a statement reports its line, since m_line starts there.
    return m_agent != nullptr ? m_agent->m_line : -1;
}

int OmDBScriptEngineQt::last_line() const
{
    return m_agent != nullptr ? m_agent->m_line : -1;
}
