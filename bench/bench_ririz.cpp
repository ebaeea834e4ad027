// The ririz database at growing sizes: writing, loading and reading back for
// verification files of 10k and 100k module entries (persons, events and
// journal entries in equal parts), 100k system-value reads by name, event
// notifications over 10k events, and the upgrade of an old file of 5k
// persons and groups (which installs the default specs and files every
// entry under the ririz).
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// Directory in which project_file and old_file put their files. Both use it without a null test,
// so it must point to a directory before a benchmark that calls them runs. Nothing in the
// benchmarks assigns it; main hands it to om_bench_ririz_main.
QTemporaryDir* g_dir = nullptr;

// A new, unnamed ririz: it is of the current file version, so every entry is
// written in its current form and a load does not upgrade.
std::unique_ptr<ZaZorad> open_current()
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    ririz->create("", false);
    return ririz;
}

// Deals the kinds out in turn by i % 3, so the parts differ by one at most: a count of 10000 gives
// 3334 persons, 3333 events and 3333 journal entries. Each add call hands the new object back
// through its pointer argument, and the fields are set on it afterwards.
void add_entries(ZaZorad& ririz, int count)
{
    const OmDate base = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        // Times repeat after 400 hours: entry 399 lies 399 hours after the base and entry 400 on
        // the base again. This keeps the dates within 17 days however large the count is.
        const OmDate when = base + OmDuration(static_cast<std::int64_t>(i % 400) * 3600);
        switch (i % 3) {
        case 0: {
            OmDPerson* person = nullptr;
            ririz.person().add_person(person, "Person number " + std::to_string(i));
            person->set_email("person" + std::to_string(i) + "@example.org");
            break;
        }
        case 1: {
            OmDEvent* event = nullptr;
            ririz.eventE().add_event(&ririz, event);
            event->set_summary("Event " + std::to_string(i));
            event->set_time(OmDateSlot(when, when + OmDuration(3600)));
            break;
        }
        default: {
            OmDJournal* journal = nullptr;
            ririz.journal().add_journal(&ririz, journal);
            journal->set_summary("Journal entry " + std::to_string(i));
            journal->set_text("What happened that day, in a line or two.");
            journal->set_time(OmDateSlot(when));
            break;
        }
        }
    }
}

// The ririz lives only for this call; what remains is its text in memory. The dates count from the
// current time, so two calls with the same count need not give the same text.
std::string file_text(int count)
{
    auto ririz = open_current();
    add_entries(*ririz, count);
    std::ostringstream out;
    ririz->write(out, 0, true, "", -1);
    return out.str();
}

// Keeps one file for each count, such as r10000.zz. The library may call a benchmark function
// several times while it settles the number of iterations, and the later calls find the file and
// skip the costly build.
std::string project_file(int count)
{
    const std::string file = g_dir->filePath(QString("r%1.zz").arg(count)).toStdString();
    if (!QFile::exists(QString::fromStdString(file))) {
        // Binary mode keeps the line ends as they were written. The stream closes at the end of
        // this block, so the file is complete before its path is returned.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << file_text(count);
    }
    return file;
}

