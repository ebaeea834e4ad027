#include "objecttestclasses.h"

#include <iostream>

namespace
{
void register_all()
{
    omclassindex()->add_library("objecttest", &objecttest_register_classes);
}
} // namespace

// --- DayTypeEntry ----------------------------------------------------------------

void DayTypeEntry::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    start = end = timeType = 0;
    comment.clear();
}

int DayTypeEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<DayTypeEntry>(out, from, "DayTypeEntry");
}

void DayTypeEntry::register_omobject()
{
    register_objectname<DayTypeEntry>("DayTypeEntry");
}

int DayTypeEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    OmSrlValue<int> s(start);
    OM_PROPAGATE(serialise_value(in, out, tag, "start", s));
    OmSrlValue<int> e(end);
    OM_PROPAGATE(serialise_value(in, out, tag, "end", e));
    OmSrlValue<int> t(timeType);
    OM_PROPAGATE(serialise_value(in, out, tag, "timeType", t));
    OM_PROPAGATE(serialise_string(in, out, tag, "comment", comment));
    return OmErrC_ok;
}

// --- SpecialEntry ----------------------------------------------------------------

void SpecialEntry::set_defaults(bool full)
{
    if (full) {
        DayTypeEntry::set_defaults(true);
    }
    register_omobject();
    extra = 0;
}

int SpecialEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<SpecialEntry>(out, from, "SpecialEntry");
}

void SpecialEntry::register_omobject()
{
    register_objectname<SpecialEntry>("SpecialEntry");
}

int SpecialEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    OmSrlValue<int> x(extra);
    OM_PROPAGATE(serialise_value(in, out, tag, "x", x));
    return DayTypeEntry::serialise(in, out, "DayTypeEntry", version);
}

// --- DayType ---------------------------------------------------------------------

DayType& DayType::operator=(const DayType& o)
{
    OmObject::operator=(o);
    id = o.id;
    name = o.name;
    // Elements may be of derived classes: copy them through the registry.
    entry.clear();
    for (const DayTypeEntry* e : o.entry) {
        entry.push_back(static_cast<DayTypeEntry*>(e->clone_class()));
    }
    ref = o.ref;
    return *this;
}

void DayType::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    id = 0;
    name.clear();
    entry.clear();
    ref.clear();
}

int DayType::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<DayType>(out, from, "DayType");
}

void DayType::register_omobject()
{
    register_objectname<DayType>("DayType");
}

int DayType::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<int> i(id);
    OM_PROPAGATE(serialise_value(in, out, tag, "id", i));
    OM_PROPAGATE(serialise_string(in, out, tag, "name", name));
    OmSrlObjectArray<DayTypeEntry> e(entry, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "entry", e));
    OmSrlValueVector<int> r(ref);
    OM_PROPAGATE(serialise_value(in, out, tag, "ref", r));
    return OmErrC_ok;
}

// --- Sample ----------------------------------------------------------------------

Sample& Sample::operator=(const Sample& o)
{
    OmObject::operator=(o);
    count = o.count;
    plain = o.plain;
    amount = o.amount;
    price = o.price;
    flag = o.flag;
    code = o.code;
    big = o.big;
    note = o.note;
    title = o.title;
    legacyNo = o.legacyNo;
    revision = o.revision;
    generation = o.generation;
    values = o.values;
    words = o.words;
    lines = o.lines;
    owned = o.owned;
    quals = o.quals;
    uniqueQuals = o.uniqueQuals;
    single = o.single;
    // Elements may be of derived classes: copy them through the registry.
    entries.clear();
    for (const DayTypeEntry* e : o.entries) {
        entries.push_back(static_cast<DayTypeEntry*>(e->clone_class()));
    }
    pair = o.pair;
    return *this;
}

void Sample::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
}

int Sample::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Sample>(out, from, "Sample");
}

void Sample::register_omobject()
{
    register_objectname<Sample>("Sample");
}

