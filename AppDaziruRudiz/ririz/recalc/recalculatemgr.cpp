#include "recalculatemgr.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/lookahead.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/availtimecache.h"
#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrquiet.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/omtextsink.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

namespace
{
// Serves a copy's text to the reader a piece at a time and ends it early
// once the owner stops, so closing the window does not wait for the whole
// project to be read.
class StoppableText final : public std::streambuf
{
public:
    StoppableText(std::string& text, std::function<bool()> stopped)
        : m_text(text), m_stopped(std::move(stopped))
    {
    }

protected:
    int_type underflow() override
    {
        if (m_next >= m_text.size() || m_stopped()) {
            return traits_type::eof();
        }
        char* begin = &m_text[m_next];
        const std::size_t n = std::min(C_Piece, m_text.size() - m_next);
        m_next += n;
        setg(begin, begin, begin + n);
        return traits_type::to_int_type(*begin);
    }

private:
    static constexpr std::size_t C_Piece = 64 * 1024;
    std::string& m_text;
    std::function<bool()> m_stopped;
    std::size_t m_next = 0;
};

// How often a copy being written looks again while an editor holds an
// object open.
constexpr int C_EditWaitMs = 200;
// How often a turn that would work on the project looks again while an
// undo reads it anew.
constexpr int C_RebuildWaitMs = 5;

} // namespace

struct RecalculateMgr::Copying {
    Copying(Zizev& live, std::unique_ptr<Pending> text)
        : project(live), pending(std::move(text)), sink(pending->text), out(&sink)
    {
    }
    Zizev& project;
    std::unique_ptr<Pending> pending;
    OmTextSink sink;
    std::ostream out;
    int next = -1;
    OmDate cutoff;
    long update = -1;
    long structure = -1;
    std::uint64_t passes = 0;
};

RecalculateMgr::RecalculateMgr() : m_availCache(std::make_unique<AvailTimeCache>())
{
    set_defaults(false);
}

RecalculateMgr::~RecalculateMgr() = default;

void RecalculateMgr::set_defaults(bool)
{
    m_needsAvail.set_defaults(true);
    m_needsTimeslots.set_defaults(true);
    m_needsRecalc.set_defaults(true);
    m_needsCalendar.set_defaults(true);
    m_availCache->clear();
    {
        OmMutexLocker lock(m_textMutex);
        m_recalcText.reset();
    }
    {
        OmMutexLocker lock(m_backgroundMutex);
        m_background.reset();
        m_spent.reset();
    }
    {
        OmMutexLocker lock(m_stateMutex);
        m_isRecalculate = false;
        m_dropped = false;
    }
    m_foreground = false;
    m_immediate = false;
    m_initialising = false;
    m_recalcCount = 0;
    m_recalcParent = nullptr;
    m_copyCounter = -1;
    m_lastTextSize = 0;
    m_adopted = false;
    drop_copy();
    m_availOf = nullptr;
    if (m_availTimer != nullptr) {
        m_availTimer->stop();
    }
}

int RecalculateMgr::initialise(Zizev& project)
{
    const RirizSettings& settings = project.get_settings();
    const auto period = [](int seconds) { return seconds > 0 ? seconds : -1L; };
    OM_PROPAGATE(m_needsAvail.initialise(&project, OmUpdateChecker::ActionOnMark, 600));
    OM_PROPAGATE(m_needsTimeslots.initialise(&project, OmUpdateChecker::ActionOnStructure,
                                             period(settings.get_active_recalc())));
    OM_PROPAGATE(m_needsRecalc.initialise(&project, OmUpdateChecker::ActionOnMark,
                                          period(settings.get_idle_recalc())));
    OM_PROPAGATE(m_needsCalendar.initialise(&project, OmUpdateChecker::ActionOnMark, -1));
    return OmErrC_ok;
}

void RecalculateMgr::set_ririz_initialising(bool on)
{
    m_initialising = on;
    m_needsTimeslots.mark_action();
}

void RecalculateMgr::force(bool avail, bool recalc, bool calendar, bool foreground, bool immediate)
{
    if (avail) {
        m_needsAvail.mark_action();
    }
    if (calendar) {
        m_needsCalendar.mark_action();
    }
    if (m_planning) {
        return;
    }
    const bool asked = recalc && !m_needsRecalc.action_required();
    if (recalc) {
        m_needsRecalc.mark_action();
    }
    if (asked) {
        Q_EMIT pass_asked();
    }
    m_foreground = m_foreground || foreground;
    m_immediate = m_immediate || immediate;
}

