// The tagged text format: block grammar, escaping, kept lines and the
// reader's limits.
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omsrlescape.h"
#include "LibObject/object/omtextinstream.h"
#include "objecttestclasses.h"

#include <sstream>

namespace
{

// A day type with a nested entry and a list, as the program writes it.
const char* const C_DayTypeText = "{DayType\n"
                                  "!id!3\n"
                                  "!name!Half day\n"
                                  "@entry\n"
                                  "{DayTypeEntry\n"
                                  "!start!540\n"
                                  "!end!780\n"
                                  "!timeType!0\n"
                                  "!comment!Morning\n"
                                  "}\n"
                                  "!ref!2\n"
                                  "!ref!5\n"
                                  "}\n";

DayType make_day_type()
{
    DayType d;
    d.id = 3;
    d.name = "Half day";
    auto* e = new DayTypeEntry;
    e->start = 540;
    e->end = 780;
    e->comment = "Morning";
    d.entry.push_back(e);
    d.ref = {2, 5};
    return d;
}

// Reads one entry from the lines of a block body (the closing line added).
OmSerialisationEntry read_one(const std::string& line)
{
    std::istringstream in(line + "\n}\n");
    OmSerialisationEntry e;
    e.read_entry(in);
    return e;
}

} // namespace

class FormatTest : public ObjectTest
{
};

TEST_F(FormatTest, WritesTheDayTypeExactly)
{
    EXPECT_EQ(write(make_day_type()), C_DayTypeText);
}

TEST_F(FormatTest, ReadsTheDayTypeBack)
{
    OmObject* object = nullptr;
    ASSERT_EQ(OmObject::object_from_string(C_DayTypeText, object, 0), OmErrC_ok);
    std::unique_ptr<OmObject> owner(object);
    auto* d = dynamic_cast<DayType*>(object);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id, 3);
    EXPECT_EQ(d->name, "Half day");
    ASSERT_EQ(d->entry.size(), 1);
    EXPECT_EQ(d->entry[0]->end, 780);
    EXPECT_EQ(d->ref, (std::vector<int>{2, 5}));
    EXPECT_EQ(d->get_nserentries(), 0);
}

// Unknown fields, raw lines needing escapes and an unknown nested class come
// out byte for byte, after the fields the class writes.
TEST_F(FormatTest, RoundTripWithKeptLinesIsByteExact)
{
    const std::string text = "{DayType\n"
                             "!id!3\n"
                             "!name!a\\\\b\\nc\n"
                             "@entry\n"
                             "{SpecialEntry\n"
                             "!x!9\n"
                             "!DayTypeEntry+start!1\n"
                             "!DayTypeEntry+end!2\n"
                             "!DayTypeEntry+timeType!0\n"
                             "!DayTypeEntry+comment!\n"
                             "!keep!me\n"
                             "}\n"
                             "@entry\n"
                             "{DayTypeEntry\n"
                             "!start!540\n"
                             "!end!780\n"
                             "!timeType!0\n"
                             "!comment!Morning\n"
                             "}\n"
                             "!ref!2\n"
                             "!ref!5\n"
                             "!colour!7\n"
                             "!ref2!5\n"
                             "\\!bang\n"
                             "\\@at\n"
                             "\\\\\\back\n"
                             "\\{brace\n"
                             "\\}\n"
                             "\n"
                             "plain raw\n"
                             "@unknownTag\n"
                             "{Mystery\n"
                             "!q!1\n"
                             "\\}\n"
                             "@deeper\n"
                             "{Deeper\n"
                             "}\n"
                             "}\n"
                             "}\n";
    DayType d;
    ASSERT_EQ(d.object_from_string(text, 0), OmErrC_ok);
    EXPECT_EQ(d.name, "a\\b\nc");
    ASSERT_EQ(d.entry.size(), 2);
    EXPECT_NE(dynamic_cast<SpecialEntry*>(d.entry[0]), nullptr);
    EXPECT_EQ(d.entry[0]->end, 2);
    EXPECT_EQ(d.entry[0]->get_nserentries(), 1);
    EXPECT_EQ(d.get_nserentries(), 10);
    EXPECT_EQ(write(d), text);

    // The same from a plain stream (a file), with carriage returns.
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    for (const std::string& input : {text, crlf}) {
        std::istringstream in(input);
        DayType e;
        ASSERT_EQ(e.read_class(in, 0), OmErrC_ok);
        EXPECT_EQ(e.get_nserentries(), 10);
        EXPECT_EQ(write(e), text);
    }
    // Read in place (nested blocks as views into the text), carriage
    // returns included; the kept blocks outlive the text they were read from.
    DayType f;
    {
        const std::string held = crlf;
        ASSERT_EQ(f.object_from_string(held, 0), OmErrC_ok);
    }
    EXPECT_EQ(f.get_nserentries(), 10);
    EXPECT_EQ(write(f), text);
}

