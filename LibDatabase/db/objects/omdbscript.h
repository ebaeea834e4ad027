// A named script program held by a stored object, a spec or the database,
// with an optional shortcut and the line and text of the exception that
// ended its last run. run() executes it in a fresh script engine.
#pragma once

#include "LibObject/object/omobject.h"

#include <atomic>
#include <iosfwd>
#include <string>

class OmDBObject;

class OmDBScript : public OmObject
{
public:
    OmDBScript();
    OmDBScript(const std::string& name, const std::string& script, const std::string& shortcut);
    OmDBScript(const OmDBScript& other);
    OmDBScript& operator=(const OmDBScript& other);
    ~OmDBScript() override;

    // The error state is run state and takes no part.
    bool operator==(const OmDBScript& other) const;
    bool operator!=(const OmDBScript& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name)
    {
        m_name = name;
        ++errors_generation();
    }
    const std::string& get_script() const { return m_script; }
    void set_script(const std::string& script) { m_script = script; }
    const std::string& get_shortcut() const { return m_shortcut; }
    void set_shortcut(const std::string& shortcut) { m_shortcut = shortcut; }
    int get_error_line() const { return m_errorLine; }
    const std::string& get_error_text() const { return m_errorText; }
    void clear_error();
    // Moves whenever any script's name or error state may have changed, so
    // a screen that shows script errors knows when to look again.
    static long get_errors_generation() { return errors_generation().load(); }

    // Runs the program with object as the running object; with complete the
    // changes are closed as one operation of the object's database. OmErrC_ok,
    // or OmErrC_okCancel after an uncaught exception (also when a limit below
    // stopped the run) and when the database's scripts may not run
    // (OmDBNatives::may_run), the error text then left as it was; a failing
    // completion is passed up.
    int run(OmDBObject& object, bool complete);

    // Runs nested through natives deeper than this fail with an exception.
    static const int C_MaxRunDepth = 32;
    // Wall-clock limit of one outermost run, nested runs included.
    static void set_time_limit(int milliseconds);
    static int get_time_limit();
    static int get_run_depth();

    static const std::string C_DepthLimitText;
    static const std::string C_TimeLimitText;

private:
    static std::atomic<long>& errors_generation();

    std::string m_name;
    std::string m_script;
    std::string m_shortcut;
    int m_errorLine = -1;
    std::string m_errorText;
};

std::ostream& operator<<(std::ostream& os, const OmDBScript& script);
