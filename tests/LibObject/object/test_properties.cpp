// The text format is the project file format: seeded random objects and
// texts must come back byte for byte, and damaged texts must fail cleanly.
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omtextinstream.h"
#include "objecttestclasses.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <typeinfo>

namespace
{

using Rng = std::mt19937;

int pick(Rng& g, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(g);
}

bool chance(Rng& g, int percent)
{
    return pick(g, 0, 99) < percent;
}

// Text with everything the format must escape or tell apart: line feeds,
// backslashes, markers at line starts, "=", quotes, high bytes. No carriage
// return or NUL: the format drops those on purpose.
std::string random_text(Rng& g, int max_pieces = 8)
{
    static const char* const C_Pieces[] = {
        "a",   "Zq",   " ",   "\n",   "\\",  "{",  "}",  "!",        "@",           "=",
        "\n}", "\n{",  "\n!", "\n@",  "\\n", "\t", "+",  "\xc3\xa9", "\xff",        "\"",
        "!!",  "\\\\", "x y", "\n\n", "@c",  "{X", "}}", "0.5",      "\xe2\x80\xa9"};
    const int n = pick(g, 0, max_pieces);
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += C_Pieces[pick(g, 0, static_cast<int>(std::size(C_Pieces)) - 1)];
    }
    return text;
}

int random_int(Rng& g)
{
    switch (pick(g, 0, 4)) {
    case 0:
        return 0;
    case 1:
        return std::numeric_limits<int>::min();
    case 2:
        return std::numeric_limits<int>::max();
    default:
        return static_cast<int>(g());
    }
}

double random_double(Rng& g)
{
    switch (pick(g, 0, 5)) {
    case 0:
        return 0.0;
    case 1:
        return std::numeric_limits<double>::infinity() * (chance(g, 50) ? 1 : -1);
    case 2:
        return std::numeric_limits<double>::denorm_min();
    case 3:
        return 1250000.25;
    default: {
        // Any finite bit pattern.
        for (;;) {
            const std::uint64_t bits = (static_cast<std::uint64_t>(g()) << 32) | g();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d)) {
                return d;
            }
        }
    }
    }
}

// Lines that no field of the test classes reads: unknown fields, raw lines,
// unknown nested objects of known and unknown classes (nested a few deep).
std::string random_kept_lines(Rng& g, int depth = 0, int most = 5)
{
    std::ostringstream out;
    const int n = pick(g, 0, most);
    for (int i = 0; i < n; ++i) {
        switch (pick(g, 0, 3)) {
        case 0:
            OmSerialisationEntry::write_tagged_field("u" + std::to_string(pick(g, 0, 3)),
                                                     random_text(g), out);
            break;
        case 1:
            OmSerialisationEntry::write_raw_data(random_text(g), out);
            break;
        case 2: {
            DayTypeEntry e;
            e.start = random_int(g);
            e.comment = random_text(g);
            OmSerialisationEntry::write_tagged_class("uk", e, out, 0);
            break;
        }
        default:
            out << "@um\n{Mystery" << depth << "\n";
            if (depth < 3) {
                out << random_kept_lines(g, depth + 1);
            }
            out << "}\n";
            break;
        }
    }
    return out.str();
}

// Field lines under outer tags no class writes, some of whose last parts are
// those of fields read through the fallback ("ln", "lv", "lg"), some
// repeated: what an older or a foreign writer may have left.
std::string random_stray_lines(Rng& g)
{
    static const char* const C_Outer[] = {"Old", "Older", "Sample", "X+Y", ""};
    static const char* const C_Last[] = {"ln", "lv", "lg", "u0", "n", "l"};
    std::ostringstream out;
    for (int i = pick(g, 0, 6); i > 0; --i) {
        const std::string outer = C_Outer[pick(g, 0, static_cast<int>(std::size(C_Outer)) - 1)];
        const std::string last = C_Last[pick(g, 0, static_cast<int>(std::size(C_Last)) - 1)];
        const std::string value = chance(g, 30) ? "0" : std::to_string(pick(g, -5, 99));
        OmSerialisationEntry::write_tagged_field(outer.empty() ? last : outer + "+" + last, value,
                                                 out);
    }
    return out.str();
}

