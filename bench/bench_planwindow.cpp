// What a user of the planner window feels while the plan is worked out in
// the background: the start-up to the first painted window, the longest
// time the window does not answer while a background pass runs (the
// hand-over and the loading of the result included), and how long closing
// waits for a running pass to stop. Projects are generated, with a year's
// look-ahead and 10 resources; sizes are counts of open tasks.
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "benchdatedproject.h"
#include "benchplanwindow.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The GUI thread's processor time: on a loaded machine a gap between two
// turns also holds other programs' turns, which this does not count.
double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The project of `tasks` open tasks and 50 people, as the recalculation
// benchmark's.
const std::string& people_file(int tasks)
{
    return planner_file("window50", tasks, {}, 50);
}

// One saved project per size, made once.
const std::string& project_file(int tasks)
{
    return planner_file("window", tasks, [tasks](GeneratedProject& g) {
        if (tasks == 0) {
            // A new project: one resource, the user, and nothing else.
            g.project = std::make_unique<Zizev>();
            g.project->load("", false, "", false, false, false);
            auto* user = new Resource;
            user->set_username("ann");
            g.project->add_object(user, g.project.get(), ZaZorad::C_ResourceTag, "", -1, "", -1);
        }
    });
}

// Notes the first time a planner window paints with its project loaded.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 at = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (at < 0 && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* w = widget != nullptr ? qobject_cast<RirizMainQt*>(widget->window()) : nullptr;
            if (w != nullptr && w->get_ririz().is_loaded() && w->get_ririz().get_nentries() > 0) {
                at = m_clock.nsecsElapsed();
            }
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

// From the call that opens the window to its first paint with the project
// in it (a new project has no entries: there, to the window ready and
// grabbed).
void bm_startup(benchmark::State& state)
{
    const std::string& file = project_file(static_cast<int>(state.range(0)));
    // The process's first window pays for what is set up once (fonts,
    // style, images): the start-up of a real program. Later ones do not.
    static bool first_window = true;
    std::vector<double> later;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FirstPaint painted(clock);
        qApp->installEventFilter(&painted);
        RirizMainQt* w = open_window(file);
        if (w == nullptr) {
            qApp->removeEventFilter(&painted);
            state.SkipWithError("the window did not open");
            return;
        }
        w->grab();
        qApp->removeEventFilter(&painted);
        const qint64 ready = clock.nsecsElapsed();
        const double paint_ms = (painted.at >= 0 ? painted.at : ready) / 1e6;
        state.SetIterationTime(paint_ms / 1e3);
        state.counters["ready_ms"] = ready / 1e6;
        if (first_window) {
            state.counters["first_ms"] = paint_ms;
            first_window = false;
        } else {
            later.push_back(paint_ms);
        }
        close_window(w);
    }
    if (!later.empty()) {
        std::sort(later.begin(), later.end());
        state.counters["later_median_ms"] = later[later.size() / 2];
    }
}

// The tabs a stall is measured on (the second argument); the first is the
// one a new window opens on.
const char* const C_StallTabs[] = {"treeTab",    "summaryTab", "planningTab", "focusTab",
                                   "journalTab", "weekTab",    "monthTab"};

// The gaps between two turns of the event loop, from a timer of 1 ms: the
// longest since the last restart (in wall and in the GUI thread's
// processor time), the one in which the next plan came in and the one in
// which the window was redrawn after it (none when both happened in one).
class TurnGaps
{
public:
    TurnGaps(RirizMainQt& w, const Zizev& p)
        : m_w(w), m_p(p), m_plans(p.get_recalc_count()), m_displays(w.get_display_turns()),
          m_dumpTurns(RUNNING_ON_VALGRIND != 0 && std::getenv("OM_BENCH_TURN_DUMPS") != nullptr)
    {
        m_clock.start();
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { turn(); });
        m_tick.start();
        restart();
    }
    // The gaps so far are not counted.
    void restart()
    {
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = thread_cpu_ms();
        longest = 0;
        longestCpu = 0.0;
    }
    bool loaded() const { return m_p.get_recalc_count() > m_plans; }
    bool drawn() const { return redrawGap > 0; }
    double seconds() const { return m_clock.nsecsElapsed() / 1e9; }

    qint64 longest = 0;
    double longestCpu = 0.0;
    qint64 loadGap = 0;
    qint64 redrawGap = 0;
    // The longest gap that held a turn drawing a loaded plan (with the
    // load itself, when both ran in one gap).
    qint64 displayGap = 0;

