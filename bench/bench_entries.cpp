// Project entries written and read at 1k, 10k and 50k entries: trees three
// to six levels deep, twenty work sessions and five fixed plans on a third
// of the entries, dependencies on a fifth and a repeat rule on one in
// twenty. Rates are in bytes; "ns_per_entry" shows whether the cost per
// entry stays flat as the project grows.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Fills an empty project with repeatable trees of entries and times writing them to a string
// stream and reading them back. build() starts one tree after another; add() makes an entry, has
// fill() give it dates and extras, then recurses into its children. m_made is the shared counter:
// it numbers the entries in the order they are made and stops every level of the recursion at
// m_count. m_ids lists the finished entries as targets for dependencies. The read benchmark gets
// its input by writing such a project first.
class ProjectBuilder
{
public:
    ProjectBuilder(Zizev& project, int count) : m_project(project), m_count(count) {}

    void build()
    {
        int tree = 0;
        while (m_made < m_count) {
            // Depth limits cycle through 3, 4, 5 and 6, and with three children each, such trees
            // hold 13, 40, 121 and 364 entries, 538 a cycle. For 1,000 entries the second tree of
            // limit 6 is cut off after 288.
            add(nullptr, 0, 3 + tree % 4);
            ++tree;
        }
    }

private:
    void add(RirizEntry* parent, int depth, int max_depth)
    {
        if (m_made >= m_count) {
            return;
        }
        auto* e = new RirizEntry;
        const int i = m_made++;
        // In the first tree, with limit 3, indexes 0, 1, 5 and 9 lie above the last level and
        // become O; of the nine leaves index 7 is an A and the others are T.
        e->set_entrytype(depth + 1 < max_depth ? 'O' : (i % 7 == 0 ? 'A' : 'T'));
        e->set_summary("Entry number " + std::to_string(i));
        OmDBObject* owner = parent != nullptr ? static_cast<OmDBObject*>(parent)
                                              : static_cast<OmDBObject*>(&m_project);
        m_project.add_object(e, owner, ZaZorad::C_EntryTag, "", -1, std::string(), -1);
        // fill() reads the type set above, and it runs before the id is recorded, so an entry
        // cannot depend on itself or on a later one.
        fill(*e, i);
        m_ids.push_back(e->get_id());
        if (depth + 1 < max_depth) {
            for (int c = 0; c < 3; ++c) {
                add(e, depth + 1, max_depth);
            }
        }
    }

    void fill(RirizEntry& e, int i)
    {
        const OmDate base = OmDateUtils::now() + OmDuration(i % 300, 0, 0);
        // Half an hour to eight hours in steps of half an hour: index 5 gets 6 * 1800 = 10,800
        // seconds, three hours.
        e.edit_due().set_duration_orig(OmDuration((1 + i % 16) * 1800));
        e.edit_due().set_due_orig(base + OmDuration(14, 0, 0));
        if (e.get_entrytype() == 'A') {
            e.edit_etime().set_orig_date(OmDateSlot(base, base + OmDuration(3600)));
        }
        if (i % 3 == 0) {
            for (int s = 0; s < 20; ++s) {
                const OmDate at = base - OmDuration(s, 0, 0);
                e.edit_spent().edit_session().add(OmDateSlot(at, at + OmDuration(5400)), 1);
            }
            for (int p = 0; p < 5; ++p) {
                const OmDate at = base + OmDuration(p + 1, 0, 0);
                e.edit_plan().edit_planned().add(OmDateSlot(at, at + OmDuration(7200)), 1);
            }
        }
        // Index 0 is a multiple of 5 but meets an empty list; without the second test the modulo
        // would divide by zero.
        if (i % 5 == 0 && !m_ids.empty()) {
            e.edit_depend().add_depend(m_ids[static_cast<std::size_t>(i * 7919) % m_ids.size()]);
        }
        if (i % 20 == 0) {
            e.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
            e.edit_repeat().set_interval(7);
        }
    }

    Zizev& m_project;
    int m_count;
    int m_made = 0;
    std::vector<int> m_ids;
};

std::unique_ptr<Zizev> open_project()
{
    auto project = std::make_unique<Zizev>();
    project->load("", false, "", false, false, false);
    return project;
}

std::unique_ptr<Zizev> make_project(int count)
{
    auto project = open_project();
    ProjectBuilder(*project, count).build();
    return project;
}

void per_entry(benchmark::State& state, int count)
{
    state.counters["entries"] = count;
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EntriesWrite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto project = make_project(count);
    std::size_t bytes = 0;
    // One untimed write first: a single timed write at the large size would
    // otherwise measure the pages the heap takes from the system.
    {
        std::ostringstream out;
        project->write(out, 0, true, "", -1);
    }
    for (auto _ : state) {
        std::ostringstream out;
        if (project->write(out, 0, true, "", -1) != OmErrC_ok) {
            state.SkipWithError("write failed");
            break;
        }
        // str() copies the whole text, and that copy is part of the measured time.
        bytes = out.str().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    per_entry(state, count);
}
BENCHMARK(BM_EntriesWrite)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_EntriesRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string text;
    {
        // This project lives only to the end of the block, so it is gone before a read is timed
        // and just its text is kept.
        auto project = make_project(count);
        std::ostringstream out;
        if (project->write(out, 0, true, "", -1) != OmErrC_ok) {
            state.SkipWithError("write failed");
            return;
        }
        text = out.str();
    }
    {
        auto project = open_project();
        std::istringstream in(text);
        if (project->read(in, false, false) != OmErrC_ok) {
            state.SkipWithError("read failed");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto project = open_project();
        // A read uses up the stream, so every iteration gets a new one at the start of the text,
        // along with an empty project.
        std::istringstream in(text);
        state.ResumeTiming();
        if (project->read(in, false, false) != OmErrC_ok) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(project->get_nobjects());
        // Unloading is not reading.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    per_entry(state, count);
}
BENCHMARK(BM_EntriesRead)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_planner_register_classes();
    // No benchmark here uses a directory, but om_bench_ririz_main() takes the pointer as its third
    // argument.
    QTemporaryDir* files = nullptr;
    return om_bench_ririz_main(argc, argv, files);
}
