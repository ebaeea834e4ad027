// The table model at query-result and report sizes: filling, sorting by a
// column and rendering to HTML and CSV, 1k to 100k rows by 10 columns. The
// cost per row must not grow with the table (sorting: n log n at most).
#include "LibGui/base/omtable.h"
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <random>
#include <streambuf>
#include <string>

namespace
{

const int C_Columns = 10;

// Short texts, some with characters the HTML and CSV forms must escape;
// column 0 holds keys in no particular order, with repeats.
void fill(OmTable& table, int rows)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> key(0, rows / 2 + 1);
    const OmColour white(100, 100, 100, 100);
    for (int c = 0; c < C_Columns; ++c) {
        table.set_column_header(OmTableEntry("Column " + std::to_string(c), OmId(), white, -1), c);
    }
    for (int r = 0; r < rows; ++r) {
        table.set_row_header(OmTableEntry(std::to_string(r), OmId(r, -1, -1), white, -1), r);
        table.set_entry(OmTableEntry("key " + std::to_string(key(rng)), OmId(), white, -1), 0, r);
        for (int c = 1; c < C_Columns; ++c) {
            std::string text = "cell " + std::to_string(r) + "," + std::to_string(c);
            if ((r + c) % 17 == 0) {
                text += " <b>\"quoted\" & more</b>";
            }
            table.set_entry(OmTableEntry(text, OmId(), white, -1), c, r);
        }
    }
}

void BM_TableFill(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    {
        // One table filled before timing: the largest runs few enough times
        // that the process's first touch of fresh memory (a cost of the
        // system, paid once per process and a hundred times the filling
        // here) would otherwise be most of its figure.
        OmTable table;
        fill(table, rows);
    }
    for (auto _ : state) {
        OmTable table;
        fill(table, rows);
        benchmark::DoNotOptimize(table.get_rows());
    }
    state.SetComplexityN(rows);
}

void BM_TableSort(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    // Each sort starts from the order of the other column, so every
    // iteration does the full work without copying the table.
    int column = 0;
    for (auto _ : state) {
        table.sort(column);
        column = 1 - column;
        benchmark::DoNotOptimize(table.get_entry(0, 0).get_text().data());
    }
    state.SetComplexityN(rows);
}

// The first sort of a column, which makes its keys from the cells; the
// column is made anew, untimed, before each sort.
void BM_TableSortFirst(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    for (auto _ : state) {
        state.PauseTiming();
        table.remove_column(C_Columns);
        for (int r = 0; r < rows; ++r) {
            table.set_entry(table.get_entry(0, r), C_Columns, r);
        }
        state.ResumeTiming();
        table.sort(C_Columns);
        benchmark::DoNotOptimize(table.get_entry(0, 0).get_text().data());
    }
    state.SetComplexityN(rows);
}

// Reference: the least any sort must do, reading the key of every row once,
// with the rows scattered in memory as sorting leaves them. Its cost per row
// grows with the table as the rows stop fitting the caches; that growth is
// the memory system's, not the sort's.
void BM_TableVisitRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    table.sort(0);
    table.sort(1);
    for (auto _ : state) {
        std::size_t total = 0;
        for (int r = 0; r < rows; ++r) {
            total += table.get_entry(0, r).get_text().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(rows);
}

// Reference for BM_TableSort: the reading any sort of it must do, every key
// text of the column once, in the order the cells lie in memory, with the
// column changing at each iteration as in the sort. Once the two columns no
// longer fit the caches, this reading alone grows per row.
void BM_TableReadKeys(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    int column = 0;
    for (auto _ : state) {
        std::size_t total = 0;
        for (int r = 0; r < rows; ++r) {
            const std::string& text = table.get_entry(column, r).get_text();
            total += text.size() + static_cast<unsigned char>(text[0]);
        }
        column = 1 - column;
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(rows);
}

void BM_TableHtml(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = table.to_html();
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(rows);
}

// A stream that counts what it is given and keeps none of it: a string
// stream's own growth (a copy of the whole text at each doubling, then one
// more to take it out) would otherwise be most of the figure at large sizes.
class CountingBuffer : public std::streambuf
{
public:
    std::size_t m_bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        m_bytes += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            ++m_bytes;
        }
        return traits_type::not_eof(c);
    }
};

void BM_TableCsv(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    OmTable table;
    fill(table, rows);
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        table.write_csv(out);
        bytes = sink.m_bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["csv_bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(rows);
}

} // namespace

BENCHMARK(BM_TableFill)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableSort)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableSortFirst)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableVisitRows)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableReadKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableHtml)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableCsv)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

OM_BENCHMARK_MAIN()
