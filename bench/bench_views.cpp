// The planner's views offscreen at growing project sizes: the task tree's
// fill and refill with a selection and expanded rows, the day view for a
// day and a week of a project with 20 work sessions per task, the details
// pane of a parent with 5k leaves, and the project view.
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/projectviewqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchplannerscreens.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct Project {
    std::unique_ptr<Zizev> ririz;
    int resource = -1;
    std::vector<int> parents;
};

// Parents of ten tasks each; every task has `sessions` work sessions and a
// planned slot spread over four weeks; every tenth parent is reported on.
Project make_project(int count, int sessions)
{
    Project p;
    p.ririz = om_bench_planner_project(p.resource);
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        if (i % 11 == 0) {
            p.ririz->create_entry(nullptr, "", -1, e);
            e->set_entrytype('T');
            e->set_summary("Project " + std::to_string(i));
            e->edit_props().set_report(p.parents.size() % 10 == 0);
            parent = e;
            p.parents.push_back(e->get_id());
            continue;
        }
        p.ririz->create_entry(parent, "", -1, e);
        e->set_entrytype('T');
        e->set_summary("Task " + std::to_string(i));
        e->person_pair().calc = p.resource;
        const OmDate start = base_day() + OmDuration(static_cast<std::int64_t>(i % 28) * 86400 +
                                                     9 * 3600 + (i % 7) * 600);
        e->edit_plan().edit_planned().add(OmDateSlot(start, start + OmDuration(1800)), p.resource);
        for (int s = 0; s < sessions; ++s) {
            e->edit_spent().add_session(start + OmDuration(static_cast<std::int64_t>(s) * 86400),
                                        OmDuration(900), p.resource);
        }
    }
    return p;
}

void BM_TreeRefill(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 0);
    RirizTreeQt tree;
    tree.resize(900, 600);
    for (int c = 0; c < 9; ++c) {
        tree.add_column(c, c == 0);
    }
    OmIdList selected;
    for (std::size_t i = 0; i < p.parents.size(); i += p.parents.size() / 5 + 1) {
        tree.set_system_expanded(OmId(p.parents[i], -1, -1), true);
        selected.add(p.parents[i] + 1, -1, -1);
    }
    tree.fill_tree(*p.ririz, RirizQtData::instance(), &selected);
    for (auto _ : state) {
        tree.fill_tree(*p.ririz, RirizQtData::instance(), nullptr);
    }
    state.counters["rows"] = static_cast<double>(tree.get_all_items().size());
    state.counters["selected"] = tree.selectedItems().size();
}
BENCHMARK(BM_TreeRefill)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// range(1): 0 one day, 1 a week (the calendar of the controller's week).
void BM_DayView(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 20);
    OmCalendarMgrQt calendar;
    DayViewQt view;
    view.resize(800, 600);
    const bool week = state.range(1) != 0;
    if (week) {
        view.set_query([](const Zizev& r, const OmDateSlot& days, OmCalendar& cal, int user) {
            const OmDateSlot seven(days.m_start, days.m_start + OmDuration(7 * 86400 - 1));
            return DayViewQt::project_query(r, seven, cal, user);
        });
    }
    int day = 0;
    for (auto _ : state) {
        // Another day each time, so every fill queries the project.
        calendar.set_date(base_day() + OmDuration(static_cast<std::int64_t>(day++ % 28) * 86400));
        view.fill_day_view(*p.ririz, calendar, OmIdList(), RirizQtData::instance(), p.resource);
    }
    state.counters["rows"] = view.topLevelItemCount();
}
// Every day of the four weeks once, so runs of any length average the same days.
BENCHMARK(BM_DayView)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(28);

struct BigParent {
    Project project;
    int parent = -1;
    int other = -1;
};

// A parent of `leaves` tasks beside the usual project.
BigParent make_big_parent(int leaves)
{
    BigParent b{make_project(100, 0)};
    RirizEntry* parent = nullptr;
    b.project.ririz->create_entry(nullptr, "", -1, parent);
    parent->set_entrytype('T');
    parent->set_summary("Big parent");
    for (int i = 0; i < leaves; ++i) {
        RirizEntry* leaf = nullptr;
        b.project.ririz->create_entry(parent, "", -1, leaf);
        leaf->set_entrytype('T');
        leaf->set_summary("Leaf " + std::to_string(i));
        leaf->person_pair().calc = b.project.resource;
    }
    b.parent = parent->get_id();
    b.other = b.project.parents.front() + 1;
    return b;
}

// The parent's page shown after another entry's: what a click on the parent
// in the tree costs before the pane answers; with complete, also every row
// the idle time would add after it.
void details_parent_shown(benchmark::State& state, bool complete)
{
    BigParent b = make_big_parent(static_cast<int>(state.range(0)));
    RirizDisplay display(*b.project.ririz);
    EntryDetailsQt pane;
    pane.resize(500, 700);
    for (auto _ : state) {
        state.PauseTiming();
        pane.set_entry(*b.project.ririz, display, b.other);
        pane.update_display();
        state.ResumeTiming();
        pane.set_entry(*b.project.ririz, display, b.parent);
        pane.update_display();
        if (complete) {
            pane.complete_page();
        }
    }
}

void BM_DetailsParentFirst(benchmark::State& state)
{
    details_parent_shown(state, false);
}
BENCHMARK(BM_DetailsParentFirst)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DetailsParentComplete(benchmark::State& state)
{
    details_parent_shown(state, true);
}
BENCHMARK(BM_DetailsParentComplete)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A refresh of the same page (the periodic update, a selection elsewhere).
void BM_DetailsParentRefresh(benchmark::State& state)
{
    BigParent b = make_big_parent(static_cast<int>(state.range(0)));
    RirizDisplay display(*b.project.ririz);
    EntryDetailsQt pane;
    pane.resize(500, 700);
    pane.set_entry(*b.project.ririz, display, b.parent);
    pane.update_display();
    for (auto _ : state) {
        pane.update_display();
    }
}
BENCHMARK(BM_DetailsParentRefresh)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ProjectView(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 0);
    p.ririz->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    RirizDisplay display(*p.ririz);
    OmCalendar calendar;
    ProjectViewQt view;
    view.resize(700, 600);
    view.initialise(*p.ririz, display, calendar);
    for (auto _ : state) {
        view.update_display();
    }
}
BENCHMARK(BM_ProjectView)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    return om_bench_planner_screens_run(argc, argv);
}
