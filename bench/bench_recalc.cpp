// The project's whole recalculation on generated projects: a project loaded
// from its file, fully recalculated with the allocation and saved with
// verification; the GUI thread's share (an ordinary pass, the hand-over,
// loading a result, the longest stall while the thread works); how fast a
// background pass stops; and long dependency chains.
//
//   bench_recalc                          Google Benchmark runs of the ordinary pass and of
//                                         writing the whole project
//   bench_recalc --report TASKS RES       the whole run at that size (median of three)
//   bench_recalc --whole TASKS RES RUNS   load, full pass and verified save alone, RUNS times
//   bench_recalc --write FILE TASKS RES   the generated project saved as a planner file
//   bench_recalc --autosave-turn TASKS RES RUNS
//                                         the idle autosave (and the one with its read-back)
//                                         as the window's turns hold it: the save in one go,
//                                         and the longest turn of the save in steps
//   bench_recalc --gui TASKS RES          the GUI thread's steps of a background run
//   bench_recalc --chain N                a chain of N tasks and 50 linked appointments
//   bench_recalc --chain-dated N          the same, every task with a start-after date
//   bench_recalc --chain-priorities SHAPE [RUNS]
//                                         load and full pass of a chain of tasks across
//                                         three people with priorities rising, falling,
//                                         mixed or equal along it (chain-rising-N,
//                                         chain-falling-N, chain-mixed-N, chain-equal-N;
//                                         also a shape of --state-digest)
//   bench_recalc --parts N                an ordinary pass's parts at N tasks
//   bench_recalc --avail TASKS            available time at 10, 50 and 200 resources
//                                         and three look-aheads
//   bench_recalc --avail-loop TASKS RES RUNS [STEP]
//                                         the available time alone, RUNS times, the
//                                         clock moved on STEP seconds before each
//   bench_recalc --phases-loop TASKS RUNS the entry phases and the display order alone,
//                                         again and again (for a profiler)
//   bench_recalc --state-digest SHAPE [FILE]
//                                         every entry's state after each kind of pass,
//                                         digested (and written to FILE)
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/recalc/entrydatepushes.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/availtimecache.h"
#include "AppDaziruRudiz/ririz/schedule/calendardays.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/omtextsink.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omlocale.h"
#include "benchdatedproject.h"
#include "benchhome.h"
#include "benchmain.h"
#include "tests/common/omtestsettings.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Monday 4 January 2027, 10:00 UTC, in every run.
void fix_clock()
{
    const std::int64_t micro = OmDate(2027, 0, 3, 10, 0, 0, 0, 0).get_time_t() * 1000000LL;
    OmDateUtils::set_clock([micro] { return micro; });
    omlocale()->set_timezone(0);
}

double seconds_since(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// The thread's processor time: on a loaded machine the wall clock also
// counts other programs' turns.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peak_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::string scratch_file(const std::string& name)
{
    return std::string(getenv("HOME")) + "/bench_recalc_" + name + ".omp";
}

// The open tasks of a loaded project, and how many of them carry an entered
// due date and start-after date: what the saved file kept.
struct DatesKept {
    int open = 0;
    int due = 0;
    int after = 0;
};

DatesKept dates_kept(const Zizev& p)
{
    DatesKept kept;
    std::vector<const RirizEntry*> work;
    for (int i = 0; i < p.get_nentries(); ++i) {
        work.push_back(p.get_entry_index(i));
    }
    while (!work.empty()) {
        const RirizEntry* e = work.back();
        work.pop_back();
        for (int c = 0; c < e->get_nchildren(); ++c) {
            work.push_back(e->get_child_no(c));
        }
        if (e->get_entrytype() != 'T' || e->get_nchildren() > 0 || e->is_complete()) {
            continue;
        }
        ++kept.open;
        kept.due += e->get_due().get_due_orig().is_ok() ? 1 : 0;
        kept.after += e->get_due().get_startafter_orig().is_ok() ? 1 : 0;
    }
    return kept;
}

// The GUI thread's share of a background run, step by step: the hand-over
// (schedule_recalculate with the thread running), the copy's pass (on this
// thread, the real one paused, not timed), then load_background alone.
// Medians of five, wall clock and processor time; then processor time with
// the calendars' days forgotten before each step, as every step worked them
// out before they were kept.
void gui_steps(const std::string& file)
{
    Zizev live;
    live.load(file, false, "", false, false, true);
    live.force_recalculate(true, true, true, true);
    live.recalculate(OmDatabase::E_RecalcChanges);
    live.start_recalc_thread(OmThread::E_ThreadPriority(0));
    live.pause_background(true);
    RecalculateMgr& mgr = live.get_recalcmgr();
    std::vector<double> handover, load, handoverCpu, loadCpu, handoverFresh, loadFresh;
    for (int i = 0; i < 10; ++i) {
        const bool forget = i % 2 == 1;
        live.force_recalculate(false, true, false, true);
        if (forget) {
            mgr.get_avail_cache().clear();
        }
        auto begin = Clock::now();
        double cpu = cpu_seconds();
        mgr.schedule_recalculate(live);
        (forget ? handoverFresh : handoverCpu).push_back(cpu_seconds() - cpu);
        if (!forget) {
            handover.push_back(seconds_since(begin));
        }
        live.background_recalculate();
        if (forget) {
            mgr.get_avail_cache().clear();
        }
        begin = Clock::now();
        cpu = cpu_seconds();
        mgr.load_background(live);
        (forget ? loadFresh : loadCpu).push_back(cpu_seconds() - cpu);
        if (!forget) {
            load.push_back(seconds_since(begin));
        }
    }
    live.stop_recalc_thread();
    std::printf("  GUI steps: hand-over %.1f ms, load_background %.1f ms; processor time %.1f / "
                "%.1f ms, with the days forgotten %.1f / %.1f ms\n",
                median(handover) * 1e3, median(load) * 1e3, median(handoverCpu) * 1e3,
                median(loadCpu) * 1e3, median(handoverFresh) * 1e3, median(loadFresh) * 1e3);
}

// Where a load's time goes, on a copy recalculated as the background one:
// the checker cleared, the predictions moved, the checker's findings
// uploaded, the available time; and what freeing the copy would cost here
// (a load leaves that to the thread). Medians of five.
void load_parts(Zizev& live, const std::string& file)
{
    std::vector<double> cleared, moved, uploaded, available, freed;
    for (int i = 0; i < 5; ++i) {
        auto copy = std::make_unique<Zizev>();
        copy->load(file, false, "", false, false, true);
        copy->force_recalculate(true, true, true, true);
        copy->recalculate(OmDatabase::E_RecalcChanges);
        auto begin = Clock::now();
        live.edit_checker().clear_error(-1);
        cleared.push_back(seconds_since(begin));
        begin = Clock::now();
        for (int e = 0; e < live.get_nentries(); ++e) {
            live.get_entry_index(e)->take_predicted(*copy, INT64_MAX);
        }
        moved.push_back(seconds_since(begin));
        begin = Clock::now();
        live.edit_checker().upload(copy->get_checker());
        uploaded.push_back(seconds_since(begin));
        const OmDateSlot window = live.get_settings().get_lookahead_date(false);
        begin = Clock::now();
        live.allocate_times(window.m_start, window.m_end);
        available.push_back(seconds_since(begin));
        begin = Clock::now();
        copy.reset();
        freed.push_back(seconds_since(begin));
    }
    std::printf("  load parts: checker cleared %.2f ms, predictions moved %.1f ms, findings "
                "uploaded %.1f ms, available time %.1f ms (freeing the copy %.1f ms)\n",
                median(cleared) * 1e3, median(moved) * 1e3, median(uploaded) * 1e3,
                median(available) * 1e3, median(freed) * 1e3);
}

// The generated project saved as a file of the planner's, dated from the fixed clock.
bool save_generated(int tasks, int resources, const std::string& file)
{
    GeneratedProject g = dated_project(tasks, resources);
    g.project->set_filename(file);
    if (g.project->save(true, false, false) != OmErrC_ok) {
        std::printf("the generated project could not be saved\n");
        return false;
    }
    return true;
}

// The GUI steps alone, on a generated project saved and loaded again.
int gui_only(int tasks, int resources)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const std::string file = scratch_file("gui");
    if (!save_generated(tasks, resources, file)) {
        return 1;
    }
    std::printf("GUI steps, %d open tasks, %d resources, one year ahead\n", tasks, resources);
    gui_steps(file);
    std::remove(file.c_str());
    return 0;
}

