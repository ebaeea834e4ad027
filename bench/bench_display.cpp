// The display layer at growing project sizes: the column texts of every
// row, calendar population for one resource (every repeat shown or not),
// the detail page of a parent of 5,000 leaves, the summary page's today and
// planning sections for one and for 50 resources, the plan and spent
// reports for a day, a week and a month, and the CSV export (bytes per
// second).
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "AppDaziruRudiz/ririz/display/planreport.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/display/spentreport.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/export.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/param/omparam.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibObject/object/omidlist.h"
#include "benchririz.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Builds planner projects in memory from a fixed random seed and times the display, report and
// export code on them. project_of() makes each pair of entry and people counts once and hands out
// the same Project afterwards, so what a benchmark changes in a project stays for those that
// follow. BM_DetailParent keeps a project of its own. main() passes g_files to
// om_bench_ririz_main(), and BM_ExportCsv needs it set by the time it runs. per_entry() turns the
// results of the other benchmarks into a cost per entry.
QTemporaryDir* g_files = nullptr;

// Owns the project and keeps the ids the benchmarks need: top holds the groups, people the
// resources in the order they were made, and resource is the first of these.
struct Project {
    std::unique_ptr<Zizev> ririz;
    int resource = -1;
    std::vector<int> top;
    std::vector<int> people;
};

// Parents of ten tasks, appointments and notes, each with a planned slot,
// a predicted slot and a spent session over the next weeks, shared among
// ten resources.
Project make_project(int count, int people = 10)
{
    Project p;
    p.ririz = std::make_unique<Zizev>();
    p.ririz->load("", false, "", false, false, false);
    std::vector<int> resources;
    for (int r = 0; r < people; ++r) {
        auto* person = new Resource;
        person->set_username("Person " + std::to_string(r));
        p.ririz->add_object(person, p.ririz.get(), ZaZorad::C_ResourceTag, "", -1, "", -1);
        resources.push_back(person->get_id());
    }
    p.resource = resources[0];
    p.people = resources;
    // The fixed seed gives the same sequence on every run. Each draw below takes the next number,
    // so adding, removing or reordering one changes the entries that come after it.
    std::mt19937 rng(42);
    static const char types[] = {'T', 'T', 'T', 'A', 'J'};
    const OmDate base = OmDateUtils::now();
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        // Groups are part of count: for 1,000, the indexes 0, 11 and so on to 990 make 91 groups
        // and leave 909 entries. Index 0 is a group, so parent is set before an entry needs it.
        if (i % 11 == 0) {
            p.ririz->create_entry(nullptr, "", -1, e);
            e->set_entrytype('O');
            e->set_summary("Group \"" + std::to_string(i) + "\", with a comma");
            parent = e;
            p.top.push_back(e->get_id());
            continue;
        }
        p.ririz->create_entry(parent, "", -1, e);
        e->set_entrytype(types[rng() % 5]);
        e->set_summary("Entry " + std::to_string(i) + " <b>");
        const int who = resources[rng() % resources.size()];
        e->person_pair().calc = who;
        e->priority_pair().calc = static_cast<double>(rng() % 100);
        // A whole number of hours from 0 to 719 after base. With 30, the planned slot starts at
        // hour 30, the predicted one two hours later at 32, and the spent session a day earlier at
        // 6.
        const OmDate start = base + OmDuration(static_cast<std::int64_t>(rng() % (30 * 24)) * 3600);
        e->edit_etime().set_calc_date(OmDateSlot(start, start + OmDuration(3600)));
        e->edit_etime().set_orig_date(OmDateSlot(start, start + OmDuration(3600)));
        e->edit_due().set_due_calc(start + OmDuration(86400));
        e->edit_plan().edit_planned().add(OmDateSlot(start, start + OmDuration(1800)), who);
        OmDateSet predicted;
        predicted.add(OmDateSlot(start + OmDuration(7200), start + OmDuration(9000)), who);
        e->edit_plan().add_predicted(start, OmDate::C_Blank, predicted, OmDate::C_Blank, -1,
                                     OmDate::C_Blank, -1, OmDuration());
        e->edit_spent().edit_session().add(
            OmDateSlot(start - OmDuration(86400), start - OmDuration(84600)), who);
    }
    return p;
}

Project& project_of(int count, int people = 10)
{
    static std::map<std::pair<int, int>, Project> made;
    auto found = made.find({count, people});
    if (found == made.end()) {
        // make_project() runs only when the pair is new. A std::map does not move its elements, so
        // references handed out earlier stay valid as more projects are added.
        found = made.emplace(std::make_pair(count, people), make_project(count, people)).first;
    }
    return found->second;
}

