// The scheduler on generated projects: each phase of a run, the counters of
// the work done, the digest of the result and the peak memory.
//
//   bench_scheduler                       Google Benchmark runs of S and M
//   bench_scheduler --report S M L ...    a table per size: median of five runs,
//                                         with its per-step times and counts
//                                         (processor time of the thread); even-N
//                                         is L's load per resource at N tasks
//   bench_scheduler --digest SIZE         the digest of one run (for comparing builds)
//   bench_scheduler --peer TASKS FILE     writes the comparison shape for the peer
//                                         scheduler to FILE, then prints the median
//                                         seconds of five runs of this one on it
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omlocale.h"
#include "benchmain.h"
#include "projectgenerator.h"
#include "tjpwriter.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Monday 4 January 2027, 10:00 UTC, in every run.
void fix_clock()
{
    const std::int64_t micro = OmDate(2027, 0, 3, 10, 0, 0, 0, 0).get_time_t() * 1000000LL;
    OmDateUtils::set_clock([micro] { return micro; });
    omlocale()->set_timezone(0);
}

// The thread's processor time, as the phases are timed: on a shared
// machine the wall clock would also count other programs' turns.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void bm_allocate(benchmark::State& state, const char* size)
{
    fix_clock();
    GeneratedProject g = ProjectGenerator(ProjectShape::named(size)).build();
    TimeAllocatorStats stats;
    for (auto _ : state) {
        if (TimeAllocator::run(*g.project, &g.calendar, {}, &stats) != OmErrC_ok) {
            state.SkipWithError("allocation failed");
            break;
        }
    }
    state.counters["requests"] = static_cast<double>(stats.requests);
    state.counters["largest_set"] = static_cast<double>(stats.largest_set);
    state.counters["work_slots"] = static_cast<double>(stats.steps.work_slots);
    state.counters["free_fragments"] = static_cast<double>(stats.steps.free_fragments);
    state.counters["swaps"] = static_cast<double>(stats.steps.swaps);
}

// The sets' loops of the median run, step by step, and the counts of their
// work: slots of the largest set's working time, the most pieces its free
// time was cut into, and the primitives called.
void print_steps(const TimeAllocatorStats& s)
{
    const TimeRequestSetStats& t = s.steps;
    std::printf("  steps (s):");
    for (int step : {2, 4, 5, 6, 7, 8, 9, 10}) {
        std::printf(" %d=%.4f", step, t.step_seconds[step]);
    }
    std::printf("\n  counts: links=%lld upgrade_steps=%lld deepest_upgrade=%lld slots=%lld "
                "free_fragments=%lld allocations=%lld returns=%lld swaps=%lld "
                "overdue_pairs=%lld exchange_tests=%lld\n",
                static_cast<long long>(s.links), static_cast<long long>(s.upgrade_steps),
                static_cast<long long>(s.deepest_upgrade), static_cast<long long>(t.work_slots),
                static_cast<long long>(t.free_fragments), static_cast<long long>(t.allocations),
                static_cast<long long>(t.returns), static_cast<long long>(t.swaps),
                static_cast<long long>(t.overdue_pairs), static_cast<long long>(t.exchange_tests));
    std::printf("  after the loops: keep=%.4fs moved=%lld unplaced=%lld filled=%lld pulled=%lld "
                "in %lld rounds\n",
                s.keep_seconds, static_cast<long long>(s.moved), static_cast<long long>(s.unplaced),
                static_cast<long long>(s.filled), static_cast<long long>(s.pulled),
                static_cast<long long>(s.pull_rounds));
}

int report(const std::vector<std::string>& sizes)
{
    fix_clock();
    std::printf("%-13s %8s %7s %9s %8s %8s %8s %8s %8s %8s %8s %9s %8s %8s %8s %16s %8s\n", "size",
                "tasks", "res", "requests", "largest", "create", "avail", "sort", "depend", "sets",
                "upgrade", "assign", "keep", "complete", "total", "digest", "peakMiB");
    for (const std::string& size : sizes) {
        const ProjectShape shape = ProjectShape::named(size);
        GeneratedProject g = ProjectGenerator(shape).build();
        std::vector<double> totals;
        std::vector<TimeAllocatorStats> runs;
        std::uint64_t digest = 0;
        for (int i = 0; i < 5; ++i) {
            TimeAllocatorStats stats;
            const double begin = cpu_seconds();
            const int r = TimeAllocator::run(*g.project, &g.calendar, {}, &stats);
            totals.push_back(cpu_seconds() - begin);
            runs.push_back(stats);
            if (r != OmErrC_ok) {
                std::printf("%s: the run failed\n", size.c_str());
                return 1;
            }
            const std::uint64_t d = TimeAllocator::digest(*g.project);
            if (i > 0 && d != digest) {
                std::printf("%s: the digest changed between runs\n", size.c_str());
                return 1;
            }
            digest = d;
        }
        std::vector<std::size_t> order(totals.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&totals](std::size_t a, std::size_t b) { return totals[a] < totals[b]; });
        const std::size_t m = order[order.size() / 2];
        const TimeAllocatorStats& s = runs[m];
        std::printf("%-13s %8d %7d %9lld %8lld %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %9.3f %8.3f "
                    "%8.3f %8.3f %016llx %8.1f\n",
                    size.c_str(), shape.open_tasks, shape.resources,
                    static_cast<long long>(s.requests), static_cast<long long>(s.largest_set),
                    s.create_seconds, s.avail_seconds, s.sort_seconds, s.depend_seconds,
                    s.sets_seconds, s.upgrade_seconds, s.assign_seconds, s.keep_seconds,
                    s.complete_seconds, totals[m], static_cast<unsigned long long>(digest),
                    peak_kib() / 1024.0);
        print_steps(s);
        std::fflush(stdout);
    }
    return 0;
}

int peer(int tasks, const char* file)
{
    fix_clock();
    const ProjectShape shape = ProjectShape::peer(tasks);
    {
        GeneratedProject g = ProjectGenerator(shape).build();
        std::ofstream out(file);
        TjpWriter(g).write(out);
        if (!out) {
            std::printf("%s: not written\n", file);
            return 1;
        }
    }
    // A fresh project each run, as the peer reads its file each run.
    std::vector<double> totals;
    for (int i = 0; i < 5; ++i) {
        GeneratedProject g = ProjectGenerator(shape).build();
        const auto begin = std::chrono::steady_clock::now();
        if (TimeAllocator::run(*g.project, &g.calendar) != OmErrC_ok) {
            std::printf("%s: the run failed\n", shape.name.c_str());
            return 1;
        }
        totals.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(totals.begin(), totals.end());
    std::printf("%.6f\n", totals[totals.size() / 2]);
    return 0;
}
} // namespace

BENCHMARK_CAPTURE(bm_allocate, S, "S")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_allocate, M, "M")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    get_omerror()->set_action(OmErrAct_Return, 3);
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) {
        return report(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc == 4 && std::strcmp(argv[1], "--peer") == 0) {
        return peer(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--digest") == 0) {
        fix_clock();
        GeneratedProject g = ProjectGenerator(ProjectShape::named(argv[2])).build();
        const int r = TimeAllocator::run(*g.project, &g.calendar);
        std::printf("%016llx\n",
                    static_cast<unsigned long long>(TimeAllocator::digest(*g.project)));
        return r == OmErrC_ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