int RecalculateMgr::recalculate_available(Zizev& project, const OmDate& start, const OmDate& end)
{
    if (m_needsAvail.do_action()) {
        OM_PROPAGATE(project.allocate_times(start, end));
    }
    return OmErrC_ok;
}

bool RecalculateMgr::needs_calendar()
{
    return m_needsCalendar.do_action();
}

int RecalculateMgr::allocate_lookahead(Zizev& project)
{
    const OmDateSlot window = project.get_settings().get_lookahead_date(false);
    OM_PROPAGATE(project.allocate_times(window.m_start, window.m_end));
    return OmErrC_ok;
}

int RecalculateMgr::schedule_recalculate(Zizev& project)
{
    bool slotEvent = m_needsTimeslots.do_action();
    {
        OmMutexLocker lock(m_stateMutex);
        slotEvent = slotEvent || m_dropped;
        m_dropped = false;
    }
    if (!((slotEvent && m_needsRecalc.action_required()) || m_immediate)) {
        return OmErrC_ok;
    }
    const RirizSettings& settings = project.get_settings();
    // Nothing starts while the project initialises, and a word about the
    // look-ahead then would fail the load (a save's read-back above all):
    // the first pass after it tells.
    if (m_initialising) {
        return OmErrC_ok;
    }
    if (!plans_ahead(settings) && !settings.get_lookahead().empty() &&
        settings.get_lookahead() != m_badLookahead) {
        // Planned as if empty: told once, not on every update.
        m_badLookahead = settings.get_lookahead();
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The look-ahead \"%s\" is not a period ahead such as \"3 months\", "
                          "so the tasks are not planned. Correct it in the project's properties.",
                          m_badLookahead.c_str());
    }
    if (!plans_ahead(settings) || m_initialising) {
        return OmErrC_ok;
    }
    m_needsRecalc.do_action();
    if (!project.is_running() || m_foreground) {
        OM_PROPAGATE(recalculate_in_place(project));
    } else {
        OM_PROPAGATE(hand_over(project));
    }
    m_immediate = false;
    return OmErrC_ok;
}

