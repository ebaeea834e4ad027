// The resource and timesheet screens offscreen: the timesheet tab's refresh
// of a week (the sheet collected from the project, then the grid) and a
// change of tab back to it in the window, at 1k to 50k entries holding 100k
// work sessions, one keystroke in a sheet of 300 rows, and the resource
// calendar window's refresh with 500 events.
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchplannerscreens.h"
#include "tests/common/omtestsettings.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace
{
struct Project {
    std::unique_ptr<Zizev> ririz;
    int resource = -1;
};

// count tasks of one resource, in parents of ten; sessions spread evenly
// over the tasks and over twenty weeks around the base day.
Project make_project(int count, int sessions)
{
    Project p;
    p.ririz = om_bench_planner_project(p.resource);
    p.ririz->setup_default_calendar();
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        p.ririz->create_entry(i % 10 == 0 ? nullptr : parent, "", -1, e);
        e->set_entrytype('T');
        e->set_summary("Task " + std::to_string(i));
        e->edit_props().set_resource_orig(p.resource);
        if (i % 10 == 0) {
            parent = e;
        }
    }
    for (int s = 0; s < sessions; ++s) {
        RirizEntry* e = p.ririz->get_entry_index(s % p.ririz->get_nentries());
        if (e == nullptr) {
            continue;
        }
        const std::int64_t day = (s * 7919) % 140 - 70;
        e->edit_spent().add_session(base_day() + OmDuration(day * 86400 + 9 * 3600),
                                    OmDuration(900), p.resource);
    }
    return p;
}

void BM_TimesheetWeek(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 100000);
    RirizQtData::instance().set_user(p.resource);
    TimesheetQt sheet(*p.ririz, RirizQtData::instance(), nullptr);
    sheet.resize(800, 600);
    sheet.initialise();
    for (auto _ : state) {
        sheet.update_display();
    }
    state.counters["rows"] = sheet.get_timesheet().get_nrows();
}
BENCHMARK(BM_TimesheetWeek)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Back to the timesheet tab of the window from the day list; only the
// change to the timesheet is timed.
void BM_TimesheetTabSwitch(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 100000);
    p.ririz->edit_settings().set_issetup(true); // no welcome dialog
    RirizQtData::instance().set_user(p.resource);
    RirizMainQt window(*p.ririz, 1);
    window.show_dialog();
    window.resize(1431, 743);
    QApplication::processEvents();
    window.timesheet_selected();
    for (auto _ : state) {
        state.PauseTiming();
        window.show_tab("dayListTab");
        state.ResumeTiming();
        window.show_tab("timesheetPage");
    }
    state.counters["rows"] = window.get_timesheet()->get_timesheet().get_nrows();
}
BENCHMARK(BM_TimesheetTabSwitch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The sheet's own collection, without the grid.
void BM_TimesheetExecute(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)), 100000);
    Timesheet sheet;
    sheet.initialise();
    sheet.set_user(p.resource);
    for (auto _ : state) {
        sheet.execute(*p.ririz);
    }
    state.counters["rows"] = sheet.get_nrows();
}
BENCHMARK(BM_TimesheetExecute)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One changed cell of a sheet of range(0) rows: read back, totals, grid.
void BM_TimesheetKeystroke(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Project p = make_project(rows, rows * 3);
    RirizQtData::instance().set_user(p.resource);
    TimesheetQt sheet(*p.ririz, RirizQtData::instance(), nullptr);
    sheet.resize(800, 600);
    sheet.initialise();
    sheet.update_display();
    QTableWidget& t = *sheet.table;
    t.setCurrentCell(rows / 2, 2);
    int n = 0;
    for (auto _ : state) {
        t.item(rows / 2, 2)->setText(QString::number(n++ % 9 + 1) + ":00");
    }
    state.counters["rows"] = t.rowCount();
}
BENCHMARK(BM_TimesheetKeystroke)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ResourceCalRefresh(benchmark::State& state)
{
    Project p = make_project(10, 0);
    Resource* r = p.ririz->get_resource_by_id(p.resource);
    ResourceCalendar& calendar = r->edit_calendar();
    const DayType* leave = calendar.get_daytype_by_name(DayType::C_Leave);
    for (int i = 0; i < state.range(0); ++i) {
        auto* e = new ResourceCalEntry;
        const OmDate start = base_day() + OmDuration(static_cast<std::int64_t>(i) * 3 * 86400);
        e->set_date(OmDateSlot(start, start + OmDuration(86399)));
        e->set_daytype(leave != nullptr ? leave->get_id() : -1);
        e->set_comment("Leave " + std::to_string(i));
        calendar.add_entry(e);
    }
    ResourceCalQt window(*p.ririz, p.resource, nullptr);
    window.resize(331, 487);
    for (auto _ : state) {
        window.update_display();
    }
    state.counters["events"] = window.get_resource_id() >= 0 ? state.range(0) : 0;
}
BENCHMARK(BM_ResourceCalRefresh)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    // The windows keep their tab and splitter in the user settings, as in
    // the program: without a settings file each store is a warning.
    TestSettings settings;
    return om_bench_planner_screens_run(argc, argv);
}
