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
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "benchdatedproject.h"
#include "benchplanwindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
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
#include <atomic>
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
    qint64 idle = -1;
    double typedCpu = 0.0;
    double idleCpu = 0.0;
};

// The ways a user opens the entry editor on a task: the window's Edit key
// with the task selected, a double click on its row in the tree, and
// Return on its row in the notification bar (Return on a row of the tree
// picks the row and opens no editor).
enum EditWay { E_WayEditKey = 0, E_WayDoubleClick = 1, E_WayReturn = 2 };
const char* const C_WayNames[] = {"Ctrl+E", "double click on the row",
                                  "Return on the row in the notification bar"};

// Runs the event loop as the program's own does, waiting while there is
// nothing to do, until `done` holds or the seconds are out.
template <class Pred> bool loop_until(Pred done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    bool met = done();
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        met = done();
        if (met || clock.elapsed() > seconds * 1000) {
            loop.quit();
        }
    });
    if (!met) {
        look.start();
        loop.exec();
    }
    return met;
}

// The notification bar's row of an open task without children, and its
// task; null when the bar lists none.
QTreeWidgetItem* bar_row(RirizMainQt& w, RirizEntry*& task)
{
    task = nullptr;
    auto* bar = w.findChild<OmNotifyBarQt*>("notifyBar");
    OmTreeWidgetQt* list = bar != nullptr ? bar->get_tree() : nullptr;
    for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        RirizEntry* e = w.get_ririz().get_entry_id(list->get_item_id(row).m_id);
        if (e != nullptr && e->get_entrytype() == 'T' && e->get_nchildren() == 0 &&
            !e->is_complete()) {
            list->scrollToItem(row);
            task = e;
            return row;
        }
    }
    return nullptr;
}

// Runs `act` once, at the first idle turn after the entry editor painted,
// within whatever loop runs then (the editor's own).
class EditorShown final : public QObject
{
public:
    explicit EditorShown(std::function<void(RirizEntryQt&)> act) : m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~EditorShown() override { qApp->removeEventFilter(this); }
    bool acted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (acted || m_queued || event->type() != QEvent::Paint) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        auto* editor = widget != nullptr ? qobject_cast<RirizEntryQt*>(widget->window()) : nullptr;
        if (editor != nullptr) {
            m_queued = true;
            QPointer<RirizEntryQt> shown(editor);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown.isNull() && !acted) {
                    acted = true;
                    m_act(*shown);
                }
            });
        }
        return false;
    }

private:
    std::function<void(RirizEntryQt&)> m_act;
    bool m_queued = false;
};

// The user's gesture that opens the editor on the task's row (of the
// tree, or of the notification bar for Return), found as the gesture comes:
// a turn before, the rows may have been made anew.
void open_by(EditWay way, RirizMainQt& w, const RirizEntry& task)
{
    QTreeWidgetItem* row = nullptr;
    if (way == E_WayReturn) {
        auto* bar = w.findChild<OmNotifyBarQt*>("notifyBar");
        OmTreeWidgetQt* list = bar != nullptr ? bar->get_tree() : nullptr;
        for (int i = 0; list != nullptr && i < list->topLevelItemCount() && row == nullptr; ++i) {
            if (list->get_item_id(list->topLevelItem(i)).m_id == task.get_id()) {
                row = list->topLevelItem(i);
            }
        }
    } else if (auto* view = w.findChild<OmTreeWidgetQt*>("treeView")) {
        row = view->get_item(OmId(task.get_id(), -1, -1));
    }
    if (row == nullptr) {
        return;
    }
    auto* tree = qobject_cast<OmTreeWidgetQt*>(row->treeWidget());
    const QPoint at = tree->visualItemRect(row).center();
    QApplication::setActiveWindow(&w);
    if (way == E_WayEditKey) {
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    } else if (way == E_WayDoubleClick) {
        // A double click's first press and release come as a click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        tree->setCurrentItem(row);
        tree->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(tree, Qt::Key_Return);
    }
}

// The task on show and selected in the row a way opens the editor from:
// its row in the tree, or for Return the notification bar's row of a task,
// which `task` then names. False when there is no such row.
bool pick(EditWay way, RirizMainQt& w, RirizEntry*& task)
{
    const QTreeWidgetItem* row = nullptr;
    if (way == E_WayReturn) {
        row = bar_row(w, task);
    } else if (task != nullptr) {
        row = row_on_screen(w, *task);
    }
    if (row == nullptr) {
        return false;
    }
    OmIdList picked;
    picked.add(OmId(task->get_id(), -1, -1));
    w.set_selected(picked);
    return true;
}

