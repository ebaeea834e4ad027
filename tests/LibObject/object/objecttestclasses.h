// Small stored classes for the object model tests, and a fixture that makes
// raised errors return instead of throwing.
#pragma once

#include "LibObject/object/omcalcpair.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omsignal.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlstringmaparray.h"
#include "LibObject/object/omsrlvalue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DayTypeEntry : public OmObject
{
public:
    DayTypeEntry() { set_defaults(false); }
    DayTypeEntry(const DayTypeEntry& o) : OmObject(o)
    {
        set_defaults(false);
        *this = o;
    }
    DayTypeEntry& operator=(const DayTypeEntry& o) = default;
    void set_defaults(bool full);
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    int start = 0;
    int end = 0;
    int timeType = 0;
    std::string comment;
};

// Writes its own field, then the base part under the outer tag
// "DayTypeEntry".
class SpecialEntry : public DayTypeEntry
{
public:
    SpecialEntry() { set_defaults(false); }
    SpecialEntry(const SpecialEntry& o) : DayTypeEntry(o)
    {
        set_defaults(false);
        *this = o;
    }
    SpecialEntry& operator=(const SpecialEntry& o) = default;
    void set_defaults(bool full);
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    int extra = 0;
};

class DayType : public OmObject
{
public:
    DayType() { set_defaults(false); }
    DayType(const DayType& o) : OmObject(o)
    {
        set_defaults(false);
        *this = o;
    }
    DayType& operator=(const DayType& o);
    void set_defaults(bool full);
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    int id = 0;
    std::string name;
    OmPtrArray<DayTypeEntry> entry{true};
    std::vector<int> ref;
};

// Every binder kind, with and without defaults.
class Sample : public OmObject
{
public:
    Sample() { set_defaults(false); }
    Sample(const Sample& o) : OmObject(o)
    {
        set_defaults(false);
        *this = o;
    }
    Sample& operator=(const Sample& o);
    void set_defaults(bool full);
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    int count = 0;      // "n", default 0
    int plain = 0;      // "p", no default
    double amount = 0;  // "a", default 0, shortest text
    double price = 0;   // "pr", precision 2, no default
    bool flag = false;  // "f", default false
    char code = 'A';    // "c", default 'A'
    long big = 0;       // "b", default 0
    std::string note;   // "note", skip empty
    std::string title;  // "title"
    int legacyNo = 0;   // "ln", value read through the fallback
    int revision = 0;   // "lv", default 0, read through the fallback
    int generation = 0; // "lg", as "lv" through the binder interface
    std::vector<double> values;
    std::vector<std::string> words;
    OmPtrArray<std::string> lines{true};
    OmPtrArray<double> owned{true};
    OmPtrArrayIndex<std::string, std::string> quals{true};
    bool uniqueQuals = false;
    DayTypeEntry single;
    OmPtrArray<DayTypeEntry> entries{true};
    OmCalcPair<int> pair;
};

// Registered, unrelated to DayTypeEntry.
class Unrelated : public OmObject
{
public:
    Unrelated()
    {
        ++constructed;
        set_defaults(false);
    }
    Unrelated(const Unrelated& o) : OmObject(o)
    {
        ++constructed;
        set_defaults(false);
    }
    static int constructed;
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
};

// Never registers: class id stays -1.
class NotRegistered : public OmObject
{
};

// Known under two names; written under the second.
class TwoNames : public OmObject
{
public:
    TwoNames() { set_defaults(false); }
    TwoNames(const TwoNames& o) : OmObject(o) { set_defaults(false); }
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
};

// A tree, for the nesting limit.
class Node : public OmObject
{
public:
    Node() { set_defaults(false); }
    Node(const Node& o) : OmObject(o)
    {
        set_defaults(false);
        children = o.children;
    }
    void set_defaults(bool) { register_omobject(); }
    static int create_omobject(OmObject*& out, const OmObject* from);
    void register_omobject() override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;

    OmPtrArray<Node> children{true};
};

// The registration function of the test classes, and their names.
void objecttest_register_classes(OmObjectIndex& index);
const std::vector<std::string>& objecttest_class_names();

class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The newest error record's code and text.
    static int last_code();
    static std::string last_text();

    static std::string write(const OmObject& object, int version = 0);
};
