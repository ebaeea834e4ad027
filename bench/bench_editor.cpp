// What a user of a large project meets in the planner window besides the
// plan: the entry editor opening, the task tree's Down arrow with the
// details pane open, and the memory the program holds once edits were made
// through the editor. The window is the real one, offscreen, on
// bench_recalc's project (open tasks, people, a year ahead, the dates as a
// user enters them); each time runs from the user's own event (a double
// click on a row, a key) to the first turn of the event loop after what it
// changed was painted.
//
//   bm_editor_open/TASKS/PEOPLE   double click on a task's row to the editor
//                                 painted (closed again with Escape)
//   bm_tree_down/TASKS/PEOPLE     Down in the tree to the next row's details
//                                 painted
//   bm_edits_memory/TASKS/PEOPLE  ten edits of a task's duration in the
//                                 editor (open, type, Return), each followed
//                                 by its background pass; the resident
//                                 memory after the first plan, after the
//                                 first edit and after the tenth, and how
//                                 much of it the heap holds (run it alone:
//                                 a process keeps what it freed)
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "benchdatedproject.h"
#include "benchplanwindow.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

// The project of `tasks` open tasks and `people` people, saved once.
const std::string& dated_file(int tasks, int people)
{
    return planner_file(
        "editor" + std::to_string(people), tasks,
        [tasks, people](GeneratedProject& g) { g = dated_project(tasks, people); }, people);
}

// The process's resident memory now and at its highest, what of the heap
// is held by live blocks, and how much of the heap is resident: the heap
// gives nothing back, so that is its high-water mark, live blocks and the
// room the C library keeps for reuse together (in MiB).
struct Resident {
    double now = 0.0;
    double peak = 0.0;
    double live = 0.0;
    double heap = 0.0;
};

// Marking part of the heap for large pages splits it into mappings of its own.
double heap_resident_mib()
{
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    double kib = 0.0;
    while (std::getline(in, line)) {
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
            inHeap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
        } else if (inHeap && line.rfind("Rss:", 0) == 0) {
            kib += std::atof(line.c_str() + 4);
        }
    }
    return kib / 1024.0;
}

Resident resident()
{
    Resident r;
    r.live = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    r.heap = heap_resident_mib();
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            r.now = std::atof(line.c_str() + 6) / 1024.0;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            r.peak = std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Notes, from the moment it is armed, the last paint of each watched widget
// and the first turn of the event loop after a paint: a zero timer queued by
// the paint runs once the paint's own events are through.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(std::function<bool(QWidget*)> watched) : m_watched(std::move(watched))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void arm()
    {
        m_clock.start();
        painted.clear();
        idle = -1;
        m_acted = false;
    }
    double ms(qint64 ns) const { return static_cast<double>(ns) / 1e6; }
    double idle_ms() const { return ms(idle); }
    bool was_painted(QWidget* w) const { return painted.count(w) > 0; }

    std::map<QWidget*, qint64> painted;
    qint64 idle = -1;
    // Run at the first idle turn after a paint, within whatever loop runs.
    std::function<void()> on_idle;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_clock.isValid()) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || !m_watched(widget)) {
            return false;
        }
        if (m_acted) {
            return false;
        }
        painted[widget] = m_clock.nsecsElapsed();
        idle = -1;
        QTimer::singleShot(0, this, [this] {
            if (idle < 0) {
                idle = m_clock.nsecsElapsed();
                if (on_idle) {
                    // What the act paints is not part of the time.
                    m_acted = true;
                    auto act = std::move(on_idle);
                    on_idle = nullptr;
                    act();
                }
            }
        });
        return false;
    }

private:
    std::function<bool(QWidget*)> m_watched;
    QElapsedTimer m_clock;
    bool m_acted = false;
};

// The window on the dated project, its first plan in, the tree current and
// wide enough for the details pane; null when it did not open.
RirizMainQt* open_dated(benchmark::State& state)
{
    RirizMainQt* w =
        open_window(dated_file(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return nullptr;
    }
    w->resize(1600, 1000);
    w->show_tab("treeTab");
    Zizev& p = w->get_ririz();
    if (!run_until([&] { return p.get_recalc_count() > 0 && p.get_recalc_state() == 0; }, 300)) {
        state.SkipWithError("the first plan did not come");
        close_window(w);
        return nullptr;
    }
    return w;
}

RirizTreeQt* tree_of(RirizMainQt& w)
{
    return w.findChild<RirizTreeQt*>("treeView");
}

bool in_editor(QWidget* widget)
{
    return qobject_cast<RirizEntryQt*>(widget->window()) != nullptr;
}

// Double click on the row; `act` runs in the editor's own loop at its first
// idle turn after it was painted and must close it. The time to that turn,
// in ms, or a negative value when the editor did not show.
double open_editor(RirizMainQt& w, QTreeWidgetItem* row,
                   const std::function<void(RirizEntryQt&)>& act)
{
    RirizTreeQt* tree = tree_of(w);
    PaintWatch watch(in_editor);
    bool acted = false;
    watch.on_idle = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<RirizEntryQt*>(top); editor && editor->isVisible()) {
                acted = true;
                act(*editor);
                return;
            }
        }
    };
    // The editor's own loop waits for the user: with the test mode's
    // answers, no loop would run.
    OmWidgetMgrQt::set_test_mode(false);
    const QPoint at = tree->visualItemRect(row).center();
    // A double click's first press and release come as a click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    watch.arm();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    OmWidgetMgrQt::set_test_mode(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return acted ? watch.idle_ms() : -1.0;
}

