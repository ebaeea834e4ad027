// Refilling a tree widget and a 10-column table and sizing their columns at
// growing row counts,
// offscreen. The per-row cost must stay flat: no per-row layout pass.
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Screen shows a window with a four-column tree, and its refill() adds rows between start_refill()
// and complete_refill(). The tree benchmarks share it, while the table benchmarks build a window
// of their own. Those that refill also run the event loop inside the timing, so that work Qt has
// queued is counted; the two column-sizing ones fill once and time resize_columns() alone.
struct Screen {
    QWidget window;
    OmTreeWidgetQt* tree = nullptr;
    Screen()
    {
        // The window owns the layout and the tree through Qt parenting, so `tree` is never deleted
        // here.
        auto* layout = new QVBoxLayout(&window);
        tree = new OmTreeWidgetQt(&window);
        tree->setColumnCount(4);
        tree->setHeaderLabels({"Name", "Start", "Finish", "Notes"});
        tree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
        layout->addWidget(tree);
        window.resize(800, 600);
        // Qt does not paint a hidden widget, so without this the event loop would have no drawing
        // to do.
        window.show();
    }
    // Ids run from 0 to rows - 1 on every call, so ids remembered from one fill match rows of the
    // next. Row 31, for example, reads "Task number 31", "0", "14" and an empty note.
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
    // Set before the first fill, so every pass has a selected and an expanded id to match: for
    // 1000 rows, ids 500 and 1.
    s.tree->m_selected.add(OmId(rows / 2));
    s.tree->m_expanded.add(OmId(1));
    for (auto _ : state) {
        s.refill(rows);
        // Inside the loop on purpose: layout and paint events posted by the refill would otherwise
        // go unmeasured.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeRefill)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The day view's case: the notes column drawn by the HTML delegate, one row
// in ten holding rich text long enough to wrap, then a scroll to the end
// (the rows a user scrolls through are laid out too).
void BM_TreeRefillRichRows(benchmark::State& state)
{
    Screen s;
    // A view does not take ownership of its delegate, so the tree is passed as parent to delete
    // it. Column 3 is the notes column, which gets the rich text below.
    s.tree->setItemDelegateForColumn(3, new OmHtmlDelegateQt(s.tree));
    const int rows = static_cast<int>(state.range(0));
    const std::string rich = "<b>Review</b> the plan with the team, then write the minutes and "
                             "send them to everyone who was there";
    for (auto _ : state) {
        s.tree->start_refill();
        for (int i = 0; i < rows; ++i) {
            // Rows 0, 10, 20 and so on are rich, which makes 100 of 1000.
            s.tree->add(OmId(i), {"Task number " + std::to_string(i), std::to_string(i % 31),
                                  std::to_string(i % 17), i % 10 == 0 ? rich : "a note"});
        }
        s.tree->complete_refill();
        // Events are handled once before the scroll, so it starts from a settled list, and again
        // after it to draw the rows at the end.
        QCoreApplication::processEvents();
        s.tree->scrollToBottom();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeRefillRichRows)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A tick list with every row ticked: each row looks its tick up as it is
// filled, and the refill drops ticks of vanished rows.
void BM_TreeRefillAllTicked(benchmark::State& state)
{
    Screen s;
    const int rows = static_cast<int>(state.range(0));
    s.tree->set_mode(2, 0);
    for (int i = 0; i < rows; ++i) {
        // One tick for each row number, added before any row exists, so the set is at full size
        // from the first pass.
        s.tree->m_ticked.add(OmId(i, -1, -1));
    }
    for (auto _ : state) {
        s.refill(rows);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeRefillAllTicked)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TreeResizeColumns(benchmark::State& state)
{
    Screen s;
    const int rows = static_cast<int>(state.range(0));
    // Filled once outside the timing; the loop then measures the same unchanged rows each time.
    s.refill(rows);
    for (auto _ : state) {
        s.tree->resize_columns();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TreeResizeColumns)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TablePopulate(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new OmTableWidgetQt(&window);
    layout->addWidget(table);
    window.resize(800, 600);
    window.show();
    const int rows = static_cast<int>(state.range(0));
    const int columns = 10;
    OmTable data;
    // OmTable takes the column before the row, here and in set_entry(), whereas OmId is given the
    // row first.
    data.set_size(columns, rows);
    const OmColour white(100, 100, 100, 100);
    for (int c = 0; c < columns; ++c) {
        data.set_column_header(
            OmTableEntry("Column " + std::to_string(c), OmId(-1, c, -1), white, 0), c);
    }
    for (int r = 0; r < rows; ++r) {
        data.set_row_header(OmTableEntry(std::to_string(r), OmId(r), white, 0), r);
        for (int c = 0; c < columns; ++c) {
            // The cell in row 3, column 4 holds "12", has the id (3, 4, -1) and is stored at 4, 3.
            // Swapping the last two arguments would run past the columns once r reaches 10.
            data.set_entry(OmTableEntry(std::to_string(r * c), OmId(r, c, -1), white, 0), c, r);
        }
    }
    OmIdList selected;
    // Matches the id of a cell built above: for 1000 rows, the one in row 500, column 3, with the
    // text "1500".
    selected.add(OmId(rows / 2, 3, -1));
    for (auto _ : state) {
        table->populate(data, selected, true, true);
        QCoreApplication::processEvents();
    }
    // Items are rows, not cells: one pass over 1000 rows fills 10000 cells but counts as 1000.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TablePopulate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TableResizeColumns(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new OmTableWidgetQt(&window);
    layout->addWidget(table);
    window.resize(800, 600);
    window.show();
    const int rows = static_cast<int>(state.range(0));
    // The grid gets its full size before any cell is set, so the fill does not grow it row by row.
    table->setColumnCount(10);
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c) {
            table->set_cell(r, c, OmId(r, c, -1), std::to_string(r * c), true, true);
        }
    }
    for (auto _ : state) {
        table->resize_columns();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableResizeColumns)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
