// Stored objects at growing sizes: creating 10k and 100k objects with ten
// variables each, writing and reading their records (MB/s), and rebuilding
// the containers of a database of 100k objects, with the bare reads of the
// rebuild for reference.
//
// Each benchmark makes one untimed pass first. The heap keeps what a pass
// frees, so later passes run on memory the process already holds; without
// that pass the larger sizes, which run a single timed pass, would measure
// the system handing out fresh pages (tens of microseconds a page on a
// loaded virtual machine) while the smaller ones reuse their memory.
#include "LibCore/ommemory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbobjectregister.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omtextinstream.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

// A stored object with a child container and a title of its own.
class BenchStored : public OmDBObject
{
public:
    BenchStored() : m_children("CH")
    {
        register_omobject();
        add_container(m_children);
    }
    BenchStored(const BenchStored& other) : OmDBObject(other), m_children("CH")
    {
        register_omobject();
        add_container(m_children);
        m_title = other.m_title;
    }
    void register_omobject() override { register_objectname<BenchStored>("BenchStored"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchStored>(out, from, "BenchStored");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        OM_PROPAGATE(serialise_string(in, out, tag, "title", m_title, true));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "d", version));
        return OmErrC_ok;
    }
    void set_title(const std::string& title) { m_title = title; }

private:
    OmDBContainer<OmDBObject> m_children;
    std::string m_title;
};