private:
    void turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double cpu = thread_cpu_ms();
        longest = std::max(longest, now - m_last);
        const bool longer = cpu - m_lastCpu > longestCpu;
        longestCpu = std::max(longestCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
        bool dumped = false;
        if (loadGap == 0 && loaded()) {
            loadGap = now - m_last;
            m_redraws = m_w.get_redraws();
            if (m_dumpTurns) {
                CALLGRIND_DUMP_STATS_AT("load turn");
                dumped = true;
            }
        } else if (loadGap > 0 && redrawGap == 0 && m_w.get_redraws() != m_redraws) {
            redrawGap = now - m_last;
        }
        if (m_w.get_display_turns() != m_displays) {
            m_displays = m_w.get_display_turns();
            displayGap = std::max(displayGap, now - m_last);
            if (m_dumpTurns && !dumped) {
                CALLGRIND_DUMP_STATS_AT("display turn");
                dumped = true;
            }
        }
        // Under callgrind with OM_BENCH_TURN_DUMPS set, each turn is counted
        // apart: the one that loads the plan, and each that is the longest
        // so far, are dumped.
        if (m_dumpTurns && !dumped) {
            if (longer) {
                CALLGRIND_DUMP_STATS_AT("longest turn");
            } else {
                CALLGRIND_ZERO_STATS;
            }
        }
        m_last = now;
    }

    RirizMainQt& m_w;
    const Zizev& m_p;
    const int m_plans;
    long m_displays;
    const bool m_dumpTurns;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    double m_lastCpu = 0.0;
    long m_redraws = -1;
};

double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The longest gap between two turns of the event loop while a background
// pass is handed over, worked out and loaded.
void bm_stall_during_pass(benchmark::State& state)
{
    // The third argument: the people, 10 or 50.
    const int tasks = static_cast<int>(state.range(0));
    const bool people = state.range(2) == 50;
    RirizMainQt* w = open_window(people ? people_file(tasks) : project_file(tasks));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    const auto tab = static_cast<std::size_t>(state.range(1));
    if (tab > 0 || people) {
        state.SetLabel(std::string(C_StallTabs[tab]) + (people ? ", 50 people" : ""));
    }
    if (tab > 0) {
        w->show_tab(C_StallTabs[tab]);
        // The first showing's own fill, and the month's cells left for idle
        // turns, are not what is measured here.
        QElapsedTimer settle;
        settle.start();
        run_until([&] { return settle.elapsed() > 1000; }, 5);
    }
    Zizev& p = w->get_ririz();
    run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300);
    double pass = 0.0;
    double handover = 0.0;
    double loading = 0.0;
    double loadTurn = 0.0;
    double redrawTurn = 0.0;
    double handoverCpu = 0.0;
    double longestCpu = 0.0;
    // Each round's longest turn, the hand-over's included.
    std::vector<double> rounds;
    std::vector<double> roundsCpu;
    for (auto _ : state) {
        TurnGaps gaps(*w, p);
        p.force_recalculate(true, true, false, true);
        QElapsedTimer handing;
        handing.start();
        const double handingCpu = thread_cpu_ms();
        omhandle_error(w->on_db_changed(), 2);
        handover = handing.nsecsElapsed() / 1e6;
        handoverCpu = thread_cpu_ms() - handingCpu;
        gaps.restart();
        if (!run_until([&] { return gaps.loaded(); }, 300)) {
            state.SkipWithError("the background pass did not come back");
            break;
        }
        // The turns after the one that loaded the result, until the window
        // has drawn it.
        pass = gaps.seconds();
        QElapsedTimer after;
        after.start();
        run_until([&] { return gaps.drawn() || after.elapsed() > 300; }, 5);
        loading = gaps.longest / 1e6;
        longestCpu = gaps.longestCpu;
        loadTurn = gaps.loadGap / 1e6;
        redrawTurn = gaps.redrawGap / 1e6;
        state.SetIterationTime(std::max(loading, handover) / 1e3);
        rounds.push_back(std::max(loading, handover));
        roundsCpu.push_back(std::max(longestCpu, handoverCpu));
        if (std::getenv("OM_BENCH_ROUNDS") != nullptr) {
            std::fprintf(
                stderr,
                "round: handover %.1f (cpu %.1f) longest %.1f (cpu %.1f) load %.1f redraw %.1f\n",
                handover, handoverCpu, loading, longestCpu, loadTurn, redrawTurn);
        }
    }
    state.counters["longest_median_ms"] = median_of(rounds);
    state.counters["longest_cpu_median_ms"] = median_of(roundsCpu);
    state.counters["pass_s"] = pass;
    // The periodic update that hands the copy over, and the longest turn
    // after it (the one that loads the result).
    state.counters["handover_ms"] = handover;
    state.counters["loading_ms"] = loading;
    // The gap between two ticks that held the load, and the one that held
    // the redraw after it (0: the load's own).
    state.counters["load_turn_ms"] = loadTurn;
    state.counters["redraw_turn_ms"] = redrawTurn;
    // The same in the GUI thread's processor time: the hand-over, and the
    // longest gap after it.
    state.counters["handover_cpu_ms"] = handoverCpu;
    state.counters["longest_cpu_ms"] = longestCpu;
    close_window(w);
}

