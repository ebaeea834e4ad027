/*
 * Pins down how an id of three integers (id, sequence, group) and a list of such ids behave,
 * mostly through tables of cases run in one loop. Two relations between ids matter throughout:
 * exact equality, and matching, where a negative sequence or group stands for any value. The list
 * refuses additions by matching, while other calls use equality or a one-sided match, so the list
 * tests state which rule applies. Expected lists are compared as text, which checks content and
 * order together.
 */
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"
#include "tests/common/omprint.h"

#include <QLine>
#include <QVariant>
#include <gtest/gtest.h>

#include <sstream>

namespace
{

// A part the text never reaches stays -1, but an empty part with more text after it reads 0. So
// "12/" leaves the sequence at -1, while "12//4" gives sequence 0 and group 4.
struct TextCase {
    const char* text;
    OmId expected;
    const char* note;
};

TEST(OmId, FromString)
{
    const TextCase cases[] = {
        {"", OmId(-1, -1, -1), "empty text"},
        {"12", OmId(12, -1, -1), "id only"},
        {"12/", OmId(12, -1, -1), "id and separator"},
        {"12/3/", OmId(12, 3, -1), "no group"},
        {"12//4", OmId(12, 0, 4), "empty sequence reads 0"},
        {"/", OmId(0, -1, -1), "single separator"},
        {"1/2/3/4/", OmId(1, 2, 3), "extra parts ignored"},
        {"-1/-1/-1/", OmId(-1, -1, -1), "empty id round trip"},
        {" 7x/ -2/+3/", OmId(7, -2, 3), "leading blanks, signs, trailing junk"},
        {"a/b/c/", OmId(0, 0, 0), "no digits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmId::from_string(c.text), c.expected) << c.note;
    }
}

// The stream reader fills gaps differently from from_string: once some part has a value, the
// missing ones become 0, so "7/" and a line feed give 7/0/0. With all parts empty the result is
// the empty id. The member rest is what must still be unread afterwards.
struct StreamCase {
    const char* text;
    OmId expected;
    const char* rest;
    const char* note;
};

TEST(OmId, StreamReader)
{
    const StreamCase cases[] = {
        {"-1/-1/-1/", OmId(), "", "empty id"},
        {"//\n", OmId(), "", "all parts empty"},
        {"7/\n", OmId(7, 0, 0), "", "some parts empty"},
        {"1/2/3/4/", OmId(1, 2, 3), "4/", "stops after the third separator"},
        {"5/6/7/", OmId(5, 6, 7), "", "plain"},
        {"", OmId(), "", "input already at its end"},
        {"8/9\nrest", OmId(8, 9, 0), "rest", "line feed ends reading"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // Starting from 42 in all parts shows that the reader overwrites the target even when the
        // input is empty; a default id would hide an untouched one.
        OmId id(42, 42, 42);
        in >> id;
        EXPECT_EQ(id, c.expected) << c.note;
        std::string rest;
        // With NUL as delimiter, getline takes all that remains, line feeds included, as no case
        // text contains a NUL.
        std::getline(in, rest, '\0');
        in.clear();
        EXPECT_EQ(rest, c.rest) << c.note;
    }
}

TEST(OmId, StreamReaderEndingAtInputEndLeavesNoFailure)
{
    std::istringstream in("3/4/5");
    OmId id;
    in >> id;
    EXPECT_EQ(id, OmId(3, 4, 5));
    EXPECT_FALSE(in.fail());
}

TEST(OmId, TextForms)
{
    std::ostringstream os;
    os << OmId() << ' ' << OmId(12, -1, 3);
    EXPECT_EQ(os.str(), "-1/-1/-1/ 12/-1/3/");
    EXPECT_EQ(OmId().to_string(), "-1/-1/-1/");
    EXPECT_EQ(OmId(12, -1, 3).to_string(), "12/-1/3/");
    EXPECT_EQ(OmId::from_string(OmId(-4, 0, 99).to_string()), OmId(-4, 0, 99));
    EXPECT_EQ(OmId::C_Empty, OmId(-1, -1, -1));
}

// The member match is the expected result of compare, equal that of ==. Matching works both ways
// but does not carry over: 5/-1/-1 matches both 5/7/2 and 5/8/2, which do not match each other. It
// therefore cannot replace equality.
struct MatchCase {
    OmId a;
    OmId b;
    bool match;
    bool equal;
    const char* note;
};

TEST(OmId, MatchingAndEquality)
{
    const MatchCase cases[] = {
        {OmId(5, -1, -1), OmId(5, 7, 2), true, false, "wildcard sequence and group"},
        {OmId(5, 7, 2), OmId(5, 8, 2), false, false, "sequences differ"},
        {OmId(5, 7, 2), OmId(5, 7, 3), false, false, "groups differ"},
        {OmId(-1, 7, 2), OmId(5, 7, 2), false, false, "id part is never a wildcard"},
        {OmId(5, 7, -1), OmId(5, 7, 9), true, false, "wildcard group"},
        {OmId(5, 7, 2), OmId(5, -3, 2), true, false, "any negative is a wildcard"},
        {OmId(5, 7, 2), OmId(5, 7, 2), true, true, "same"},
        {OmId(), OmId(), true, true, "empty ids"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.match) << c.note;
        EXPECT_EQ(c.b.compare(c.a), c.match) << c.note << " (reversed)";
        EXPECT_EQ(c.a == c.b, c.equal) << c.note;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.note;
    }
    // Comparison with a plain integer looks at the id part alone; 7 is the sequence here, so it
    // does not count.
    EXPECT_TRUE(OmId(5, 7, 2) == 5);
    EXPECT_FALSE(OmId(5, 7, 2) == 7);
}

TEST(OmId, QLinePacking)
{
    // The line's x1, y1 and x2 carry id, sequence and group. The fourth coordinate is written as 0
    // and ignored on reading, so the 9 below has no effect.
    EXPECT_EQ(OmId(5, 7, 2).to_qline(), QLine(5, 7, 2, 0));
    EXPECT_EQ(OmId::from_qline(QLine(5, 7, 2, 9)), OmId(5, 7, 2));
}

TEST(OmId, Dump)
{
    std::ostringstream os;
    OmId(1, 2, 3).dump(os, 0);
    EXPECT_EQ(os.str(), "OmId\n id:    1\n seq:   2\n group: 3\n");
}

// ---- OmIdList

OmIdList make_list(std::initializer_list<OmId> ids)
{
    // Filling through add means an id that matches an earlier one is silently left out.
    OmIdList list;
    for (const OmId& id : ids) {
        list.add(id);
    }
    return list;
}

// Each id ends in its own slash and a blank follows it, so expected texts end with a blank too.
std::string text_of(const OmIdList& list)
{
    std::string s;
    for (const OmId& id : list) {
        s += id.to_string() + " ";
    }
    return s;
}

TEST(OmIdList, AddRefusesMatches)
{
    // A size of 1 means the second id was refused. The check runs in both directions, and insert
    // must follow the same rule as add.
    struct Case {
        OmId held;
        OmId added;
        int size;
        const char* note;
    } cases[] = {
        {OmId(5, 3, 1), OmId(5, -1, -1), 1, "wildcard matches the held id"},
        {OmId(5, -1, -1), OmId(5, 4, 1), 1, "held wildcard matches"},
        {OmId(5, 3, 1), OmId(5, 4, 1), 2, "different sequence"},
        {OmId(5, 3, 1), OmId(6, 3, 1), 2, "different id"},
    };
    for (const auto& c : cases) {
        OmIdList list;
        list.add(c.held);
        list.add(c.added);
        EXPECT_EQ(list.size(), c.size) << c.note;
        OmIdList front;
        front.add(c.held);
        front.insert(c.added);
        EXPECT_EQ(front.size(), c.size) << c.note << " (insert)";
    }
}

TEST(OmIdList, InsertAndPopMakeAStack)
{
    OmIdList list;
    list.insert(OmId(1, -1, -1));
    list.insert(OmId(2, -1, -1));
    // Both insert and pop work at the front, so the last id in comes out first. Popping an empty
    // list gives the empty id and leaves the size at 0.
    EXPECT_EQ(list.pop(), OmId(2, -1, -1));
    EXPECT_EQ(list.pop(), OmId(1, -1, -1));
    EXPECT_EQ(list.pop(), OmId());
    EXPECT_EQ(list.size(), 0);
}

TEST(OmIdList, SetIdsAndGetIds)
{
    OmIdList list = make_list({OmId(9, 9, 9)});
    // The earlier 9/9/9 is discarded, the second 4 is dropped, and sequence and group become -1.
    list.set_ids({4, 4, 7});
    EXPECT_EQ(text_of(list), "4/-1/-1/ 7/-1/-1/ ");
    EXPECT_EQ(list.get_ids(), (std::vector<int>{4, 7}));
}

TEST(OmIdList, RemoveIsOneSided)
{
    // Negative parts are wildcards only in the id given to remove. Thus 5/1/-1 takes out 5/1/2 but
    // leaves 5/-1/2, whose held -1 differs from the given 1.
    struct Case {
        OmId removed;
        const char* left;
        const char* note;
    } cases[] = {
        {OmId(5, -1, -1), "6/1/2/ ", "wildcard given removes all of id 5"},
        {OmId(5, 1, -1), "5/-1/2/ 6/1/2/ ", "held wildcard is not removed"},
        {OmId(5, 1, 2), "5/-1/2/ 6/1/2/ ", "exact"},
        {OmId(7, -1, -1), "5/1/2/ 5/-1/2/ 6/1/2/ ", "no match"},
    };
    for (const auto& c : cases) {
        // (5, -1, 2) matches (5, 1, 2), so add cannot place it; replace can.
        OmIdList list = make_list({OmId(5, 1, 2), OmId(0, 0, 0), OmId(6, 1, 2)});
        // The 0/0/0 at position 1 is a placeholder that matches neither neighbour, so add accepted
        // it.
        list.replace(OmId(5, -1, 2), 1);
        ASSERT_EQ(text_of(list), "5/1/2/ 5/-1/2/ 6/1/2/ ");
        list.remove(c.removed);
        EXPECT_EQ(text_of(list), c.left) << c.note;
    }
    OmIdList self = make_list({OmId(3, 1, 1), OmId(4, 1, 1)});
    // The argument comes from the list being changed; removal must still take out just 3/1/1, even
    // if the index operator hands out a reference to the erased element.
    self.remove(self[0]);
    EXPECT_EQ(text_of(self), "4/1/1/ ");
}

TEST(OmIdList, LookUps)
{
    const OmIdList list = make_list({OmId(5, 1, 2), OmId(8, 3, -1)});
    // index_of needs exact equality, whereas is_marked accepts a match: 5/-1/-1 has no index, yet
    // counts as marked because of 5/1/2.
    EXPECT_EQ(list.index_of(OmId(5, -1, -1)), -1);
    EXPECT_TRUE(list.is_marked(OmId(5, -1, -1)));
    EXPECT_TRUE(list.is_marked(5, -1, -1));
    EXPECT_EQ(list.index_of(OmId(8, 3, -1)), 1);
    // Positions outside 0 to 1 give the empty id instead of failing, and sequence gives -1
    // likewise.
    EXPECT_EQ(list[-1], OmId::C_Empty);
    EXPECT_EQ(list[2], OmId::C_Empty);
    EXPECT_EQ(list[1], OmId(8, 3, -1));
    EXPECT_EQ(list.sequence(2), -1);
    EXPECT_EQ(list.sequence(1), 3);
    EXPECT_EQ(list.first(), OmId(5, 1, 2));
    EXPECT_EQ(list.first_id(), 5);
    EXPECT_EQ(list.first_sequence(), 1);
    const OmIdList empty;
    EXPECT_EQ(empty.first(), OmId::C_Empty);
    EXPECT_EQ(empty.first_id(), -1);
    EXPECT_EQ(empty.first_sequence(), -1);
}

TEST(OmIdList, EqualityAndAppend)
{
    const OmIdList a = make_list({OmId(1, -1, -1), OmId(2, -1, -1)});
    const OmIdList b = make_list({OmId(2, -1, -1), OmId(1, -1, -1)});
    // Same ids in another order: position counts for equality.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, OmIdList(a));
    OmIdList c = make_list({OmId(2, 5, 5), OmId(3, -1, -1)});
    // Appending applies the matching rule for each id: 2/-1/-1 is dropped because 2/5/5 is held,
    // and 1/-1/-1 goes to the end.
    c.append(a);
    EXPECT_EQ(text_of(c), "2/5/5/ 3/-1/-1/ 1/-1/-1/ ");
    // Every id matches itself, so appending a list to itself must end with the size unchanged.
    c.append(c);
    EXPECT_EQ(c.size(), 3);
}

TEST(OmIdList, ReverseIterationAndDump)
{
    const OmIdList list = make_list({OmId(1, -1, -1), OmId(2, -1, -1)});
    std::string s;
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        s += it->to_string();
    }
    EXPECT_EQ(s, "2/-1/-1/1/-1/-1/");
    std::ostringstream os;
    os << list;
    EXPECT_EQ(os.str(), "OmIdList\n id[0]: 1/-1/-1/\n id[1]: 2/-1/-1/\n");
}

} // namespace

TEST(OmIdList, MetatypesAreRegisteredByName)
{
    // Must come before the look-ups, since QMetaType::type reports UnknownType for a name that is
    // not registered.
    om_register_metatypes();
    for (const char* name : {"string", "OmId", "OmIdList"}) {
        EXPECT_NE(QMetaType::type(name), static_cast<int>(QMetaType::UnknownType)) << name;
    }
    const QVariant v = QVariant::fromValue(std::string("x"));
    EXPECT_EQ(v.value<std::string>(), "x");
}

// Failures show ids and lists in their text form.
TEST(OmIdPrint, ValuesPrintAsText)
{
    // Streaming a list writes the dump with one line per id, so this one-line form needs a
    // separate printer that GoogleTest prefers to the stream operator.
    OmIdList list;
    list.add(OmId(1, 2, 3));
    list.add(OmId(4, -1, 0));
    EXPECT_EQ(::testing::PrintToString(OmId(1, 2, 3)), "OmId(1/2/3/)");
    EXPECT_EQ(::testing::PrintToString(list), "OmIdList[1/2/3/, 4/-1/0/]");
    EXPECT_EQ(::testing::PrintToString(OmIdList()), "OmIdList[]");
}
