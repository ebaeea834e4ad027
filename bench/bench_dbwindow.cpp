// The database window at growing sizes, offscreen: a project file of 10k and
// 100k stored objects opened to the window ready (lock, load, first
// periodic pass, display) against the bare load, and one periodic pass with
// nothing to do and with a detailed recalculation due.
#include "LibCore/ommemory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"

#include "benchdbitem.h"
#include "benchhome.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{

// Builds project files on demand, then times loading them through a database alone and through a
// window, and times single periodic passes on an open window. make_project() writes each size once
// into the directory g_dir points to, and all three benchmarks start from the path it returns.
// main() must set g_dir before the benchmarks run, since make_project() dereferences it. The
// OmDateUtils clock is shared state: main() fixes it and BM_PeriodicPass moves it on.
QTemporaryDir* g_dir = nullptr;

// The tag DB:X names the container added here, and make_project() files its top objects under the
// same tag, so the two must change together.
class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase("Bench"), m_top("DB:X") { add_container(m_top); }
    ~BenchDatabase() override { set_filename(""); }

private:
    OmDBContainer<OmDBObject> m_top;
};

class BenchWindow : public OmDBManagerQt
{
public:
    explicit BenchWindow(OmDatabase& db) : OmDBManagerQt(db, nullptr) { resize(800, 600); }
};

std::string make_project(int count)
{
    const std::string file = g_dir->filePath(QString("w%1.omp").arg(count)).toStdString();
    // The file name carries only the count (w10000.omp for 10,000), so a later benchmark of the
    // same size reuses the file. Anything else that shaped the content would need a place in the
    // name.
    if (QFile::exists(QString::fromStdString(file))) {
        return file;
    }
    BenchDatabase db;
    db.load("", false, "", false, false, false);
    // The variables and children are in the spec, as in a sound project: the
    // checker has nothing to report, so a quiet pass looks only at changes.
    auto* spec = new OmObjectSpec;
    spec->set_name("Task");
    spec->set_text("$<name> = init(\"\");\n$<hours> = init(\"\");\n$<note> = init(\"\");\n"
                   "$[CH] = ${Task}[];\n");
    db.add_objectspec(spec);
    db.parse_objectspecs(false);
    OmDBObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* item = new BenchItem;
        item->set_var_value("name", "Task number " + std::to_string(i), false);
        item->set_var_value("hours", std::to_string(i % 40), false);
        item->set_var_value("note", "a short note about the task", false);
        // Item 0 passes this test, so parent is set before the first child needs it. Items 0, 10,
        // 20 go to the top and the nine after each become its children: 10,000 items make 1,000
        // parents and 9,000 children.
        if (i % 10 == 0) {
            db.add_object(item, &db, "DB:X", "", spec->get_id(), "", -1);
            parent = item;
        } else {
            db.add_object(item, parent, "CH", "", spec->get_id(), "", -1);
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    db.write(out, 0, true, "", -1);
    return file;
}

void BM_LoadOnly(benchmark::State& state)
{
    const std::string file = make_project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto db = std::make_unique<BenchDatabase>();
        if (db->load(file, false, "", true, false, false) != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        // The database is destroyed with the timer stopped; left to the end of the scope, its
        // teardown would count as load time.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WindowReady(benchmark::State& state)
{
    const std::string file = make_project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto db = std::make_unique<BenchDatabase>();
        auto window = std::make_unique<BenchWindow>(*db);
        if (window->start(file, false, 60000, 300000, "Bench", 0) != OmErrC_ok ||
            !window->is_db_loaded()) {
            state.SkipWithError("start failed");
            break;
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The window was built on a reference to the database, so it unloads and goes first, while
        // the database still exists.
        window->do_unload();
        window.reset();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowReady)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(1): 0 a pass with nothing to do (the user working, level 0, no
// autosave), 1 a detailed pass due (idle, detail timer run out).
void BM_PeriodicPass(benchmark::State& state)
{
    const std::string file = make_project(static_cast<int>(state.range(0)));
    const bool detailed = state.range(1) != 0;
    BenchDatabase db;
    BenchWindow window(db);
    if (window.start(file, false, 60000, 300000, "Bench", 0) != OmErrC_ok) {
        state.SkipWithError("start failed");
        return;
    }
    std::int64_t now = 1799053200LL * 1000000LL;
    for (auto _ : state) {
        state.PauseTiming();
        now += 61LL * 1000000LL;
        // The lambda holds its own copy of now, so the time stands still during a pass and the
        // installed clock stays valid after this function returns. The first pass sees the start
        // value plus 61,000,000, the second plus 122,000,000.
        OmDateUtils::set_clock([now] { return now; });
        if (detailed) {
            window.interact_timer().stop();
            window.detail_timer().stop();
        } else {
            window.interact_timer().start(15000);
        }
        state.ResumeTiming();
        if (window.do_periodic_update() != OmErrC_ok) {
            state.SkipWithError("pass failed");
            break;
        }
    }
    window.do_unload();
}
BENCHMARK(BM_PeriodicPass)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    // Qt reads this variable when the QApplication is constructed, so it has to be set before the
    // next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    QTemporaryDir dir;
    g_dir = &dir;
    om_database_register_classes();
    omclassindex()->add_library("bench/dbwindow",
                                [](OmObjectIndex& index) { index.add<BenchItem>("BenchItem"); });
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
