// Query conditions: the qualifier map, each kind's test over a table of
// values, and the stored records of every kind.
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDatabase/db/query/omqueryconddate.h"
#include "LibDatabase/db/query/omquerycondid.h"
#include "LibDatabase/db/query/omquerycondnum.h"
#include "LibDatabase/db/query/omquerycondregex.h"
#include "LibDatabase/db/query/omquerycondspec.h"
#include "LibDatabase/db/query/omquerycondtext.h"
#include "LibDatabase/db/querytest.h"

#include <chrono>
#include <memory>

namespace
{

// Each test builds conditions of one or more kinds, passes value strings to evaluate and checks
// the yes or no answer; some also write a condition to its stored text and read it back through
// round_trip. The fixture registers the test classes and pins the date clock before each test, so
// that a bound given as "now" has a fixed meaning. The database goes into every evaluate call, but
// only the test of specification names loads it, because that test needs an object in it.
class QueryConditions : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        query_register_test_classes();
        OmDateUtils::set_clock([] { return C_TestClock; });
    }
    void TearDown() override
    {
        // The clock is set through a static call, so it would outlast this fixture and reach later
        // tests if it were not taken out here.
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }

    // Returns null when the record cannot be read or gives another type, so callers assert on the
    // result before they use it. The checks inside are EXPECT and not ASSERT because a fatal gtest
    // check needs a function that returns void.
    template <class T> static std::unique_ptr<T> round_trip(const T& cond)
    {
        std::string text;
        EXPECT_EQ(cond.object_to_string(text, 0), OmErrC_ok);
        OmObject* read = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, read, 0), OmErrC_ok) << text;
        auto* typed = dynamic_cast<T*>(read);
        EXPECT_NE(typed, nullptr) << text;
        // After a failed cast the returned pointer owns nothing, so an object of the wrong type
        // has to be deleted here. If the read gave no object, this deletes null, which does
        // nothing.
        if (typed == nullptr) {
            delete read;
        }
        return std::unique_ptr<T>(typed);
    }

    OmDatabase m_db{"Zizev"};
};