// The longest turn of the window across the periodic update that finds
// the user idle and the detail period over (every five minutes): its
// detailed pass, the window's update after it, and the turns until that
// pass has ended and been drawn. Wall and the GUI thread's processor time.
// The third argument 0 keeps the whole pass in the update's turn, as
// before it ran in parts, for comparison.
void bm_detail_turn(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    RirizMainQt* w = open_window(state.range(1) == 50 ? people_file(tasks) : project_file(tasks));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    Zizev& p = w->get_ririz();
    if (state.range(2) == 0) {
        p.set_parts_driven(true, p.get_nobjects() + 1);
        state.SetLabel("whole pass");
    }
    run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300);
    std::vector<double> longest;
    std::vector<double> longestCpu;
    for (auto _ : state) {
        // Settled: no pass, copy or save under way.
        run_until(
            [&] {
                return !p.pass_in_parts() && !p.get_recalcmgr().hand_over_in_progress() &&
                       !p.save_under_way() && p.get_recalc_state() == 0;
            },
            5);
        const std::uint64_t writes = p.get_pass_writes();
        TurnGaps gaps(*w, p);
        // Idle, with the detail period over: the next update is detailed.
        w->interact_timer().stop();
        w->detail_timer().stop();
        w->periodic_timer().start(0);
        w->frequent_timer().start(1);
        const bool ran = run_until(
            [&] {
                return p.get_pass_writes() > writes && !p.pass_in_parts() &&
                       !w->in_periodic_update();
            },
            60);
        if (!ran) {
            state.SkipWithError("the detailed pass did not end");
            break;
        }
        // The turns after it, until the window has drawn what it worked out.
        QElapsedTimer after;
        after.start();
        run_until([&] { return after.elapsed() > 300; }, 5);
        longest.push_back(gaps.longest / 1e6);
        longestCpu.push_back(gaps.longestCpu);
        state.SetIterationTime(gaps.longest / 1e9);
    }
    state.counters["turn_max_ms"] =
        longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters["turn_median_ms"] = median_of(longest);
    state.counters["turn_cpu_median_ms"] = median_of(longestCpu);
    close_window(w);
}

