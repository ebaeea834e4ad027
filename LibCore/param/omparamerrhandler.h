// Error handler registered while the parameters are parsed: turns a fault in
// what the user typed into "Error: " and the message on the parse stream,
// and remembers it so that the parse can fail with the usage text.
#pragma once

#include "LibCore/error/omerrhandler.h"

#include <iosfwd>
#include <string>

class OmParamErrHandler : public OmErrHandler
{
public:
    OmParamErrHandler(const std::string& usage, std::ostream* os, bool immediate, bool intermediate,
                      bool delayed, bool manage_deletion);
    OmParamErrHandler(const OmParamErrHandler& other);
    OmParamErrHandler& operator=(const OmParamErrHandler& other);
    ~OmParamErrHandler() override;

    bool operator==(const OmParamErrHandler& other) const;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int handle(const OmErrDetails& record) override;

    // What was handled: the count, the first message and the user
    // information built up (two line feeds and the usage per warning).
    int handled_count() const { return m_handled; }
    const std::string& first_message() const { return m_firstMessage; }
    const std::string& user_info() const { return m_userInfo; }

private:
    std::ostream* m_stream = nullptr;
    std::string m_usage;
    int m_handled = 0;
    std::string m_firstMessage;
    std::string m_userInfo;
};
