// Repeat generation over the scheduler's look-ahead, and the calendar
// month query behind every redisplay of the calendar screens.
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/calendar/omrepeatcompiled.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omrepeatconfig.h"
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

const OmDate& origin()
{
    static const OmDate d(2026, 0, 4, 0, 0, 0, 0, 0);
    return d;
}

// Daily, hourly, weekly on three days and monthly on the last day, in turn.
const char* const C_Rules[] = {"T=2@N=1@A=32400;", "T=1@N=3600;", "T=3@N=1@D=1,3,5@A=30600;",
                               "T=4@N=1@D=-1@A=61200;"};

void BM_GenerateRules(benchmark::State& state)
{
    const int nrules = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    std::vector<OmDateRepeat> rules(static_cast<std::size_t>(nrules));
    for (int i = 0; i < nrules; ++i) {
        rules[static_cast<std::size_t>(i)].from_string(C_Rules[i % 4]);
    }
    const OmDateSlot range(origin(), origin() + OmDuration(365LL * years, 0, 0), false);
    const OmDateSlot seed(OmDate::C_Blank, OmDate::C_Blank, false);
    std::vector<OmDateSlot> out;
    std::size_t produced = 0;
    for (auto _ : state) {
        produced = 0;
        for (OmDateRepeat& rule : rules) {
            rule.invalidate();
            rule.generate_slots(seed, range, 10000, nullptr, out);
            produced += out.size();
        }
        benchmark::DoNotOptimize(produced);
    }
    state.counters["produced"] = static_cast<double>(produced);
}
BENCHMARK(BM_GenerateRules)
    ->Args({100, 1})
    ->Args({100, 5})
    ->Args({1000, 1})
    ->Args({1000, 5})
    ->Args({5000, 1})
    ->Args({5000, 5})
    ->Unit(benchmark::kMillisecond);

// An owner calendar without a single workday: the worst case of the
// workday kinds, where every step runs to its pass or day limit.
class NoWorkdays : public OmRepeatConfig
{
public:
    bool is_workday(const OmDateDetails&, const std::string&) const override { return false; }
};

// One rule each over a five-year look-ahead: every minute (stops at the
// 10000 limit), daily only on workdays, daily on the next workday.
const char* const C_WorstRules[] = {"T=1@N=60;", "T=2@N=1@A=32400@W=2;", "T=2@N=1@A=32400@W=1;"};

void BM_GenerateWorstCase(benchmark::State& state)
{
    const NoWorkdays config;
    OmDateRepeat rule;
    rule.from_string(C_WorstRules[state.range(0)]);
    const OmDateSlot range(origin(), origin() + OmDuration(365LL * 5, 0, 0), false);
    const OmDateSlot seed(OmDate::C_Blank, OmDate::C_Blank, false);
    std::vector<OmDateSlot> out;
    for (auto _ : state) {
        rule.invalidate();
        rule.generate_slots(seed, range, 10000, &config, out);
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["produced"] = static_cast<double>(out.size());
}
BENCHMARK(BM_GenerateWorstCase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Entries spread over a year, several per day, some lasting into the next day.
void fill(OmCalendar& cal, int n)
{
    cal.remove_all();
    for (int i = 0; i < n; ++i) {
        const OmDate start =
            origin() + OmDuration((static_cast<std::int64_t>(i) * 7919) % (365 * 86400));
        const OmDate end = start + OmDuration(3600 * (1 + i % 30));
        cal.add_entry(new OmCalendarEntry(OmId(i, -1, -1), 'T', i % 5, "", "entry", "",
                                          OmDateSlot(start, end, false), std::to_string(i % 7), 3,
                                          i % 3));
    }
}

void BM_MonthQuery(benchmark::State& state)
{
    OmCalendar cal;
    fill(cal, static_cast<int>(state.range(0)));
    const OmDateSlot month(origin() + OmDuration(150, 0, 0), origin() + OmDuration(181, 0, 0),
                           false);
    for (auto _ : state) {
        // A refill raises the update count, so every redisplay recomputes.
        state.PauseTiming();
        fill(cal, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        OmCalendarQuery query(cal);
        query.set_range(month, true);
        query.do_query();
        for (int i = 0; i < query.get_nsubqueries(); ++i) {
            query.get_subquery_no(i)->sort_group();
        }
        benchmark::DoNotOptimize(query.get_nresults());
    }
}
BENCHMARK(BM_MonthQuery)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

OM_BENCHMARK_MAIN()
