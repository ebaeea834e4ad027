// Entry of the benchmark programs: memory is kept as the program keeps it
// (see LibCore/ommemory.h), so large sizes measure the code, not page faults.
#pragma once

#include "LibCore/ommemory.h"

#include <benchmark/benchmark.h>

// Expands to the whole main of a benchmark program, so a program uses it once, at file scope. Both
// memory calls come first, so that what the library and the benchmarks allocate afterwards falls
// under them. Initialize takes the flags it knows out of argc and argv; whatever is left is
// unknown, so a mistyped flag ends the program with 1 before any benchmark has run.
#define OM_BENCHMARK_MAIN()                                                                        \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        om_use_large_pages();                                                                      \
        om_keep_freed_memory();                                                                    \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {                                  \
            return 1;                                                                              \
        }                                                                                          \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