// Holds the objects of one run as nested records.
class BenchHolder : public OmObject
{
public:
    BenchHolder() { register_omobject(); }
    BenchHolder(const BenchHolder& other) : OmObject(other) { register_omobject(); }
    void register_omobject() override { register_objectname<BenchHolder>("BenchHolder"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchHolder>(out, from, "BenchHolder");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        OmSrlObjectArray<BenchStored> a(items, version);
        return serialise_object(in, out, tag, "o", a);
    }

    OmPtrArray<BenchStored> items{true};
};

// A database whose own container "DB:X" holds the top-level objects.
class BenchDatabase : public OmDatabase
{
public:
    BenchDatabase() : OmDatabase(""), m_top("DB:X") { add_container(m_top); }

private:
    OmDBContainer<OmDBObject> m_top;
};

void register_classes()
{
    om_database_register_classes();
    omclassindex()->add_library("bench/dbobject", [](OmObjectIndex& index) {
        index.add<BenchStored>("BenchStored");
        index.add<BenchHolder>("BenchHolder");
    });
}

BenchStored* make_object(int n)
{
    auto* o = new BenchStored;
    o->set_title("Task number " + std::to_string(n));
    o->set_id(n, OmDateUtils::now(), true);
    o->add_link(n / 2, "dep");
    for (int v = 0; v < 10; ++v) {
        o->add_var(new OmVariable("Var" + std::to_string(v), "value " + std::to_string(n * 10 + v),
                                  v % 3 != 0));
    }
    return o;
}

std::unique_ptr<BenchHolder> make_holder(int objects)
{
    register_classes();
    auto holder = std::make_unique<BenchHolder>();
    holder->items.reserve(objects);
    for (int n = 0; n < objects; ++n) {
        holder->items.push_back(make_object(n));
    }
    return holder;
}

// Appends to a string reserved beforehand, as a file's buffer takes the
// bytes, so the figure is the writer's and not the string's regrowth.
class StringSink : public std::streambuf
{
public:
    explicit StringSink(std::size_t reserve) { m_text.reserve(reserve); }
    std::string& text() { return m_text; }

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            m_text += static_cast<char>(c);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        m_text.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string m_text;
};

std::string text_of(const OmObject& object)
{
    std::string text;
    object.object_to_string(text, 0);
    return text;
}

void BM_Create(benchmark::State& state)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    make_holder(objects).reset();
    for (auto _ : state) {
        BenchHolder holder;
        holder.items.reserve(objects);
        for (int n = 0; n < objects; ++n) {
            holder.items.push_back(make_object(n));
        }
        benchmark::DoNotOptimize(holder.items.size());
        state.PauseTiming();
        holder.items.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_RecordWrite(benchmark::State& state)
{
    const auto holder = make_holder(static_cast<int>(state.range(0)));
    const std::size_t expected = text_of(*holder).size();
    StringSink sink(expected);
    std::size_t bytes = 0;
    {
        std::ostream out(&sink);
        holder->write_class(out, 0);
    }
    for (auto _ : state) {
        sink.text().clear();
        std::ostream out(&sink);
        holder->write_class(out, 0);
        bytes = sink.text().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["text_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_RecordRead(benchmark::State& state)
{
    const std::string text = text_of(*make_holder(static_cast<int>(state.range(0))));
    {
        OmTextInStream in(text);
        OmObject* object = nullptr;
        OmObject::read_class(in, object, 0);
        delete object;
    }
    for (auto _ : state) {
        OmTextInStream in(text);
        OmObject* object = nullptr;
        OmObject::read_class(in, object, 0);
        benchmark::DoNotOptimize(object);
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

// Every tenth object stands at the top; the others are children of the
// nearest top-level object before them.
void make_tree(BenchDatabase& db, int objects)
{
    OmDBObject* top = nullptr;
    for (int n = 0; n < objects; ++n) {
        auto* o = new BenchStored;
        if (n % 10 == 0) {
            db.add_object(o, &db, "DB:X", "", -1, "", -1);
            top = o;
        } else {
            db.add_object(o, top, "CH", "", -1, "", -1);
        }
    }
    db.resolve_containers();
}

void BM_ContainerRebuild(benchmark::State& state)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    BenchDatabase db;
    make_tree(db, objects);
    for (auto _ : state) {
        const int r = db.resolve_containers();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

// The least any rebuild must do: read, in store order, what it reads of each
// object (parent id, state, whether its containers may hold anything, its
// stored container tag, parent and database pointers, and the marks of its
// containers where they may hold something), asking for the same lines of
// each object as far ahead as the rebuild does, and file nothing. Its
// growth with size is the memory's, not the rebuild's.
void BM_ContainerRebuildReads(benchmark::State& state)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    BenchDatabase db;
    make_tree(db, objects);
    std::vector<const OmDBObject*> order;
    order.reserve(static_cast<std::size_t>(db.get_nobjects()));
    for (int i = 0; i < db.get_nobjects(); ++i) {
        order.push_back(db.get_object_by_index(i));
    }
    constexpr std::size_t C_Ahead = 20;
    constexpr std::size_t C_Near = 10;
    for (auto _ : state) {
        long sum = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + C_Ahead < order.size()) {
                order[i + C_Ahead]->prefetch_head();
            }
            if (i + C_Near < order.size()) {
                order[i + C_Near]->prefetch_containers();
            }
            const OmDBObject* o = order[i];
            sum += o->get_parent_id() + o->get_obj_state();
            if (o->containers_may_hold()) {
                for (int c = 0; c < o->get_ncontainers(); ++c) {
                    sum += o->get_container_by_index(c)->in_rebuild(0) ? 1 : 0;
                }
            }
            const std::string* tag = o->stored_container_tag();
            sum += tag != nullptr
                       ? static_cast<long>(tag->size()) + (tag->empty() ? 0 : tag->front())
                       : 0;
            sum += o->get_parent() != nullptr && o->get_database() == &db ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

// Looking objects up by id in an order unrelated to the store's, as links,
// queries and the rebuild's parents do.
void BM_LookupById(benchmark::State& state)
{
    register_classes();
    const int objects = static_cast<int>(state.range(0));
    BenchDatabase db;
    make_tree(db, objects);
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        ids.push_back(db.get_object_by_index(static_cast<int>((i * 7919LL) % objects))->get_id());
    }
    for (auto _ : state) {
        long found = 0;
        for (const int id : ids) {
            found += db.get_object_by_id(id) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

} // namespace

BENCHMARK(BM_Create)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RecordRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ContainerRebuild)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_LookupById)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ContainerRebuildReads)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

int main(int argc, char** argv)
{
    // As the program does at start-up.
    om_use_large_pages();
    QCoreApplication app(argc, argv);
    om_keep_freed_memory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
