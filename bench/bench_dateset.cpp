// The scheduler's inner loop: building free time, cutting busy time out of
// it, allocating requests into it, and the accumulation queries.
#include "LibDate/dateset/omdateset.h"
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

const OmDate& origin()
{
    static const OmDate d(2024, 0, 0, 0, 0, 0, 0, 0);
    return d;
}

OmDate at_minute(std::int64_t m)
{
    return origin() + OmDuration(m * 60);
}

// Working slots 09:00-12:00 and 13:00-17:00 of consecutive days, for three
// time types whose days are shifted so that the ids overlap.
std::vector<OmDateSetEntry> working_slots(int n)
{
    std::vector<OmDateSetEntry> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; v.size() < static_cast<std::size_t>(n); ++i) {
        const int day = i / 3;
        const int id = i % 3;
        const std::int64_t base = static_cast<std::int64_t>(day) * 1440 + id * 30;
        v.emplace_back(OmDateSlot(at_minute(base + 540), at_minute(base + 720)), id);
        if (v.size() < static_cast<std::size_t>(n)) {
            v.emplace_back(OmDateSlot(at_minute(base + 780), at_minute(base + 1020)), id);
        }
    }
    return v;
}

// One time type: a free set of n entries, two a day.
OmDateSet free_set(int n)
{
    OmDateSet set;
    for (int i = 0; i < n; ++i) {
        const std::int64_t day = i / 2;
        const std::int64_t start = day * 1440 + (i % 2 == 0 ? 540 : 780);
        set.bulk_add(OmDateSlot(at_minute(start), at_minute(start + (i % 2 == 0 ? 180 : 240))), 1);
    }
    set.finish_bulk_add();
    return set;
}

