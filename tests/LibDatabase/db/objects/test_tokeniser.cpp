// Tokens and line numbers of the spec and query languages.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbparser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Tokens = std::vector<std::pair<std::string, int>>;

// Opens the protected token lists of the parser to the tests. It pairs each unread token with its
// line number, from the read position on, so tokens already taken do not appear.
class TokenView : public OmDBParser
{
public:
    Tokens all() const
    {
        Tokens out;
        for (std::size_t i = m_front; i < m_token.size(); ++i) {
            out.emplace_back(m_token[i], m_lineNo[i]);
        }
        return out;
    }
};

Tokens tokens_of(const std::string& text)
{
    TokenView parser;
    // Unfinished input must return ok as well: a string or block without its end is shown by the
    // tokens alone.
    EXPECT_EQ(parser.tokenise(text), OmErrC_ok);
    return parser.all();
}

const std::string Q = "\"";

struct Case {
    const char* name;
    std::string text;
    Tokens tokens;
};

} // namespace

TEST(Tokeniser, TableOfTexts)
{
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"only white space", " \t\n  \n", {}},
        {"word then comment", "abc#rest x\nd", {{"abc", 1}, {"#", 1}, {"rest x", 1}, {"d", 2}}},
        {"comment on the last line", "# end", {{"#", 1}, {" end", 1}}},
        {"lone hash at the end", "x #", {{"x", 1}, {" ", 1}, {"#", 1}, {"", 1}}},
        {"leading white space dropped, trailing kept", "  x \n", {{"x", 1}, {" ", 2}}},
        {"adjacent strings join", Q + "ab" + Q + " " + Q + "cd" + Q, {{Q, 1}, {"abcd", 1}, {Q, 1}}},
        {"escaped quote", Q + "a\\" + Q + "b" + Q, {{Q, 1}, {"a\"b", 1}, {Q, 1}}},
        {"newline escape moves the line",
         Q + "x\\ny" + Q + " z",
         {{Q, 1}, {"x\ny", 2}, {Q, 2}, {" ", 2}, {"z", 2}}},
        {"raw line feed in a string keeps the line",
         Q + "a\nb" + Q + " c",
         {{Q, 1}, {"a\nb", 1}, {Q, 1}, {" ", 1}, {"c", 1}}},
        {"escaped backslash then quote never closes",
         Q + "a\\\\" + Q + " b",
         {{Q, 1}, {"a\\\" b", 1}}},
        {"unterminated string has no closing quote", Q + "abc", {{Q, 1}, {"abc", 1}}},
        {"raw block skips the leading line feed", ">\"\nabc\n\"<", {{Q, 1}, {"abc\n", 2}, {Q, 2}}},
        {"raw block keeps backslashes", ">\"a\\nb\"<", {{Q, 1}, {"a\\nb", 1}, {Q, 1}}},
        {"raw block closer after a backslash does not close",
         ">\"a\\\"<b\"<",
         {{Q, 1}, {"a\\\"<b", 1}, {Q, 1}}},
        {"unterminated raw block takes the rest", ">\"abc\nd", {{Q, 1}, {"abc\nd", 2}, {Q, 2}}},
        {"raw block and string join", ">\"ab\"< " + Q + "cd" + Q, {{Q, 1}, {"abcd", 1}, {Q, 1}}},
        {"greater-than before a quote opens a block",
         "$<EntryType>\"",
         {{"$", 1}, {"<", 1}, {"EntryType", 1}, {Q, 1}, {"", 1}, {Q, 1}}},
        {"variable reference",
         "$<Entry_Type2>",
         {{"$", 1}, {"<", 1}, {"Entry_Type2", 1}, {">", 1}}},
        {"carriage return is a symbol", "a\r\nb", {{"a", 1}, {"\r", 1}, {" ", 2}, {"b", 2}}},
        {"bytes above 127 are symbols", "\xc3\xa9", {{"\xc3", 1}, {"\xa9", 1}}},
        {"string of blanks stays content", Q + " " + Q + ";", {{Q, 1}, {" ", 1}, {Q, 1}, {";", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens_of(c.text), c.tokens) << c.name;
    }
}

TEST(Tokeniser, RetokenisingStartsOver)
{
    TokenView parser;
    parser.tokenise("a b c");
    // Tokenises again with a, b and c still unread. They must be dropped and the line count must
    // start again at 1.
    parser.tokenise("d");
    EXPECT_EQ(parser.all(), (Tokens{{"d", 1}}));
}

TEST(Tokeniser, NameRule)
{
    // The static form judges a text and accepts an empty one. The member form below judges the
    // next token, and having no token counts as no name.
    EXPECT_TRUE(OmDBParser::is_valid_name(""));
    EXPECT_TRUE(OmDBParser::is_valid_name("_9abc"));
    EXPECT_FALSE(OmDBParser::is_valid_name("a-b"));
    EXPECT_FALSE(OmDBParser::is_valid_name("a b"));

    OmDBParser empty;
    EXPECT_FALSE(empty.is_valid_name());
    OmDBParser parser;
    parser.tokenise("  Task ;");
    EXPECT_TRUE(parser.is_valid_name());
    EXPECT_EQ(parser.pop_token(), "Task");
    // What remains is a blank and the semicolon, and neither passes as a name.
    EXPECT_FALSE(parser.is_valid_name());
}

TEST(Tokeniser, ContentOfBlanksIsNotSkipped)
{
    OmDBParser parser;
    parser.tokenise("\" \" x");
    EXPECT_TRUE(parser.match('"'));
    // Content is taken as it stands, so the blank between the quotes comes back. Taking the x
    // below with pop_token passes over the blank that follows the closing quote.
    EXPECT_EQ(parser.pop_content(), " ");
    EXPECT_TRUE(parser.match('"'));
    EXPECT_EQ(parser.pop_token(), "x");
}

TEST(Tokeniser, KeywordsMatchOnlyWhole)
{
    OmDBParser parser;
    parser.tokenise("inheritsX $ < [+]");
    // A failed match must consume nothing: the whole word is still there for the next line to
    // take.
    EXPECT_FALSE(parser.match(std::string("inherits")));
    EXPECT_EQ(parser.pop_token(), "inheritsX");
    // The blank between the two signs keeps them from matching as one keyword.
    EXPECT_FALSE(parser.match(std::string("$<")));
    EXPECT_EQ(parser.pop_token(), "$");
    EXPECT_EQ(parser.pop_token(), "<");
    // Agrees on the opening bracket and then fails at the plus. The next match succeeds only if
    // that first token was left in place.
    EXPECT_FALSE(parser.match(std::string("[]")));
    EXPECT_TRUE(parser.match(std::string("[+]")));
}