// Puts lines just before the closing line of a block.
std::string with_kept(const std::string& block, const std::string& lines)
{
    std::string text = block;
    text.insert(text.size() - 2, lines);
    return text;
}

// An entry carrying kept lines of its own, as read from a file.
DayTypeEntry* random_entry(Rng& g)
{
    DayTypeEntry* e = chance(g, 30) ? new SpecialEntry : new DayTypeEntry;
    if (auto* s = dynamic_cast<SpecialEntry*>(e)) {
        s->extra = random_int(g);
    }
    e->start = random_int(g);
    e->end = random_int(g);
    e->timeType = pick(g, 0, 3);
    e->comment = random_text(g);
    std::string text;
    e->object_to_string(text, 0);
    EXPECT_EQ(e->object_from_string(with_kept(text, random_kept_lines(g)), 0), OmErrC_ok);
    return e;
}

// most: the largest number of elements of each list.
void fill_sample(Rng& g, Sample& s, int most = 3)
{
    s.count = random_int(g);
    s.plain = random_int(g);
    s.amount = random_double(g);
    s.price = random_double(g);
    s.flag = chance(g, 50);
    static const char C_Codes[] = "AbZ!@{}\\=+\xe9";
    s.code = C_Codes[pick(g, 0, static_cast<int>(sizeof C_Codes) - 2)];
    s.big = chance(g, 20) ? std::numeric_limits<long>::min() : static_cast<long>(g()) << 20;
    s.note = chance(g, 30) ? std::string() : random_text(g);
    s.title = random_text(g);
    s.legacyNo = random_int(g);
    s.revision = chance(g, 50) ? 0 : random_int(g);
    s.generation = chance(g, 50) ? 0 : random_int(g);
    for (int i = pick(g, 0, most); i > 0; --i) {
        s.values.push_back(random_double(g));
        s.words.push_back(random_text(g));
        s.lines.push_back(new std::string(random_text(g)));
        s.owned.push_back(new double(random_double(g)));
    }
    s.uniqueQuals = chance(g, 50);
    for (int i = pick(g, 0, most); i > 0; --i) {
        // Keys are names (no "=" or line feed); values are any text.
        s.quals.add("k" + std::to_string(i), new std::string(random_text(g)));
    }
    s.single.start = random_int(g);
    s.single.comment = random_text(g);
    for (int i = pick(g, 0, most); i > 0; --i) {
        s.entries.push_back(random_entry(g));
    }
    s.pair.orig = random_int(g);
}

bool same_double(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

void expect_same_entry(const DayTypeEntry& a, const DayTypeEntry& b)
{
    EXPECT_EQ(typeid(a), typeid(b));
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.timeType, b.timeType);
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.get_nserentries(), b.get_nserentries());
}

// Every member the class writes, compared as values.
void expect_same_sample(const Sample& a, const Sample& b)
{
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.plain, b.plain);
    EXPECT_TRUE(same_double(a.amount, b.amount)) << a.amount << " " << b.amount;
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.legacyNo, b.legacyNo);
    EXPECT_EQ(a.revision, b.revision);
    EXPECT_EQ(a.generation, b.generation);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        EXPECT_TRUE(same_double(a.values[i], b.values[i]));
    }
    EXPECT_EQ(a.words, b.words);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (int i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(*a.lines[i], *b.lines[i]);
    }
    ASSERT_EQ(a.owned.size(), b.owned.size());
    for (int i = 0; i < a.owned.size(); ++i) {
        EXPECT_TRUE(same_double(*a.owned[i], *b.owned[i]));
    }
    ASSERT_EQ(a.quals.size(), b.quals.size());
    for (int i = 0; i < a.quals.size(); ++i) {
        EXPECT_EQ(a.quals.tag(i), b.quals.tag(i));
        EXPECT_EQ(*a.quals[i], *b.quals[i]) << "key " << a.quals.tag(i);
    }
    expect_same_entry(a.single, b.single);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (int i = 0; i < a.entries.size(); ++i) {
        expect_same_entry(*a.entries[i], *b.entries[i]);
    }
    EXPECT_EQ(a.pair.orig, b.pair.orig);
}

