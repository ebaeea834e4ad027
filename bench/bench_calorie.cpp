// The calorie module at growing sizes: writing and loading a ririz of 1k
// and 10k foods (every tenth a recipe of five linked foods) with 10k and
// 100k records; loading food-composition tables of 1k and 10k foods (about
// 25 nutrient lines each) on the loader thread, in bytes per second; and the
// recipe totals of a three-level recipe tree of 5 and 20 parts per level.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchnuttab.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Null until main passes it to the runner; BM_CalorieLoad and nuttab_folder use it unchecked.
QTemporaryDir* g_dir = nullptr;

const int C_Values[] = {145, 1, 2, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 23};

std::unique_ptr<ZaZorad> open_current()
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    ririz->create("", false);
    return ririz;
}

// Must run before add_foods, which gives a food an amount for each target that exists at that
// moment. Foods added earlier would have none for these.
void add_targets(ZaZorad& ririz)
{
    for (int value : C_Values) {
        OmDCalTarget* target = nullptr;
        ririz.cal().create_target(target);
        target->set_value(value);
        target->set_units(value == 145 ? 1 : 100);
    }
}

// Foods with an amount for every target; every tenth links five others.
std::vector<OmDInput*> add_foods(ZaZorad& ririz, int count)
{
    std::vector<OmDInput*> foods;
    OmCalMgr& cal = ririz.cal();
    for (int i = 0; i < count; ++i) {
        OmDInput* item = nullptr;
        cal.create_input_quick(item, true);
        item->set_name("Food number " + std::to_string(i));
        item->set_category(i % 2 == 0 ? "Fruit" : "Bread");
        for (int t = 0; t < cal.get_ntargets(); ++t) {
            // Amounts run from 1 to 17 and differ between neighbouring foods and targets: food 20
            // and target 3 give 1 + 23 % 17 = 7.
            item->set_input_target(cal.get_target_no(t)->get_id(), 1.0 + (i + t) % 17, cal, false);
        }
        // The first recipe is food 9, so i - k never falls below 4. Recipe 19 links foods 18 down
        // to 14. The links reach only plain foods created earlier, so there are no cycles and no
        // recipes within recipes.
        if (i % 10 == 9) {
            for (int k = 1; k <= 5; ++k) {
                item->add_link(*foods[static_cast<std::size_t>(i - k)]);
            }
        }
        foods.push_back(item);
    }
    return foods;
}

void add_records(ZaZorad& ririz, const std::vector<OmDInput*>& foods, int count)
{
    const OmDate base = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        // Records go back from now in half-hour steps, 48 a day, so 10,000 of them cover about 208
        // days.
        const OmDate when = base - OmDuration(static_cast<std::int64_t>(i) * 1800);
        // The foods are used in turn, with quantities 1 to 3. The list must not be empty, as its
        // size is the divisor.
        auto* record =
            new OmDRecord(when, -1, foods[static_cast<std::size_t>(i) % foods.size()]->get_id(),
                          1 + i % 3, nullptr, false);
        ririz.add_module_object(record, &ririz, ZaZorad::C_RecordTag, "");
    }
}

// The order is fixed by what each step needs: foods need the targets, and records need the ids of
// the foods.
std::unique_ptr<ZaZorad> calorie_ririz(int foods, int records)
{
    auto ririz = open_current();
    add_targets(*ririz);
    add_records(*ririz, add_foods(*ririz, foods), records);
    return ririz;
}