// A generated project saved as a file of the planner's own, dated from the
// real clock, to open in the program: its plan comes from the program's own
// passes.
int write_project(const char* file, int tasks, int resources)
{
    Zizev::set_app_mode(Zizev::E_ModeProject);
    GeneratedProject g = dated_project(tasks, resources);
    g.project->set_filename(file);
    g.project->edit_settings().set_issetup(true);
    if (g.project->save(true, false, false) != OmErrC_ok) {
        std::printf("%s: not saved\n", file);
        return 1;
    }
    return 0;
}

// Load, full recalculation and verified save of the file, run after run.
struct WholeRuns {
    std::vector<double> load, recalc, save, total;
    std::uint64_t digest = 0;
    DatesKept kept;
};

bool whole_runs(const std::string& file, int runs, WholeRuns& out)
{
    for (int run = 0; run < runs; ++run) {
        const auto begin = Clock::now();
        Zizev project;
        if (project.load(file, false, "", false, false, true) != OmErrC_ok) {
            std::printf("the project did not load\n");
            return false;
        }
        out.load.push_back(seconds_since(begin));
        if (run == 0) {
            out.kept = dates_kept(project);
        }
        auto step = Clock::now();
        project.force_recalculate(true, true, true, true);
        if (project.recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok ||
            project.get_recalc_count() != 1) {
            std::printf("the full pass failed\n");
            return false;
        }
        out.recalc.push_back(seconds_since(step));
        step = Clock::now();
        if (project.save(true, false, true) != OmErrC_ok) {
            std::printf("the verified save failed\n");
            return false;
        }
        out.save.push_back(seconds_since(step));
        out.total.push_back(seconds_since(begin));
        const std::uint64_t d = TimeAllocator::digest(project);
        if (run > 0 && d != out.digest) {
            std::printf("the digest changed between runs\n");
            return false;
        }
        out.digest = d;
    }
    return true;
}

void print_whole(const WholeRuns& w, int tasks, int resources)
{
    std::printf("whole run, %d open tasks, %d resources, one year ahead (median of %zu)\n", tasks,
                resources, w.total.size());
    std::printf("  as loaded: %d open tasks, %d with a due date, %d with a start-after date\n",
                w.kept.open, w.kept.due, w.kept.after);
    std::printf("  load %.3f s  full recalculation %.3f s  verified save %.3f s  total %.3f s\n",
                median(w.load), median(w.recalc), median(w.save), median(w.total));
    std::printf("  digest %016llx\n", static_cast<unsigned long long>(w.digest));
}

// The whole run alone, for timing builds against each other or a profiler.
int whole_only(int tasks, int resources, int runs)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const std::string file = scratch_file("whole");
    if (!save_generated(tasks, resources, file)) {
        return 1;
    }
    WholeRuns w;
    const bool ok = whole_runs(file, runs, w);
    std::remove(file.c_str());
    if (!ok) {
        return 1;
    }
    print_whole(w, tasks, resources);
    return 0;
}

