// Shared parts of the benchmarks of the ririz and its modules.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

// Times loading `file` into a new ririz; `touch` reads what was loaded so the
// load is not optimised away.
template <class Touch>
void om_bench_ririz_load(benchmark::State& state, const std::string& file, Touch touch)
{
    // One untimed load first: a single timed load at the large size would
    // otherwise measure the pages the heap takes from the system.
    {
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        if (ririz->load(file, false, "", false, false, true) != OmErrC_ok) {
            state.SkipWithError("load failed");
            return;
        }
        ririz->set_filename("");
    }
    for (auto _ : state) {
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        if (ririz->load(file, false, "", false, false, true) != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        touch(*ririz);
        // Unloading is not loading (the database core's load is measured
        // the same way).
        state.PauseTiming();
        ririz->set_filename("");
        ririz.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromStdString(file)).size());
}

// Times writing the whole ririz as the text of its file, into memory.
inline void om_bench_ririz_write(benchmark::State& state, const ZaZorad& ririz)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        ririz.write(out, 0, true, "", -1);
        bytes = out.str().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Runs the benchmarks below a home of their own, with their files in a
// temporary folder named by `dir` while they run, errors answered, not thrown
// and not printed, and the clock held at a fixed moment.
inline int om_bench_ririz_main(int argc, char** argv, QTemporaryDir*& dir)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    QTemporaryDir files;
    dir = &files;
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dir = nullptr;
    return 0;
}
