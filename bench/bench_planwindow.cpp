// What a user of the planner window feels while the plan is worked out in
// the background: the start-up to the first painted window, the longest
// time the window does not answer while a background pass runs (the
// hand-over and the loading of the result included), and how long closing
// waits for a running pass to stop. Projects are generated, with a year's
// look-ahead and 10 resources; sizes are counts of open tasks.
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "benchplanwindow.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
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
    for (auto _ : state) {
        const int before = p.get_recalc_count();
        QElapsedTimer clock;
        clock.start();
        qint64 longest = 0;
        qint64 last = 0;
        double lastCpu = thread_cpu_ms();
        double gapCpu = 0.0;
        // The gaps in which the plan came in and in which the window was
        // redrawn after it: one gap when both happened between two ticks.
        qint64 loadGap = 0;
        qint64 redrawGap = 0;
        long redraws = -1;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double cpu = thread_cpu_ms();
            longest = std::max(longest, now - last);
            gapCpu = std::max(gapCpu, cpu - lastCpu);
            lastCpu = cpu;
            if (loadGap == 0 && p.get_recalc_count() > before) {
                loadGap = now - last;
                redraws = w->get_redraws();
            } else if (loadGap > 0 && redrawGap == 0 && w->get_redraws() != redraws) {
                redrawGap = now - last;
            }
            last = now;
        });
        tick.start();
        p.force_recalculate(true, true, false, true);
        QElapsedTimer handing;
        handing.start();
        const double handingCpu = thread_cpu_ms();
        omhandle_error(w->on_db_changed(), 2);
        handover = handing.nsecsElapsed() / 1e6;
        handoverCpu = thread_cpu_ms() - handingCpu;
        last = clock.nsecsElapsed();
        lastCpu = thread_cpu_ms();
        longest = 0;
        gapCpu = 0.0;
        if (!run_until([&] { return p.get_recalc_count() > before; }, 300)) {
            state.SkipWithError("the background pass did not come back");
            break;
        }
        // The turns after the one that loaded the result, until the window
        // has drawn it.
        pass = clock.nsecsElapsed() / 1e9;
        QElapsedTimer after;
        after.start();
        run_until([&] { return redrawGap > 0 || after.elapsed() > 300; }, 5);
        loading = longest / 1e6;
        longestCpu = gapCpu;
        loadTurn = loadGap / 1e6;
        redrawTurn = redrawGap / 1e6;
        state.SetIterationTime(std::max(loading, handover) / 1e3);
    }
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
    const int tasks = static_cast<int>(state.range(0));
    const bool edits = state.range(2) != 0;
    const bool atKeyboard = state.range(2) == 1;
    RirizMainQt* w = open_window(state.range(1) == 50 ? people_file(tasks) : project_file(tasks));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    Zizev& p = w->get_ririz();
    run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300);
    // An open task without children: the top-level entries are groups.
    RirizEntry* task = nullptr;
    std::vector<RirizEntry*> work;
    for (int i = p.get_nentries() - 1; i >= 0; --i) {
        work.push_back(p.get_entry_index(i));
    }
    while (!work.empty() && task == nullptr) {
        RirizEntry* e = work.back();
        work.pop_back();
        if (e->get_entrytype() == 'T' && e->get_nchildren() == 0 && !e->is_complete()) {
            task = e;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            work.push_back(e->get_child_no(c));
        }
    }
    if (task == nullptr) {
        state.SkipWithError("no open task to edit");
        close_window(w);
        return;
    }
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
    const auto middle = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["idle_cpu_ms"] = middle(idle);
    state.counters["edited_cpu_ms"] = middle(edited);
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
BENCHMARK(bm_window_update)
    ->Args({1000, 10, 1})
    ->Args({10000, 50, 1})
    ->Args({10000, 50, 2})
    ->Args({10000, 50, 0})
    ->UseManualTime()
    ->Iterations(9)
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
