/*
 * Writes date sets to their stored text, reads them back and compares the results as entries, as
 * sets and as bytes. The input lines are mostly built with the stream output of an entry, so they
 * follow its format, and damaged or unusual lines are made by cutting or joining such pieces. A
 * first reading may sort, merge or drop what it finds; after that, writing and reading again must
 * change nothing. Reading by class name gives a raw pointer that the test has to own, while
 * object_from_string fills a set that already exists.
 */
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetregister.h"

#include <memory>
#include <sstream>

using namespace omsettest;

namespace
{

class StoredSetTest : public SetFixture
{
protected:
    void SetUp() override
    {
        SetFixture::SetUp();
        om_register_dateset_classes();
    }
};

// Gives the bare entry; callers put the "!s!" marker before it and the line end after it.
std::string line(const OmDateSlot& slot, int id)
{
    std::ostringstream s;
    s << OmDateSetEntry(slot, id);
    return s.str();
}

TEST_F(StoredSetTest, WritesOneLinePerEntryAndReadsSortedAndMerged)
{
    const OmDateSet set = make({{hs(9, 10), 1}, {hs(12, 12), 2}, {hs(13, 14), 1}});
    std::string written;
    ASSERT_EQ(set.object_to_string(written, 0), OmErrC_ok);
    // The slot from 12:00 to 12:00 has no length and does not appear in the text.
    EXPECT_EQ(written,
              "{OmDateSet\n!s!" + line(hs(9, 10), 1) + "\n!s!" + line(hs(13, 14), 1) + "\n}\n");

    // Lines out of order, one touching another of its id, one malformed.
    const std::string stored = "{OmDateSet\n!s!" + line(hs(13, 14), 1) + "\n!s!" +
                               line(hs(9, 10), 1) + "\n!s!" + line(hs(10, 11), 1) + "\n}\n";
    std::istringstream in(stored);
    OmDateSet* back = nullptr;
    ASSERT_EQ(OmObject::read_class_as<OmDateSet>(in, back, 0), OmErrC_ok);
    std::unique_ptr<OmDateSet> owner(back);
    ASSERT_NE(back, nullptr);
    // 9:00-10:00 and 10:00-11:00 touch and share id 1, so they become one entry; 13:00-14:00 came
    // first in the text but now stands last.
    EXPECT_EQ(omsettest::text(*back), "9:00-11:00#1 13:00-14:00#1");

    // A malformed line still gives an entry: a slot without its "=" keeps
    // the id -1.
    const std::string slot_only = line(hs(15, 16), 1);
    // The last "=" stands before the id, so cutting there removes "=1" and leaves the slot whole.
    // The read still returns OmErrC_ok.
    const std::string bad = "{OmDateSet\n!s!" + line(hs(9, 10), 1) + "\n!s!" +
                            slot_only.substr(0, slot_only.rfind('=')) + "\n}\n";
    std::istringstream bad_in(bad);
    OmDateSet* partly = nullptr;
    ASSERT_EQ(OmObject::read_class_as<OmDateSet>(bad_in, partly, 0), OmErrC_ok);
    std::unique_ptr<OmDateSet> partly_owner(partly);
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(omsettest::text(*partly), "9:00-10:00#1 15:00-16:00#-1");

    OmDateSet copy(*back);
    EXPECT_EQ(copy, *back);
    OmObject* created = nullptr;
    // Passing back as the source gives a new object equal to it, returned through a base pointer
    // that the caller must delete.
    ASSERT_EQ(OmDateSet::create_omobject(created, back), OmErrC_ok);
    std::unique_ptr<OmObject> created_owner(created);
    EXPECT_EQ(*dynamic_cast<OmDateSet*>(created), *back);
}

} // namespace

