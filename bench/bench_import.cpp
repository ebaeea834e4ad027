// CSV task import and timesheets at growing sizes: importing N rows with
// parent keys into a project of N entries, as new rows and as updates of
// rows already there; a whole run from a file with its log; collecting a
// timesheet for a week and a month; and submitting 20 changed cells at 5,000
// entries.
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibDate/date/omdateutils.h"
#include "benchririz.h"

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace
{

// Makes an empty project with the spec "Task", whose Code variable has the name of the CSV's first
// column. The id is looked up by name, so the spec's source has to be set first; it goes back
// through the reference, the project through the return value.
std::unique_ptr<Zizev> open_project(int& spec)
{
    auto project = std::make_unique<Zizev>();
    project->load("", false, "", false, false, false);
    project->set_spec_source("Task", "inherits Default;\n$<Code> = init(\"\");\n", true);
    spec = project->get_objectspec_id_for_name("Task");
    return project;
}

// Rows keyed prefix + number; every tenth is a parent of the nine after it.
// With sessions, each row books half an hour: placing it walks the
// resource's other time (the spent-time part's own cost).
std::string csv_rows(const std::string& prefix, int count, bool sessions)
{
    std::string text = "Code,ObjectParent,Details,Remaining,Spent\n";
    for (int i = 0; i < count; ++i) {
        // Rounds down to the ten: row 27 gets the parent prefix + 20, while rows 0, 10 and 20 get
        // an empty field. A parent's row thus always stands before its children's.
        const std::string parent = i % 10 == 0 ? "" : prefix + std::to_string(i - i % 10);
        // With the prefix K, row 3 reads K3,K0,Task 3,2,0:30 with sessions and K3,K0,Task 3,2,
        // without. The trailing comma keeps the empty Spent field, so each row has as many fields
        // as the header.
        text += prefix + std::to_string(i) + "," + parent + ",Task " + std::to_string(i) +
                (sessions ? ",2,0:30\n" : ",2,\n");
    }
    return text;
}

// Imports twice into a new project per iteration: n rows keyed K untimed, then n rows timed. With
// update the second set has the same K keys and meets the rows already there; otherwise its N keys
// match none of them.
void run_import(benchmark::State& state, bool update, bool sessions = true)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        int spec = -1;
        auto project = open_project(spec);
        ImportTasks definition;
        definition.set_entry(project->get_id());
        definition.set_spec(spec);
        definition.set_preclose(false);
        std::string log;
        {
            // The project of the same size, made by an import of its own.
            std::istringstream first(csv_rows("K", n, false));
            definition.import_rows(*project, first, log);
        }
        // Leaves only the timed import's text in the log.
        log.clear();
        // The CSV text is built before the timing resumes, so making the strings is not counted.
        std::istringstream rows(csv_rows(update ? "K" : "N", n, sessions));
        state.ResumeTiming();
        definition.import_rows(*project, rows, log);
        benchmark::DoNotOptimize(log.size());
        state.PauseTiming();
        // Destroyed while the timing is paused; at the end of the loop body the freeing of all
        // entries would be counted.
        project.reset();
        state.ResumeTiming();
    }
    // The rate flag multiplies n by the iterations and divides by the time; the inversion turns
    // rows per second into seconds per row. 1000 rows in 5 ms per iteration give 5 microseconds.
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_ImportNewRows(benchmark::State& state)
{
    run_import(state, false);
}
BENCHMARK(BM_ImportNewRows)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ImportUpdateRows(benchmark::State& state)
{
    run_import(state, true);
}
BENCHMARK(BM_ImportUpdateRows)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Differs from BM_ImportNewRows in the empty Spent field alone, so the gap between the two is the
// cost of booking the sessions.
void BM_ImportNewRowsNoSessions(benchmark::State& state)
{
    run_import(state, false, false);
}
BENCHMARK(BM_ImportNewRowsNoSessions)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_ImportUpdateRowsNoSessions(benchmark::State& state)
{
    run_import(state, true, false);
}
BENCHMARK(BM_ImportUpdateRowsNoSessions)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// A whole run from a file, the log written next to it as the run goes.
void BM_ImportRunWithLog(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string file = dir.filePath("rows.csv").toStdString();
    {
        // The block closes the stream, so that all rows are on disk before the first import reads
        // them. Binary mode keeps the line ends as csv_rows wrote them.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << csv_rows("N", n, false);
    }
    for (auto _ : state) {
        state.PauseTiming();
        int spec = -1;
        // A new project each time, so the N keys are new in every iteration although the file
        // stays the same.
        auto project = open_project(spec);
        ImportTasks definition;
        definition.set_entry(project->get_id());
        definition.set_spec(spec);
        definition.set_preclose(false);
        definition.set_file(file);
        definition.mark_local();
        state.ResumeTiming();
        // Reading the file is part of the timed work here, unlike in run_import, which reads from
        // a string in memory.
        definition.import(*project);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportRunWithLog)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Tasks of one resource with sessions over the coming two months.
std::unique_ptr<Zizev> sheet_project(int count, int& who)
{
    int spec = -1;
    auto project = open_project(spec);
    // The project must have a resource at index 0 already; its id is also what the callers give
    // the timesheet as its user.
    who = project->get_resource_by_index(0)->get_id();
    // A fixed seed: every run draws the same summaries and offsets, though the sessions' dates
    // move with the current day.
    std::mt19937 rng(5);
    const OmDate base = OmDateUtils::start_day(OmDateUtils::now());
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        project->create_entry(nullptr, "", -1, e);
        e->set_entrytype('T');
        e->set_summary("Task " + std::to_string(rng() % 1000));
        e->edit_props().set_resource_orig(who);
        for (int s = 0; s < 3; ++s) {
            // A whole hour within 60 days (1440 hours) from the start of today: a draw of 30 gives
            // 108000 seconds, so 30 hours on. Draws may repeat, so sessions can fall on the same
            // time.
            const OmDate at = base + OmDuration(static_cast<std::int64_t>(rng() % 1440) * 3600);
            e->edit_spent().edit_session().add(OmDateSlot(at, at + OmDuration(1800)), who);
        }
    }
    return project;
}

