// Script natives and the clipboard at growing database sizes: a database
// search from a script over 1k, 10k and 100k objects of ten variables, and
// pasting a copied or a cut object in projects of 1k to 100k objects.
#include "LibCore/ommemory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibObject/object/omobjectindex.h"

#include "benchdbitem.h"
#include "benchhome.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase(""), m_top("DB:X") { add_container(m_top); }

private:
    OmDBContainer<OmDBObject> m_top;
};

void register_classes()
{
    om_database_register_classes();
    omclassindex()->add_library("bench/natives",
                                [](OmObjectIndex& index) { index.add<BenchItem>("BenchItem"); });
}

// Top-level objects, each with ten variables; every tenth holds children.
void fill(OmDatabase& db, int objects, int spec_id)
{
    OmDBObject* top = nullptr;
    for (int n = 0; n < objects; ++n) {
        auto* o = new BenchItem;
        for (int v = 0; v < 10; ++v) {
            o->set_var_value("v" + std::to_string(v), "value " + std::to_string(n * 10 + v), false);
        }
        if (n % 10 == 0) {
            db.add_object(o, &db, "DB:X", "", -1, "", -1);
            top = o;
        } else {
            db.add_object(o, top, "CH", "Step", -1, "", -1);
        }
        o->set_specid(spec_id);
    }
}

void BM_SearchDB(benchmark::State& state)
{
    register_classes();
    OmDBNatives::register_all();
    const int objects = static_cast<int>(state.range(0));
    BenchDatabase db;
    db.load("", false, "", false, false, false);
    fill(db, objects, -1);
    BenchItem* runner = new BenchItem;
    db.add_object(runner, &db, "DB:X", "", -1, "", -1);
    runner->set_var_value("out", "", false);
    OmDBScript script("search", "OmSet('out', OmSearchDB('*', 'v3', '*77*').length);", "");
    for (auto _ : state) {
        script.run(*runner, false);
    }
    state.SetItemsProcessed(state.iterations() * objects);
    db.unload();
}

class BenchClipboard : public OmDBClipboard
{
public:
    BenchClipboard(OmDatabase& db, int id, bool copied) : OmDBClipboard(db)
    {
        m_wereCopied = copied;
        m_id.add(id, -1, -1);
    }
};

QTemporaryDir* g_dir = nullptr;

// A project file whose items follow the spec "Item" (a value of their own,
// one that reads the parent, and a slot for their children), written once
// per size.
std::string paste_project(int objects)
{
    const std::string file = g_dir->filePath(QString("paste%1.omp").arg(objects)).toStdString();
    if (!QFile::exists(QString::fromStdString(file))) {
        BenchDatabase db;
        db.load("", false, "", false, false, false);
        auto* spec = new OmObjectSpec;
        spec->set_name("Item");
        spec->set_text("$<Kind> = init(\"item\");\n"
                       "$<Label> = eval(\"$<Kind> under $<^v1>\");\n"
                       "$[Step] = ${Item}[];\n");
        db.add_objectspec(spec);
        db.parse_objectspecs(false);
        fill(db, objects, spec->get_id());
        db.apply_objectspecs();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        db.write(out, 0, true, "", -1);
    }
    return file;
}

// One object pasted, as the user does it: into a project loaded from its
// file, each paste ending in a block of the session journal. A copy goes
// under the first top-level item; a cut object moves between the first two.
// A tree copy takes the second top-level item with its nine children to the
// top level.
void paste(benchmark::State& state, bool copied, bool tree = false)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    const std::string file = paste_project(objects);
    BenchDatabase db;
    db.load(file, false, "", false, false, true);
    // The store begins with the database's specs; the items follow them.
    std::vector<OmDBObject*> targets;
    for (int i = 0; i < db.get_nobjects() && targets.size() < 2; ++i) {
        OmDBObject* object = db.get_object_by_index(i);
        if (dynamic_cast<BenchItem*>(object) != nullptr && object->get_parent() == &db) {
            targets.push_back(object);
        }
    }
    // A child object (container "CH").
    OmDBObject* source = tree ? targets[1] : db.get_object_by_index(db.get_nobjects() - 8);
    BenchClipboard clipboard(db, source->get_id(), copied);
    OmPtrArray<OmDBObject> pasted(false);
    std::size_t n = 0;
    for (auto _ : state) {
        OmDBObject* target =
            tree ? static_cast<OmDBObject*>(&db) : targets[copied ? 0 : n++ % targets.size()];
        if (clipboard.do_paste(*target, pasted, "Step") != OmErrC_ok) {
            state.SkipWithError("paste failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // The journal stays behind; the next load of the file removes it.
    db.set_filename("");
    db.unload();
}

void BM_PasteCopy(benchmark::State& state)
{
    paste(state, true);
}

void BM_PasteCopyTree(benchmark::State& state)
{
    paste(state, true, true);
}

void BM_PasteCut(benchmark::State& state)
{
    paste(state, false);
}

} // namespace

BENCHMARK(BM_SearchDB)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// As many pastes at every size: the session's undo index grows by one
// operation per paste, and that must not tell the sizes apart.
BENCHMARK(BM_PasteCopy)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCopyTree)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCut)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As the program does: the heap on large pages, and freed memory kept
    // for the next allocations.
    om_use_large_pages();
    om_keep_freed_memory();
    // Side files go to the cache folder: a home of its own, as the tests do.
    QTemporaryDir home;
    om_bench_private_home(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
