// Spec texts: tokenise and parse, resolution with inheritance chains, and
// embedded expressions with the cache warm and cold.
#include "LibDatabase/db/omdbobject.h"
#include "LibDatabase/db/omdbscriptcache.h"
#include "LibDatabase/db/omobjectspecimpl.h"
#include "LibDatabase/db/omspecresolver.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    // The script engine needs an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
