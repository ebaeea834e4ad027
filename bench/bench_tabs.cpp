// The planner window's summary and planning pages filled at growing project
// sizes, and a change of tab in a window on a project of that size.
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchplannerscreens.h"
#include "tests/common/omtestsettings.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace
{
struct Project {
    std::unique_ptr<Zizev> ririz;
    int resource = -1;
};

// Parents of ten tasks each, every task an hour of work for the one
// resource, due over the next four weeks.
Project make_project(int count)
{
    Project p;
    p.ririz = om_bench_planner_project(p.resource);
    RirizQtData::instance().set_user(p.resource);
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        p.ririz->create_entry(i % 11 == 0 ? nullptr : parent, "", -1, e);
        e->set_entrytype('T');
        if (i % 11 == 0) {
            e->set_summary("Project " + std::to_string(i));
            parent = e;
            continue;
        }
        e->set_summary("Task " + std::to_string(i));
        e->edit_props().set_resource_orig(p.resource);
        e->edit_due().set_duration_orig(OmDuration(3600));
        e->edit_due().recalculate_duration(true);
        e->edit_due().set_due_orig(base_day() +
                                   OmDuration(static_cast<std::int64_t>(i % 28), 17 * 3600, 0));
    }
    p.ririz->full_recalculate();
    return p;
}

void BM_SummaryPage(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    RirizDisplay display(*p.ririz);
    OmCalendarMgrQt calendars;
    calendars.set_date(OmDateUtils::now());
    SummaryPageQt page;
    page.resize(712, 676);
    page.initialise(*p.ririz, calendars);
    for (auto _ : state) {
        page.update_display(*p.ririz, display, RirizQtData::instance(), calendars.get_calendar());
    }
}
BENCHMARK(BM_SummaryPage)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PlanningPage(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    RirizDisplay display(*p.ririz);
    OmCalendarMgrQt calendars;
    calendars.set_date(OmDateUtils::now());
    OmDPlanningPageQt page;
    page.resize(712, 676);
    page.initialise(*p.ririz, calendars);
    page.dayN_pressed();
    for (auto _ : state) {
        page.update_display(*p.ririz, display, RirizQtData::instance());
    }
}
BENCHMARK(BM_PlanningPage)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One round: summary, planning, tree, focus and month in turn; the time
// per round divided by five is the time of one change of tab.
void BM_TabSwitch(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    p.ririz->edit_settings().set_issetup(true); // no welcome dialog
    RirizMainQt window(*p.ririz, 1);
    window.show_dialog();
    window.resize(1431, 743);
    QApplication::processEvents();
    for (auto _ : state) {
        for (const char* tab : {"summaryTab", "planningTab", "treeTab", "focusTab", "monthTab"}) {
            window.show_tab(tab);
        }
    }
    state.counters["seconds_per_switch"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 5,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TabSwitch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One tab at a time: from the day list (range(1) picks the tab) and back,
// so each round costs that tab's fill and the day list's.
void BM_TabTo(benchmark::State& state)
{
    static const char* const tabs[] = {"summaryTab", "planningTab", "treeTab",
                                       "focusTab",   "journalTab",  "monthTab"};
    Project p = make_project(static_cast<int>(state.range(0)));
    p.ririz->edit_settings().set_issetup(true); // no welcome dialog
    RirizMainQt window(*p.ririz, 1);
    window.show_dialog();
    window.resize(1431, 743);
    QApplication::processEvents();
    const char* tab = tabs[state.range(1)];
    for (auto _ : state) {
        window.show_tab(tab);
        window.show_tab("dayListTab");
    }
    state.SetLabel(tab);
}
BENCHMARK(BM_TabTo)->ArgsProduct({{10000}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

// The first change to the month in a new window, every cell built; with
// range(1) also what the window does when idle afterwards (cells that
// come in after the first paint).
void BM_MonthFirst(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    p.ririz->edit_settings().set_issetup(true); // no welcome dialog
    const bool idle = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<RirizMainQt>(*p.ririz, 1);
        window->show_dialog();
        window->resize(1431, 743);
        window->show_tab("dayListTab");
        QApplication::processEvents();
        state.ResumeTiming();
        window->show_tab("monthTab");
        if (idle) {
            for (OmDayViewQt* cell : window->findChildren<OmDayViewQt*>()) {
                cell->complete_page();
            }
        }
        state.PauseTiming();
        // The window keeps its tab for the next one: not the month.
        window->show_tab("dayListTab");
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonthFirst)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    // The windows keep their tab and splitter in the user settings, as in
    // the program: without a settings file each store is a warning.
    TestSettings settings;
    return om_bench_planner_screens_run(argc, argv);
}