TEST_F(QueryConditions, ObjectsAndQualifiers)
{
    OmQueryCond c("Task+Project", "Cost", "Start=Now,Format=Days");
    EXPECT_EQ(c.get_nobjects(), 2);
    EXPECT_EQ(c.get_objects(), "task+project");
    EXPECT_EQ(c.get_qualifier("Format"), "Days");
    EXPECT_EQ(c.get_qualifier("End"), "");
    EXPECT_EQ(c.get_qualifiers(), "Start=Now,Format=Days");
    // An index outside the list, negative or too high, gives an empty string and not an error.
    EXPECT_EQ(c.get_object_no(-1), "");
    EXPECT_EQ(c.get_qualifier_no(5), "");

    // An empty name before the "+" counts as an object, so "+a" holds "" and "a"; an empty name
    // after the last "+" is dropped, so "a+" holds one.
    EXPECT_EQ(OmQueryCond("+a", "", "").get_objects(), "+a");
    EXPECT_EQ(OmQueryCond("+a", "", "").get_nobjects(), 2);
    EXPECT_EQ(OmQueryCond("a+", "", "").get_nobjects(), 1);
    EXPECT_EQ(OmQueryCond("", "", "").get_nobjects(), 0);

    struct Case {
        const char* qualifiers;
        const char* stored;
    };
    // The text is split at commas first, and a piece with no "=" or with nothing before it is
    // dropped: "Format=a,b" loses "b". The first "=" ends the name, so "Title=a=b" has the value
    // "a=b". A repeated name keeps its last value and moves to the end, which is why
    // "Start=1,End=2,Start=3" is stored as "End=2,Start=3".
    const Case cases[] = {
        {"a,bare,=x,Title=a=b", "Title=a=b"},
        {"Format=a,b", "Format=a"},
        {"Start=1,Start=2", "Start=2"},
        {"Start=1,End=2,Start=3", "End=2,Start=3"},
        {"Exact", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(OmQueryCond("t", "", k.qualifiers).get_qualifiers(), k.stored) << k.qualifiers;
    }
    // Names take no part in the comparison.
    EXPECT_EQ(OmQueryCond("t", "v", "A=1"), OmQueryCond("t", "v", "B=1"));
    EXPECT_FALSE(OmQueryCond("t", "v", "").evaluate("anything", m_db));
}

TEST_F(QueryConditions, DatesAreInclusiveBounds)
{
    const OmQueryCondDate after("t", "Due", "1-Mar-2024 10:00", true, "");
    const OmQueryCondDate before("t", "Due", "1-Mar-2024 10:00", false, "");
    ASSERT_TRUE(after.get_date().is_ok());
    struct Case {
        const char* value;
        bool after;
        bool before;
    };
    // The first row is the bound itself and passes both ways. A value that is empty, blank or no
    // date fails both ways, so "not after" does not imply "before".
    const Case cases[] = {
        {"1-Mar-2024 10:00", true, true},
        {"2-Mar-2024 10:00", true, false},
        {"28-Feb-2024 10:00", false, true},
        {"", false, false},
        {"   ", false, false},
        {"not a date", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(after.evaluate(c.value, m_db), c.after) << c.value;
        EXPECT_EQ(before.evaluate(c.value, m_db), c.before) << c.value;
    }
    const OmQueryCondDate unreadable("t", "Due", "", true, "");
    EXPECT_FALSE(unreadable.evaluate("1-Mar-2024 10:00", m_db));
    EXPECT_FALSE(OmQueryCondDate().evaluate("1-Mar-2024 10:00", m_db));
}

TEST_F(QueryConditions, RelativeBoundIsFixedWhenBuilt)
{
    const OmQueryCondDate c("t", "Due", "now", true, "");
    const OmDate built = c.get_date();
    // The clock moves on by 30 days in microseconds before the record is read. Had the record kept
    // the word "now", the date read back would be 30 days later than the one built. The LL
    // suffixes matter: 86400 * 1000000 alone is past the range of a 32-bit int.
    OmDateUtils::set_clock([] { return C_TestClock + 86400LL * 1000000LL * 30; });
    auto read = round_trip(c);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_date(), built);
    EXPECT_EQ(*read, c);
}

TEST_F(QueryConditions, NumbersWithinTheTolerance)
{
    // The last three arguments are the kind, the minimum and the maximum. Kinds 1, 4 and 5 compare
    // with the minimum, 2 with the maximum and 3 with both; an unknown kind such as 9 matches
    // whatever it is given.
    const OmQueryCondNum greater("t", "v", "", 1, 5, 0);
    const OmQueryCondNum range("t", "v", "", 3, 5, 10);
    const OmQueryCondNum less("t", "v", "", 2, 0, 10);
    const OmQueryCondNum equal("t", "v", "", 4, 3, 0);
    const OmQueryCondNum not_equal("t", "v", "", 5, 3, 0);
    const OmQueryCondNum none("t", "v", "", 9, 3, 0);
    struct Case {
        const OmQueryCondNum* cond;
        const char* value;
        bool match;
    };
    // The tolerance is 1e-10: 4.99999999995 is 5e-11 below 5 and still passes, while 4.9999 is
    // 1e-4 below and fails. Leading blanks are skipped and reading stops at the first character
    // that does not fit, so " 3kg" is 3, "1e" is 1 and "0x3" is 0. An empty value also counts as
    // 0, which puts it below 10 and makes it unequal to 3.
    const Case cases[] = {
        {&greater, "5", true},
        {&greater, "6", true},
        {&greater, "4.99999999995", true},
        {&greater, "4.9999", false},
        {&range, "5", true},
        {&range, "10", true},
        {&range, "10.001", false},
        {&range, "4", false},
        {&less, "-1000", true},
        {&less, "", true},
        {&equal, "3", true},
        {&equal, "3.00000000005", true},
        {&equal, "3.001", false},
        {&equal, " 3kg", true},
        {&not_equal, "3", false},
        {&not_equal, "4", true},
        {&not_equal, "", true},
        {&not_equal, "abc", true},
        {&none, "anything", true},
        // Only decimal numbers: these read as 0, never as not-a-number.
        {&equal, "Nancy", false},
        {&not_equal, "Nancy", true},
        {&equal, "nan", false},
        {&not_equal, "Infinity", true},
        {&equal, "0x3", false},
        {&greater, "1e1", true},
        {&greater, "1e", false},
        {&greater, "+6", true},
        {&greater, ".", false},
        {&greater, "1e999", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cond->evaluate(c.value, m_db), c.match)
            << c.value << " kind " << c.cond->get_type();
    }
}

TEST_F(QueryConditions, NumberSettersAndRecord)
{
    OmQueryCondNum c("t", "v", "Format=x", 0, 0, 0);
    c.set_range(1.5, 2.25);
    EXPECT_EQ(c.get_type(), 3);
    // Each setter replaces the kind along with the numbers, here from 3 to 5, and the compared
    // value goes into the minimum.
    c.set_notequal(1.1);
    EXPECT_EQ(c.get_type(), 5);
    EXPECT_EQ(c.get_minimum(), 1.1);
    auto read = round_trip(c);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, c);
    EXPECT_EQ(read->get_epsilon(), 1e-10);
}

