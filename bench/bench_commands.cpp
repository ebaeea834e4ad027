// What the planner window's commands cost as a project grows: a change of
// selection (the key that moves to another entry), building the entry
// context menu, a change of sort order, and the selection clean-up before
// an entry command. Projects are generated with 10 resources and a year's
// look-ahead; sizes are counts of open tasks.
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "benchplanwindow.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace
{

// The window on the project, with its background thread stopped so that
// only the command is timed.
RirizMainQt* open_stopped(int tasks)
{
    RirizMainQt* w = open_window(planner_file("commands", tasks), 300);
    if (w == nullptr) {
        return nullptr;
    }
    w->stop_background();
    w->resize(1431, 743);
    return w;
}

void close_stopped(RirizMainQt* w)
{
    w->do_unload();
    close_window(w);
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
    RirizMainQt* w = open_stopped(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    const std::vector<int> ids = task_ids(*w);
    std::size_t at = 0;
    for (auto _ : state) {
        w->set_selected(one(ids[at++ % ids.size()]));
    }
    close_stopped(w);
}

// The entry context menu for one selected task.
void bm_context_menu(benchmark::State& state)
{
    RirizMainQt* w = open_stopped(static_cast<int>(state.range(0)));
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
    close_stopped(w);
}

// A change of the tree's sort order, refill included; alternates two
// orders so that every pass sorts.
void bm_sort_order(benchmark::State& state)
{
    RirizMainQt* w = open_stopped(static_cast<int>(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        w->sort_by(RirizMainQt::E_SortTree, (n++ % 2) == 0 ? 1 : 5);
    }
    close_stopped(w);
}

// The clean-up of a large tree selection with every entry twice.
void bm_cleanup_selection(benchmark::State& state)
{
    RirizMainQt* w = open_stopped(static_cast<int>(state.range(0)));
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
    close_stopped(w);
}

// The Next Task key as the user presses it: the form action's trigger
// through the window's action layer to the move and the refill; arg 1
// runs the same action by its name, without the layer.
void bm_next_task_key(benchmark::State& state)
{
    RirizMainQt* w = open_stopped(static_cast<int>(state.range(0)));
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
    close_stopped(w);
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
    return planner_bench_main(argc, argv);
}
