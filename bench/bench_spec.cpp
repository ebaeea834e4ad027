// Spec texts: tokenise and parse, resolution with inheritance chains, specs
// resolved and applied over a database, value expansion, and embedded
// expressions with the cache warm and cold.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbscriptcache.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecimpl.h"
#include "LibDatabase/db/objects/omspecresolver.h"
#include "LibDatabase/db/objects/omvariable.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A spec of about twenty statements; every fifth spec starts a new
// inheritance chain, the others inherit the one before.
std::string spec_text(int i)
{
    std::string t = "# spec " + std::to_string(i) + "\n";
    if (i % 5 != 0) {
        t += "inherits S" + std::to_string(i - 1) + ";\n";
    }
    for (int v = 0; v < 10; ++v) {
        t += "$<V" + std::to_string(v) + "_" + std::to_string(i) + "> = init(\"value " +
             std::to_string(v) + "\");\n";
    }
    t += "$<Sum> = eval(>\"$=($<V1_" + std::to_string(i) + "> + 1)\"<);\n";
    t += "constrain $<V0_" + std::to_string(i) + "> choice \"a,b,c\";\n";
    t += "private $<V1_" + std::to_string(i) + ">, $<V2_" + std::to_string(i) + ">;\n";
    t += "$[Sub] = ${S" + std::to_string(i - i % 5) + "}[];\n";
    t += "@Script Check >\"\nvar x = 1;\nreturn x;\n\"<;\n";
    return t;
}

struct Specs {
    std::map<std::string, std::unique_ptr<OmDBObject>> owners;
    std::map<std::string, std::unique_ptr<OmObjectSpecImpl>> specs;
    explicit Specs(int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string name = "S" + std::to_string(i);
            owners[name] = std::make_unique<OmDBObject>();
            specs[name] = std::make_unique<OmObjectSpecImpl>(owners[name].get(), name);
            specs[name]->set_text(spec_text(i));
        }
    }
};

void BM_SpecParse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Specs set(n);
    for (auto _ : state) {
        for (auto& s : set.specs) {
            s.second->clear_variables();
            int line = 0;
            benchmark::DoNotOptimize(s.second->parse(&line));
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpecParse)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SpecResolve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Specs set(n);
    const auto lookup = [&set](const std::string& name) -> OmObjectSpecImpl* {
        auto it = set.specs.find(name);
        return it == set.specs.end() ? nullptr : it->second.get();
    };
    for (auto _ : state) {
        OmSpecResolver resolver(lookup, [](OmObjectSpecImpl& s, int* line) {
            OM_PROPAGATE(s.clear_variables());
            return s.parse(line);
        });
        for (auto& s : set.specs) {
            benchmark::DoNotOptimize(resolver.resolve(*s.second, nullptr));
        }
        std::vector<const OmObjectSpecImpl*> all;
        for (auto& s : set.specs) {
            all.push_back(s.second.get());
        }
        benchmark::DoNotOptimize(OmSpecResolver::check_child_loops(all, lookup, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpecResolve)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ExpressionCold(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        OmDBScriptCache cache;
        benchmark::DoNotOptimize(cache.evaluate("$=(" + std::to_string(++i) + " * 2)", 0));
    }
}
BENCHMARK(BM_ExpressionCold)->Unit(benchmark::kMicrosecond);

void BM_ExpressionWarm(benchmark::State& state)
{
    OmDBScriptCache cache;
    cache.evaluate("$=(21 * 2)", 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.evaluate("$=(21 * 2)", 0));
    }
}
BENCHMARK(BM_ExpressionWarm)->Unit(benchmark::kMicrosecond);

// A database whose container "DB:X" holds the top-level objects.
class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase("Bench"), m_top("DB:X") { add_container(m_top); }

private:
    OmDBContainer<OmDBObject> m_top;
};

// Specs resolved and applied to every object of a database holding n
// objects spread over 50 specs (inheritance chains of five).
// Built once per size: the first application evaluates every expression
// cold, which is measured by the expression benchmarks.
BenchDatabase& spec_database(int n)
{
    static std::map<int, std::unique_ptr<BenchDatabase>> made;
    std::unique_ptr<BenchDatabase>& slot = made[n];
    if (slot != nullptr) {
        return *slot;
    }
    get_omerror()->set_action(OmErrAct_Return, 3);
    slot = std::make_unique<BenchDatabase>();
    BenchDatabase& db = *slot;
    db.load("", false, "", false, false, false);
    std::vector<int> ids;
    for (int i = 0; i < 50; ++i) {
        auto* spec = new OmObjectSpec;
        spec->set_name("S" + std::to_string(i));
        spec->set_text(spec_text(i));
        db.add_objectspec(spec);
        ids.push_back(spec->get_id());
    }
    db.parse_objectspecs(false);
    for (int i = 0; i < n; ++i) {
        db.add_object(new OmDBObject, &db, "DB:X", "", ids[static_cast<std::size_t>(i % 50)], "",
                      -1);
    }
    db.apply_objectspecs();
    return db;
}

void BM_SpecResolveAndApply(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BenchDatabase& db = spec_database(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.parse_objectspecs(false));
        benchmark::DoNotOptimize(db.apply_objectspecs());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpecResolveAndApply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// update_vars over objects of ten variables each, half of them derived
// from references to the others and to the parent: n variables in all.
void BM_ValueExpansion(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    OmDBObject parent;
    parent.set_id(1, OmDate(), true);
    parent.add_var(new OmVariable("Total", "100", true));
    std::vector<std::unique_ptr<OmDBObject>> objects;
    for (int i = 0; i < n / 10; ++i) {
        auto object = std::make_unique<OmDBObject>();
        object->set_id(i + 2, OmDate(), true);
        object->set_parent(&parent, "A", "", nullptr);
        for (int v = 0; v < 5; ++v) {
            object->add_var(
                new OmVariable("P" + std::to_string(v), "value " + std::to_string(v), true));
        }
        for (int v = 0; v < 5; ++v) {
            auto* d = new OmVariable("D" + std::to_string(v), "", false);
            d->set_isderived(true);
            d->set_spec("$<%UP" + std::to_string(v) + "> of $<^Total> ($<P0>)");
            object->add_var(d);
        }
        objects.push_back(std::move(object));
    }
    for (auto _ : state) {
        for (auto& object : objects) {
            benchmark::DoNotOptimize(object->update_vars());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ValueExpansion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An expression reading a referenced value, expanded through a variable's
// own cache (warm) or with a fresh cache each time (cold).
void BM_ExpansionWithExpression(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    OmDBObject object;
    object.add_var(new OmVariable("Cost", "21", true));
    OmDBScriptCache cache;
    for (auto _ : state) {
        std::string text = "Total: $=($<Cost> * 2)";
        OmDBScriptCache fresh;
        benchmark::DoNotOptimize(object.apply_vars(text, false, warm ? &cache : &fresh));
    }
}
BENCHMARK(BM_ExpansionWithExpression)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The script engine needs an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