TEST_F(FormatTest, KeptLinesGoAfterTheFields)
{
    std::string text = C_DayTypeText;
    text.insert(text.find("!name"), "!colour!7\n");
    DayType d;
    ASSERT_EQ(d.object_from_string(text, 0), OmErrC_ok);
    std::string expected = C_DayTypeText;
    expected.insert(expected.size() - 2, "!colour!7\n");
    EXPECT_EQ(write(d), expected);
}

TEST_F(FormatTest, EscapesFieldValues)
{
    struct Case {
        std::string value;
        std::string line;
        std::string readBack;
    } cases[] = {
        {"plain", "!t!plain\n", "plain"},
        {"a\\b\nc", "!t!a\\\\b\\nc\n", "a\\b\nc"},
        {std::string("x\ry\0z", 5), "!t!xyz\n", "xyz"},
        {"ends\\", "!t!ends\\\\\n", "ends\\"},
        {"has!mark", "!t!has!mark\n", "has!mark"},
        {"", "!t!\n", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ASSERT_EQ(OmSerialisationEntry::write_tagged_field(std::string("t"), c.value, out),
                  OmErrC_ok);
        EXPECT_EQ(out.str(), c.line) << c.line;
        const OmSerialisationEntry e = read_one(c.line.substr(0, c.line.size() - 1));
        EXPECT_EQ(e.get_entrytype(), OmSerialisationEntry::E_TagValue);
        EXPECT_EQ(e.get_tag(), "t");
        EXPECT_EQ(e.get_value(), c.readBack) << c.line;
    }
}

TEST_F(FormatTest, EscapesRawLines)
{
    struct Case {
        std::string value;
        std::string line;
    } cases[] = {
        {"!x", "\\!x\n"},     {"@x", "\\@x\n"},
        {"\\x", "\\\\\\x\n"}, {"{x", "\\{x\n"},
        {"}", "\\}\n"},       {"}}", "\\}}\n"},
        {"!", "\\!\n"},       {"a!b", "a!b\n"},
        {"", "\n"},           {"two\nlines", "two\\nlines\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ASSERT_EQ(OmSerialisationEntry::write_raw_data(c.value, out), OmErrC_ok);
        EXPECT_EQ(out.str(), c.line) << c.value;
        const OmSerialisationEntry e = read_one(c.line.substr(0, c.line.size() - 1));
        EXPECT_EQ(e.get_entrytype(), OmSerialisationEntry::E_RawData) << c.value;
        EXPECT_EQ(e.get_value(), c.value);
    }
}

TEST_F(FormatTest, ClassifiesLines)
{
    struct Case {
        const char* line;
        OmSerialisationEntry::E_ReadMode kind;
        const char* tag;
        const char* value;
    } cases[] = {
        {"!tag", OmSerialisationEntry::E_TagValue, "tag", ""},
        {"!!text", OmSerialisationEntry::E_TagValue, "", "text"},
        {"!a!b!c", OmSerialisationEntry::E_TagValue, "a", "b!c"},
        {"!", OmSerialisationEntry::E_RawData, "", "!"},
        {"@", OmSerialisationEntry::E_RawData, "", "@"},
        {"\\", OmSerialisationEntry::E_RawData, "", ""},
        {"{Inner", OmSerialisationEntry::E_RawData, "", "{Inner"},
        {"x", OmSerialisationEntry::E_RawData, "", "x"},
    };
    for (const Case& c : cases) {
        const OmSerialisationEntry e = read_one(c.line);
        EXPECT_EQ(e.get_entrytype(), c.kind) << c.line;
        EXPECT_EQ(e.get_tag(), c.tag) << c.line;
        EXPECT_EQ(e.get_value(), c.value) << c.line;
    }
}

TEST_F(FormatTest, AnyLineStartingWithBraceEndsTheBlock)
{
    DayType d;
    ASSERT_EQ(d.object_from_string("{DayType\n!id!4\n}trailing\n!id!5\n", 0), OmErrC_ok);
    EXPECT_EQ(d.id, 4);
}

TEST_F(FormatTest, CarriageReturnLineEndsReadTheSame)
{
    std::string text = C_DayTypeText;
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    DayType d;
    ASSERT_EQ(d.object_from_string(crlf, 0), OmErrC_ok);
    EXPECT_EQ(write(d), C_DayTypeText);
}

// The writer drops NUL bytes from what it writes, so a reader that kept one
// in a tag or a kept line would read a text that the next write changes.
TEST_F(FormatTest, NulBytesAreDroppedByEveryReader)
{
    const std::string text("{DayType\n!i\0d!7\n!z\0z!v\0w\n\0raw\n@n\0x\n{DayType\n!id!\0"
                           "8\n}\n}\n",
                           55);
    ASSERT_EQ(text.back(), '\n');
    const std::string expected =
        "{DayType\n!id!7\n!name!\n!zz!vw\nraw\n@nx\n{DayType\n!id!8\n}\n}\n";
    DayType in_place;
    OmTextInStream a(text);
    ASSERT_EQ(in_place.read_class(a, 0), OmErrC_ok);
    EXPECT_EQ(in_place.id, 7);
    EXPECT_EQ(write(in_place), expected);
    DayType streamed;
    std::istringstream b(text);
    ASSERT_EQ(streamed.read_class(b, 0), OmErrC_ok);
    EXPECT_EQ(streamed.id, 7);
    EXPECT_EQ(write(streamed), expected);
}

// The in-place reader finds the ends of nested blocks by scanning the text
// in pieces; a brace line may start anywhere in a piece, or after carriage
// returns and NUL bytes. Read in place and from a plain stream, the same
// text must give the same object and the same kept lines.
TEST_F(FormatTest, NestedBlockEndsAtEveryOffset)
{
    const std::string prefixes[] = {"", "\r", "\r\r", std::string("\0\r", 2)};
    for (int pad = 0; pad < 40; ++pad) {
        for (const std::string& lead : prefixes) {
            const std::string filler(static_cast<std::size_t>(pad), 'x');
            const std::string text = "{DayType\n!name!" + filler + "\n@keep" + filler + "\n" +
                                     lead + "{DayTypeEntry\n!comment!" + filler + "}\n" + lead +
                                     "}\n!id!" + std::to_string(pad) + "\n@entry\n" + lead +
                                     "{DayTypeEntry\n!start!" + std::to_string(pad) + "\n" +
                                     filler + "\n" + lead + "}\n" + lead + "}\n";
            DayType in_place;
            OmTextInStream a(text);
            ASSERT_EQ(in_place.read_class(a, 0), OmErrC_ok) << pad;
            DayType streamed;
            std::istringstream b(text);
            ASSERT_EQ(streamed.read_class(b, 0), OmErrC_ok) << pad;
            EXPECT_EQ(in_place.id, pad);
            EXPECT_EQ(in_place.name, filler);
            ASSERT_EQ(in_place.entry.size(), 1) << pad;
            EXPECT_EQ(in_place.entry[0]->start, pad);
            EXPECT_EQ(write(in_place), write(streamed)) << pad;
            ASSERT_EQ(in_place.get_nserentries(), 1) << pad;
            EXPECT_EQ(in_place.get_serentry(0)->get_value(),
                      "{DayTypeEntry\n!comment!" + filler + "}\n}\n")
                << pad;
        }
    }
}

// A nested block starts with an opening brace line. One whose first brace
// line closes a level would take lines of the blocks around it, and the text
// written back would nest differently from what was read: it is refused.
TEST_F(FormatTest, NestedBlockThatClosesBeforeItOpensIsRefused)
{
    const std::string texts[] = {
        "{DayType\n@keep\n}\n{\n}\n}\n",
        "{DayType\n@entry\n}\n{\n}\n}\n",
        "{DayType\n@entry\n{DayTypeEntry\n{\n@x\n}\n{\n}\n}\n}\n",
        "{DayType\n@keep\n\n\r}\n{\n}\n}\n",
    };
    for (const std::string& text : texts) {
        DayType in_place;
        OmTextInStream a(text);
        EXPECT_TRUE(isomerr(in_place.read_class(a, 0))) << text;
        DayType streamed;
        std::istringstream b(text);
        EXPECT_TRUE(isomerr(streamed.read_class(b, 0))) << text;
    }
    DayType d;
    std::istringstream rest("}\n{\n}\nafter\n");
    EXPECT_TRUE(isomerr(d.save_unhandled_line("@tag", rest)));
}

// The writers copy a value straight into their buffer, words at a time,
// and escape only what holds a special byte, wherever it lies.
TEST_F(FormatTest, PlainCopyFindsSpecialBytesAtEveryPosition)
{
    const char specials[] = {'\n', '\\', '\r', '\0'};
    // Bytes one bit away from a special one, which a word-wide test must
    // not take for it.
    const std::string nears = "\x8a\xdc\x8d\x80\x01\x0b\x5d\x0c\xff\x09\x0e";
    for (const bool near : {false, true}) {
        for (std::size_t n = 0; n <= 20; ++n) {
            std::string text(n, 'a');
            for (std::size_t i = 0; i < n; ++i) {
                text[i] = near ? nears[i % nears.size()] : static_cast<char>('a' + i);
            }
            std::string out(n, '-');
            EXPECT_TRUE(om_srl_copy_plain(&out[0], text)) << n;
            EXPECT_EQ(out, text) << n;
            for (std::size_t at = 0; at < n; ++at) {
                for (const char c : specials) {
                    std::string special = text;
                    special[at] = c;
                    EXPECT_FALSE(om_srl_copy_plain(&out[0], special)) << n << " " << at;
                    EXPECT_EQ(out, special) << n << " " << at;
                }
            }
        }
    }
}

TEST_F(FormatTest, ReaderBoundaries)
{
    OmObject* object = nullptr;
    std::istringstream blank("\n\n\n");
    EXPECT_EQ(OmObject::read_class(blank, object, 0), OmErrC_okEndOfFile);
    EXPECT_EQ(object, nullptr);
    std::istringstream empty("");
    EXPECT_EQ(OmObject::read_class(empty, object, 0), OmErrC_okEndOfFile);

    // Two blocks, with noise before the first, read by consecutive calls.
    std::istringstream two("noise\n\n{DayTypeEntry\n!start!1\n}\n{DayTypeEntry\n!start!2\n}\n");
    DayTypeEntry a;
    DayTypeEntry b;
    ASSERT_EQ(a.read_class(two, 0), OmErrC_ok);
    ASSERT_EQ(b.read_class(two, 0), OmErrC_ok);
    EXPECT_EQ(a.start, 1);
    EXPECT_EQ(b.start, 2);
    EXPECT_EQ(a.read_class(two, 0), OmErrC_okEndOfFile);
}

TEST_F(FormatTest, TruncatedBlockIsAnError)
{
    DayType d;
    const int r = d.object_from_string("{DayType\n!id!3\n!name!cut", 0);
    EXPECT_TRUE(isomerr(r));
    EXPECT_EQ(last_code(), OmErrC_FileTooShort);
    EXPECT_NE(last_text().find("truncated"), std::string::npos) << last_text();
}

TEST_F(FormatTest, UnclosedNestedBlockIsAnError)
{
    DayType d;
    const int r = d.object_from_string("{DayType\n@entry\n{DayTypeEntry\n!start!1\n", 0);
    EXPECT_TRUE(isomerr(r));
    EXPECT_EQ(last_code(), OmErrC_FileTooShort);
    EXPECT_EQ(last_text().rfind("Could not find the end of the class marker.", 0), 0u)
        << last_text();
}

TEST_F(FormatTest, UnknownClassAndBadArguments)
{
    OmObject* object = nullptr;
    std::istringstream in("{NoSuchClass\n}\n");
    EXPECT_TRUE(isomerr(OmObject::read_class(in, object, 0)));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(last_code(), OmErrC_ObjectUnknown);
    EXPECT_EQ(last_text().rfind("Could not identify object NoSuchClass", 0), 0u);

    std::istringstream none("{DayType\n}\n");
    EXPECT_TRUE(isomerr(OmObject::read_class(none, nullptr, nullptr, 0)));
    EXPECT_EQ(last_text().rfind("Both inClass and outClass were nullptr.", 0), 0u);
    DayType d;
    EXPECT_TRUE(isomerr(OmObject::read_class(none, &object, &d, 0)));
    EXPECT_EQ(last_text().rfind("Both inClass and outClass were supplied.", 0), 0u);
}

TEST_F(FormatTest, UnknownClassIsFatalWhenAFieldReadsIt)
{
    DayType d;
    const std::string text = "{DayType\n@entry\n{Mystery\n}\n}\n";
    EXPECT_TRUE(isomerr(d.object_from_string(text, 0)));
    EXPECT_EQ(last_code(), OmErrC_ObjectUnknown);
}

TEST_F(FormatTest, ThrownReadErrorLeavesNoObject)
{
    get_omerror()->set_action(OmErrAct_Throw, 3);
    OmObject* object = nullptr;
    EXPECT_THROW(OmObject::object_from_string("{DayType\n@entry\n{Mystery\n}\n}\n", object, 0),
                 OmErrDetails);
    EXPECT_EQ(object, nullptr);
}

// Deep nesting with blocks left unread at every level: read in place, the
// text comes back byte for byte once the text read from is gone.
TEST_F(FormatTest, DeepNestingWithKeptBlocksReadsBack)
{
    std::string text;
    const int depth = OmObject::C_MaxDepth - 2;
    for (int i = 0; i < depth; ++i) {
        text += i == 0 ? "{Node\n" : "@c\n{Node\n";
    }
    for (int i = depth - 1; i >= 0; --i) {
        if (i % 3 == 0) {
            text += "@c\n{Node\n!leaf!" + std::to_string(i) + "\n}\n";
        }
        text += "!k!" + std::to_string(i) + "\n@u\n{Mystery\n@x\n{Deeper\n!q!" + std::to_string(i) +
                "\n}\n}\n}\n";
    }
    Node root;
    {
        const std::string held = text;
        ASSERT_EQ(root.object_from_string(held, 0), OmErrC_ok);
    }
    EXPECT_EQ(write(root), text);
    std::unique_ptr<OmObject> copy(root.clone_class());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(write(*copy), text);
}

TEST_F(FormatTest, NestingDepthIsLimited)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += i == 0 ? "{Node\n" : "@c\n{Node\n";
        }
        for (int i = 0; i < depth; ++i) {
            text += "}\n";
        }
        return text;
    };
    Node ok;
    ASSERT_EQ(ok.object_from_string(nested(OmObject::C_MaxDepth), 0), OmErrC_ok);
    EXPECT_EQ(ok.children.size(), 1);
    Node deep;
    EXPECT_TRUE(isomerr(deep.object_from_string(nested(OmObject::C_MaxDepth + 1), 0)));
    EXPECT_EQ(last_code(), OmErrC_FileInvalid);
    // The counter is back at zero after the failure.
    Node again;
    EXPECT_EQ(again.object_from_string(nested(10), 0), OmErrC_ok);
}