void per_entry(benchmark::State& state, int count)
{
    state.counters["entries"] = count;
    // The rate is count * 1e-9 times the iterations over the time, and kInvert turns it upside
    // down into nanoseconds. With 10,000 entries and 20 ms an iteration, 0.00001 / 0.02 is 0.0005,
    // and its inverse is 2,000 ns per entry.
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ColumnTexts(benchmark::State& state)
{
    Project& p = project_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t size = 0;
        for (int i = 0; i < p.ririz->get_nobjects(); ++i) {
            // The project also holds Resource objects, and the cast passes over them; groups are
            // read like other entries. Summing the sizes gives the texts a use, so the compiler
            // cannot drop the work.
            if (const auto* e = dynamic_cast<const RirizEntry*>(p.ririz->get_object_by_index(i))) {
                for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
                    size += RirizDisplay::get_column_value(c, *e).size();
                }
            }
        }
        benchmark::DoNotOptimize(size);
    }
    per_entry(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ColumnTexts)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PopulateCalendar(benchmark::State& state)
{
    Project& p = project_of(static_cast<int>(state.range(0)));
    // The cached project may have been used with the other range(1), so the value is written and
    // the settings refreshed on each call, before the display is made.
    omparam()->set_system_value(RirizSettings::C_DisplayAllSlots, state.range(1) ? "1" : "0");
    omparam()->set_system_value(RirizSettings::C_DisplayPlanTime, "1");
    p.ririz->edit_settings().refresh_settings();
    RirizDisplay display(*p.ririz);
    for (auto _ : state) {
        OmCalendar calendar;
        display.populate_calendar(calendar, OmIdList(), p.resource);
        benchmark::DoNotOptimize(calendar.get_nentries());
    }
    per_entry(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PopulateCalendar)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({50000, 0})
    ->Unit(benchmark::kMillisecond);

// range(1): the report period in days (1, 7 or 31); range(2): 0 plan, 1 spent.
void BM_Report(benchmark::State& state)
{
    Project& p = project_of(static_cast<int>(state.range(0)));
    const OmDate start = OmDateUtils::now();
    const OmDateSlot period(start, start + OmDuration(state.range(1) * 86400));
    PlanReport plan(*p.ririz, p.resource, "Time Planned", "");
    SpentReport spent(*p.ririz, p.resource, "Time Spent", "");
    // The cast gives both branches one type, so the reference binds to the chosen report itself
    // and nothing is copied.
    const OmCalendarReporter& report =
        state.range(2) == 0 ? static_cast<const OmCalendarReporter&>(plan) : spent;
    for (auto _ : state) {
        std::unique_ptr<OmMarkupTable> table(report.generate_report(period, 2));
        benchmark::DoNotOptimize(table.get());
    }
    per_entry(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Report)
    ->ArgsProduct({{1000, 10000, 50000}, {1, 7, 31}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A parent whose 5,000 leaf tasks are shared among ten people, each leaf
// waiting for the one before it.
void BM_DetailParent(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles on an
    // iteration count, and the leaves are to be made once. make_project(0) yields ten people and
    // no entries, so the parent pushed to top is top[0].
    static Project p = [] {
        Project made = make_project(0);
        RirizEntry* parent = nullptr;
        made.ririz->create_entry(nullptr, "", -1, parent);
        parent->set_entrytype('O');
        parent->set_summary("Parent");
        made.top.push_back(parent->get_id());
        const OmDate base = OmDateUtils::now();
        for (int i = 0; i < 5000; ++i) {
            RirizEntry* e = nullptr;
            made.ririz->create_entry(parent, "", -1, e);
            e->set_entrytype('T');
            e->set_summary("Leaf " + std::to_string(i));
            e->person_pair().calc = made.people[static_cast<std::size_t>(i % 10)];
            // Leaves follow each other without a gap: leaf 12 goes to the person at index 2 and
            // runs from hour 12 to hour 13.
            const OmDate start = base + OmDuration(static_cast<std::int64_t>(i) * 3600);
            e->edit_etime().set_calc_date(OmDateSlot(start, start + OmDuration(3600)));
            e->edit_due().set_due_calc(start + OmDuration(86400));
        }
        return made;
    }();
    RirizDisplay display(*p.ririz);
    for (auto _ : state) {
        OmMarkupPage page = display.dump_markup(p.top[0], p.resource, true, true, true, false);
        benchmark::DoNotOptimize(page.get_nelements());
    }
}
BENCHMARK(BM_DetailParent)->Unit(benchmark::kMillisecond);

// range(1): the people summarised (1, or 50 as the people report does);
// range(2): 0 the today section, 1 the planning section for a week.
void BM_Summary(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(1));
    // The people count is part of the cache key, so p.people has exactly the size the loop below
    // walks through. With 1, every entry that is not a group belongs to that one person.
    Project& p = project_of(static_cast<int>(state.range(0)), people);
    RirizDisplay display(*p.ririz);
    OmCalendar calendar;
    display.populate_calendar(calendar, OmIdList(), p.resource);
    const OmDate now = OmDateUtils::now();
    const OmDateSlot week(now, now + OmDuration(7 * 86400));
    for (auto _ : state) {
        for (int r = 0; r < people; ++r) {
            const int who = p.people[static_cast<std::size_t>(r)];
            EntrySet out;
            if (state.range(2) == 0) {
                double level = 0;
                std::string message;
                OmDSummaryPage::get_due_today(*p.ririz, display, who, calendar, out, level, message,
                                              people > 1);
            } else {
                OmDSummaryPage::get_planning(*p.ririz, display, who, week, out);
            }
            benchmark::DoNotOptimize(out.get_nsubsets());
        }
    }
    // Divides by the entries alone, so with 50 people the figure is the cost of an entry for all
    // 50 together.
    per_entry(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Summary)
    ->ArgsProduct({{1000, 10000, 50000}, {1, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state)
{
    Project& p = project_of(static_cast<int>(state.range(0)));
    OmIdList ids;
    for (const int id : p.top) {
        ids.add(id, -1, -1);
    }
    const std::string file = g_files->filePath("export.csv").toStdString();
    for (auto _ : state) {
        if (Export::export_csv(*p.ririz, ids, file, 0) != OmErrC_ok) {
            state.SkipWithError("export failed");
            break;
        }
    }
    // The size of the last file stands for each iteration, which holds as long as the project does
    // not change between exports. With 10 iterations and a file of 2 MB, 20 MB are counted.
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromStdString(file)).size());
    per_entry(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ExportCsv)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_planner_register_classes();
    return om_bench_ririz_main(argc, argv, g_files);
}
