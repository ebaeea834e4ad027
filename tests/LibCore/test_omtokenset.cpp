/*
 * Checks OmTokenSet, a queue of tokens that each carry a line number. Scanning calls push a run of
 * characters at the back and return the index where the next scan starts; parsing calls then
 * inspect, match and pop at the front, and a few work from the back. Whitespace is kept as tokens
 * of its own, and the calls differ in whether they report, skip or remove it, which the sizes
 * checked after them pin down.
 */
#include "LibCore/omtokenset.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Pushes single-character tokens; '_' stands for a whitespace token.
OmTokenSet tokens(const std::string& spec)
{
    OmTokenSet set;
    int line = 1;
    for (char c : spec) {
        set.push_token(c == '_' ? std::string(" ") : std::string(1, c), line++);
    }
    return set;
}

TEST(OmTokenSet, EmptySet)
{
    OmTokenSet set;
    EXPECT_EQ(set.size(), 0);
    EXPECT_EQ(set.first_token(), "");
    EXPECT_EQ(set.last_token(), "");
    // Without a token both answers are false, whereas a token that is an empty string gives true
    // for both, as the Inspecting test shows.
    EXPECT_FALSE(set.is_alphabetic());
    EXPECT_FALSE(set.is_numeric());
    EXPECT_EQ(set.pop_token(), "");
    EXPECT_EQ(set.get_line_no(), 0);
    EXPECT_FALSE(set.match("x"));
    EXPECT_FALSE(set.match('x'));
    EXPECT_EQ(set.pop_last_token(), "");
}

struct RunCase {
    int kind; // 0 alphanum, 1 alpha, 2 numeric
    const char* text;
    int start;
    bool upper;
    const char* token;
    // Index after the run; equal to start when nothing matched.
    int next;
    const char* note;
};

TEST(OmTokenSet, PushRuns)
{
    const RunCase cases[] = {
        {0, "ab_1+c", 0, false, "ab_1", 4, "alphanum stops at +"},
        {0, "ab_1+c", 0, true, "AB_1", 4, "alphanum upper"},
        {0, "ab_1+c", 4, false, "", 4, "alphanum not at a member"},
        {0, "ab", 2, false, "", 2, "alphanum at the end"},
        {1, "ab12", 0, false, "ab", 2, "alpha stops at digits"},
        {1, "12", 0, false, "", 0, "alpha on digits"},
        {1, "x_y z", 0, true, "X_Y", 3, "alpha with underscore"},
        {2, "-12-3", 0, false, "-12", 3, "numeric with minus first"},
        {2, "-", 0, false, "-", 1, "minus alone"},
        {2, "a1", 0, false, "", 0, "numeric on a letter"},
        {2, "7", 5, false, "", 5, "numeric past the end"},
    };
    for (const auto& c : cases) {
        // A scan that finds nothing still pushes one token, an empty string, so the size is 1 in
        // each case. A caller notices the miss by an unchanged index.
        OmTokenSet set;
        int next = 0;
        switch (c.kind) {
        case 0:
            next = set.push_alphanum(c.text, c.start, c.upper, 3);
            break;
        case 1:
            next = set.push_alpha(c.text, c.start, c.upper, 3);
            break;
        default:
            next = set.push_numeric(c.text, c.start, 3);
            break;
        }
        EXPECT_EQ(next, c.next) << c.note;
        ASSERT_EQ(set.size(), 1) << c.note;
        EXPECT_EQ(set.first_token(), c.token) << c.note;
        EXPECT_EQ(set.get_line_no(), 3) << c.note;
    }
    OmTokenSet minus;
    minus.push_numeric("-", 0, 1);
    // A lone minus counts as numeric, so is_numeric does not promise digits.
    EXPECT_TRUE(minus.is_numeric());
}

TEST(OmTokenSet, PushWhitespace)
{
    OmTokenSet set;
    int line = 5;
    // Two blanks, a line feed and a tab become one token of a single blank; the line feed raises
    // line from 5 to 6.
    EXPECT_EQ(set.push_whitespace("  \n\tx", 0, line), 4);
    EXPECT_EQ(line, 6);
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set.first_token(), " ");
    // With no whitespace at the index nothing is pushed, unlike the run scans with their empty
    // token. A CR does not count as whitespace here.
    EXPECT_EQ(set.push_whitespace("  \n\tx", 4, line), 4);
    EXPECT_EQ(set.push_whitespace("\r", 0), 0);
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(set.pop_whitespace(), " ");
}

TEST(OmTokenSet, PopSkipsWhitespace)
{
    OmTokenSet set;
    set.push_token("a", 1);
    int line = 1;
    set.push_whitespace(" \n", 0, line);
    set.push_token("b", 2);
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.pop_token(), "a");
    // get_line_no first removes whitespace at the front, so it answers with the line of b and the
    // size drops to 1. Asking for the line changes the set.
    EXPECT_EQ(set.get_line_no(), 2);
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(set.pop_token(), "b");
    EXPECT_EQ(set.size(), 0);
}

