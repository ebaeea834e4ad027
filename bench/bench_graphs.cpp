// Drawing table graphs, clearing a crowded scene and updating a notification
// list at growing sizes, offscreen. The cost per point, item or notification
// must stay flat.
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "LibGui/qt/dialogs/omnotifylistqt.h"
#include "LibGui/qt/widgets/omgraphqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <QApplication>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Each benchmark here prepares its input off the clock, times a single call on it and reports the
// points, items or notifications handled, so that rates at different sizes can be compared
// directly. The bodies create widgets and scenes, so they may run only once main has built the
// QApplication.
void BM_GraphDisplayTable(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = 10;
    OmTable table;
    table.set_size(columns, rows);
    OmIdList ids;
    for (int r = 0; r < rows; ++r) {
        table.edit_row_header(r).set_text("Row " + std::to_string(r));
        ids.add(OmId(r, -1, -1));
        for (int c = 0; c < columns; ++c) {
            // Each row is a sawtooth that restarts every 50 columns and is steeper further down:
            // row 2, column 57 holds 3 * 7 = 21.
            table.edit_entry(c, r).set_text(std::to_string((r + 1) * (c % 50)));
        }
    }
    // Declared before the graph, which is given a bare pointer to it, so the view outlives the
    // graph.
    QGraphicsView view;
    view.resize(800, 600);
    OmGraphQt graph;
    graph.set_view(&view);
    for (auto _ : state) {
        graph.display_table(table, ids, false, OmGraphQt::E_ShareUnit, OmGraphSource::E_Number);
    }
    // One point per cell: 365 columns give 3650 points a pass.
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_GraphDisplayTable)->Arg(365)->Arg(3650)->Unit(benchmark::kMillisecond);

void BM_ClearScene(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    OmGraphicsSceneQt scene;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < items; ++i) {
            // Lays the items out 1000 to a line: item 2345 goes to x 345, y 2.
            scene.addRect(i % 1000, i / 1000, 1, 1);
        }
        state.ResumeTiming();
        // The scene must be refilled before each call, or later passes would time clearing an
        // empty one.
        scene.clear_scene();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_ClearScene)->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);

void BM_NotifyUpdate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    OmNotifyListQt list;
    for (int s = 0; s < 10; ++s) {
        list.add_scheme(new OmNotifyScheme(s, "Scheme " + std::to_string(s), OmNotifyScheme::C_List,
                                           "", true, OmColour()));
    }
    OmTreeWidgetQt tree;
    list.initialise(&tree, nullptr, "");
    for (auto _ : state) {
        // Only the controller's update is timed; the list rebuild is the model's.
        state.PauseTiming();
        list.reset();
        for (int i = 0; i < n; ++i) {
            // The i % 10 argument covers the same 0 to 9 as the numbers given to the schemes
            // above.
            list.add(OmNotifyItem("Entry " + std::to_string(i) + " is due", OmId(i, 1, 0), i % 10,
                                  i % 7, OmDate()));
        }
        state.ResumeTiming();
        list.update();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NotifyUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs after QApplication has removed the Qt options it recognises from argv, and takes out
    // the benchmark flags in turn.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
