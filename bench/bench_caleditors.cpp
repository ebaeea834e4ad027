// The calorie editors at growing sizes: the chooser's refill on a search
// keystroke and the food list fill over 1k to 10k foods with a year of
// records, and the food editor's recalculated recipe columns for a recipe
// three levels deep with 5, 20 and 50 components per level.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchcal.h"
#include "benchmain.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char* const C_Categories[] = {"Bread", "Fruit", "Dairy", "Meat", "Drinks", "Snacks"};

// Foods in six categories and a year of records, ten a day.
CalBench make_fixture(int foods)
{
    CalBench f = om_bench_cal_start();
    OmCalMgr& cal = f.ririz->cal();
    for (int i = 0; i < foods; ++i) {
        om_bench_cal_add_food(f, i, [i](OmDInput& item) {
            item.set_category(C_Categories[i % 6]);
            item.set_servingsize(100, false);
            item.set_servingunits("g");
        });
    }
    OmDMeal* meal = nullptr;
    cal.create_meal(meal);
    meal->set_measurement(OmDMeal::C_MealID);
    meal->set_time(OmDuration(12 * 3600L));
    om_bench_cal_add_records(
        f, {meal}, 365, [](int) { return 10; }, [](std::size_t) { return 1; });
    cal.recalculate(OmDatabase::E_RecalcChanges);
    return f;
}

CalBench& fixture(int foods)
{
    return om_bench_cal_once(foods, make_fixture);
}

// One keystroke in the chooser's search field: "numb" becomes "number 1",
// which still matches a tenth of the foods.
void BM_ChooserSearchKeystroke(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    OmDInputSelectQt chooser(*f.ririz, true, false, false, "", "", nullptr, nullptr);
    chooser.update_display();
    bool longer = false;
    for (auto _ : state) {
        chooser.searchField->setText(longer ? "number 1" : "number ");
        longer = !longer;
        benchmark::DoNotOptimize(chooser.inputList->topLevelItemCount());
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ChooserSearchKeystroke)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The whole food list, as the main window's food tab fills it.
void BM_FoodListFill(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    OmTreeWidgetQt tree;
    for (auto _ : state) {
        tree.m_selected.clear();
        OmDInputSelectQt::display_foods(tree, *f.ririz, "", "", tree.m_selected, 31, false);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FoodListFill)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The food list's first fill, into a list that has never shown a row:
// nothing to keep from an earlier fill.
void BM_FoodListFirstFill(benchmark::State& state)
{
    CalBench& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<OmTreeWidgetQt>();
        state.ResumeTiming();
        OmDInputSelectQt::display_foods(*tree, *f.ririz, "", "", tree->m_selected, 31, false);
        benchmark::DoNotOptimize(tree->topLevelItemCount());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FoodListFirstFill)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A keystroke in the editor's values table of a recipe whose components
// are recipes of recipes, `width` components at each level.
void BM_RecipeTotalsThreeLevels(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    CalBench& f = fixture(1000);
    OmCalMgr& cal = f.ririz->cal();
    static std::map<int, OmDInput*> tops;
    OmDInput*& top = tops[width];
    if (top == nullptr) {
        std::vector<OmDInput*> level(f.foods.begin(), f.foods.begin() + width);
        for (int depth = 0; depth < 2; ++depth) {
            std::vector<OmDInput*> next;
            for (int i = 0; i < width; ++i) {
                OmDInput* item = nullptr;
                cal.create_input_quick(item, true);
                item->set_name("Recipe " + std::to_string(depth) + "." + std::to_string(i));
                for (OmDInput* part : level) {
                    item->add_link(*part);
                }
                next.push_back(item);
            }
            level = next;
        }
        cal.create_input_quick(top, true);
        top->set_name("Feast");
        for (OmDInput* part : level) {
            top->add_link(*part);
        }
        f.ririz->edit_object(top->get_id(), false, -1);
    }
    OmDInputEditQt editor(*f.ririz, *top, true, false, false, false, false, nullptr);
    editor.update_display();
    for (auto _ : state) {
        editor.reread();
        benchmark::DoNotOptimize(editor.table->columnCount());
    }
    state.counters["components"] = static_cast<double>(width);
}
BENCHMARK(BM_RecipeTotalsThreeLevels)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OmDateUtils::set_clock([] { return std::int64_t(1700000000) * 1000000; });
    om_use_large_pages();
    om_keep_freed_memory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
