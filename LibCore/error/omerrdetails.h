// One error record: code, severity, the technical and the user text, time,
// the trail of locations it passed and extra facts. Thrown by value for
// errors of severity 3.
#pragma once

#include "LibDate/date/omdate.h"

#include <iosfwd>
#include <string>
#include <vector>

enum OmErrSeverity {
    OmErrSev_Log = 0,
    OmErrSev_UserWarning = 1,
    OmErrSev_Warning = 2,
    OmErrSev_Error = 3,
    OmErrSev_Fatal = 4,
    OmErrSev_All = 5
};

enum OmErrAspect { OmErrAsp_System = 0, OmErrAsp_User = 1, OmErrAsp_Both = 2 };

enum OmErrActions { OmErrAct_Abort = 0, OmErrAct_Throw = 1, OmErrAct_Return = 2 };

class OmErrDetails
{
public:
    OmErrDetails();
    OmErrDetails(const OmErrDetails& other);
    OmErrDetails& operator=(const OmErrDetails& other);
    virtual ~OmErrDetails();

    bool operator==(const OmErrDetails& other) const;
    bool operator!=(const OmErrDetails& other) const { return !(*this == other); }
    OmErrDetails& operator+=(const OmErrDetails& other);

    void set_defaults();

    int get_code() const { return m_code; }
    void set_code(int code) { m_code = code; }
    int get_severity() const { return m_severity; }
    void set_severity(int severity) { m_severity = severity; }
    const OmDate& get_time() const { return m_time; }
    void set_time(const OmDate& time) { m_time = time; }
    const std::string& get_location() const { return m_location; }
    void set_location(const std::string& location) { m_location = location; }
    const std::string& get_extra() const { return m_extra; }
    // The user has seen the record's text already where it arose (a fault
    // in the command line, printed under its usage): the error stream does
    // not write it again. Not part of the record's identity.
    bool is_told() const { return m_told; }
    void set_told(bool told) { m_told = told; }

    int get_value() const { return compute_combination(m_code, m_severity); }

    static int compute_severity(int value);
    static int compute_code(int value);
    static int compute_combination(int code, int severity) { return severity * 100000 + code; }

    const std::string& get_details(int aspect) const;
    void set_details(const std::string& text, int aspect);
    void append_details(const std::string& text, int aspect);
    void append_location(const std::string& text);
    void append_extra(const std::string& name, const std::string& value);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static const std::string C_EmptyString;

private:
    std::vector<std::string> m_details;
    int m_code = 0;
    int m_severity = 0;
    OmDate m_time;
    std::string m_location;
    std::string m_extra;
    bool m_told = false;
};

std::ostream& operator<<(std::ostream& os, const OmErrDetails& record);

// A negative value asks about the newest record of the error object.
bool om_current_severity_above(int severity);

// True for a warning or worse (severity 1 to 4).
inline bool isomwarn(int value)
{
    return value < 0 ? om_current_severity_above(0) : (value >= 100000 && value <= 499999);
}

// True for an error or worse (severity 3 or 4).
inline bool isomerr(int value)
{
    return value < 0 ? om_current_severity_above(2) : (value >= 300000 && value <= 499999);
}
