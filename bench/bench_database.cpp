// The database core at growing sizes: loading project files of 1k, 10k and
// 100k stored objects (with and without a 1,000-block session journal), the
// journal append of a one-field edit, adding 10k objects one by one to a
// database of 100k, full saves with and without read-back, undo and redo with
// journals of 100 and 1,000 blocks, and the import of a 10k-object database.
// Reports MB/s for loads and saves and the time per operation.
#include "LibCore/ommemory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"

#include "benchdbitem.h"
#include "benchhome.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace
{

class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase("Bench"), m_top("DB:X") { add_container(m_top); }
    ~BenchDatabase() override { set_filename(""); }

private:
    OmDBContainer<OmDBObject> m_top;
};

QTemporaryDir* g_dir = nullptr;

void register_classes()
{
    om_database_register_classes();
    omclassindex()->add_library("bench/database",
                                [](OmObjectIndex& index) { index.add<BenchItem>("BenchItem"); });
}

BenchItem* make_item(int n)
{
    auto* item = new BenchItem;
    item->set_var_value("name", "Task number " + std::to_string(n), false);
    item->set_var_value("owner", "someone@example.org", false);
    item->set_var_value("hours", std::to_string(n % 40), false);
    item->set_var_value("state", n % 3 == 0 ? "open" : "done", false);
    item->set_var_value("note", "a short note about the task", false);
    return item;
}

void add_items(OmDatabase& db, int count, int spec_id = -1)
{
    OmDBObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        BenchItem* item = make_item(i);
        // Every tenth object is a top-level one; the others hang under it.
        if (i % 10 == 0) {
            db.add_object(item, &db, "DB:X", "", spec_id, "", -1);
            parent = item;
        } else {
            db.add_object(item, parent, "CH", "", spec_id, "", -1);
        }
    }
}

std::string project_file(int count)
{
    return g_dir->filePath(QString("p%1.omp").arg(count)).toStdString();
}

// Writes the project file of that size once, as the program saves one: every
// object has its spec, so loading it changes nothing. Returns its name.
std::string make_project(int count)
{
    const std::string file = project_file(count);
    if (!QFile::exists(QString::fromStdString(file))) {
        BenchDatabase db;
        db.load("", false, "", false, false, false);
        add_items(db, count, db.default_spec_id());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        db.write(out, 0, true, "", -1);
    }
    return file;
}

// A project of that size with a session journal of 1,000 one-field edits.
std::string make_project_with_journal(int count)
{
    const std::string plain = make_project(count);
    const std::string file = g_dir->filePath(QString("j%1.omp").arg(count)).toStdString();
    if (!QFile::exists(QString::fromStdString(file))) {
        QFile::copy(QString::fromStdString(plain), QString::fromStdString(file));
        BenchDatabase db;
        db.load(file, false, "", false, false, true);
        for (int i = 0; i < 1000; ++i) {
            OmDBObject* object = db.get_object_by_index(1 + (i * 7919) % count);
            object->set_var_value("hours", std::to_string(i), false);
            db.complete_operation("Edit");
        }
        // The journal and its index stay for the loads to replay.
        db.set_filename("");
    }
    return file;
}

long file_size(const std::string& file)
{
    return QFileInfo(QString::fromStdString(file)).size();
}

