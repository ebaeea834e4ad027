// The entry dialogs offscreen at 1k, 10k and 50k entries: opening the entry
// editor, switching its tabs, adding a tag, one keystroke in the tag filter,
// the manual plan's free-time list, the quick note's title search and
// opening the entry picker.
#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzjotqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchplannerscreens.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace
{
// Times one user action per benchmark against a generated project, at each size in C_Sizes. Every
// benchmark builds its own project before its loop, so generating entries is not measured. The
// editor and picker openings construct their dialog inside the loop, while the others keep one
// dialog and repeat a call on it. The display is made from the project and declared after it, so
// it is destroyed first. The application objects made in main must exist before any benchmark body
// creates a widget.
struct Project {
    std::unique_ptr<Zizev> ririz;
    std::unique_ptr<RirizDisplay> display;
    int resource = -1;
    // Not owned here. It points into ririz and stays valid when a Project is returned or moved,
    // because the unique_ptr hands over the same object.
    RirizEntry* edited = nullptr;
};

// count entries in parents of ten: mostly tasks of one resource, with
// people, places and journal notes among them to be offered as tags.
Project make_project(int count)
{
    Project p;
    p.ririz = om_bench_planner_project(p.resource);
    p.ririz->setup_default_calendar();
    const char types[] = {'T', 'T', 'T', 'P', 'T', 'L', 'T', 'J', 'T', 'O'};
    RirizEntry* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        RirizEntry* e = nullptr;
        // Every tenth entry is created without a parent and becomes the parent of the next nine:
        // 20 is top-level and 21 to 29 go under it. Entry 0 takes the first branch, so parent is
        // set before it is ever used.
        p.ririz->create_entry(i % 10 == 0 ? nullptr : parent, "", -1, e);
        e->set_entrytype(i % 10 == 0 ? 'T' : types[i % 10]);
        e->set_summary("Task " + std::to_string(i));
        e->edit_props().set_resource_orig(p.resource);
        // Due dates repeat every 60 entries, so many entries share a day: entry 125 falls 5 days
        // after the base day, as do entries 5 and 65.
        e->edit_due().set_due_orig(base_day() + OmDuration((i % 60) * 86400));
        if (i % 10 == 0) {
            parent = e;
        }
    }
    p.edited = p.ririz->get_entry_index(p.ririz->get_nentries() / 2);
    p.display = std::make_unique<RirizDisplay>(*p.ririz);
    // The instance is shared by the whole process, so each new project sets its own resource over
    // the one left by the benchmark before it.
    RirizQtData::instance().set_user(p.resource);
    return p;
}

// Must stay above the BENCHMARK lines: they call sizes() during static initialisation, which runs
// in order of definition within a file.
const std::vector<int> C_Sizes = {1000, 10000, 50000};

// Passed to Apply, it registers one run per size, and the benchmark reads that size back as
// state.range(0).
void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : C_Sizes) {
        b->Arg(n);
    }
    b->Unit(benchmark::kMillisecond);
}

// The editor is built on references into p, so callers declare the Project first and let the
// editor go before it.
std::unique_ptr<RirizEntryQt> open_editor(Project& p)
{
    auto editor = std::make_unique<RirizEntryQt>(*p.ririz, *p.edited, -1, RirizQtData::instance(),
                                                 *p.display, nullptr);
    editor->resize(620, 706);
    editor->initialise();
    editor->update_display();
    return editor;
}

void BM_EditorOpen(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The editor is destroyed at the end of each pass, so the time covers closing as well as
        // opening.
        auto editor = open_editor(p);
        benchmark::DoNotOptimize(editor.get());
    }
}
BENCHMARK(BM_EditorOpen)->Apply(sizes);

