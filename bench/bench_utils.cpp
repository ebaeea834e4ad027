// Token-set parsing, named-log reading and recent-set scoring at growing sizes.
#include "LibCore/log/omlog.h"
#include "LibCore/maths/omrecentset.h"
#include "LibCore/ommemory.h"
#include "LibCore/omtokenset.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>

// Three independent benchmarks, each scaled by the size in state.range(0). The token set is built
// and drained inside the timed loop, while the log file and the recent set are prepared once
// beforehand, so that only reading and scoring are timed.
static void BM_TokenSetParse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        OmTokenSet set;
        for (int i = 0; i < n; ++i) {
            set.push_token("tok", i);
            set.push_token(" ", i);
        }
        // The loop ends on the set's size, so an empty token is left out of the count without
        // stopping the drain.
        int count = 0;
        while (set.size() > 0) {
            if (!set.pop_token().empty()) {
                ++count;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TokenSetParse)->Arg(10000)->Arg(100000)->Complexity();

static void BM_LogRead(benchmark::State& state)
{
    QTemporaryDir dir;
    OmLog::set_cache_dir(dir.path().toStdString());
    OmLog log;
    {
        // The inner block closes the stream, so every line is flushed to disk before the first
        // read.
        std::ofstream out(OmLog::get_log_path("bench"));
        for (int i = 0; i < state.range(0); ++i) {
            out << "2026-01-01 10:00: line " << i << '\n';
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.read("bench").size());
    }
    // The directory is static state that outlives this function, while QTemporaryDir removes its
    // folder on return.
    OmLog::set_cache_dir(std::string());
}
BENCHMARK(BM_LogRead)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_RecentSetScore(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    OmRecentSet<int> set;
    OmDate base;
    base.set_time_t(1700000000, OmDate::C_GMT);
    for (int i = 0; i < n * 10; ++i) {
        // Each of the n values gets ten dates, n hours apart: with n = 1000, value 0 is added at
        // hours 0, 1000 and so on up to 9000.
        set.add_value_date(i % n, base + OmDuration(static_cast<std::int64_t>(i) * 3600));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.calculate(100, 2).size());
    }
}
BENCHMARK(BM_RecentSetScore)->Arg(1000)->Arg(10000);

int main(int argc, char** argv)
{
    // As the program does at start-up.
    om_use_large_pages();
    om_keep_freed_memory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