// The turns after Return in the editor: the first tick of a 1 ms timer (a
// key pressed then waits this long), the first moment the loop has nothing
// left to do, the first redraw of the window, the first end of the phases'
// run over the edit, and the longest gap between two ticks until the plan
// worked out after the edit is in and drawn.
class AfterReturn
{
public:
    // `outer` is the level of the window's own loop: a tick that the
    // editor's loop runs on its way out is no turn of the window's.
    AfterReturn(RirizMainQt& w, const Zizev& p, int outer)
        : gaps(w, p), m_w(w), m_p(p), m_redraws(w.get_redraws()), m_writes(p.get_pass_writes()),
          m_outer(outer)
    {
        m_clock.start();
        m_startCpu = thread_cpu_ms();
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { look(); });
        m_tick.start();
        m_idle = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [this] {
                if (idle < 0 && QThread::currentThread()->loopLevel() <= m_outer) {
                    idle = m_clock.nsecsElapsed();
                }
            });
    }
    ~AfterReturn() { QObject::disconnect(m_idle); }
    AfterReturn(const AfterReturn&) = delete;
    AfterReturn& operator=(const AfterReturn&) = delete;
    void look()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (tick < 0 && QThread::currentThread()->loopLevel() <= m_outer) {
            tick = now;
            tickCpu = thread_cpu_ms() - m_startCpu;
        }
        if (drawn < 0 && m_w.get_redraws() != m_redraws) {
            drawn = now;
        }
        if (settled < 0 && m_p.get_pass_writes() != m_writes) {
            settled = now;
        }
        if (planDrawn < 0 && gaps.loaded() && gaps.drawn()) {
            planDrawn = now;
        }
    }
    TurnGaps gaps;
    qint64 tick = -1;
    // The GUI thread's processor time from Return to that tick.
    double tickCpu = 0.0;
    qint64 idle = -1;
    qint64 drawn = -1;
    qint64 settled = -1;
    qint64 planDrawn = -1;

private:
    RirizMainQt& m_w;
    const Zizev& m_p;
    const long m_redraws;
    const std::uint64_t m_writes;
    const int m_outer;
    double m_startCpu = 0.0;
    QElapsedTimer m_clock;
    QTimer m_tick;
    QMetaObject::Connection m_idle;
};

double ms_or_none(qint64 ns)
{
    return ns >= 0 ? ns / 1e6 : -1.0;
}

