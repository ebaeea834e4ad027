// The entry dialogs offscreen at 1k, 10k and 50k entries: the quick note's
// title search over every entry.
#include "AppDaziruRudiz/qt/ririzjotqt.h"
#include "AppDaziruRudiz/qt/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/entrydue.h"
#include "AppDaziruRudiz/ririz/entryproperties.h"
#include "AppDaziruRudiz/ririz/resource.h"
#include "AppDaziruRudiz/ririz/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/ririzregister.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omdateutils.h"
#include "benchhome.h"
#include "benchmain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace
{
const OmDate& base_day()
{
    // Monday 4 January 2027.
    static const OmDate day(2027, 0, 3, 0, 0, 0, 0, 0);
    return day;
}

struct Project {
    std::unique_ptr<Zizev> ririz;
    std::unique_ptr<RirizDisplay> display;
    int resource = -1;
    RirizEntry* edited = nullptr;
};

// count entries in parents of ten: mostly tasks of one resource, with
// people, places and journal notes among them to be offered as tags.
Project make_project(int count)
{
    Project p;
    p.ririz = std::make_unique<Zizev>();
    p.ririz->load("", false, "", false, false, false);
    auto* person = new Resource;
    person->set_username("ann");
    p.ririz->add_object(person, p.ririz.get(), ZaZorad::C_ResourceTag, "", -1, "", -1);
    p.resource = person->get_id();
    p.ririz->setup_default_calendar();
    const char types[] = {'T', 'T', 'T', 'P', 'T', 'L', 'T', 'J', 'T', 'O'};
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        p.ririz->create_entry(i % 10 == 0 ? nullptr : parent, "", -1, e);
        e->set_entrytype(i % 10 == 0 ? 'T' : types[i % 10]);
        e->set_summary("Task " + std::to_string(i));
        e->edit_props().set_resource_orig(p.resource);
        e->edit_due().set_due_orig(base_day() + OmDuration((i % 60) * 86400));
        if (i % 10 == 0) {
            parent = e;
        }
    }
    p.edited = p.ririz->get_entry_index(count / 2 + 1);
    p.display = std::make_unique<RirizDisplay>(*p.ririz);
    RirizQtData::instance().set_user(p.resource);
    return p;
}

const std::vector<int> C_Sizes = {1000, 10000, 50000};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : C_Sizes) {
        b->Arg(n);
    }
    b->Unit(benchmark::kMillisecond);
}

void BM_QuickNoteTitleSearch(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    p.ririz->add_note("task 123");
    OmDBNote* note = p.ririz->get_note_no(p.ririz->get_nnotes() - 1);
    OmDBClipboardQt clipboard(*p.ririz);
    RirizJotQt window(*p.ririz, RirizQtData::instance(), *p.display, clipboard, *note, nullptr);
    for (auto _ : state) {
        window.update_display();
    }
}
BENCHMARK(BM_QuickNoteTitleSearch)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_planner_register_classes();
    RirizQtData::install_images();
    OmDateUtils::set_clock([] { return base_day().get_time_t() * 1000000LL + 10 * 3600000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