// The filling is done before the state goes to om_bench_ririz_write, so it stays out of the
// measured time.
void BM_RirizWrite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = open_current();
    add_entries(*ririz, count);
    om_bench_ririz_write(state, *ririz);
    state.counters["entries"] = count;
}
BENCHMARK(BM_RirizWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RirizLoad(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = project_file(count);
    // The callback uses the person count of the loaded ririz, so that the result is not optimised
    // away.
    om_bench_ririz_load(state, file, [](ZaZorad& ririz) {
        benchmark::DoNotOptimize(ririz.personC().get_npeople());
    });
    state.counters["entries"] = count;
}
BENCHMARK(BM_RirizLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The read-back of a verification: the file read into the database the
// ririz makes for it.
void BM_RirizVerifyRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string text = file_text(count);
    // Serves only to make the verification databases; it holds none of the entries itself.
    ZaZorad maker("Zizev");
    for (auto _ : state) {
        std::unique_ptr<OmDatabase> check(maker.create_verification_db(""));
        // A new stream for each pass, so that every read starts at the first byte. Its copy of the
        // text is timed too, as are the making and the destruction of the database.
        std::istringstream in(text);
        if (check->read(in, false, false) != OmErrC_ok) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(check->get_nobjects());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = count;
}
BENCHMARK(BM_RirizVerifyRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SysValueRead(benchmark::State& state)
{
    OmDEvent event;
    event.set_summary("Dentist");
    event.set_time(OmDateSlot(OmDateUtils::now(), OmDateUtils::now() + OmDuration(3600)));
    const int reads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < reads; ++i) {
            // The remainder keeps the index below C_NSysValues and goes through the names in turn,
            // so cheap and costly values are read equally often, give or take one. Adding up the
            // sizes makes use of every result.
            total +=
                event.get_sysvalue(OmDEntry::sysvalue_name(i % OmDEntry::C_NSysValues), "").size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * reads);
}
BENCHMARK(BM_SysValueRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SysValueLookup(benchmark::State& state)
{
    // The name look-up alone, at the first and the last name of the table.
    const std::string& name = OmDEntry::sysvalue_name(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(OmDEntry::sysvalue_index(name));
    }
}
// The arguments are positions in the table, not sizes. With no unit given, the times are in
// nanoseconds.
BENCHMARK(BM_SysValueLookup)->Arg(0)->Arg(OmDEntry::C_NSysValues - 1);

void BM_EventNotify(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = open_current();
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        OmDEvent* event = nullptr;
        ririz->eventE().add_event(ririz.get(), event);
        event->set_summary("Event " + std::to_string(i));
        // Starts go back 0 to 29 days from one common time. Only every thirtieth event begins at
        // that time, 334 of 10000; the others, an hour long, ended at least 23 hours before it.
        const OmDate start = now - OmDuration(static_cast<std::int64_t>(i % 30) * 86400);
        event->set_time(OmDateSlot(start, start + OmDuration(3600)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ririz->generate_notify().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EventNotify)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An old file: persons and groups at the top level under the member tag of
// plain objects, as version 9 wrote them.
std::string old_file(int count)
{
    const std::string file = g_dir->filePath(QString("v9_%1.zz").arg(count)).toStdString();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The header carries count + 1, one above the highest id written below: 5001 for 5000 entries.
    out << "OmDatabase:7685\n!Version!0\n@O:\n{ZaZorad\n!contactURL!\n!UnID!" << count + 1
        << "\n!AppType!Zizev\n!AFV!9\n!I!0\n}\n";
    for (int i = 1; i <= count; ++i) {
        // Every fifth entry is a group, so 5000 entries are 4000 persons and 1000 groups. Both
        // kinds share one run of ids from 1 to count.
        if (i % 5 == 0) {
            out << "@O:\n{PrayerGroup\n!Name!Group " << i << "\n!OmDBObject+I!" << i
                << "\n!OmDBObject+P!0\n!OmDBObject+C!G\n!OmDBObject+M!Object\n}\n";
        } else {
            out << "@O:\n{PrayerPerson\n!name!Person\n!surname!" << i << "\n!OmDBObject+I!" << i
                << "\n!OmDBObject+P!0\n!OmDBObject+C!R\n!OmDBObject+M!Object\n}\n";
        }
    }
    return file;
}

void BM_UpgradeOldFile(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = old_file(count);
    for (auto _ : state) {
        // A new ririz for each pass, as one that has loaded the file is already upgraded. The file
        // is written once before the loop, so each pass relies on finding it still in its old
        // form.
        ZaZorad ririz("Zizev");
        if (ririz.load(file, false, "", false, false, true) != OmErrC_ok) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(ririz.personC().get_npeople());
        // Takes the path of the old file from the ririz before it is destroyed at the end of the
        // pass.
        ririz.set_filename("");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpgradeOldFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return om_bench_ririz_main(argc, argv, g_dir);
}