// An edit as a user makes it, opened in one of the three ways (the third
// argument, EditWay): the editor runs its own modal loop, as in the
// program; a new duration is typed into its field and Return pressed. From
// Return: key_to_tick_ms, the next tick of the window's loop (what a key
// pressed at once waits); key_to_idle_ms, the first moment the loop has
// nothing to do; plan_turn_max_ms, the longest turn (the Return turn
// included) until the plan worked out after the edit is in and drawn;
// key_to_drawn_ms, key_to_settled_ms and key_to_plan_ms, to the first
// redraw, to the end of the phases over the edit and to the plan drawn.
// The background thread runs, as in the program. Under `valgrind
// --tool=callgrind --instr-atstart=no --separate-threads=yes` only the
// edits are counted, dumped at Return's end ("commit"), at the next tick
// ("tick") and once the plan is drawn ("plan").
void bm_real_edit(benchmark::State& state)
{
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    const auto way = static_cast<EditWay>(state.range(2));
    state.SetLabel(C_WayNames[way]);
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
    std::vector<double> open, commit, tick, idle, tickCpu, drawn, settled, planned, stall, stallCpu,
        loadTurn, display;
    int plans = 0;
    int hours = 2;
    for (auto _ : state) {
        hours = hours == 2 ? 3 : 2;
        // Settled: no pass, copy or plan of the last edit still to come.
        run_until(
            [&] {
                return !p.pass_in_parts() && !p.get_recalcmgr().hand_over_in_progress() &&
                       !p.get_recalcmgr().has_background() && p.get_recalc_state() == 0;
            },
            30);
        if (!pick(way, *w, task)) {
            state.SkipWithError("the task has no row to open it from");
            break;
        }
        QElapsedTimer clock;
        EditMoments m;
        qint64 committed = -1;
        double committedCpu = 0.0;
        bool closedByReturn = false;
        std::unique_ptr<AfterReturn> after;
        int outer = 0;
        EditorShown shown([&](RirizEntryQt& editor) {
            m.opened = clock.nsecsElapsed();
            OmFormItemQt* item = editor.get_details()->ui.variableForm->get_item_by_tag("Duration");
            QWidget* field = item != nullptr ? item->get_widget() : nullptr;
            if (field == nullptr) {
                QTest::keyClick(&editor, Qt::Key_Escape);
                return;
            }
            // The user's click into the field of the editor just shown.
            QApplication::setActiveWindow(&editor);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::number(hours) + ":00");
            m.typedCpu = thread_cpu_ms();
            after = std::make_unique<AfterReturn>(*w, p, outer);
            m.typed = clock.nsecsElapsed();
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            QTest::keyClick(field, Qt::Key_Return);
            committed = clock.nsecsElapsed();
            committedCpu = thread_cpu_ms();
            CALLGRIND_DUMP_STATS_AT("commit");
            closedByReturn = editor.is_closing();
        });
        // The editor's own loop waits for the user: with the test mode's
        // answers no loop would run.
        OmWidgetMgrQt::set_test_mode(false);
        clock.start();
        QTimer::singleShot(0, w, [&] {
            outer = QThread::currentThread()->loopLevel();
            open_by(way, *w, *task);
        });
        bool tickSeen = false;
        const bool ended = loop_until(
            [&] {
                if (after != nullptr && after->tick >= 0 && !tickSeen) {
                    tickSeen = true;
                    m.idleCpu = thread_cpu_ms();
                    CALLGRIND_DUMP_STATS_AT("tick");
                }
                return after != nullptr && after->planDrawn >= 0 && after->settled >= 0;
            },
            120);
        OmWidgetMgrQt::set_test_mode(true);
        CALLGRIND_DUMP_STATS_AT("plan");
        CALLGRIND_STOP_INSTRUMENTATION;
        if (!shown.acted) {
            state.SkipWithError((std::string(C_WayNames[way]) + " opened no editor").c_str());
            break;
        }
        if (!closedByReturn || task->get_due().get_duration_orig() != OmDuration(hours * 3600)) {
            state.SkipWithError("Return did not close the editor with the typed duration");
            break;
        }
        const qint64 base = m.typed;
        open.push_back(m.opened / 1e6);
        commit.push_back((committed - base) / 1e6);
        // AfterReturn's clock started with Return.
        tick.push_back(ms_or_none(after->tick));
        idle.push_back(ms_or_none(after->idle));
        tickCpu.push_back(after->tickCpu);
        drawn.push_back(ms_or_none(after->drawn));
        settled.push_back(ms_or_none(after->settled));
        planned.push_back(ms_or_none(after->planDrawn));
        if (ended) {
            ++plans;
        }
        stall.push_back(after->gaps.longest / 1e6);
        stallCpu.push_back(after->gaps.longestCpu);
        loadTurn.push_back(after->gaps.loadGap / 1e6);
        display.push_back(after->gaps.displayGap / 1e6);
        state.SetIterationTime(std::max(0.0, tick.back()) / 1e3);
        (void)committedCpu;
        after.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["key_to_tick_ms"] = median_of(tick);
    state.counters["key_to_tick_cpu_ms"] = median_of(tickCpu);
    state.counters["key_to_idle_ms"] = median_of(idle);
    state.counters["open_ms"] = median_of(open);
    state.counters["commit_ms"] = median_of(commit);
    state.counters["key_to_drawn_ms"] = median_of(drawn);
    state.counters["key_to_settled_ms"] = median_of(settled);
    state.counters["key_to_plan_ms"] = median_of(planned);
    // From Return until the edit's plan is in and drawn: the longest turn
    // (median and highest of the edits), in wall and in processor time.
    state.counters["plan_turn_ms"] = median_of(stall);
    state.counters["plan_turn_max_ms"] =
        stall.empty() ? 0.0 : *std::max_element(stall.begin(), stall.end());
    state.counters["plan_turn_cpu_ms"] = median_of(stallCpu);
    state.counters["plan_turn_max_cpu_ms"] =
        stallCpu.empty() ? 0.0 : *std::max_element(stallCpu.begin(), stallCpu.end());
    state.counters["load_turn_ms"] = median_of(loadTurn);
    state.counters["display_gap_ms"] = median_of(display);
    state.counters["plans"] = plans;
    close_window(w);
}