double thread_cpu_ms_now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int autosave_turn(int tasks, int resources, int runs)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const std::string file = scratch_file("autosave");
    if (!save_generated(tasks, resources, file)) {
        return 1;
    }
    Zizev project;
    if (project.load(file, false, "", false, false, true) != OmErrC_ok) {
        std::printf("the project did not load\n");
        return 1;
    }
    project.force_recalculate(true, true, true, true);
    project.recalculate(OmDatabase::E_RecalcChanges);
    // The five-minute idle pass runs this before its save, in the same turn.
    std::vector<double> pass;
    for (int run = 0; run < runs; ++run) {
        const double cpu = thread_cpu_ms_now();
        project.recalculate(OmDatabase::E_RecalcAll);
        pass.push_back(thread_cpu_ms_now() - cpu);
    }
    std::printf("the idle detailed pass, %d open tasks (median of %d): %.1f ms thread\n", tasks,
                runs, median(pass));
    for (const bool validate : {false, true}) {
        std::vector<double> whole, whole_wall, longest, longest_wall;
        int turns = 0;
        for (int run = 0; run < runs; ++run) {
            double cpu = thread_cpu_ms_now();
            auto wall = Clock::now();
            if (project.save(!validate, false, validate) != OmErrC_ok) {
                std::printf("the save failed\n");
                return 1;
            }
            whole.push_back(thread_cpu_ms_now() - cpu);
            whole_wall.push_back(seconds_since(wall) * 1e3);
            double most = 0.0;
            double most_wall = 0.0;
            turns = 0;
            int r = project.begin_save(!validate, false, validate);
            bool done = false;
            while (r == OmErrC_ok && !done) {
                cpu = thread_cpu_ms_now();
                wall = Clock::now();
                // The window's slice of 15 ms.
                r = project.save_step(15.0, done);
                most = std::max(most, thread_cpu_ms_now() - cpu);
                most_wall = std::max(most_wall, seconds_since(wall) * 1e3);
                ++turns;
                if (!done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            if (r != OmErrC_ok) {
                std::printf("the save in steps failed\n");
                return 1;
            }
            longest.push_back(most);
            longest_wall.push_back(most_wall);
        }
        std::printf("%s, %d open tasks (median of %d): in one turn %.1f ms thread (%.1f ms "
                    "wall); in steps, longest turn %.1f ms thread (%.1f ms wall), %d turns\n",
                    validate ? "save with read-back" : "autosave", tasks, runs, median(whole),
                    median(whole_wall), median(longest), median(longest_wall), turns);
    }
    project.set_filename("");
    std::remove(file.c_str());
    return 0;
}

int report(int tasks, int resources)
{
    // Saving writes the user's settings too: a home and settings of its own.
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const std::string file = scratch_file("whole");
    if (!save_generated(tasks, resources, file)) {
        return 1;
    }
    WholeRuns w;
    if (!whole_runs(file, 3, w)) {
        return 1;
    }
    print_whole(w, tasks, resources);

    // The GUI thread's share on the loaded, recalculated project.
    Zizev live;
    live.load(file, false, "", false, false, true);
    live.force_recalculate(true, true, true, true);
    live.recalculate(OmDatabase::E_RecalcChanges);
    std::vector<double> idle, changed, handover;
    std::size_t handover_size = 0;
    for (int i = 0; i < 5; ++i) {
        // The pass after a plan works from that plan: the one after it is
        // the pass with nothing changed.
        live.recalculate(OmDatabase::E_RecalcChanges);
        auto begin = Clock::now();
        live.recalculate(OmDatabase::E_RecalcChanges);
        idle.push_back(seconds_since(begin));
        for (int e = 0; e < live.get_nentries(); ++e) {
            live.get_entry_index(e)->set_needs_recalculate(true);
        }
        // A change, or the pass would find nothing to do.
        live.get_entry_index(0)->mark_changed("bench", true);
        begin = Clock::now();
        live.recalculate(OmDatabase::E_RecalcChanges);
        changed.push_back(seconds_since(begin));
        // As the hand-over writes it: into a text with room for the last.
        begin = Clock::now();
        std::string text;
        text.reserve(handover_size + handover_size / 8);
        OmTextSink sink(text);
        std::ostream out(&sink);
        live.write(out, 0, false, std::string(), -1);
        handover_size = text.size();
        handover.push_back(seconds_since(begin));
    }
    std::printf("  ordinary pass: nothing changed %.1f ms, all recalculated %.1f ms\n",
                median(idle) * 1e3, median(changed) * 1e3);
    std::printf("  hand-over (serialise) %.1f ms\n", median(handover) * 1e3);
    // Loading a result recomputes the available time over the look-ahead.
    std::vector<double> available;
    for (int i = 0; i < 5; ++i) {
        const OmDateSlot window = live.get_settings().get_lookahead_date(false);
        const auto begin = Clock::now();
        live.allocate_times(window.m_start, window.m_end);
        available.push_back(seconds_since(begin));
    }
    std::printf("  available time over the look-ahead %.1f ms\n", median(available) * 1e3);

    // A background run: the GUI thread keeps running ordinary passes; the
    // longest of them is the longest stall, the one that loads the result
    // included.
    live.start_recalc_thread(OmThread::E_PriorityInherit);
    live.force_recalculate(true, true, false, true);
    double longest = 0.0;
    double loading = 0.0;
    const auto started = Clock::now();
    {
        const auto begin = Clock::now();
        live.recalculate(OmDatabase::E_RecalcChanges);
        longest = seconds_since(begin);
    }
    while (seconds_since(started) < 120.0) {
        const bool complete = live.recalc_complete();
        const auto begin = Clock::now();
        live.recalculate(OmDatabase::E_RecalcChanges);
        const double took = seconds_since(begin);
        longest = std::max(longest, took);
        if (complete) {
            loading = took;
            break;
        }
        std::this_thread::yield();
    }
    // The hand-over here is one call; the window writes it in slices between
    // its events, so its own stall is bench_planwindow's figure.
    std::printf("  background run %.3f s; loading its result %.1f ms; longest library call %.1f ms "
                "(the hand-over in one piece)\n",
                seconds_since(started), loading * 1e3, longest * 1e3);

    // Stop latency: a pass asked to stop part-way.
    live.force_recalculate(true, true, false, true);
    live.recalculate(OmDatabase::E_RecalcChanges);
    while (live.get_recalc_state() != 2 && seconds_since(started) < 240.0) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto stop = Clock::now();
    live.stop_recalc_thread();
    std::printf("  stop latency %.1f ms\n", seconds_since(stop) * 1e3);
    std::printf("  peak memory after the background run %ld MiB\n", peak_mib());
    {
        // The predictions' share of loading a result, from a copy recalculated
        // like the background one; after the peak is taken, as the copy
        // would raise it.
        Zizev copy;
        copy.load(file, false, "", false, false, true);
        copy.force_recalculate(true, true, true, true);
        copy.recalculate(OmDatabase::E_RecalcChanges);
        // Copied, as before, and moved, as a hand-back does, in turns; a
        // move leaves the live plans in the copy, so the next one moves
        // them back.
        std::vector<double> predicted, taken;
        for (int i = 0; i < 5; ++i) {
            auto begin = Clock::now();
            for (int e = 0; e < live.get_nentries(); ++e) {
                live.get_entry_index(e)->load_predicted(copy, INT64_MAX);
            }
            predicted.push_back(seconds_since(begin));
            begin = Clock::now();
            for (int e = 0; e < live.get_nentries(); ++e) {
                live.get_entry_index(e)->take_predicted(copy, INT64_MAX);
            }
            taken.push_back(seconds_since(begin));
        }
        std::printf("  predictions copied from a copy %.1f ms, moved %.1f ms\n",
                    median(predicted) * 1e3, median(taken) * 1e3);
    }
    load_parts(live, file);
    gui_steps(file);
    std::remove(file.c_str());
    // The copies made for the figures above count too: the process's
    // highest mark over the whole run.
    std::printf("  peak memory of the whole run %ld MiB\n", peak_mib());
    return 0;
}

// The available time over the look-ahead at growing sizes: the project's
// allocate_times (every resource's calendar, then the appointments and fixed
// plans taken out), median of five, and per resource-day. Worked out afresh
// (nothing kept), again with nothing changed, a minute later and just past
// each next midnight (the window moving with the clock).
void set_clock_at(const OmDate& date)
{
    const std::int64_t micro = date.get_time_t() * 1000000LL;
    OmDateUtils::set_clock([micro] { return micro; });
}

int avail(int tasks)
{
    fix_clock();
    const OmDate base = OmDateUtils::now();
    std::printf("available time, %d open tasks (processor time, median of 5): fresh, unchanged, a "
                "minute later, "
                "past midnight\n",
                tasks);
    for (const char* ahead : {"1 month", "1 year", "3 years"}) {
        for (int resources : {10, 50, 200}) {
            set_clock_at(base);
            ProjectShape shape = ProjectShape::named("L");
            shape.name = "bench";
            shape.open_tasks = tasks;
            shape.resources = resources;
            shape.lookahead = ahead;
            GeneratedProject g = ProjectGenerator(shape).build();
            use_generated_calendar(g);
            Zizev& p = *g.project;
            p.force_recalculate(true, true, true, true);
            p.recalculate(OmDatabase::E_RecalcChanges);
            const OmDateSlot window = p.get_settings().get_lookahead_date(false);
            const double days = (window.m_end - window.m_start).get_as_seconds() / 86400.0;
            AvailTimeCache& cache = p.get_recalcmgr().get_avail_cache();
            const auto timed = [&p](const OmDate& at) {
                set_clock_at(at);
                const OmDateSlot w = p.get_settings().get_lookahead_date(false);
                const double begin = cpu_seconds();
                p.allocate_times(w.m_start, w.m_end);
                return cpu_seconds() - begin;
            };
            // The calendars' share alone, with nothing changed.
            const auto calendars = [&p, &cache] {
                const OmDateSlot w = p.get_settings().get_lookahead_date(false);
                const double begin = cpu_seconds();
                cache.begin(p.get_calendar(), p, w.m_start, w.m_end);
                for (int r = 0; r < p.get_nresources(); ++r) {
                    cache.allocate(*p.get_resource_by_index(r));
                }
                cache.finish();
                return cpu_seconds() - begin;
            };
            std::vector<double> fresh, kept, minute, midnight, alone;
            for (int i = 0; i < 5; ++i) {
                // 10:00 on a day, then one second past its midnight.
                const OmDate day = base + OmDuration(static_cast<std::int64_t>(i) * 86400);
                cache.clear();
                fresh.push_back(timed(day));
                kept.push_back(timed(day));
                alone.push_back(calendars());
                minute.push_back(timed(day + OmDuration(60)));
                midnight.push_back(timed(day + OmDuration(14 * 3600 + 1)));
            }
            const double per = days * p.get_nresources();
            std::printf(
                "  %-8s %3d resources: fresh %7.2f ms (%5.1f ns per resource-day), "
                "unchanged %6.2f ms (calendars %6.2f ms), a minute later %6.2f ms, past midnight "
                "%6.2f ms\n",
                ahead, resources, median(fresh) * 1e3, median(fresh) / per * 1e9,
                median(kept) * 1e3, median(alone) * 1e3, median(minute) * 1e3,
                median(midnight) * 1e3);
        }
    }
    set_clock_at(base);
    return 0;
}

// The available time alone, run again and again, for a profiler; with a
// step, the clock moves on that many seconds before each run.
int avail_loop(int tasks, int resources, int runs, int step = 0)
{
    fix_clock();
    GeneratedProject g = dated_project(tasks, resources);
    Zizev& p = *g.project;
    p.force_recalculate(true, true, true, true);
    p.recalculate(OmDatabase::E_RecalcChanges);
    const OmDateSlot window = p.get_settings().get_lookahead_date(false);
    const OmDate base = OmDateUtils::now();
    const auto begin = Clock::now();
    for (int i = 0; i < runs; ++i) {
        if (step > 0) {
            set_clock_at(base + OmDuration(static_cast<std::int64_t>(i + 1) * step));
            const OmDateSlot w = p.get_settings().get_lookahead_date(false);
            p.allocate_times(w.m_start, w.m_end);
            continue;
        }
        p.allocate_times(window.m_start, window.m_end);
    }
    const double whole = seconds_since(begin) * 1e3 / runs;
    const auto calendars = Clock::now();
    for (int i = 0; i < runs; ++i) {
        const CalendarDays days(window.m_start, window.m_end, p.get_calendar(), p);
        for (int r = 0; r < p.get_nresources(); ++r) {
            p.get_resource_by_index(r)->allocate_times(window.m_start, window.m_end,
                                                       p.get_calendar(), p, &days);
        }
    }
    std::printf("%.2f ms a run, the calendars %.2f ms\n", whole,
                seconds_since(calendars) * 1e3 / runs);
    return 0;
}

// A chain of n tasks, each waiting for the one before, and 50 weekly
// appointments linked one after the other. Dated, each task may start from
// the first day, which the pass's start-after pushes hand along the chain.
std::unique_ptr<Zizev> chain_project(int n, bool dated = false)
{
    om_planner_register_classes();
    auto p = std::make_unique<Zizev>();
    p->load("", false, "", false, false, false);
    p->edit_settings().set_lookahead("1 year");
    const int who = p->get_resource_by_index(0)->get_id();
    const auto add = [&](char type, const std::string& title) {
        auto* e = new RirizEntry;
        e->set_entrytype(type);
        e->set_summary(title);
        p->add_object(e, p.get(), ZaZorad::C_EntryTag, "", -1, std::string(), -1);
        e->edit_props().set_resource_orig(who);
        return e;
    };
    RirizEntry* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        RirizEntry* t = add('T', "Step " + std::to_string(i));
        t->edit_due().set_duration_orig(OmDuration(3600));
        if (dated) {
            t->edit_due().set_startafter_orig(OmDateUtils::start_day(OmDateUtils::now()));
        }
        if (previous != nullptr) {
            t->edit_depend().add_depend(previous->get_id());
        }
        previous = t;
    }
    previous = nullptr;
    const OmDate monday = OmDateUtils::start_day(OmDateUtils::now());
    for (int i = 0; i < 50; ++i) {
        RirizEntry* a = add('A', "Meeting " + std::to_string(i));
        const OmDate at = monday + OmDuration(i * 7 * 86400LL + 14 * 3600LL);
        a->edit_etime().set_orig_date(OmDateSlot(at, at + OmDuration(3600)));
        if (previous != nullptr) {
            a->edit_depend().add_depend(previous->get_id());
        }
        previous = a;
    }
    return p;
}

