// What the planner window's commands cost as a project grows: a change of
// selection (the key that moves to another entry), building the entry
// context menu, a change of sort order, and the selection clean-up before
// an entry command. Projects are generated with 10 resources and a year's
// look-ahead; sizes are counts of open tasks.
#include "AppDaziruRudiz/qt/ririzmainqt.h"
#include "AppDaziruRudiz/qt/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "benchhome.h"
#include "benchmain.h"
#include "projectgenerator.h"
#include "tests/common/omtestsettings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <thread>

namespace
{

const std::string& project_file(int tasks)
{
    static std::map<int, std::string> files;
    auto found = files.find(tasks);
    if (found != files.end()) {
        return found->second;
    }
    Zizev::set_app_mode(Zizev::E_ModeProject);
    ProjectShape shape = ProjectShape::named("L");
    shape.name = "commands";
    shape.open_tasks = std::max(tasks, 1);
    shape.resources = 10;
    shape.lookahead = "1 year";
    GeneratedProject g = ProjectGenerator(shape).build();
    const std::string file =
        std::string(getenv("HOME")) + "/bench_commands_" + std::to_string(tasks) + ".omp";
    g.project->set_filename(file);
    g.project->edit_settings().set_issetup(true); // no welcome dialog
    g.project->save(true, false, false);
    return files.emplace(tasks, file).first->second;
}

template <class Pred> bool run_until(Pred done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    return true;
}

// The window on the project, with its background thread stopped so that
// only the command is timed.
RirizMainQt* open_window(int tasks)
{
    RirizMainQt* w = nullptr;
    if (isomwarn(
            RirizMainQt::start_ririz(project_file(tasks), false, "", Zizev::E_ModeProject, 0, w)) ||
        w == nullptr || !run_until([w] { return w->is_load_complete(); }, 300)) {
        return nullptr;
    }
    w->stop_background();
    w->resize(1431, 743);
    return w;
}

void close_window(RirizMainQt* w)
{
    QPointer<RirizMainQt> gone(w);
    w->do_unload();
    w->close();
    run_until(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        },
        60);
}

// Task ids of the project, in its order.
std::vector<int> task_ids(RirizMainQt& w)
{
    std::vector<int> ids;
    Zizev& p = w.get_ririz();
    for (int i = 0; i < p.get_nentries(); ++i) {
        const RirizEntry* e = p.get_entry_index(i);
        if (e != nullptr && e->get_entrytype() == 'T') {
            ids.push_back(e->get_id());
        }
    }
    return ids;
}

// The values the window gives an action it starts.
RirizActionParam parameters(RirizMainQt& w)
{
    RirizActionParam param;
    w.fill_parameters(param);
    param.m_date = w.get_selected_date();
    return param;
}

OmIdList one(int id)
{
    OmIdList list;
    list.add(OmId(id, -1, -1));
    return list;
}

// One step of the selection to the next task, with the window's refill.
void bm_select_next(benchmark::State& state)
{
    RirizMainQt* w = open_window(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    const std::vector<int> ids = task_ids(*w);
    std::size_t at = 0;
    for (auto _ : state) {
        w->set_selected(one(ids[at++ % ids.size()]));
    }
    close_window(w);
}

// The entry context menu for one selected task.
void bm_context_menu(benchmark::State& state)
{
    RirizMainQt* w = open_window(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    const std::vector<int> ids = task_ids(*w);
    w->set_selected(one(ids[ids.size() / 2]));
    for (auto _ : state) {
        QMenu menu;
        w->fill_context_menu(menu);
        benchmark::DoNotOptimize(menu.actions().size());
    }
    close_window(w);
}

// A change of the tree's sort order, refill included; alternates two
// orders so that every pass sorts.
void bm_sort_order(benchmark::State& state)
{
    RirizMainQt* w = open_window(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        w->sort_by(RirizMainQt::E_SortTree, (n++ % 2) == 0 ? 1 : 5);
    }
    close_window(w);
}

// The clean-up of a large tree selection with every entry twice.
void bm_cleanup_selection(benchmark::State& state)
{
    RirizMainQt* w = open_window(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    w->show_tab("treeTab");
    const std::vector<int> ids = task_ids(*w);
    const std::size_t count = std::min<std::size_t>(ids.size(), 1000);
    OmIdList twice;
    for (std::size_t i = 0; i < count; ++i) {
        twice.add(OmId(ids[i], 'p' * 100000, -1));
        twice.add(OmId(ids[i], -1, -1));
    }
    for (auto _ : state) {
        state.PauseTiming();
        w->set_selected(twice);
        state.ResumeTiming();
        w->cleanup_selected();
    }
    close_window(w);
}

// The Next Task key as the user presses it: the form action's trigger
// through the window's action layer to the move and the refill; arg 1
// runs the same action by its name, without the layer.
void bm_next_task_key(benchmark::State& state)
{
    RirizMainQt* w = open_window(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    const std::vector<int> ids = task_ids(*w);
    w->set_selected(one(ids.front()));
    auto* next = w->findChild<QAction*>("actionNextTask");
    for (auto _ : state) {
        if (state.range(1) == 0) {
            next->trigger();
        } else {
            w->run_action(RirizActionMgr::C_ActGoNextTask, parameters(*w), "");
            omhandle_error(w->update_display(), 2);
        }
    }
    close_window(w);
}

} // namespace

BENCHMARK(bm_select_next)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_next_task_key)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(bm_context_menu)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_sort_order)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Each pass sets the selection again (untimed, with the window's refill),
// so the count of passes is fixed.
BENCHMARK(bm_cleanup_selection)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(getenv("OM_BENCH_ERRORS") ? &std::cerr : nullptr, 5);
    TestSettings settings;
    const std::int64_t micro = OmDate(2027, 0, 3, 10, 0, 0, 0, 0).get_time_t() * 1000000LL;
    OmDateUtils::set_clock([micro] { return micro; });
    omlocale()->set_timezone(0);
    RirizQtData::install_images();
    OmWidgetMgrQt::set_test_mode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
