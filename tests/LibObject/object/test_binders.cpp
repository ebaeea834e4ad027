// Field operations and binders: defaults, absent and repeated fields, lists,
// nested objects, numbers.
#include "LibObject/object/omserialisationentry.h"
#include "objecttestclasses.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace
{

const char* const C_SingleBlock = "@s\n"
                                  "{DayTypeEntry\n"
                                  "!start!0\n"
                                  "!end!0\n"
                                  "!timeType!0\n"
                                  "!comment!\n"
                                  "}\n";

std::string sample_text(const std::string& body)
{
    return "{Sample\n" + body + "}\n";
}

// A value type whose text output changes the stream's fill and leaves it so.
struct Padded {
    int n = 0;
    bool operator==(const Padded& o) const { return n == o.n; }
};
std::ostream& operator<<(std::ostream& os, const Padded& p)
{
    return os << std::setfill('0') << std::setw(3) << p.n;
}
// One that pads with the stream's own fill.
struct Spaced {
    int n = 0;
    bool operator==(const Spaced& o) const { return n == o.n; }
};
std::ostream& operator<<(std::ostream& os, const Spaced& s)
{
    return os << std::setw(3) << s.n;
}
std::istream& operator>>(std::istream& is, Padded& p)
{
    return is >> p.n;
}
std::istream& operator>>(std::istream& is, Spaced& s)
{
    return is >> s.n;
}

} // namespace

class BinderTest : public ObjectTest
{
};

TEST_F(BinderTest, DefaultsAreNotWritten)
{
    Sample s;
    EXPECT_EQ(write(s),
              sample_text(std::string("!p!0\n!pr!0.00\n!title!\n!Sample+ln!0\n") + C_SingleBlock));
}

TEST_F(BinderTest, AbsentFieldsTakeTheDefaultOrStayUnchanged)
{
    Sample s;
    s.count = 7;   // has a default: reset
    s.plain = 8;   // no default: unchanged
    s.code = 'Z';  // default 'A'
    s.note = "x";  // skip-empty string: emptied
    s.title = "y"; // plain string: unchanged
    s.values = {1, 2};
    ASSERT_EQ(s.object_from_string(sample_text(""), 0), OmErrC_ok);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.plain, 8);
    EXPECT_EQ(s.code, 'A');
    EXPECT_EQ(s.note, "");
    EXPECT_EQ(s.title, "y");
    EXPECT_TRUE(s.values.empty());
}

TEST_F(BinderTest, ValuesRoundTrip)
{
    Sample s;
    s.count = -12;
    s.flag = true;
    s.code = 'q';
    s.big = 1234567890123L;
    s.note = "back\\slash";
    s.values = {0.1, -2.5};
    s.words = {"one", "", "three"};
    s.lines.push_back(new std::string("l1"));
    s.owned.push_back(new double(4.25));
    s.quals.add("k", new std::string("v=w"));
    s.pair.orig = 5;
    const std::string text = write(s);
    EXPECT_NE(text.find("!f!1\n"), std::string::npos);
    EXPECT_NE(text.find("!q!k=v=w\n"), std::string::npos);
    Sample r;
    ASSERT_EQ(r.object_from_string(text, 0), OmErrC_ok);
    EXPECT_EQ(r.count, -12);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.code, 'q');
    EXPECT_EQ(r.big, 1234567890123L);
    EXPECT_EQ(r.note, "back\\slash");
    EXPECT_EQ(r.values, s.values);
    EXPECT_EQ(r.words, s.words);
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_EQ(*r.lines[0], "l1");
    ASSERT_EQ(r.owned.size(), 1);
    EXPECT_EQ(*r.owned[0], 4.25);
    EXPECT_EQ(*r.quals.get("k"), "v=w");
    EXPECT_EQ(r.pair.orig, 5);
    EXPECT_EQ(r.pair.calc, 5);
    EXPECT_EQ(write(r), text);
}