// A chain of n tasks of 2 h across three people, each task waiting for the
// one before and handed to the next person, with entered priorities that
// rise along the chain (one step a link), fall, go up and down ("mixed": a
// step of 37 in 100, so equal priorities recur every 100 links) or are all
// equal. Each raise of a task's priority runs back along everything it
// waits for.
std::unique_ptr<Zizev> priority_chain(int n, const std::string& priorities)
{
    om_planner_register_classes();
    auto p = std::make_unique<Zizev>();
    p->load("", false, "", false, false, false);
    p->edit_settings().set_lookahead("1 year");
    p->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    int people[3];
    for (int r = 0; r < 3; ++r) {
        Resource* who = r == 0 ? p->get_resource_by_index(0) : new Resource;
        if (r > 0) {
            who->set_username("Person " + std::to_string(r));
            p->add_object(who, p.get(), ZaZorad::C_ResourceTag, "", -1, std::string(), -1);
        }
        people[r] = who->get_id();
    }
    RirizEntry* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* t = new RirizEntry;
        t->set_entrytype('T');
        t->set_summary("Step " + std::to_string(i));
        p->add_object(t, p.get(), ZaZorad::C_EntryTag, OmDatabase::C_DefaultChildName, -1,
                      std::string(), -1);
        t->edit_props().set_resource_orig(people[i % 3]);
        t->edit_due().set_duration_orig(OmDuration(2 * 3600));
        double priority = 1.0 + (i * 37) % 100;
        if (priorities == "rising") {
            priority = 1.0 + i;
        } else if (priorities == "falling") {
            priority = static_cast<double>(n - i);
        } else if (priorities == "equal") {
            priority = 50.0;
        }
        t->edit_priority().set_priority(priority);
        if (previous != nullptr) {
            t->edit_depend().add_depend(previous->get_id());
        }
        previous = t;
    }
    return p;
}