int RecalculateMgr::recalculate_in_place(Zizev& project)
{
    // This pass is newer than any copy still being written.
    drop_copy();
    m_copyCounter = OmUpdateCounter::get_counter(false);
    OM_PROPAGATE(project.run_trigger_script(OmDBObject::C_RecalculateTrigger));
    {
        struct Planning {
            bool& on;
            explicit Planning(bool& flag) : on(flag) { on = true; }
            ~Planning() { on = false; }
        } planning(m_planning);
        OM_PROPAGATE(project.full_recalculate());
    }
    ++m_recalcCount;
    m_foreground = false;
    {
        OmMutexLocker lock(m_backgroundMutex);
        m_background.reset();
    }
    if (project.is_recalc_stopping()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(allocate_lookahead(project));
    return OmErrC_ok;
}

int RecalculateMgr::hand_over(Zizev& project)
{
    const bool slices = m_sliceMicros > 0;
    if (m_immediate && !slices) {
        OM_PROPAGATE(project.run_trigger_script(OmDBObject::C_RecalculateTrigger));
    }
    bool running = false;
    {
        OmMutexLocker lock(m_stateMutex);
        running = m_isRecalculate;
    }
    if (running && !m_immediate) {
        // The running pass sees the event at its end and drops its result.
        // Nothing was handed over, so the recalculation taken as started
        // above is still due: without the mark the plan would wait for the
        // idle period.
        m_needsTimeslots.mark_action();
        m_needsRecalc.mark_action();
        return OmErrC_ok;
    }
    if (slices) {
        drop_copy();
        m_copyOf = &project;
        m_copyTrigger = m_immediate;
        make_slice_timer();
        m_sliceTimer->start(C_TurnGapMs);
        return OmErrC_ok;
    }
    std::unique_ptr<Pending> pending = new_pending(project);
    {
        OmTextSink sink(pending->text);
        std::ostream text(&sink);
        OM_PROPAGATE(project.write(text, 0, false, std::string(), -1));
    }
    return finish_copy(project, std::move(pending));
}

std::unique_ptr<RecalculateMgr::Pending> RecalculateMgr::new_pending(const Zizev& project)
{
    m_copyCounter = OmUpdateCounter::get_counter(false);
    auto pending = std::make_unique<Pending>();
    pending->since = m_copyCounter;
    // The copy runs the live file's scripts only if the user lets that
    // file's scripts run; the worker cannot ask.
    pending->scriptsAllowed = OmDBNatives::may_run(&project);
    pending->passes = project.get_pass_writes();
    // Room for the last text and a little more, so the text is not moved
    // while it grows.
    pending->text.reserve(m_lastTextSize + m_lastTextSize / 8);
    return pending;
}

int RecalculateMgr::begin_copy(Zizev& project)
{
    drop_copy();
    m_copying = std::make_unique<Copying>(project, new_pending(project));
    m_copying->cutoff = OmDatabase::write_cutoff();
    m_copying->update = project.get_last_db_update();
    m_copying->structure = project.get_last_structure_change();
    m_copying->passes = project.get_pass_writes();
    make_slice_timer();
    return copy_slice(project);
}

void RecalculateMgr::make_slice_timer()
{
    if (m_sliceTimer == nullptr) {
        // Made on first use, on the live project's thread: a copy's own
        // manager, made on the recalculation thread, never slices.
        m_sliceTimer = new QTimer(this);
        m_sliceTimer->setSingleShot(true);
        connect(m_sliceTimer, &QTimer::timeout, this, &RecalculateMgr::copy_turn);
    }
}

int RecalculateMgr::copy_slice(Zizev& project)
{
    Copying& c = *m_copying;
    if (project.get_last_db_update() != c.update ||
        project.get_last_structure_change() != c.structure ||
        project.get_pass_writes() != c.passes) {
        // The records written so far may no longer be the project's.
        return begin_copy(project);
    }
    if (project.object_edited() || project.pass_in_parts()) {
        // An open edit changes its object in place before it is committed
        // or undone: the text waits for the one or the other. A pass in
        // parts holds some entries as worked out and some not yet; its end
        // begins the text again.
        m_sliceTimer->start(C_EditWaitMs);
        return OmErrC_ok;
    }
    if (project.rebuild_under_way()) {
        m_sliceTimer->start(C_RebuildWaitMs);
        return OmErrC_ok;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(m_sliceMicros);
    int written = 0;
    // The clock is read every few records: most take a few microseconds.
    const std::function<bool()> stop = [&] { return ++written % 8 == 0 && Clock::now() >= end; };
    int next = c.next;
    bool whole = false;
    const int r = project.write_part(c.out, c.next, c.cutoff, stop, next, whole);
    if (isomwarn(r)) {
        drop_copy();
        return r;
    }
    c.next = next;
    if (!whole) {
        m_sliceTimer->start(C_TurnGapMs);
        return OmErrC_ok;
    }
    std::unique_ptr<Pending> pending = std::move(c.pending);
    drop_copy();
    return finish_copy(project, std::move(pending));
}

int RecalculateMgr::finish_copy(Zizev& project, std::unique_ptr<Pending> pending)
{
    m_lastTextSize = pending->text.size();
    {
        OmMutexLocker lock(m_textMutex);
        m_recalcText = std::move(pending);
    }
    OM_PROPAGATE(project.signal_recalc_thread());
    if (m_sliceMicros > 0) {
        // A copy written in slices has had its turns: the available time,
        // worked out afresh when the pass moved what it is made of (the
        // first pass after a load), takes a turn of its own.
        m_availOf = &project;
        if (m_availTimer == nullptr) {
            m_availTimer = new QTimer(this);
            m_availTimer->setSingleShot(true);
            connect(m_availTimer, &QTimer::timeout, this, &RecalculateMgr::avail_turn);
        }
        m_availTimer->start(C_TurnGapMs);
        return OmErrC_ok;
    }
    OM_PROPAGATE(allocate_lookahead(project));
    return OmErrC_ok;
}

void RecalculateMgr::avail_turn()
{
    try {
        Zizev* project = m_availOf;
        m_availOf = nullptr;
        if (project == nullptr || project->is_stopping() || !project->is_loaded()) {
            return;
        }
        if (project->rebuild_under_way()) {
            m_availOf = project;
            m_availTimer->start(C_RebuildWaitMs);
            return;
        }
        omhandle_error(allocate_lookahead(*project), 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void RecalculateMgr::drive_parts(Zizev& project, int delayMs)
{
    m_partsOf = &project;
    if (m_partTimer == nullptr) {
        m_partTimer = new QTimer(this);
        m_partTimer->setSingleShot(true);
        connect(m_partTimer, &QTimer::timeout, this, &RecalculateMgr::part_turn);
    }
    delayMs = std::max(delayMs, C_TurnGapMs);
    if (!m_partTimer->isActive() || m_partTimer->remainingTime() > delayMs) {
        m_partTimer->start(delayMs);
    }
}

void RecalculateMgr::drive_load(Zizev& project)
{
    m_partsOf = &project;
    if (m_loadTimer == nullptr) {
        m_loadTimer = new QTimer(this);
        m_loadTimer->setSingleShot(true);
        connect(m_loadTimer, &QTimer::timeout, this, &RecalculateMgr::load_turn);
    }
    if (!m_loadTimer->isActive()) {
        m_loadTimer->start(C_TurnGapMs);
    }
}

void RecalculateMgr::load_turn()
{
    try {
        if (m_partsOf == nullptr || !has_background() || m_partsOf->is_stopping() ||
            !m_partsOf->is_loaded()) {
            return;
        }
        if (m_partsOf->rebuild_under_way()) {
            // The project shown is about to be read anew by an undo: its
            // plan loads into the project read.
            m_loadTimer->start(C_RebuildWaitMs);
            return;
        }
        const int loaded = m_recalcCount;
        const int r = m_partsOf->load_plan_turn();
        // A plan loaded without its phases' results has them worked out in
        // parts, whose end signals instead.
        if (m_recalcCount != loaded && !m_partsOf->pass_in_parts()) {
            emit parts_done();
        }
        omhandle_error(r, 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void RecalculateMgr::part_turn()
{
    try {
        if (m_partsOf == nullptr || !m_partsOf->pass_in_parts()) {
            return;
        }
        if (m_partsOf->rebuild_under_way()) {
            m_partTimer->start(C_RebuildWaitMs);
            return;
        }
        bool done = false;
        int waitMs = 0;
        const int r = m_partsOf->run_pass_part(done, waitMs);
        if (!done) {
            m_partTimer->start(std::max(waitMs, C_TurnGapMs));
        } else {
            emit parts_done();
        }
        omhandle_error(r, 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void RecalculateMgr::copy_turn()
{
    try {
        if (m_copyOf != nullptr) {
            Zizev& project = *m_copyOf;
            const bool trigger = m_copyTrigger;
            m_copyOf = nullptr;
            m_copyTrigger = false;
            if (project.is_stopping() || !project.is_running() || !project.is_loaded()) {
                return;
            }
            if (trigger) {
                const int r = project.run_trigger_script(OmDBObject::C_RecalculateTrigger);
                if (isomwarn(r)) {
                    omhandle_error(r, 2);
                    return;
                }
            }
            omhandle_error(begin_copy(project), 2);
            return;
        }
        if (m_copying == nullptr) {
            return;
        }
        Zizev& project = m_copying->project;
        if (project.is_stopping() || !project.is_running() || !project.is_loaded()) {
            drop_copy();
            return;
        }
        omhandle_error(copy_slice(project), 2);
    } catch (const OmErrDetails&) {
        drop_copy();
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void RecalculateMgr::drop_copy()
{
    m_copying.reset();
    m_copyOf = nullptr;
    m_copyTrigger = false;
    if (m_sliceTimer != nullptr) {
        m_sliceTimer->stop();
    }
}

int RecalculateMgr::background_recalculate(Zizev& live)
{
    // Before the pass counts as running: freeing is no reason to hold back
    // a hand-over.
    free_spent();
    {
        OmMutexLocker lock(m_stateMutex);
        m_isRecalculate = true;
    }
    // Clears the running flag on every way out.
    struct Finish {
        RecalculateMgr& mgr;
        ~Finish()
        {
            OmMutexLocker lock(mgr.m_stateMutex);
            mgr.m_isRecalculate = false;
        }
    } finish{*this};

    for (;;) {
        std::unique_ptr<Pending> pending;
        {
            OmMutexLocker lock(m_textMutex);
            pending = std::move(m_recalcText);
        }
        if (!pending) {
            return OmErrC_ok;
        }
        auto copy = std::make_unique<Zizev>();
        copy->set_background_copy(true);
        copy->set_recalculate_parent(&live);
        copy->set_scripts_off(!pending->scriptsAllowed);
        {
            const auto stopping = [&live] { return live.is_stopping(); };
            OmError& errors = *get_omerror();
            const int before = errors.record_count();
            int read = OmErrC_ok;
            {
                // A text cut short by the stop is no fault of the file: what
                // the reader says of it once the stop is asked is not shown.
                const OmErrQuiet quiet(stopping);
                StoppableText text(pending->text, stopping);
                std::istream in(&text);
                read = copy->read(in, false, true);
            }
            if (stopping()) {
                while (errors.record_count() > before) {
                    errors.clear_last_error();
                }
                return OmErrC_ok;
            }
            OM_PROPAGATE(read);
        }
        // The text's room goes now, before the pass that needs the most:
        // assigning an empty text would keep it.
        std::string().swap(pending->text);
        // Set again once read, in case reading reset the copy's defaults.
        copy->set_recalculate_parent(&live);
        copy->set_scripts_off(!pending->scriptsAllowed);
        if (live.is_stopping()) {
            return OmErrC_ok;
        }
        OM_PROPAGATE(copy->initialise(true));
        if (live.is_stopping()) {
            return OmErrC_ok;
        }
        const long read = OmUpdateCounter::get_counter(false);
        copy->force_recalculate(true, true, true, true);
        OM_PROPAGATE(copy->recalculate(OmDatabase::E_RecalcChanges));
        // The copy allocates no more: its kept days would only wait with it.
        copy->get_recalcmgr().get_avail_cache().clear();
        if (live.is_stopping()) {
            // The stop may have cut the pass short: such a copy is no plan,
            // and loading it later would wipe the live predictions.
            return OmErrC_ok;
        }
        // The order the live project shows, worked out here over the plan as
        // its own pass would, so that loading it needs no phases there.
        OM_PROPAGATE(copy->calc_display_order());
        bool newer = false;
        {
            OmMutexLocker lock(m_textMutex);
            newer = m_recalcText != nullptr;
        }
        const bool slotEvent = m_needsTimeslots.do_action();
        if (!newer && !slotEvent) {
            auto result = std::make_unique<Result>();
            result->copy = std::move(copy);
            result->since = pending->since;
            result->read = read;
            result->passes = pending->passes;
            OmMutexLocker lock(m_backgroundMutex);
            m_background = std::move(result);
        } else if (!newer) {
            // A dropped result leaves the live project without its plan: the
            // next pass there hands a copy over again. A newer copy waiting
            // is that pass already.
            m_needsRecalc.mark_action();
            OmMutexLocker lock(m_stateMutex);
            m_dropped = true;
        }
        live.signal_recalc_complete();
        if (live.is_stopping()) {
            return OmErrC_ok;
        }
    }
}

bool RecalculateMgr::has_background() const
{
    OmMutexLocker lock(m_backgroundMutex);
    return m_background != nullptr;
}

bool RecalculateMgr::background_runs_scripts() const
{
    OmMutexLocker lock(m_backgroundMutex);
    return m_background != nullptr && !m_background->copy->scripts_off();
}

int RecalculateMgr::load_background(Zizev& live)
{
    for (;;) {
        if (isomwarn(live.get_status())) {
            return live.get_status();
        }
        std::unique_ptr<Result> result;
        {
            OmMutexLocker lock(m_backgroundMutex);
            result = std::move(m_background);
        }
        if (!result) {
            return OmErrC_ok;
        }
        live.edit_checker().clear_error(-1);
        bool edited = false;
        const bool adopted =
            may_adopt(live, *result) && live.adopt_worked_out(*result->copy, result->read);
        for (int i = 0; i < live.get_nentries() && !adopted; ++i) {
            if (RirizEntry* entry = live.get_entry_index(i)) {
                // The stamp the copy's own text was taken at: an entry
                // edited after that keeps its live predictions.
                // The copy is freed next: its plans are moved, not copied.
                OM_PROPAGATE(entry->take_predicted(*result->copy, result->since, &edited));
            }
        }
        m_adopted = adopted;
        if (edited) {
            // Those entries are left unplanned or planned as they were, and
            // the edit's own request was spent on this copy: another pass
            // starts at the next update instead of after the idle period.
            m_needsTimeslots.mark_action();
            m_needsRecalc.mark_action();
        }
        OM_PROPAGATE(live.edit_checker().upload(result->copy->get_checker()));
        leave_spent(live, std::move(result->copy));
        result.reset();
        ++m_recalcCount;
        m_needsCalendar.mark_action();
        OM_PROPAGATE(allocate_lookahead(live));
    }
}

bool RecalculateMgr::may_adopt(const Zizev& live, const Result& result) const
{
    const Zizev& copy = *result.copy;
    // Nothing here changed since the copy's text was taken, and no pass here
    // wrote unmarked values since.
    if (live.get_last_db_update() > result.since ||
        live.get_last_structure_change() > result.since ||
        live.get_pass_writes() != result.passes || live.get_current_session() != nullptr ||
        !(live.get_settings() == copy.get_settings())) {
        return false;
    }
    // The clock as the copy's last phases saw it: values that follow it turn
    // on whole minutes, and a test of "before now" turns one second after
    // a minute begins.
    const std::int64_t begun = copy.get_phases_begun();
    const std::int64_t ended = copy.get_phases_ended();
    const std::int64_t now = OmDateUtils::now().get_time_t();
    if (begun < 0 || ended < begun) {
        return false;
    }
    if (begun == now && ended == now) {
        return true;
    }
    return begun / 60 == now / 60 && ended / 60 == now / 60 && begun % 60 != 0;
}

bool RecalculateMgr::take_adopted()
{
    const bool adopted = m_adopted;
    m_adopted = false;
    return adopted;
}

void RecalculateMgr::free_spent()
{
    std::unique_ptr<Zizev> spent;
    {
        OmMutexLocker lock(m_backgroundMutex);
        spent = std::move(m_spent);
    }
    // Freed outside the lock, so the GUI thread never waits for it.
    spent.reset();
}

void RecalculateMgr::leave_spent(Zizev& live, std::unique_ptr<Zizev> copy)
{
    if (!live.is_running()) {
        // No thread to hand it to: freed here, as before.
        return;
    }
    std::unique_ptr<Zizev> older;
    {
        OmMutexLocker lock(m_backgroundMutex);
        older = std::move(m_spent);
        m_spent = std::move(copy);
    }
    // The thread frees it when it next wakes (for the next copy, or at the
    // latest after its wait), not now: woken here, it would take turns with
    // the rest of the pass that loads the result, on a single core above all.
}

int RecalculateMgr::get_state() const
{
    OmMutexLocker lock(m_stateMutex);
    if (m_isRecalculate) {
        return 2;
    }
    return m_needsRecalc.action_required() ? 1 : 0;
}

bool RecalculateMgr::has_waiting_text() const
{
    OmMutexLocker lock(m_textMutex);
    return m_recalcText != nullptr;
}

std::string RecalculateMgr::get_waiting_text() const
{
    OmMutexLocker lock(m_textMutex);
    return m_recalcText != nullptr ? m_recalcText->text : std::string();
}

bool RecalculateMgr::is_parent_stopping() const
{
    return m_recalcParent != nullptr && m_recalcParent->is_stopping();
}

std::ostream& RecalculateMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("RecalculateMgr", os, indent);
    d.write_heading("m_needsAvail");
    m_needsAvail.dump(os, indent + 1);
    d.write_heading("m_needsTimeslots");
    m_needsTimeslots.dump(os, indent + 1);
    d.write_heading("m_needsCalendar");
    m_needsCalendar.dump(os, indent + 1);
    {
        OmMutexLocker lock(m_stateMutex);
        d.add("m_isRecalculate", m_isRecalculate);
    }
    d.add("m_foreground", m_foreground);
    d.add("m_immediate", m_immediate);
    d.add("m_initialising", m_initialising);
    d.add("m_recalcCount", m_recalcCount);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const RecalculateMgr& mgr)
{
    return mgr.dump(os, 0);
}