TEST_F(BinderTest, DoublesReadBackExactly)
{
    const double cases[] = {1250000.25,
                            0.1,
                            1.0 / 3.0,
                            -2.5e-12,
                            1e300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            123456789.123456789};
    for (double v : cases) {
        Sample s;
        s.amount = v;
        Sample r;
        ASSERT_EQ(r.object_from_string(write(s), 0), OmErrC_ok);
        EXPECT_EQ(r.amount, v) << write(s);
    }
}

TEST_F(BinderTest, DoubleTexts)
{
    struct Case {
        double value;
        const char* shortest;
        const char* fixed2;
    } cases[] = {
        {1250000.25, "1250000.25", "1250000.25"},
        {0.1, "0.1", "0.10"},
        {2.0, "2", "2.00"},
        {1e21, "1e+21", "1000000000000000000000.00"},
        {-0.005, "-0.005", "-0.01"},
    };
    for (const Case& c : cases) {
        Sample s;
        s.amount = c.value;
        s.price = c.value;
        const std::string text = write(s);
        EXPECT_NE(text.find(std::string("!a!") + c.shortest + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("!pr!") + c.fixed2 + "\n"), std::string::npos) << text;
    }
}

TEST_F(BinderTest, NumbersReadLikeFormattedInput)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+9", 9},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        Sample s;
        s.plain = 555;
        ASSERT_EQ(s.object_from_string(sample_text(std::string("!p!") + c.text + "\n"), 0),
                  OmErrC_ok);
        EXPECT_EQ(s.plain, c.expected) << c.text;
    }
}

// A field of one value that appears more than once reads its first line; the
// value read is what is written back, and saving again changes nothing.
TEST_F(BinderTest, RepeatedSingleValueReadsTheFirstAndWritesItBack)
{
    struct Case {
        const char* body;
        int count;
        int plain;
        const char* note;
    } cases[] = {
        {"!n!0\n!n!0\n", 0, 0, ""},       {"!n!0\n!n!7\n", 0, 0, ""},
        {"!n!5\n!n!7\n!n!0\n", 5, 0, ""}, {"!p!1\n!p!2\n", 0, 1, ""},
        {"!note!\n!note!x\n", 0, 0, ""},  {"!note!y\n!note!x\n", 0, 0, "y"},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_EQ(s.object_from_string(sample_text(c.body), 0), OmErrC_ok) << c.body;
        EXPECT_EQ(s.count, c.count) << c.body;
        EXPECT_EQ(s.plain, c.plain) << c.body;
        EXPECT_EQ(s.note, c.note) << c.body;
        EXPECT_EQ(s.get_nserentries(), 0) << c.body;
        const std::string first = write(s);
        for (int round = 0; round < 3; ++round) {
            Sample again;
            ASSERT_EQ(again.object_from_string(first, 0), OmErrC_ok);
            EXPECT_EQ(again.count, c.count) << c.body;
            EXPECT_EQ(again.note, c.note) << c.body;
            EXPECT_EQ(write(again), first) << c.body;
        }
    }
}

TEST_F(BinderTest, ListWithoutLinesReadsEmpty)
{
    Sample s;
    s.entries.push_back(new DayTypeEntry);
    s.owned.push_back(new double(1));
    s.lines.push_back(new std::string("x"));
    ASSERT_EQ(s.object_from_string(sample_text(""), 0), OmErrC_ok);
    EXPECT_EQ(s.entries.size(), 0);
    EXPECT_EQ(s.owned.size(), 0);
    EXPECT_EQ(s.lines.size(), 0);
}

TEST_F(BinderTest, FallbackReadsAFieldWrittenUnderAnotherOuterTag)
{
    struct Case {
        const char* line;
        int expected;
    } cases[] = {
        {"!Sample+ln!4\n", 4},
        {"!OmDBObject+ln!5\n", 5},
        {"!ln!6\n", 6},
        {"!other!7\n", 0},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_EQ(s.object_from_string(sample_text(c.line), 0), OmErrC_ok);
        EXPECT_EQ(s.legacyNo, c.expected) << c.line;
    }
}