struct MatchCase {
    const char* tokens;
    const char* text;
    bool result;
    const char* left; // first token afterwards, "" when none
    int size;
    const char* note;
};

TEST(OmTokenSet, MatchText)
{
    const MatchCase cases[] = {
        {"<=x", "<=", true, "x", 1, "operator of one-character tokens"},
        {"<_=x", "<=", false, "<", 4, "whitespace between does not match"},
        {"_<=x", "<=", true, "x", 1, "leading whitespace is consumed"},
        {"_ab", "A", false, "a", 2, "case matters; whitespace gone anyway"},
        {"a", "ab", false, "a", 1, "tokens run out"},
        {"a_b", "a b", true, "", 0, "only the joined tokens are removed"},
        {"a_bc", "a b", true, "c", 1, "the token after the match stays"},
    };
    // match drops leading whitespace for good, even when it then fails, and compares the text with
    // the following tokens joined together. Those go only on success: "_ab" against "A" keeps a
    // and b but loses the blank.
    for (const auto& c : cases) {
        OmTokenSet set = tokens(c.tokens);
        EXPECT_EQ(set.match(std::string(c.text)), c.result) << c.note;
        EXPECT_EQ(set.first_token(), c.left) << c.note;
        EXPECT_EQ(set.size(), c.size) << c.note;
    }
    OmTokenSet empty_front;
    empty_front.push_token(std::string(), 1);
    // An empty text is no wildcard: it matches an empty front token but not a.
    EXPECT_TRUE(empty_front.match(std::string()));
    OmTokenSet word = tokens("a");
    EXPECT_FALSE(word.match(std::string()));
}

TEST(OmTokenSet, MatchChar)
{
    OmTokenSet set;
    set.push_token("ab", 1);
    // The character must be the whole front token; ab is not split.
    EXPECT_FALSE(set.match('a'));
    set.remove_all();
    set.push_token(' ', 1);
    set.push_token('a', 1);
    EXPECT_TRUE(set.match('a'));
    EXPECT_EQ(set.size(), 0);
}

TEST(OmTokenSet, FromTheBack)
{
    OmTokenSet set = tokens("ab__");
    EXPECT_EQ(set.last_token(), "b");
    EXPECT_EQ(set.size(), 4);
    // last_token looked past the two blanks and left them; popping removes them together with b,
    // so only a remains.
    EXPECT_EQ(set.pop_last_token(), "b");
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(set.pop_last_whitespace(), "");
    OmTokenSet ws = tokens("a__");
    // Whitespace tokens at the end come back joined in one string.
    EXPECT_EQ(ws.pop_last_whitespace(), "  ");
}

TEST(OmTokenSet, Inspecting)
{
    // A minus counts only in front and a decimal point not at all. An empty token passes both
    // checks, having no character that fails them.
    struct Case {
        const char* front;
        bool alpha;
        bool numeric;
    } cases[] = {
        {"1.5", false, false}, {"-7", false, true}, {"7-", false, false}, {"abc", true, false},
        {"", true, true},      {" ", false, false}, {"a1", false, false},
    };
    for (const auto& c : cases) {
        OmTokenSet set;
        set.push_token(std::string(c.front), 1);
        EXPECT_EQ(set.is_alphabetic(), c.alpha) << '"' << c.front << '"';
        EXPECT_EQ(set.is_numeric(), c.numeric) << '"' << c.front << '"';
    }
    OmTokenSet set;
    set.push_whitespace(" a", 0);
    // first_token reports whitespace, while last_token skips it.
    EXPECT_EQ(set.first_token(), " ");
}

TEST(OmTokenSet, LongParseStaysConsistent)
{
    OmTokenSet set;
    for (int i = 0; i < 5000; ++i) {
        set.push_token(std::to_string(i), i);
        set.push_token(" ", i);
    }
    for (int i = 0; i < 4999; ++i) {
        ASSERT_EQ(set.get_line_no(), i);
        ASSERT_EQ(set.pop_token(), std::to_string(i));
    }
    OmTokenSet copy(set);
    EXPECT_EQ(copy, set);
    // Popping 4998 left the blank behind it, so blank, 4999 and blank remain. Inside the loop
    // get_line_no removes that blank before the next pop.
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.pop_token(), "4999");
    // Popping from the copy must leave the source untouched.
    EXPECT_NE(copy, set);
}

TEST(OmTokenSet, Dump)
{
    OmTokenSet set;
    set.push_token("a", 4);
    std::ostringstream os;
    os << set;
    EXPECT_EQ(os.str(), "OmTokenSet\n token[0]:  a\n lineNo[0]: 4\n");
}

} // namespace
