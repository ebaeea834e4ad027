/*
 * Accepts one kind of report, severity 1 with the invalid-parameter code, and answers any other
 * with the record's own value. For an accepted report, handle raises the count, keeps the message
 * if it is the first, adds the usage text to the user information and prints to the stream if
 * there is one. The getters give that tally to whoever registered the handler.
 */
#include "omparamerrhandler.h"
#include "omparam.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

OmParamErrHandler::OmParamErrHandler(const std::string& usage, std::ostream* os, bool immediate,
                                     bool intermediate, bool delayed, bool manage_deletion)
    : OmErrHandler(immediate, intermediate, delayed, manage_deletion), m_stream(os), m_usage(usage)
{
    set_defaults(false);
}

OmParamErrHandler::OmParamErrHandler(const OmParamErrHandler& other) : OmErrHandler(other)
{
    *this = other;
}

OmParamErrHandler& OmParamErrHandler::operator=(const OmParamErrHandler& other)
{
    // The stream and usage are taken over, but not the count, first message or user information: a
    // new copy starts at zero, and a handler assigned to keeps its own tally.
    OmErrHandler::operator=(other);
    m_stream = other.m_stream;
    m_usage = other.m_usage;
    return *this;
}

OmParamErrHandler::~OmParamErrHandler() = default;

bool OmParamErrHandler::operator==(const OmParamErrHandler& other) const
{
    return OmErrHandler::operator==(other) && m_stream == other.m_stream &&
           m_usage == other.m_usage;
}

void OmParamErrHandler::set_defaults(bool all)
{
    if (all) {
        OmErrHandler::set_defaults(true);
    }
}

std::ostream& OmParamErrHandler::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamErrHandler", os, indent);
    d.add_entry("m_usage", m_usage);
    d.write_heading("Base Class");
    OmErrHandler::dump(os, indent + 1);
    return os;
}

int OmParamErrHandler::handle(const OmErrDetails& record)
{
    if (record.get_severity() != 1 || record.get_code() != OmParam::OmErrC_ParamInvalid) {
        return record.get_value();
    }
    ++m_handled;
    if (m_handled == 1) {
        m_firstMessage = record.get_details(1);
    }
    // Kept here rather than on the record, which the error object drops
    // once it is reported handled.
    m_userInfo += "\n\n" + m_usage;
    // Without a stream the fault is still counted and answered as handled, just not printed.
    if (m_stream != nullptr) {
        *m_stream << "Error: " << record.get_details(1) << std::flush;
    }
    return OmErrC_okHandled;
}
