// Scanning, splitting and replacing: the results and the exact bound errors.
#include "LibCore/textstr/extract.h"

#include "common/omerrorfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Supplies clear_errors() and last_raised(), with which the tests read back the error a call
// raised. The plain TEST cases further down check results only.
class ExtractTest : public OmErrorFixture
{
};

// One call with the position and the error it must give. The call is held as a function so that it
// runs inside the loop, after the errors have been cleared, and not while the table is built.
struct PositionCase {
    const char* note;
    std::function<int()> call;
    int expected;
    const char* error; // nullptr: no error raised
    // Read only when error is set; it then selects the expected error code.
    bool bounds;       // StringBounds, otherwise Assert
};

TEST_F(ExtractTest, MoveToAndReadToPositionsAndErrors)
{
    // Named strings select the std::string overloads and are captured by reference, so they must
    // outlive the table's lambdas.
    const std::string abc = "abcabc";
    const std::string empty;
    // The overloads differ at the edges. With a char and start equal to the length, the pointer
    // form returns the length (3 for "abc") while the string form raises a bounds error. With an
    // empty match, the pointer form returns the length (3 from start 1), while the string form
    // returns the start itself (2 from start 2).
    const PositionCase cases[] = {
        {"cstr char found", [] { return om_move_to("abcabc", 'c', 3); }, 5, nullptr, false},
        {"cstr char absent", [] { return om_move_to("abc", 'x', 0); }, 3, nullptr, false},
        {"cstr char start=length", [] { return om_move_to("abc", 'a', 3); }, 3, nullptr, false},
        {"cstr char start>length", [] { return om_move_to("abc", 'a', 4); }, 0,
         "Position out of bounds.", true},
        {"cstr char null", [] { return om_move_to(static_cast<const char*>(nullptr), 'a', 0); }, 0,
         "Assertion Failed: (source != nullptr)", false},
        {"str char found", [&] { return om_move_to(abc, 'a', 1); }, 3, nullptr, false},
        {"str char start=length", [&] { return om_move_to(abc, 'a', 6); }, 0,
         "Position out of bounds.", true},
        {"str char on empty", [&] { return om_move_to(empty, 'a', 0); }, 0,
         "Position out of bounds.", true},
        {"str char negative", [&] { return om_move_to(abc, 'a', -1); }, 0,
         "Position out of bounds.", true},
        {"cstr cstr found", [] { return om_move_to("xxabab", "ab", 3); }, 4, nullptr, false},
        {"cstr cstr empty match", [] { return om_move_to("abc", "", 1); }, 3, nullptr, false},
        {"cstr cstr longer match", [] { return om_move_to("ab", "abc", 0); }, 2, nullptr, false},
        {"cstr cstr null match",
         [] { return om_move_to("abc", static_cast<const char*>(nullptr), 0); }, 0,
         "Assertion Failed: (match != nullptr)", false},
        {"cstr cstr out", [] { return om_move_to("abc", "a", 5); }, 0,
         "String position out of bounds.", true},
        {"str str found", [&] { return om_move_to(abc, std::string("bc"), 2); }, 4, nullptr, false},
        {"str str empty match", [&] { return om_move_to(abc, std::string(), 2); }, 2, nullptr,
         false},
        {"str str start=length", [&] { return om_move_to(abc, std::string("a"), 6); }, 6, nullptr,
         false},
        {"str str out", [&] { return om_move_to(abc, std::string("a"), 7); }, 0,
         "String position out of bounds.", true},
        {"str read_to out",
         [&] {
             // The old content shows that a failed read empties the target. If it did not, -99
             // would come back and differ from the expected 0.
             std::string t = "old";
             const int r = om_read_to(abc, t, 'c', 9);
             return t.empty() ? r : -99;
         },
         0, "Position 9 out of bounds in \"abcabc\".", true},
        {"str read_to match out",
         [&] {
             std::string t = "old";
             const int r = om_read_to(abc, t, std::string("c"), -1);
             return t.empty() ? r : -99;
         },
         0, "Position out of bounds.", true},
        {"buffer read_to null target",
         [] { return om_read_to(static_cast<const char*>(nullptr), nullptr, 4, 'c', 0); }, 0,
         "Assertion Failed: (target != nullptr)", false},
        {"buffer read_to null source",
         [] {
             // Left unset because only the result and the error are checked here.
             char buf[4];
             return om_read_to(static_cast<const char*>(nullptr), buf, 4, 'c', 0);
         },
         0, "Assertion Failed: (source != nullptr)", false},
        {"buffer read_to out",
         [] {
             // Starts non-empty so that the terminator written by the failed call can be seen.
             char buf[4] = "xx";
             const int r = om_read_to("abc", buf, 4, 'c', 4);
             return buf[0] == '\0' ? r : -99;
         },
         0, "Position out of bounds.", true},
        {"buffer match read_to null match",
         [] {
             char buf[4];
             return om_read_to("abc", buf, 4, static_cast<const char*>(nullptr), 0);
         },
         0, "Assertion Failed: (match != nullptr)", false},
    };
    for (const PositionCase& c : cases) {
        // Without this, an error left by the previous row would be taken for one raised by this
        // call.
        clear_errors();
        EXPECT_EQ(c.call(), c.expected) << c.note;
        const Raised r = last_raised();
        if (c.error == nullptr) {
            // After clear_errors() a code of -1 means that nothing was raised; the text is printed
            // to show what came instead.
            EXPECT_EQ(r.code, -1) << c.note << ": " << r.text;
        } else {
            EXPECT_EQ(r.code, c.bounds ? int(OmErrC_StringBounds) : int(OmErrC_Assert)) << c.note;
            // Bounds errors and assertions are both expected at severity 3.
            EXPECT_EQ(r.severity, 3) << c.note;
            EXPECT_EQ(r.text, c.error) << c.note;
        }
    }
}

