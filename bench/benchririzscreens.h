// Entry of the benchmarks of the ririz's screens: offscreen, below a home of
// their own, errors answered quietly, the ririz's classes known and the
// clock held at a fixed moment.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/omririzregister.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

inline int om_bench_ririz_screens_main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_ririz_register_classes();
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