TEST_F(QueryConditions, IdsAndTexts)
{
    // The id -1 stands for any object, so even an empty value matches.
    const OmQueryCondId every("t", -1, "");
    const OmQueryCondId twelve("t", 12, "");
    EXPECT_TRUE(every.evaluate("", m_db));
    EXPECT_TRUE(twelve.evaluate("12", m_db));
    // The value is compared as a number, so the blank and the plus sign do not matter here, unlike
    // in the text condition below, where a trailing blank is enough to fail.
    EXPECT_TRUE(twelve.evaluate(" +12", m_db));
    EXPECT_FALSE(twelve.evaluate("13", m_db));
    EXPECT_FALSE(twelve.evaluate("abc", m_db));
    EXPECT_EQ(twelve.get_field(), "ID");

    const OmQueryCondText done("t", "State", "Done", "");
    EXPECT_TRUE(done.evaluate("Done", m_db));
    EXPECT_FALSE(done.evaluate("done", m_db));
    EXPECT_FALSE(done.evaluate("Done ", m_db));
    EXPECT_FALSE(done.evaluate("", m_db));
}

TEST_F(QueryConditions, RegexMatchesTheWholeValueIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* value;
        bool match;
    };
    // A pattern has to cover the whole value, so finding a word inside it needs ".*" on both
    // sides, and an empty pattern fits only an empty value. A pattern that does not compile, such
    // as "(", gives no match and does not throw out of evaluate.
    const Case cases[] = {
        {"urgent", "Urgent", true},
        {"urgent", "Very urgent", false},
        {".*urgent.*", "Very urgent", true},
        {"", "", true},
        {"", "x", false},
        {"(", "(", false},
        {"a|b", "B", true},
    };
    for (const Case& c : cases) {
        const OmQueryCondRegex cond("t", "v", c.pattern, "");
        EXPECT_EQ(cond.evaluate(c.value, m_db), c.match) << c.pattern << " / " << c.value;
        // The compiled form is kept: a second test gives the same answer.
        EXPECT_EQ(cond.evaluate(c.value, m_db), c.match) << c.pattern << " / " << c.value;
    }
    // Typed search text is taken literally once escaped.
    const OmQueryCondRegex typed("t", "v", ".*" + OmQueryCondRegex::escape("a+b (1)") + ".*", "");
    EXPECT_TRUE(typed.evaluate("x a+b (1) y", m_db));
    // Without the escape, "a+b (1)" would mean one or more "a", then "b 1", and would match this
    // value.
    EXPECT_FALSE(typed.evaluate("aab 1", m_db));
    // Overlong patterns and values never match, so they cannot stall a run.
    const OmQueryCondRegex long_pattern(
        "t", "v", std::string(OmQueryCondRegex::C_MaxPatternLength + 1, 'a'), "");
    // Pattern and value are the same string, so the length limit alone can make this false.
    EXPECT_FALSE(
        long_pattern.evaluate(std::string(OmQueryCondRegex::C_MaxPatternLength + 1, 'a'), m_db));
    const OmQueryCondRegex any("t", "v", ".*", "");
    EXPECT_FALSE(any.evaluate(std::string(OmQueryCondRegex::C_MaxValueLength + 1, 'a'), m_db));
    // Back-references stay, over values short enough to split quickly; a
    // long value or a pattern of many groups gives no match, not minutes.
    const OmQueryCondRegex twice("t", "v", "(ab+)\\1", "");
    EXPECT_TRUE(twice.evaluate("abbabb", m_db));
    // No split works: with the group as "ab" the next letter is "b", and with "abb" only "ab" is
    // left.
    EXPECT_FALSE(twice.evaluate("abbab", m_db));
    const OmQueryCondRegex escaped("t", "v", "a*\\\\1", "");
    // The pattern is an escaped backslash followed by a plain 1. Looking only for a backslash
    // before a digit would take it for a back-reference and apply the stricter length limit.
    EXPECT_TRUE(escaped.evaluate(std::string(5000, 'a') + "\\1", m_db)) << "no back-reference";
    const std::string slow = "(.*)(.*)(.*)(.*)(.*)\\1\\2\\3\\4\\5b";
    const OmQueryCondRegex splits("t", "v", slow, "");
    const auto start = std::chrono::steady_clock::now();
    // A value of nothing but "a" lacks the final "b", so a backtracking matcher would try every
    // way to share the letters among five groups before it gave up.
    EXPECT_FALSE(splits.evaluate(std::string(OmQueryCondRegex::C_MaxValueLength, 'a'), m_db));
    EXPECT_FALSE(
        splits.evaluate(std::string(OmQueryCondRegex::C_MaxBackrefValueLength, 'a'), m_db));
    // The first group takes "a", the other four stay empty, \1 takes the second "a" and "b" ends
    // it.
    EXPECT_TRUE(splits.evaluate("aab", m_db));
    std::string groups;
    // The "<=" builds one group more than the limit. "aab" would fit the resulting pattern just as
    // it did above, so the false result comes from the limit.
    for (int i = 0; i <= OmQueryCondRegex::C_MaxBackrefGroups; ++i) {
        groups += "(.*)";
    }
    const OmQueryCondRegex many("t", "v", groups + "\\1b", "");
    EXPECT_FALSE(many.evaluate("aab", m_db));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A copy and a changed pattern do not reuse the old compiled form.
    OmQueryCondRegex copy(any);
    // This test makes the copy compile ".*" before the assignment; if that form were kept, "x"
    // would still match after the pattern became "y".
    EXPECT_TRUE(copy.evaluate("x", m_db));
    copy = OmQueryCondRegex("t", "v", "y", "");
    EXPECT_FALSE(copy.evaluate("x", m_db));
}

