// Write, read and text clone of synthetic object sets in the tagged text
// format, and of one object with a 100k-line multi-valued field.
// Reports MB/s and the process's peak resident memory. Each benchmark makes
// one untimed pass first: the heap keeps what a pass gave back, so the
// largest sizes, which run a single timed pass, measure the code rather
// than the system handing out fresh pages.
#include "LibCore/ommemory.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "LibObject/object/omtextinstream.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// About twenty fields, as a stored entry has.
class BenchItem : public OmObject
{
public:
    BenchItem() { set_defaults(false); }
    BenchItem(const BenchItem& o) = default;
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchItem>(out, from, "BenchItem");
    }
    void register_omobject() override { register_objectname<BenchItem>("BenchItem"); }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int) override
    {
        OmSrlValue<int> a(id);
        OM_PROPAGATE(serialise_value(in, out, tag, "id", a));
        OmSrlValue<int> b(parent);
        OM_PROPAGATE(serialise_value(in, out, tag, "pa", b));
        OmSrlValue<int> c(priority, 0, -1);
        OM_PROPAGATE(serialise_value(in, out, tag, "pr", c));
        OmSrlValue<int> d(type);
        OM_PROPAGATE(serialise_value(in, out, tag, "t", d));
        OmSrlValue<int> e(resource);
        OM_PROPAGATE(serialise_value(in, out, tag, "r", e));
        OmSrlValue<long> f(created);
        OM_PROPAGATE(serialise_value(in, out, tag, "cr", f));
        OmSrlValue<double> g(duration);
        OM_PROPAGATE(serialise_value(in, out, tag, "du", g));
        OmSrlValue<double> h(remaining);
        OM_PROPAGATE(serialise_value(in, out, tag, "re", h));
        OmSrlValue<double> i(cost, 2);
        OM_PROPAGATE(serialise_value(in, out, tag, "co", i));
        OmSrlValue<double> j(progress);
        OM_PROPAGATE(serialise_value(in, out, tag, "pg", j));
        OmSrlValue<bool> k(done);
        OM_PROPAGATE(serialise_value(in, out, tag, "dn", k));
        OmSrlValue<bool> l(fixed);
        OM_PROPAGATE(serialise_value(in, out, tag, "fx", l));
        OmSrlValue<char> m(code);
        OM_PROPAGATE(serialise_value(in, out, tag, "cd", m));
        OM_PROPAGATE(serialise_string(in, out, tag, "nm", name));
        OM_PROPAGATE(serialise_string(in, out, tag, "nt", note));
        OM_PROPAGATE(serialise_string(in, out, tag, "ow", owner));
        OM_PROPAGATE(serialise_string(in, out, tag, "ct", category));
        OM_PROPAGATE(serialise_string(in, out, tag, "lk", link, true));
        OmSrlValueVector<int> n(deps);
        OM_PROPAGATE(serialise_value(in, out, tag, "dp", n));
        return OmErrC_ok;
    }

    int id = 0;
    int parent = 0;
    int priority = 0;
    int type = 0;
    int resource = 0;
    long created = 0;
    double duration = 0;
    double remaining = 0;
    double cost = 0;
    double progress = 0;
    bool done = false;
    bool fixed = false;
    char code = 'T';
    std::string name;
    std::string note;
    std::string owner;
    std::string category;
    std::string link;
    std::vector<int> deps;
};

class BenchSet : public OmObject
{
public:
    BenchSet() { set_defaults(false); }
    BenchSet(const BenchSet& o) : OmObject(o), items(o.items) { set_defaults(false); }
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchSet>(out, from, "BenchSet");
    }
    void register_omobject() override { register_objectname<BenchSet>("BenchSet"); }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        OmSrlObjectArray<BenchItem> a(items, version);
        OM_PROPAGATE(serialise_object(in, out, tag, "i", a));
        OmSrlValueVector<int> v(values);
        OM_PROPAGATE(serialise_value(in, out, tag, "v", v));
        return OmErrC_ok;
    }

    OmPtrArray<BenchItem> items{true};
    std::vector<int> values;
};

// A block with a list of values and nested blocks of its own: a chain of
// these nests as deep as the reader allows, a flat set holds as many side
// by side.
class BenchLevel : public OmObject
{
public:
    BenchLevel() { set_defaults(false); }
    BenchLevel(const BenchLevel& o) : OmObject(o), values(o.values), inner(o.inner)
    {
        set_defaults(false);
    }
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchLevel>(out, from, "BenchLevel");
    }
    void register_omobject() override { register_objectname<BenchLevel>("BenchLevel"); }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        OmSrlValueVector<int> v(values);
        OM_PROPAGATE(serialise_value(in, out, tag, "v", v));
        OmSrlObjectArray<BenchLevel> a(inner, version);
        OM_PROPAGATE(serialise_object(in, out, tag, "in", a));
        return OmErrC_ok;
    }

    std::vector<int> values;
    OmPtrArray<BenchLevel> inner{true};
};

void register_bench(OmObjectIndex& index)
{
    index.add<BenchItem>("BenchItem");
    index.add<BenchSet>("BenchSet");
    index.add<BenchLevel>("BenchLevel");
}

// levels blocks of values lines each, nested in a chain or side by side in
// one outer block.
std::unique_ptr<BenchLevel> make_levels(int levels, int values, bool nested)
{
    omclassindex()->add_library("bench", &register_bench);
    auto root = std::make_unique<BenchLevel>();
    BenchLevel* at = root.get();
    for (int l = 0; l < levels; ++l) {
        auto* level = new BenchLevel;
        for (int n = 0; n < values; ++n) {
            level->values.push_back(1000000 + n);
        }
        at->inner.push_back(level);
        if (nested) {
            at = level;
        }
    }
    return root;
}

