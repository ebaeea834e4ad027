// Building and rendering large markup pages: detail pages, reports and the
// day view must render well under 100 ms.
#include "LibCore/ommemory.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

void fill_paragraphs(OmMarkupPage& page, int count)
{
    for (int i = 0; i < count; ++i) {
        // The text holds characters that HTML must escape, so rendering includes that work. Every
        // tenth paragraph gets 2 instead of 0, and the last argument cycles through 0, 1 and 2.
        auto* p =
            new OmMarkupParagraph("Paragraph " + std::to_string(i) + " of <the> report & more",
                                  i % 10 == 0 ? 2 : 0, i % 3);
        auto* t = new OmMarkupTextElement(" linked", false);
        t->set_anchor("radarudidizar://select?id=" + std::to_string(i));
        t->set_foreground("#C00000");
        // The element goes to the paragraph and the paragraph to the page as raw pointers; nothing
        // here deletes them afterwards.
        p->add_element(t);
        page.append(p);
    }
}

// The caller takes over the table: it is either appended to a page or held in a unique_ptr.
OmMarkupTable* make_table(int rows, int columns)
{
    auto* table = new OmMarkupTable();
    for (int c = 0; c < columns; ++c) {
        table->set_title("Column " + std::to_string(c), c);
    }
    table->set_columns(columns);
    table->set_rows(rows);
    // With 1000 rows the first column begins 0, 919, 838. 7919 shares no factor with 1000 or
    // 10000, so at those sizes each column gets every number below the row count once.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Keys that are not already in order, so the sort has work to do.
            table->set_cell(std::to_string((r * 7919 + c) % rows), c, r);
        }
        // Rows 0, 5, 10 and so on lose their number in the first column to "late"; the other
        // columns keep theirs. set_cell returns the cell, which is then coloured.
        if (r % 5 == 0) {
            table->set_cell("late", 0, r)->set_background("#FFC0C0");
        }
    }
    return table;
}

void BM_RenderParagraphs(benchmark::State& state)
{
    // Built once outside the loop, so only the rendering is timed.
    OmMarkupPage page;
    fill_paragraphs(page, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = OmHtmlRenderer::to_string(page);
        // Kept outside the loop because the string is gone after each iteration; the counter shows
        // the size of the last rendering.
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderParagraphs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildParagraphs(benchmark::State& state)
{
    for (auto _ : state) {
        // The page also ends with each iteration, so its destruction is timed together with the
        // building.
        OmMarkupPage page;
        fill_paragraphs(page, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(page.get_nelements());
    }
}
BENCHMARK(BM_BuildParagraphs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderTable(benchmark::State& state)
{
    OmMarkupPage page;
    page.append(make_table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = OmHtmlRenderer::to_string(page);
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(bytes);
}
// 1000 by 10 and 10000 by 1 have the same 10000 cells, which shows what the rows cost apart from
// the cells.
BENCHMARK(BM_RenderTable)
    ->Args({1000, 10})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond);

void BM_BuildTable(benchmark::State& state)
{
    for (auto _ : state) {
        // No page takes this table, so the unique_ptr frees it at the end of each iteration,
        // within the timing.
        std::unique_ptr<OmMarkupTable> table(
            make_table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
        benchmark::DoNotOptimize(table->get_nrows());
    }
}
BENCHMARK(BM_BuildTable)->Args({1000, 10})->Args({10000, 10})->Unit(benchmark::kMillisecond);

// What a report costs the user: the table built, placed on a page and
// rendered.
void BM_BuildAndRenderTable(benchmark::State& state)
{
    for (auto _ : state) {
        OmMarkupPage page;
        page.append(make_table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
        const std::string html = OmHtmlRenderer::to_string(page);
        benchmark::DoNotOptimize(html.data());
    }
}
BENCHMARK(BM_BuildAndRenderTable)
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond);

void BM_SortTable(benchmark::State& state)
{
    // The table lives outside the loop, so that the previous one is deleted
    // while the timing is paused: only the sort is measured.
    std::unique_ptr<OmMarkupTable> table;
    for (auto _ : state) {
        state.PauseTiming();
        // A sorted table would give the next round nothing to do, so each round gets a new one. It
        // is built before reset deletes the old one, so two tables exist for a moment.
        table.reset(make_table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
        state.ResumeTiming();
        table->sort(1);
        benchmark::DoNotOptimize(table->get_nrows());
    }
}
BENCHMARK(BM_SortTable)->Args({1000, 10})->Args({10000, 10})->Unit(benchmark::kMillisecond);

} // namespace

// As the program does at start-up.
int main(int argc, char** argv)
{
    // Both calls come before the benchmarks run, so that the pages and tables are allocated under
    // these settings.
    om_use_large_pages();
    om_keep_freed_memory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
