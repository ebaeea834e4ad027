// Keeps a project's plan current while the user works: decides when a full
// recalculation with the automatic allocation is due, runs it on a copy of
// the project on the database's recalculation thread (or in place), and
// hands the finished plan back to the live project on the GUI thread. The
// two threads share only the waiting text, the finished copy and the
// running flag, each under its own mutex.
#pragma once

#include "LibComms/thread/ommutex.h"
#include "LibDatabase/db/engine/omupdatechecker.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class AvailTimeCache;
class OmDate;
class QTimer;
class Zizev;

class RecalculateMgr : public QObject
{
    Q_OBJECT

public:
    RecalculateMgr();
    ~RecalculateMgr() override;
    RecalculateMgr(const RecalculateMgr&) = delete;
    RecalculateMgr& operator=(const RecalculateMgr&) = delete;

    void set_defaults(bool full);
    int initialise(Zizev& project);
    void set_ririz_initialising(bool on);
    void force(bool avail, bool recalc, bool calendar, bool foreground, bool immediate);
    int recalculate_available(Zizev& project, const OmDate& start, const OmDate& end);
    bool needs_calendar();
    int schedule_recalculate(Zizev& project);
    int background_recalculate(Zizev& live);
    int load_background(Zizev& live);
    int get_state() const;
    int get_recalc_count() const { return m_recalcCount; }
    void set_recalculate_parent(Zizev* parent) { m_recalcParent = parent; }
    Zizev* get_recalculate_parent() const { return m_recalcParent; }
    bool is_parent_stopping() const;
    // Whether a finished copy waits to be loaded.
    bool has_background() const;
    // Whether a copy was handed over that the thread has not taken yet.
    bool has_waiting_text() const;
    // That copy's text, for checks; empty when none waits.
    std::string get_waiting_text() const;
    // Whether the waiting copy runs its scripts; false when none waits.
    bool background_runs_scripts() const;
    // Writes the copy for the thread in slices of about this many
    // microseconds, one per turn of the event loop, so that a large project
    // never holds the window up for the whole text; 0, the default, writes
    // it at once.
    void set_hand_over_slice(int microseconds) { m_sliceMicros = microseconds; }
    // Whether a copy for the thread is being written in slices, or the
    // turn after it, which works out the available time, is to come.
    bool hand_over_in_progress() const
    {
        return m_copying != nullptr || m_copyOf != nullptr || m_availOf != nullptr;
    }
    // Whether the last load took the phases' results from the copy, so the
    // pass that loaded it need not run them; reading clears it.
    bool take_adopted();
    // A pass was asked for at once and has not started yet.
    bool pass_requested() const { return m_immediate && !m_initialising && !m_planning; }
    // Runs the project's pass after an edit one part a turn of the event
    // loop, the first in `delayMs` (earlier if asked again so), and signals
    // parts_done once the pass has ended.
    void drive_parts(Zizev& project, int delayMs);
    // Parts finished at once by a caller that needed their values.
    void parts_finished() { emit parts_done(); }
    // The first part's delay when the window does not start the parts once
    // it has drawn the edit, and the wait while an open edit holds them.
    static constexpr int C_PartsFallbackMs = 250;
    // Loads the finished plan into the project in the next turn of the
    // event loop, and signals parts_done once it has.
    void drive_load(Zizev& project);
    static constexpr int C_PartsEditWaitMs = 200;
    // The least time between two of the window's own turns (a part, a
    // slice, a load): a timer of no delay runs before the timers already
    // due, so the next turn came before anything else could.
    static constexpr int C_TurnGapMs = 1;
    // The calendar share of the resources' available time, kept from one
    // allocation of this project to the next (used on one thread only).
    AvailTimeCache& get_avail_cache() { return *m_availCache; }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

signals:
    void refresh_signal();
    // A pass was asked for where none was due: the plan shown is stale from
    // now on, before any pass starts.
    void pass_asked();
    // The pass after an edit has ended in its parts.
    void parts_done();

private:
    // A copy of the live project waiting for the thread: its text, the
    // update stamp it was taken at, and whether its scripts may run (asked
    // on the GUI thread, where the user's trust of the file is known).
    struct Pending {
        std::string text;
        std::int64_t since = -1;
        bool scriptsAllowed = false;
        // The live project's count of passes that wrote unmarked values.
        std::uint64_t passes = 0;
    };
    // A recalculated copy waiting to be loaded, with the stamp of its text,
    // the stamp once it was read and initialised, and the live project's
    // pass count at the hand-over.
    struct Result {
        std::unique_ptr<Zizev> copy;
        std::int64_t since = -1;
        long read = -1;
        std::uint64_t passes = 0;
    };
    // Whether what the copy's phases worked out stands for the live project
    // as it is now (see Zizev::adopt_worked_out).
    bool may_adopt(const Zizev& live, const Result& result) const;
    // A copy being written a slice at a time, and what it was begun from:
    // once any of that moves, the text would hold two states of the project
    // and the copy begins again.
    struct Copying;
    int recalculate_in_place(Zizev& project);
    void free_spent();
    void leave_spent(Zizev& live, std::unique_ptr<Zizev> copy);
    int hand_over(Zizev& project);
    // A copy's record, its text not yet written.
    std::unique_ptr<Pending> new_pending(const Zizev& project);
    int begin_copy(Zizev& project);
    // Writes the next slice; the last one hands the text over.
    int copy_slice(Zizev& project);
    int finish_copy(Zizev& project, std::unique_ptr<Pending> pending);
    void copy_turn();
    void drop_copy();
    static int allocate_lookahead(Zizev& project);

