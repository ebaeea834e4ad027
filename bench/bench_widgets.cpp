// Refilling a tree widget and sizing its columns at growing row counts,
// offscreen. The per-row cost must stay flat: no per-row layout pass.
#include "LibGui/qt/omtreewidgetqt.h"

#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <string>

namespace
{

struct Screen {
    QWidget window;
    OmTreeWidgetQt* tree = nullptr;
    Screen()
    {
        auto* layout = new QVBoxLayout(&window);
        tree = new OmTreeWidgetQt(&window);
        tree->setColumnCount(4);
        tree->setHeaderLabels({"Name", "Start", "Finish", "Notes"});
        tree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
        layout->addWidget(tree);
        window.resize(800, 600);
        window.show();
    }
    void refill(int rows)
    {
        tree->start_refill();
        for (int i = 0; i < rows; ++i) {
            tree->add(OmId(i), {"Task number " + std::to_string(i), std::to_string(i % 31),
                                std::to_string(i % 17), i % 3 == 0 ? "a note" : ""});
        }
        tree->complete_refill();
    }
};

void BM_TreeRefill(benchmark::State& state)
{
    Screen s;
    const int rows = static_cast<int>(state.range(0));
    s.tree->m_selected.add(OmId(rows / 2));
    s.tree->m_expanded.add(OmId(1));
    for (auto _ : state) {
        s.refill(rows);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeRefill)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TreeResizeColumns(benchmark::State& state)
{
    Screen s;
    const int rows = static_cast<int>(state.range(0));
    s.refill(rows);
    for (auto _ : state) {
        s.tree->resize_columns();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeResizeColumns)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