// The window on the benchmark's file once its first plan is made, and the
// first open task for the edits; null, with the benchmark told why, when
// either is missing.
RirizMainQt* open_for_edits(benchmark::State& state, RirizEntry*& task)
{
    const int tasks = static_cast<int>(state.range(0));
    RirizMainQt* w = open_window(state.range(1) == 50 ? people_file(tasks) : project_file(tasks));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return nullptr;
    }
    Zizev& p = w->get_ririz();
    run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300);
    task = first_open_task(p);
    if (task == nullptr) {
        state.SkipWithError("no open task to edit");
        close_window(w);
        return nullptr;
    }
    return w;
}

// The window's update (its periodic pass, as every command runs it) with
// nothing changed, and after one task's work was changed: the GUI thread's
// processor time, medians of the iterations. The background thread is
// paused, so the edit's own pass does not come back meanwhile. The third
// argument: 0 no edits; 1 the user's edits, made at the keyboard, so the
// window does not count the user idle; 2 edits that find the user idle
// (the update then also autosaves, as the window does a while after the
// user's last key). A third
// argument of 0 leaves the edits out, for counting the idle update alone.
void bm_window_update(benchmark::State& state)
{
    const bool edits = state.range(2) != 0;
    const bool atKeyboard = state.range(2) == 1;
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    Zizev& p = w->get_ririz();
    p.pause_background(true);
    // The window hears the user's keys as the program's windows do.
    qApp->installEventFilter(w);
    // Settled: the first updates after the plan came may still have work.
    for (int i = 0; i < 3; ++i) {
        omhandle_error(w->on_db_changed(), 2);
    }
    std::vector<double> idle;
    std::vector<double> edited;
    int hours = 2;
    for (auto _ : state) {
        double begin = thread_cpu_ms();
        omhandle_error(w->on_db_changed(), 2);
        idle.push_back(thread_cpu_ms() - begin);
        state.SetIterationTime(idle.back() / 1e3);
        if (!edits) {
            continue;
        }
        hours = hours == 2 ? 3 : 2;
        if (atKeyboard) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
        }
        task->edit_due().set_duration_orig(OmDuration(hours * 3600));
        task->mark_changed("bench", true);
        begin = thread_cpu_ms();
        omhandle_error(w->on_db_changed(), 2);
        edited.push_back(thread_cpu_ms() - begin);
    }
    p.pause_background(false);
    state.counters["idle_cpu_ms"] = median_of(idle);
    state.counters["edited_cpu_ms"] = median_of(edited);
    close_window(w);
}

// The moments of one edit, in wall and in the GUI thread's processor time.
struct EditMoments {
    qint64 opened = -1;
    qint64 typed = -1;
    qint64 committed = -1;
    qint64 updated = -1;
    qint64 idle = -1;
    double typedCpu = 0.0;
    double committedCpu = 0.0;
    double updatedCpu = 0.0;
    double idleCpu = 0.0;
    // The first turn after Return whose end shows a redraw of the window,
    // and the first after which the phases have run over the edit.
    qint64 drawn = -1;
    qint64 settled = -1;
    bool closedByReturn = false;
};

// Watches the turns after a key: the first redraw of the window and the
// first end of a run of the phases.
class AfterKey
{
public:
    AfterKey(RirizMainQt& w, const Zizev& p, const QElapsedTimer& clock, EditMoments& m)
        : m_w(w), m_p(p), m_clock(clock), m_m(m), m_redraws(w.get_redraws()),
          m_writes(p.get_pass_writes())
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { look(); });
        m_tick.start();
    }
    void look()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_m.drawn < 0 && m_w.get_redraws() != m_redraws) {
            m_m.drawn = now;
        }
        if (m_m.settled < 0 && m_p.get_pass_writes() != m_writes) {
            m_m.settled = now;
        }
    }

private:
    RirizMainQt& m_w;
    const Zizev& m_p;
    const QElapsedTimer& m_clock;
    EditMoments& m_m;
    const long m_redraws;
    const std::uint64_t m_writes;
    QTimer m_tick;
};