// Escape on an editor the user opened (in one of the three ways, the third
// argument) and left untouched: from the key to the window's next tick
// (key_to_tick_ms) and to its first idle moment (key_to_idle_ms), with
// nothing changed, and the window's redraws meanwhile.
void bm_escape_edit(benchmark::State& state)
{
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    const auto way = static_cast<EditWay>(state.range(2));
    state.SetLabel(C_WayNames[way]);
    Zizev& p = w->get_ririz();
    qApp->installEventFilter(w);
    std::vector<double> tick, idle, tickCpu, updates, longest;
    for (auto _ : state) {
        if (!pick(way, *w, task)) {
            state.SkipWithError("the task has no row to open it from");
            break;
        }
        // The window's next periodic look is not part of the key's wait.
        QElapsedTimer settle;
        settle.start();
        run_until([&] { return settle.elapsed() > 1200; }, 5);
        long redraws = -1;
        double typedCpu = 0.0;
        double tickedCpu = 0.0;
        std::unique_ptr<AfterReturn> after;
        int outer = 0;
        EditorShown shown([&](RirizEntryQt& editor) {
            // The key goes where the user's focus is: the field clicked into.
            OmFormItemQt* item = editor.get_details()->ui.variableForm->get_item_by_tag("Duration");
            QWidget* field = item != nullptr ? item->get_widget() : nullptr;
            QApplication::setActiveWindow(&editor);
            if (field != nullptr) {
                QTest::mouseClick(field, Qt::LeftButton);
            }
            redraws = w->get_redraws();
            typedCpu = thread_cpu_ms();
            after = std::make_unique<AfterReturn>(*w, p, outer);
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            QTest::keyClick(field != nullptr ? field : &editor, Qt::Key_Escape);
        });
        OmWidgetMgrQt::set_test_mode(false);
        QTimer::singleShot(0, w, [&] {
            outer = QThread::currentThread()->loopLevel();
            open_by(way, *w, *task);
        });
        loop_until(
            [&] {
                if (after != nullptr && after->tick >= 0 && tickedCpu == 0.0) {
                    tickedCpu = thread_cpu_ms();
                    CALLGRIND_DUMP_STATS_AT("tick");
                }
                return after != nullptr && after->tick >= 0 && after->idle >= 0 &&
                       after->gaps.seconds() > 0.3;
            },
            60);
        OmWidgetMgrQt::set_test_mode(true);
        CALLGRIND_STOP_INSTRUMENTATION;
        if (!shown.acted) {
            state.SkipWithError((std::string(C_WayNames[way]) + " opened no editor").c_str());
            break;
        }
        if (after == nullptr || after->tick < 0 || task->is_edited()) {
            state.SkipWithError("the editor did not close on Escape");
            break;
        }
        tick.push_back(after->tick / 1e6);
        idle.push_back(ms_or_none(after->idle));
        tickCpu.push_back(after->tickCpu);
        longest.push_back(after->gaps.longest / 1e6);
        updates.push_back(static_cast<double>(w->get_redraws() - redraws));
        state.SetIterationTime(tick.back() / 1e3);
        after.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["key_to_tick_ms"] = median_of(tick);
    state.counters["key_to_tick_cpu_ms"] = median_of(tickCpu);
    state.counters["key_to_idle_ms"] = median_of(idle);
    // The longest turn in the 300 ms after the key.
    state.counters["turn_max_ms"] = median_of(longest);
    // Redraws of the window from Escape to 300 ms after it.
    state.counters["redraws"] = median_of(updates);
    close_window(w);
}

// A settable clock over the benchmark's own, for the minutes below: its
// offset in microseconds moves it on.
class MovedClock
{
public:
    MovedClock()
    {
        const std::int64_t base = OmDateUtils::clock_microseconds();
        const auto start = std::chrono::steady_clock::now();
        const bool live = std::getenv("OM_BENCH_LIVE_CLOCK") != nullptr;
        std::atomic<std::int64_t>* offset = &m_offset;
        OmDateUtils::set_clock([base, start, live, offset] {
            const std::int64_t ran = live ? std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count()
                                          : 0;
            return base + ran + offset->load();
        });
    }
    ~MovedClock()
    {
        // Back to where it stood, without the moves.
        const std::int64_t now = OmDateUtils::clock_microseconds() - m_offset.load();
        OmDateUtils::set_clock([now] { return now; });
    }
    MovedClock(const MovedClock&) = delete;
    MovedClock& operator=(const MovedClock&) = delete;
    // Moves the clock to `second` seconds past the current minute (past the
    // next one when that second has gone).
    void to_second(double second)
    {
        const std::int64_t now = OmDateUtils::clock_microseconds();
        const std::int64_t minute = 60 * 1000000LL;
        std::int64_t target = now - now % minute + static_cast<std::int64_t>(second * 1e6);
        if (target <= now) {
            target += minute;
        }
        m_offset += target - now;
    }

private:
    std::atomic<std::int64_t> m_offset{0};
};

// A new duration for the selected task, typed into the editor the Edit key
// opens (answered by the test mode, without the editor's own loop), then
// Return.
void edit_duration(RirizMainQt& w, const OmIdList& picked, int hours)
{
    OmWidgetMgrQt::Answer answer;
    answer.kind = OmWidgetMgrQt::E_ModalDialog;
    answer.result = OmErrC_ok;
    answer.act = [hours](OmDialogQt& dialog) {
        QCoreApplication::processEvents();
        auto* editor = dynamic_cast<RirizEntryQt*>(&dialog);
        OmFormItemQt* item =
            editor != nullptr ? editor->get_details()->ui.variableForm->get_item_by_tag("Duration")
                              : nullptr;
        QWidget* field = item != nullptr ? item->get_widget() : nullptr;
        if (field == nullptr) {
            return;
        }
        QApplication::setActiveWindow(editor);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::number(hours) + ":00");
        QTest::keyClick(field, Qt::Key_Return);
    };
    OmWidgetMgrQt::script(answer);
    w.set_selected(picked);
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
}

