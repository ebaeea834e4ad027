/*
 * Writes the user text of each record to a stream fixed at construction. It returns the record's
 * value, so the error object carries on with other handlers and its own action.
 */
#include "omerrhandlerstream.h"
#include "omerror.h"

#include "LibCore/omdump.h"

#include <ostream>

OmErrHandlerStream::OmErrHandlerStream(std::ostream& os, bool immediate, bool intermediate,
                                       bool delayed, bool manage_deletion)
    : OmErrHandler(immediate, intermediate, delayed, manage_deletion), m_stream(os)
{
}

OmErrHandlerStream& OmErrHandlerStream::operator=(const OmErrHandlerStream& other)
{
    // A reference member cannot be rebound, so the target keeps its own stream and takes just the
    // flags.
    OmErrHandler::operator=(other);
    return *this;
}

void OmErrHandlerStream::set_defaults(bool all)
{
    if (all) {
        OmErrHandler::set_defaults(true);
    }
}

int OmErrHandlerStream::handle(const OmErrDetails& record)
{
    // Skips text the user has already read, yet returns the same value as a normal print.
    if (record.is_told()) {
        return record.get_value();
    }
    m_stream << record.get_details(1) << '\n' << std::flush;
    return record.get_value();
}

std::ostream& OmErrHandlerStream::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrHandlerStream", os, indent);
    d.write_heading("Base Class");
    OmErrHandler::dump(os, indent + 1);
    return os;
}