std::unique_ptr<BenchSet> make_set(int objects, int values)
{
    omclassindex()->add_library("bench", &register_bench);
    auto set = std::make_unique<BenchSet>();
    for (int n = 0; n < objects; ++n) {
        auto* it = new BenchItem;
        it->id = n;
        it->parent = n / 10;
        it->priority = n % 5;
        it->type = n % 3;
        it->resource = n % 17;
        it->created = 1700000000L + n;
        it->duration = 3600.0 * (n % 9) + 0.25;
        it->remaining = it->duration / 3.0;
        it->cost = n * 1.5;
        it->progress = (n % 100) / 100.0;
        it->done = n % 2 == 0;
        it->fixed = n % 7 == 0;
        it->name = "Task number " + std::to_string(n);
        it->note = "A note with a line break\nand a back\\slash";
        it->owner = "owner" + std::to_string(n % 11);
        it->category = "Category";
        it->deps = {n - 1, n - 2};
        set->items.push_back(it);
    }
    for (int n = 0; n < values; ++n) {
        set->values.push_back(n * 7);
    }
    return set;
}

// Takes the bytes as a file's buffer does: a fixed buffer, handed on (here
// counted) each time it fills, so the figure is the writer's and not the
// growth of a string as large as the file.
class FileLikeSink : public std::streambuf
{
public:
    FileLikeSink() : m_buffer(std::size_t(1) << 16)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    std::size_t written() { return m_written + static_cast<std::size_t>(pptr() - pbase()); }

protected:
    int_type overflow(int_type c) override
    {
        m_written += static_cast<std::size_t>(pptr() - pbase());
        benchmark::DoNotOptimize(m_buffer.data());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return c;
    }

private:
    std::vector<char> m_buffer;
    std::size_t m_written = 0;
};

long minor_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// faults_before: the process's page faults before the timed passes; their
// count per pass shows how much of a pass went to fresh memory.
void report(benchmark::State& state, std::size_t bytes, long faults_before)
{
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["faults"] = static_cast<double>(minor_faults() - faults_before) /
                               static_cast<double>(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["text_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::string text_of(const OmObject& object)
{
    std::string text;
    object.object_to_string(text, 0);
    return text;
}

void BM_Write(benchmark::State& state, int objects, int values)
{
    const auto set = make_set(objects, values);
    {
        FileLikeSink sink;
        std::ostream out(&sink);
        set->write_class(out, 0);
    }
    std::size_t bytes = 0;
    const long faults = minor_faults();
    for (auto _ : state) {
        FileLikeSink sink;
        std::ostream out(&sink);
        set->write_class(out, 0);
        bytes = sink.written();
        benchmark::DoNotOptimize(bytes);
    }
    report(state, bytes, faults);
}

// One read whose object is thrown away, as the untimed pass.
void read_once(const std::string& text)
{
    OmTextInStream in(text);
    OmObject* object = nullptr;
    OmObject::read_class(in, object, 0);
    delete object;
}

void BM_Read(benchmark::State& state, int objects, int values)
{
    const std::string text = text_of(*make_set(objects, values));
    read_once(text);
    const long faults = minor_faults();
    for (auto _ : state) {
        OmTextInStream in(text);
        OmObject* object = nullptr;
        OmObject::read_class(in, object, 0);
        benchmark::DoNotOptimize(object);
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
    report(state, text.size(), faults);
}

void BM_TextClone(benchmark::State& state, int objects, int values)
{
    const auto set = make_set(objects, values);
    read_once(text_of(*set));
    std::size_t bytes = 0;
    const long faults = minor_faults();
    for (auto _ : state) {
        std::string text;
        set->object_to_string(text, 0);
        OmObject* copy = nullptr;
        OmObject::object_from_string(text, copy, 0);
        bytes = text.size();
        state.PauseTiming();
        delete copy;
        state.ResumeTiming();
    }
    report(state, bytes, faults);
}

// The same amount of text read from blocks nested 255 deep and from 255
// blocks side by side: the rate and the memory must not depend on the
// nesting.
void BM_ReadLevels(benchmark::State& state, bool nested)
{
    const int levels = OmObject::C_MaxDepth - 1;
    const std::string text = text_of(*make_levels(levels, 2800, nested));
    read_once(text);
    const long faults = minor_faults();
    for (auto _ : state) {
        OmTextInStream in(text);
        OmObject* object = nullptr;
        OmObject::read_class(in, object, 0);
        benchmark::DoNotOptimize(object);
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
    report(state, text.size(), faults);
}

void register_all()
{
    benchmark::RegisterBenchmark("ReadLevels/flat", BM_ReadLevels, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadLevels/nested", BM_ReadLevels, true)
        ->Unit(benchmark::kMillisecond);
    for (int objects : {1000, 10000, 100000, 1000000}) {
        const std::string size = std::to_string(objects);
        benchmark::RegisterBenchmark(("Write/objects:" + size).c_str(), BM_Write, objects, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Read/objects:" + size).c_str(), BM_Read, objects, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TextClone/objects:" + size).c_str(), BM_TextClone, objects,
                                     0)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Write/lines:100000", BM_Write, 0, 100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Read/lines:100000", BM_Read, 0, 100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TextClone/lines:100000", BM_TextClone, 0, 100000)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does at start-up.
    om_use_large_pages();
    om_keep_freed_memory();
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