TEST_F(FormatTest, PurgeIsScopedToOneStream)
{
    std::string text = C_DayTypeText;
    text.insert(text.size() - 2, "!colour!7\n");
    DayType d;
    ASSERT_EQ(d.object_from_string(text, 0), OmErrC_ok);
    {
        std::ostringstream cleaned;
        OmPurgeUnhandled purge(cleaned);
        ASSERT_EQ(d.write_class(cleaned, 0), OmErrC_ok);
        EXPECT_EQ(cleaned.str(), C_DayTypeText);
        // Another write in the meantime keeps its lines.
        EXPECT_EQ(write(d), text);
    }
    EXPECT_EQ(write(d), text);
}

TEST_F(FormatTest, WriteFailuresAreReported)
{
    std::ostringstream broken;
    broken.setstate(std::ios_base::badbit);
    EXPECT_TRUE(isomerr(make_day_type().write_class(broken, 0)));
    EXPECT_EQ(last_code(), OmErrC_FileWrite);
    EXPECT_EQ(last_text().rfind("Write operation failed.", 0), 0u);
}

TEST_F(FormatTest, UnregisteredObjectIsNotWritten)
{
    NotRegistered n;
    std::ostringstream out;
    EXPECT_TRUE(isomerr(n.write_class(out, 0)));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(last_code(), OmErrC_ObjectNotRegistered);
    EXPECT_EQ(last_text().rfind("Object has invalid id -1", 0), 0u);
}