std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// A node tree as the writer lays it out: children first, then kept lines.
std::string random_tree(Rng& g, int depth)
{
    std::string text = "{Node\n";
    const int children = depth < 6 ? pick(g, 0, 3) : 0;
    for (int i = 0; i < children; ++i) {
        text += "@c\n" + random_tree(g, depth + 1);
    }
    text += random_kept_lines(g);
    text += "}\n";
    return text;
}

std::string property_sample_text(Rng& g)
{
    Sample s;
    fill_sample(g, s);
    std::string text;
    s.object_to_string(text, 0);
    return with_kept(text, random_kept_lines(g));
}

} // namespace

class PropertyTest : public ObjectTest
{
protected:
    static void check_against_model(Rng& g, bool in_order);
};

// write -> read -> write is byte exact, the values come back, and clone,
// assign and compare agree with the text.
TEST_F(PropertyTest, RandomObjectsRoundTripByteExact)
{
    Rng g(20240611);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        // Every tenth block is large: fields are then found through an index.
        const bool large = round % 10 == 9;
        Sample s;
        fill_sample(g, s, large ? 60 : 3);
        std::string written;
        ASSERT_EQ(s.object_to_string(written, 0), OmErrC_ok);
        const std::string text = with_kept(written, random_kept_lines(g, 0, large ? 80 : 5));

        OmObject* object = nullptr;
        ASSERT_EQ(OmObject::object_from_string(text, object, 0), OmErrC_ok);
        std::unique_ptr<OmObject> owner(object);
        auto* r = dynamic_cast<Sample*>(object);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(write(*r), text);
        expect_same_sample(s, *r);

        // A file read through a plain stream, with carriage-return line ends.
        for (const std::string& input : {text, crlf(text)}) {
            std::istringstream in(input);
            Sample f;
            ASSERT_EQ(f.read_class(in, 0), OmErrC_ok);
            EXPECT_EQ(write(f), text);
        }

        std::unique_ptr<OmObject> copy(r->clone_class());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(write(*copy), text);
        EXPECT_TRUE(r->derived_compare(*copy, 0));
        Sample assigned;
        ASSERT_EQ(assigned.derived_assign(*r, 0), OmErrC_ok);
        EXPECT_EQ(write(assigned), text);
        EXPECT_TRUE(assigned.derived_compare(*r, 0));
        expect_same_sample(s, assigned);

        static_cast<Sample&>(*copy).title += "!";
        EXPECT_FALSE(r->derived_compare(*copy, 0));
        static_cast<Sample&>(*copy).title = r->title;
        EXPECT_TRUE(r->derived_compare(*copy, 0));
        static_cast<Sample&>(*copy).entries.push_back(new DayTypeEntry);
        EXPECT_FALSE(r->derived_compare(*copy, 0));
    }
}

// A text with stray lines need not come back as it was, but what is written
// from it reads back and writes the same, however often.
TEST_F(PropertyTest, TextsWithStrayLinesWriteTheSameFromTheFirstWriteOn)
{
    Rng g(20270105);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Sample s;
        fill_sample(g, s);
        std::string written;
        ASSERT_EQ(s.object_to_string(written, 0), OmErrC_ok);
        const std::string text =
            with_kept(written, random_stray_lines(g) + random_kept_lines(g, 0, 2));
        Sample first;
        ASSERT_EQ(first.object_from_string(text, 0), OmErrC_ok) << text;
        const std::string once = write(first);
        Sample second;
        ASSERT_EQ(second.object_from_string(once, 0), OmErrC_ok) << once;
        ASSERT_EQ(write(second), once) << "from\n" << text;
        expect_same_sample(first, second);
    }
}

// Consecutive blocks of one text are read by consecutive calls, from a text
// and from a plain stream.
TEST_F(PropertyTest, ConsecutiveRandomBlocks)
{
    Rng g(77);
    std::vector<std::string> blocks;
    std::string file;
    for (int i = 0; i < 20; ++i) {
        blocks.push_back(chance(g, 50) ? property_sample_text(g) : random_tree(g, 0));
        file += blocks.back();
    }
    OmTextInStream in_place(file);
    std::istringstream plain(file);
    for (std::istream* in :
         {static_cast<std::istream*>(&in_place), static_cast<std::istream*>(&plain)}) {
        for (const std::string& block : blocks) {
            OmObject* object = nullptr;
            ASSERT_EQ(OmObject::read_class(*in, object, 0), OmErrC_ok);
            std::unique_ptr<OmObject> owner(object);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(write(*object), block);
        }
        OmObject* object = nullptr;
        EXPECT_EQ(OmObject::read_class(*in, object, 0), OmErrC_okEndOfFile);
        EXPECT_EQ(object, nullptr);
    }
}

