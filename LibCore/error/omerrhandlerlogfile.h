// Handler that keeps the error log: trims it to its last 100 lines at the
// first record of a run, then appends every record but user warnings.
#pragma once

#include "omerrhandler.h"

#include <string>

class OmErrHandlerLogfile : public OmErrHandler
{
public:
    OmErrHandlerLogfile() = default;
    OmErrHandlerLogfile(const std::string& log_name, bool immediate, bool intermediate,
                        bool delayed, bool manage_deletion);
    OmErrHandlerLogfile(const OmErrHandlerLogfile& other);
    OmErrHandlerLogfile& operator=(const OmErrHandlerLogfile& other);

    bool operator==(const OmErrHandlerLogfile& other) const;

    void set_defaults(bool all);
    void set_logname(const std::string& name) { m_logName = name; }
    const std::string& get_logname() const { return m_logName; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    int handle(const OmErrDetails& record) override;
    int log(const OmErrDetails& record) override;

    static const int C_KeepLines = 100;

private:
    void trim();

    std::string m_logName;
    bool m_firstEntry = true;
};
