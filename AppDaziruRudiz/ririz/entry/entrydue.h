// The due part of a project entry: start-after and due dates, duration and
// completion (each as entered and as calculated, kept in the base entry's
// pairs), the totals over the children or the repeat's occurrences, and the
// automatic completion mode. Dates move along dependencies only in one
// direction (start-after later, due earlier), on a work list that visits
// no entry twice around a circle.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omprogress.h"

#include <iosfwd>
#include <string>

class OmDateSlot;
class RirizEntry;
class Zizev;

class EntryDue : public OmDBObjectChild<RirizEntry>
{
public:
    // The actions of the planning page on the day range it shows.
    enum E_StartEndType {
        E_SetStart = 0,
        E_SetDue = 1,
        E_SetBoth = 2,
        E_ClearBoth = 3,
        E_MoveForward = 4,
        E_MoveBackward = 5
    };
    // The automatic completion modes.
    enum E_AutoProgress { E_Manual = 0, E_TimeSpent = 1, E_TimeRange = 2 };

    EntryDue() { set_defaults(true); }
    EntryDue(const EntryDue& other) : OmDBObjectChild<RirizEntry>(other)
    {
        set_defaults(true);
        *this = other;
    }
    EntryDue& operator=(const EntryDue& other);
    ~EntryDue() override = default;

    bool operator==(const EntryDue& other) const
    {
        return m_totalDuration == other.m_totalDuration && m_autoProgress == other.m_autoProgress;
    }
    bool operator!=(const EntryDue& other) const { return !(*this == other); }

    void set_defaults(bool);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    // --- Accessors ------------------------------------------------------------
    const OmDate& get_startafter_orig() const;
    const OmDate& get_startafter_calc() const;
    int get_startafter_id() const;
    const OmDate& get_due_orig() const;
    const OmDate& get_due_calc() const;
    int get_due_id() const;
    OmDuration get_duration_orig() const;
    OmDuration get_duration_calc() const;
    OmDuration get_remaining_orig() const;
    OmDuration get_remaining_calc() const;
    // The work a date pushed through the entry moves on by: a leaf's own
    // remaining work, whatever the last pass counted of its occurrence (a
    // repeating leaf not yet started counts its occurrence done, which
    // depends on the very start-after being pushed); a summary's total.
    OmDuration get_push_remaining() const;
    double get_completion_orig() const;
    double get_completion_calc() const;
    OmDuration get_total_duration() const { return m_totalDuration.get_duration(); }
    OmDuration get_total_remaining() const { return m_totalDuration.get_remaining(); }
    double get_total_completion() const { return m_totalDuration.get_completion(); }
    int get_autoprogress() const { return m_autoProgress; }
    // The calculated remaining work of the entries this one (or, for a
    // summary entry, its leaves) waits for outside itself; zero when none.
    OmDuration get_depend_remaining(const Zizev& ririz) const;

    // --- Setters of entered values (a change marks the entry changed and,
    // but for the mode, drops its predictions) ----------------------------------
    void set_startafter_orig(const OmDate& date);
    void set_due_orig(const OmDate& date);
    void set_duration_orig(const OmDuration& duration);
    void set_completion_orig(double percent);
    void set_autoprogress(int mode);
    void set_startafter_calc(const OmDate& date);
    void set_due_calc(const OmDate& date);

    // --- Operations -------------------------------------------------------------
    int set_start_end(const OmDateSlot& slot, int type);
    OmDate upgrade_start_after(const OmDate& date, bool propagate, Zizev& ririz, int source);
    OmDate upgrade_due(const OmDate& date, bool propagate, Zizev& ririz, int source);
    int recalculate_push_down(const RirizEntry* parent, Zizev& ririz, int source);
    int recalculate_start_after();
    int recalculate_due();
    int recalculate_duration(bool recalc);
    int recalculate_autocompletion(bool recalc);

private:
    void changed(bool predictions);
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;
    // One upgrade on one entry, without propagation; true when it moved.
    static bool upgrade_one(RirizEntry& entry, const OmDate& date, int source, bool later);
    OmDate upgrade(const OmDate& date, bool propagate, Zizev& ririz, int source, bool later);

    OmProgress m_totalDuration;
    int m_autoProgress = 0;
};

std::ostream& operator<<(std::ostream& os, const EntryDue& due);
