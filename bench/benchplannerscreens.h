// Set-up of the benchmarks of the planner's screens: the day they start
// from, a project opened without a file with its one resource, and the run
// of the benchmarks with the clock at ten on that day.
#pragma once

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "benchmain.h"

#include <memory>

inline const OmDate& base_day()
{
    // Monday 4 January 2027.
    static const OmDate day(2027, 0, 3, 0, 0, 0, 0, 0);
    return day;
}

// A project opened without a file, with the resource "ann" whose id goes to
// `resource`.
inline std::unique_ptr<Zizev> om_bench_planner_project(int& resource)
{
    auto ririz = std::make_unique<Zizev>();
    ririz->load("", false, "", false, false, false);
    auto* person = new Resource;
    person->set_username("ann");
    ririz->add_object(person, ririz.get(), ZaZorad::C_ResourceTag, "", -1, "", -1);
    resource = person->get_id();
    return ririz;
}

// Runs the benchmarks once the application object is made: errors return,
// the planner's classes and images are known and the clock stands at 10:00
// on the base day.
inline int om_bench_planner_screens_run(int argc, char** argv)
{
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_planner_register_classes();
    RirizQtData::install_images();
    OmDateUtils::set_clock([] { return base_day().get_time_t() * 1000000LL + 10 * 3600000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
