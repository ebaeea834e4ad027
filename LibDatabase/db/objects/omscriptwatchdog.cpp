#include "omscriptwatchdog.h"

#include <QAbstractEventDispatcher>
#include <QScriptEngine>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

qint64 watchdog_steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How often a run past its limit checks for events (and so for its timer).
const int C_CheckMs = 10;

// The runs being watched, and the one thread that watches them. It is made
// on first use and never destroyed: the thread may outlive the program's
// static objects.
class Watcher
{
public:
    static Watcher& instance()
    {
        static Watcher* watcher = new Watcher;
        return *watcher;
    }

    void add(QScriptEngine* engine, qint64 due)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runs.push_back({engine, due, false});
        if (!m_started) {
            m_started = true;
            std::thread([this] { watch(); }).detach();
        }
        m_wake.notify_one();
    }

    // Once this returns the watcher no longer touches the engine.
    void remove(QScriptEngine* engine)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                                    [engine](const Run& r) { return r.engine == engine; }),
                     m_runs.end());
    }

private:
    struct Run {
        QScriptEngine* engine;
        qint64 due;
        bool opened;
    };

    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            qint64 next = -1;
            for (const Run& r : m_runs) {
                if (!r.opened && (next < 0 || r.due < next)) {
                    next = r.due;
                }
            }
            if (next < 0) {
                m_wake.wait(lock);
                continue;
            }
            const qint64 now = watchdog_steady_ms();
            if (now < next) {
                m_wake.wait_for(lock, std::chrono::milliseconds(next - now));
                continue;
            }
            for (Run& r : m_runs) {
                if (!r.opened && r.due <= now) {
                    // Only the engine's own settings change here; the run
                    // itself handles the events, on its thread, at its next
                    // check, where its timer stops it.
                    r.engine->setProcessEventsInterval(C_CheckMs);
                    r.opened = true;
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Run> m_runs;
    bool m_started = false;
};

} // namespace

OmScriptWatchdog::OmScriptWatchdog(QScriptEngine& engine, qint64 deadline_ms,
                                   std::function<void()> stop)
    : m_engine(engine)
{
    // The engine checks the time every C_CheckMs of its work, but handles no
    // events there: a positive interval sets how often it checks, and the
    // negative one then turns the handling of events off again.
    m_engine.setProcessEventsInterval(C_CheckMs);
    m_engine.setProcessEventsInterval(-1);
    if (QAbstractEventDispatcher::instance() == nullptr) {
        return;
    }
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, std::move(stop));
    m_timer->start(static_cast<int>(std::max<qint64>(0, deadline_ms - watchdog_steady_ms())));
    Watcher::instance().add(&m_engine, deadline_ms + C_GraceMs);
    m_watched = true;
}

OmScriptWatchdog::~OmScriptWatchdog()
{
    if (m_watched) {
        Watcher::instance().remove(&m_engine);
    }
    if (m_timer != nullptr) {
        m_timer->stop();
    }
    // An engine kept for the next evaluation handles no events there.
    m_engine.setProcessEventsInterval(-1);
}