// The project at rest: no pass, copy, plan or save to come.
bool at_rest(const Zizev& p)
{
    const RecalculateMgr& mgr = p.get_recalcmgr();
    return !p.pass_in_parts() && !mgr.hand_over_in_progress() && !mgr.has_waiting_text() &&
           !mgr.has_background() && !p.save_under_way() && p.get_recalc_state() == 0;
}

// A new minute in the window, the user idle, the last detailed pass less
// than five minutes ago: the periodic update that the minute's timer brings
// and every turn after it until the window is at rest again. The third
// argument: 0 nothing changed since the last minute; 1 a task's duration
// changed in the editor (Ctrl+E, a new duration, Return) 20 s before the
// minute, its plan in and drawn, so that the minute's update also saves.
// Counters: the longest turn (median of the minutes, and the highest), in
// wall and in the GUI thread's processor time, and whether the minute saved.
void bm_minute(benchmark::State& state)
{
    RirizEntry* task = nullptr;
    RirizMainQt* w = open_for_edits(state, task);
    if (w == nullptr) {
        return;
    }
    const bool edit = state.range(2) != 0;
    state.SetLabel(edit ? "an edit 20 s before" : "nothing changed");
    Zizev& p = w->get_ririz();
    qApp->installEventFilter(w);
    MovedClock clock;
    OmIdList picked;
    picked.add(OmId(task->get_id(), -1, -1));
    std::vector<double> longest, longestCpu, saved;
    int hours = 2;
    for (auto _ : state) {
        run_until([&] { return at_rest(p) && !w->in_periodic_update(); }, 60);
        if (edit) {
            clock.to_second(40);
            hours = hours == 2 ? 3 : 2;
            const int plans = p.get_recalc_count();
            edit_duration(*w, picked, hours);
            if (task->get_due().get_duration_orig() != OmDuration(hours * 3600)) {
                state.SkipWithError("the editor did not take the duration");
                break;
            }
            run_until([&] { return p.get_recalc_count() > plans && at_rest(p); }, 60);
        }
        // A minute on, the user's last key more than 15 s ago, the last
        // detailed pass within five minutes.
        clock.to_second(0.2);
        const bool unsaved = p.needs_save();
        TurnGaps gaps(*w, p);
        w->interact_timer().stop();
        w->detail_timer().start(300000);
        w->periodic_timer().start(0);
        w->frequent_timer().start(1);
        QElapsedTimer quiet;
        const bool ran = run_until(
            [&] {
                if (!at_rest(p) || w->in_periodic_update()) {
                    quiet.invalidate();
                    return false;
                }
                if (!quiet.isValid()) {
                    quiet.start();
                }
                return gaps.seconds() > 0.5 && quiet.elapsed() > 300;
            },
            60);
        if (!ran) {
            state.SkipWithError("the window did not come to rest after the minute");
            break;
        }
        longest.push_back(gaps.longest / 1e6);
        longestCpu.push_back(gaps.longestCpu);
        saved.push_back(unsaved && !p.needs_save() ? 1.0 : 0.0);
        state.SetIterationTime(gaps.longest / 1e9);
    }
    state.counters["turn_median_ms"] = median_of(longest);
    state.counters["turn_max_ms"] =
        longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters["turn_cpu_median_ms"] = median_of(longestCpu);
    state.counters["saved"] = median_of(saved);
    close_window(w);
}

// The turns after the window has loaded its file, until the first plan the
// thread works out is in and drawn: the first pass after the load (with
// the resources' available time), the copy for the thread, the plan's load
// and its display. Each iteration opens the window afresh; the longest turn,
// in wall and in the GUI thread's processor time (medians, and the highest).
void bm_first_pass(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    const std::string& file = state.range(1) == 50 ? people_file(tasks) : project_file(tasks);
    std::vector<double> longest, longestCpu, toPlan;
    for (auto _ : state) {
        RirizMainQt* w = open_window(file);
        if (w == nullptr) {
            state.SkipWithError("the window did not open");
            return;
        }
        Zizev& p = w->get_ririz();
        TurnGaps gaps(*w, p);
        const bool planned = run_until([&] { return gaps.loaded() && gaps.drawn(); }, 120);
        const double plan_s = gaps.seconds();
        // The turns right after the plan is drawn belong to it too.
        QElapsedTimer after;
        after.start();
        run_until([&] { return after.elapsed() > 300; }, 5);
        close_window(w);
        if (!planned) {
            state.SkipWithError("the first plan did not come");
            return;
        }
        longest.push_back(gaps.longest / 1e6);
        longestCpu.push_back(gaps.longestCpu);
        toPlan.push_back(plan_s * 1e3);
        state.SetIterationTime(gaps.longest / 1e9);
    }
    state.counters["turn_median_ms"] = median_of(longest);
    state.counters["turn_max_ms"] =
        longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters["turn_cpu_median_ms"] = median_of(longestCpu);
    state.counters["to_plan_ms"] = median_of(toPlan);
}

