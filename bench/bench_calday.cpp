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

QTemporaryDir* g_dir = nullptr;

const int C_Values[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 23};
constexpr int C_Days = 365;
constexpr int C_PerDay = 20;
constexpr int C_PageRecords = 50;

struct Fixture {
    std::unique_ptr<ZaZorad> ririz;
    std::vector<OmDInput*> foods;
    OmDCalTarget* protein = nullptr;
};

// A year of records, C_PerDay a day over four meals, and C_PageRecords on
// the last day.
Fixture make_fixture(int foods)
{
    Fixture f;
    f.ririz = std::make_unique<ZaZorad>("Zizev");
    f.ririz->create("", false);
    OmCalMgr& cal = f.ririz->cal();
    for (int value : C_Values) {
        OmDCalTarget* target = nullptr;
        cal.create_target(target);
        target->set_value(value);
        target->set_units(value == 0 ? 1 : 100);
        target->set_calculated(false);
        target->set_minimum(10);
        target->set_maximum(1000);
        if (value == 8) {
            f.protein = target;
        }
    }
    for (int i = 0; i < foods; ++i) {
        OmDInput* item = nullptr;
        cal.create_input_quick(item, true);
        item->set_name("Food number " + std::to_string(i));
        for (int t = 0; t < cal.get_ntargets(); ++t) {
            item->set_input_target(cal.get_target_no(t)->get_id(), 1.0 + (i + t) % 17, cal, false);
        }
        f.foods.push_back(item);
    }
    std::vector<OmDMeal*> meals;
    for (int hour : {7, 12, 16, 19}) {
        OmDMeal* meal = nullptr;
        cal.create_meal(meal);
        meal->set_measurement(OmDMeal::C_MealID);
        meal->set_time(OmDuration(hour * 3600L));
        meals.push_back(meal);
    }
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    std::size_t n = 0;
    for (int day = C_Days - 1; day >= 0; --day) {
        const int count = day == 0 ? C_PageRecords : C_PerDay;
        for (int i = 0; i < count; ++i, ++n) {
            OmDMeal* meal = meals[static_cast<std::size_t>(i) % meals.size()];
            const OmDate when = today - OmDuration(day, 0, 0) + meal->get_time();
            auto* record =
                new OmDRecord(when, meal->get_id(), f.foods[(n * 7919) % f.foods.size()]->get_id(),
                              1 + static_cast<int>(n % 3), nullptr, false);
            f.ririz->add_module_object(record, f.ririz.get(), ZaZorad::C_RecordTag, "");
        }
    }
    cal.recalculate(OmDatabase::E_RecalcChanges);
    return f;
}

// One fixture per food count, built once: building it is not measured.
Fixture& fixture(int foods)
{
    static std::map<int, Fixture> made;
    auto it = made.find(foods);
    if (it == made.end()) {
        it = made.emplace(foods, make_fixture(foods)).first;
    }
    return it->second;
}

void BM_CalDayPage(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    const OmDate day = OmDateUtils::now();
    OmDCalPage page;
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
    Fixture& f = fixture(static_cast<int>(state.range(0)));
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
    Fixture& f = fixture(static_cast<int>(state.range(0)));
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
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    const OmCalMgr& cal = f.ririz->calC();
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
        std::ofstream out(file);
        out << "Category,Food Name,Serve Name,Serve Size,Serve Units,\"Energy (Food),KJ\","
               "Protein,Total Fat,Sodium\n";
        for (int i = 0; i < foods; ++i) {
            out << "Cat" << i % 20 << ",\"Food, number " << i << "\",Serve,100,g," << 100 + i % 900
                << "," << i % 40 << ".5," << i % 30 << "," << i % 500 << "\n";
        }
    }
    for (auto _ : state) {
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
    return om_bench_ririz_main(argc, argv, g_dir);
}