// "chain-rising-N", "chain-falling-N", "chain-mixed-N" and "chain-equal-N":
// the chain of priority_chain.
bool priority_chain_name(const std::string& shape, std::string& priorities, int& n)
{
    for (const char* kind : {"rising", "falling", "mixed", "equal"}) {
        const std::string prefix = std::string("chain-") + kind + "-";
        if (shape.rfind(prefix, 0) == 0) {
            priorities = kind;
            n = std::atoi(shape.c_str() + prefix.size());
            return n > 0;
        }
    }
    return false;
}

// Load and full pass of the chain's saved file, as a process that opens it
// does: medians of the runs, wall clock and the thread's processor time,
// with the digests of the plan and of every entry's state.
int priority_chain_runs(const std::string& shape, int runs)
{
    std::string priorities;
    int n = 0;
    if (!priority_chain_name(shape, priorities, n)) {
        std::printf("%s: not a chain shape (chain-rising-N, chain-falling-N, chain-mixed-N, "
                    "chain-equal-N)\n",
                    shape.c_str());
        return 1;
    }
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const std::string file = scratch_file("chain");
    {
        std::unique_ptr<Zizev> made = priority_chain(n, priorities);
        made->set_filename(file);
        if (made->save(true, false, false) != OmErrC_ok) {
            std::printf("the chain could not be saved\n");
            return 1;
        }
    }
    std::vector<double> load, full, fullCpu, total;
    std::uint64_t plan = 0;
    std::uint64_t state = 0;
    for (int run = 0; run < runs; ++run) {
        const auto begin = Clock::now();
        Zizev project;
        if (project.load(file, false, "", false, false, true) != OmErrC_ok) {
            std::printf("the chain did not load\n");
            return 1;
        }
        load.push_back(seconds_since(begin));
        const auto step = Clock::now();
        const double cpu = cpu_seconds();
        project.force_recalculate(true, true, true, true);
        if (project.recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok ||
            project.get_recalc_count() != 1) {
            std::printf("the full pass failed\n");
            return 1;
        }
        fullCpu.push_back(cpu_seconds() - cpu);
        full.push_back(seconds_since(step));
        total.push_back(seconds_since(begin));
        plan = TimeAllocator::digest(project);
        state = EntryStateDigest::of(project, EntryStateDigest::E_WithoutStamps);
    }
    std::remove(file.c_str());
    std::printf("%-20s load %.3f s  full pass %.3f s (CPU %.3f s)  total %.3f s  plan %016llx  "
                "state %016llx\n",
                shape.c_str(), median(load), median(full), median(fullCpu), median(total),
                static_cast<unsigned long long>(plan), static_cast<unsigned long long>(state));
    return 0;
}

