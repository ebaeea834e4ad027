// Trimming, typographic clean-up, paragraph re-flow, line wrapping, lower case.
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"

#include "common/omerrorfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace
{

// Gives access to the last raised error; the tests that expect no errors use plain TEST.
class WhitespaceTest : public OmErrorFixture
{
};

TEST_F(WhitespaceTest, SkipSpace)
{
    // The result is an index into the whole text, not the number of characters skipped: from 0 and
    // from 1 alike it is 3.
    EXPECT_EQ(om_skip_space(" \t x", 0), 3);
    EXPECT_EQ(om_skip_space(std::string(" \t x"), 1), 3);
    // When only blanks remain, the result is the length of the text.
    EXPECT_EQ(om_skip_space(std::string("ab  "), 2), 4);
    EXPECT_EQ(om_skip_space(std::string("\nx"), 0), 0) << "only space and TAB are skipped";
    EXPECT_EQ(om_skip_space("", 0), 0);
    EXPECT_EQ(last_raised().code, -1);

    // A start beyond the length of 3 raises an error and returns 0, so the result alone does not
    // tell this from a valid position 0.
    EXPECT_EQ(om_skip_space(std::string("abc"), 4), 0);
    Raised r = last_raised();
    EXPECT_EQ(r.code, int(OmErrC_StringBounds));
    EXPECT_EQ(r.text, "Start position 4 out of bounds in abc.");
    // Makes sure that the next reading belongs to the null call and not to this one.
    clear_errors();
    EXPECT_EQ(om_skip_space(static_cast<const char*>(nullptr), 0), 0);
    r = last_raised();
    EXPECT_EQ(r.code, int(OmErrC_Assert));
    // The blank before the closing bracket is part of the expected text.
    EXPECT_EQ(r.text, "Assertion Failed: (strng != nullptr )");
    clear_errors();
    om_elim_whitespace(static_cast<char*>(nullptr), true, true, true, true);
    EXPECT_EQ(last_raised().text, "Assertion Failed: (strng != nullptr )");
}

TEST_F(WhitespaceTest, ElimWhitespace)
{
    // Line breaks are removed outright, so "a\r\nb" becomes "ab", but a tab inside the text
    // becomes a blank. The two ends differ for a carriage return: leading clean-up stops at it,
    // trailing clean-up removes it.
    struct {
        const char* text;
        bool tabs, line_breaks, leading, trailing;
        const char* expected;
    } const cases[] = {
        {"\t a\r\nb ", true, true, true, true, "ab"},
        {"a\r\nb", false, true, false, false, "ab"},
        {"\ra ", false, false, true, false, "\ra "},
        {"\ra\r", false, false, false, true, "\ra"},
        {"\t\n a", false, false, true, false, "a"},
        {"a\tb", true, false, false, false, "a b"},
        {"a\tb", false, false, false, false, "a\tb"},
        {" \t\n\r x", false, false, true, false, "\r x"},
        {" \t\n\r ", true, true, true, true, ""},
        {"", true, true, true, true, ""},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        om_elim_whitespace(s, c.tabs, c.line_breaks, c.leading, c.trailing);
        EXPECT_EQ(s, c.expected) << "string form of \"" << c.text << '"';
        // The buffer form edits in place, so it gets a writable copy that includes the terminator.
        std::vector<char> buf(c.text, c.text + std::strlen(c.text) + 1);
        om_elim_whitespace(buf.data(), c.tabs, c.line_breaks, c.leading, c.trailing);
        EXPECT_STREQ(buf.data(), c.expected) << "buffer form of \"" << c.text << '"';
    }
    // The length is given because the constructor would otherwise stop at the NUL. The trailing
    // blank after it is still removed, leaving three bytes.
    std::string with_nul("a\0b ", 4);
    om_elim_whitespace(with_nul, false, false, false, true);
    EXPECT_EQ(with_nul, std::string("a\0b", 3)) << "bytes after a NUL are kept";
}

TEST(Whitespace, CleanString)
{
    // Here each line break character becomes a blank, so "\r\n" leaves two, where
    // om_elim_whitespace removes both. Leading clean-up also takes a carriage return, which
    // om_elim_whitespace leaves. With all options off the text is unchanged.
    struct {
        const char* text;
        bool tabs, line_breaks, leading, trailing;
        const char* expected;
    } const cases[] = {
        {"a\r\nb", false, true, false, false, "a  b"},
        {"a\tb", true, false, false, false, "a b"},
        {"  a b \r\n", false, false, true, true, "a b"},
        {"\r\n a", false, false, true, false, "a"},
        {" \t ", false, false, true, true, ""},
        {"  x  ", false, false, false, true, "  x"},
        {"a\t\nb", false, false, false, false, "a\t\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_clean_string(c.text, c.tabs, c.line_breaks, c.leading, c.trailing), c.expected)
            << '"' << c.text << '"';
    }
}

TEST(Whitespace, CleanUnicode)
{
    // Curly quotes become plain ones and the paragraph separator becomes a line feed. The literal
    // is split before the d because a hex escape would otherwise take it as a further digit.
    EXPECT_EQ(om_clean_unicode("\xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x9C"
                               "d\xE2\x80\x9D\xE2\x80\xA9x"),
              "'q' \"d\"\nx");
    // Ends with the first two bytes of a three-byte character, so the search for a third must
    // respect the end of the text.
    const std::string other = "caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC \xE2\x80";
    EXPECT_EQ(om_clean_unicode(other), other) << "other text, a dash and a cut sequence stay";
}

TEST(Whitespace, CleanParagraphs)
{
    // Each line with text is followed by one blank instead of its line break, which joins lines
    // into a paragraph. A run of empty lines, whether one or two, becomes a single "\n\n". The
    // paragraph separator ends a line like a line feed does.
    struct {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"one\ntwo\n\n\nthree", "one two \n\nthree "},
        {"", ""},
        {"\nfirst", "\n\nfirst "},
        {"  indented  \r\nnext\n", "  indented next "},
        {"a\xE2\x80\xA9"
         "b",
         "a b "},
        {"x\n\n", "x \n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_clean_paragraphs(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Whitespace, LineWrap)
{
    // The blank at which a line breaks stays and counts towards the indent, so indent 0 still
    // starts the next line with one. An indent of 9 at width 10 is cut to 5. A word longer than
    // the width is not split, and existing line breaks start the count afresh.
    struct {
        const char* text;
        int width, indent;
        bool add_leading;
        const char* expected;
    } const cases[] = {
        {"ab cd ef gh ij kl", 10, 2, false, "ab cd ef\n  gh ij\n  kl"},
        {"  ab cd ef gh ij", 10, 0, true, "  ab cd\n  ef gh\n  ij"},
        {"abcdefghijklmnop qr", 10, 0, false, "abcdefghijklmnop\n qr"},
        {"abcdefghijklmnop", 10, 0, false, "abcdefghijklmnop"},
        {"ab cd\nef gh ij kl", 10, 0, false, "ab cd\nef gh ij\n kl"},
        {"ab cd ef gh ij kl", 10, 9, false, "ab cd ef\n     gh\n     ij\n     kl"},
        {"ab cd", 1, 0, false, "ab cd"},
        {"", 10, 2, false, ""},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        om_line_wrap(s, c.width, c.indent, c.add_leading);
        EXPECT_EQ(s, c.expected) << '"' << c.text << "\" width " << c.width;
    }
}

// The wrapping rule applied literally: insert into the text in place and
// rescan after the break's own space.
void reference_wrap(std::string& text, int width, int indent, bool add_leading)
{
    // Leaves room for text on each line: width 30 allows an indent of 10, width 10 allows 5.
    const int max_indent = width > 20 ? width - 20 : width / 2;
    int leading = 0;
    while (leading < int(text.size()) && text[leading] == ' ') {
        ++leading;
    }
    // As if a line break stood just before the text, so pos - line_start is the column counted
    // from 1 on the first line too.
    int line_start = -1;
    int last_space = -1;
    for (int pos = 0; pos < int(text.size()); ++pos) {
        if (text[pos] == '\n') {
            line_start = pos;
            last_space = -1;
            continue;
        }
        if (text[pos] == ' ') {
            last_space = pos;
        }
        // With width 10, "ab cd ef gh" reaches column 10 at the g and breaks at the blank before
        // it, index 8. If the line has no blank yet, the scan goes on and the long word stays
        // whole.
        if (pos - line_start >= width && last_space >= 0) {
            // A negative indent counts as 0, and the upper limit is applied last.
            int k = std::min(std::max(indent + (add_leading ? leading : 0), 0), max_indent);
            // One less than the indent, because the blank at the break remains and supplies the
            // last column.
            const int spaces = k > 1 ? k - 1 : 0;
            text.insert(last_space, std::string(spaces, ' '));
            // Inserted second at the same index, so that it comes before the added blanks.
            text.insert(last_space, "\n");
            line_start = last_space;
            // If the break's own blank were scanned again, it could become the next break point
            // and the line would be broken there once more.
            pos = last_space + 1 + spaces; // the break's space; the loop steps past it
            last_space = -1;
        }
    }
}

TEST(Whitespace, LineWrapMatchesAPlainInsertingWrap)
{
    std::mt19937 rng(1959);
    // Three blanks among eleven characters make short words, and the single line break makes some
    // lines end early.
    const char alphabet[] = "abcdefg   \n";
    // The size includes the terminator, so subtracting 2 gives the index of the last real
    // character.
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    std::uniform_int_distribution<int> length(0, 120);
    for (int i = 0; i < 2000; ++i) {
        std::string text(length(rng), ' ');
        for (char& c : text) {
            c = alphabet[pick(rng)];
        }
        // Widths 2 to 31 cover both rules for the largest indent, and indents -2 to 10 include
        // negative ones.
        const int width = 2 + i % 30;
        const int indent = i % 13 - 2;
        const bool add_leading = i % 2 == 0;
        // Copied before the call because both functions change their text in place.
        std::string expected = text;
        reference_wrap(expected, width, indent, add_leading);
        om_line_wrap(text, width, indent, add_leading);
        ASSERT_EQ(text, expected) << "width " << width << " indent " << indent;
    }
}

TEST(Whitespace, ToLowerIsAsciiOnly)
{
    // The two bytes between the dash and the Z form an accented capital letter in UTF-8; they
    // stay, while the Z after them is still changed.
    EXPECT_EQ(om_tolower("AbC-\xC3\x89Z"), "abc-\xC3\x89z");
}

} // namespace
