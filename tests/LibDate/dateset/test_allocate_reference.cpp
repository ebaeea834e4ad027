// Allocation against a plain, step-by-step reference over a vector of
// minute intervals: the same walk, the same position searches and the same
// put-back of remainders, so every piece, every remainder and the order of
// both sets must agree, also with several overlapping ids and over long runs
// of allocations on one free set. The fast queries are checked against plain
// walks after every step.
#include "datesettestutil.h"

#include <algorithm>
#include <random>

using namespace omsettest;

namespace
{

// A slot in minutes after the base; equal s and e mark an empty piece, which is how cuts and
// merges signal that nothing is left.
struct Ref {
    int s;
    int e;
    int id;
};
using RefSet = std::vector<Ref>;

// Far above any minute the tests produce, so it cannot collide with a real bound. It is only
// compared for equality, never used in arithmetic.
const int kBlank = 1 << 30; // stands for an open bound

// Looks from position i for an entry that d has not passed, and returns the size when d is at or
// after the last end. With overlapping entries the ends need not rise, so bisection and the linear
// walk can stop at different entries. Callers must keep their mode for the order of the sets to
// agree.
int ref_find(const RefSet& v, int d, int i, bool bisect)
{
    const int n = static_cast<int>(v.size());
    if (n == 0) {
        return 0;
    }
    i = std::max(0, std::min(i, n - 1));
    if (!(d > v[i].e)) {
        return i;
    }
    if (d >= v[n - 1].e) {
        return n;
    }
    if (bisect) {
        int lo = i + 1;
        int hi = n - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (!(d > v[mid].e)) {
                hi = mid - 1;
                // This tests the start of the previous entry, not its end, so the result can lie
                // one past an entry holding d. With 0-10, 20-30, 40-50, 60-70 and d 25, the first
                // mid is 2 and is returned, though entry 1 holds 25. That position suits an
                // insertion ordered by start; ref_allocate steps back one for its walk.
                if (d > v[mid - 1].s) {
                    return mid;
                }
            } else {
                lo = mid + 1;
            }
        }
        return i + 1;
    }
    for (int k = i + 1; k < n; ++k) {
        if (!(v[k].e < d)) {
            return k;
        }
    }
    return i;
}

// Start position for the backward walk. Here the previous entry must have ended by d, unlike in
// ref_find. With 540-720 and 780-1020, d 960 gives 1; d 600 also gives 1, through the fallback at
// the end, and the caller then skips that entry because it starts after 600.
int ref_rfind(const RefSet& v, int d, int i)
{
    const int n = static_cast<int>(v.size());
    if (n == 0) {
        return 0;
    }
    i = std::max(0, std::min(i, n - 1));
    if (!(d > v[i].s)) {
        return i;
    }
    if (d >= v[n - 1].e) {
        return n;
    }
    int lo = i + 1;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!(d > v[mid].e)) {
            hi = mid - 1;
            if (d >= v[mid - 1].e) {
                return mid;
            }
        } else {
            lo = mid + 1;
        }
    }
    return i + 1;
}

// Joins b into a when they overlap or just touch, and leaves b empty at the new end for the caller
// to erase. The caller compares the ids first.
bool ref_merge(Ref& a, Ref& b)
{
    if (a.s > b.e || a.e < b.s) {
        return false;
    }
    a.s = std::min(a.s, b.s);
    a.e = std::max(a.e, b.e);
    b.s = b.e = a.e;
    return true;
}

// Inserts r and joins it with direct neighbours of the same id, at most one on each side; an entry
// of another id in between prevents a join. Returns where the piece ended up.
int ref_add(RefSet& v, Ref r, int hint, bool bisect)
{
    const int n = static_cast<int>(v.size());
    const int start = hint < 0 ? 0 : std::min(hint, n - 1);
    // A piece starting at an entry's end is placed in front of that entry unless it is the last
    // one past the hint: 720 is not past the end of 540-720, so 720-780 goes first if the search
    // begins there, and the merge still gives 540-780.
    int p = std::min(ref_find(v, r.s, start, bisect), n);
    v.insert(v.begin() + p, r);
    if (p + 1 < static_cast<int>(v.size()) && v[p + 1].id == r.id && ref_merge(v[p], v[p + 1])) {
        v.erase(v.begin() + p + 1);
    }
    if (p > 0 && v[p - 1].id == r.id && ref_merge(v[p - 1], v[p])) {
        v.erase(v.begin() + p);
        return p - 1;
    }
    return p;
}