// An edit as a user makes it: the task picked, the entry editor opened
// with the window's Edit key, a new duration typed into its field, Return,
// and the dialog closes. The headline, key_to_idle_ms, is what the user
// waits: from Return to the window's next idle turn, the commit and the
// window's own update after the edit included. Counters: the parts of that
// span, Return to the first redraw (key_to_drawn_ms) and to the end of the
// phases' run over the edit (key_to_settled_ms), and the longest turn from
// the idle turn until the plan worked out after the edit is in and drawn
// (plan_turn_ms), and the gap that held the turn drawing it
// (display_gap_ms). The background thread runs, as in the program. Under
// `valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes`
// only the edits are counted, dumped at Return's end ("commit"), after the
// window's update ("update"), at the idle turn ("idle") and once the plan
// is drawn ("plan").
void bm_real_edit(benchmark::State& state)
{
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    Zizev& p = w->get_ririz();
    // What the file kept: open tasks and those with a due date entered.
    int open_tasks = 0;
    int due_kept = 0;
    for (int i = 1; i < p.get_nobjects(); ++i) {
        const auto* e = dynamic_cast<const RirizEntry*>(p.get_object_by_index(i));
        if (e != nullptr && e->get_entrytype() == 'T' && e->get_nchildren() == 0 &&
            !e->is_complete()) {
            ++open_tasks;
            due_kept += e->get_due().get_due_orig().is_ok() ? 1 : 0;
        }
    }
    state.counters["open_tasks"] = open_tasks;
    state.counters["due_kept"] = due_kept;
    // The window hears the user's keys as the program's windows do, and
    // its shortcuts answer in the active window.
    qApp->installEventFilter(w);
    OmIdList picked;
    picked.add(OmId(task->get_id(), -1, -1));
    std::vector<double> open, commit, update, edit, editCpu, updateCpu, stall, stallCpu, loadTurn,
        drawn, settled, display;
    int plans = 0;
    int hours = 2;
    for (auto _ : state) {
        hours = hours == 2 ? 3 : 2;
        QElapsedTimer clock;
        EditMoments m;
        std::unique_ptr<AfterKey> watch;
        QObject receiver;
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalDialog;
        answer.result = OmErrC_ok;
        answer.act = [&](OmDialogQt& dialog) {
            // The user types into an editor on show: its first turn (its
            // widgets polished, its first paint) has run, as the modal loop
            // of the program runs it before the first key.
            QCoreApplication::processEvents();
            m.opened = clock.nsecsElapsed();
            auto* editor = dynamic_cast<RirizEntryQt*>(&dialog);
            OmFormItemQt* item =
                editor != nullptr
                    ? editor->get_details()->ui.variableForm->get_item_by_tag("Duration")
                    : nullptr;
            QWidget* field = item != nullptr ? item->get_widget() : nullptr;
            if (field == nullptr) {
                return;
            }
            // Queued after the window's own end of the edit: its update has
            // run when this comes, and the next idle turn follows.
            QObject::connect(
                editor, &OmDialogQt::finished_closing, &receiver,
                [&] {
                    m.updated = clock.nsecsElapsed();
                    m.updatedCpu = thread_cpu_ms();
                    watch->look();
                    CALLGRIND_DUMP_STATS_AT("update");
                    QTimer::singleShot(0, &receiver, [&] {
                        m.idle = clock.nsecsElapsed();
                        m.idleCpu = thread_cpu_ms();
                        CALLGRIND_DUMP_STATS_AT("idle");
                    });
                },
                Qt::QueuedConnection);
            // The user's click into the field of the editor just shown.
            QApplication::setActiveWindow(editor);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::number(hours) + ":00");
            watch = std::make_unique<AfterKey>(*w, p, clock, m);
            m.typed = clock.nsecsElapsed();
            m.typedCpu = thread_cpu_ms();
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            QTest::keyClick(field, Qt::Key_Return);
            watch->look();
            m.committed = clock.nsecsElapsed();
            m.committedCpu = thread_cpu_ms();
            CALLGRIND_DUMP_STATS_AT("commit");
            m.closedByReturn = editor->is_closing();
        };
        OmWidgetMgrQt::script(answer);
        w->set_selected(picked);
        // Back in the window, as after closing the editor before.
        QApplication::setActiveWindow(w);
        clock.start();
        QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
        if (!run_until([&] { return m.idle >= 0 || (m.opened >= 0 && m.typed < 0); }, 120) ||
            m.idle < 0) {
            state.SkipWithError("the editor did not open, take the duration or close");
            break;
        }
        if (!m.closedByReturn || task->get_due().get_duration_orig() != OmDuration(hours * 3600)) {
            state.SkipWithError("Return did not close the editor with the typed duration");
            break;
        }
        open.push_back(m.opened / 1e6);
        commit.push_back((m.committed - m.typed) / 1e6);
        update.push_back((m.updated - m.committed) / 1e6);
        edit.push_back((m.idle - m.typed) / 1e6);
        editCpu.push_back(m.idleCpu - m.typedCpu);
        updateCpu.push_back(m.updatedCpu - m.committedCpu);
        state.SetIterationTime((m.idle - m.typed) / 1e9);
        // The plan worked out after the edit, to its redraw.
        TurnGaps gaps(*w, p);
        if (run_until([&] { return gaps.loaded(); }, 300)) {
            ++plans;
            QElapsedTimer after;
            after.start();
            run_until([&] { return gaps.drawn() || after.elapsed() > 300; }, 5);
        }
        // The phases' run over the edit, should it come in later turns.
        run_until([&] { return m.settled >= 0; }, 30);
        CALLGRIND_DUMP_STATS_AT("plan");
        CALLGRIND_STOP_INSTRUMENTATION;
        watch.reset();
        drawn.push_back(m.drawn >= 0 ? (m.drawn - m.typed) / 1e6 : -1.0);
        settled.push_back(m.settled >= 0 ? (m.settled - m.typed) / 1e6 : -1.0);
        stall.push_back(gaps.longest / 1e6);
        stallCpu.push_back(gaps.longestCpu);
        loadTurn.push_back(gaps.loadGap / 1e6);
        display.push_back(gaps.displayGap / 1e6);
    }
    // Medians: from Return to the idle turn (wall and processor time), the
    // editor's opening, Return with the commit in it, the window's update
    // after it, Return to the first redraw and to the phases' end.
    state.counters["key_to_idle_ms"] = median_of(edit);
    state.counters["key_to_idle_cpu_ms"] = median_of(editCpu);
    state.counters["open_ms"] = median_of(open);
    state.counters["commit_ms"] = median_of(commit);
    state.counters["update_ms"] = median_of(update);
    state.counters["update_cpu_ms"] = median_of(updateCpu);
    state.counters["key_to_drawn_ms"] = median_of(drawn);
    state.counters["key_to_settled_ms"] = median_of(settled);
    // After the idle turn: the longest turn until the edit's plan is in and
    // drawn, the turn that loaded it, and how many edits brought a plan.
    state.counters["plan_turn_ms"] = median_of(stall);
    state.counters["plan_turn_max_ms"] =
        stall.empty() ? 0.0 : *std::max_element(stall.begin(), stall.end());
    state.counters["plan_turn_cpu_ms"] = median_of(stallCpu);
    // The longest in processor time, which a loaded machine does not lengthen.
    state.counters["plan_turn_max_cpu_ms"] =
        stallCpu.empty() ? 0.0 : *std::max_element(stallCpu.begin(), stallCpu.end());
    state.counters["load_turn_ms"] = median_of(loadTurn);
    state.counters["display_gap_ms"] = median_of(display);
    state.counters["plans"] = plans;
    close_window(w);
}