void BM_CalorieWrite(benchmark::State& state)
{
    auto ririz = calorie_ririz(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    om_bench_ririz_write(state, *ririz);
    state.counters["foods"] = static_cast<double>(state.range(0));
    state.counters["records"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_CalorieWrite)
    ->Args({1000, 10000})
    ->Args({10000, 100000})
    ->Unit(benchmark::kMillisecond);

void BM_CalorieLoad(benchmark::State& state)
{
    std::string text;
    {
        // The ririz that produces the text lives only in this block, so it is freed before the
        // timed loads begin.
        auto ririz =
            calorie_ririz(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        std::ostringstream out;
        ririz->write(out, 0, true, "", -1);
        text = out.str();
    }
    // The name carries both sizes, as in cal1000_10000.omp, so each run has a file of its own.
    const std::string file =
        g_dir->filePath(QString("cal%1_%2.omp").arg(state.range(0)).arg(state.range(1)))
            .toStdString();
    // The stream is a temporary, destroyed at the end of this statement. That closes the file
    // before the loop opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    for (auto _ : state) {
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        if (ririz->load(file, false, "", false, false, true) != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(ririz->calC().get_ninputs());
        // Creating the ririz and loading it are timed, destroying it is not. Its file name is
        // cleared first, so when it is destroyed it no longer names the file that the next pass
        // loads.
        state.PauseTiming();
        ririz->set_filename("");
        ririz.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["foods"] = static_cast<double>(state.range(0));
    state.counters["records"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_CalorieLoad)
    ->Args({1000, 10000})
    ->Args({10000, 100000})
    ->Unit(benchmark::kMillisecond);

// NUTTAB-shaped files of invented foods in a folder of their own.
std::string nuttab_folder(int foods, std::size_t& bytes)
{
    // Each size gets its own folder, nuttab1000 or nuttab10000, so the tables of one run are not
    // mixed with another's. The size written goes back through bytes, for the rate.
    const QString name = QString("nuttab%1").arg(foods);
    QDir(g_dir->path()).mkpath(name);
    const std::string folder = g_dir->filePath(name).toStdString();
    bytes = om_bench_write_nuttab(folder, foods);
    return folder;
}

void BM_NuttabLoad(benchmark::State& state)
{
    std::size_t bytes = 0;
    const std::string folder = nuttab_folder(static_cast<int>(state.range(0)), bytes);
    auto user = open_current();
    add_targets(*user);
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder);
    for (auto _ : state) {
        // This result covers only the start of the load. How the load itself went is known after
        // wait_load(), which is why nuttab_loaded() is asked last.
        if (table.read_nuttab(*user, "") != OmErrC_ok) {
            state.SkipWithError("start failed");
            break;
        }
        // The loader runs on its own thread; this one only waits.
        table.wait_load();
        if (table.nuttab_loaded() != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["foods"] = static_cast<double>(state.range(0));
}
// Wall-clock time is needed because the work is done on the loader thread. The CPU time of the
// waiting thread would be close to nothing and would make the bytes per second far too high.
BENCHMARK(BM_NuttabLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A dish of n courses, each of n dishes, each of n foods.
void BM_RecipeTotals(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto ririz = open_current();
    add_targets(*ririz);
    OmCalMgr& cal = ririz->cal();
    std::vector<OmDInput*> foods = add_foods(*ririz, n);
    OmDInput* top = nullptr;
    cal.create_input_quick(top, true);
    for (int c = 0; c < n; ++c) {
        OmDInput* course = nullptr;
        cal.create_input_quick(course, true);
        // All dishes link the same n foods, so at n = 20 each food is reached through 400 dishes.
        for (int d = 0; d < n; ++d) {
            OmDInput* dish = nullptr;
            cal.create_input_quick(dish, true);
            for (OmDInput* food : foods) {
                dish->add_link(*food);
            }
            course->add_link(*dish);
        }
        top->add_link(*course);
    }
    for (auto _ : state) {
        // The tree is built once and the same top recipe is recalculated in each pass; reading one
        // total afterwards keeps the result in use.
        if (top->recalculate(cal, 50) != OmErrC_ok) {
            state.SkipWithError("recalculate failed");
            break;
        }
        benchmark::DoNotOptimize(top->get_input_total(cal.get_target_no(0)->get_id()));
    }
    // The top has n links, the courses n * n together and the dishes n * n * n: 155 for n = 5 and
    // 8,420 for n = 20. Links made inside add_foods are not counted.
    state.counters["links"] = static_cast<double>(n + n * n + n * n * n);
}
BENCHMARK(BM_RecipeTotals)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The runner must set the folder pointer before the benchmarks start, since two of them write
    // files there.
    return om_bench_ririz_main(argc, argv, g_dir);
}
