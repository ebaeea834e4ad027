#include "fuzzrecord.h"

#include "LibDate/calendar/omcalendarregister.h"
#include "LibDate/dateset/omdatesetregister.h"
#include "LibObject/object/omobjectindex.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlstringmaparray.h"
#include "LibObject/object/omsrlvalue.h"

FuzzRecord& FuzzRecord::operator=(const FuzzRecord& o)
{
    OmObject::operator=(o);
    count = o.count;
    plain = o.plain;
    big = o.big;
    flags = o.flags;
    amount = o.amount;
    price = o.price;
    ratio = o.ratio;
    flag = o.flag;
    code = o.code;
    legacy = o.legacy;
    note = o.note;
    title = o.title;
    when = o.when;
    length = o.length;
    values = o.values;
    words = o.words;
    lines = o.lines;
    owned = o.owned;
    quals = o.quals;
    dateset = o.dateset;
    children.clear();
    for (const FuzzRecord* c : o.children) {
        children.push_back(new FuzzRecord(*c));
    }
    pair = o.pair;
    return *this;
}

void FuzzRecord::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
}

int FuzzRecord::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<FuzzRecord>(out, from, "FuzzRecord");
}

void FuzzRecord::register_omobject()
{
    register_objectname<FuzzRecord>("FuzzRecord");
}

int FuzzRecord::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<int> n(count, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "n", n));
    OmSrlValue<int> p(plain);
    OM_PROPAGATE(serialise_value(in, out, tag, "p", p));
    OmSrlValue<long long> b(big, 0LL, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "b", b));
    OmSrlValue<unsigned int> fl(flags);
    OM_PROPAGATE(serialise_value(in, out, tag, "fl", fl));
    OmSrlValue<double> a(amount, 0.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "a", a));
    OmSrlValue<double> pr(price, 2);
    OM_PROPAGATE(serialise_value(in, out, tag, "pr", pr));
    OmSrlValue<float> r(ratio);
    OM_PROPAGATE(serialise_value(in, out, tag, "r", r));
    OmSrlValue<bool> f(flag, false, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "f", f));
    OmSrlValue<char> c(code, 'A', -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "c", c));
    OmSrlValue<int> lg(legacy);
    OM_PROPAGATE(serialise_value(in, out, "FuzzRecord", "lg", lg, true));
    OM_PROPAGATE(serialise_string(in, out, tag, "note", note, true));
    OM_PROPAGATE(serialise_string(in, out, tag, "title", title));
    OmSrlValue<OmDate> w(when);
    OM_PROPAGATE(serialise_value(in, out, tag, "when", w));
    OmSrlValue<OmDuration> len(length);
    OM_PROPAGATE(serialise_value(in, out, tag, "len", len));
    OmSrlValueVector<double> v(values);
    OM_PROPAGATE(serialise_value(in, out, tag, "v", v));
    OM_PROPAGATE(serialise_string_vector(in, out, tag, "w", words));
    OM_PROPAGATE(serialise_string_array(in, out, tag, "l", lines));
    OmSrlValueArray<int> o(owned);
    OM_PROPAGATE(serialise_value(in, out, tag, "o", o));
    OmSrlStringMapArray q(quals, false);
    OM_PROPAGATE(serialise_value(in, out, tag, "q", q));
    OmSrlObject<OmDateSet> s(dateset, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "s", s));
    OmSrlObjectArray<FuzzRecord> ch(children, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "ch", ch));
    OM_PROPAGATE(pair.serialise(*this, in, out, 0, tag, "cp"));
    return OmErrC_ok;
}

void fuzz_register_classes()
{
    om_register_calendar_classes();
    om_register_dateset_classes();
    omclassindex()->add_library("fuzz",
                                [](OmObjectIndex& index) { index.add<FuzzRecord>("FuzzRecord"); });
}