void BM_Load(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = make_project(count);
    // One untimed load first, as the ririz load does.
    if (BenchDatabase().load(file, false, "", true, false, false) != OmErrC_ok) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        auto db = std::make_unique<BenchDatabase>();
        const int r = db->load(file, false, "", true, false, false);
        if (r != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(db->get_nobjects());
        // Unloading is not loading.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file_size(file));
    state.counters["objects"] = count;
}
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadWithJournal(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = make_project_with_journal(count);
    for (auto _ : state) {
        auto db = std::make_unique<BenchDatabase>();
        const int r = db->load(file, false, "", true, true, false);
        if (r != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(db->get_nobjects());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() *
                            (file_size(file) + file_size(OmDatabase::partial_name(file))));
    state.counters["objects"] = count;
}
BENCHMARK(BM_LoadWithJournal)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One field of one object changed, then the operation completed: the
// journal block is the only file work. The first block after the load holds
// the edited object alone, as every later one.
void BM_JournalAppend(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string plain = make_project(count);
    const std::string file = g_dir->filePath(QString("e%1.omp").arg(count)).toStdString();
    QFile::remove(QString::fromStdString(file));
    QFile::copy(QString::fromStdString(plain), QString::fromStdString(file));
    BenchDatabase db;
    db.load(file, false, "", false, false, true);
    int i = 0;
    for (auto _ : state) {
        OmDBObject* object = db.get_object_by_index(1 + (i * 7919) % count);
        object->set_var_value("hours", std::to_string(i++), false);
        db.complete_operation("Edit");
    }
    db.clean_intermediate(false, true);
    state.counters["objects"] = count;
}
BENCHMARK(BM_JournalAppend)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 10k objects added one by one to a database of the given size; the time
// per add must not grow with the size.
void BM_BulkAdd(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = make_project(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<BenchDatabase>();
        db->load(file, true, false, "", true, false, false, true);
        state.ResumeTiming();
        add_items(*db, 10000);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["objects"] = count;
}
BENCHMARK(BM_BulkAdd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A working copy of the project of that size, loaded.
std::string working_copy(int count, const char* prefix)
{
    const std::string plain = make_project(count);
    const std::string file =
        g_dir->filePath(QString("%1%2.omp").arg(prefix).arg(count)).toStdString();
    QFile::remove(QString::fromStdString(file));
    QFile::copy(QString::fromStdString(plain), QString::fromStdString(file));
    return file;
}

// The whole save: text, new file written and flushed, renames, and with the
// second argument 1 the read-back into a fresh database and the copy kept.
void BM_Save(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool validate = state.range(1) != 0;
    const std::string file = working_copy(count, validate ? "v" : "s");
    BenchDatabase db;
    db.load(file, false, "", false, false, true);
    // The first save also makes the base copy and the first backup, and with
    // the read-back it first grows the heap by a whole second database:
    // memory touched for the first time costs more than the save itself, and
    // timed it would be spread over many iterations at small sizes but make
    // up the single one at large sizes.
    db.save(false, false, validate);
    for (auto _ : state) {
        if (db.save(false, false, validate) != OmErrC_ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * file_size(file));
    state.counters["objects"] = count;
    db.clean_intermediate(false, true);
}
BENCHMARK(BM_Save)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

double thread_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The save in steps as the window's idle autosave runs it: a slice of text
// of at most 15 ms a turn, the file written and flushed on a worker, then
// the renames (and with the second argument 1 the read-back) in the last
// turn. The headline is the longest turn, in thread time of the calling
// thread, which is what holds a window; the wall time of that turn and the
// number of turns are counters.
void BM_SaveLongestTurn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool validate = state.range(1) != 0;
    const std::string file = working_copy(count, validate ? "tv" : "ts");
    BenchDatabase db;
    db.load(file, false, "", false, false, true);
    db.save(false, false, validate);
    double longest_wall = 0.0;
    int turns = 0;
    for (auto _ : state) {
        double longest = 0.0;
        turns = 0;
        int r = db.begin_save(false, false, validate);
        bool done = false;
        while (r == OmErrC_ok && !done) {
            const double cpu = thread_ms();
            const auto wall = std::chrono::steady_clock::now();
            r = db.save_step(15.0, done);
            longest = std::max(longest, thread_ms() - cpu);
            longest_wall = std::max(longest_wall, std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - wall)
                                                      .count());
            ++turns;
            if (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (r != OmErrC_ok) {
            state.SkipWithError("save failed");
            break;
        }
        state.SetIterationTime(longest / 1e3);
    }
    state.counters["turns"] = turns;
    state.counters["longest_wall_ms"] = longest_wall;
    state.counters["objects"] = count;
    db.clean_intermediate(false, true);
}
BENCHMARK(BM_SaveLongestTurn)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An undo followed by a redo (two rebuilds from the base copy and the whole
// journal) at 10k objects with a journal of the given number of blocks.
void BM_UndoRedo(benchmark::State& state)
{
    const int count = 10000;
    const int blocks = static_cast<int>(state.range(0));
    const std::string file = working_copy(count, "u");
    BenchDatabase db;
    db.load(file, false, "", false, false, true);
    for (int i = 0; i < blocks; ++i) {
        OmDBObject* object = db.get_object_by_index(1 + (i * 7919) % count);
        object->set_var_value("hours", std::to_string(i), false);
        db.complete_operation("Edit");
    }
    for (auto _ : state) {
        if (db.undo() != OmErrC_ok || db.redo() != OmErrC_ok) {
            state.SkipWithError("undo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["blocks"] = blocks;
    db.clean_intermediate(false, true);
}
BENCHMARK(BM_UndoRedo)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A database of the given size imported into a small open one.
void BM_Import(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string source = make_project(count);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string file = working_copy(1000, "i");
        auto db = std::make_unique<BenchDatabase>();
        db->load(file, false, "", false, false, true);
        state.ResumeTiming();
        if (db->import_db(source, nullptr) != OmErrC_ok) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        db->clean_intermediate(false, true);
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["objects"] = count;
}
BENCHMARK(BM_Import)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program does: the heap on large pages, and freed memory kept
    // for the next allocations.
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    QTemporaryDir dir;
    g_dir = &dir;
    register_classes();
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
