// Date sets against a plain reference model: per id, a sorted list of
// disjoint minute intervals. Random slot sets from a fixed seed.
#include "datesettestutil.h"

#include <algorithm>
#include <map>
#include <random>

using namespace omsettest;

namespace
{

using Intervals = std::vector<std::pair<int, int>>; // [a, b), minutes
using Model = std::map<int, Intervals>;

// Sorting by start means each interval can only meet the last one kept, so one pass is enough.
// Empty intervals are dropped and touching ones joined: {5,9}, {1,5}, {3,3}, {7,8} becomes {1,9}.
// The result has one form for a given set of minutes, which is what lets two models be compared
// with ==.
Intervals normalise(Intervals v)
{
    std::sort(v.begin(), v.end());
    Intervals out;
    for (const auto& iv : v) {
        if (iv.first >= iv.second) {
            continue;
        }
        // The <= joins intervals that merely touch, as [1,5) and [5,9) leave no minute between
        // them. The max keeps the longer end when the later interval lies inside the earlier one.
        if (!out.empty() && iv.first <= out.back().second) {
            out.back().second = std::max(out.back().second, iv.second);
        } else {
            out.push_back(iv);
        }
    }
    return out;
}

// Each interval starts as one piece, and every cut is applied to all the pieces left by the cuts
// before it, so the cuts need not be sorted or disjoint. For {0,10} with cuts {3,5} and {8,12},
// the pieces go from {0,3}, {5,10} to {0,3}, {5,8}.
Intervals minus(const Intervals& a, const Intervals& cut)
{
    Intervals out;
    for (auto iv : a) {
        std::vector<std::pair<int, int>> pieces = {iv};
        for (const auto& c : cut) {
            std::vector<std::pair<int, int>> next;
            for (const auto& p : pieces) {
                // With half-open intervals a cut that only touches a piece takes nothing from it.
                if (c.second <= p.first || c.first >= p.second) {
                    next.push_back(p);
                    continue;
                }
                if (c.first > p.first) {
                    next.emplace_back(p.first, c.first);
                }
                if (c.second < p.second) {
                    next.emplace_back(c.second, p.second);
                }
            }
            pieces = next;
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    // An empty cut strictly inside a piece splits it in two without removing a minute; normalising
    // joins the halves again.
    return normalise(out);
}

// Right only for disjoint intervals: overlapping minutes would be counted twice, so pass
// normalised lists.
int measure(const Intervals& v)
{
    int m = 0;
    for (const auto& iv : v) {
        m += iv.second - iv.first;
    }
    return m;
}

// The set's non-empty entries as a model (merging within each id).
Model model_of(const OmDateSet& set)
{
    Model m;
    for (int i = 0; i < set.size(); ++i) {
        // Skipping before the map is indexed matters: an id with nothing but empty entries gets no
        // key at all, and a key with an empty list would make two otherwise equal models differ.
        if (set[i].is_empty()) {
            continue;
        }
        m[set[i].m_id].emplace_back(minutes(set[i].m_date.m_start), minutes(set[i].m_date.m_end));
    }
    for (auto& e : m) {
        e.second = normalise(e.second);
    }
    return m;
}

// After a cleanup: no empty entries, entries of one id disjoint and apart,
// starts in ascending order.
void expect_clean(const OmDateSet& set, const char* note)
{
    // Per id, the end of its latest entry so far, so that entries of other ids lying in between do
    // not hide a clash.
    std::map<int, int> last_end;
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSlot& s = set[i].m_date;
        // A set of a single entry is let off: that entry may be empty.
        if (set.size() > 1) {
            EXPECT_FALSE(set[i].is_empty()) << note << " entry " << i;
        }
        if (i > 0) {
            // Equal starts pass, as entries of different ids may begin at the same minute.
            EXPECT_FALSE(set[i - 1].m_date.m_start > s.m_start) << note << " order at " << i;
        }
        const auto it = last_end.find(set[i].m_id);
        if (it != last_end.end()) {
            // Strictly less: [0,10) followed by [10,20) of the same id fails, because a cleanup
            // should have joined them.
            EXPECT_LT(it->second, minutes(s.m_start)) << note << " id " << set[i].m_id;
        }
        last_end[set[i].m_id] = minutes(s.m_end);
    }
}

// Both bounds of uniform are inclusive. The engine's output is fixed by the seed, but how the
// distribution maps it is left to the standard library, so a round number from a failure may be a
// different case with another library. Adding or removing a draw changes all the cases after it.
struct Random {
    std::mt19937 gen;
    explicit Random(unsigned seed) : gen(seed) {}
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }

    std::vector<std::pair<OmDateSlot, int>> slots(int n, int ids, int span, int maxlen)
    {
        std::vector<std::pair<OmDateSlot, int>> v;
        for (int i = 0; i < n; ++i) {
            const int a = uniform(0, span);
            // At least one minute long, so no slot is empty. The end may pass the span by up to
            // maxlen: with 2000 and 120 the latest end is 2120.
            const int b = a + uniform(1, maxlen);
            v.emplace_back(OmDateSlot(at(a), at(b)), uniform(1, ids));
        }
        return v;
    }
};

// Unlike the overload for sets this does not skip empty slots; one would leave its id with an
// empty list, which never equals a model read from a set.
Model model_of(const std::vector<std::pair<OmDateSlot, int>>& slots)
{
    Model m;
    for (const auto& s : slots) {
        m[s.second].emplace_back(minutes(s.first.m_start), minutes(s.first.m_end));
    }
    for (auto& e : m) {
        e.second = normalise(e.second);
    }
    return m;
}

class DateSetModelTest : public SetFixture
{
};

TEST_F(DateSetModelTest, UnionMatchesTheModel)
{
    Random r(20240304);
    for (int round = 0; round < 200; ++round) {
        const auto a = r.slots(r.uniform(0, 30), 3, 2000, 120);
        const auto b = r.slots(r.uniform(0, 30), 3, 2000, 120);
        OmDateSet bulk = make(a);
        expect_clean(bulk, "bulk");
        EXPECT_EQ(model_of(bulk), model_of(a)) << "bulk round " << round;

        // Only the minutes are compared here, not how they are divided into entries, since the
        // model joins touching entries of one id.
        OmDateSet one_by_one = make(a, false);
        EXPECT_EQ(model_of(one_by_one), model_of(a)) << "add round " << round;

        bulk.add(make(b));
        auto both = a;
        // Plain concatenation is enough for the union, as building the model merges whatever
        // overlaps.
        both.insert(both.end(), b.begin(), b.end());
        EXPECT_EQ(model_of(bulk), model_of(both)) << "add set round " << round;
        expect_clean(bulk, "add set");
    }
}

TEST_F(DateSetModelTest, LargeShuffledBulkBuildsMatchTheModel)
{
    // Sizes on both sides of where the sort changes method, with entries
    // already in the set before the bulk is finished.
    Random r(77);
    // The span grows with n, so the density stays the same: 300 slots of about 150 minutes lie in
    // 6000 minutes, some seven deep over four ids, and merges are frequent at every size.
    for (const int n : {300, 600, 5000}) {
        auto a = r.slots(n, 4, 20 * n, 300);
        const auto b = r.slots(n / 3, 4, 20 * n, 300);
        OmDateSet set = make(a);
        for (const auto& s : b) {
            set.bulk_add(s.first, s.second);
        }
        set.finish_bulk_add();
        a.insert(a.end(), b.begin(), b.end());
        expect_clean(set, "large bulk");
        EXPECT_EQ(model_of(set), model_of(a)) << n << " slots";
    }
}

TEST_F(DateSetModelTest, SubtractionMatchesTheModel)
{
    Random r(7);
    for (int round = 0; round < 200; ++round) {
        const auto a = r.slots(r.uniform(1, 30), 3, 2000, 200);
        // Up to 40 cutters: the entries in order of start step over a few
        // runs at a time or halve the rest.
        const auto b = r.slots(r.uniform(1, round % 2 == 0 ? 10 : 40), 4, 2000, 100);
        // Cutters of id 4 cut nothing; give some the id -1 to cut every id.
        std::vector<std::pair<OmDateSlot, int>> cutters = b;
        for (auto& c : cutters) {
            if (c.second == 4) {
                c.second = -1;
            }
        }
        OmDateSet set = make(a);
        OmDateSet busy;
        for (const auto& c : cutters) {
            busy.bulk_add(c.first, c.second);
        }
        busy.finish_bulk_add();

        Model expected = model_of(a);
        for (auto& e : expected) {
            Intervals cut;
            for (const auto& c : cutters) {
                // A negative cutter id applies to every id, any other only to its own.
                if (c.second < 0 || c.second == e.first) {
                    cut.emplace_back(minutes(c.first.m_start), minutes(c.first.m_end));
                }
            }
            e.second = minus(e.second, normalise(cut));
        }
        // Ids that were cut away entirely must go, because the model read from a set has no key
        // for them. Erasing invalidates the iterator, hence the step through the value erase
        // returns.
        for (auto it = expected.begin(); it != expected.end();) {
            it = it->second.empty() ? expected.erase(it) : std::next(it);
        }

        OmDateSet by_set = set;
        by_set.subtract(busy);
        EXPECT_EQ(model_of(by_set), expected) << "set round " << round;
        expect_clean(by_set, "subtract set");

        OmDateSet by_slot = set;
        // The cutters come in the order drawn, unsorted and partly over time already cut; the
        // minutes left must be the same as for the set cut in one go.
        for (const auto& c : cutters) {
            by_slot.subtract(c.first, c.second);
        }
        EXPECT_EQ(model_of(by_slot), expected) << "slot round " << round;
    }
}

// The time before a date cut from the front of a set (the past cut from a
// person's working time) leaves what cutting by a set of that one slot
// leaves, entry for entry, and the searches after it answer as a walk does.
TEST_F(DateSetModelTest, HeadCutLeavesWhatTheWholeCutLeaves)
{
    Random r(23);
    for (int round = 0; round < 400; ++round) {
        // One id mostly: ends then ascend with the starts.
        const int ids = round % 3 == 0 ? 3 : 1;
        const OmDateSet set = make(r.slots(r.uniform(1, 40), ids, 2000, 150));
        if (set.size() == 0) {
            continue;
        }
        const int first = minutes(set[0].m_date.m_start);
        // In about half the rounds the factor is 0 and the cut begins exactly at the first entry's
        // start; otherwise it begins up to 100 minutes earlier.
        const int from = first - r.uniform(0, 1) * r.uniform(0, 100);
        // A length of 0 gives an empty cut. The longest reaches at least minute 2200 (-100 +
        // 2300), past the last possible end of 2150, so the set can also be cut away completely.
        const OmDateSlot head(at(from), at(from + r.uniform(0, 2300)));
        OmDateSet by_slot = set;
        by_slot.subtract(head, -1);
        OmDateSet one;
        one.add(head, -1);
        OmDateSet by_set = set;
        by_set.subtract(one);
        EXPECT_TRUE(by_slot == by_set)
            << "round " << round << ": " << text(by_slot) << " against " << text(by_set);
        for (int q = 0; q < 4; ++q) {
            // Ranges may lie wholly before or after the entries, or be empty.
            const int a = r.uniform(-100, 2200);
            const OmDateSlot range(at(a), at(a + r.uniform(0, 300)));
            EXPECT_EQ(by_slot.query_range(range, -1), plain_query(by_slot, range, -1))
                << "round " << round;
            EXPECT_EQ(by_slot.has_range(range, -1), by_set.has_range(range, -1))
                << "round " << round;
        }
    }
}

// Busy time taken out before or after the ends are cut (either may be
// empty) leaves the very same set, entry for entry.
TEST_F(DateSetModelTest, SubtractionsInEitherOrderLeaveTheSameEntries)
{
    Random r(11);
    for (int round = 0; round < 300; ++round) {
        const OmDateSet set = make(r.slots(r.uniform(1, 40), 3, 2000, 200));
        OmDateSet busy;
        for (const auto& c : r.slots(r.uniform(0, 12), 1, 2000, 100)) {
            // The drawn id is ignored; -1 makes each busy slot cut all three ids.
            busy.bulk_add(c.first, -1);
        }
        busy.finish_bulk_add();
        const int a = r.uniform(0, 400);
        const int b = r.uniform(1600, 2300);
        // The head ends by minute 400 and the tail starts at 1600 or later, so they never overlap.
        // The head is at most 200 minutes long and may leave entries standing before it.
        const OmDateSlot head(at(a - r.uniform(0, 1) * r.uniform(0, 200)), at(a));
        const OmDateSlot tail(at(b), at(b + r.uniform(0, 1) * r.uniform(0, 200)));

        OmDateSet ends_first = set;
        ends_first.subtract(head, -1);
        ends_first.subtract(tail, -1);
        ends_first.subtract(busy);
        OmDateSet busy_first = set;
        busy_first.subtract(busy);
        busy_first.subtract(head, -1);
        busy_first.subtract(tail, -1);
        EXPECT_TRUE(ends_first == busy_first) << "round " << round;
        expect_clean(busy_first, "busy first");
    }
}

TEST_F(DateSetModelTest, AllocationConservesTime)
{
    Random r(99);
    for (int round = 0; round < 300; ++round) {
        const int ids = round % 2 == 0 ? 1 : 3;
        const auto a = r.slots(r.uniform(1, 40), ids, 3000, 150);
        OmDateSet free = make(a);
        const Model before = model_of(free);
        const int want = r.uniform(0, 600);
        const int mode = r.uniform(0, 3);
        // Mode 0 sets no bound, 1 only from, 2 both and 3 only to. With both, the dates are drawn
        // independently, so to may come before from.
        const OmDate from = mode == 0 || mode == 3 ? OmDate::C_Blank : at(r.uniform(0, 3000));
        const OmDate to = mode == 0 || mode == 1 ? OmDate::C_Blank : at(r.uniform(0, 3000));
        const bool backward = r.uniform(0, 1) == 1;

        OmDateSet used;
        const OmDuration got = free.allocate(used, OmDuration(static_cast<std::int64_t>(want) * 60),
                                             from, to, backward);
        ASSERT_LE(got.get_as_seconds(), want * 60) << round;
        EXPECT_EQ(used.duration(), got) << round;
        // The model counts whole minutes, so leftover seconds would escape the comparisons below.
        EXPECT_EQ(got.get_as_seconds() % 60, 0) << round;

        // Used plus remaining is the original, id by id, without overlap.
        Model after = model_of(free);
        const Model taken = model_of(used);
        for (const auto& e : taken) {
            Intervals joined = after[e.first];
            // Removing the remaining time from the taken time must not shorten it. Taken [10,20)
            // with [15,30) still free would measure 5 instead of 10.
            EXPECT_EQ(measure(minus(e.second, joined)), measure(e.second)) << "overlap " << round;
            joined.insert(joined.end(), e.second.begin(), e.second.end());
            after[e.first] = normalise(joined);
        }
        for (auto it = after.begin(); it != after.end();) {
            it = it->second.empty() ? after.erase(it) : std::next(it);
        }
        EXPECT_EQ(after, before) << "conservation round " << round;

        // One id: the pieces are the earliest (forward) or latest (backward)
        // free minutes inside the bounds.
        if (ids != 1) {
            continue;
        }
        int lo = 0;
        // Beyond any minute in use here, so it stands for no upper bound; 0 does the same below,
        // as no slot starts earlier.
        int hi = 1 << 30;
        // Backward needs an end to count from: without to the flag is ignored, and with to alone
        // the search is backward whatever the flag says.
        const bool back = to.is_ok() && (backward || !from.is_ok());
        if (from.is_ok()) {
            lo = minutes(from);
        }
        if (to.is_ok() && (back || from.is_ok())) {
            hi = minutes(to);
        }
        // Cuts off all before lo and all from hi on. If to precedes from, say lo 2000 and hi 500,
        // the two cuts cover everything and nothing is expected. At least one non-empty slot was
        // drawn, so begin() is valid.
        const Intervals window = minus(before.begin()->second, {{-1, lo}, {hi, 1 << 30}});
        const int expect_total = std::min(want, measure(window));
        EXPECT_EQ(got.get_as_seconds(), expect_total * 60LL) << "total round " << round;
        Intervals expected_used;
        int left = expect_total;
        if (back) {
            // From the latest piece down, taking the end of each: with [0,30) and [50,70) free and
            // 35 wanted, this takes [50,70) and then [15,30). Forward would take [0,30) and
            // [50,55).
            for (auto it = window.rbegin(); it != window.rend() && left > 0; ++it) {
                const int take = std::min(left, it->second - it->first);
                expected_used.emplace_back(it->second - take, it->second);
                left -= take;
            }
        } else {
            for (auto it = window.begin(); it != window.end() && left > 0; ++it) {
                const int take = std::min(left, it->second - it->first);
                expected_used.emplace_back(it->first, it->first + take);
                left -= take;
            }
        }
        Model expected_model;
        if (!expected_used.empty()) {
            // Normalising also puts the backward pieces into ascending order. The id is entered
            // only if something was taken, to match the empty model of an empty used set.
            expected_model[before.begin()->first] = normalise(expected_used);
        }
        EXPECT_EQ(taken, expected_model) << "placement round " << round;
    }
}

TEST_F(DateSetModelTest, TimeAfterAndBeforeMatchTheModel)
{
    Random r(5);
    for (int round = 0; round < 200; ++round) {
        const OmDateSet set = make(r.slots(r.uniform(1, 40), 1, 3000, 150));
        // Copied by value, since the model it comes from is a temporary that is gone after this
        // statement.
        const Intervals iv = model_of(set).begin()->second;
        const int d = r.uniform(0, 3000);
        const int want = r.uniform(1, 500);
        // Forward: the minute at which the free time after d adds up to want.
        int left = want;
        // Remains d if the free time after d runs out first. With [100,160) and [200,300), d 130
        // and want 50, the first piece gives 30 and the result is 220; a want of 200 exceeds the
        // 130 available and gives 130, which is d.
        int expect_after = d;
        for (const auto& p : iv) {
            const int s = std::max(p.first, d);
            if (p.second <= d) {
                continue;
            }
            // With >= an exact fit ends at this piece's end, not at the start of the next: want 30
            // in the example gives 160.
            if (p.second - s >= left) {
                expect_after = s + left;
                left = 0;
                break;
            }
            left -= p.second - s;
        }
        EXPECT_EQ(minutes(set.time_after(at(d), OmDuration(want * 60LL))), expect_after) << round;
        // The forward walk used left up, so it starts afresh. Backward mirrors it: with the same
        // pieces, d 230 and want 50, the later piece gives 30 and the remaining 20 lead to 140.
        left = want;
        int expect_before = d;
        for (auto it = iv.rbegin(); it != iv.rend(); ++it) {
            if (it->first >= d) {
                continue;
            }
            const int e = std::min(it->second, d);
            if (e - it->first >= left) {
                expect_before = e - left;
                break;
            }
            left -= e - it->first;
        }
        EXPECT_EQ(minutes(set.time_before(at(d), OmDuration(want * 60LL))), expect_before) << round;
    }
}

} // namespace