// A field taken by its last part takes its repeats with it: one left kept
// would be written back and read as the value the next time.
TEST_F(BinderTest, FallbackDropsTheRepeatsOfTheLineItTook)
{
    Sample s;
    ASSERT_EQ(s.object_from_string(sample_text("!Old+ln!4\n!Old+ln!9\n"), 0), OmErrC_ok);
    EXPECT_EQ(s.legacyNo, 4);
    std::string written;
    ASSERT_EQ(s.object_to_string(written, 0), OmErrC_ok);
    EXPECT_EQ(written.find("Old+ln"), std::string::npos) << written;
}

// Every line a field would take by its last part goes with the one it took,
// whatever its outer tag: one left kept would be written back and, while
// the field holds its default and writes nothing, read as the value the
// next time, so that each read and write changed the text. Fields with a
// default ("lv", "lg" through the binder interface) and one without ("ln"),
// found by their last part or by their own tag.
TEST_F(BinderTest, FallbackLeavesNoLineItWouldTakeNextTime)
{
    struct Case {
        const char* body;
        int revision, generation, legacy;
    } cases[] = {
        {"!Old+lv!4\n!Older+lv!9\n", 4, 0, 0},
        {"!Old+lv!0\n!Older+lv!9\n!Oldest+lv!7\n", 0, 0, 0},
        {"!Old+lg!0\n!Older+lg!9\n", 0, 0, 0},
        {"!A+lg!3\n!B+lv!0\n!C+lv!5\n!D+lg!8\n", 0, 3, 0},
        {"!Old+ln!2\n!Older+ln!6\n", 0, 0, 2},
        // Found under its own tag, at its default: the others go as well.
        {"!lv!0\n!Old+lv!9\n", 0, 0, 0},
        {"!Old+lg!9\n!lg!0\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_EQ(s.object_from_string(sample_text(c.body), 0), OmErrC_ok) << c.body;
        EXPECT_EQ(s.revision, c.revision) << c.body;
        EXPECT_EQ(s.generation, c.generation) << c.body;
        EXPECT_EQ(s.legacyNo, c.legacy) << c.body;
        const std::string first = write(s);
        EXPECT_EQ(s.get_nserentries(), 0) << c.body << first;
        for (int round = 0; round < 2; ++round) {
            Sample again;
            ASSERT_EQ(again.object_from_string(first, 0), OmErrC_ok);
            EXPECT_EQ(again.revision, c.revision) << c.body;
            EXPECT_EQ(again.generation, c.generation) << c.body;
            EXPECT_EQ(write(again), first) << c.body;
        }
    }
}

TEST_F(BinderTest, ObjectListReadsDerivedClasses)
{
    Sample s;
    const std::string text =
        sample_text("@e\n{SpecialEntry\n!x!3\n!DayTypeEntry+start!4\n}\n@e\n{DayTypeEntry\n}\n");
    ASSERT_EQ(s.object_from_string(text, 0), OmErrC_ok);
    ASSERT_EQ(s.entries.size(), 2);
    auto* special = dynamic_cast<SpecialEntry*>(s.entries[0]);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->extra, 3);
    EXPECT_EQ(special->start, 4);
}

TEST_F(BinderTest, ObjectListRefusesAnUnrelatedClassBeforeCreatingIt)
{
    Sample s;
    const int before = Unrelated::constructed;
    EXPECT_TRUE(isomerr(s.object_from_string(sample_text("@e\n{Unrelated\n}\n"), 0)));
    EXPECT_EQ(last_code(), OmErrC_DynamicCast);
    EXPECT_EQ(last_text().rfind("Object read failed.", 0), 0u);
    EXPECT_EQ(Unrelated::constructed, before);
}

TEST_F(BinderTest, ObjectListWithAnUnregisteredClassFails)
{
    Sample s;
    EXPECT_TRUE(isomerr(s.object_from_string(sample_text("@e\n{Mystery\n}\n"), 0)));
    EXPECT_EQ(last_code(), OmErrC_ObjectUnknown);
}