// The date pushes on their own (CPU ms), worked out at once and, for
// comparison, pushed entry by entry; the first phases run before each.
void date_push_figures(Zizev& p)
{
    std::vector<double> planned, stepped;
    EntryPass flat(p);
    for (int i = 0; i < 6; ++i) {
        const int pass = Zizev::get_pass_number();
        flat.run(0, p, pass);
        flat.run(1, p, pass);
        const double start = cpu_seconds();
        if (i % 2 == 0) {
            EntryDatePushes pushes(p, flat.parents_first());
            if (!pushes.settled(true) || !pushes.settled(false)) {
                flat.run(2, p, pass);
            }
            planned.push_back((cpu_seconds() - start) * 1e3);
        } else {
            flat.run(2, p, pass);
            stepped.push_back((cpu_seconds() - start) * 1e3);
        }
        for (int phase = 3; phase < RirizEntry::C_RecalculatePhases; ++phase) {
            std::optional<EntryTime::PassPushes> ends;
            if (phase == 4) {
                ends.emplace(p);
            }
            flat.run(phase, p, pass);
        }
        Zizev::set_pass_number(pass + 1);
    }
    std::printf("  date pushes: at once %.2f ms, entry by entry %.2f ms\n", median(planned),
                median(stepped));
}

int chain(int n, bool dated)
{
    fix_clock();
    std::unique_ptr<Zizev> p = chain_project(n, dated);
    const auto begin = Clock::now();
    p->force_recalculate(true, true, true, true);
    if (p->recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok) {
        std::printf("the pass failed\n");
        return 1;
    }
    const double full = seconds_since(begin);
    std::vector<double> ordinary, cpu;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const double startCpu = cpu_seconds();
        p->recalculate(OmDatabase::E_RecalcChanges);
        cpu.push_back(cpu_seconds() - startCpu);
        ordinary.push_back(seconds_since(start));
    }
    std::printf("%schain %d: full pass %.3f s, ordinary pass %.1f ms (CPU %.1f ms, %.2f us a "
                "link), peak %ld MiB\n",
                dated ? "dated " : "", n, full, median(ordinary) * 1e3, median(cpu) * 1e3,
                median(cpu) * 1e6 / n, peak_mib());
    date_push_figures(*p);
    return 0;
}

// The state every entry is left in after each kind of pass, digested, on a
// generated project: a number of tasks (the benchmark's project), a named
// shape (S, M, L, L-overloaded, with the dates as entered), "chains-N" (the
// race's chained shape), "chain-N" / "chain-dated-N" (one long chain) or a
// chain of priority_chain.
// The clock is fixed, the zone is the process's (TZ). With a file, every
// entry's state after each case is written there, for a diff between
// builds.
std::unique_ptr<Zizev> state_project(const std::string& shape)
{
    std::string priorities;
    int length = 0;
    if (priority_chain_name(shape, priorities, length)) {
        return priority_chain(length, priorities);
    }
    if (shape.rfind("chain-dated-", 0) == 0) {
        return chain_project(std::atoi(shape.c_str() + 12), true);
    }
    if (shape.rfind("chain-", 0) == 0) {
        return chain_project(std::atoi(shape.c_str() + 6), false);
    }
    if (shape.rfind("chains-", 0) == 0) {
        GeneratedProject g =
            ProjectGenerator(ProjectShape::race_chains(std::atoi(shape.c_str() + 7))).build();
        use_generated_calendar(g);
        return std::move(g.project);
    }
    if (!shape.empty() && std::isdigit(static_cast<unsigned char>(shape[0])) != 0) {
        return std::move(dated_project(std::atoi(shape.c_str()), 10).project);
    }
    ProjectShape s = ProjectShape::named(shape);
    s.entered_dates = true;
    GeneratedProject g = ProjectGenerator(s).build();
    use_generated_calendar(g);
    return std::move(g.project);
}

