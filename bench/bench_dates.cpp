// Stored text of dates and durations (every project load and save goes
// through them) and broken-down date recalculation (every calendar step), in
// GMT and in the computer's local zone.
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Also the number of records in each text read back, so the read loops can count to it instead of
// testing for the end of the stream.
const int C_Count = 1000000;

std::vector<OmDate> make_dates(int zone)
{
    std::vector<OmDate> dates;
    dates.reserve(C_Count);
    for (int i = 0; i < C_Count; ++i) {
        // The third argument climbs by 37 and wraps to stay within 0 to 86399: i = 2335 gives
        // 86395, i = 2336 gives 32.
        dates.emplace_back(2020 + i % 10, i % 365, static_cast<int>((std::int64_t(i) * 37) % 86400),
                           (i % 3) * 250000, 0);
        dates.back().set_timezone(zone);
    }
    return dates;
}

std::vector<OmDuration> make_durations()
{
    std::vector<OmDuration> list;
    list.reserve(C_Count);
    for (int i = 0; i < C_Count; ++i) {
        // The product reaches about 7.9 billion, more than 32 bits hold, so i is widened before
        // multiplying. The arguments mix signs: i = 0 gives -50, -86400, 0 and i = 99 gives 49,
        // 6381, -1200000.
        list.emplace_back(i % 100 - 50, (std::int64_t(i) * 7919) % 172800 - 86400,
                          (i % 5) * -300000);
    }
    return list;
}

void BM_DateWrite(benchmark::State& state)
{
    const std::vector<OmDate> dates = make_dates(7201);
    for (auto _ : state) {
        // A new stream for each pass keeps the text from growing from one pass to the next.
        std::ostringstream out;
        for (const OmDate& d : dates) {
            out << d << '\n';
        }
        // str() returns a copy of the whole text, and that copy is inside the timed loop.
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * C_Count);
}
BENCHMARK(BM_DateWrite)->Unit(benchmark::kMillisecond);

void BM_DateRead(benchmark::State& state)
{
    std::ostringstream out;
    for (const OmDate& d : make_dates(7201)) {
        out << d << '\n';
    }
    const std::string text = out.str();
    for (auto _ : state) {
        std::istringstream in(text);
        OmDate d;
        for (int i = 0; i < C_Count; ++i) {
            in >> d;
            // Takes the newline written after each date, before the next one is read.
            in.get();
        }
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * C_Count);
}
BENCHMARK(BM_DateRead)->Unit(benchmark::kMillisecond);

void BM_DurationWrite(benchmark::State& state)
{
    const std::vector<OmDuration> list = make_durations();
    for (auto _ : state) {
        std::ostringstream out;
        for (const OmDuration& d : list) {
            // Nothing is written between durations, so the read benchmark has no separator to skip
            // and relies on each duration's text to show where it ends.
            out << d;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * C_Count);
}
BENCHMARK(BM_DurationWrite)->Unit(benchmark::kMillisecond);

void BM_DurationRead(benchmark::State& state)
{
    std::ostringstream out;
    for (const OmDuration& d : make_durations()) {
        out << d;
    }
    const std::string text = out.str();
    for (auto _ : state) {
        std::istringstream in(text);
        OmDuration d;
        for (int i = 0; i < C_Count; ++i) {
            in >> d;
        }
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * C_Count);
}
BENCHMARK(BM_DurationRead)->Unit(benchmark::kMillisecond);

// Recalculation after a field change, arg 0 in GMT, arg 1 in the local zone
// (which asks the C library about daylight saving for the day).
void BM_DetailsRecalculate(benchmark::State& state)
{
    const bool local = state.range(0) == 1;
    // The order matters: tzset reads TZ, so the variable is set first, and the zone cache is reset
    // once the C library has the new rules. TZ stays changed for the rest of the process.
    setenv("TZ", "Europe/London", 1);
    tzset();
    OmDateUtils::reset_zone_cache();
    const int zone = local ? OmDate::C_LocalTime : 0;
    // Built once, outside the timed loop, so each pass goes on from the fields the last one left.
    // One pass adds a million days, about 2,700 years.
    OmDateDetails dd(OmDate(2024, 0, 0, 12, 0, 0, 0, 0), zone);
    for (auto _ : state) {
        for (int i = 0; i < C_Count; ++i) {
            dd.m_dayMonth += 1;
            dd.m_second += 37;
            dd.recalculate();
        }
        benchmark::DoNotOptimize(dd.m_dayWeek);
    }
    state.SetItemsProcessed(state.iterations() * C_Count);
}
BENCHMARK(BM_DetailsRecalculate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

OM_BENCHMARK_MAIN()
