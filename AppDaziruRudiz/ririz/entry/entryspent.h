// The spent-time part of a project entry: the work sessions (slots worked,
// each with the resource who worked), the running session, the date the
// spent time was closed off and the total spent over the entry and its
// children. Every change to the sessions marks the entry changed, so each
// booking reaches the journal, the undo step and the next save.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetentry.h"

#include <iosfwd>
#include <string>

class OmCalendar;
class RirizEntry;

class EntrySpent : public OmDBObjectChild<RirizEntry>
{
public:
    EntrySpent();
    EntrySpent(const EntrySpent& other);
    EntrySpent& operator=(const EntrySpent& other);
    ~EntrySpent() override;

    // The running session is not compared.
    bool operator==(const EntrySpent& other) const;
    bool operator!=(const EntrySpent& other) const { return !(*this == other); }

    void set_defaults(bool);
    // Every field as set_defaults leaves it.
    bool is_blank() const;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    const OmDateSet& get_session() const { return m_session; }
    const OmDateSetEntry& get_current_session() const { return m_currentSession; }
    const OmDuration& get_time_spent() const { return m_timeSpent; }
    const OmDate& get_closed() const { return m_closed; }

    // The sessions for editing; the entry counts as changed (a caller that
    // only reads uses get_session).
    OmDateSet& edit_session();
    void set_closed(const OmDate& date);

    int start_session(int resource);
    int stop_session();
    int update_session();
    int add_session(const OmDate& date, const OmDuration& duration, int resource);
    int recalculate_spent(bool recalc);
    // The spent total of the entry with these sessions of its own.
    static OmDuration worked_total(const RirizEntry& entry, const OmDateSet& sessions);
    int detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const;
    int remove_fixed(OmDateSet& free_time, int resource) const;

private:
    // Books the running session up to now; false when none runs.
    bool extend_session();
    void changed();
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;

    OmDateSet m_session;
    OmDateSetEntry m_currentSession;
    OmDuration m_timeSpent;
    OmDate m_closed;
};

std::ostream& operator<<(std::ostream& os, const EntrySpent& spent);
