// Throughput of the one-line escaping (every project load and save) and of
// CSV writing and reading (imports and exports), at 1 MB and 100 MB. Each
// case runs once before timing: a 100 MB case runs only a few times, and the
// process's first touch of fresh memory (paid once per process, see
// run_fresh_pages) would otherwise be most of its figure. The copy and
// fresh-page rows are references for what the memory system costs.
#include "LibCore/ommemory.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::size_t C_OneMB = std::size_t(1) << 20;
const std::size_t C_HundredMB = 100 * C_OneMB;

// Printable text with about 1% line feeds and 1% backslashes.
std::string make_text(std::size_t size)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, 199);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string text(size, ' ');
    for (char& c : text) {
        const int p = pick(rng);
        c = p < 2 ? '\n' : p < 4 ? '\\' : p < 30 ? ' ' : static_cast<char>(letter(rng));
    }
    return text;
}

// Rows of 20 fields; about one field in 50 holds a line feed, one in 20 a quote.
std::vector<std::vector<std::string>> make_rows(std::size_t size)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<std::vector<std::string>> rows;
    std::size_t total = 0;
    while (total < size) {
        std::vector<std::string> row(20);
        for (std::string& field : row) {
            field.resize(static_cast<std::size_t>(length(rng)));
            for (char& c : field) {
                c = static_cast<char>(letter(rng));
            }
            const int p = pick(rng);
            if (p < 2 && !field.empty()) {
                field[field.size() / 2] = '\n';
            } else if (p < 7 && !field.empty()) {
                field[0] = '"';
            }
            total += field.size() + 3;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string write_csv(const std::vector<std::vector<std::string>>& rows, std::size_t reserve)
{
    std::string out;
    out.reserve(reserve);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) {
                out += ',';
            }
            om_csv_append(out, row[i]);
        }
        out += '\n';
    }
    return out;
}

void run_stream_out(benchmark::State& state, std::size_t size)
{
    const std::string text = make_text(size);
    benchmark::DoNotOptimize(om_stream_out(text).data());
    for (auto _ : state) {
        std::string out = om_stream_out(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void run_stream_in(benchmark::State& state, std::size_t size)
{
    const std::string escaped = om_stream_out(make_text(size));
    benchmark::DoNotOptimize(om_stream_in(escaped).data());
    for (auto _ : state) {
        std::string out = om_stream_in(escaped);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(escaped.size()));
}

void run_csv_write(benchmark::State& state, std::size_t size)
{
    const auto rows = make_rows(size);
    std::size_t bytes = 0;
    benchmark::DoNotOptimize(write_csv(rows, size + size / 4).data());
    for (auto _ : state) {
        const std::string csv = write_csv(rows, size + size / 4);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void run_csv_read(benchmark::State& state, std::size_t size)
{
    const std::string csv = write_csv(make_rows(size), size + size / 4);
    for (auto _ : state) {
        std::istringstream in(csv);
        std::size_t fields = 0;
        for (;;) {
            const std::vector<std::string> record = om_read_csv(in);
            if (record.empty() && !in) {
                break;
            }
            fields += record.size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(csv.size()));
}

// Reference: a plain copy of the text into a new string, the least any
// function that returns a transformed copy must do.
void run_copy(benchmark::State& state, std::size_t size)
{
    const std::string text = make_text(size);
    benchmark::DoNotOptimize(std::string(text).data());
    for (auto _ : state) {
        std::string out(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// Reference: writing memory the process has never touched, mapped afresh
// each time; what the first pass over a new buffer costs on this system.
void run_fresh_pages(benchmark::State& state, std::size_t size)
{
    for (auto _ : state) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        std::memset(p, 'x', size);
        benchmark::DoNotOptimize(p);
        munmap(p, size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

} // namespace

BENCHMARK_CAPTURE(run_stream_out, 1MB, C_OneMB);
BENCHMARK_CAPTURE(run_stream_in, 1MB, C_OneMB);
BENCHMARK_CAPTURE(run_csv_write, 1MB, C_OneMB);
BENCHMARK_CAPTURE(run_csv_read, 1MB, C_OneMB);
BENCHMARK_CAPTURE(run_copy, 1MB, C_OneMB);
BENCHMARK_CAPTURE(run_fresh_pages, 1MB, C_OneMB);
// The large cases are their own benchmarks so that a quick run can filter them out.
BENCHMARK_CAPTURE(run_stream_out, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_stream_in, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_csv_write, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_csv_read, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_copy, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_fresh_pages, 100MB, C_HundredMB)->Unit(benchmark::kMillisecond);

// As the program does at start-up.
int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