void bm_editor_open(benchmark::State& state)
{
    RirizMainQt* w = open_dated(state);
    if (w == nullptr) {
        return;
    }
    RirizEntry* task = first_open_task(w->get_ririz());
    QTreeWidgetItem* row = task != nullptr ? row_on_screen(*w, *task) : nullptr;
    if (row == nullptr) {
        state.SkipWithError("no row of an open task");
        close_window(w);
        return;
    }
    const Resident before = resident();
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = open_editor(
            *w, row, [](RirizEntryQt& editor) { QTest::keyClick(&editor, Qt::Key_Escape); });
        if (ms < 0) {
            state.SkipWithError("the editor did not open");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        row = row_on_screen(*w, *task);
    }
    state.counters["median_ms"] = median(times);
    state.counters["rss_before_mib"] = before.now;
    state.counters["rss_after_mib"] = resident().now;
    close_window(w);
}

// Down in the tree, until the next row's details are painted and the loop
// has turned once after; false when they were not. A function of its own,
// so that a profiler can count it alone
// (--toggle-collect='(anonymous namespace)::press_down*').
[[gnu::noinline]] bool press_down(RirizTreeQt& tree, const EntryDetailsQt& details,
                                  PaintWatch& watch)
{
    const int was = details.get_entry();
    QWidget* page = details.get_browser()->viewport();
    watch.arm();
    QTest::keyClick(&tree, Qt::Key_Down);
    return run_until(
        [&] {
            return details.get_entry() != was && details.is_page_complete() &&
                   watch.was_painted(page) && watch.was_painted(tree.viewport()) && watch.idle >= 0;
        },
        30);
}

void bm_tree_down(benchmark::State& state)
{
    RirizMainQt* w = open_dated(state);
    if (w == nullptr) {
        return;
    }
    RirizTreeQt* tree = tree_of(*w);
    EntryDetailsQt* details = w->get_entry_display();
    RirizEntry* task = first_open_task(w->get_ririz());
    QTreeWidgetItem* row = task != nullptr ? row_on_screen(*w, *task) : nullptr;
    if (row == nullptr || details == nullptr || !details->isVisible()) {
        state.SkipWithError("no row, or no details pane");
        close_window(w);
        return;
    }
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(row).center());
    tree->setFocus();
    QWidget* page = details->get_browser()->viewport();
    QWidget* rows = tree->viewport();
    PaintWatch watch([&](QWidget* widget) { return widget == page || widget == rows; });
    std::vector<double> shown;
    for (auto _ : state) {
        if (!press_down(*tree, *details, watch)) {
            state.SkipWithError("the next row's details were not shown");
            break;
        }
        shown.push_back(watch.idle_ms());
        state.SetIterationTime(shown.back() / 1e3);
    }
    state.counters["median_ms"] = median(shown);
    state.counters["max_ms"] = shown.empty() ? 0.0 : *std::max_element(shown.begin(), shown.end());
    close_window(w);
}

// In the editor: a new duration typed into its field, then Return.
void type_duration(RirizEntryQt& editor, const char* text)
{
    auto* form = editor.get_details()->findChild<OmFormQt*>("variableForm");
    OmFormItemQt* item = form != nullptr ? form->get_item_by_tag("Duration") : nullptr;
    auto* field = item != nullptr ? qobject_cast<QLineEdit*>(item->get_widget()) : nullptr;
    if (field == nullptr) {
        QTest::keyClick(&editor, Qt::Key_Escape);
        return;
    }
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void bm_edits_memory(benchmark::State& state)
{
    RirizMainQt* w = open_dated(state);
    if (w == nullptr) {
        return;
    }
    Zizev& p = w->get_ririz();
    RirizEntry* task = first_open_task(p);
    if (task == nullptr) {
        state.SkipWithError("no open task");
        close_window(w);
        return;
    }
    const auto settled = [&](int plans) {
        return run_until([&] { return p.get_recalc_count() > plans && p.get_recalc_state() == 0; },
                         300);
    };
    const Resident planned = resident();
    Resident first;
    Resident edited;
    std::vector<double> open;
    for (auto _ : state) {
        for (int edit = 0; edit < 10; ++edit) {
            QTreeWidgetItem* row = row_on_screen(*w, *task);
            const OmDuration was = task->get_due().get_duration_orig();
            const int plans = p.get_recalc_count();
            const char* hours = edit % 2 == 0 ? "7 Hours" : "5 Hours";
            const double ms =
                row == nullptr ? -1.0 : open_editor(*w, row, [hours](RirizEntryQt& editor) {
                    type_duration(editor, hours);
                });
            if (ms < 0 || task->get_due().get_duration_orig() == was) {
                state.SkipWithError("the edit was not made through the editor");
                break;
            }
            open.push_back(ms);
            if (edit == 0) {
                first = resident();
            }
            if (!settled(plans)) {
                state.SkipWithError("the edit's pass did not come back");
                break;
            }
        }
        edited = resident();
        state.SetIterationTime(1.0);
    }
    state.counters["rss_planned_mib"] = planned.now;
    state.counters["rss_first_edit_mib"] = first.now;
    state.counters["rss_tenth_edit_mib"] = edited.now;
    state.counters["peak_mib"] = edited.peak;
    state.counters["heap_planned_mib"] = planned.live;
    state.counters["heap_tenth_edit_mib"] = edited.live;
    state.counters["heap_rss_tenth_edit_mib"] = edited.heap;
    state.counters["open_median_ms"] = median(open);
    close_window(w);
}

} // namespace

BENCHMARK(bm_editor_open)
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_tree_down)
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bm_edits_memory)
    ->Args({10000, 50})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return planner_bench_main(argc, argv);
}
