#include "omdbscript.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "omdbnatives.h"
#include "omdbobject.h"
#include "omdbscriptengineqt.h"

#include <QScriptContext>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <vector>

const std::string OmDBScript::C_DepthLimitText = "Script call depth limit reached";
const std::string OmDBScript::C_TimeLimitText = "Script time limit reached";

namespace
{
std::atomic<int> g_timeLimit{5000};

// The runs in progress on this thread, innermost last, and the deadline the
// outermost one set for all of them.
thread_local std::vector<OmDBScriptEngineQt*> t_engines;
thread_local qint64 t_deadline = 0;
// Set when a run hit the depth or time limit: the runs it was called from
// fail as well, unless a script catches the error on the way up.
thread_local bool t_limitReached = false;

void throw_in_caller(const std::string& text)
{
    if (t_engines.size() < 2) {
        return;
    }
    OmDBScriptEngineQt* caller = t_engines[t_engines.size() - 2];
    if (caller->currentContext() != nullptr) {
        caller->currentContext()->throwError(QString::fromStdString(text));
    }
}

qint64 steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The database whose trust a script of the object runs under: the one it
// belongs to, or for the database's own scripts the database itself.
const OmDatabase* trust_database(const OmDBObject& object)
{
    if (const OmDatabase* database = object.get_database()) {
        return database;
    }
    return dynamic_cast<const OmDatabase*>(&object);
}

// Keeps the run stack right however run() is left.
class RunFrame
{
public:
    explicit RunFrame(OmDBScriptEngineQt* engine) { t_engines.push_back(engine); }
    ~RunFrame() { t_engines.pop_back(); }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;
};
} // namespace

OmDBScript::OmDBScript()
{
    set_defaults(true);
}

OmDBScript::OmDBScript(const std::string& name, const std::string& script,
                       const std::string& shortcut)
{
    set_defaults(true);
    m_name = name;
    m_script = script;
    m_shortcut = shortcut;
}

OmDBScript::OmDBScript(const OmDBScript& other) : OmObject(other)
{
    set_defaults(true);
    *this = other;
}

OmDBScript& OmDBScript::operator=(const OmDBScript& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_name = other.m_name;
        m_script = other.m_script;
        m_shortcut = other.m_shortcut;
        m_errorLine = other.m_errorLine;
        m_errorText = other.m_errorText;
        ++errors_generation();
    }
    return *this;
}

OmDBScript::~OmDBScript()
{
    if (!m_errorText.empty()) {
        ++errors_generation();
    }
}

std::atomic<long>& OmDBScript::errors_generation()
{
    static std::atomic<long> count{0};
    return count;
}

bool OmDBScript::operator==(const OmDBScript& other) const
{
    return m_name == other.m_name && m_script == other.m_script && m_shortcut == other.m_shortcut;
}

void OmDBScript::set_defaults(bool)
{
    m_name.clear();
    m_script.clear();
    m_shortcut.clear();
    clear_error();
    register_omobject();
}

void OmDBScript::register_omobject()
{
    register_objectname<OmDBScript>("OmDBScript");
}

int OmDBScript::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDBScript>(out, from, "OmDBScript");
}

std::ostream& OmDBScript::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBScript", os, indent);
    d.add("m_name", m_name);
    d.add("m_script", m_script);
    d.add("m_shortcut", m_shortcut);
    d.add("m_errorLine", m_errorLine);
    d.add("m_errorText", m_errorText);
    return d.write();
}

int OmDBScript::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "name", m_name));
    OM_PROPAGATE(serialise_string(in, out, tag, "script", m_script));
    OM_PROPAGATE(serialise_string(in, out, tag, "shortcut", m_shortcut));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

void OmDBScript::clear_error()
{
    if (m_errorLine >= 0 || !m_errorText.empty()) {
        ++errors_generation();
    }
    m_errorLine = -1;
    m_errorText.clear();
}

void OmDBScript::set_time_limit(int milliseconds)
{
    g_timeLimit = milliseconds;
}

int OmDBScript::get_time_limit()
{
    return g_timeLimit;
}

int OmDBScript::get_run_depth()
{
    return static_cast<int>(t_engines.size());
}

int OmDBScript::run(OmDBObject& object, bool complete)
{
    // A script from a file the user has not trusted does not run at all:
    // through the natives that edit the database it could change data as
    // much as one that reaches outside. Scripts it calls run under its trust,
    // but every run looks again: a script waiting on the user (a prompt runs
    // the event loop) may still be on the stack when an import or a pull
    // takes the file's trust away, and nothing may run after that.
    const OmDatabase* database = trust_database(object);
    const bool inner =
        !t_engines.empty() && trust_database(t_engines.back()->get_object()) == database;
    if (inner ? database == nullptr || database->scripts_off() || database->scripts_untrusted()
              : !OmDBNatives::may_run_script(database)) {
        return OmErrC_okCancel;
    }
    clear_error();
    if (static_cast<int>(t_engines.size()) >= C_MaxRunDepth) {
        // Unwind the whole chain of calls: the calling script gets the
        // exception, and so does each one above it unless it catches it.
        m_errorLine = 0;
        m_errorText = C_DepthLimitText;
        ++errors_generation();
        t_limitReached = true;
        OmDBScriptEngineQt* caller = t_engines.back();
        if (caller->currentContext() != nullptr) {
            caller->currentContext()->throwError(QString::fromStdString(C_DepthLimitText));
        }
        return OmErrC_okCancel;
    }
    if (t_engines.empty()) {
        t_deadline = steady_ms() + g_timeLimit.load();
        t_limitReached = false;
    }
    // The outcome is kept locally until the end: a script that calls itself
    // runs this same object again, and the inner run must not decide the
    // outer one's result.
    int errorLine = -1;
    std::string errorText;
    {
        OmDBScriptEngineQt engine(object, m_name, t_deadline);
        RunFrame frame(&engine);
        const QScriptValue result = engine.evaluate(
            QString::fromUtf8(m_script.data(), static_cast<int>(m_script.size())), QString(), 1);
        if (engine.timed_out()) {
            errorLine = std::max(engine.timeout_line(), 0);
            errorText = C_TimeLimitText;
            t_limitReached = true;
            throw_in_caller(errorText);
        } else if (engine.hasUncaughtException()) {
            // A thrown value that is no error object carries no line: take
            // the statement the run had reached.
            errorLine = engine.uncaughtExceptionLineNumber();
            if (errorLine <= 0) {
                errorLine = std::max(engine.last_line(), 0);
            }
            errorText = result.toString().toUtf8().toStdString();
            if (t_limitReached) {
                // Passed on as the message alone, so each level up does not
                // add its own "Error: " in front.
                const QScriptValue message =
                    result.isError() ? result.property(QStringLiteral("message")) : result;
                throw_in_caller(message.toString().toUtf8().toStdString());
            }
        }
    }
    m_errorLine = errorLine;
    m_errorText = errorText;
    if (!errorText.empty()) {
        ++errors_generation();
    }
    if (complete) {
        OmDatabase* db = object.get_database();
        if (db != nullptr && db->is_loaded()) {
            // A failed completion (the journal could not be written) is not
            // hidden behind the script's own result.
            const int r = db->complete_operation("Run Script " + m_name);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        }
    }
    return errorLine < 0 ? static_cast<int>(OmErrC_ok) : static_cast<int>(OmErrC_okCancel);
}

std::ostream& operator<<(std::ostream& os, const OmDBScript& script)
{
    return script.dump(os, 0);
}