// Takes [s, e] out of entry i, as the allocation step does.
void ref_take(RefSet& free, int& i, int s, int e, RefSet& used, int& total, bool forward)
{
    if (s > e) {
        std::swap(s, e);
    }
    Ref& a = free[i];
    const int id = a.id;
    // Both pieces start out empty, so a cut that misses the entry books nothing and puts nothing
    // back.
    Ref removed{s, s, id};
    Ref after{a.e, a.e, id};
    // Strict comparisons: a cut that only touches the entry takes nothing. The cut may reach
    // beyond the entry on either side and is clipped to it below.
    if (a.s < e && a.e > s) {
        if (s > a.s) {
            // A cut in the middle leaves two parts. Taking 600-660 from 540-720 shortens the entry
            // to 540-600 and leaves 660-720 to be added as a new entry.
            if (e < a.e) {
                removed = {s, e, id};
                after = {e, a.e, id};
                a.e = s;
            } else {
                removed = {s, a.e, id};
                a.e = s;
            }
        } else if (e >= a.e) {
            removed = a;
            // Taken whole; the entry becomes empty and is erased further down.
            a.e = a.s;
        } else {
            removed = {a.s, e, id};
            a.s = e;
        }
    }
    // Read before ref_add can insert into free, which would make the reference a invalid.
    const bool emptied = free[i].s == free[i].e;
    if (removed.s != removed.e) {
        ref_add(used, removed, 0, true);
        total += removed.e - removed.s;
    }
    if (after.s != after.e) {
        // The remainder is searched linearly from the next entry, unlike the used piece, which is
        // bisected from the start. A remainder exists only if the entry kept its head, so this and
        // the erase below never both happen.
        ref_add(free, after, i + 1, false);
    }
    if (emptied) {
        free.erase(free.begin() + i);
        if (forward) {
            // The next entry has moved into position i, and the forward loop's increment would
            // skip it. A backward walk goes on to i - 1, which the erase did not move.
            --i;
        }
    }
}

// Walks backward from to if it is given and either backward is set or from is open; otherwise
// forward from from, or from the first entry when both are open. So backward has no effect without
// to. Returns the minutes taken, which may be fewer than want.
int ref_allocate(RefSet& free, RefSet& used, int want, int from, int to, bool backward)
{
    int total = 0;
    const bool from_ok = from != kBlank;
    const bool to_ok = to != kBlank;
    if (to_ok && (backward || !from_ok)) {
        if (free.empty()) {
            return 0;
        }
        int i = ref_rfind(free, to, 0);
        // ref_rfind returns the size when to is at or after the last end; the walk then begins at
        // the last entry.
        if (i >= static_cast<int>(free.size())) {
            i = static_cast<int>(free.size()) - 1;
        }
        for (; i >= 0; --i) {
            if (!(free[i].s < to)) {
                continue;
            }
            const int e = std::min(free[i].e, to);
            // May lie before the entry, as ref_take clips it. Wanting 300 up to 960 from 540-720
            // and 780-1020 first asks for 660-960 and gets 780-960, then takes the missing 120 as
            // 600-720.
            int s = e - (want - total);
            if (from_ok && from > s) {
                s = from;
                // Reaching the lower bound ends the walk instead of skipping this entry.
                if (!(e > s)) {
                    break;
                }
            }
            ref_take(free, i, s, e, used, total, false);
            if (total >= want) {
                break;
            }
        }
    } else if (from_ok) {
        // One step back covers the entry that the bisection may have passed; the loop skips it if
        // it ends by from.
        int i = std::max(0, ref_find(free, from, 0, true) - 1);
        for (; i < static_cast<int>(free.size()); ++i) {
            if (!(free[i].e > from)) {
                continue;
            }
            const int s = std::max(free[i].s, from);
            int e = s + (want - total);
            if (to_ok && to < e) {
                e = to;
                // After a cut at to, the remainder starting there is the kind of entry that stops
                // the walk here.
                if (!(e > s)) {
                    break;
                }
            }
            ref_take(free, i, s, e, used, total, true);
            if (total >= want) {
                break;
            }
        }
    } else {
        // Both bounds are open here, since an upper bound alone is handled by the backward walk.
        for (int i = 0; i < static_cast<int>(free.size()); ++i) {
            const int s = free[i].s;
            ref_take(free, i, s, s + (want - total), used, total, true);
            if (total >= want) {
                break;
            }
        }
    }
    return total;
}

// Keeps the set's order and merges nothing. The conversion loses nothing because the tests use
// whole minutes.
RefSet ref_of(const OmDateSet& set)
{
    RefSet v;
    for (int i = 0; i < set.size(); ++i) {
        v.push_back({minutes(set[i].m_date.m_start), minutes(set[i].m_date.m_end), set[i].m_id});
    }
    return v;
}

std::string ref_text(const RefSet& v)
{
    std::string s;
    for (const Ref& r : v) {
        s += std::to_string(r.s) + "-" + std::to_string(r.e) + "#" + std::to_string(r.id) + " ";
    }
    return s;
}

