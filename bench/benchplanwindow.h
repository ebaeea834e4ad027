// Set-up of the benchmarks that time the planner window: a generated project
// saved once per size, the window opened on it and closed again, and the
// program's entry with a fixed clock and scripted dialogs.
#pragma once

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "benchhome.h"
#include "benchmain.h"
#include "projectgenerator.h"
#include "tests/common/omtestsettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <utility>

// The project of `tasks` open tasks, `resources` people (10 unless given)
// and a year's look-ahead, as the recalculation benchmark makes it (dates
// entered as a user enters them, so that the saved file keeps them, and
// the generated calendar), saved once per size as
// HOME/bench_<name>_<tasks>.omp; `made` may change the generated project
// before it is saved.
inline const std::string& planner_file(const std::string& name, int tasks,
                                       const std::function<void(GeneratedProject&)>& made = {},
                                       int resources = 10)
{
    static std::map<std::pair<std::string, int>, std::string> files;
    auto found = files.find({name, tasks});
    if (found != files.end()) {
        return found->second;
    }
    // Files of the planner's own type, as the window opens them.
    Zizev::set_app_mode(Zizev::E_ModeProject);
    ProjectShape shape = ProjectShape::named("L");
    shape.name = name;
    shape.open_tasks = std::max(tasks, 1);
    shape.resources = resources;
    shape.lookahead = "1 year";
    shape.entered_dates = true;
    GeneratedProject g = ProjectGenerator(shape).build();
    g.project->edit_calendar() = g.calendar;
    if (made) {
        made(g);
    }
    const std::string file =
        std::string(getenv("HOME")) + "/bench_" + name + "_" + std::to_string(tasks) + ".omp";
    g.project->set_filename(file);
    g.project->edit_settings().set_issetup(true); // no welcome dialog
    g.project->save(true, false, false);
    return files.emplace(std::make_pair(name, tasks), file).first->second;
}

template <class Pred> bool run_until(Pred done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    return true;
}

// The task's row in the tree, selected and scrolled to, as the window shows
// it; null when the tree shows none.
inline QTreeWidgetItem* row_on_screen(RirizMainQt& w, const RirizEntry& task)
{
    w.show_tab("treeTab");
    // As a link to it does: its parents open.
    w.selected_id_date(OmId(task.get_id(), -1, -1), OmDate());
    auto* tree = w.findChild<OmTreeWidgetQt*>("treeView");
    if (tree == nullptr) {
        return nullptr;
    }
    // Rows under a parent just opened come with the refill queued after it.
    QTreeWidgetItem* row = nullptr;
    run_until(
        [&] {
            row = tree->get_item(OmId(task.get_id(), -1, -1));
            return row != nullptr;
        },
        10);
    if (row != nullptr) {
        tree->scrollToItem(row);
        QCoreApplication::processEvents();
        // The turns just run may have made the rows anew, in a new order.
        row = tree->get_item(OmId(task.get_id(), -1, -1));
        if (row != nullptr) {
            tree->scrollToItem(row);
        }
    }
    return row;
}

// The window on `file` once its project has loaded, or null.
inline RirizMainQt* open_window(const std::string& file, int seconds = 120)
{
    RirizMainQt* w = nullptr;
    if (isomwarn(RirizMainQt::start_ririz(file, false, "", Zizev::E_ModeProject, 0, w)) ||
        w == nullptr) {
        return nullptr;
    }
    if (!run_until([w] { return w->is_load_complete(); }, seconds)) {
        return nullptr;
    }
    return w;
}

inline void close_window(RirizMainQt* w)
{
    QPointer<RirizMainQt> gone(w);
    w->close();
    run_until(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        },
        60);
}

// The benchmarks run offscreen below a home of their own, with the clock
// at 2027-01-03 10:00 UTC (standing, or going on from there when
// OM_BENCH_LIVE_CLOCK is set) and every dialog answered by the test mode.
inline int planner_bench_main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(getenv("OM_BENCH_ERRORS") ? &std::cerr : nullptr, 5);
    TestSettings settings;
    const std::int64_t micro = OmDate(2027, 0, 3, 10, 0, 0, 0, 0).get_time_t() * 1000000LL;
    if (std::getenv("OM_BENCH_LIVE_CLOCK") != nullptr) {
        // The clock goes on from there, as a user's does: values that follow
        // it and the look-ahead window move between passes.
        const auto start = std::chrono::steady_clock::now();
        OmDateUtils::set_clock([micro, start] {
            return micro + std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
        });
    } else {
        OmDateUtils::set_clock([micro] { return micro; });
    }
    omlocale()->set_timezone(0);
    RirizQtData::install_images();
    OmWidgetMgrQt::set_test_mode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
