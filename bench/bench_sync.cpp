// Sharing a project through a share folder: the push of a database of 1k and
// 10k stored objects (export, copy and index written), and the pull that
// merges such a copy into another machine's database, when every object is
// new there and when 1% of them changed. The service's own read of the copy
// is left out of the pulls; the parse, the merge and the closing save count.
#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/omfile.h"
#include "LibCore/ommemory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "tests/common/omtestsettings.h"

#include "benchdbitem.h"
#include "benchhome.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{

class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase("Bench"), m_top("DB:X") { add_container(m_top); }
    OmDatabase* create_verification_db(const std::string&) const override
    {
        return new BenchDatabase;
    }

private:
    OmDBContainer<OmDBObject> m_top;
};

std::int64_t g_clock = 1799053200LL * 1000000LL;
QTemporaryDir* g_dir = nullptr;

void advance(int seconds)
{
    g_clock += seconds * 1000000LL;
}

std::string in_dir(const std::string& name)
{
    return g_dir->filePath(QString::fromStdString(name)).toStdString();
}

void add_items(OmDatabase& db, int count)
{
    OmDBObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* item = new BenchItem;
        item->set_var_value("name", "Task number " + std::to_string(i), false);
        item->set_var_value("owner", "someone@example.org", false);
        item->set_var_value("hours", std::to_string(i % 40), false);
        item->set_var_value("note", "a short note about the task", false);
        if (i % 10 == 0) {
            db.add_object(item, &db, "DB:X", "", -1, "", -1);
            parent = item;
        } else {
            db.add_object(item, parent, "CH", "", -1, "", -1);
        }
    }
}

// One simulated machine: its host name and its own share service.
struct Machine {
    explicit Machine(const std::string& h) : host(h)
    {
        service.override_host(host);
        service.set_index_file(service.index_file_name());
    }
    void use()
    {
        omapplication().override_hostname(host);
        OmLocalService::exchange_instance(&service);
    }
    std::string host;
    OmLocalService service;
};

void empty_project(const std::string& file)
{
    BenchDatabase db;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    db.write(out, 0, true, "", -1);
}

OmExternalDB* add_link(OmDatabase& db)
{
    OmExternalDB* link = nullptr;
    db.add_external('l', "plan.omp", 2, link);
    db.save(false, false, false);
    return link;
}

// Alpha writes a copy of count objects; with changed, alpha first writes
// them all, beta's file starts as that state, and alpha then changes 1%.
struct Scenario {
    Scenario(int count, bool changed) : alpha("alpha"), beta("beta")
    {
        static int serial = 0;
        const std::string tag =
            std::to_string(count) + (changed ? "c" : "n") + std::to_string(++serial);
        share = in_dir("share" + tag);
        QDir().mkpath(QString::fromStdString(share));
        OmLocalService::set_syncdir(share);
        alpha.service.set_index_file(alpha.service.index_file_name());
        beta.service.set_index_file(beta.service.index_file_name());
        alpha_file = in_dir("alpha" + tag + ".omp");
        beta_start = in_dir("beta" + tag + ".start");
        beta_file = in_dir("beta" + tag + ".omp");
        alpha.use();
        empty_project(alpha_file);
        a.load(alpha_file, false, "", false, false, false);
        add_link(a);
        add_items(a, count);
        advance(60);
        a.save(true, false, false);
        if (changed) {
            QFile::copy(QString::fromStdString(alpha_file), QString::fromStdString(beta_start));
            for (int i = 0; i < count; i += 100) {
                OmDBObject* object = a.get_object_by_index(1 + i);
                object->set_var_value("hours", "99", false);
                object->mark_changed("bench", true);
            }
            advance(60);
            a.save(true, false, false);
        } else {
            empty_project(beta_start);
        }
    }
    // A fresh beta with the copy read by its service, as its thread does.
    std::unique_ptr<BenchDatabase> fresh_beta()
    {
        beta.use();
        // A new name each time: side files are keyed by the file's path.
        const std::string file = beta_file + std::to_string(++m_round) + ".omp";
        QFile::copy(QString::fromStdString(beta_start), QString::fromStdString(file));
        auto b = std::make_unique<BenchDatabase>();
        b->load(file, false, "", false, false, false);
        if (b->get_nexternals() == 0) {
            add_link(*b);
        }
        beta.service.reset_files();
        advance(5);
        const OmDate now = OmDateUtils::now();
        OmFile(share + "/alpha@plan.omp").set_times(now, now);
        OmFile(beta.service.index_file_name()).set_times(now, now);
        b->has_ext_data();
        b->has_ext_data();
        return b;
    }

    Machine alpha;
    Machine beta;
    BenchDatabase a;
    std::string share;
    std::string alpha_file;
    std::string beta_start;
    std::string beta_file;
    int m_round = 0;
};

void BM_Push(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Scenario s(count, false);
    s.alpha.use();
    OmExternalDB* link = s.a.get_external_no(0);
    for (auto _ : state) {
        if (s.a.push(*link, true) != OmErrC_ok) {
            state.SkipWithError("push failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Push)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PullMerge(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0;
    Scenario s(count, changed);
    // One untimed pull first: a single timed round at the large size would
    // otherwise measure the pages the heap takes from the system.
    if (s.fresh_beta()->pull_all(false) != OmErrC_ok) {
        state.SkipWithError("the pull failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchDatabase> b = s.fresh_beta();
        state.ResumeTiming();
        const int r = b->pull_all(false);
        state.PauseTiming();
        if (r != OmErrC_ok || b->sync_state() != 3) {
            state.SkipWithError("the pull did not merge");
            break;
        }
        b.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PullMerge)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    QTemporaryDir dir;
    g_dir = &dir;
    TestSettings settings;
    om_database_register_classes();
    om_register_cloud_classes();
    omclassindex()->add_library("bench/sync",
                                [](OmObjectIndex& index) { index.add<BenchItem>("BenchItem"); });
    OmDateUtils::set_clock([] { return g_clock; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    OmLocalService::exchange_instance(nullptr);
    return 0;
}