int Sample::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<int> n(count, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "n", n));
    OmSrlValue<int> p(plain);
    OM_PROPAGATE(serialise_value(in, out, tag, "p", p));
    OmSrlValue<double> a(amount, 0.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "a", a));
    OmSrlValue<double> pr(price, 2);
    OM_PROPAGATE(serialise_value(in, out, tag, "pr", pr));
    OmSrlValue<bool> f(flag, false, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "f", f));
    OmSrlValue<char> c(code, 'A', -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "c", c));
    OmSrlValue<long> b(big, 0L, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "b", b));
    OM_PROPAGATE(serialise_string(in, out, tag, "note", note, true));
    OM_PROPAGATE(serialise_string(in, out, tag, "title", title));
    OmSrlValue<int> ln(legacyNo);
    OM_PROPAGATE(serialise_value(in, out, "Sample", "ln", ln, true));
    OmSrlValue<int> lv(revision, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "lv", lv, true));
    OmSrlValue<int> lg(generation, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "lg", static_cast<OmSrl&>(lg), true));
    OmSrlValueVector<double> v(values);
    OM_PROPAGATE(serialise_value(in, out, tag, "v", v));
    OM_PROPAGATE(serialise_string_vector(in, out, tag, "w", words));
    OM_PROPAGATE(serialise_string_array(in, out, tag, "l", lines));
    OmSrlValueArray<double> o(owned);
    OM_PROPAGATE(serialise_value(in, out, tag, "o", o));
    OmSrlStringMapArray q(quals, uniqueQuals);
    OM_PROPAGATE(serialise_value(in, out, tag, "q", q));
    OmSrlObject<DayTypeEntry> s(single, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "s", s));
    OmSrlObjectArray<DayTypeEntry> e(entries, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "e", e));
    OM_PROPAGATE(pair.serialise(*this, in, out, 0, tag, "cp"));
    return OmErrC_ok;
}

// --- The small classes -------------------------------------------------------------

int Unrelated::constructed = 0;

int Unrelated::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Unrelated>(out, from, "Unrelated");
}

void Unrelated::register_omobject()
{
    register_objectname<Unrelated>("Unrelated");
}

int TwoNames::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<TwoNames>(out, from, "TwoNames");
}

void TwoNames::register_omobject()
{
    register_objectname<TwoNames>("OldTwoNames");
    register_objectname<TwoNames>("TwoNames");
}

int Node::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<Node>(out, from, "Node");
}

void Node::register_omobject()
{
    register_objectname<Node>("Node");
}

int Node::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlObjectArray<Node> c(children, version);
    return serialise_object(in, out, tag, "c", c);
}

// --- Registration and fixture ---------------------------------------------------------

const std::vector<std::string>& objecttest_class_names()
{
    static const std::vector<std::string> names = {"DayTypeEntry", "SpecialEntry", "DayType",
                                                   "Sample",       "Unrelated",    "OldTwoNames",
                                                   "TwoNames",     "Node"};
    return names;
}

void objecttest_register_classes(OmObjectIndex& index)
{
    index.add<DayTypeEntry>("DayTypeEntry");
    index.add<SpecialEntry>("SpecialEntry");
    index.add<DayType>("DayType");
    index.add<Sample>("Sample");
    index.add<Unrelated>("Unrelated");
    index.add<TwoNames>("OldTwoNames");
    index.add<TwoNames>("TwoNames");
    index.add<Node>("Node");
}

void ObjectTest::SetUp()
{
    register_all();
    OmError* e = get_omerror();
    e->clear_all();
    e->set_action(OmErrAct_Return, 3);
    e->set_stream(nullptr, 5);
}

void ObjectTest::TearDown()
{
    OmError* e = get_omerror();
    e->set_action(OmErrAct_Throw, 3);
    e->set_stream(&std::cerr, 5);
    e->set_stream(nullptr, 0);
    e->clear_all();
}

int ObjectTest::last_code()
{
    const OmErrDetails* d = get_omerror()->error_details();
    return d == nullptr ? 0 : d->get_code();
}

std::string ObjectTest::last_text()
{
    const OmErrDetails* d = get_omerror()->error_details();
    return d == nullptr ? std::string() : d->get_details(0);
}

std::string ObjectTest::write(const OmObject& object, int version)
{
    std::string text;
    object.object_to_string(text, version);
    return text;
}
