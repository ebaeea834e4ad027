// The command runner reading a chatty child: 10k, 100k and 1M protocol lines
// (progress, a collected keyword, errors and plain text). The time per line
// must not grow with the size of the output, since each read is parsed once.
//
// BM_RunnerChild runs a real child (awk printing the lines) as a blocking
// run and reports the runner's own CPU time (the child's is not counted).
// BM_RunnerParse feeds the same lines in 64 KB reads, without a child.
#include "LibCore/ommemory.h"
#include "LibDate/date/omduration.h"
#include "LibProcess/process/omprocess.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace
{

// The base runner prints its whole output on each report; the benchmark
// measures reading and parsing only.
class QuietProcess : public OmProcess
{
public:
    using OmProcess::take_output;

protected:
    void on_progress_changed(double, const OmDuration&, const std::string&) override {}
};

const char* const C_Program = "BEGIN { for (i = 0; i < n; i++) { k = i % 4;"
                              " if (k == 0) print \"Progress: \" (i % 100);"
                              " else if (k == 1) print \"Copying: file\" i \".txt\";"
                              " else if (k == 2) print \"Error: problem \" i;"
                              " else print \"plain output line number \" i } }";

std::string make_lines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        switch (i % 4) {
        case 0:
            text += "Progress: " + std::to_string(i % 100) + "\n";
            break;
        case 1:
            text += "Copying: file" + std::to_string(i) + ".txt\n";
            break;
        case 2:
            text += "Error: problem " + std::to_string(i) + "\n";
            break;
        default:
            text += "plain output line number " + std::to_string(i) + "\n";
        }
    }
    return text;
}

void BM_RunnerChild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QuietProcess p;
        p.add_keyword("Copying");
        p.run("awk", {"-v", "n=" + std::to_string(n), C_Program});
        if (p.get_status() != OmProcess::E_Finished || p.get_nkeyword("Copying") != n / 4) {
            state.SkipWithError("the child's lines were not all read");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunnerChild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RunnerParse(benchmark::State& state)
{
    const std::string text = make_lines(static_cast<int>(state.range(0)));
    const std::size_t chunk = 64 * 1024;
    const auto parse = [&text, chunk]() {
        QuietProcess p;
        p.add_keyword("Copying");
        for (std::size_t at = 0; at < text.size(); at += chunk) {
            p.take_output(std::string_view(text).substr(at, chunk));
        }
        benchmark::DoNotOptimize(p.get_parsed_output().size());
    };
    // Once before timing, so that the first touch of the memory the output
    // grows into is not counted (the largest size runs only a few times).
    parse();
    for (auto _ : state) {
        parse();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunnerParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

// As the program does at start-up (see LibCore/ommemory.h): without it each
// run of the largest size maps its growing output afresh, and the first touch
// of those pages costs more than the parsing.
int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