TEST_F(FormatTest, TwoNamesReadBothWriteTheLast)
{
    OmObject* object = nullptr;
    ASSERT_EQ(OmObject::object_from_string("{OldTwoNames\n}\n", object, 0), OmErrC_ok);
    std::unique_ptr<OmObject> owner(object);
    ASSERT_NE(dynamic_cast<TwoNames*>(object), nullptr);
    EXPECT_EQ(write(*object), "{TwoNames\n}\n");
}

TEST_F(FormatTest, SaveUnhandledLineTakesANestedBlock)
{
    DayType d;
    std::istringstream rest("{X\n!a!1\n{Y\n}\n}\nafter\n");
    ASSERT_EQ(d.save_unhandled_line("@tag", rest), OmErrC_ok);
    EXPECT_EQ(d.get_nserentries(), 6);
    std::string line;
    std::getline(rest, line);
    EXPECT_EQ(line, "after");
    EXPECT_TRUE(isomerr(d.remove_serentry(6)));
    EXPECT_EQ(last_text().rfind("Element 6 out of bounds (6 items)", 0), 0u);
}

// Whole files without a closing line (a database file, a journal, an undo
// index) are read entry by entry to their end: the end of the text is their
// normal end, not a truncated block.
TEST_F(FormatTest, EntriesOfAWholeFileEndWithTheText)
{
    const std::string file = "!Version!0\n@O:\n{DayTypeEntry\n!start!1\n}\nraw\n";
    for (bool text_stream : {true, false}) {
        DayType d;
        std::istringstream plain(file);
        OmTextInStream in_place(file);
        std::istream& in = text_stream ? static_cast<std::istream&>(in_place) : plain;
        ASSERT_EQ(d.read_class_entries(in), OmErrC_ok) << text_stream;
        ASSERT_EQ(d.get_nserentries(), 3);
        EXPECT_EQ(d.get_serentry(0)->get_tag(), "Version");
        EXPECT_EQ(d.get_serentry(1)->get_entrytype(), OmSerialisationEntry::E_IncludedClass);
        EXPECT_EQ(d.get_serentry(1)->get_value(), "{DayTypeEntry\n!start!1\n}\n");
        EXPECT_EQ(d.get_serentry(2)->get_value(), "raw");
    }
    // A record cut off inside its block is still an error.
    DayType d;
    std::istringstream cut("!Version!0\n@O:\n{DayTypeEntry\n!start!1\n");
    EXPECT_TRUE(isomerr(d.read_class_entries(cut)));
    EXPECT_EQ(last_code(), OmErrC_FileTooShort);
}

// Readers of a whole file take the entries in order and remove each once
// handled; that walk stays linear in the number of entries.
TEST_F(FormatTest, RemovingEntriesFromTheFrontIsLinear)
{
    const int n = 40000;
    std::string file;
    for (int i = 0; i < n; ++i) {
        file += "!n!" + std::to_string(i) + "\n";
    }
    DayType d;
    OmTextInStream in(file);
    ASSERT_EQ(d.read_class_entries(in), OmErrC_ok);
    ASSERT_EQ(d.get_nserentries(), n);
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* e = d.get_serentry(0);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->get_value(), std::to_string(i));
        if (i == n / 2) {
            // A look further on does not disturb the walk.
            ASSERT_EQ(d.get_serentry(1)->get_value(), std::to_string(i + 1));
        }
        ASSERT_EQ(d.remove_serentry(0), OmErrC_ok);
        ASSERT_EQ(d.get_nserentries(), n - i - 1);
    }
    EXPECT_EQ(d.get_serentry(0), nullptr);
    EXPECT_EQ(write(d), "{DayType\n!id!0\n!name!\n}\n");
}
