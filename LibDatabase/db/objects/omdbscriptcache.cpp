/*
 * Evaluates script expressions to text and remembers the last expression and result for each
 * position, so an unchanged expression is not run again. A miss goes to run_expression, which
 * borrows the thread's reusable engine, binds the values, runs the program under a deadline and
 * returns plain text. The engine then goes back to its slot, which keeps it only if its built-in
 * objects are unchanged. An expression that fails or runs out of time yields its own text as the
 * result.
 */
#include "omdbscriptcache.h"

#include "LibCore/omdump.h"
#include "omscriptwatchdog.h"

#include <QScriptEngine>
#include <QScriptEngineAgent>
#include <QScriptValueIterator>
#include <QtNumeric>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

// In milliseconds and shared by all threads. Read once at the start of an evaluation, so a new
// limit does not touch one already running.
std::atomic<int> g_cacheTimeLimit{1000};
// Counts real runs only; an answer from the cache leaves it alone.
std::atomic<long> g_evaluations{0};

qint64 cache_steady_ms()
{
    using namespace std::chrono;
    // The steady clock is used because setting the system time must not move a deadline.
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
    // Reached from the agent's own check and from the watchdog. The flag is set only while the
    // engine is evaluating, so a late call can't mark a finished run as timed out.
    void stop()
    {
        if (engine()->isEvaluating()) {
            m_timedOut = true;
            engine()->abortEvaluation();
        }
    }
    bool timed_out() const { return m_timedOut; }

private:
    void check()
    {
        // Reads the clock on every 64th step only: steps 1 to 63 return here, step 64 goes on.
        // After a timeout each further step goes on, and so asks for the abort again.
        if (!m_timedOut && (++m_steps & 63) != 0) {
            return;
        }
        if (cache_steady_ms() >= m_deadline) {
            stop();
        }
    }
    qint64 m_deadline;
    unsigned m_steps = 0;
    bool m_timedOut = false;
};

QString from_utf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

// True for a decimal number the way a script literal writes it.
bool is_number(const std::string& text, double& value)
{
    const std::size_t b = text.find_first_not_of(" \t");
    const std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) {
        return false;
    }
    std::size_t i = b;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    bool point = false;
    for (; i <= e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass, while "." and "-"
    // remain text.
    if (digits == 0) {
        return false;
    }
    if (i <= e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i <= e && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exp_digits = 0;
        for (; i <= e && text[i] >= '0' && text[i] <= '9'; ++i) {
            ++exp_digits;
        }
        if (exp_digits == 0) {
            return false;
        }
    }
    // Anything left over makes it text: "0x10" stops at the x and "12 3" at the inner blank.
    // Blanks around the number are accepted, so " 42 " is the number 42.
    if (i != e + 1) {
        return false;
    }
    bool ok = false;
    value = QString::fromLatin1(text.c_str() + b, static_cast<int>(e + 1 - b)).toDouble(&ok);
    return ok;
}

