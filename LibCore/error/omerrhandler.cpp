/*
 * Supplies the base behaviour of error handlers and the guard that registers one for a scope. The
 * trigger flags say at which stage the error object calls handle. The defaults of handle and log
 * do no work, so a derived class overrides what it needs.
 */
#include "omerrhandler.h"
#include "omerror.h"

#include "LibCore/omdump.h"

#include <ostream>

OmErrHandler::OmErrHandler(bool immediate, bool intermediate, bool delayed, bool manage_deletion)
{
    // Run first because it resets the four flags assigned below; it also leaves the handler
    // enabled.
    set_defaults(true);
    m_triggerImmediate = immediate;
    m_triggerIntermediate = intermediate;
    m_triggerDelayed = delayed;
    m_manageDeletion = manage_deletion;
}

bool OmErrHandler::operator==(const OmErrHandler& other) const
{
    return m_enabled == other.m_enabled && m_triggerImmediate == other.m_triggerImmediate &&
           m_triggerIntermediate == other.m_triggerIntermediate &&
           m_triggerDelayed == other.m_triggerDelayed && m_manageDeletion == other.m_manageDeletion;
}

void OmErrHandler::set_defaults(bool)
{
    m_enabled = true;
    m_triggerImmediate = false;
    m_triggerIntermediate = false;
    m_triggerDelayed = true;
    m_manageDeletion = true;
}

std::ostream& OmErrHandler::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrHandler", os, indent);
    d.add("m_enabled", m_enabled);
    d.add("m_triggerImmediate", m_triggerImmediate);
    d.add("m_triggerIntermediate", m_triggerIntermediate);
    d.add("m_triggerDelayed", m_triggerDelayed);
    d.add("m_manageDeletion", m_manageDeletion);
    return os;
}

int OmErrHandler::handle(const OmErrDetails& record)
{
    // Returning the record's own value tells the error object to go on to the next handler.
    return record.get_value();
}

int OmErrHandler::log(const OmErrDetails&)
{
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmErrHandler& handler)
{
    return handler.dump(os, 0);
}

OmErrHandlerPtr::OmErrHandlerPtr(OmErrHandler* handler) : m_handler(handler)
{
    get_omerror()->add_handler(handler);
}

OmErrHandlerPtr::~OmErrHandlerPtr()
{
    try {
        // remove_handler also deletes a handler whose deletion is managed, so a pointer taken from
        // get() may dangle after this. Exceptions are caught because none may leave a destructor.
        get_omerror()->remove_handler(m_handler);
    } catch (...) {
    }
}