// The commands a user gives on a task, each through its key (the question
// it asks answered through its own button).
enum Command { E_CmdDelete, E_CmdCut, E_CmdPaste, E_CmdPasteAs, E_CmdUndo, E_CmdRedo };
const char* const C_CommandNames[] = {"Delete: Del, Yes",
                                      "Cut: Ctrl+X, then Ctrl+V on another parent",
                                      "Paste: Ctrl+C, then Ctrl+V on the task's parent",
                                      "Paste As: Ctrl+C, then Ctrl+Shift+V on the parent, Ok",
                                      "Undo of a Delete: Ctrl+Z, Yes",
                                      "Redo of a Delete: Ctrl+Y, Yes"};

// Answers, at the first idle turn after it painted, the question box the
// command asks (Yes) or the editor Paste As opens (Ok), through a click on
// its button, and notes when.
class ButtonAnswer final : public QObject
{
public:
    // `clicking` runs just before the click.
    ButtonAnswer(const QElapsedTimer& clock, std::function<void()> clicking)
        : m_clock(clock), m_clicking(std::move(clicking))
    {
        qApp->installEventFilter(this);
    }
    ~ButtonAnswer() override { qApp->removeEventFilter(this); }
    ButtonAnswer(const ButtonAnswer&) = delete;
    ButtonAnswer& operator=(const ButtonAnswer&) = delete;
    // When the last answer was clicked, in the clock's nanoseconds; -1 none.
    qint64 clicked = -1;
    int answers = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        QWidget* window = widget != nullptr ? widget->window() : nullptr;
        if (window == nullptr || window == m_last || !window->isVisible() ||
            (qobject_cast<OmMessageBoxQt*>(window) == nullptr &&
             qobject_cast<RirizEntryQt*>(window) == nullptr)) {
            return false;
        }
        m_last = window;
        QPointer<QWidget> shown(window);
        QTimer::singleShot(0, this, [this, shown] {
            if (shown.isNull()) {
                return;
            }
            QAbstractButton* button = nullptr;
            if (auto* editor = qobject_cast<RirizEntryQt*>(shown.data())) {
                button = editor->buttonBox->get_ok();
            } else {
                for (auto* b : shown->findChildren<QPushButton*>()) {
                    if (b->isVisible() && b->text().remove('&') == "Yes") {
                        button = b;
                    }
                }
            }
            if (button == nullptr) {
                return;
            }
            QApplication::setActiveWindow(shown.data());
            ++answers;
            if (m_clicking) {
                m_clicking();
            }
            clicked = m_clock.nsecsElapsed();
            CALLGRIND_START_INSTRUMENTATION;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    std::function<void()> m_clicking;
    QPointer<QWidget> m_last;
};

// One timed stretch of a command: its keys given (and answered) from the
// first, the turns watched until the plan worked out after it is in and
// drawn and the window is at rest. False when it does not come.
struct CommandStretch {
    // From the key until the question or the editor was answered: its
    // opening (none for a command that asks nothing).
    qint64 askLongest = 0;
    // From the key that gives the command (the answer, where it asks).
    qint64 longest = 0;
    double longestCpu = 0.0;
    qint64 loadTurn = 0;
    // From the key or click that gives the command to the plan drawn.
    qint64 toPlan = -1;
    int answers = 0;
    bool planned = false;
};

bool run_stretch(RirizMainQt& w, Zizev& p, const std::function<void()>& keys, bool answered,
                 CommandStretch& out, bool plans = true)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TurnGaps> gaps = std::make_unique<TurnGaps>(w, p);
    // The command is given by the answer: the turns until then open the
    // question or the editor, and count apart.
    ButtonAnswer answer(clock, [&] {
        out.askLongest = std::max(out.askLongest, gaps->longest);
        gaps->restart();
    });
    // The window's own loop, as when the user gives the key.
    OmWidgetMgrQt::set_test_mode(false);
    QTimer::singleShot(0, &w, [&] {
        gaps->restart();
        CALLGRIND_START_INSTRUMENTATION;
        keys();
    });
    qint64 given = -1;
    // A plan that does not come within the limit (a build that asks for
    // none) leaves the turns until then counted.
    const int limit = RUNNING_ON_VALGRIND != 0 ? 600 : 20;
    const bool planned = loop_until(
        [&] {
            if (given < 0 && (!answered || answer.clicked >= 0)) {
                given = answered ? answer.clicked : 0;
            }
            return given >= 0 && (!plans || (gaps->loaded() && gaps->drawn())) && at_rest(p) &&
                   !w.in_periodic_update() && gaps->seconds() > 0.3;
        },
        limit);
    OmWidgetMgrQt::set_test_mode(true);
    CALLGRIND_STOP_INSTRUMENTATION;
    out.longest = std::max(out.longest, gaps->longest);
    out.longestCpu = std::max(out.longestCpu, gaps->longestCpu);
    out.loadTurn = std::max(out.loadTurn, gaps->loadGap);
    out.answers += answer.answers;
    out.planned = planned;
    if (planned) {
        out.toPlan = clock.nsecsElapsed() - given;
    } else {
        std::fprintf(stderr,
                     "no plan within %d s of the command: answered %d, loaded %d, "
                     "drawn %d\n",
                     limit, answer.answers, gaps->loaded(), gaps->drawn());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Given: answered where it asks.
    return given >= 0;
}

// The window at rest, the task on show and its row clicked: selected as the
// user selects it.
bool click_row(RirizMainQt& w, Zizev& p, int id)
{
    run_until([&] { return at_rest(p) && !w.in_periodic_update(); }, 60);
    const RirizEntry* task = p.get_entry_id(id);
    if (task != nullptr) {
        // As a link to it does: its parents open at the window's next fill.
        w.show_tab("treeTab");
        w.selected_id_date(OmId(id, -1, -1), OmDate());
        omhandle_error(w.update_display(), 2);
    }
    QTreeWidgetItem* row = task != nullptr ? row_on_screen(w, *task) : nullptr;
    if (row == nullptr) {
        std::fprintf(stderr, "the task %d has no row on show\n", id);
        return false;
    }
    auto* tree = qobject_cast<OmTreeWidgetQt*>(row->treeWidget());
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(row).center());
    run_until([&] { return at_rest(p) && !w.in_periodic_update(); }, 60);
    if (!(w.get_selected().size() == 1 && w.get_selected().first().m_id == id)) {
        std::fprintf(stderr, "a click on the row of %d did not select it\n", id);
        return false;
    }
    return true;
}

void key_on(RirizMainQt& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, key, modifiers);
}

