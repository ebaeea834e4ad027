// Developer tracing and profiling: timed scopes with banners, indented debug
// text, and a profile table per scope name. Each thread has its own record,
// found by the thread-number function the thread service installs.
#pragma once

#include "LibCore/omsingleton.h"
#include "LibCore/textstr/format.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

class OmStackFrame;

class OmStackReference
{
public:
    OmStackReference() = default;
    explicit OmStackReference(const OmStackFrame& frame);
    OmStackReference(const OmStackReference& other) = default;
    OmStackReference& operator=(const OmStackReference& other) = default;
    virtual ~OmStackReference() = default;

    bool operator==(const OmStackReference& other) const;
    void set_defaults(bool all = true);
    void add(const OmStackFrame& frame);
    void add(const OmStackReference& other);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    std::string m_name;
    int m_calls = 0;
    double m_spent = 0.0;
};

std::ostream& operator<<(std::ostream& os, const OmStackReference& reference);

class OmStackFrame
{
public:
    OmStackFrame() = default;
    OmStackFrame(const std::string& name, bool silent, const OmStackFrame* parent);
    OmStackFrame(const OmStackFrame& other) = default;
    OmStackFrame& operator=(const OmStackFrame& other) = default;
    virtual ~OmStackFrame() = default;

    // Maps are not compared.
    bool operator==(const OmStackFrame& other) const;
    void set_defaults(bool all = true);

    // Seconds of processor time; the time so far while the frame runs.
    double get_duration() const;
    double get_self_duration() const;
    void stop();
    void add_caller(const OmStackFrame& frame);
    void add_call(const OmStackFrame& frame);
    void add_caller(const OmStackReference& reference);
    void add_call(const OmStackReference& reference);
    void merge(const OmStackFrame& frame);

    void display_profile(std::ostream& os) const;
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    std::string m_name;
    long m_startTime = 0;
    double m_duration = 0.0;
    int m_count = 1;
    bool m_silent = false;
    std::map<std::string, OmStackReference> m_callers;
    std::map<std::string, OmStackReference> m_calls;
};

std::ostream& operator<<(std::ostream& os, const OmStackFrame& frame);

class OmDebug : public OmSingleton<OmDebug>
{
public:
    using ThreadFn = int (*)();

    OmDebug(const std::string& logfile = std::string(), long start_time = 0,
            ThreadFn thread_fn = &OmDebug::default_thread_id);
    OmDebug(const OmDebug& other);
    OmDebug& operator=(const OmDebug& other);
    ~OmDebug() override;

    static int default_thread_id() { return 0; }

    void set_defaults();
    // Opens (and empties) the file; when it cannot be opened the stream stays.
    void set_logfile(const std::string& name);
    std::string get_logfile() const;
    void set_thread_fn(ThreadFn fn);
    std::ostream& get_stream();

    static std::string strprintf(const char* format, ...) OM_PRINTF_FORMAT(1, 2);
    void jprintf(const char* format, ...) OM_PRINTF_FORMAT(2, 3);
    std::string get_current();
    void enter_function(const std::string& name, bool silent, bool nested_only);
    void leave_function();
    void display_profile();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    struct Impl;
    OmDebug* record_for_thread(bool create);
    void write_text(const std::string& text);

    std::unique_ptr<Impl> impl;
};

OmDebug* omdebug();

// Opens a frame for its lifetime. A scope that opened nothing (disabled or
// unnamed) closes nothing, so it never ends another scope's frame.
class OmDebugScope
{
public:
    explicit OmDebugScope(const char* name, bool silent = false, bool nested_only = false,
                          bool enabled = true);
    ~OmDebugScope();
    OmDebugScope(const OmDebugScope&) = delete;
    OmDebugScope& operator=(const OmDebugScope&) = delete;

private:
    bool m_opened = false;
};