void BM_BuildFreeTime(benchmark::State& state)
{
    std::vector<OmDateSetEntry> slots = working_slots(static_cast<int>(state.range(0)));
    if (state.range(1) != 0) {
        std::shuffle(slots.begin(), slots.end(), std::mt19937(42));
    }
    for (auto _ : state) {
        OmDateSet set;
        for (const OmDateSetEntry& e : slots) {
            set.bulk_add(e.m_date, e.m_id);
        }
        set.finish_bulk_add();
        benchmark::DoNotOptimize(set.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildFreeTime)
    ->ArgNames({"slots", "shuffled"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Requests in random order of dates, as a priority order gives them: half
// forward from a start date, half backward from a due date.
void BM_Allocate(benchmark::State& state)
{
    const int requests = static_cast<int>(state.range(0));
    const int entries = static_cast<int>(state.range(1));
    const OmDateSet prototype = free_set(entries);
    const std::int64_t span = static_cast<std::int64_t>(entries / 2) * 1440;
    std::mt19937 gen(7);
    std::uniform_int_distribution<std::int64_t> when(0, span);
    std::uniform_int_distribution<int> length(30, 480);
    struct Request {
        OmDate from;
        OmDate to;
        OmDuration want;
        bool backward;
    };
    std::vector<Request> list;
    for (int i = 0; i < requests; ++i) {
        const OmDate d = at_minute(when(gen));
        const OmDuration want(static_cast<std::int64_t>(length(gen)) * 60);
        if (i % 2 == 0) {
            list.push_back({d, OmDate::C_Blank, want, false});
        } else {
            list.push_back({d - OmDuration(5 * 86400), d, want, true});
        }
    }
    OmDuration left;
    for (auto _ : state) {
        state.PauseTiming();
        OmDateSet free = prototype;
        std::vector<OmDateSet> used(static_cast<std::size_t>(requests));
        state.ResumeTiming();
        for (int i = 0; i < requests; ++i) {
            const Request& r = list[static_cast<std::size_t>(i)];
            OmDateSet& u = used[static_cast<std::size_t>(i)];
            const OmDuration got = free.allocate(u, r.want, r.from, r.to, r.backward);
            if (got < r.want) {
                free.allocate(u, r.want - got, r.from, OmDate::C_Blank, false);
            }
        }
        benchmark::DoNotOptimize(free.size());
        state.PauseTiming();
        left = free.duration();
        used.clear();
        free.clear();
        state.ResumeTiming();
    }
    // The share of the free time still free at the end: where it runs out,
    // the later requests find little or nothing and cost less, so rows with
    // different shares left do not compare per request.
    state.counters["free_left_pct"] =
        100.0 * static_cast<double>(left.get_as_seconds()) /
        static_cast<double>(std::max<std::int64_t>(1, prototype.duration().get_as_seconds()));
}
BENCHMARK(BM_Allocate)
    ->ArgNames({"requests", "free"})
    ->ArgsProduct({{1000, 10000}, {5000, 50000}})
    ->Unit(benchmark::kMillisecond);

// Busy time (one appointment a day) cut out of the free time.
void BM_SubtractBusy(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const OmDateSet prototype = free_set(entries);
    OmDateSet busy;
    for (int day = 0; day < entries / 2; ++day) {
        const std::int64_t start = static_cast<std::int64_t>(day) * 1440 + 600;
        busy.bulk_add(OmDateSlot(at_minute(start), at_minute(start + 60)), -1);
    }
    busy.finish_bulk_add();
    for (auto _ : state) {
        state.PauseTiming();
        OmDateSet free = prototype;
        state.ResumeTiming();
        free.subtract(busy);
        benchmark::DoNotOptimize(free.size());
    }
}
BENCHMARK(BM_SubtractBusy)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The dates both accumulation rows ask about: the same for both.
std::vector<OmDate> query_dates(int entries)
{
    const std::int64_t span = static_cast<std::int64_t>(entries / 2) * 1440;
    std::mt19937 gen(3);
    std::uniform_int_distribution<std::int64_t> when(0, span);
    std::vector<OmDate> dates;
    for (int i = 0; i < 10000; ++i) {
        dates.push_back(at_minute(when(gen)));
    }
    return dates;
}

void BM_TimeAfter(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const OmDateSet set = free_set(entries);
    const std::vector<OmDate> dates = query_dates(entries);
    const OmDuration want(8 * 3600);
    for (auto _ : state) {
        for (const OmDate& d : dates) {
            benchmark::DoNotOptimize(set.time_after(d, want));
            benchmark::DoNotOptimize(set.time_before(d, want));
        }
    }
}
// As above on a set just made, as after a change: the first queries search
// without the tree, and one of them builds it.
void BM_TimeAfterFresh(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const OmDateSet prototype = free_set(entries);
    const std::vector<OmDate> dates = query_dates(entries);
    const OmDuration want(8 * 3600);
    for (auto _ : state) {
        state.PauseTiming();
        const OmDateSet set = prototype;
        state.ResumeTiming();
        for (const OmDate& d : dates) {
            benchmark::DoNotOptimize(set.time_after(d, want));
            benchmark::DoNotOptimize(set.time_before(d, want));
        }
    }
}
BENCHMARK(BM_TimeAfterFresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The least any accumulation query must do, as a reference for the row
// above: find the place by a binary search over the slots held in one plain
// array, then read the slots that add up to the duration, after and before.
void BM_TimeAfterReference(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const OmDateSet set = free_set(entries);
    std::vector<OmDateSlot> slots;
    for (int i = 0; i < set.size(); ++i) {
        slots.push_back(set[i].m_date);
    }
    const std::vector<OmDate> dates = query_dates(entries);
    const OmDuration want(8 * 3600);
    for (auto _ : state) {
        for (const OmDate& d : dates) {
            auto it = std::partition_point(slots.begin(), slots.end(),
                                           [&](const OmDateSlot& s) { return s.m_end < d; });
            OmDuration got;
            for (auto k = it; k != slots.end() && got < want; ++k) {
                got += k->m_end - (k->m_start > d ? k->m_start : d);
            }
            benchmark::DoNotOptimize(got);
            got = OmDuration();
            for (auto k = it; k != slots.begin() && got < want; --k) {
                const OmDateSlot& s = *(k - 1);
                got += (s.m_end < d ? s.m_end : d) - s.m_start;
            }
            benchmark::DoNotOptimize(got);
        }
    }
}
BENCHMARK(BM_TimeAfterReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TimeAfter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

OM_BENCHMARK_MAIN()