// Each command given on the real window at 10k tasks and 50 people, through
// its keys, its question (or Paste As's editor) answered through its own
// button: the longest turn from the key or click that gives the command
// until the plan worked out after it is in and drawn (plan_turn_ms, median;
// and the highest), the time from that key or click to the plan
// (key_to_plan_ms), and the longest turn while the question or the editor
// opened (ask_turn_ms). Undo and Redo
// take back and give again a Delete made before them. Under callgrind only
// the timed stretches are counted (OM_BENCH_TURN_DUMPS dumps each longest
// turn apart).
void bm_command(benchmark::State& state)
{
    RirizEntry* first = nullptr;
    RirizMainQt* w = open_for_edits(state, first);
    if (w == nullptr) {
        return;
    }
    const auto command = static_cast<Command>(state.range(2));
    state.SetLabel(C_CommandNames[command]);
    Zizev& p = w->get_ririz();
    qApp->installEventFilter(w);
    // Tasks each under a parent of its own kind, taken in turn; ids, since
    // a rebuild makes every entry anew.
    std::vector<int> ids;
    for (const RirizEntry* e : open_leaf_tasks(p)) {
        if (e->get_parent_entry() != nullptr) {
            ids.push_back(e->get_id());
        }
    }
    std::vector<double> longest, longestCpu, toPlan, loadTurn, ask;
    int plans = 0;
    std::size_t next = 0;
    const auto delete_task = [&](int id, CommandStretch& out) {
        return click_row(*w, p, id) &&
               run_stretch(
                   *w, p, [&] { key_on(*w, Qt::Key_Delete); }, true, out) &&
               p.get_entry_id(id)->get_obj_state() == OmDBObject::E_StateDeleted;
    };
    for (auto _ : state) {
        if (next + 2 >= ids.size()) {
            state.SkipWithError("no task left to give the command on");
            break;
        }
        const int id = ids[next];
        // A task far from it in the tree, under another parent: where a cut
        // one goes.
        const int other = ids[(next + ids.size() / 2) % ids.size()];
        next += 3;
        CommandStretch timed;
        CommandStretch before;
        bool ok = true;
        const RirizEntry* task = p.get_entry_id(id);
        const int parent = task->get_parent_entry()->get_id();
        switch (command) {
        case E_CmdDelete:
            ok = delete_task(id, timed);
            break;
        case E_CmdCut: {
            const int to = p.get_entry_id(other)->get_parent_entry()->get_id();
            ok = click_row(*w, p, id) &&
                 run_stretch(
                     *w, p, [&] { key_on(*w, Qt::Key_X, Qt::ControlModifier); }, false, before,
                     false);
            // The cut alone asks for no plan: its stretch ends at rest.
            ok = click_row(*w, p, to) &&
                 run_stretch(
                     *w, p, [&] { key_on(*w, Qt::Key_V, Qt::ControlModifier); }, false, timed) &&
                 p.get_entry_id(id)->get_parent_entry()->get_id() == to;
            timed.longest = std::max(timed.longest, before.longest);
            break;
        }
        case E_CmdPaste:
        case E_CmdPasteAs: {
            const int children = p.get_entry_id(parent)->get_nchildren();
            ok = click_row(*w, p, id);
            key_on(*w, Qt::Key_C, Qt::ControlModifier);
            ok = ok && click_row(*w, p, parent) &&
                 run_stretch(
                     *w, p,
                     [&] {
                         key_on(*w, Qt::Key_V,
                                command == E_CmdPaste ? Qt::ControlModifier
                                                      : Qt::ControlModifier | Qt::ShiftModifier);
                     },
                     command == E_CmdPasteAs, timed) &&
                 p.get_entry_id(parent)->get_nchildren() == children + 1;
            break;
        }
        case E_CmdUndo:
        case E_CmdRedo:
            ok = delete_task(id, before);
            if (ok && command == E_CmdRedo) {
                ok =
                    run_stretch(
                        *w, p, [&] { key_on(*w, Qt::Key_Z, Qt::ControlModifier); }, true, before) &&
                    p.get_entry_id(id)->get_obj_state() != OmDBObject::E_StateDeleted;
            }
            ok = ok &&
                 run_stretch(
                     *w, p,
                     [&] {
                         key_on(*w, command == E_CmdUndo ? Qt::Key_Z : Qt::Key_Y,
                                Qt::ControlModifier);
                     },
                     true, timed) &&
                 timed.answers == 1 && p.get_entry_id(id) != nullptr &&
                 (p.get_entry_id(id)->get_obj_state() == OmDBObject::E_StateDeleted) ==
                     (command == E_CmdRedo);
            break;
        }
        if (!ok) {
            state.SkipWithError(
                (std::string(C_CommandNames[command]) + ": the command was not given").c_str());
            break;
        }
        longest.push_back(timed.longest / 1e6);
        longestCpu.push_back(timed.longestCpu);
        ask.push_back(timed.askLongest / 1e6);
        if (timed.planned) {
            ++plans;
            toPlan.push_back(timed.toPlan / 1e6);
        }
        loadTurn.push_back(timed.loadTurn / 1e6);
        state.SetIterationTime(timed.longest / 1e9);
        if (std::getenv("OM_BENCH_ROUNDS") != nullptr) {
            std::fprintf(stderr, "round: ask %.1f longest %.1f (cpu %.1f) load %.1f to plan %.1f\n",
                         timed.askLongest / 1e6, timed.longest / 1e6, timed.longestCpu,
                         timed.loadTurn / 1e6, timed.toPlan / 1e6);
        }
    }
    state.counters["plan_turn_ms"] = median_of(longest);
    state.counters["plan_turn_max_ms"] =
        longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters["plan_turn_cpu_ms"] = median_of(longestCpu);
    state.counters["key_to_plan_ms"] = toPlan.empty() ? -1.0 : median_of(toPlan);
    state.counters["load_turn_ms"] = median_of(loadTurn);
    // The longest turn from the key until its question or editor is
    // answered: their opening.
    state.counters["ask_turn_ms"] = median_of(ask);
    // The commands whose plan came within the limit (20 s).
    state.counters["plans"] = plans;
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
// The edits' sizes and ways: the Edit key at 1000 tasks, every way at 10k.
void edit_ways(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 10, E_WayEditKey});
    for (const EditWay way : {E_WayEditKey, E_WayDoubleClick, E_WayReturn}) {
        b->Args({10000, 50, way});
    }
    b->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
BENCHMARK(bm_real_edit)->Apply(edit_ways);
BENCHMARK(bm_escape_edit)->Apply(edit_ways);
BENCHMARK(bm_minute)
    ->Args({10000, 50, 0})
    ->Args({10000, 50, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_first_pass)
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_command)
    ->Args({10000, 50, E_CmdDelete})
    ->Args({10000, 50, E_CmdCut})
    ->Args({10000, 50, E_CmdPaste})
    ->Args({10000, 50, E_CmdPasteAs})
    ->Args({10000, 50, E_CmdUndo})
    ->Args({10000, 50, E_CmdRedo})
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
