// The calorie module's daily work at growing sizes: building the day page
// of a day with 50 records and the daily summary table over a year of
// records, with 1k and 10k foods; the suggestions for a target and the
// likely quantity of a new record with 10k foods and a year of history; and
// importing a CSV file of 1k and 10k foods.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omtable.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchcal.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchririz.h"

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Null until main passes it to the runner. BM_CalImportCsv uses it unchecked, so the benchmarks
// depend on being started through that main.
QTemporaryDir* g_dir = nullptr;

// With these values the fixture holds 364 * 20 + 50 = 7,330 records, whatever the number of foods.
constexpr int C_Days = 365;
constexpr int C_PerDay = 20;
constexpr int C_PageRecords = 50;

// A year of records, C_PerDay a day over four meals, and C_PageRecords on
// the last day.
CalBench make_fixture(int foods)
{
    CalBench f = om_bench_cal_start();
    OmCalMgr& cal = f.ririz->cal();
    for (int i = 0; i < foods; ++i) {
        om_bench_cal_add_food(f, i);
    }
    std::vector<OmDMeal*> meals;
    // Meal times are durations in seconds from midnight: 7 gives 25,200.
    for (int hour : {7, 12, 16, 19}) {
        OmDMeal* meal = nullptr;
        cal.create_meal(meal);
        meal->set_measurement(OmDMeal::C_MealID);
        meal->set_time(OmDuration(hour * 3600L));
        meals.push_back(meal);
    }
    // The first function gives the number of records for a day, where day 0 is the last one; the
    // second makes the quantities run 1, 2, 3, 1 and so on.
    om_bench_cal_add_records(
        f, meals, C_Days, [](int day) { return day == 0 ? C_PageRecords : C_PerDay; },
        [](std::size_t n) { return 1 + static_cast<int>(n % 3); });
    // Recalculating here keeps the work left over from the setup out of the first timed pass.
    cal.recalculate(OmDatabase::E_RecalcChanges);
    return f;
}

// Hands out a reference to a fixture that outlives the call, so benchmarks must treat it as
// shared: what one changes, such as the suggestion count, can still be set when another uses it.
CalBench& fixture(int foods)
{
    return om_bench_cal_once(foods, make_fixture);
}

void BM_CalDayPage(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    const OmDate day = OmDateUtils::now();
    OmDCalPage page;
    // Page and date are set up once. From the second pass on, update() therefore works on a page
    // that is already filled.
    page.set_date(day);
    for (auto _ : state) {
        page.update(*f.ririz);
        benchmark::DoNotOptimize(page.m_food.size());
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CalDayPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CalSummaryYear(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OmTable table;
        OmCalSummaryPage::create_summary(*f.ririz, table, 0, C_Days);
        benchmark::DoNotOptimize(table);
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CalSummaryYear)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CalSuggestions(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    OmCalMgr& cal = f.ririz->cal();
    cal.set_suggectcount(5);
    for (auto _ : state) {
        const OmPtrArray<const OmDInput> best = cal.top_suggestions(*f.protein);
        benchmark::DoNotOptimize(best.size());
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CalSuggestions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CalLikelyQuantity(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    const OmCalMgr& cal = f.ririz->calC();
    // Taking element 0 needs at least one meal; the fixture creates four.
    const OmDMeal* meal = cal.get_sorted_meals(true, false, false, false)[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.get_likely_quantity(f.foods[0]->get_id(), meal->get_id(), -1));
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CalLikelyQuantity)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CalImportCsv(benchmark::State& state)
{
    const int foods = static_cast<int>(state.range(0));
    const std::string file = g_dir->filePath("foods.csv").toStdString();
    {
        // The inner block closes the stream, so the whole file is written out before the first
        // import reads it.
        std::ofstream out(file);
        // The energy heading is quoted because it contains a comma. It counts as one column, which
        // makes nine, the same as in the rows below.
        out << "Category,Food Name,Serve Name,Serve Size,Serve Units,\"Energy (Food),KJ\","
               "Protein,Total Fat,Sodium\n";
        for (int i = 0; i < foods; ++i) {
            // Food names contain a comma too, so the reader has to handle quotes in each row. Row
            // 45 reads Cat5,"Food, number 45",Serve,100,g,145,5.5,15,45.
            out << "Cat" << i % 20 << ",\"Food, number " << i << "\",Serve,100,g," << 100 + i % 900
                << "," << i % 40 << ".5," << i % 30 << "," << i % 500 << "\n";
        }
    }
    for (auto _ : state) {
        // Each pass imports into a new ririz, so no pass meets foods left by the one before;
        // creating and freeing it is not timed.
        state.PauseTiming();
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        ririz->create("", false);
        state.ResumeTiming();
        ririz->cal().import_csv(file, true);
        state.PauseTiming();
        ririz.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * foods);
}
BENCHMARK(BM_CalImportCsv)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The runner receives the folder pointer that BM_CalImportCsv reads later, so it has to be set
    // before the benchmarks run.
    return om_bench_ririz_main(argc, argv, g_dir);
}
