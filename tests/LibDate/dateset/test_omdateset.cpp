/*
 * Checks how a date set adds, joins, cuts, queries, cleans up and sorts its entries, where an
 * entry is a time slot with an id. Many tests build a set, run one operation and compare the text
 * form, which shows slots, ids and order at once, as in 9:00-11:00#1. Where two routes must lead
 * to the same set, such as append_after and safe_add, both are run and the sets compared. The
 * duration and sort tests work on random entries and compare with a plain calculation; their fixed
 * seeds repeat the same numbers on every run.
 */
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetsort.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>

using namespace omsettest;

namespace
{

class DateSetTest : public SetFixture
{
};

TEST_F(DateSetTest, AddMergesByIdAndKeepsOrder)
{
    struct Case {
        std::vector<std::pair<OmDateSlot, int>> add; // added one by one with add()
        bool keep;
        const char* expected;
        const char* note;
    } cases[] = {
        {{{hs(10, 11), 1}, {hs(9, 10), 1}}, false, "9:00-11:00#1", "touching slots of one id join"},
        {{{hs(10, 11), 1}, {hs(9, 10), 2}}, false, "9:00-10:00#2 10:00-11:00#1", "other ids stay"},
        {{{hs(10, 12), 1}, {hs(9, 11), 1}}, true, "9:00-13:00#1", "keep-duration sums lengths"},
        {{{hs(9, 10), 1}, {hs(9, 10), 1}}, false, "9:00-10:00#1", "equal slots of one id"},
        {{{hs(9, 10), 2}, {hs(9, 10), 1}}, false, "9:00-10:00#1 9:00-10:00#2", "lower id first"},
        {{{hs(13, 14), 1}, {hs(9, 10), 1}, {hs(11, 12), 1}},
         false,
         "9:00-10:00#1 11:00-12:00#1 13:00-14:00#1",
         "set order"},
    };
    for (const auto& c : cases) {
        OmDateSet set;
        // Must be set before the adds, because it changes how they join. With it on, 10:00-12:00
        // and 9:00-11:00 give their summed four hours from the earlier start, so 9:00-13:00; the
        // plain union would end at 12:00.
        set.set_keepduration(c.keep);
        for (const auto& e : c.add) {
            set.add(e.first, e.second);
        }
        EXPECT_EQ(text(set), c.expected) << c.note;
    }
}

TEST_F(DateSetTest, AddSetAndBulkGiveTheSameSet)
{
    const std::vector<std::pair<OmDateSlot, int>> a = {{hs(9, 12), 1}, {hs(14, 15), 2}};
    const std::vector<std::pair<OmDateSlot, int>> b = {
        {hs(8, 9), 1}, {hs(11, 13), 1}, {hs(13, 14), 2}, {hs(16, 17), 1}};
    OmDateSet merged = make(a);
    merged.add(make(b));
    // The entries of b come first here, while the merge started from a, so the result must not
    // depend on the order of arrival. For id 1, 8:00-9:00, 9:00-12:00 and 11:00-13:00 chain into
    // 8:00-13:00, and 16:00-17:00 stays apart.
    std::vector<std::pair<OmDateSlot, int>> both = b;
    both.insert(both.end(), a.begin(), a.end());
    EXPECT_EQ(text(merged), "8:00-13:00#1 13:00-15:00#2 16:00-17:00#1");
    EXPECT_EQ(text(make(both)), text(merged));

    OmDateSet empty;
    empty.add(make(a));
    EXPECT_EQ(empty, make(a));
}

TEST_F(DateSetTest, BulkEntriesInvisibleUntilFinished)
{
    OmDateSet set;
    // bulk_add only queues the slot. size() and the text form do not show it until finish_bulk_add
    // has run, so a caller must finish before reading the set.
    set.bulk_add(hs(9, 10), 1);
    EXPECT_EQ(set.size(), 0);
    EXPECT_EQ(set.finish_bulk_add(), OmErrC_ok);
    EXPECT_EQ(set.size(), 1);

    // Nothing queued: no cleanup, so an empty entry stays.
    OmDateSet raw;
    raw.safe_add(hs(9, 9), 1, 0, true);
    raw.safe_add(hs(10, 11), 2, 0, true);
    // Cleanup would drop the empty 9:00-9:00 entry, so a size of 2 afterwards shows that it did
    // not run.
    raw.finish_bulk_add();
    EXPECT_EQ(raw.size(), 2);
}

TEST_F(DateSetTest, SubtractSlot)
{
    struct Case {
        std::vector<std::pair<OmDateSlot, int>> set;
        OmDateSlot cut;
        int id;
        const char* expected;
        const char* note;
    } cases[] = {
        {{{hs(9, 12), 1}}, hs(10, 11), 1, "9:00-10:00#1 11:00-12:00#1", "split"},
        {{{hs(9, 12), 1}}, hs(10, 11), 2, "9:00-12:00#1", "other id untouched"},
        {{{hs(9, 12), 1}, {hs(9, 12), 2}},
         hs(10, 11),
         -1,
         "9:00-10:00#1 9:00-10:00#2 11:00-12:00#1 11:00-12:00#2",
         "negative id cuts all"},
        {{{hs(9, 12), 1}}, hs(12, 13), -1, "9:00-12:00#1", "touching is not cut"},
        {{{hs(9, 12), 1}}, hs(8, 13), -1, "9:00-9:00#1", "one covered entry stays empty"},
        {{{hs(9, 12), 1}, {hs(14, 15), 1}}, hs(8, 13), -1, "14:00-15:00#1", "covered removed"},
        {{{hs(9, 12), 1}}, hs(10, 10), -1, "9:00-12:00#1", "zero-length cut"},
    };
    for (const auto& c : cases) {
        OmDateSet set = make(c.set);
        // Slots that merely touch the cut lose nothing. An entry covered whole is removed if
        // others remain, but a set's one entry shrinks to an empty 9:00-9:00 instead, so a caller
        // cannot take size() above zero to mean that time is left.
        set.subtract(c.cut, c.id);
        EXPECT_EQ(text(set), c.expected) << c.note;
    }
}

// Busy time must never stay free: entries of other ids that overlap and lie
// before later ones are cut as well.
TEST_F(DateSetTest, SubtractCutsEveryOverlappingEntry)
{
    // The set orders by start first, so 10:00-11:00 is the last entry although 9:00-17:00 ends six
    // hours later.
    OmDateSet set = make({{hs(9, 17), 1}, {hs(10, 11), 2}});
    EXPECT_EQ(set.end(), h(11)); // the end of the last entry, not the latest end
    OmDateSet busy = make({{hs(10.5, 10.75), 2}, {hs(12, 13), 1}});
    // Each busy slot cuts entries of its own id: 10:30-10:45 is taken from id 2 and 12:00-13:00
    // from id 1, while id 1 keeps 10:30-10:45.
    set.subtract(busy);
    EXPECT_EQ(text(set), "9:00-12:00#1 10:00-10:30#2 10:45-11:00#2 13:00-17:00#1");

    OmDateSet set2 = make({{hs(9, 17), 1}, {hs(10, 11), 2}});
    // The cut starts after end(), which is 11:00 here. A shortcut that skipped cuts past end()
    // would leave 16:00-17:00 of id 1 in the set.
    set2.subtract(hs(16, 18), -1);
    EXPECT_EQ(text(set2), "9:00-16:00#1 10:00-11:00#2");
}

TEST_F(DateSetTest, RangeQueries)
{
    const OmDateSet set = make({{hs(9, 11), 1}, {hs(11.5, 13), 2}});
    // Sums the overlaps: 10:00-11:00 of id 1 and 11:30-12:00 of id 2 make 1.5 hours. A default
    // slot, as used below, sets no limit, and a negative id takes all ids.
    EXPECT_EQ(set.query_range(hs(10, 12), -1), hours(1.5));
    EXPECT_EQ(set.query_range(hs(10, 12), 2), hours(0.5));
    EXPECT_EQ(set.query_range(OmDateSlot(), 1), hours(2));
    EXPECT_EQ(set.query_range(OmDateSlot(), -1), hours(3.5));
    EXPECT_EQ(set.query_range(hs(13, 14), -1), OmDuration());

    const OmDateSet one = make({{hs(9, 11), 1}});
    // Unlike the summed query, which finds no time in a slot that only touches, has_range accepts
    // a shared end point. match likewise takes both the start and the end of an entry as inside.
    EXPECT_TRUE(one.has_range(hs(11, 12), 1)); // touching counts
    EXPECT_FALSE(one.has_range(hs(11, 12), 2));
    EXPECT_FALSE(one.has_range(hs(11.5, 12), 1));
    EXPECT_TRUE(one.has_range(OmDateSlot(), -1));
    EXPECT_TRUE(one.match(h(11)));
    EXPECT_TRUE(one.match(h(9)));
    EXPECT_FALSE(one.match(h(8)));
    EXPECT_FALSE(one.match(h(11.5)));

    OmDateSet out;
    // This form copies the overlapping parts, clipped to the range and with their ids, and returns
    // whether it found any.
    EXPECT_TRUE(set.query_range(hs(10, 12), out));
    EXPECT_EQ(text(out), "10:00-11:00#1 11:30-12:00#2");
    OmDateSet none;
    EXPECT_FALSE(set.query_range(hs(14, 15), none));
}

TEST_F(DateSetTest, StartEndDurationEraseAndEquality)
{
    OmDateSet set = make({{hs(9, 17), 1}, {hs(10, 11), 2}});
    EXPECT_EQ(set.start(), h(9));
    // Eight hours and one hour: overlapping time of different ids counts once for each entry, so
    // the duration can exceed the span from first start to last end.
    EXPECT_EQ(set.duration(), hours(9));
    EXPECT_EQ(OmDateSet().start(), OmDate(OmDate::E_InitZero));
    EXPECT_EQ(OmDateSet().end(), OmDate(OmDate::E_InitZero));
    OmDateSet copy(set);
    EXPECT_EQ(copy, set);
    // The keep-duration flag is part of equality, so two sets with the same entries can still
    // differ.
    copy.set_keepduration(true);
    EXPECT_NE(copy, set);
    // An index outside the set is no error: erase returns ok and removes nothing.
    EXPECT_EQ(set.erase(5), OmErrC_ok);
    EXPECT_EQ(set.erase(-1), OmErrC_ok);
    EXPECT_EQ(set.size(), 2);
    set.erase(0);
    EXPECT_EQ(text(set), "10:00-11:00#2");
}

TEST_F(DateSetTest, ExtentIsTheEarliestStartAndTheFirstOfTheLatestEnds)
{
    // The same instant in another zone: equal in order, not as a date.
    const auto in_zone = [](OmDate d, int zone) {
        d.set_timezone(zone);
        return d;
    };
    const OmDate noon = h(12);
    // The extent keeps the first of several equal ends, and only the zone can show which one that
    // was. The two zone cases swap noon and noon_z, so that taking the last one would fail.
    const OmDate noon_z = in_zone(h(12), 3600);
    struct Case {
        std::vector<std::pair<OmDateSlot, int>> entries;
        int edit;        // entry set to 15:00-16:00 in place, or -1
        OmDateSlot want; // as a date: the zone counts
        const char* note;
    } cases[] = {
        {{{hs(9, 10), 1}, {hs(11, 12), 1}}, -1, hs(9, 12), "sorted"},
        {{{OmDateSlot(h(8), noon), 1}, {OmDateSlot(h(9), noon_z), 2}},
         -1,
         OmDateSlot(h(8), noon),
         "equal ends: the first one's zone"},
        {{{OmDateSlot(h(8), noon_z), 1}, {OmDateSlot(h(9), noon), 2}},
         -1,
         OmDateSlot(h(8), noon_z),
         "equal ends, zones the other way"},
        {{{hs(8, 14), 1}, {hs(9, 10), 2}}, -1, hs(8, 14), "ends not in order"},
        {{{hs(9, 10), 1}, {hs(11, 12), 1}}, 0, hs(11, 16), "edited out of order"},
        {{{hs(9, 10), 1}}, -1, hs(9, 10), "one entry"},
    };
    for (const auto& c : cases) {
        OmDateSet set = make(c.entries);
        if (c.edit >= 0) {
            // Written in place after the set was built, so nothing sorts it again: the entries now
            // run 15:00-16:00, 11:00-12:00. The extent must still start at 11:00, so reading the
            // first entry's start is not enough.
            set[c.edit].m_date = hs(15, 16);
        }
        EXPECT_EQ(set.extent(), c.want) << c.note;
    }
}

TEST_F(DateSetTest, CleanupJoinsOnlyWhatMeets)
{
    // Entries are laid apart by add, then moved in place to the slots
    // given, and cleaned up without sorting.
    struct Case {
        std::vector<std::pair<OmDateSlot, int>> moved;
        const char* expected;
        const char* note;
    } cases[] = {
        {{{hs(9, 10), 1}, {hs(11, 12), 1}, {hs(13, 14), 2}},
         "9:00-10:00#1 11:00-12:00#1 13:00-14:00#2",
         "nothing meets: left as it is"},
        {{{hs(9, 10), 1}, {hs(10, 12), 1}, {hs(13, 14), 2}},
         "9:00-12:00#1 13:00-14:00#2",
         "neighbours of one id that touch"},
        {{{hs(9, 12), 1}, {hs(10, 11), 2}, {hs(11, 13), 1}},
         "9:00-13:00#1 10:00-11:00#2",
         "one id meeting past another id"},
        {{{hs(9, 10), 1}, {hs(10, 11), 2}, {hs(12, 13), 1}},
         "9:00-10:00#1 10:00-11:00#2 12:00-13:00#1",
         "other ids touching"},
        {{{hs(9, 10), 1}, {hs(10.5, 10.5), 2}, {hs(12, 13), 1}},
         "9:00-10:00#1 12:00-13:00#1",
         "an empty entry goes"},
        {{{hs(9, 11), 1}, {hs(10, 12), 2}, {hs(11.5, 13), 2}},
         "9:00-11:00#1 10:00-13:00#2",
         "the next of the other id"},
    };
    for (const auto& c : cases) {
        OmDateSet set;
        for (std::size_t i = 0; i < c.moved.size(); ++i) {
            // Hour-long slots at 20:00, 22:00 and so on leave an hour between them, so add cannot
            // join entries of one id and index i still belongs to case entry i.
            set.add(hs(20.0 + 2.0 * static_cast<double>(i), 21.0 + 2.0 * static_cast<double>(i)),
                    c.moved[i].second);
        }
        ASSERT_EQ(set.size(), static_cast<int>(c.moved.size())) << c.note;
        for (std::size_t i = 0; i < c.moved.size(); ++i) {
            set[static_cast<int>(i)].m_date = c.moved[i].first;
        }
        // Entries of one id join even with another id between them: 9:00-12:00#1 and 11:00-13:00#1
        // become 9:00-13:00#1 in the first one's place, and 10:00-11:00#2 follows it.
        set.cleanup(false);
        EXPECT_EQ(text(set), c.expected) << c.note;
        EXPECT_EQ(set.has_range(c.moved.front().first, c.moved.front().second), true) << c.note;
    }
}

TEST_F(DateSetTest, DurationIsTheSumOfTheSlotsDurations)
{
    // The oracle adds up each slot's duration as the durations' operators
    // do, borrowing and carrying; sets of whole seconds, with microseconds,
    // across years and with slots that end before they start.
    std::mt19937 random(11);
    // Months and days count from zero, so this is 23:00 on 31 December, and added time soon
    // crosses into the next year.
    const OmDate base = OmDate(2026, 11, 30, 23, 0, 0, 0, 0);
    for (int round = 0; round < 400; ++round) {
        OmDateSet set;
        const int n = static_cast<int>(random() % 40);
        const bool micro = round % 3 == 1;
        // The periods 3 and 7 share no factor, so some rounds, such as 10, have both microseconds
        // and reversed slots.
        const bool reversed = round % 7 == 3;
        for (int i = 0; i < n; ++i) {
            const OmDate start =
                base + OmDuration(static_cast<std::int64_t>(random() % 800) * 86400 +
                                      static_cast<std::int64_t>(random() % 86400),
                                  0, micro ? static_cast<int>(random() % 1000000) : 0);
            const OmDuration length(static_cast<std::int64_t>(random() % 3),
                                    static_cast<std::int64_t>(random() % 86400),
                                    micro ? static_cast<int>(random() % 1000000) : 0);
            const OmDate end = reversed && i % 4 == 0 ? start - length : start + length;
            set.bulk_add(OmDateSlot(start, end), static_cast<int>(random() % 3));
        }
        ASSERT_EQ(set.finish_bulk_add(), OmErrC_ok);
        OmDuration sum;
        // Adds up the entries as they stand after finish_bulk_add, not the slots queued, since
        // joining slots of one id can change the total.
        for (int i = 0; i < set.size(); ++i) {
            sum += set[i].m_date.m_end - set[i].m_date.m_start;
        }
        ASSERT_EQ(set.duration(), sum) << "round " << round;
    }
}

TEST_F(DateSetTest, AddReturnEmptiesTheSource)
{
    OmDateSet source = make({{hs(9, 10), 1}, {hs(12, 13), 1}});
    OmDateSet into;
    // The first call fills an empty set, the second one with entries, where 10:00-11:00 must join
    // 9:00-10:00. Both leave the source empty, so a caller who still needs its entries must copy
    // it first.
    into.add_return(source);
    EXPECT_EQ(source.size(), 0);
    EXPECT_EQ(text(into), "9:00-10:00#1 12:00-13:00#1");

    OmDateSet more = make({{hs(10, 11), 1}, {hs(14, 15), 2}});
    into.add_return(more);
    EXPECT_EQ(more.size(), 0);
    EXPECT_EQ(text(into), "9:00-11:00#1 12:00-13:00#1 14:00-15:00#2");
}

// A slot put in at an end of a set, or not taken there.
struct EndCase {
    OmDateSet set;
    OmDateSlot slot;
    int id;
    // The return value expected. False means the set was left unchanged and the caller has to add
    // the slot another way.
    bool taken;
    const char* expected;
    const char* note;
};

TEST_F(DateSetTest, AppendAfterTakesOnlySlotsPastTheFirstAndLastEnds)
{
    // The last case: the first entry, moved by its owner, ends after the
    // one that follows it.
    OmDateSet crossed = make({{hs(9, 10), 2}, {hs(10.5, 11), 1}});
    // Changing the end in place keeps the order by start, but now the last entry's end, 11:00, is
    // no longer the latest. A check against the last end alone would accept 12:00-13:00 inside the
    // first entry.
    crossed[0].m_date.m_end = h(17);
    ASSERT_EQ(text(crossed), "9:00-17:00#2 10:30-11:00#1");
    EndCase cases[] = {
        {OmDateSet(), hs(9, 10), 1, true, "9:00-10:00#1", "into an empty set"},
        {make({{hs(9, 10), 1}}), hs(11, 12), 1, true, "9:00-10:00#1 11:00-12:00#1",
         "a gap after the end keeps the entries apart"},
        {make({{hs(9, 10), 1}}), hs(10, 12), 1, false, "9:00-10:00#1",
         "touching the end: left to safe_add, which joins it"},
        {make({{hs(9, 10), 1}, {hs(12, 13), 1}}), hs(11, 14), 1, false,
         "9:00-10:00#1 12:00-13:00#1", "starting before the last end"},
        {crossed, hs(12, 13), 1, false, "9:00-17:00#2 10:30-11:00#1",
         "past the last end but not the first"},
    };
    for (auto& c : cases) {
        // Copied before the call under test, which changes c.set, so that safe_add starts from the
        // same entries.
        OmDateSet from_first = c.set;
        OmDateSet from_last = c.set;
        EXPECT_EQ(c.set.append_after(c.slot, c.id), c.taken) << c.note;
        EXPECT_EQ(text(c.set), c.expected) << c.note;
        if (c.taken) {
            // What safe_add makes of it from either end, searches included.
            from_first.safe_add(c.slot, c.id, 0, true);
            // Searches backwards from one past the last entry, where the call above searches
            // forwards from index 0.
            from_last.safe_add(c.slot, c.id, from_last.size(), false);
            EXPECT_EQ(c.set, from_first) << c.note;
            EXPECT_EQ(c.set, from_last) << c.note;
            EXPECT_EQ(c.set.safe_find(c.slot.m_start, 0, true), c.set.size() - 1) << c.note;
            // Half an hour counted from the new slot's start must end inside it, at 9:30 for
            // 9:00-10:00, so time look-ups have to see the appended entry.
            EXPECT_EQ(c.set.time_after(c.slot.m_start, hours(0.5)), c.slot.m_start + hours(0.5))
                << c.note;
        }
    }
}

TEST_F(DateSetTest, PrependBeforeTakesOnlySlotsEndingBeforeTheFirstStart)
{
    EndCase cases[] = {
        {OmDateSet(), hs(9, 10), 1, false, "", "an empty set is left to the others"},
        {make({{hs(11, 12), 1}}), hs(9, 10), 1, true, "9:00-10:00#1 11:00-12:00#1",
         "a gap before the start keeps the entries apart"},
        {make({{hs(11, 12), 1}}), hs(9, 11), 1, false, "11:00-12:00#1",
         "touching the start: left to safe_add, which joins it"},
        {make({{hs(11, 12), 1}}), hs(10, 11.5), 2, false, "11:00-12:00#1",
         "ending inside the first entry"},
    };
    for (auto& c : cases) {
        OmDateSet from_first = c.set;
        EXPECT_EQ(c.set.prepend_before(c.slot, c.id), c.taken) << c.note;
        EXPECT_EQ(text(c.set), c.expected) << c.note;
        if (c.taken) {
            from_first.safe_add(c.slot, c.id, 0, true);
            EXPECT_EQ(c.set, from_first) << c.note;
            EXPECT_EQ(c.set.safe_find(c.slot.m_start, 0, true), 0) << c.note;
            // Counting back 1.5 hours from 12:00 uses up the hour of 11:00-12:00, skips the gap
            // and takes the last half hour of 9:00-10:00, which gives 9:30.
            EXPECT_EQ(c.set.time_before(c.set.end(), hours(1.5)), c.slot.m_end - hours(0.5))
                << c.note;
        }
    }
}

TEST_F(DateSetTest, EntryTextRoundTrip)
{
    // The negative id checks that the minus sign after the last separator is read back as part of
    // the number.
    const OmDateSetEntry entry(hs(9, 10), -3);
    std::ostringstream os;
    os << entry;
    EXPECT_EQ(os.str(), omdatetest::write(h(9)) + "=" + omdatetest::write(h(10)) + "=-3");
    OmDateSetEntry back;
    std::istringstream is(os.str());
    is >> back;
    EXPECT_EQ(back, entry);

    std::ostringstream empty;
    // A slot made from a single date is written with an ampersand after that date instead of a
    // second date.
    empty << OmDateSetEntry(OmDateSlot(h(9)), 4);
    EXPECT_EQ(empty.str(), omdatetest::write(h(9)) + "&=4");

    OmDateSetEntry bad;
    std::istringstream bis(omdatetest::write(h(9)) + "&x4");
    bis >> bad;
    EXPECT_TRUE(bis.fail());
    EXPECT_EQ(bad.m_id, -1);
}

TEST_F(DateSetTest, SortHandlesBlankDates)
{
    // Entries with blank dates all order last; the sort must not misbehave.
    OmDateSet set;
    set.bulk_add(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank), 1);
    set.bulk_add(hs(10, 11), 1);
    set.bulk_add(OmDateSlot(h(12), OmDate::C_Blank), 2);
    set.bulk_add(hs(9, 9.5), 1);
    set.finish_bulk_add();
    // Four were queued: the entry blank at both ends is dropped, while the one with a start and a
    // blank end stays, behind the full slots.
    ASSERT_EQ(set.size(), 3);
    EXPECT_EQ(set[0].m_date, hs(9, 9.5));
    EXPECT_EQ(set[1].m_date, hs(10, 11));
    EXPECT_EQ(set[2].m_date.m_start, h(12));
}