TEST_F(ExtractTest, ReadToCopiesUpToTheDelimiter)
{
    // Room for three characters and the terminator. The result is the delimiter's position and not
    // the count copied: 'f' is found at 5 although only "abc" fits.
    char buf[4];
    EXPECT_EQ(om_read_to("abcdef", buf, 4, 'f', 0), 5);
    EXPECT_STREQ(buf, "abc");
    // Copying begins at the start position: from 1 up to "de" at 3 gives "bc".
    EXPECT_EQ(om_read_to("abcdef", buf, 4, "de", 1), 3);
    EXPECT_STREQ(buf, "bc");
    EXPECT_EQ(om_read_to("abcdef", buf, 4, "", 4), 6) << "empty match is never found";
    EXPECT_STREQ(buf, "ef");

    // Shared by the calls below, so each one must replace what the one before it stored.
    std::string target;
    EXPECT_EQ(om_read_to(std::string("key=value"), target, '=', 0), 3);
    EXPECT_EQ(target, "key");
    // An absent delimiter reads to the end: from 4 the rest is "value" and the result is the
    // length, 9.
    EXPECT_EQ(om_read_to(std::string("key=value"), target, '#', 4), 9);
    EXPECT_EQ(target, "value");
    // The search begins at the start position, so the "::" at 1 is passed over and the one at 4
    // ends the field "b".
    EXPECT_EQ(om_read_to(std::string("a::b::c"), target, std::string("::"), 3), 4);
    EXPECT_EQ(target, "b");
    // A start equal to the length is accepted here and gives an empty target, whereas om_move_to
    // with a string and a char raises an error for it.
    EXPECT_EQ(om_read_to(std::string("abc"), target, 'x', 3), 3);
    EXPECT_EQ(target, "");
    EXPECT_EQ(last_raised().code, -1);
}

TEST_F(ExtractTest, BoundsErrorThrowsUnderDefaultActions)
{
    // With severity 3 set to throw, the call that returns 0 in the table test above leaves by an
    // exception instead.
    get_omerror()->set_action(OmErrAct_Throw, 3);
    EXPECT_THROW(om_move_to(std::string(), 'a', 0), OmErrDetails);
}

TEST(Extract, TagValue)
{
    // The first delimiter splits the text, so "a=b=c" gives "a" and "b=c". Without a delimiter the
    // whole text is the value and the tag is empty. Blanks on either side are kept.
    struct {
        const char* text;
        const char* tag;
        const char* value;
    } const cases[] = {
        {"a=b=c", "a", "b=c"}, {"=x", "", "x"}, {"abc", "", "abc"},
        {"", "", ""},          {"a=", "a", ""}, {" a = b ", " a ", " b "},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that both outputs are overwritten, even when the result is
        // empty.
        std::string tag = "junk", value = "junk";
        EXPECT_EQ(om_tag_value(c.text, '=', tag, value), OmErrC_ok);
        EXPECT_EQ(tag, c.tag) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(Extract, Tokenise)
{
    using V = std::vector<std::string>;
    // A delimiter ends a field, so nothing is added after a final one: "a,b," gives two fields and
    // "," gives one empty field. Empty fields at the start or in the middle are kept. Quotes do
    // not protect a delimiter, and blanks are not trimmed.
    struct {
        const char* text;
        V fields;
    } const cases[] = {
        {"", V{}},
        {"a", V{"a"}},
        {"a,,b", V{"a", "", "b"}},
        {"a,b,", V{"a", "b"}},
        {",a", V{"", "a"}},
        {",", V{""}},
        {",,", V{"", ""}},
        {" a , b", V{" a ", " b"}},
        {"\"a,b\"", V{"\"a", "b\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_tokenise(c.text, ','), c.fields) << c.text;
        // The old entry must be gone afterwards: the form with an output vector replaces its
        // content and does not append.
        V out{"stale"};
        om_tokenise(c.text, ',', out);
        EXPECT_EQ(out, c.fields) << c.text;
    }
}

TEST(Extract, ReplaceSubstr)
{
    // Replaced text is not searched again, so "a" to "aa" ends after three replacements, with six
    // letters. Matches do not overlap: "aaaa" holds two of "aa". An empty search text changes
    // nothing.
    struct {
        const char* text;
        const char* from;
        const char* to;
        bool first_only;
        const char* expected;
    } const cases[] = {
        {"aaa", "a", "aa", false, "aaaaaa"},    {"aaa", "a", "aa", true, "aaaa"},
        {"abcabc", "bc", "", false, "aa"},      {"abc", "", "x", false, "abc"},
        {"abc", "b", "b", false, "abc"},        {"abc", "x", "y", false, "abc"},
        {"a.b.c", ".", "::", false, "a::b::c"}, {"aaaa", "aa", "a", false, "aa"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_replace_substr(c.text, c.from, c.to, c.first_only), c.expected)
            << c.text << " " << c.from << "->" << c.to;
    }
}

} // namespace