// Trees of nested objects with kept lines at every level.
TEST_F(PropertyTest, RandomTreesRoundTripByteExact)
{
    Rng g(4242);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const std::string text = random_tree(g, 0);
        Node n;
        ASSERT_EQ(n.object_from_string(text, 0), OmErrC_ok);
        ASSERT_EQ(write(n), text);
        std::unique_ptr<OmObject> copy(n.clone_class());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(write(*copy), text);
        Node assigned;
        ASSERT_EQ(assigned.derived_assign(n, 0), OmErrC_ok);
        EXPECT_TRUE(assigned.derived_compare(n, 0));
    }
}

// Every cut of a small file short of its closing line is an error; nothing
// reads as a shorter object.
TEST_F(PropertyTest, TruncatedAtEveryByteIsAnError)
{
    Rng g(99);
    std::string text;
    while (text.size() < 300 || text.size() > 1500) {
        text = property_sample_text(g);
    }
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = text.substr(0, cut);
        const bool whole = cut == 0 || cut + 1 >= text.size();
        get_omerror()->clear_all();
        OmObject* object = nullptr;
        const int r = OmObject::object_from_string(part, object, 0);
        std::unique_ptr<OmObject> owner(object);
        if (whole) {
            EXPECT_EQ(r, OmErrC_ok);
            continue;
        }
        EXPECT_TRUE(isomerr(r));
        EXPECT_NE(last_code(), 0);

        std::istringstream in(part);
        Sample into;
        EXPECT_TRUE(isomerr(into.read_class(in, 0)));
    }
}

TEST_F(PropertyTest, DamagedBlocksGiveErrors)
{
    const std::string good = "{DayType\n"
                             "!id!3\n"
                             "!name!\n"
                             "@entry\n"
                             "{DayTypeEntry\n"
                             "!start!540\n"
                             "!end!0\n"
                             "!timeType!0\n"
                             "!comment!\n"
                             "}\n"
                             "!ref!2\n"
                             "@zz\n"
                             "{Mystery\n"
                             "}\n"
                             "}\n";
    struct Case {
        std::string text;
        int code;
        const char* note;
    };
    const Case cases[] = {
        {"{DayType\n!id!3\n", OmErrC_FileTooShort, "closing line removed"},
        {"{DayType\n!id!3\n@entry\n{DayTypeEntry\n!start!540\n!ref!2\n}\n", OmErrC_FileTooShort,
         "nested closing line removed"},
        {"{DayType\n!id!3\n@entry\n{DayTypeEntry\n!start!540\n", OmErrC_FileTooShort,
         "nested block opened, not closed"},
        {"{DayType\n@zz\n{A\n{B\n{C\n}\n}\n}\n", OmErrC_FileTooShort,
         "unknown nested block one close short"},
        {"{DayType\n@entry\n}\n", OmErrC_FileTooShort, "nested tag without a block"},
        {"{DayType\n@entry\n", OmErrC_FileTooShort, "nested tag at the end"},
        {"{DayType\n@entry\n!start!1\n}\n", OmErrC_FileTooShort, "nested block without class line"},
        {"{\n}\n", OmErrC_ObjectUnknown, "no class name"},
        {"{DayType\n@entry\n{Mystery\n}\n}\n", OmErrC_ObjectUnknown,
         "unknown class read by a field"},
        {"{DayType\n@entry\n{Unrelated\n}\n}\n", OmErrC_DynamicCast, "class of another kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        get_omerror()->clear_all();
        for (bool plain : {false, true}) {
            DayType d;
            int r;
            if (plain) {
                std::istringstream in(c.text);
                r = d.read_class(in, 0);
            } else {
                r = d.object_from_string(c.text, 0);
            }
            EXPECT_TRUE(isomerr(r));
            EXPECT_EQ(last_code(), c.code) << last_text();
        }
    }
    DayType d;
    ASSERT_EQ(d.object_from_string(good, 0), OmErrC_ok);
    EXPECT_EQ(write(d), good);
}

// Garbage lines anywhere: no crash, and whatever reads writes a text that
// reads back to itself. Raw garbage just before the closing line is kept.
TEST_F(PropertyTest, GarbageLinesNeverCrashAndNeverVanish)
{
    Rng g(31337);
    auto garbage_line = [&g]() {
        std::string line;
        for (int i = pick(g, 0, 12); i > 0; --i) {
            line += static_cast<char>(pick(g, 0, 255));
        }
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
        static const char C_Starts[] = "{}!@\\";
        if (chance(g, 50)) {
            line.insert(line.begin(), C_Starts[pick(g, 0, 4)]);
        }
        return line;
    };
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const std::string text = property_sample_text(g);
        std::vector<std::string> lines;
        std::istringstream split(text);
        for (std::string line; std::getline(split, line);) {
            lines.push_back(line);
        }
        for (int i = pick(g, 1, 3); i > 0; --i) {
            const int at = pick(g, 1, static_cast<int>(lines.size()) - 1);
            lines.insert(lines.begin() + at, garbage_line());
        }
        std::string damaged;
        for (const std::string& line : lines) {
            damaged += line + "\n";
        }
        get_omerror()->clear_all();
        Sample s;
        const int r = s.object_from_string(damaged, 0);
        if (isomwarn(r)) {
            EXPECT_NE(last_code(), 0);
            continue;
        }
        const std::string once = write(s);
        Sample again;
        ASSERT_EQ(again.object_from_string(once, 0), OmErrC_ok);
        EXPECT_EQ(write(again), once);
    }

    // Raw lines before the closing line all stay as kept lines.
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const std::string text = property_sample_text(g);
        Sample clean;
        ASSERT_EQ(clean.object_from_string(text, 0), OmErrC_ok);
        std::string extra;
        const int n = pick(g, 1, 4);
        for (int i = 0; i < n; ++i) {
            std::string line = garbage_line();
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
            while (!line.empty() && (line[0] == '}' || line[0] == '!' || line[0] == '@')) {
                line.erase(0, 1);
            }
            extra += line + "\n";
        }
        Sample s;
        ASSERT_EQ(s.object_from_string(with_kept(text, extra), 0), OmErrC_ok);
        EXPECT_EQ(s.get_nserentries(), clean.get_nserentries() + n);
        const std::string once = write(s);
        Sample again;
        ASSERT_EQ(again.object_from_string(once, 0), OmErrC_ok);
        EXPECT_EQ(write(again), once);
    }
}