// One engine per thread, reused: creating an engine costs far more than an
// evaluation. Each evaluation gets a fresh global object whose prototype is
// the engine's own, so names a program sets are gone afterwards; a program
// that changed the built-in objects themselves (a prototype, a constructor,
// the original global) is caught by comparing them with how the engine
// started, and the engine is then replaced, so no state is ever carried over.
class EngineSlot
{
public:
    QScriptEngine* take()
    {
        if (m_engine != nullptr && m_engine->isEvaluating()) {
            return nullptr; // an evaluation inside one (from an event): use a fresh engine
        }
        if (m_engine == nullptr) {
            m_engine = std::make_unique<QScriptEngine>();
            m_base = m_engine->globalObject();
            m_watched.clear();
            // Snapshots are taken before any program runs: the global object, each object it holds
            // and that object's prototype.
            watch(m_base);
            QScriptValueIterator it(m_base);
            while (it.hasNext()) {
                it.next();
                const QScriptValue v = it.value();
                if (v.isObject()) {
                    watch(v);
                    const QScriptValue proto = v.property(QStringLiteral("prototype"));
                    if (proto.isObject()) {
                        watch(proto);
                    }
                }
            }
        }
        // Names a program sets land on this new object, while built-ins are still found through
        // the prototype.
        QScriptValue global = m_engine->newObject();
        global.setPrototype(m_base);
        m_engine->setGlobalObject(global);
        return m_engine.get();
    }
    // After an evaluation: keep the engine only when it is as it started.
    void give_back(bool aborted)
    {
        // An aborted run costs the engine without a comparison.
        if (aborted || !unchanged()) {
            // Values go before the engine they belong to.
            m_watched.clear();
            m_base = QScriptValue();
            m_engine.reset();
        } else {
            // An exception left behind would make the next evaluation look failed.
            m_engine->clearExceptions();
        }
    }

private:
    // The names and values of one object as the engine started, in iteration order. Values that
    // are objects count as equal only if they are the very same object.
    struct Watched {
        QScriptValue object;
        std::vector<std::pair<QString, QScriptValue>> properties;
    };
    static std::vector<std::pair<QString, QScriptValue>> properties_of(const QScriptValue& object)
    {
        std::vector<std::pair<QString, QScriptValue>> out;
        QScriptValueIterator it(object);
        while (it.hasNext()) {
            it.next();
            out.emplace_back(it.name(), it.value());
        }
        return out;
    }
    void watch(const QScriptValue& object) { m_watched.push_back({object, properties_of(object)}); }
    static bool same(const QScriptValue& a, const QScriptValue& b)
    {
        // NaN is the one value not equal to itself.
        return a.strictlyEquals(b) ||
               (a.isNumber() && b.isNumber() && qIsNaN(a.toNumber()) && qIsNaN(b.toNumber()));
    }
    bool unchanged() const
    {
        for (const Watched& w : m_watched) {
            const auto now = properties_of(w.object);
            if (now.size() != w.properties.size()) {
                return false;
            }
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i].first != w.properties[i].first ||
                    !same(now[i].second, w.properties[i].second)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Declared before the values that belong to it: members are destroyed in reverse order, so the
    // engine goes last when the thread ends.
    std::unique_ptr<QScriptEngine> m_engine;
    QScriptValue m_base;
    std::vector<Watched> m_watched;
};

thread_local EngineSlot t_engine;

std::string run_expression(const std::string& expression, const std::string& program,
                           const OmDBScriptCache::Bound& values)
{
    ++g_evaluations;
    std::unique_ptr<QScriptEngine> own;
    QScriptEngine* shared = t_engine.take();
    // The thread's engine is busy with an outer evaluation; this one gets a private engine that
    // dies on return.
    if (shared == nullptr) {
        own = std::make_unique<QScriptEngine>();
    }
    QScriptEngine& engine = shared != nullptr ? *shared : *own;
    std::string result;
    bool timed_out = false;
    {
        // Everything that refers to the engine ends with this block, before
        // the engine may be replaced.
        const qint64 deadline = cache_steady_ms() + g_cacheTimeLimit.load();
        DeadlineAgent agent(&engine, deadline);
        engine.setAgent(&agent);
        // Values reach the program as elements of one array, not as pasted text, so a quote inside
        // a value can't end a literal. For "12", "true" and "abc" the program sees a number, a
        // boolean and a string.
        if (!values.empty()) {
            QScriptValue list = engine.newArray(static_cast<uint>(values.size()));
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::string& text = values[i];
                double number = 0;
                QScriptValue v;
                if (is_number(text, number)) {
                    v = QScriptValue(number);
                } else if (text == "true" || text == "false") {
                    v = QScriptValue(text == "true");
                } else {
                    v = QScriptValue(from_utf8(text));
                }
                list.setProperty(static_cast<quint32>(i), v);
            }
            engine.globalObject().setProperty(QString::fromLatin1(OmDBScriptCache::C_BoundName),
                                              list);
        }
        // Stored texts are UTF-8.
        QScriptValue value;
        {
            // The agent looks at the clock only when the script makes a step; the watchdog is
            // given the same deadline and the same way to stop.
            OmScriptWatchdog watchdog(engine, deadline, [&agent] { agent.stop(); });
            value = engine.evaluate(from_utf8(program), QString(), 1);
        }
        timed_out = agent.timed_out();
        const bool failed = engine.hasUncaughtException() || timed_out;
        // Converted to a plain string here, since the script value must not outlive its engine.
        result = failed ? expression : value.toString().toUtf8().toStdString();
        // The agent lives in this block but a shared engine lives on, so it is detached first.
        engine.setAgent(nullptr);
    }
    if (shared != nullptr) {
        t_engine.give_back(timed_out);
    }
    return result;
}

} // namespace

const char* const OmDBScriptCache::C_BoundName = "__om_v";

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
    return evaluate(expression, position, expression, {});
}

// A hit depends on the expression alone; program and values are not compared. Callers must
// therefore pass an expression that changes whenever the outcome should. A negative position
// bypasses the cache.
std::string OmDBScriptCache::evaluate(const std::string& expression, int position,
                                      const std::string& program, const Bound& values)
{
    if (position < 0) {
        return run_expression(expression, program, values);
    }
    const std::size_t at = static_cast<std::size_t>(position);
    if (m_cache.size() < at + 1) {
        // Grows to fit, with blank entries between: position 4 in an empty cache makes five. A
        // blank entry already matches an empty expression, which then gives an empty result
        // without a run.
        m_cache.resize(at + 1);
    }
    auto& entry = m_cache[at];
    if (entry.first == expression) {
        return entry.second;
    }
    std::string result = run_expression(expression, program, values);
    // Failures are stored as well, so an expression that timed out is not tried again at this
    // position until its text changes.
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
    // Zero or a negative limit becomes 1 ms; there is no value that switches the limit off.
    g_cacheTimeLimit = std::max(1, milliseconds);
}

int OmDBScriptCache::get_time_limit()
{
    return g_cacheTimeLimit.load();
}

std::ostream& operator<<(std::ostream& os, const OmDBScriptCache& cache)
{
    return cache.dump(os, 0);
}
