// Project queries and planner actions at growing sizes: a range query with
// depth and order, the calendar of one week with 20 sessions per entry, tag
// suggestions among 200 tags, and the actions that walk the project
// (complete a selection of 1,000, delete the slots of a selection, delete a
// subtree of 1,000 as one undo step, link a chain). "ns_per_entry" shows
// whether the cost per entry stays flat.
#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/date/omdateutils.h"
#include "benchririz.h"

#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Gives each benchmark a project of its own, loaded with an empty file name. fill() counts on it
// having a resource at index 0.
std::unique_ptr<Zizev> open_project()
{
    auto project = std::make_unique<Zizev>();
    project->load("", false, "", false, false, false);
    return project;
}

// Tasks over the coming three months, each with a few children every tenth.
std::vector<RirizEntry*> fill(Zizev& project, int count, int sessions)
{
    // The fixed seed makes the draws the same in each run, though the dates move with the current
    // time. Summary, start and sessions share one generator, so a different session count also
    // changes the values of the entries that follow.
    std::mt19937 rng(7);
    std::vector<RirizEntry*> made;
    made.reserve(static_cast<std::size_t>(count));
    const OmDate base = OmDateUtils::now();
    const int who = project.get_resource_by_index(0)->get_id();
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        // Entries 0, 10, 20 and so on go to the top level and become the parent of the next nine:
        // entry 23 is a child of entry 20.
        project.create_entry(i % 10 == 0 ? nullptr : parent, "", -1, e);
        if (i % 10 == 0) {
            parent = e;
        }
        e->set_entrytype('T');
        e->set_summary("Task " + std::to_string(rng() % 1000));
        // The offset is a whole number of hours from 0 to 2159, which is just under 90 days of 24
        // hours. Durations are counted in seconds, hence the 3600.
        const OmDate start = base + OmDuration(static_cast<std::int64_t>(rng() % 2160) * 3600);
        // The one-hour slot is written straight into the calculated times, so the entries have
        // dates without a scheduling run.
        e->time_pair().calc = OmDateSlot(start, start + OmDuration(3600));
        for (int s = 0; s < sessions; ++s) {
            const OmDate at = base + OmDuration(static_cast<std::int64_t>(rng() % 2160) * 3600);
            e->edit_spent().edit_session().add(OmDateSlot(at, at + OmDuration(1800)), who);
        }
        made.push_back(e);
    }
    return made;
}

void per_entry(benchmark::State& state, int count)
{
    state.counters["entries"] = count;
    // The counter is multiplied by the iterations, divided by the time and then inverted, which
    // leaves nanoseconds per entry. With 1,000 entries and 10 iterations in 0.02 s, 1e-6 * 10 /
    // 0.02 is 0.0005, and its inverse is 2,000 ns. The count is the size of the project, not of a
    // selection.
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Takes the first count entries in the order of creation, or all of them if there are fewer, so a
// selection holds parents along with their children.
OmIdList select(const std::vector<RirizEntry*>& entries, int count)
{
    OmIdList ids;
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        ids.add(entries[static_cast<std::size_t>(i)]->get_id(), -1, -1);
    }
    return ids;
}

void BM_QueryEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto project = open_project();
    fill(*project, count, 0);
    const OmDate now = OmDateUtils::now();
    // Thirty of the 90 days that fill() spreads over, so about a third of the tasks start inside
    // the range.
    OmDateSlot range(now, now + OmDuration(30 * 86400));
    for (auto _ : state) {
        // A new array in each pass keeps results from piling up; making and freeing it is part of
        // the time measured.
        OmPtrArray<RirizEntry> out(false);
        project->query_entries(range, out, RirizEntry::E_SortStart, 2);
        benchmark::DoNotOptimize(out.size());
    }
    per_entry(state, count);
}
BENCHMARK(BM_QueryEntries)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_WeekCalendar(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto project = open_project();
    // Twenty sessions per entry make a million sessions at the largest size, of which about one in
    // thirteen falls in the week asked for.
    fill(*project, count, 20);
    const int who = project->get_resource_by_index(0)->get_id();
    const OmDate now = OmDateUtils::now();
    const OmDateSlot week(now, now + OmDuration(7 * 86400));
    for (auto _ : state) {
        OmCalendar calendar;
        project->detailed_query(week, calendar, who);
        benchmark::DoNotOptimize(&calendar);
    }
    per_entry(state, count);
}
BENCHMARK(BM_WeekCalendar)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_TagSuggestions(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int nchosen = static_cast<int>(state.range(1));
    auto project = open_project();
    std::vector<RirizEntry*> entries = fill(*project, count, 0);
    std::mt19937 rng(3);
    std::vector<int> tags;
    // The first 200 entries double as the tags, so the project must hold at least that many; the
    // smallest size used is 1,000.
    for (int i = 0; i < 200; ++i) {
        tags.push_back(entries[static_cast<std::size_t>(i)]->get_id());
    }
    for (RirizEntry* e : entries) {
        // The two draws are independent, so an entry may draw the same tag twice. On average a tag
        // is drawn 10 times at 1,000 entries and 500 times at 50,000.
        e->add_tag(*project, tags[rng() % 200]);
        e->add_tag(*project, tags[rng() % 200]);
    }
    // With nchosen 0 this is an empty list, the case where no tag has been picked yet. It must not
    // exceed the 200 tags.
    const std::vector<int> chosen(tags.begin(), tags.begin() + nchosen);
    const OmDate now = OmDateUtils::now();
    for (auto _ : state) {
        OmPtrArray<RirizEntry> found = project->candidate_tags(-1, "", 20, chosen, now);
        benchmark::DoNotOptimize(found.size());
    }
    per_entry(state, count);
}
BENCHMARK(BM_TagSuggestions)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 5}})
    ->Unit(benchmark::kMillisecond);