    OmUpdateChecker m_needsAvail;
    OmUpdateChecker m_needsTimeslots;
    OmUpdateChecker m_needsRecalc;
    OmUpdateChecker m_needsCalendar;
    std::unique_ptr<Pending> m_recalcText;
    mutable OmMutex m_textMutex;
    std::unique_ptr<Result> m_background;
    // A loaded copy, left for the recalculation thread to free: freeing ten
    // thousand entries is work the window should not wait for.
    std::unique_ptr<Zizev> m_spent;
    mutable OmMutex m_backgroundMutex;
    bool m_isRecalculate = false;
    // A result dropped as stale with no newer copy waiting: the next pass
    // here hands over again at once (guarded by m_stateMutex). Marking the
    // time-slot checker instead would make the next copy's result look
    // stale too, and drop it, if the thread saw the mark first.
    bool m_dropped = false;
    mutable OmMutex m_stateMutex;
    bool m_foreground = false;
    bool m_immediate = false;
    // A full pass runs here: what it changes itself asks for no other.
    bool m_planning = false;
    bool m_initialising = false;
    // The unusable look-ahead last warned of, so it is told once.
    std::string m_badLookahead;
    std::int32_t m_recalcCount = 0;
    Zizev* m_recalcParent = nullptr;
    std::int64_t m_copyCounter = -1;
    // The length of the last text handed over, to make room for the next.
    std::size_t m_lastTextSize = 0;
    std::unique_ptr<AvailTimeCache> m_availCache;
    std::unique_ptr<Copying> m_copying;
    // A copy in slices asked for and begun in the next turn, with whether
    // the recalculate trigger runs first: the turn that asked (the
    // window's update) has work enough of its own.
    Zizev* m_copyOf = nullptr;
    bool m_copyTrigger = false;
    void make_slice_timer();
    bool m_adopted = false;
    int m_sliceMicros = 0;
    // One slice a turn of the event loop, on the thread of the live project.
    QTimer* m_sliceTimer = nullptr;
    // The parts of a pass after an edit, one a turn, and their project.
    void part_turn();
    QTimer* m_partTimer = nullptr;
    void load_turn();
    QTimer* m_loadTimer = nullptr;
    // The live project's available time after a copy handed over in slices.
    void avail_turn();
    QTimer* m_availTimer = nullptr;
    Zizev* m_availOf = nullptr;
    Zizev* m_partsOf = nullptr;
};

std::ostream& operator<<(std::ostream& os, const RecalculateMgr& mgr);