// Goes through the same formatting as the reference, so equal texts mean equal bounds, ids and
// order.
std::string set_text(const OmDateSet& set)
{
    return ref_text(ref_of(set));
}

// Plain walks of the queries the set answers through its own searches.
int plain_after(const RefSet& v, int from, int want)
{
    int missing = want;
    for (const Ref& r : v) {
        if (!(r.e > from)) {
            continue;
        }
        const int s = std::max(r.s, from);
        // A want of 0 is met by the first entry that ends after from: with 780-1020 next and from
        // 750, the result is 780, not 750.
        if (r.e - s >= missing) {
            return s + missing;
        }
        missing -= r.e - s;
    }
    return from;
}

// With 540-720 and 780-1020, to 960 and want 240, the last entry gives 180 and the other 60 lead
// back to 660.
int plain_before(const RefSet& v, int to, int want)
{
    int missing = want;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (!(it->s < to)) {
            continue;
        }
        const int e = std::min(it->e, to);
        if (e - it->s >= missing) {
            return e - missing;
        }
        missing -= e - it->s;
    }
    return to;
}

// Overlapping entries are counted separately and a negative id takes all. An entry that only
// touches the range adds 0.
int plain_range(const RefSet& v, int a, int b, int id)
{
    int total = 0;
    for (const Ref& r : v) {
        if ((id >= 0 && r.id != id) || a > r.e || b < r.s) {
            continue;
        }
        total += std::max(0, std::min(b, r.e) - std::max(a, r.s));
    }
    return total;
}

bool plain_match(const RefSet& v, int d)
{
    for (const Ref& r : v) {
        // Entries after the first later start are not looked at, so the order of the entries
        // matters here.
        if (r.s > d) {
            return false;
        }
        if (d >= r.s && d <= r.e) {
            return true;
        }
    }
    return false;
}

// Starts at the bisected position rather than at entry 0, so the answer follows that search as
// well as the entries. Touching the range is enough for a hit.
bool plain_has(const RefSet& v, int a, int b, int id)
{
    for (int i = ref_find(v, a, 0, true); i < static_cast<int>(v.size()); ++i) {
        if ((id < 0 || v[i].id == id) && !(a > v[i].e) && !(b < v[i].s)) {
            return true;
        }
    }
    return false;
}

class AllocateReferenceTest : public SetFixture
{
};

TEST_F(AllocateReferenceTest, StepByStepAgainstTheReference)
{
    // A fixed seed makes a failing round and step repeatable with the same build; how the
    // distribution maps the numbers is left to the standard library.
    std::mt19937 gen(424242);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int round = 0; round < 40; ++round) {
        // Large enough to span several blocks of the entry list.
        const int n = round < 10 ? uniform(1, 30) : uniform(300, 1500);
        // Cycles through 1, 2 and 3 ids: with one id all touching neighbours can join, with more
        // they often cannot.
        const int ids = 1 + round % 3;
        // One hour per slot on average, with slots of up to 90 minutes at random places, so
        // overlaps and gaps both occur.
        const int span = n * 60;
        OmDateSet free;
        for (int k = 0; k < n; ++k) {
            const int a = uniform(0, span);
            free.bulk_add(OmDateSlot(at(a), at(a + uniform(1, 90))), uniform(1, ids));
        }
        free.finish_bulk_add();
        // Copied once, after the bulk add is finished. From here both sides change only through
        // their own allocations, so a difference would carry into later steps.
        RefSet ref = ref_of(free);

        for (int step = 0; step < 60 && free.size() > 0; ++step) {
            const int want = uniform(0, 400);
            // 0 leaves both bounds open, 1 sets only from, 2 sets both and 3 sets only to. In mode
            // 2 from may be later than to, and bounds may lie up to 50 minutes outside the span.
            const int mode = uniform(0, 3);
            const int from = mode == 0 || mode == 3 ? kBlank : uniform(-50, span + 50);
            const int to = mode == 0 || mode == 1 ? kBlank : uniform(-50, span + 50);
            const bool backward = uniform(0, 1) == 1;

            OmDateSet used;
            RefSet ref_used;
            const OmDate dfrom = from == kBlank ? OmDate::C_Blank : at(from);
            const OmDate dto = to == kBlank ? OmDate::C_Blank : at(to);
            const OmDuration got = free.allocate(
                used, OmDuration(static_cast<std::int64_t>(want) * 60), dfrom, dto, backward);
            const int expect = ref_allocate(ref, ref_used, want, from, to, backward);
            ASSERT_EQ(got, OmDuration(static_cast<std::int64_t>(expect) * 60))
                << "round " << round << " step " << step;
            // Asserted, not just expected: once the two sets differ, later steps would compare
            // unrelated states.
            ASSERT_EQ(set_text(free), ref_text(ref)) << "free, round " << round << " step " << step;
            ASSERT_EQ(set_text(used), ref_text(ref_used))
                << "used, round " << round << " step " << step;

            const OmDateSet& cfree = free;
            const int d = uniform(-50, span + 50);
            const int len = uniform(0, 300);
            EXPECT_EQ(minutes(cfree.time_after(at(d), OmDuration(len * 60LL))),
                      plain_after(ref, d, len))
                << round << "/" << step;
            EXPECT_EQ(minutes(cfree.time_before(at(d), OmDuration(len * 60LL))),
                      plain_before(ref, d, len))
                << round << "/" << step;
            // Gives -1 to ids: -1 asks for all entries, and 0 is an id that no entry has.
            const int id = uniform(0, ids) - (uniform(0, 1) == 0 ? 1 : 0);
            EXPECT_EQ(cfree.query_range(OmDateSlot(at(d), at(d + len)), id),
                      OmDuration(plain_range(ref, d, d + len, id) * 60LL))
                << round << "/" << step;
            EXPECT_EQ(cfree.match(at(d)), plain_match(ref, d)) << round << "/" << step;
        }
    }
}

