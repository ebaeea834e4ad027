/*
 * Tells a caller when work that depends on a database is due: after an update, after a structure
 * change, or when marked by hand, and optionally after a timeout. initialise() sets the database
 * and the kind of trigger. action_required() just asks, while do_action() asks and, on yes,
 * records the work as done. Both share required_locked(), which expects m_mutex to be held
 * already.
 */
#include "omupdatechecker.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "omdatabase.h"

namespace
{
long checker_clock_seconds()
{
    return static_cast<long>(OmDateUtils::clock_microseconds() / 1000000);
}
} // namespace

OmUpdateChecker::OmUpdateChecker()
{
    set_defaults(true);
}

OmUpdateChecker::OmUpdateChecker(const OmUpdateChecker& other)
{
    set_defaults(true);
    *this = other;
}

OmUpdateChecker& OmUpdateChecker::operator=(const OmUpdateChecker& other)
{
    // The time of the last action is not copied; a new copy starts with 0 there.
    if (this != &other) {
        m_lastAction = other.m_lastAction;
        m_actionType = other.m_actionType;
        m_database = other.m_database;
        m_timeout = other.m_timeout;
    }
    return *this;
}

OmUpdateChecker::~OmUpdateChecker() = default;

bool OmUpdateChecker::operator==(const OmUpdateChecker& other) const
{
    return m_lastAction == other.m_lastAction && m_actionType == other.m_actionType &&
           m_database == other.m_database && m_timeout == other.m_timeout;
}

std::ostream& OmUpdateChecker::dump(std::ostream& os, int indent) const
{
    OmDump d("OmUpdateChecker", os, indent);
    d.add("m_lastAction", m_lastAction);
    d.add("m_actionType", static_cast<int>(m_actionType));
    d.add("m_timeout", m_timeout);
    return d.write();
}

void OmUpdateChecker::set_defaults(bool)
{
    m_lastAction = -1;
    m_actionType = ActionOnUpdate;
    m_database = nullptr;
    m_timeout = 0;
    m_lastActionTime = 0;
}

int OmUpdateChecker::initialise(OmDatabase* db, E_Action action, long timeout)
{
    // Below any counter from 0 up, so the first check after this is due even if the database has
    // not changed. For ActionOnMark a negative value itself means due.
    m_lastAction = -1;
    m_actionType = action;
    m_database = db;
    m_timeout = timeout;
    return OmErrC_ok;
}

void OmUpdateChecker::set_timeout(int seconds)
{
    m_timeout = seconds;
}

void OmUpdateChecker::mark_action()
{
    OmMutexLocker lock(m_mutex);
    // Also negative, so a marked checker is due; do_action() sets 0 to clear the mark.
    m_lastAction = -2;
}

bool OmUpdateChecker::required_locked() const
{
    if (m_database == nullptr) {
        return false;
    }
    // A timeout of 0 or less turns this off. With the last action at second 100 and a timeout of
    // 30, it is due from second 131.
    const bool timedOut = m_timeout > 0 && checker_clock_seconds() > m_lastActionTime + m_timeout;
    switch (m_actionType) {
    case ActionOnUpdate:
        return timedOut || m_database->get_last_db_update() > m_lastAction;
    case ActionOnStructure:
        return timedOut || m_database->get_last_structure_change() > m_lastAction;
    case ActionOnMark:
        return timedOut || m_lastAction < 0;
    default:
        return false;
    }
}

bool OmUpdateChecker::action_required() const
{
    OmMutexLocker lock(m_mutex);
    return required_locked();
}

bool OmUpdateChecker::do_action()
{
    OmMutexLocker lock(m_mutex);
    // Check and record happen under one lock, so two threads cannot both claim the same change. A
    // yes also proves that m_database is not null, which the calls below need.
    if (!required_locked()) {
        return false;
    }
    m_lastActionTime = checker_clock_seconds();
    switch (m_actionType) {
    case ActionOnUpdate:
        m_lastAction = m_database->get_last_db_update();
        break;
    case ActionOnStructure:
        m_lastAction = m_database->get_last_structure_change();
        break;
    case ActionOnMark:
        m_lastAction = 0;
        break;
    }
    return true;
}