TEST_F(PropertyTest, TenMegabyteLines)
{
    const auto started = std::chrono::steady_clock::now();
    Rng g(5);
    std::string chunk;
    while (chunk.size() < 4096) {
        chunk += random_text(g, 64);
    }
    std::string big;
    big.reserve((10u << 20) + chunk.size());
    while (big.size() < (10u << 20)) {
        big += chunk;
    }

    // As a field value and as a kept line: back unchanged.
    Sample s;
    s.title = big;
    std::string text;
    ASSERT_EQ(s.object_to_string(text, 0), OmErrC_ok);
    std::string raw;
    {
        std::ostringstream out;
        OmSerialisationEntry::write_raw_data(big, out);
        raw = out.str();
    }
    text = with_kept(text, raw);
    Sample r;
    ASSERT_EQ(r.object_from_string(text, 0), OmErrC_ok);
    EXPECT_TRUE(r.title == big);
    ASSERT_EQ(r.get_nserentries(), 1);
    EXPECT_TRUE(r.get_serentry(0)->get_value() == big);
    EXPECT_TRUE(write(r) == text);

    // Damaged: a long line at the cut end, a long class name, a long tag.
    const std::string plain(10u << 20, 'x');
    const struct {
        std::string text;
        int code;
    } cases[] = {
        {"{Sample\n!title!" + plain, OmErrC_FileTooShort},
        {"{" + plain + "\n}\n", OmErrC_ObjectUnknown},
        {"{Sample\n@" + plain + "\n", OmErrC_FileTooShort},
        {"{Sample\n!n!" + std::string(10u << 20, '9') + "\n}\n", OmErrC_ok},
    };
    for (const auto& c : cases) {
        get_omerror()->clear_all();
        Sample d;
        const int result = d.object_from_string(c.text, 0);
        if (c.code == OmErrC_ok) {
            EXPECT_EQ(result, OmErrC_ok);
            EXPECT_EQ(d.count, std::numeric_limits<int>::max());
        } else {
            EXPECT_TRUE(isomerr(result));
            EXPECT_EQ(last_code(), c.code);
        }
    }
    // A hang guard, with room for loaded and sanitizer builds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));
}