// Cutting, adding and moving sets in between allocations: the searches the
// set keeps for its queries must follow every change.
TEST_F(AllocateReferenceTest, QueriesFollowMixedChanges)
{
    std::mt19937 gen(777);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int round = 0; round < 6; ++round) {
        const int n = uniform(600, 1500);
        const int span = n * 60;
        OmDateSet set;
        for (int k = 0; k < n; ++k) {
            const int a = uniform(0, span);
            set.bulk_add(OmDateSlot(at(a), at(a + uniform(1, 90))), uniform(1, 3));
        }
        set.finish_bulk_add();
        for (int step = 0; step < 80; ++step) {
            // Picks subtracting a slot, adding a set, adding a slot, allocating or subtracting a
            // set.
            const int op = uniform(0, 4);
            const int a = uniform(0, span);
            if (op == 0) {
                set.subtract(OmDateSlot(at(a), at(a + uniform(0, 600))), uniform(-1, 3));
            } else if (op == 1) {
                OmDateSet more;
                for (int k = uniform(1, 40); k > 0; --k) {
                    const int b = uniform(0, span);
                    more.bulk_add(OmDateSlot(at(b), at(b + uniform(1, 500))), uniform(1, 3));
                }
                more.finish_bulk_add();
                // Both ways of adding a whole set are tried, as each changes the entries the
                // queries search.
                if (uniform(0, 1) == 0) {
                    set.add(more);
                } else {
                    set.add_return(more);
                }
            } else if (op == 2) {
                set.add(OmDateSlot(at(a), at(a + uniform(1, 2000))), uniform(1, 3));
            } else if (op == 3) {
                OmDateSet used;
                set.allocate(used, OmDuration(uniform(0, 600) * 60LL), at(a), OmDate::C_Blank,
                             false);
            } else {
                OmDateSet busy;
                for (int k = uniform(1, 60); k > 0; --k) {
                    const int b = uniform(0, span);
                    busy.bulk_add(OmDateSlot(at(b), at(b + uniform(1, 300))), uniform(-1, 3));
                }
                busy.finish_bulk_add();
                set.subtract(busy);
            }
            const OmDateSet& c = set;
            // Read anew from the set after each change, so this test checks that the queries match
            // the current entries, not that the change itself was right.
            const RefSet ref = ref_of(c);
            for (int q = 0; q < 5; ++q) {
                const int d = uniform(-50, span + 50);
                const int len = uniform(0, 300);
                const int id = uniform(-1, 3);
                ASSERT_EQ(minutes(c.time_after(at(d), OmDuration(len * 60LL))),
                          plain_after(ref, d, len))
                    << round << "/" << step << " op " << op;
                ASSERT_EQ(minutes(c.time_before(at(d), OmDuration(len * 60LL))),
                          plain_before(ref, d, len))
                    << round << "/" << step << " op " << op;
                ASSERT_EQ(c.query_range(OmDateSlot(at(d), at(d + len)), id),
                          OmDuration(plain_range(ref, d, d + len, id) * 60LL))
                    << round << "/" << step << " op " << op;
                ASSERT_EQ(c.match(at(d)), plain_match(ref, d)) << round << "/" << step;
                // plain_has begins with ref_find's bisection, so this also compares where the
                // search starts.
                ASSERT_EQ(c.has_range(OmDateSlot(at(d), at(d + len)), id),
                          plain_has(ref, d, d + len, id))
                    << round << "/" << step << " op " << op;
            }
        }
    }
}

} // namespace
