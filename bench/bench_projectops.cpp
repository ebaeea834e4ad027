// Everyday project operations at growing sizes: creating, completing and
// postponing entries, sorting entry lists in each of the seven orders,
// merging entries and importing a renumbered block. "ns_per_entry" shows
// whether the cost per entry stays flat as the project grows (nothing
// quadratic in the number of entries).
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdateutils.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::unique_ptr<Zizev> open_project()
{
    auto project = std::make_unique<Zizev>();
    project->load("", false, "", false, false, false);
    return project;
}

// Tasks, appointments, notes and people with few distinct keys, so the
// orders meet many ties.
std::vector<RirizEntry*> fill(Zizev& project, int count)
{
    std::mt19937 rng(42);
    static const char types[] = {'T', 'T', 'T', 'A', 'J', 'P'};
    std::vector<RirizEntry*> made;
    made.reserve(static_cast<std::size_t>(count));
    const OmDate base = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        project.create_entry(nullptr, "", -1, e);
        e->set_entrytype(types[rng() % 6]);
        e->set_summary("Entry " + std::to_string(rng() % 500));
        e->priority_pair().calc = static_cast<double>(rng() % 20);
        e->due_pair().calc = base + OmDuration(static_cast<std::int64_t>(rng() % 60) * 86400);
        e->start_pair().calc = base - OmDuration(static_cast<std::int64_t>(rng() % 30) * 86400);
        const OmDate start = base + OmDuration(static_cast<std::int64_t>(rng() % 90) * 3600);
        e->time_pair().calc = OmDateSlot(start, start + OmDuration(3600));
        e->edit_due().set_startafter_orig(base);
        e->edit_due().set_due_orig(base + OmDuration(7 * 86400));
        made.push_back(e);
    }
    return made;
}

void per_entry(benchmark::State& state, int count)
{
    state.counters["entries"] = count;
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = open_project();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            RirizEntry* e = nullptr;
            project->create_entry(nullptr, "", -1, e);
        }
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    per_entry(state, count);
}
BENCHMARK(BM_CreateEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CompleteEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = open_project();
        const std::vector<RirizEntry*> entries = fill(*project, count);
        const OmDate when = OmDateUtils::now();
        state.ResumeTiming();
        for (RirizEntry* e : entries) {
            e->mark_complete(when);
        }
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    per_entry(state, count);
}
BENCHMARK(BM_CompleteEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PostponeEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto project = open_project();
    const std::vector<RirizEntry*> entries = fill(*project, count);
    for (auto _ : state) {
        for (RirizEntry* e : entries) {
            e->postpone("+1 day", "", 0);
        }
    }
    per_entry(state, count);
}
BENCHMARK(BM_PostponeEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortEntries(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    auto project = open_project();
    const std::vector<RirizEntry*> entries = fill(*project, count);
    for (auto _ : state) {
        state.PauseTiming();
        OmPtrArray<RirizEntry> list(false);
        list.reserve(count);
        for (RirizEntry* e : entries) {
            list.push_back(e);
        }
        state.ResumeTiming();
        RirizEntry::sort_entries(list, order);
        benchmark::DoNotOptimize(list.size());
    }
    per_entry(state, count);
}
BENCHMARK(BM_SortEntries)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1000, 10000, 50000}})
    ->Unit(benchmark::kMillisecond);

// Merging one entry into another redirects every reference to it, so one
// merge walks the whole project. A block of a tenth of the entries is
// merged at each size: "us_per_merge" should grow with the project, no
// faster.
void BM_MergeEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int merges = count / 10;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = open_project();
        const std::vector<RirizEntry*> entries = fill(*project, count);
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i + 1 < 2 * merges; i += 2) {
            pairs.emplace_back(entries[static_cast<std::size_t>(i)]->get_id(),
                               entries[static_cast<std::size_t>(i + 1)]->get_id());
        }
        state.ResumeTiming();
        for (const auto& [to, from] : pairs) {
            project->merge_objects(to, from);
        }
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = count;
    state.counters["merges"] = merges;
    state.counters["us_per_merge"] = benchmark::Counter(
        static_cast<double>(merges) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MergeEntries)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// An exported block of entries imported into a project of the same size:
// every imported object is renumbered into the project's ids and its
// references follow, in one pass over the block.
void BM_ImportBlock(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string block;
    {
        auto source = open_project();
        fill(*source, count);
        std::ostringstream out;
        source->write(out, 0, true, "", -1);
        block = out.str();
    }
    // One import before timing: the process's first import of this size
    // spends most of its time in the kernel clearing the fresh pages the
    // heap grows into (kept and reused after), which at 10k and more, where
    // one timed run is all there is, would be the figure.
    {
        auto project = open_project();
        fill(*project, count);
        if (project->import_db("", &block) != OmErrC_ok) {
            state.SkipWithError("import failed");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto project = open_project();
        fill(*project, count);
        state.ResumeTiming();
        if (project->import_db("", &block) != OmErrC_ok) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    per_entry(state, count);
}
BENCHMARK(BM_ImportBlock)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_planner_register_classes();
    QTemporaryDir* files = nullptr;
    return om_bench_ririz_main(argc, argv, files);
}