TEST_F(QueryConditions, SpecsByNameOrExactly)
{
    ASSERT_EQ(m_db.load("", false, "", false, true, true), OmErrC_ok) << last_raised().text;
    auto* task = new OmObjectSpec;
    task->set_name("Task");
    ASSERT_EQ(m_db.add_object(task, &m_db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok)
        << last_raised().text;
    const OmQueryCondSpec inherit("t", "Task", "");
    const OmQueryCondSpec exact("t", "Task", "Exact=0");
    // A bare word has no "=", so it is dropped from the qualifiers and this condition goes by name
    // like the first.
    const OmQueryCondSpec bare_word("t", "Task", "Exact");
    const OmQueryCondSpec missing("t", "Nothing", "");
    EXPECT_EQ(inherit.get_field(), "ObjectSpec");
    EXPECT_TRUE(inherit.evaluate("Task", m_db));
    EXPECT_FALSE(inherit.evaluate("Other", m_db));
    EXPECT_FALSE(inherit.evaluate("", m_db));
    EXPECT_TRUE(exact.evaluate("Task", m_db));
    EXPECT_FALSE(exact.evaluate("task", m_db));
    EXPECT_TRUE(bare_word.evaluate("Task", m_db));
    // The texts are equal, but no specification called "Nothing" was added to the database, so a
    // lookup by name fails.
    EXPECT_FALSE(missing.evaluate("Nothing", m_db));
    // With an exact comparison two empty strings are equal, while the lookup by name above refuses
    // an empty value.
    EXPECT_TRUE(OmQueryCondSpec("t", "", "Exact=1").evaluate("", m_db));
    m_db.unload();
}

TEST_F(QueryConditions, RecordsKeepEveryKind)
{
    OmQueryCond base("t", "", "A=1");
    // Unlike the constructor, add_object keeps the case of the name, and reading the record must
    // not lower it either.
    base.add_object("UPPER");
    auto b = round_trip(base);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b, base);
    EXPECT_EQ(b->get_object_no(1), "UPPER");
    EXPECT_EQ(b->get_field(), "");

    auto d = round_trip(OmQueryCondDate());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->get_min());
    // A date that was never set has to stay unset through the record, and so match nothing.
    EXPECT_FALSE(d->evaluate("1-Mar-2024", m_db));

    const OmQueryCondId id("e+r", 7, "X=y");
    auto i = round_trip(id);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(*i, id);
    const OmQueryCondRegex rx("e", "Title", "a.*", "");
    auto x = round_trip(rx);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(*x, rx);
    EXPECT_TRUE(x->evaluate("abc", m_db));
    const OmQueryCondSpec sp("e", "Task", "Exact=1");
    auto s = round_trip(sp);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, sp);
    const OmQueryCondText tx("e", "Title", "", "");
    auto t = round_trip(tx);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(*t, tx);

    std::string text;
    ASSERT_EQ(OmQueryCondId("e", 7, "X=y").object_to_string(text, 0), OmErrC_ok);
    // This pins the stored layout: the condition's own member comes first, then the inherited ones
    // under the base class name. Changing a name or the order would alter the record format.
    EXPECT_NE(text.find("!id!7\n!OmQueryCond+object!e\n!OmQueryCond+field!ID\n"
                        "!OmQueryCond+qualifier!X=y\n"),
              std::string::npos)
        << text;

    OmObject* copy = nullptr;
    // The object to copy from is a plain condition and not a text condition, so the call is
    // refused and the pointer stays null.
    EXPECT_TRUE(isomwarn(OmQueryCondText::create_omobject(copy, &base)));
    EXPECT_EQ(copy, nullptr);
    clear_errors();
}

} // namespace