namespace
{

TEST_F(StoredSetTest, AnAbsurdlyLongDamagedEntryIsStillFound)
{
    // A damaged line whose slot runs back by about 292 billion years, next
    // to ordinary entries: the searches that skip ahead by the longest
    // entry must not lose it.
    std::ostringstream text;
    // The second part is a length here, not an end. As it is negative, the computed date lies
    // before 8:00, and the entry is expected with its ends in order: the far date as start, 8:00
    // as end.
    text << "{OmDateSet\n!s!" << h(8) << "+-9223372036854775807=1\n!s!" << line(hs(9, 10), 2)
         << "\n!s!" << line(hs(12, 13), 3) << "\n}\n";
    std::istringstream in(text.str());
    OmDateSet* back = nullptr;
    ASSERT_EQ(OmObject::read_class_as<OmDateSet>(in, back, 0), OmErrC_ok);
    std::unique_ptr<OmDateSet> owner(back);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->size(), 3);
    ASSERT_TRUE((*back)[0].m_date.m_start < h(0)) << (*back)[0];
    EXPECT_EQ((*back)[0].m_date.m_end, h(8));
    // The ordinary entries begin at 9:00, so 7:00 can be found in the long entry alone, whose
    // start lies far behind.
    EXPECT_TRUE(back->match(h(7)));
    EXPECT_TRUE(back->has_range(hs(7, 7.5), 1));
    EXPECT_EQ(back->query_range(hs(7, 7.5), 1), hours(0.5));
    EXPECT_EQ(back->time_after(h(7), hours(0.5)), h(7.5));
    OmDateSet out;
    EXPECT_TRUE(back->query_range(hs(7, 7.5), out));
    EXPECT_EQ(out.size(), 1);
}

} // namespace

namespace
{

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns one.
std::string stored_text(const OmDateSet& set)
{
    std::string text;
    EXPECT_EQ(set.object_to_string(text, 0), OmErrC_ok);
    return text;
}

// The pointer may be null after a failed read, so callers test it before use.
std::unique_ptr<OmDateSet> read_set(const std::string& text)
{
    std::istringstream in(text);
    OmDateSet* back = nullptr;
    EXPECT_EQ(OmObject::read_class_as<OmDateSet>(in, back, 0), OmErrC_ok) << text;
    return std::unique_ptr<OmDateSet>(back);
}

TEST_F(StoredSetTest, WhatIsReadWritesBackAndReadsAgainTheSame)
{
    std::ostringstream reversed;
    reversed << h(14) << '=' << h(13) << "=1";
    // A slot with its ends reversed is read the right way round, and a marker with nothing after
    // it adds no entry. In the last case the reversed 13:00-14:00 lies inside 12:00-14:00 of the
    // same id and is absorbed.
    const struct {
        std::string lines;
        const char* expected;
    } cases[] = {
        {"!s!" + reversed.str() + "\n", "13:00-14:00#1"},
        {"!s!" + reversed.str() + "\n!s!" + line(hs(9, 10), 1) + "\n",
         "9:00-10:00#1 13:00-14:00#1"},
        {"!s!\n!s!" + line(hs(9, 10), 1) + "\n", "9:00-10:00#1"},
        {"!s!\n", ""},
        {"!s!\n!s!" + line(hs(9, 10), 2) + "\n!s!\n", "9:00-10:00#2"},
        {"!s!" + line(hs(12, 14), 1) + "\n!s!" + reversed.str() + "\n", "12:00-14:00#1"},
    };
    for (const auto& c : cases) {
        const auto first = read_set("{OmDateSet\n" + c.lines + "}\n");
        ASSERT_NE(first, nullptr) << c.lines;
        EXPECT_EQ(omsettest::text(*first), c.expected) << c.lines;
        // The comparison starts from the text written after the first read, as the given lines may
        // differ from it in order and number.
        const std::string written = stored_text(*first);
        const auto second = read_set(written);
        ASSERT_NE(second, nullptr) << written;
        EXPECT_EQ(*second, *first) << written;
        EXPECT_EQ(stored_text(*second), written) << c.lines;
    }
}

} // namespace

namespace
{

// Two entries of different ids with the same start: the order they are
// written in is the order they are read back in, so a reload writes the
// same text.
TEST_F(StoredSetTest, EntriesWithEqualStartsKeepTheirWrittenOrder)
{
    // Two slots of id 1 merge into one that ends after the slot of id 0.
    const std::string stored = "{OmDateSet\n!s!000000=59500140602=1\n!s!000000=50000140602=0\n"
                               "!s!000000=5959230006=1\n}\n";
    OmDateSet set;
    ASSERT_EQ(set.object_from_string(stored, 0), OmErrC_ok);
    std::string first;
    ASSERT_EQ(set.object_to_string(first, 0), OmErrC_ok);
    // Three lines give two entries, which confirms that the two slots of id 1 did merge; without
    // that the equal starts would not be tested as meant.
    ASSERT_EQ(set.size(), 2);
    OmDateSet again;
    ASSERT_EQ(again.object_from_string(first, 0), OmErrC_ok);
    std::string second;
    ASSERT_EQ(again.object_to_string(second, 0), OmErrC_ok);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(again == set);
}

} // namespace