TEST_F(DateSetTest, MergesThatBreakTheSetOrderAreSortedAgain)
{
    // Merging lengthens an entry past the next one of the same start; the
    // set is put in set order again: by end, then by id.
    const struct {
        std::vector<std::pair<OmDateSlot, int>> in;
        const char* expected;
    } cases[] = {
        {{{hs(9, 10), 1}, {hs(9, 11), 2}, {hs(10, 12), 1}}, "9:00-11:00#2 9:00-12:00#1"},
        {{{hs(9, 10), 1}, {hs(9, 12), 0}, {hs(10, 12), 1}}, "9:00-12:00#0 9:00-12:00#1"},
    };
    // In the first case id 1 grows from 9:00-10:00 to 9:00-12:00 and must move behind
    // 9:00-11:00#2. In the second both entries become 9:00-12:00, so the lower id goes first.
    for (const auto& c : cases) {
        EXPECT_EQ(text(make(c.in)), c.expected);
    }
}

TEST_F(DateSetTest, SortOrderIsTheStableOrderOfTheReversedList)
{
    // The set order, with entries that order alike in the reverse of their
    // earlier order, whatever method the sort picks for the size: small and
    // large lists, many equal starts, ends and ids, dates that are not ok,
    // and fields outside their usual ranges.
    const auto cmp = [](const OmDateSetEntry* a, const OmDateSetEntry* b) {
        int c = omdateset_date_cmp(a->m_date.m_start, b->m_date.m_start);
        if (c == 0) {
            c = omdateset_date_cmp(a->m_date.m_end, b->m_date.m_end);
        }
        return c != 0 ? c < 0 : a->m_id < b->m_id;
    };
    std::mt19937 gen(11);
    const auto pick = [&gen](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(gen);
    };
    struct Case {
        int size;
        bool odd_fields;
    } cases[] = {{40, false}, {2000, false}, {2000, true}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<OmDateSetEntry>> owned;
        std::vector<OmDateSetEntry*> entries;
        for (int i = 0; i < c.size; ++i) {
            // Few distinct starts for the size, 501 for 2000 entries, so that many entries tie on
            // the start and the end and id decide.
            OmDate start = at(pick(0, c.size / 4));
            OmDate end = start + OmDuration(60 * pick(0, 3));
            const int kind = pick(0, 40);
            if (kind == 0) {
                start = OmDate(OmDate::E_InitBlank);
            } else if (kind == 1) {
                end = OmDate(OmDate::E_InitInvalid);
            } else if (kind == 2 && c.odd_fields) {
                start = OmDate(2024, 10, 90000 + pick(0, 5), 0, 0);
            }
            // owned keeps the entries alive while the sort rearranges plain pointers to them.
            owned.push_back(std::make_unique<OmDateSetEntry>(OmDateSlot(start, end), pick(0, 2)));
            entries.push_back(owned.back().get());
        }
        // Reversing first and then sorting stably puts ties in reverse order: of two like entries
        // A and B, in that order in the list, B comes out first.
        std::vector<OmDateSetEntry*> expected(entries.rbegin(), entries.rend());
        std::stable_sort(expected.begin(), expected.end(), cmp);
        omdateset_sort(entries);
        // Compares pointers, not values, so two equal entries in swapped places are noticed.
        EXPECT_TRUE(entries == expected) << c.size << " entries";
    }
}

} // namespace