void BM_EditorTabSwitch(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    auto editor = open_editor(p);
    int tab = 0;
    for (auto _ : state) {
        // Steps to the next tab and wraps, with four tabs 1, 2, 3, 0. Given two or more tabs, no
        // call repeats the index just set, which Qt would ignore.
        tab = (tab + 1) % editor->tabWidget->count();
        editor->tabWidget->setCurrentIndex(tab);
    }
}
BENCHMARK(BM_EditorTabSwitch)->Apply(sizes);

// One tag added through the suggestions and taken off again.
void BM_EditorAddTag(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    auto editor = open_editor(p);
    const int tag = p.ririz->get_entry_index(3)->get_id();
    for (auto _ : state) {
        // Clearing first leaves exactly one selected tag for add_tag, whatever the previous pass
        // left selected.
        editor->tagAddList->m_selected.clear();
        editor->tagAddList->m_selected.add(tag, -1, -1);
        editor->add_tag(0);
        state.PauseTiming();
        // Taken off with the clock stopped, so that the next pass adds a tag the entry does not
        // yet hold.
        p.edited->remove_tag(*p.ririz, tag);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorAddTag)->Apply(sizes);

void BM_EditorTagFilterKeystroke(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    auto editor = open_editor(p);
    int n = 0;
    for (auto _ : state) {
        // The two texts alternate so that every call changes the field; a Qt line edit given the
        // text it already has emits no textChanged.
        editor->tagFilterField->setText(n++ % 2 == 0 ? "Task 1" : "Task 12");
    }
}
BENCHMARK(BM_EditorTagFilterKeystroke)->Apply(sizes);

void BM_ManualPlanFreeTime(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    PlanQt dialog(*p.ririz, {p.edited->get_id()}, p.resource, base_day(), nullptr);
    for (auto _ : state) {
        dialog.get_free_time(false);
    }
}
BENCHMARK(BM_ManualPlanFreeTime)->Apply(sizes);

void BM_QuickNoteTitleSearch(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    p.ririz->add_note("task 123");
    // Fetches the last note, so nothing may add another between these two lines.
    OmDBNote* note = p.ririz->get_note_no(p.ririz->get_nnotes() - 1);
    OmDBClipboardQt clipboard(*p.ririz);
    RirizJotQt window(*p.ririz, RirizQtData::instance(), *p.display, clipboard, *note, nullptr);
    for (auto _ : state) {
        window.update_display();
    }
}
BENCHMARK(BM_QuickNoteTitleSearch)->Apply(sizes);

void BM_EntryPickerOpen(benchmark::State& state)
{
    Project p = make_project(static_cast<int>(state.range(0)));
    OmItemSearchConstraints constraints;
    constraints.m_entryId = p.edited->get_id();
    for (auto _ : state) {
        ItemSearchQt picker(*p.ririz, RirizQtData::instance(), *p.display, constraints, nullptr);
        picker.update_display();
    }
}
BENCHMARK(BM_EntryPickerOpen)->Apply(sizes);

// The dialogs reach the program's application object for their settings.
class BenchApp : public OmApplicationQt
{
public:
    // Requires an OmQtApp to exist already: the cast of the global instance is unchecked, which is
    // why main constructs app before program.
    BenchApp(int argc, char** argv)
        : OmApplicationQt(argc, argv, *static_cast<OmQtApp*>(QCoreApplication::instance()), "Bench",
                          "Bench", ".bn", "1.0", "Bench-1", "01-Jan-2027", "Benchmarks", "OmTest",
                          "example.org", "(c)", "Bench", "", "", "", "")
    {
        install_hooks();
    }
    // Reports success without reading anything, as the projects here are generated in memory.
    int load_file(const std::string&) override { return OmErrC_ok; }
};

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    // Must precede the application object, which picks its platform plugin while being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application objects, so the directory is removed only after they are
    // destroyed.
    QTemporaryDir home;
    om_bench_private_home(home);
    OmQtApp app(argc, argv);
    BenchApp program(argc, argv);
    return om_bench_planner_screens_run(argc, argv);
}