// Escape on an editor the user opened and left untouched: from the key to
// the window's next idle turn (key_to_idle_ms), with nothing changed.
void bm_escape_edit(benchmark::State& state)
{
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    Zizev& p = w->get_ririz();
    qApp->installEventFilter(w);
    OmIdList picked;
    picked.add(OmId(task->get_id(), -1, -1));
    std::vector<double> idle, idleCpu, updates;
    for (auto _ : state) {
        QElapsedTimer clock;
        EditMoments m;
        QObject receiver;
        long redraws = -1;
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalDialog;
        // Should Escape not end the editor, the answer cancels it.
        answer.result = OmErrC_okCancel;
        answer.act = [&](OmDialogQt& dialog) {
            QCoreApplication::processEvents();
            m.opened = clock.nsecsElapsed();
            QObject::connect(
                &dialog, &OmDialogQt::finished_closing, &receiver,
                [&] {
                    QTimer::singleShot(0, &receiver, [&] {
                        m.idle = clock.nsecsElapsed();
                        m.idleCpu = thread_cpu_ms();
                        CALLGRIND_DUMP_STATS_AT("idle");
                    });
                },
                Qt::QueuedConnection);
            // The key goes where the user's focus is: the field clicked into.
            auto* editor = dynamic_cast<RirizEntryQt*>(&dialog);
            OmFormItemQt* item =
                editor != nullptr
                    ? editor->get_details()->ui.variableForm->get_item_by_tag("Duration")
                    : nullptr;
            QWidget* field = item != nullptr ? item->get_widget() : nullptr;
            if (field == nullptr) {
                return;
            }
            QApplication::setActiveWindow(&dialog);
            QTest::mouseClick(field, Qt::LeftButton);
            redraws = w->get_redraws();
            m.typed = clock.nsecsElapsed();
            m.typedCpu = thread_cpu_ms();
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            QTest::keyClick(field, Qt::Key_Escape);
        };
        OmWidgetMgrQt::script(answer);
        w->set_selected(picked);
        QApplication::setActiveWindow(w);
        clock.start();
        QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
        if (!run_until([&] { return m.idle >= 0 || (m.opened >= 0 && m.typed < 0); }, 120) ||
            m.idle < 0 || task->is_edited()) {
            state.SkipWithError("the editor did not open or close on Escape");
            break;
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        idle.push_back((m.idle - m.typed) / 1e6);
        idleCpu.push_back(m.idleCpu - m.typedCpu);
        updates.push_back(static_cast<double>(w->get_redraws() - redraws));
        state.SetIterationTime((m.idle - m.typed) / 1e9);
        // The window's next periodic look is not part of the key's wait.
        QElapsedTimer settle;
        settle.start();
        run_until([&] { return settle.elapsed() > 1200; }, 5);
    }
    state.counters["key_to_idle_ms"] = median_of(idle);
    state.counters["key_to_idle_cpu_ms"] = median_of(idleCpu);
    // Redraws of the window between Escape and the idle turn.
    state.counters["redraws"] = median_of(updates);
    (void)p;
    close_window(w);
}

// From the stop to the thread gone, with a pass part-way.
void bm_stop_latency(benchmark::State& state)
{
    RirizMainQt* w = open_window(project_file(static_cast<int>(state.range(0))));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    Zizev& p = w->get_ririz();
    run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300);
    for (auto _ : state) {
        p.force_recalculate(true, true, false, true);
        omhandle_error(w->on_db_changed(), 2);
        if (!run_until([&] { return p.get_recalc_state() == 2; }, 60)) {
            // A stop with nothing running measures nothing.
            state.SkipWithError("no background pass was running");
            break;
        }
        // Well into the pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(state.range(1))));
        QElapsedTimer clock;
        clock.start();
        w->stop_background();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        w->start_background();
    }
    close_window(w);
}

} // namespace

BENCHMARK(bm_startup)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_stall_during_pass)
    ->Args({1000, 0, 10})
    ->Args({10000, 0, 10})
    ->Args({10000, 1, 10})
    ->Args({10000, 2, 10})
    ->Args({10000, 3, 10})
    ->Args({10000, 4, 10})
    ->Args({10000, 5, 10})
    ->Args({10000, 6, 10})
    ->Args({10000, 0, 50})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_detail_turn)
    ->Args({10000, 50, 0})
    ->Args({10000, 50, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_window_update)
    ->Args({1000, 10, 1})
    ->Args({10000, 50, 1})
    ->Args({10000, 50, 2})
    ->Args({10000, 50, 0})
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_real_edit)
    ->Args({1000, 10})
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_escape_edit)
    ->Args({1000, 10})
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_stop_latency)
    ->Args({1000, 20})
    ->Args({10000, 20})
    ->Args({10000, 500})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return planner_bench_main(argc, argv);
}