TEST_F(BinderTest, NestedBlockWithoutClassLineIsNotAnObject)
{
    Sample s;
    OmSrlObjectArray<DayTypeEntry> binder(s.entries, 0);
    std::istringstream in("!start!1\n");
    EXPECT_TRUE(isomerr(binder.read(in)));
    EXPECT_EQ(last_code(), OmErrC_NullPointer);
    EXPECT_EQ(last_text().rfind("Object read failed.", 0), 0u);
}

TEST_F(BinderTest, StringMapLines)
{
    struct Case {
        bool unique;
        const char* body;
        std::vector<std::pair<std::string, std::string>> expected; // array order
        std::vector<std::pair<std::string, std::string>> indexed;
    } cases[] = {
        {false, "!q!novalue\n", {{"", "novalue"}}, {{"", "novalue"}}},
        {false, "!q!a=1\n!q!b=2\n", {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}},
        {true, "!q!a=1\n!q!a=2\n", {{"a", "2"}}, {{"a", "2"}}},
        {false, "!q!a=1\n!q!a=2\n", {{"", "1"}, {"a", "2"}}, {{"a", "2"}}},
        // The whole value comes back: line feeds and "=" included.
        {false,
         "!q!a=1\\n2\\n\n!q!b=x=y\n",
         {{"a", "1\n2\n"}, {"b", "x=y"}},
         {{"a", "1\n2\n"}, {"b", "x=y"}}},
    };
    for (const Case& c : cases) {
        Sample s;
        s.uniqueQuals = c.unique;
        ASSERT_EQ(s.object_from_string(sample_text(c.body), 0), OmErrC_ok) << c.body;
        ASSERT_EQ(s.quals.size(), static_cast<int>(c.expected.size())) << c.body;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(*s.quals[static_cast<int>(i)], c.expected[i].second) << c.body;
        }
        for (const auto& kv : c.indexed) {
            ASSERT_NE(s.quals.get(kv.first), nullptr) << c.body;
            EXPECT_EQ(*s.quals.get(kv.first), kv.second) << c.body;
        }
    }
}

TEST_F(BinderTest, StringMapOperationNeedsTheSeparator)
{
    Sample s;
    OmPtrArrayIndex<std::string, std::string> map;
    ASSERT_EQ(s.object_from_string(sample_text("!m!x=1\n!m!bad\n"), 0), OmErrC_ok);
    std::istringstream in;
    EXPECT_TRUE(isomerr(s.serialise_string_maparray(&in, nullptr, "", "m", map, false)));
    EXPECT_EQ(last_code(), OmErrC_StringBounds);
    EXPECT_EQ(last_text().rfind("Position 4 out of bounds in \"bad\".", 0), 0u);
}

TEST_F(BinderTest, IndexOutOfRangeTexts)
{
    std::vector<int> v{1};
    OmSrlValueVector<int> vector(v);
    std::string text;
    EXPECT_TRUE(isomerr(vector.write_text(text, 1)));
    EXPECT_EQ(last_text().rfind("Index 1 out of range 1", 0), 0u);
    OmPtrArray<DayTypeEntry> list;
    OmSrlObjectArray<DayTypeEntry> objects(list, 0);
    std::ostringstream out;
    EXPECT_TRUE(isomerr(objects.write(out, 0)));
    EXPECT_EQ(last_text().rfind("Array index 0 out of bounds 0", 0), 0u);
    OmPtrArrayIndex<std::string, std::string> map;
    OmSrlStringMapArray pairs(map, false);
    EXPECT_TRUE(isomerr(pairs.write_text(text, 2)));
    EXPECT_EQ(last_text().rfind("Array index 2 out of bounds 0.", 0), 0u);
}

TEST_F(BinderTest, AbsentSingleFieldSaysSo)
{
    Sample s;
    ASSERT_EQ(s.object_from_string(sample_text(""), 0), OmErrC_ok);
    int value = 3;
    OmSrlValue<int> b(value);
    std::istringstream in;
    EXPECT_EQ(s.serialise_value(&in, nullptr, "", "absent", b), OmErrC_okEndOfFile);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(s.serialise_value(nullptr, nullptr, "", "absent", b), OmErrC_ok);
}

