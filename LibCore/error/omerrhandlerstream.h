// Handler that prints each record's user text on a stream (standard error at
// start-up).
#pragma once

#include "omerrhandler.h"

#include <iosfwd>

class OmErrHandlerStream : public OmErrHandler
{
public:
    OmErrHandlerStream(std::ostream& os, bool immediate, bool intermediate, bool delayed,
                       bool manage_deletion);
    OmErrHandlerStream(const OmErrHandlerStream& other) = default;
    OmErrHandlerStream& operator=(const OmErrHandlerStream& other);

    // Compares the flags alone; handlers on different streams can be equal.
    bool operator==(const OmErrHandlerStream& other) const
    {
        return OmErrHandler::operator==(other);
    }

    void set_defaults(bool all);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int handle(const OmErrDetails& record) override;

private:
    // Held by reference and not owned: the stream must outlive the handler. This member is also
    // why the assignment operator is written by hand.
    std::ostream& m_stream;
};
