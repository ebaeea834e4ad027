// The query engine at growing sizes: one-kind queries with one text
// condition, three conditions (also through an application's query class)
// and a regular expression over 1k, 10k and 100k objects; a two-kind query
// (10k x 100); look-up by index; aggregation of 10k row titles; and parsing
// 1k statements. Reports the time per run and, per query, the time per
// object.
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtableentry.h"
#include "LibObject/object/omobjectindex.h"
#include "benchmain.h"

#include <map>
#include <memory>
#include <string>

namespace
{

// A database with two kinds of object, held in the containers "e" and "r". These are the names the
// queries below give in From=, so renaming one means changing the query texts as well.
class BenchQueryDatabase : public OmDatabase
{
public:
    BenchQueryDatabase() : OmDatabase("Bench"), m_e("e"), m_r("r")
    {
        add_container(m_e);
        add_container(m_r);
    }

private:
    OmDBContainer<OmDBObject> m_e;
    OmDBContainer<OmDBObject> m_r;
};

// Databases are built once per size and kept for the whole program.
BenchQueryDatabase& database(int tasks, int resources)
{
    // The key is the pair of sizes, so (10000, 0) and (10000, 100) are separate databases. Each
    // sits behind its own pointer, and a reference returned earlier stays valid when another size
    // is added. Benchmarks share these objects, so none may change them.
    static std::map<std::pair<int, int>, std::unique_ptr<BenchQueryDatabase>> made;
    // Indexing the map inserts an empty pointer for a new pair of sizes; that is what the test
    // below takes as "not built yet".
    auto& slot = made[{tasks, resources}];
    if (!slot) {
        om_database_register_classes();
        slot = std::make_unique<BenchQueryDatabase>();
        slot->load("", false, "", false, false, false);
        for (int i = 0; i < tasks; ++i) {
            auto* item = new OmDBObject;
            // The values decide how many objects a condition lets through. Title differs on each
            // object, Cost runs from 0 to 99, every third State is "open", and Owner is one of
            // seven. Changing a cycle here changes the row counts of the queries below.
            item->set_var_value("Title", "Task number " + std::to_string(i), false);
            item->set_var_value("Cost", std::to_string(i % 100), false);
            item->set_var_value("State", i % 3 == 0 ? "open" : "done", false);
            item->set_var_value("Owner", "person" + std::to_string(i % 7), false);
            slot->add_object(item, slot.get(), "e", "", -1, "", -1);
        }
        for (int i = 0; i < resources; ++i) {
            auto* item = new OmDBObject;
            item->set_var_value("Name", "R" + std::to_string(i), false);
            slot->add_object(item, slot.get(), "r", "", -1, "", -1);
        }
    }
    return *slot;
}

// A query class of the application's own, which takes the general search.
class BenchAppQuery : public OmQuery
{
};

// Parses the text once, then times execute() alone. The template argument chooses the query class,
// so one text can be run through OmQuery and through a class derived from it.
template <class Query = OmQuery>
void run_query(benchmark::State& state, const std::string& text, int tasks, int resources)
{
    // Fetched before the loop, so building the database on first use is not timed.
    const OmDatabase& db = database(tasks, resources);
    Query query;
    query.set_text(text);
    if (query.parse(false, nullptr) != OmErrC_ok) {
        state.SkipWithError("parse failed");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        // A new result for each run, so rows cannot pile up from one run to the next. Making and
        // destroying it is part of the time.
        OmQueryResult result;
        result.set_userowheaders(false);
        if (query.execute(db, result) != OmErrC_ok) {
            state.SkipWithError("run failed");
            // SkipWithError does not leave the loop body by itself; the break keeps a failed
            // result from being counted.
            break;
        }
        rows = result.get_nids();
    }
    state.counters["rows"] = rows;
    // An inverted rate, which gives seconds per object: 10 runs over 1000 objects in 0.02 s are
    // 500,000 objects a second, shown as 2 microseconds. The two kinds are added, not multiplied,
    // so for a two-kind query this is not the time per pair.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (tasks + resources),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QueryOneText(benchmark::State& state)
{
    run_query(state,
              "Condition: From=e, Value=Title, Text=Task number 77;\n"
              "Field: Title=T, From=e, Value=Title;",
              static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_QueryOneText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QueryThreeConditions(benchmark::State& state)
{
    // The cycles 3, 100 and 7 share no factor, so the conditions meet on 49 of every 2100 objects.
    // The first is task 66: 66 % 3 is 0, its cost 66 is above 50, and 66 % 7 is 3.
    run_query(state,
              "Condition: From=e, Value=State, Text=open;\n"
              "Condition: From=e, Value=Cost, GreaterThan=50;\n"
              "Condition: From=e, Value=Owner, Text=person3;\n"
              "Field: Title=T, From=e, Value=Title;\nField: Title=C, From=e, Value=Cost;",
              static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_QueryThreeConditions)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_QueryThreeConditionsGeneral(benchmark::State& state)
{
    // Same text and same sizes as BM_QueryThreeConditions, hence the same shared database. Keep
    // the two texts alike, or the times no longer compare the query classes.
    run_query<BenchAppQuery>(
        state,
        "Condition: From=e, Value=State, Text=open;\n"
        "Condition: From=e, Value=Cost, GreaterThan=50;\n"
        "Condition: From=e, Value=Owner, Text=person3;\n"
        "Field: Title=T, From=e, Value=Title;\nField: Title=C, From=e, Value=Cost;",
        static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_QueryThreeConditionsGeneral)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_QueryRegex(benchmark::State& state)
{
    // Matches the numbers that begin with 9: of 1000 tasks these are 9, 90 to 99 and 900 to 999,
    // so 111 rows.
    run_query(state,
              "Condition: From=e, Value=Title, Regex=.*number 9.*;\n"
              "Field: Title=T, From=e, Value=Title;",
              static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_QueryRegex)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QueryTwoKinds(benchmark::State& state)
{
    // Costs 91 to 99 leave 900 of the 10,000 tasks. With 100 resources the expression leaves R1
    // and R10 to R19, so 11 names and 9900 pairs; with 10 resources only R1 is left.
    run_query(state,
              "Condition: From=e, Value=Cost, GreaterThan=90;\n"
              "Condition: From=r, Value=Name, Regex=R1.*;\n"
              "Field: Title=T, From=e, Value=Title;\nField: Title=R, From=r, Value=Name;",
              10000, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_QueryTwoKinds)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LookupByIndex(benchmark::State& state)
{
    const OmDatabase& db = database(static_cast<int>(state.range(0)), 0);
    const int n = db.get_nobjects();
    int i = 0;
    for (auto _ : state) {
        // The object found is not used, so DoNotOptimize keeps the compiler from dropping the
        // look-up.
        benchmark::DoNotOptimize(db.get_object_by_index(1 + (i * 7919) % (n - 1)));
        ++i;
    }
}
// No unit is set, so times appear in the library's default nanoseconds, which suits a single
// look-up.
BENCHMARK(BM_LookupByIndex)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Aggregate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Filled once as a pattern; the timed loop works on copies of it.
    OmQueryResult filled;
    filled.add_field(OmQueryField("Name", "e", "Title", ""));
    filled.add_field(OmQueryField("Amount", "e", "Cost", ""));
    const OmColour white(100, 100, 100, 100);
    for (int r = 0; r < count; ++r) {
        auto* id = new OmQueryId;
        id->add_id(OmId(r, -1, -1));
        filled.add_id(id);
        // Since 20 divides 200, each Sub falls under one Category only: row 225 becomes
        // "Category5:Sub25:Item number 225". From 200 rows on there are 20 categories and 200
        // subs, however many items follow.
        const std::string title = "Category" + std::to_string(r % 20) + ":Sub" +
                                  std::to_string(r % 200) + ":Item number " + std::to_string(r);
        filled.set_entry(OmTableEntry(title, OmId(), white, -1), 0, r);
        filled.set_entry(OmTableEntry(std::to_string(r % 50), OmId(), white, -1), 1, r);
    }
    filled.finalise();
    int groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // post_process() changes the result it is called on, so each run needs an untouched copy.
        // Copying is kept out of the time, but the copy's destruction at the end of the body is in
        // it.
        OmQueryResult result(filled);
        state.ResumeTiming();
        result.post_process(OmQueryResult::E_Aggregate, 0, "%.0f");
        // The rows that aggregation added to the original ones.
        groups = result.get_nids() - count;
    }
    state.counters["groups"] = groups;
    state.counters["per_title"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Aggregate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Even numbers give a condition and odd ones a field, so 1000 statements are 500 of each
        // and both parsing paths weigh the same.
        text += i % 2 == 0
                    ? "Condition: From=e, Value=Cost, GreaterThan=" + std::to_string(i) + ";\n"
                    : "Field: Title=\"Column " + std::to_string(i) +
                          "\", From=e, Value=Title, Format=%d;\n";
    }
    // One query is parsed again in each run with its text set only once, so the figure relies on
    // parse() starting afresh each time.
    OmQuery query;
    query.set_text(text);
    for (auto _ : state) {
        if (query.parse(false, nullptr) != OmErrC_ok) {
            state.SkipWithError("parse failed");
            break;
        }
    }
    state.counters["statements"] = count;
}
BENCHMARK(BM_Parse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

OM_BENCHMARK_MAIN();