void BM_TimesheetExecute(benchmark::State& state)
{
    int who = -1;
    auto project = sheet_project(static_cast<int>(state.range(0)), who);
    Timesheet sheet;
    for (auto _ : state) {
        // The one sheet is reused, with its period and user set anew before each execute. The
        // second argument is the length, 7 or 31.
        sheet.set_date(OmDateUtils::now(), static_cast<int>(state.range(1)));
        sheet.set_user(who);
        sheet.execute(*project);
        benchmark::DoNotOptimize(sheet.get_nrows());
    }
}
BENCHMARK(BM_TimesheetExecute)
    ->Args({1000, 7})
    ->Args({5000, 7})
    ->Args({1000, 31})
    ->Args({5000, 31})
    ->Unit(benchmark::kMillisecond);

void BM_TimesheetSubmit20(benchmark::State& state)
{
    int who = -1;
    auto project = sheet_project(static_cast<int>(state.range(0)), who);
    Timesheet sheet;
    sheet.set_date(OmDateUtils::now(), 7);
    sheet.set_user(who);
    sheet.execute(*project);
    std::int64_t minutes = 30;
    for (auto _ : state) {
        // Alternates 45, 30, 45 and so on, so that each submit carries other values than the one
        // before it.
        minutes = minutes == 30 ? 45 : 30;
        // Seven cells to a row: c = 0 to 6 fill row 0, 7 to 13 row 1 and 14 to 19 row 2. The
        // second condition stops early when the sheet has fewer than three rows.
        for (int c = 0; c < 20 && c / 7 < sheet.get_nrows(); ++c) {
            sheet.get_row_no(c / 7)->m_updated[static_cast<std::size_t>(c % 7)] =
                OmDuration(minutes * 60);
        }
        sheet.submit(*project);
    }
}
BENCHMARK(BM_TimesheetSubmit20)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_planner_register_classes();
    QTemporaryDir* files = nullptr;
    return om_bench_ririz_main(argc, argv, files);
}