TEST_F(PropertyTest, NestingTenThousandDeep)
{
    const int depth = 10000;
    std::string opened;
    std::string closed;
    for (int i = 0; i < depth; ++i) {
        opened += i == 0 ? "{Node\n" : "@c\n{Node\n";
        closed += "}\n";
    }
    // Read by fields: refused at the depth limit.
    Node n;
    EXPECT_TRUE(isomerr(n.object_from_string(opened + closed, 0)));
    EXPECT_EQ(last_code(), OmErrC_FileInvalid);
    // Never closed.
    get_omerror()->clear_all();
    Node open;
    EXPECT_TRUE(isomerr(open.object_from_string(opened, 0)));
    EXPECT_EQ(last_code(), OmErrC_FileTooShort);

    // Under a tag no field reads the block is text: carried through whole.
    const std::string kept = "{DayType\n!id!0\n!name!\n@zz\n" + opened + closed + "}\n";
    DayType d;
    ASSERT_EQ(d.object_from_string(kept, 0), OmErrC_ok);
    EXPECT_TRUE(write(d) == kept);
    std::unique_ptr<OmObject> copy(d.clone_class());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(d.derived_compare(*copy, 0));
}

// Lines against a plain model of the reading rules: a single-valued field
// takes its first line and drops its later ones, a list takes all its lines
// in order, everything else is kept in order after the fields. in_order:
// the lines come grouped in the order the fields are read (as the program
// writes them, duplicates next to each other); otherwise shuffled.
void PropertyTest::check_against_model(Rng& g, bool in_order)
{
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int n = round % 4 == 3 ? pick(g, 50, 120) : pick(g, 0, 12);
        std::string body;
        std::string id;
        std::string name;
        std::string ids;
        std::string names;
        std::string entries;
        std::string refs;
        std::string kept;
        for (int i = 0; i < n; ++i) {
            std::ostringstream line;
            switch (pick(g, 0, 7)) {
            case 0: {
                const std::string v = std::to_string(random_int(g));
                line << "!id!" << v << "\n";
                if (id.empty()) {
                    id = line.str();
                }
                ids += line.str();
                break;
            }
            case 1:
                OmSerialisationEntry::write_tagged_field("name", random_text(g), line);
                if (name.empty()) {
                    name = line.str();
                }
                names += line.str();
                break;
            case 2: {
                DayTypeEntry e;
                e.start = random_int(g);
                e.comment = random_text(g);
                OmSerialisationEntry::write_tagged_class("entry", e, line, 0);
                entries += line.str();
                break;
            }
            case 3:
                line << "!ref!" << random_int(g) << "\n";
                refs += line.str();
                break;
            case 4:
                line << "!DayType+id!" << random_int(g) << "\n";
                kept += line.str();
                break;
            default:
                line << random_kept_lines(g, 0, 1);
                kept += line.str();
                break;
            }
            body += line.str();
        }
        if (in_order) {
            body = ids + names + entries + refs + kept;
        }
        const std::string text = "{DayType\n" + body + "}\n";
        const std::string expected = "{DayType\n" + (id.empty() ? "!id!0\n" : id) +
                                     (name.empty() ? "!name!\n" : name) + entries + refs + kept +
                                     "}\n";
        DayType d;
        ASSERT_EQ(d.object_from_string(text, 0), OmErrC_ok);
        EXPECT_EQ(write(d), expected);
        DayType again;
        ASSERT_EQ(again.object_from_string(expected, 0), OmErrC_ok);
        EXPECT_TRUE(again.derived_compare(d, 0));
    }
}

TEST_F(PropertyTest, ShuffledLinesAgainstAModel)
{
    Rng g(2718);
    check_against_model(g, false);
}

// Lines taken from the front of a long block, one field after another, then
// a search for a field further on: the same rules hold.
TEST_F(PropertyTest, LinesInReadingOrderAgainstAModel)
{
    Rng g(3141);
    check_against_model(g, true);
}
