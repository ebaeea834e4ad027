// Decides when a job that depends on database changes and elapsed time is
// due: on any object change, on a structure change or on request, or when
// its timeout has passed. Safe to use from the GUI and database threads.
#pragma once

#include "LibComms/thread/ommutex.h"

#include <iosfwd>

class OmDatabase;

class OmUpdateChecker
{
public:
    enum E_Action : int { ActionOnUpdate = 0, ActionOnStructure = 1, ActionOnMark = 2 };

    OmUpdateChecker();
    OmUpdateChecker(const OmUpdateChecker& other);
    // Copies kind, database, timeout and mark; the target keeps its own time
    // of the last action and its own mutex.
    OmUpdateChecker& operator=(const OmUpdateChecker& other);
    virtual ~OmUpdateChecker();

    bool operator==(const OmUpdateChecker& other) const;
    bool operator!=(const OmUpdateChecker& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool full);

    int initialise(OmDatabase* db, E_Action action, long timeout);
    void set_timeout(int seconds);
    void mark_action();
    bool action_required() const;
    // Tests and records in one locked step, so a request made meanwhile from
    // another thread is never overwritten.
    bool do_action();

    long get_last_action() const { return m_lastAction; }
    long get_last_action_time() const { return m_lastActionTime; }

private:
    bool required_locked() const;

    long m_lastAction = -1;
    E_Action m_actionType = ActionOnUpdate;
    OmDatabase* m_database = nullptr;
    long m_timeout = 0;
    long m_lastActionTime = 0;
    mutable OmMutex m_mutex;
};
