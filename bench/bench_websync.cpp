// A web synchronisation pass of the cloud-drive mirror against a loopback
// drive: uploading every file of the folder, and a pass with nothing to do.
#include "LibComms/web/omgoogleservice.h"
#include "LibComms/web/omtokenstore.h"
#include "LibCore/fileutils/omfile.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "tests/LibComms/web/omfakedrive.h"
#include "tests/common/omtestsettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
// Setup writes a temporary folder of small files, points the service's hosts at the fake drive and
// starts the service. The benchmarks then call update() and wait with run_until() for a state they
// can observe, such as every file being in step or a higher listing count.
struct Setup {
    // Members are destroyed in reverse order, so the service goes before the drive, folder and
    // settings it was set up with.
    TestSettings settings;
    QTemporaryDir dir;
    FakeDrive drive;
    OmGoogleService service;

    explicit Setup(int files)
    {
        for (const char* tag : {OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                                OmGoogleService::C_RestHostTag}) {
            omparam()->set_system_value(tag, drive.base().toStdString());
        }
        // An hour ahead, so the token stored below has not expired.
        const OmDate later = OmDateUtils::now() + OmDuration(3600);
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, later.to_string("%D %T"));
        auto store = std::make_unique<OmMemoryTokenStore>();
        store->write(OmGoogleService::C_AuthTokenTag, "tok");
        // The move leaves `store` null, so the token has to be written first.
        service.set_token_store(std::move(store));
        for (int i = 0; i < files; ++i) {
            // The temporary stream closes at the end of the statement, so each file is complete
            // before the service is initialised.
            std::ofstream(dir.filePath(QString("file%1.omp").arg(i)).toStdString())
                << "content of file " << i << "\n";
        }
        service.initialise(dir.path().toStdString(), "id", "secret");
        service.start();
        // Waiting here keeps the first listing out of the timed loops.
        run_until([&] { return service.get_listed_at().is_ok(); }, 60000);
    }

    // One file out of step is enough for false; with no files it returns true.
    bool all_in_step() const
    {
        for (int i = 0; i < service.get_nfiles(); ++i) {
            if (service.get_file(i)->get_state() != OmWebFile::E_InStep) {
                return false;
            }
        }
        return true;
    }
};

// Every file changed: one creation, upload and metadata request each.
void BM_WebSyncUploadAll(benchmark::State& state)
{
    Setup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.service.update();
        run_until([&] { return s.all_in_step(); }, 600000);
        state.PauseTiming();
        for (int i = 0; i < s.service.get_nfiles(); ++i) {
            OmWebFile* f = s.service.get_file(i);
            OmFile disk(f->get_pathname());
            // Stepping on from the file's own time makes it newer after every pass, whatever the
            // clock says: three passes move it 30 seconds. The first pass uploads the files as
            // Setup wrote them.
            const OmDate later = disk.get_modified() + OmDuration(10);
            disk.set_times(later, later);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WebSyncUploadAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nothing changed: a folder scan and a listing of every file.
void BM_WebSyncIdlePass(benchmark::State& state)
{
    Setup s(static_cast<int>(state.range(0)));
    s.service.update();
    run_until([&] { return s.all_in_step(); }, 600000);
    for (int i = 0; i < s.service.get_nfiles(); ++i) {
        const OmWebFile* f = s.service.get_file(i);
        // Added after the uploads because the entries reuse the ids held by the service's files.
        s.drive.items.push_back({QString::fromStdString(f->get_id()),
                                 QString::fromStdString(f->get_filename()),
                                 "2020-01-01T00:00:00.000Z", false, true, ""});
    }
    // One pass first, so that replies still in flight from the uploads are
    // not counted.
    const int first = s.service.get_listing_count();
    s.service.update();
    run_until([&] { return s.service.get_listing_count() > first; }, 600000);
    // The condition is never true, so this waits out its whole limit.
    run_until([] { return false; }, 500);
    for (auto _ : state) {
        // Read before update(), so that this pass's own listing raises it. The files are already
        // in step from the pass before, so all_in_step() alone could return at once.
        const int before = s.service.get_listing_count();
        s.service.update();
        run_until([&] { return s.service.get_listing_count() > before; }, 600000);
        run_until([&] { return s.all_in_step(); }, 600000);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WebSyncIdlePass)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
