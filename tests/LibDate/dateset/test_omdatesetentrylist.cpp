// The entry list's search by end against a count over a plain array of the
// ends, through inserts that split blocks, removals that empty them, ends
// changed in place, whole-list replacement and copies; with and without the
// search tree that enough searches build and every change must drop.
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetentrylist.h"
#include "LibDate/dateset/omdatesetkey.h"

#include <algorithm>
#include <random>

using namespace omsettest;

namespace
{

class EntryListTest : public SetFixture
{
};

OmDateSetEntry* entry_ending(int minute)
{
    return new OmDateSetEntry(OmDateSlot(at(minute - 10), at(minute)), 1);
}

TEST_F(EntryListTest, SearchByEndMatchesACountAfterEveryChange)
{
    std::mt19937 g(5);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    OmDateSetEntryList list;
    std::vector<int> ends; // ascending, as the list's entries end
    // A value that keeps the ends ascending at index k.
    auto fitting = [&](std::size_t k) {
        const int lo = k == 0 ? 0 : ends[k - 1];
        const int hi = k < ends.size() ? ends[k] : lo + 50;
        return in(lo, hi);
    };
    auto count = [&](int minute) {
        return static_cast<int>(std::lower_bound(ends.begin(), ends.end(), minute) - ends.begin());
    };
    for (int step = 0; step < 4000; ++step) {
        if (in(0, 6) == 0) {
            // Searches enough to build the tree, which the change below
            // must drop.
            for (int q = 0; q < list.size() / 4 + 40; ++q) {
                const int minute = in(-5, 60000);
                std::uint64_t key;
                ASSERT_TRUE(omdateset_key(at(minute), key));
                ASSERT_EQ(list.count_ends_before(key), count(minute)) << "step " << step;
            }
            ASSERT_TRUE(list.has_search_tree()) << "step " << step << " size " << list.size();
            for (std::size_t k = 0; k < ends.size(); k += 1 + ends.size() / 50) {
                ASSERT_EQ(minutes(list.at(static_cast<int>(k)).m_date.m_end), ends[k]) << k;
            }
        }
        const bool had_tree = list.has_search_tree();
        const int kind = in(0, 10);
        if (kind <= 4 || ends.empty()) {
            // Inserts cluster at a few places so that blocks split.
            const std::size_t k = kind == 0   ? ends.size()
                                  : kind <= 2 ? static_cast<std::size_t>(in(0, int(ends.size())))
                                              : ends.size() / 3;
            const int end = fitting(k);
            list.insert(static_cast<int>(k), entry_ending(end));
            ends.insert(ends.begin() + static_cast<long>(k), end);
        } else if (kind <= 6) {
            // Removals from the front, or anywhere, empty blocks.
            const std::size_t k =
                kind == 5 ? 0 : static_cast<std::size_t>(in(0, int(ends.size()) - 1));
            list.remove(static_cast<int>(k));
            ends.erase(ends.begin() + static_cast<long>(k));
        } else if (kind <= 8) {
            const std::size_t k = static_cast<std::size_t>(in(0, int(ends.size()) - 1));
            const int lo = k == 0 ? 0 : ends[k - 1];
            const int hi = k + 1 < ends.size() ? ends[k + 1] : lo + 50;
            ends[k] = in(lo, hi);
            list.at(static_cast<int>(k)).m_date = OmDateSlot(at(ends[k] - 10), at(ends[k]));
            list.entry_changed(static_cast<int>(k));
        } else if (kind == 9) {
            if (in(0, 1) == 0) {
                std::vector<OmDateSetEntry*> all = list.release();
                ASSERT_EQ(all.size(), ends.size());
                std::uint64_t key;
                ASSERT_TRUE(omdateset_key(at(30000), key));
                ASSERT_EQ(list.count_ends_before(key), 0) << "step " << step;
                list.assign(std::move(all));
            }
            list.visit_keying([](const OmDateSetEntry&, bool) { return true; });
        } else {
            // A copy searches as the list it was made from, and so does the
            // list that takes it over.
            OmDateSetEntryList copy(list);
            if (in(0, 1) == 0) {
                list = copy;
            } else {
                OmDateSetEntryList other;
                other.push_back(entry_ending(7));
                other = copy;
                list = other;
            }
        }
        if (had_tree) {
            ASSERT_FALSE(list.has_search_tree()) << "step " << step << " kind " << kind;
        }
        ASSERT_EQ(list.size(), static_cast<int>(ends.size()));
        // The entries are found where they stand.
        for (int q = 0; q < 3 && !ends.empty(); ++q) {
            const int k = in(0, list.size() - 1);
            ASSERT_EQ(minutes(list.at(k).m_date.m_end), ends[static_cast<std::size_t>(k)])
                << "step " << step << " at " << k;
        }
        for (int q = 0; q < 8; ++q) {
            const int minute =
                ends.empty() || in(0, 3) == 0
                    ? in(-5, 60000)
                    : ends[static_cast<std::size_t>(in(0, int(ends.size()) - 1))] + in(-1, 1);
            std::uint64_t key;
            ASSERT_TRUE(omdateset_key(at(minute), key));
            ASSERT_EQ(list.count_ends_before(key), count(minute))
                << "step " << step << " at " << minute;
            // A microsecond after an end counts it.
            ASSERT_TRUE(omdateset_key(at(minute) + OmDuration(0, 0, 1), key));
            ASSERT_EQ(
                list.count_ends_before(key),
                static_cast<int>(std::upper_bound(ends.begin(), ends.end(), minute) - ends.begin()))
                << "step " << step << " just after " << minute;
        }
    }
}

// The last entry of a block removed, then an entry that ends earlier put
// first in the next block: the search must see the block's new last end.
TEST_F(EntryListTest, RemovingABlocksLastEntryMovesItsEnd)
{
    OmDateSetEntryList list;
    std::vector<OmDateSetEntry*> all;
    for (int k = 0; k < 600; ++k) {
        all.push_back(entry_ending(100 * (k + 1)));
    }
    list.assign(std::move(all));
    list.visit_keying([](const OmDateSetEntry&, bool) { return true; });
    // Blocks of 256 entries: 255 and then 511 are the last ones of a block.
    for (const int k : {254, 510}) {
        const int before = minutes(list.at(k).m_date.m_end);
        const int removed_end = minutes(list.at(k + 1).m_date.m_end);
        list.remove(k + 1);
        list.insert(k + 1, entry_ending(before + 1));
        for (int minute = before - 1; minute <= removed_end + 1; ++minute) {
            std::uint64_t key;
            ASSERT_TRUE(omdateset_key(at(minute), key));
            int expected = 0;
            while (expected < list.size() && minutes(list.at(expected).m_date.m_end) < minute) {
                ++expected;
            }
            ASSERT_EQ(list.count_ends_before(key), expected) << k << " at " << minute;
        }
    }
}

// Keys order as the dates they stand for, to the microsecond, across years
// and at the ends of the years that dates may have; dates that are not ok
// have none.
TEST_F(EntryListTest, KeysOrderAsDates)
{
    const OmDate dates[] = {
        OmDate(-9999, 0, 0, 0, 0, 0, 0, 0),   OmDate(1969, 11, 30, 23, 59, 59, 999999, 0),
        OmDate(1970, 0, 0, 0, 0, 0, 0, 0),    OmDate(2024, 1, 28, 12, 0, 0, 0, 0),
        OmDate(2024, 1, 28, 12, 0, 0, 1, 0),  OmDate(2024, 11, 30, 23, 59, 59, 999999, 0),
        OmDate(2025, 0, 0, 0, 0, 0, 0, 3600), OmDate(99999, 11, 30, 23, 59, 59, 999999, 0),
    };
    for (const OmDate& a : dates) {
        for (const OmDate& b : dates) {
            std::uint64_t ka;
            std::uint64_t kb;
            ASSERT_TRUE(omdateset_key(a, ka)) << a;
            ASSERT_TRUE(omdateset_key(b, kb)) << b;
            EXPECT_EQ(ka < kb, a < b) << a << " " << b;
        }
    }
    std::uint64_t key;
    EXPECT_FALSE(omdateset_key(OmDate::C_Blank, key));
    EXPECT_FALSE(omdateset_key(OmDate::C_Invalid, key));
}

} // namespace
