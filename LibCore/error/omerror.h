// The process-wide error object and the reporting functions through which
// every subsystem raises, propagates and finally handles errors.
//
// Propagation idiom:
//     int v = operation();
//     if (isomwarn(v)) { omsysinfo_append(OMLOC); return omerrorvalue(); }
// or OM_PROPAGATE(operation()); errors of severity 3 are also thrown as
// OmErrDetails, and a frame that catches one appends its location and
// throws the newest record on (OM_RETHROW).
#pragma once

#include "LibCore/omsingleton.h"
#include "LibCore/textstr/format.h"
#include "omerrcode.h"
#include "omerrdetails.h"
#include "omerrorcodes.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

class OmErrHandler;

class OmError : public OmSingleton<OmError>
{
public:
    OmError();
    OmError(const std::string& program, const std::string& release, const std::string& vendor);
    OmError(const OmError& other);
    OmError& operator=(const OmError& other);
    ~OmError() override;

    bool operator==(const OmError& other) const;

    void set_defaults();
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Settings; a severity of 5 sets all five.
    void set_stream(std::ostream* os, int severity);
    void set_action(int action, int severity);
    int get_action(int severity) const;
    void set_program(const std::string& program, const std::string& release);
    void set_vendor(const std::string& vendor);
    void set_deftime(const OmDate& time);
    void set_default_message(const std::string& text, int aspect);
    const std::string& get_default_message(int aspect) const;
    void set_errorui(bool on);
    bool get_errorui() const;
    const std::string& get_program() const;

    // The newest record of the calling thread.
    bool is_error() const;
    int get_value() const;
    int get_code() const;
    void set_code(int code);
    int get_severity() const;
    std::string get_details(int aspect) const;
    std::string get_location() const;
    OmErrDetails* error_details() const;
    int record_count() const;

    OmErrDetails& populate_error(OmErrDetails& record, int code, int severity,
                                 const std::string& text, int aspect, const OmDate& time,
                                 const std::string& location) const;
    int report(const OmErrDetails& record);
    int activate();
    int perform_action();
    int write_stream(const OmErrDetails& record);
    void write_log(const OmErrDetails& record);
    int handle_error(bool immediate, bool delayed);
    void append_details(const std::string& text, int aspect, const std::string& location);
    void set_details(const std::string& text, int aspect);
    void clear_last_error();
    void clear_all();
    bool handle_last_warning(int value);
    bool handle_last_error(int value);

    int add_handler(OmErrHandler* handler);
    int remove_handler(OmErrHandler* handler);
    int handler_count() const;

    // The code registry.
    int allocate_code(const std::string& name, const std::string& description);
    const OmErrCode& get_code(int number) const;
    int code_count() const;
    std::recursive_mutex& registry_mutex() const;
    long registry_generation() const { return m_generation.load(); }

    friend std::ostream& operator<<(std::ostream& os, const OmError& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    // Changes whenever the code registry is emptied; unique across error
    // objects, so a number kept for one is never taken for another's.
    std::atomic<long> m_generation{0};
};

std::ostream& operator<<(std::ostream& os, const OmError& error);

OmError* get_omerror();

std::string omlocation(const char* file, int line);
#define OMLOC omlocation(__FILE__, __LINE__)

int omerrorvalue();
int omsysinfo_append(const std::string& location, const char* format = nullptr, ...)
    OM_PRINTF_FORMAT(2, 3);
int omsysreport(int code, int severity, const std::string& location, const std::string& text);

int omfatal(int code, const std::string& location, const char* format, ...) OM_PRINTF_FORMAT(3, 4);
int omerror(int code, const std::string& location, const char* format, ...) OM_PRINTF_FORMAT(3, 4);
int omerror_and_handle(int code, const std::string& location, const char* format, ...)
    OM_PRINTF_FORMAT(3, 4);
int omwarning(int code, const std::string& location, const char* format, ...)
    OM_PRINTF_FORMAT(3, 4);
int omwarnuser(int code, const std::string& location, const char* format, ...)
    OM_PRINTF_FORMAT(3, 4);
// Raises at the given severity with the text as both the system and the
// user text, set before the record is reported: an error is thrown as it is
// raised, too early for omuserinfo_set. For failures a user meets (a file,
// a disk, a value typed or read), which must not read as a program error.
int omreport_user(int code, int severity, const std::string& location, const char* format, ...)
    OM_PRINTF_FORMAT(4, 5);
void omlog(const std::string& location, const char* format, ...) OM_PRINTF_FORMAT(2, 3);

int omhandle_error(int value, int severity);
int omusererror_handle(bool delayed);
int omuserinfo_set(const char* format, ...) OM_PRINTF_FORMAT(1, 2);
std::string omuserinfo_get();
std::string omsysinfo_get();
std::string omerrorlocation_get();

// Returns the current error value from the enclosing function when the
// expression's value is a warning or worse, with this frame's location added.
#define OM_PROPAGATE(expr)                                                                         \
    do {                                                                                           \
        const int om_value_ = (expr);                                                              \
        if (isomwarn(om_value_)) {                                                                 \
            omsysinfo_append(OMLOC);                                                               \
            return omerrorvalue();                                                                 \
        }                                                                                          \
    } while (0)

// The value, with the caller's location added to the current error when it
// is a warning or worse: passes a callee's failure on as a value.
int om_appended(int value, const char* file, int line);
#define OM_APPENDED(expr) om_appended((expr), __FILE__, __LINE__)

// In a catch block for OmErrDetails: adds this frame's location and throws
// the newest record on.
#define OM_RETHROW()                                                                               \
    do {                                                                                           \
        omsysinfo_append(OMLOC);                                                                   \
        OmErrDetails* om_rec_ = get_omerror()->error_details();                                    \
        if (om_rec_ != nullptr) {                                                                  \
            throw OmErrDetails(*om_rec_);                                                          \
        }                                                                                          \
        throw;                                                                                     \
    } while (0)
