// Script natives and the clipboard at growing database sizes: a database
// search from a script over 1k, 10k and 100k objects of ten variables, and
// pasting a copied object with ten children into databases of 1k to 100k
// objects.
#include "LibDatabase/db/omdatabase.h"
#include "LibDatabase/db/omdatabaseregister.h"
#include "LibDatabase/db/omdbclipboard.h"
#include "LibDatabase/db/omdbcontainer.h"
#include "LibDatabase/db/omdbnatives.h"
#include "LibDatabase/db/omdbscript.h"
#include "LibDatabase/db/omobjectspec.h"
#include "LibObject/object/omobjectindex.h"

#include "benchdbitem.h"
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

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
    BenchClipboard(OmDatabase& db, int id) : OmDBClipboard(db)
    {
        m_wereCopied = true;
        m_id.add(id, -1, -1);
    }
};

void BM_PasteCopy(benchmark::State& state)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    BenchDatabase db;
    db.load("", false, "", false, false, false);
    auto* spec = new OmObjectSpec;
    spec->set_name("Item");
    db.add_object(spec, &db, "DB:X", "", -1, "", -1);
    fill(db, objects, spec->get_id());
    // The store begins with the database's specs; the items follow them.
    OmDBObject* target = nullptr;
    for (int i = 0; i < db.get_nobjects() && target == nullptr; ++i) {
        target = dynamic_cast<BenchItem*>(db.get_object_by_index(i));
    }
    // A child object (container "CH"), pasted under a top-level one.
    OmDBObject* source = db.get_object_by_index(db.get_nobjects() - 8);
    BenchClipboard clipboard(db, source->get_id());
    OmPtrArray<OmDBObject> pasted(false);
    for (auto _ : state) {
        clipboard.do_paste(*target, pasted, "Step");
    }
    db.unload();
}

} // namespace

BENCHMARK(BM_SearchDB)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