int state_digest(const std::string& shape, const char* file)
{
    fix_clock();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    std::unique_ptr<Zizev> project = state_project(shape);
    Zizev& p = *project;
    std::FILE* dump = file != nullptr ? std::fopen(file, "w") : nullptr;
    if (file != nullptr && dump == nullptr) {
        std::printf("%s: not written\n", file);
        return 1;
    }
    std::uint64_t all = 14695981039346656037ULL;
    const auto check = [&](const char* name) {
        const std::uint64_t d = EntryStateDigest::of(p);
        all = (all ^ d) * 1099511628211ULL;
        std::printf("  %-28s %016llx\n", name, static_cast<unsigned long long>(d));
        if (dump != nullptr) {
            std::ostringstream text;
            EntryStateDigest::write(text, p);
            std::fprintf(dump, "== %s\n%s", name, text.str().c_str());
        }
    };
    const auto pass = [&p] { p.recalculate(OmDatabase::E_RecalcChanges); };
    const std::vector<RirizEntry*> tasks = open_leaf_tasks(p);
    std::printf("state %s: %d objects, %zu open tasks, zone %s\n", shape.c_str(), p.get_nobjects(),
                tasks.size(), getenv("TZ") != nullptr ? getenv("TZ") : "(unset)");
    pass();
    check("first pass");
    p.force_recalculate(true, true, true, true);
    pass();
    check("full pass");
    pass();
    check("nothing changed");
    p.recalculate_entries();
    p.calc_priority_order();
    p.calc_display_order();
    check("phases again");
    for (RirizEntry* e : tasks) {
        e->set_needs_recalculate(true);
    }
    p.get_entry_index(0)->mark_changed("bench", true);
    pass();
    check("all changed");
    if (!tasks.empty()) {
        // Edits of one task each, an ordinary pass after each: a title (no
        // plan wanted), a priority, a due date, a completion.
        RirizEntry& a = *tasks[tasks.size() / 3];
        a.set_summary("edited");
        a.mark_changed("bench", true);
        pass();
        check("title edited");
        RirizEntry& b = *tasks[tasks.size() / 2];
        b.edit_priority().set_priority(95);
        pass();
        check("priority edited");
        RirizEntry& c = *tasks[tasks.size() / 4];
        c.edit_due().set_due_orig(OmDateUtils::now() + OmDuration(3 * 86400LL));
        pass();
        check("due date edited");
        RirizEntry& d = *tasks[tasks.size() - 1];
        d.set_completion(100.0, false);
        pass();
        check("task completed");
    }
    const OmDate now = OmDateUtils::now();
    set_clock_at(now + OmDuration(60));
    pass();
    check("a minute later");
    set_clock_at(now + OmDuration(86400LL + 3600));
    pass();
    check("a day later");
    set_clock_at(now + OmDuration(8 * 86400LL + 7 * 3600));
    p.force_recalculate(true, true, true, true);
    pass();
    check("a week later, full pass");
    for (int order = RirizEntry::E_SortApplication; order <= RirizEntry::E_SortChildPriority;
         ++order) {
        p.set_sortorder(order);
        const std::string name = "display order " + std::to_string(order);
        check(name.c_str());
    }
    std::printf("state %s %016llx\n", shape.c_str(), static_cast<unsigned long long>(all));
    if (dump != nullptr) {
        std::fclose(dump);
    }
    return 0;
}

void bm_ordinary_pass(benchmark::State& state)
{
    fix_clock();
    GeneratedProject g = dated_project(static_cast<int>(state.range(0)), 10);
    Zizev& p = *g.project;
    p.force_recalculate(true, true, true, true);
    p.recalculate(OmDatabase::E_RecalcChanges);
    for (auto _ : state) {
        p.recalculate(OmDatabase::E_RecalcChanges);
    }
}

// Where an ordinary pass's time goes: the whole pass and its orders and
// entry phases on their own (medians of nine, milliseconds of processor
// time).
int parts(int tasks)
{
    fix_clock();
    GeneratedProject g = dated_project(tasks, 10);
    Zizev& p = *g.project;
    p.force_recalculate(true, true, true, true);
    p.recalculate(OmDatabase::E_RecalcChanges);
    std::vector<double> whole, priority, entries, display;
    for (int i = 0; i < 9; ++i) {
        auto begin = cpu_seconds();
        p.recalculate(OmDatabase::E_RecalcChanges);
        whole.push_back((cpu_seconds() - begin) * 1e3);
        begin = cpu_seconds();
        p.calc_priority_order();
        priority.push_back((cpu_seconds() - begin) * 1e3);
        begin = cpu_seconds();
        p.recalculate_entries();
        entries.push_back((cpu_seconds() - begin) * 1e3);
        begin = cpu_seconds();
        p.calc_display_order();
        display.push_back((cpu_seconds() - begin) * 1e3);
    }
    // Every entry marked for a full recalculation before each pass.
    std::vector<double> changed;
    for (int i = 0; i < 9; ++i) {
        std::vector<RirizEntry*> work;
        for (int e = 0; e < p.get_nentries(); ++e) {
            work.push_back(p.get_entry_index(e));
        }
        while (!work.empty()) {
            RirizEntry* e = work.back();
            work.pop_back();
            e->set_needs_recalculate(true);
            for (int c = 0; c < e->get_nchildren(); ++c) {
                work.push_back(e->get_child_no(c));
            }
        }
        p.get_entry_index(0)->mark_changed("bench", true);
        const double begin = cpu_seconds();
        p.recalculate(OmDatabase::E_RecalcChanges);
        changed.push_back((cpu_seconds() - begin) * 1e3);
    }
    std::printf("%d tasks (CPU ms): pass %.1f (all changed %.1f)  priority order %.1f  entry "
                "phases %.1f  display order %.1f\n",
                tasks, median(whole), median(changed), median(priority), median(entries),
                median(display));
    // Each entry phase on its own, as the pass runs them; the first figure
    // is laying the entries out, the second phases 0 and 1, which the pass
    // runs together one subtree after the other.
    std::vector<std::vector<double>> phases(RirizEntry::C_RecalculatePhases + 1);
    for (int i = 0; i < 9; ++i) {
        const int pass = Zizev::get_pass_number();
        const double start = cpu_seconds();
        EntryPass flat(p);
        phases[0].push_back((cpu_seconds() - start) * 1e3);
        {
            const auto begin = cpu_seconds();
            flat.run_first_phases(p, pass);
            phases[1].push_back((cpu_seconds() - begin) * 1e3);
        }
        for (int phase = 2; phase < RirizEntry::C_RecalculatePhases; ++phase) {
            const auto begin = cpu_seconds();
            std::optional<EntryTime::PassPushes> pushes;
            if (phase == 4) {
                pushes.emplace(p, flat.parents_first());
            }
            std::optional<EntryDatePushes> datePushes;
            if (phase == 2) {
                datePushes.emplace(p, flat.parents_first());
            }
            if (!datePushes || !datePushes->settled(true) || !datePushes->settled(false)) {
                flat.run(phase, p, pass);
            }
            phases[static_cast<std::size_t>(phase) + 1].push_back((cpu_seconds() - begin) * 1e3);
        }
        Zizev::set_pass_number(pass + 1);
    }
    std::printf("  lay-out %.1f, phases 0-1 %.1f, phases 2-5:", median(phases[0]),
                median(phases[1]));
    for (std::size_t t = 3; t < phases.size(); ++t) {
        std::printf(" %.1f", median(phases[t]));
    }
    std::printf("\n");
    {
        const EntryDatePushes pushes(p);
        std::printf("  date pushes worked out at once: start-after %s, due %s\n",
                    pushes.settled(true) ? "yes" : "no", pushes.settled(false) ? "yes" : "no");
    }
    date_push_figures(p);
    return 0;
}