TEST_F(BinderTest, ManyValuedFieldIsReadInOnePass)
{
    Sample s;
    std::string body;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        body += "!v!" + std::to_string(i) + "\n";
    }
    body += "!zz!kept\n";
    ASSERT_EQ(s.object_from_string(sample_text(body), 0), OmErrC_ok);
    ASSERT_EQ(s.values.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(s.values[4999], 4999);
    ASSERT_EQ(s.get_nserentries(), 1);
    EXPECT_EQ(s.get_serentry(0)->get_tag(), "zz");
}

// Large blocks are searched through an index: the same rules hold there.
TEST_F(BinderTest, LargeBlockKeepsTheReadingRules)
{
    std::string body = "!p!1\n@p\n{DayTypeEntry\n}\n!p!2\n";
    for (int i = 0; i < 200; ++i) {
        body += "!w!" + std::to_string(i) + "\n";
    }
    body += "@s\n{DayTypeEntry\n!start!7\n}\n";
    Sample s;
    ASSERT_EQ(s.object_from_string(sample_text(body), 0), OmErrC_ok);
    EXPECT_EQ(s.plain, 1);
    EXPECT_EQ(s.words.size(), 200u);
    EXPECT_EQ(s.single.start, 7);
    // The nested block under the field's tag stays; the second value goes.
    ASSERT_EQ(s.get_nserentries(), 1);
    EXPECT_EQ(s.get_serentry(0)->get_entrytype(), OmSerialisationEntry::E_IncludedClass);
}

// Every value is written as into a fresh stream: what one type's text output
// left in the stream does not reach the next value.
TEST_F(BinderTest, EachValueStartsFromDefaultStreamSettings)
{
    Padded padded{7};
    Spaced spaced{7};
    OmSrlValue<Padded> first(padded);
    OmSrlValue<Spaced> second(spaced);
    std::string a;
    std::string b;
    ASSERT_EQ(first.write_text(a, 0), OmErrC_ok);
    ASSERT_EQ(second.write_text(b, 0), OmErrC_ok);
    EXPECT_EQ(a, "007");
    EXPECT_EQ(b, "  7");
}

// The fields of a part read under an outer tag are found by the combined tag
// wherever they stand in the block, and a field absent from the block, or
// present only under another tag of the same length and ends, reads nothing.
TEST_F(BinderTest, FieldsUnderAnOuterTagAreFoundByTheCombinedTagAlone)
{
    struct Case {
        const char* body;
        int x, start, end, type;
        const char* comment;
        const char* note;
    } cases[] = {
        {"!x!1\n!DayTypeEntry+start!2\n!DayTypeEntry+end!3\n!DayTypeEntry+timeType!4\n"
         "!DayTypeEntry+comment!c\n",
         1, 2, 3, 4, "c", "every field, in order"},
        {"!DayTypeEntry+comment!c\n!DayTypeEntry+end!3\n!x!1\n", 1, 0, 3, 0, "c",
         "some fields, out of order"},
        {"!DayTypeEntryXstart!9\n!DayTypeEntry_end!9\n!start!9\n!Other+end!9\n", 0, 0, 0, 0, "",
         "tags alike in length and ends, the bare tag and another outer tag"},
        {"!DayTypeEntry+!5\n!+start!6\n", 0, 0, 0, 0, "", "an empty part on either side"},
        {"", 0, 0, 0, 0, "", "an empty block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        SpecialEntry e;
        ASSERT_EQ(e.object_from_string(std::string("{SpecialEntry\n") + c.body + "}\n", 0),
                  OmErrC_ok);
        EXPECT_EQ(e.extra, c.x);
        EXPECT_EQ(e.start, c.start);
        EXPECT_EQ(e.end, c.end);
        EXPECT_EQ(e.timeType, c.type);
        EXPECT_EQ(e.comment, c.comment);
    }
}