// One action over a selection of 1,000 entries in projects of growing size.
void run_on_selection(benchmark::State& state, const std::string& action, bool chain)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The action changes the project, so each pass needs a fresh one; building it is kept off
        // the clock.
        state.PauseTiming();
        auto project = open_project();
        std::vector<RirizEntry*> entries = fill(*project, count, 0);
        RirizActionMgr manager(*project);
        RirizActionParam param;
        // With chain the selection is the whole project and grows with it. Otherwise it stays at
        // 1,000, and a rising total time then comes from the size of the project around it.
        param.m_selectedId = select(entries, chain ? count : 1000);
        state.ResumeTiming();
        manager.run_action(action, param, "");
        state.PauseTiming();
        // The project is destroyed here, while the clock is stopped; left to the end of the scope,
        // its destructor would be timed. The pointers in entries must not be used after this.
        project.reset();
        state.ResumeTiming();
    }
    per_entry(state, count);
}

void BM_CompleteSelection(benchmark::State& state)
{
    run_on_selection(state, RirizActionMgr::C_ActComplete, false);
}
BENCHMARK(BM_CompleteSelection)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_LinkChain(benchmark::State& state)
{
    run_on_selection(state, RirizActionMgr::C_ActLink, true);
}
BENCHMARK(BM_LinkChain)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Deleting a subtree of 1,000 entries as one undo step, as the window's
// delete does, in a project with a file (so the step is kept for undo);
// undo puts it back between runs.
void BM_DeleteSubtree(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Declared before the project, so it is destroyed after it and the folder outlives the project
    // that has its file there.
    QTemporaryDir dir;
    auto project = std::make_unique<Zizev>();
    if (!dir.isValid() ||
        project->create(dir.filePath("Plan.omp").toStdString(), false) != OmErrC_ok) {
        state.SkipWithError("no project file");
        return;
    }
    // The subtree built below is one top entry and 999 children, so the project ends up with count
    // entries in all. At the smallest size this call adds none.
    fill(*project, count - 1000, 0);
    RirizEntry* top = nullptr;
    project->create_entry(nullptr, "", -1, top);
    top->set_entrytype('T');
    for (int i = 1; i < 1000; ++i) {
        RirizEntry* child = nullptr;
        project->create_entry(top, "", -1, child);
        child->set_entrytype('T');
        child->set_summary("Step " + std::to_string(i));
    }
    // Closes the building of the project as a step of its own, so that the undo in the loop takes
    // back the deletion and not the entries.
    project->complete_operation("Add");
    // The id is kept rather than the pointer, because the entry is deleted and brought back in
    // each pass.
    const int id = top->get_id();
    for (auto _ : state) {
        if (project->delete_object(id, "") != OmErrC_ok) {
            state.SkipWithError("delete failed");
            break;
        }
        project->complete_operation("Delete Objects");
        state.PauseTiming();
        const bool back = project->undo() == OmErrC_ok && project->get_entry_id(id) != nullptr;
        // The clock is started again before the result is tested, so pause and resume stay paired
        // when the loop is left early.
        state.ResumeTiming();
        if (!back) {
            state.SkipWithError("undo did not bring the subtree back");
            break;
        }
    }
    per_entry(state, count);
}
BENCHMARK(BM_DeleteSubtree)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The classes are registered before the runner starts, as the benchmarks create projects and
    // entries from their first line.
    om_planner_register_classes();
    QTemporaryDir* files = nullptr;
    return om_bench_ririz_main(argc, argv, files);
}