// One run of the phases and the display order as a pass runs them; a
// function of its own, so that a profiler can count it alone
// (--toggle-collect='(anonymous namespace)::phases_once(Zizev&)').
[[gnu::noinline]] void phases_once(Zizev& p)
{
    EntryPass laidOut(p);
    const EntryPass::Scope scope(laidOut);
    p.recalculate_entries();
    p.calc_display_order();
}

// The entry phases and the display order alone, run again and again as an
// ordinary pass runs them, for a profiler (processor ms a run).
int phases_loop(int tasks, int runs)
{
    fix_clock();
    GeneratedProject g = dated_project(tasks, 10);
    Zizev& p = *g.project;
    p.force_recalculate(true, true, true, true);
    p.recalculate(OmDatabase::E_RecalcChanges);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double begin = cpu_seconds();
        phases_once(p);
        times.push_back((cpu_seconds() - begin) * 1e3);
    }
    // On a busy machine the fastest run is the one least disturbed.
    std::printf("%.2f ms a run (median), fastest %.2f ms\n", median(times),
                times.empty() ? 0.0 : *std::min_element(times.begin(), times.end()));
    return 0;
}

void bm_chain_pass(benchmark::State& state)
{
    fix_clock();
    std::unique_ptr<Zizev> p = chain_project(static_cast<int>(state.range(0)), state.range(1) != 0);
    p->force_recalculate(true, true, true, true);
    p->recalculate(OmDatabase::E_RecalcChanges);
    for (auto _ : state) {
        p->recalculate(OmDatabase::E_RecalcChanges);
    }
}

// A full pass over a chain of priority_chain (0 rising, 1 falling, 2 mixed).
void bm_priority_chain_pass(benchmark::State& state)
{
    fix_clock();
    static const char* const C_Kinds[] = {"rising", "falling", "mixed"};
    std::unique_ptr<Zizev> p =
        priority_chain(static_cast<int>(state.range(0)), C_Kinds[state.range(1)]);
    for (auto _ : state) {
        p->force_recalculate(true, true, true, true);
        p->recalculate(OmDatabase::E_RecalcChanges);
    }
    state.SetLabel(C_Kinds[state.range(1)]);
}

// Writing the whole project as text, as the hand-over does: a loaded and
// fully recalculated project written into a reserved text through the text
// sink. The label carries the text's size and digest, so runs of two builds
// can be checked for the same bytes.
void bm_write_project(benchmark::State& state)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    const int tasks = static_cast<int>(state.range(0));
    const std::string file = scratch_file("write");
    {
        GeneratedProject g = dated_project(tasks, 50);
        g.project->set_filename(file);
        if (g.project->save(true, false, false) != OmErrC_ok) {
            state.SkipWithError("the generated project could not be saved");
            return;
        }
    }
    Zizev live;
    if (live.load(file, false, "", false, false, true) != OmErrC_ok) {
        state.SkipWithError("the project did not load");
        return;
    }
    live.force_recalculate(true, true, true, true);
    live.recalculate(OmDatabase::E_RecalcChanges);
    if (state.range(1) != 0) {
        // As in the window, whose checker asks every object for its list:
        // a loaded object then holds a variable per field, which no record
        // writes.
        for (int i = 0; i < live.get_nobjects(); ++i) {
            live.get_object_by_index(i)->get_nvars(false);
        }
    }
    std::string text;
    std::size_t size = 0;
    for (auto _ : state) {
        text.clear();
        text.reserve(size + size / 8);
        OmTextSink sink(text);
        std::ostream out(&sink);
        live.write(out, 0, false, std::string(), -1);
        size = text.size();
    }
    std::uint64_t digest = 14695981039346656037ULL;
    for (const char c : text) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char label[80];
    std::snprintf(label, sizeof label, "%zu bytes, digest %016llx%s", size,
                  static_cast<unsigned long long>(digest),
                  state.range(1) != 0 ? ", lists made" : "");
    state.SetLabel(label);
    state.counters["per_task"] = benchmark::Counter(static_cast<double>(tasks),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    std::remove(file.c_str());
}
} // namespace

BENCHMARK(bm_ordinary_pass)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_write_project)
    ->ArgsProduct({{1000, 5000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_chain_pass)
    ->ArgsProduct({{500, 1250, 2500, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_priority_chain_pass)
    ->ArgsProduct({{1000, 5000, 10000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    get_omerror()->set_action(OmErrAct_Return, 3);
    if (argc == 4 && std::strcmp(argv[1], "--gui") == 0) {
        return gui_only(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
        QTemporaryDir home;
        om_bench_private_home(home);
        TestSettings settings;
        // Dated from today, for the program that opens it.
        return write_project(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--report") == 0) {
        return report(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--whole") == 0) {
        return whole_only(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--autosave-turn") == 0) {
        return autosave_turn(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--parts") == 0) {
        return parts(std::atoi(argv[2]));
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--state-digest") == 0) {
        return state_digest(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (argc == 4 && std::strcmp(argv[1], "--phases-loop") == 0) {
        return phases_loop(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--avail") == 0) {
        return avail(std::atoi(argv[2]));
    }
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--avail-loop") == 0) {
        return avail_loop(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          argc == 6 ? std::atoi(argv[5]) : 0);
    }
    if (argc == 3 && std::strcmp(argv[1], "--chain") == 0) {
        return chain(std::atoi(argv[2]), false);
    }
    if (argc == 3 && std::strcmp(argv[1], "--chain-dated") == 0) {
        return chain(std::atoi(argv[2]), true);
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--chain-priorities") == 0) {
        return priority_chain_runs(argv[2], argc == 4 ? std::atoi(argv[3]) : 3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
