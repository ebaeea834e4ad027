// The script engine of one script run: knows the running object and the
// script's name, carries the natives registered by the application, and
// stops a run that passes its deadline without handling the thread's events.
#pragma once

#include <QScriptEngine>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OmDBObject;
class OmDBScriptTimeAgent;
class OmScriptWatchdog;

class OmDBScriptEngineQt : public QScriptEngine
{
public:
    // A native: reads its arguments from the context, returns its value.
    // Errors go back as script exceptions (context->throwError); a C++
    // exception thrown inside is turned into one as well.
    using Native = std::function<QScriptValue(QScriptContext*, OmDBScriptEngineQt&)>;

    OmDBScriptEngineQt(OmDBObject& object, const std::string& name, qint64 deadline_ms);
    ~OmDBScriptEngineQt() override;

    OmDBObject& get_object() const { return m_object; }
    const std::string& get_script_name() const { return m_scriptName; }

    // Natives are registered once by the application, in the order the
    // scripts see them.
    static void register_native(const QString& name, Native native);
    static void clear_natives();
    // The engine that runs the calling native, or null.
    static OmDBScriptEngineQt* from(QScriptEngine* engine);

    // Set when the deadline stopped the evaluation, with the line reached.
    bool timed_out() const;
    int timeout_line() const;
    // The line of the last statement reached.
    int last_line() const;

private:
    OmDBObject& m_object;
    std::string m_scriptName;
    OmDBScriptTimeAgent* m_agent = nullptr;
    std::unique_ptr<OmScriptWatchdog> m_watchdog;
    // This run's own copy, so the functions handed to the engine stay put.
    std::vector<std::pair<QString, Native>> m_natives;
};
