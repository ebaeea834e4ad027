// The calorie main window offscreen, on a file holding a year of eating
// (20 records a day over four meals, a weighing a week) with 1k and 10k
// foods: opening the window from the file until it is drawn, a day change
// on the day page (the recalculation, the redisplay and the paint), and the
// home page with its graphs over the year drawn again.
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchnuttab.h"
#include "tests/common/omtestsettings.h"

#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omqtapp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

QTemporaryDir* g_dir = nullptr;

constexpr int C_Days = 365;
constexpr int C_PerDay = 20;

// A year of records for the foods, written once per size; building the
// file is not measured.
const std::string& year_file(int foods)
{
    static std::map<int, std::string> files;
    auto found = files.find(foods);
    if (found != files.end()) {
        return found->second;
    }
    ZaZorad ririz("Zizev");
    ririz.create("", false);
    OmCalMgr& cal = ririz.cal();
    for (int value : {0, 100, 1, 2, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 23}) {
        OmDCalTarget* target = nullptr;
        cal.create_target(target);
        cal.set_value_for_target(*target, value);
        target->set_food(value != 100);
        target->set_showhome(value == 0);
        target->set_showgraph(value == 0);
    }
    cal.set_setup(true);
    cal.set_homedays(C_Days);
    cal.resolve_targets();
    std::vector<OmDInput*> items;
    for (int i = 0; i < foods; ++i) {
        OmDInput* item = nullptr;
        cal.create_input_quick(item, true);
        item->set_name("Food number " + std::to_string(i));
        item->set_category(i % 2 == 0 ? "Fruit" : "Bread");
        for (int t = 0; t < cal.get_ntargets(); ++t) {
            const OmDCalTarget* target = cal.get_target_no(t);
            if (target->get_food()) {
                item->set_input_target(target->get_id(), 1.0 + (i + t) % 17, cal, false);
            }
        }
        items.push_back(item);
    }
    std::vector<const OmDMeal*> meals;
    for (int hour : {7, 12, 16, 19}) {
        OmDMeal* meal = nullptr;
        cal.create_meal(meal);
        meal->set_name("Meal at " + std::to_string(hour));
        meal->set_measurement(OmDMeal::C_MealID);
        meal->set_time(OmDuration(hour * 3600L));
        meals.push_back(meal);
    }
    const OmDCalTarget* weight = cal.get_target_value(100);
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    std::size_t n = 0;
    for (int day = C_Days; day >= 1; --day) {
        const OmDate start = today - OmDuration(day, 0, 0);
        for (int i = 0; i < C_PerDay; ++i, ++n) {
            const OmDMeal* meal = meals[static_cast<std::size_t>(i) % meals.size()];
            auto* record = new OmDRecord(start + meal->get_time(), meal->get_id(),
                                         items[(n * 7919) % items.size()]->get_id(),
                                         1 + static_cast<int>(n % 3), nullptr, false);
            ririz.add_module_object(record, &ririz, ZaZorad::C_RecordTag, "");
        }
        if (weight != nullptr && day % 7 == 0) {
            OmDMeasurement* m = nullptr;
            cal.add_measurement(start + OmDuration(7 * 3600L), m, weight->get_id(),
                                80000.0 - day * 10.0);
        }
    }
    const std::string file = g_dir->filePath(QString("year%1.omd").arg(foods)).toStdString();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    ririz.write(out, 0, true, "", -1);
    return files.emplace(foods, file).first->second;
}

struct Open {
    std::unique_ptr<ZaZorad> ririz;
    std::unique_ptr<OmCalMainQt> window;
};

// The window as the program opens it: the file read, then the start-up the
// base runs once a file has loaded, and what the first display after it
// runs.
bool open_window(const std::string& file, Open& o)
{
    o.ririz = std::make_unique<ZaZorad>("Zizev");
    if (o.ririz->load(file, false, "", false, false, true) != OmErrC_ok) {
        return false;
    }
    o.ririz->set_autosave(false);
    o.window = std::make_unique<OmCalMainQt>(*o.ririz, ".omd", nullptr);
    o.window->resize(1100, 760);
    o.window->db_loaded("");
    if (!o.window->is_load_complete()) {
        return false;
    }
    o.window->periodic_timer().stop();
    o.window->frequent_timer().stop();
    return o.window->display_started() == OmErrC_ok;
}

void close_window(Open& o)
{
    o.window->hide();
    o.window.reset();
    o.ririz->set_filename("");
    o.ririz.reset();
    QCoreApplication::processEvents();
}

// Runs what is queued (the paint among it) as the event loop would.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

void BM_CalWindowOpen(benchmark::State& state)
{
    const std::string& file = year_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Open o;
        if (!open_window(file, o)) {
            state.SkipWithError("the window did not open");
            break;
        }
        o.window->grab();
        state.PauseTiming();
        close_window(o);
        state.ResumeTiming();
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CalWindowOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One step to the next day and one back, each fully shown: the time is per
// change.
void BM_CalDayChange(benchmark::State& state)
{
    Open o;
    if (!open_window(year_file(static_cast<int>(state.range(0))), o)) {
        state.SkipWithError("the window did not open");
        return;
    }
    OmCalMainQt& w = *o.window;
    w.form().tabWidget->setCurrentWidget(w.form().ririzTab);
    w.on_actionLastDay_triggered();
    settle();
    for (auto _ : state) {
        w.on_actionLastDay_triggered();
        settle();
        w.on_actionNextDay_triggered();
        settle();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["ms_per_change"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows"] = w.form().dayTable->rowCount();
    close_window(o);
}
BENCHMARK(BM_CalDayChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The home page shown again after a change: targets, progress, missing
// records, the history graph over the year and the weight graph.
void BM_CalHomePage(benchmark::State& state)
{
    Open o;
    if (!open_window(year_file(static_cast<int>(state.range(0))), o)) {
        state.SkipWithError("the window did not open");
        return;
    }
    OmCalMainQt& w = *o.window;
    w.form().tabWidget->setCurrentWidget(w.form().homeTab);
    settle();
    for (auto _ : state) {
        w.do_update_display();
        settle();
    }
    state.counters["foods"] = static_cast<double>(state.range(0));
    close_window(o);
}
BENCHMARK(BM_CalHomePage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The window reaches the program's application object for its settings
// and recent files.
class BenchApp : public OmApplicationQt
{
public:
    BenchApp(int argc, char** argv)
        : OmApplicationQt(argc, argv, *static_cast<OmQtApp*>(QCoreApplication::instance()), "Bench",
                          "Bench", ".omd", "1.0", "Bench-1", "01-Jan-2027", "Benchmarks", "OmTest",
                          "example.org", "(c)", "Bench", "", "", "", "")
    {
        // No error dialog hooks: a shown error would wait for a user.
    }
    int load_file(const std::string&) override { return OmErrC_ok; }
};

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OmQtApp app(argc, argv);
    BenchApp program(argc, argv);
    QTemporaryDir files;
    g_dir = &files;
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_ririz_register_classes();
    // The window loads the food table from the program's resources: an
    // empty one of our own, as the benchmark machine has none.
    om_bench_write_nuttab(files.path().toStdString(), 0);
    OmCalMgr::get_altdb()->set_resources_dir(files.path().toStdString());
    // Monday 15 March 2027, 10:30 UTC.
    OmDateUtils::set_clock([] { return 1805106600LL * 1000000LL; });
    // A settings file of its own: the window stores its tab and columns.
    TestSettings settings;
    omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dir = nullptr;
    return 0;
}
