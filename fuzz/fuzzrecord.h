// A stored class for the tagged-text fuzz target that uses every kind of
// field binder: plain values with and without defaults, the fallback tag,
// texts, lists, owned arrays, a keyed map, dates, a nested date set, nested
// records and a calculated pair.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"
#include "LibObject/object/omcalcpair.h"
#include "LibObject/object/omobject.h"

#include <string>
#include <vector>

class FuzzRecord : public OmObject
{
public:
    FuzzRecord() { set_defaults(false); }
    FuzzRecord(const FuzzRecord& o) : OmObject(o)
    {
        set_defaults(false);
        *this = o;
    }
    FuzzRecord& operator=(const FuzzRecord& o);
    void set_defaults(bool full);
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    int count = 0;
    int plain = 0;
    long long big = 0;
    unsigned int flags = 0;
    double amount = 0;
    double price = 0;
    float ratio = 0;
    bool flag = false;
    char code = 'A';
    int legacy = 0;
    std::string note;
    std::string title;
    OmDate when;
    OmDuration length;
    std::vector<double> values;
    std::vector<std::string> words;
    OmPtrArray<std::string> lines{true};
    OmPtrArray<int> owned{true};
    OmPtrArrayIndex<std::string, std::string> quals{true};
    OmDateSet dateset;
    OmPtrArray<FuzzRecord> children{true};
    OmCalcPair<int> pair;
};

// Registers FuzzRecord and the date classes (repeat rules, calendars, date
// sets), so a fuzzed text may name any of them.
void fuzz_register_classes();
