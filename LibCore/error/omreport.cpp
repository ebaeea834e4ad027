// The reporting functions: raise, propagate, inspect and finally handle.
#include "omerror.h"
#include "omerrorhooks.h"

#include <iostream>

namespace
{

int raise(int code, int severity, const std::string& location, const std::string& text)
{
    return omsysreport(code, severity, location, text);
}

} // namespace

std::string omlocation(const char* file, int line)
{
    std::string path = file ? file : "";
    const auto slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        path.erase(0, slash + 1);
    }
    return om_sprintf("%s:%d", path.c_str(), line);
}

// A value for which isomwarn does not hold passes through untouched. Otherwise the position is
// appended to the current record, and the result is the value that record holds now, not the
// argument.
int om_appended(int value, const char* file, int line)
{
    if (isomwarn(value)) {
        omsysinfo_append(omlocation(file, line));
        return omerrorvalue();
    }
    return value;
}

int omerrorvalue()
{
    return get_omerror()->get_value();
}

int omsysinfo_append(const std::string& location, const char* format, ...)
{
    std::string text;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        text = om_vsprintf(format, args);
        va_end(args);
    }
    // The line break goes in front of real text only, so a call that gives just a location, as
    // om_appended does, passes on an empty text.
    if (!text.empty()) {
        text.insert(0, "\n");
    }
    OmError* error = get_omerror();
    // With no error recorded there is nothing to extend: the text is dropped and the current value
    // is still returned.
    if (error->is_error()) {
        error->append_details(text, 0, location);
    }
    return omerrorvalue();
}

int omsysreport(int code, int severity, const std::string& location, const std::string& text)
{
    OmError* error = get_omerror();
    OmErrDetails record;
    error->populate_error(record, code, severity, text, 0, OmDate::C_Blank, location);
    return error->report(record);
}

// A macro because va_start has to run in the variadic function itself, with format as its last
// named parameter. The string is declared outside the do block so that it outlives it; the
// expansion is therefore more than one statement and cannot be the body of an if without braces.
#define OM_BUILD_TEXT(format, text)                                                                \
    std::string text;                                                                              \
    do {                                                                                           \
        va_list args_;                                                                             \
        va_start(args_, format);                                                                   \
        text = om_vsprintf(format, args_);                                                         \
        va_end(args_);                                                                             \
    } while (0)

int omfatal(int code, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    return raise(code, 4, location, text);
}

int omerror(int code, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    return raise(code, 3, location, text);
}

// The value from raise is dropped. The caller gets the result of handle_error, which tells how the
// handling went.
int omerror_and_handle(int code, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    raise(code, 3, location, text);
    return get_omerror()->handle_error(true, true);
}

int omwarning(int code, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    return raise(code, 2, location, text);
}

int omwarnuser(int code, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    // Fills a record of its own because omsysreport fixes the argument after the text at 0, and
    // this call needs 2.
    OmError* error = get_omerror();
    OmErrDetails record;
    error->populate_error(record, code, 1, text, 2, OmDate::C_Blank, location);
    return error->report(record);
}

int omreport_user(int code, int severity, const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    OmError* error = get_omerror();
    OmErrDetails record;
    error->populate_error(record, code, severity, text, OmErrAsp_Both, OmDate::C_Blank, location);
    return error->report(record);
}

void omlog(const std::string& location, const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    OmError* error = get_omerror();
    OmErrDetails record;
    error->populate_error(record, OmErrC_ok, 0, text, 0, OmDate::C_Blank, location);
    // The record goes to write_log and not to report, so logging takes a different path from
    // raising an error, even though the record is filled the same way.
    error->write_log(record);
}

namespace
{
// Set while an error is handled, its box on show included. A pass that looks
// for a pending error meanwhile (a timer runs while the box waits for the
// user) finds the handling under way; it would otherwise take the record on
// show for an error of its own and end the program.
thread_local bool t_handlingUnderWay = false;

// Sets the flag for one scope and puts back the value it found, not false. When handling starts
// again inside a dialog, the inner guard thus restores true and the outer handling still counts as
// under way. Copying is barred because each copy would restore the flag once more.
class HandlingUnderWay
{
public:
    HandlingUnderWay() : m_was(t_handlingUnderWay) { t_handlingUnderWay = true; }
    ~HandlingUnderWay() { t_handlingUnderWay = m_was; }
    HandlingUnderWay(const HandlingUnderWay&) = delete;
    HandlingUnderWay& operator=(const HandlingUnderWay&) = delete;

private:
    bool m_was;
};
} // namespace

// Returns the severity of the value passed in, or 0 with the records left alone when that severity
// is 0 or no record exists. It does not test the flag, so a nested call still handles its error.
int omhandle_error(int value, int severity)
{
    if (OmErrDetails::compute_severity(value) == 0) {
        return 0;
    }
    OmError* error = get_omerror();
    OmErrDetails* newest = error->error_details();
    if (newest == nullptr) {
        return 0;
    }
    const HandlingUnderWay handling;
    if (error->handle_error(false, true) != OmErrC_okHandled && error->get_errorui()) {
        // The record is fetched again, since handle_error has run in between and the earlier
        // pointer may no longer be the current one.
        if (OmErrDetails* r = error->error_details()) {
            // The dialog reads a copy, so errors raised or cleared while it is open cannot change
            // the text under it.
            const OmErrDetails copy(*r);
            const OmErrorHooks& hooks = om_error_hooks();
            if (hooks.error_dialog) {
                hooks.error_dialog(copy, severity);
            }
        }
    }
    // Comes after the dialog, which needs the record, and runs whether or not one was shown, so
    // the handled error is not found pending later.
    error->clear_all();
    return OmErrDetails::compute_severity(value);
}

int omusererror_handle(bool delayed)
{
    // Tested before is_error, because the record being handled would itself count as pending. The
    // flag is per thread, so handling on another thread does not stop this one.
    if (t_handlingUnderWay) {
        return OmErrC_okHandled;
    }
    const HandlingUnderWay handling;
    OmError* error = get_omerror();
    if (!error->is_error()) {
        return OmErrC_ok;
    }
    return delayed ? error->handle_error(false, true) : error->handle_error(true, false);
}

int omuserinfo_set(const char* format, ...)
{
    OM_BUILD_TEXT(format, text);
    // Written with the same 1 that omuserinfo_get reads with; omsysinfo_append and omsysinfo_get
    // use 0.
    get_omerror()->set_details(text, 1);
    return omerrorvalue();
}

std::string omuserinfo_get()
{
    return get_omerror()->get_details(1);
}

std::string omsysinfo_get()
{
    return get_omerror()->get_details(0);
}

std::string omerrorlocation_get()
{
    return get_omerror()->get_location();
}
