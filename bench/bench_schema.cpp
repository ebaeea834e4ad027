// The schema screens at growing sizes, offscreen: a query result table of
// 10k and 100k rows shown, a keystroke and a search of the search bar over
// 100k objects, and the schema dialog opened on 200 specs.
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibDatabase/qt/schema/omspeclistqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibObject/object/omobjectindex.h"

#include "benchdbitem.h"
#include "benchhome.h"
#include "benchmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace
{

// Times three widget paths with their data prepared outside the timed loops. The result table and
// the search bar take their database from a cache keyed by object count, so both work on the same
// objects at 100000, while the dialog benchmark builds its own because it adds specs. Each loop
// drives the widgets directly and, where a window is shown, runs the event queue so that the
// drawing counts. The entry point has to create the application object and register the classes
// before the benchmarks run.
class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase("Bench"), m_items("e") { add_container(m_items); }

private:
    OmDBContainer<OmDBObject> m_items;
};

// One database per size, filled once: names, hours and a note per object.
BenchDatabase& database(int count)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static map makes those calls reuse the filled database. The reference handed out
    // stays valid when other sizes are added, as the map owns pointers.
    static std::map<int, std::unique_ptr<BenchDatabase>> dbs;
    auto& slot = dbs[count];
    if (!slot) {
        slot = std::make_unique<BenchDatabase>();
        slot->load("", false, "", false, false, false);
        for (int i = 0; i < count; ++i) {
            auto* item = new BenchItem;
            item->set_var_value("Title", "Task number " + std::to_string(i), false);
            // Hours repeat from 0 to 39: object 41 gets 1.
            item->set_var_value("Hours", std::to_string(i % 40), false);
            item->set_var_value("Note", "a short note about the task", false);
            slot->add_object(item, slot.get(), "e", "", slot->default_spec_id(), "", -1);
        }
    }
    return *slot;
}

void BM_ResultTableShown(benchmark::State& state)
{
    BenchDatabase& db = database(static_cast<int>(state.range(0)));
    OmQuery query;
    query.set_text("Condition: From=e, Value=Title, Regex=.*;\n"
                   "Field: Title=Title, From=e, Value=Title;\n"
                   "Field: Title=Hours, From=e, Value=Hours;");
    query.parse(false, nullptr);
    OmQueryResult result;
    result.set_userowheaders(false);
    // Executed once, before the loop, so the figure covers display and not the query.
    if (query.execute(db, result) != OmErrC_ok) {
        state.SkipWithError("query failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto widget = std::make_unique<OmQueryResultQt>();
        // Assigns only the result part of the widget, while the timer is stopped, so the copy is
        // not counted.
        static_cast<OmQueryResult&>(*widget) = result;
        widget->resize(800, 600);
        state.ResumeTiming();
        widget->update_display();
        widget->show();
        // Showing a widget only queues much of its layout and painting; handling the events here
        // brings that work into the timed part.
        QCoreApplication::processEvents();
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = result.get_nids();
}
BENCHMARK(BM_ResultTableShown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(1): 0 a keystroke into the field, 1 the search that Return runs.
void BM_SearchBar(benchmark::State& state)
{
    BenchDatabase& db = database(static_cast<int>(state.range(0)));
    OmSearchFieldQt bar;
    bar.start(db, "e", "Title", "");
    const bool search = state.range(1) != 0;
    int n = 0;
    for (auto _ : state) {
        // The text must change on each pass, since a line edit sends no change signal for equal
        // text. The counter runs 1 to 999, then 0.
        bar.searchField->setText(QString("number %1").arg(++n % 1000));
        if (search) {
            // The search time includes the keystroke above.
            bar.on_searchButton_pressed();
        }
    }
}
BENCHMARK(BM_SearchBar)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_OpenSchemaDialog(benchmark::State& state)
{
    BenchDatabase db;
    db.load("", false, "", false, false, false);
    for (int i = 0; i < state.range(0); ++i) {
        auto* spec = new OmObjectSpec;
        spec->set_name("Spec" + std::to_string(i));
        // For i = 7 the text is $<size> = init("7");
        spec->set_text("$<size> = init(\"" + std::to_string(i) + "\");");
        db.add_objectspec(spec);
    }
    for (auto _ : state) {
        // Construction is timed here, unlike in the table benchmark; only destruction is left out.
        auto dialog = std::make_unique<OmSpecListQt>(db, nullptr);
        dialog->start(-1);
        dialog->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSchemaDialog)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    QTemporaryDir home;
    om_bench_private_home(home);
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("ombench");
    om_database_register_classes();
    omclassindex()->add_library("bench/schema",
                                [](OmObjectIndex& index) { index.add<BenchItem>("BenchItem"); });
    // A constant clock gives date-dependent code the same moment in every run.
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
