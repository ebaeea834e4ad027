// The position searches of large sets, many blocks of entries, against the
// plain bisection over the entries as they stand, after every kind of change:
// allocation, insertion with merges, erasing, cutting, cleanup, block splits,
// bulk adds, merged sets, copies and entries edited in place by their owner.
// Before each change the set is searched enough to build its search tree,
// so the searches after it find out whether the change dropped the tree.
#include "datesettestutil.h"

#include <algorithm>
#include <random>
#include <sstream>

using namespace omsettest;

namespace
{

// The search as written out: the hint, the end of the set, then the
// bisection (or the walk) over the entries.
int plain_position(const OmDateSet& set, const OmDate& d, int i, bool bisect, bool backward)
{
    const int n = set.size();
    if (n == 0) {
        return 0;
    }
    i = std::max(0, std::min(i, n - 1));
    const OmDateSlot& hint = set[i].m_date;
    if (!(d > (backward ? hint.m_start : hint.m_end))) {
        return i;
    }
    if (d >= set[n - 1].m_date.m_end) {
        return n;
    }
    if (!bisect) {
        for (int k = i + 1; k < n; ++k) {
            if (!(set[k].m_date.m_end < d)) {
                return k;
            }
        }
        return i;
    }
    int lo = i + 1;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!(d > set[mid].m_date.m_end)) {
            hi = mid - 1;
            const OmDateSlot& before = set[mid - 1].m_date;
            if (backward ? d >= before.m_end : d > before.m_start) {
                return mid;
            }
        } else {
            lo = mid + 1;
        }
    }
    return i + 1;
}

struct PositionGen {
    std::mt19937 g;
    explicit PositionGen(unsigned seed) : g(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    bool coin(int percent = 50) { return in(0, 99) < percent; }
};

const int C_PositionDays = 400;
const int C_PositionSpan = C_PositionDays * 1440;

// Working time 09:00-12:00 and 13:00-17:00 a day; now and then a second id
// whose slots overlap the first, so the ends may stop ascending.
OmDateSet working_time(PositionGen& gen)
{
    OmDateSet set;
    const bool second_id = gen.coin(30);
    for (int day = 0; day < C_PositionDays; ++day) {
        const int base = day * 1440;
        set.bulk_add(OmDateSlot(at(base + 540), at(base + 720)), 1);
        set.bulk_add(OmDateSlot(at(base + 780), at(base + 1020)), 1);
        if (second_id && gen.coin(5)) {
            set.bulk_add(OmDateSlot(at(base + gen.in(500, 900)), at(base + gen.in(900, 1400))), 2);
        }
    }
    set.finish_bulk_add();
    return set;
}

// A date to search for: anywhere, on or next to an entry's start or end,
// where the tests of the bisection change their answers, or near a date the
// last change worked on, where entries have just moved.
OmDate probe(PositionGen& gen, const OmDateSet& set, const std::vector<OmDate>& recent)
{
    if (gen.coin(2)) {
        return gen.coin() ? OmDate::C_Blank : OmDate::C_Invalid;
    }
    if (!recent.empty() && gen.coin(40)) {
        const OmDate& near = recent[static_cast<std::size_t>(gen.in(0, int(recent.size()) - 1))];
        return near + OmDuration((gen.coin() ? gen.in(-1, 1) : gen.in(-600, 600)) * 60LL);
    }
    if (set.size() == 0 || gen.coin(30)) {
        return at(gen.in(-100, C_PositionSpan + 100));
    }
    // Near an edge too, where allocations and edits have just moved one.
    const OmDateSlot& s = set[gen.in(0, set.size() - 1)].m_date;
    const OmDate& edge = gen.coin() ? s.m_start : s.m_end;
    return edge + OmDuration((gen.coin() ? gen.in(-1, 1) : gen.in(-600, 600)) * 60LL);
}

void expect_positions(PositionGen& gen, const OmDateSet& set, const std::vector<OmDate>& recent,
                      const std::string& step)
{
    for (int q = 0; q < 60; ++q) {
        const OmDate d = probe(gen, set, recent);
        // The walks that start from the first entry not ending before a date.
        if (q % 4 == 0) {
            const OmDuration want(gen.in(0, 900) * 60LL);
            ASSERT_EQ(set.time_after(d, want), plain_after(set, d, want)) << step << " after " << d;
            ASSERT_EQ(set.time_before(d, want), plain_before(set, d, want))
                << step << " before " << d;
            ASSERT_EQ(set.match(d), plain_match(set, d)) << step << " match " << d;
            const OmDateSlot range(d, d + want);
            ASSERT_EQ(set.query_range(range, -1), plain_query(set, range, -1))
                << step << " range " << d;
        }
        const int hint = gen.coin(60) ? 0 : gen.in(-1, set.size() + 1);
        const bool bisect = gen.coin(80);
        ASSERT_EQ(set.safe_find(d, hint, bisect), plain_position(set, d, hint, bisect, false))
            << step << " find " << d << " from " << hint << " bisect " << bisect;
        ASSERT_EQ(set.safe_rfind(d, hint, bisect), plain_position(set, d, hint, bisect, true))
            << step << " rfind " << d << " from " << hint << " bisect " << bisect;
    }
}

// Enough accumulation queries (two searches each) for the set to build its
// search tree (one search per 8 entries); some are checked too.
void search_often(PositionGen& gen, const OmDateSet& set, const std::string& step)
{
    for (int q = set.size() / 8 + 20; q > 0; --q) {
        const OmDate d = at(gen.in(-100, C_PositionSpan + 100));
        const OmDuration want(gen.in(0, 900) * 60LL);
        const OmDate after = set.time_after(d, want);
        const OmDate before = set.time_before(d, want);
        if (q % 32 == 0) {
            ASSERT_EQ(after, plain_after(set, d, want)) << step << " after " << d;
            ASSERT_EQ(before, plain_before(set, d, want)) << step << " before " << d;
        }
    }
}

class DateSetPositions : public SetFixture
{
};

TEST_F(DateSetPositions, SearchesAgreeWithThePlainBisectionAfterEveryChange)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        PositionGen gen(seed);
        OmDateSet set = working_time(gen);
        std::vector<OmDate> recent;
        expect_positions(gen, set, recent, "built");
        for (int step = 0; step < 120; ++step) {
            recent.clear();
            std::ostringstream what;
            what << "seed " << seed << " step " << step << " size " << set.size() << ": ";
            search_often(gen, set, what.str() + "before the change");
            if (HasFatalFailure()) {
                return;
            }
            const int kind = gen.in(0, 13);
            switch (kind) {
            case 0:
            case 1: {
                // Requests as the planner makes them, now and then into a
                // used set that already holds time.
                OmDateSet used;
                if (gen.coin(20)) {
                    used.add(OmDateSlot(at(0), at(10)), 1);
                }
                const OmDate d = at(gen.in(0, C_PositionSpan));
                const OmDuration want(gen.in(1, 600) * 60LL);
                recent = {d, d + want, d - want};
                if (gen.coin()) {
                    set.allocate(used, want, d, OmDate::C_Blank, false);
                } else {
                    set.allocate(used, want, d - OmDuration(gen.in(0, 5) * 86400LL), d, true);
                }
                // Where the pieces were cut, entries now start or end.
                for (int k = 0; k < used.size(); ++k) {
                    recent.push_back(used[k].m_date.m_start);
                    recent.push_back(used[k].m_date.m_end);
                }
                what << "allocate";
                break;
            }
            case 2: {
                // Id 2 does not merge with the working time: a long slot of
                // it may end after the entry that follows.
                const int a = gen.in(0, C_PositionSpan);
                const int b = a + gen.in(0, 600);
                recent = {at(a), at(b)};
                OmDateSlot slot(at(a), at(b));
                if (set.size() > 0 && gen.coin(25)) {
                    // Past the end or touching it, as sets are built from
                    // slots in order.
                    const OmDate from = set.end() + OmDuration(gen.in(0, 3) * 60LL);
                    slot = OmDateSlot(from, from + OmDuration((b - a) * 60LL));
                    recent = {slot.m_start, slot.m_end};
                }
                const int id = gen.in(1, 2);
                const int hint = gen.in(-1, set.size());
                const bool bisect = gen.coin(80);
                if (!(gen.coin() && (set.append_after(slot, id) || set.prepend_before(slot, id)))) {
                    set.safe_add(slot, id, hint, bisect);
                }
                what << "safe_add";
                break;
            }
            case 3:
                set.erase(gen.in(0, std::max(0, set.size() - 1)));
                what << "erase";
                break;
            case 4:
                if (set.size() > 0) {
                    // The owner moves an entry's end, mostly within its
                    // neighbours; a query may learn the order again before
                    // the searches run.
                    OmDateSetEntry& e = set[gen.in(0, set.size() - 1)];
                    recent = {e.m_date.m_end};
                    e.m_date.m_end = e.m_date.m_end + OmDuration(gen.in(-200, 200) * 60LL);
                    if (gen.coin()) {
                        set.time_after(at(gen.in(0, C_PositionSpan)), hours(1));
                    }
                }
                what << "edit";
                break;
            case 5: {
                const int a = gen.in(0, C_PositionSpan);
                recent = {at(a)};
                set.subtract(OmDateSlot(at(a), at(a + gen.in(1, 3000))), gen.coin(30) ? -1 : 1);
                what << "subtract";
                break;
            }
            case 6: {
                // Enough short slots in one evening to split the block that
                // holds it.
                const int evening = gen.in(0, C_PositionDays - 1) * 1440 + 1021;
                recent = {at(evening), at(evening + 600)};
                for (int k = gen.in(250, 400); k > 0; --k) {
                    set.safe_add(OmDateSlot(at(evening + 2 * k), at(evening + 2 * k + 1)), 1, 0,
                                 true);
                }
                what << "burst";
                break;
            }
            case 7:
                set.cleanup(gen.coin());
                what << "cleanup";
                break;
            case 8: {
                OmDateSet other;
                for (int k = gen.in(1, 4); k > 0; --k) {
                    const int a = gen.in(0, C_PositionSpan);
                    other.add(OmDateSlot(at(a), at(a + gen.in(1, 200))), 1);
                }
                if (set.size() > 0 && gen.coin()) {
                    // Time given back from where an entry ends, as a planner
                    // returns the time it took from there: joined to that
                    // entry when of its id, put in before it when not.
                    const OmDate& end = set[gen.in(0, set.size() - 1)].m_date.m_end;
                    recent = {end};
                    other.add(OmDateSlot(end, end + OmDuration(gen.in(1, 200) * 60LL)),
                              gen.coin(80) ? 1 : 2);
                }
                set.add_return(other);
                what << "add_return";
                break;
            }
            case 9: {
                // More working time queued and merged in at once.
                const int day = gen.in(0, C_PositionDays - 1) * 1440;
                recent = {at(day + 400), at(day + 1100)};
                for (int k = gen.in(1, 40); k > 0; --k) {
                    const int a = day + gen.in(400, 1100);
                    set.bulk_add(OmDateSlot(at(a), at(a + gen.in(1, 120))), gen.in(1, 2));
                }
                set.finish_bulk_add();
                what << "bulk add";
                break;
            }
            case 10: {
                OmDateSet other;
                const int a = gen.in(0, C_PositionSpan);
                recent = {at(a)};
                other.add(OmDateSlot(at(a), at(a + gen.in(1, 300))), 1);
                other.add(OmDateSlot(at(a + 400), at(a + gen.in(401, 900))), 2);
                set.add(other);
                what << "add set";
                break;
            }
            case 12: {
                // Assigned a copy of itself, or of a set made to look the
                // same, in place of entries that were searched.
                if (gen.coin()) {
                    const OmDateSet copy(set);
                    set = copy;
                } else {
                    OmDateSet other;
                    other.add(set);
                    set = other;
                }
                what << "assign";
                break;
            }
            case 11: {
                const int a = gen.in(0, C_PositionSpan);
                recent = {at(a)};
                set.add(OmDateSlot(at(a), at(a + gen.in(1, 300))), 1);
                what << "add";
                break;
            }
            default: {
                // The first entries taken away one by one, as a planner
                // that uses up the free time from the start.
                if (set.size() > 0) {
                    recent = {set[0].m_date.m_end};
                }
                for (int k = gen.in(1, 300); k > 0 && set.size() > 0; --k) {
                    set.erase(0);
                }
                what << "erase front";
                break;
            }
            }
            if (gen.coin(10)) {
                // A copy searches as the set it was made from.
                const OmDateSet copy(set);
                set = copy;
                what << " copied";
            }
            expect_positions(gen, set, recent, what.str());
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Time taken from the end of an entry, backward from a date in the evening
// after it, moves that entry's end and nothing else: the searches must see
// the new end although no entry came or went.
TEST_F(DateSetPositions, AnEndMovedByAllocationIsSeenBySearches)
{
    PositionGen gen(11);
    OmDateSet set;
    for (int day = 0; day < C_PositionDays; ++day) {
        set.bulk_add(OmDateSlot(at(day * 1440 + 540), at(day * 1440 + 720)), 1);
        set.bulk_add(OmDateSlot(at(day * 1440 + 780), at(day * 1440 + 1020)), 1);
    }
    set.finish_bulk_add();
    for (int day = 3; day < C_PositionDays; day += 37) {
        const std::string step = "day " + std::to_string(day);
        search_often(gen, set, step);
        OmDateSet used;
        const OmDate evening = at(day * 1440 + 1200);
        set.allocate(used, hours(1), evening - OmDuration(86400), evening, true);
        ASSERT_EQ(used.size(), 1) << step;
        const int cut = minutes(used[0].m_date.m_start);
        for (int m = cut - 2; m <= cut + 62; ++m) {
            for (const int hint : {0, set.size() / 2}) {
                ASSERT_EQ(set.safe_find(at(m), hint, true),
                          plain_position(set, at(m), hint, true, false))
                    << step << " find " << m << " from " << hint;
                ASSERT_EQ(set.safe_rfind(at(m), hint, true),
                          plain_position(set, at(m), hint, true, true))
                    << step << " rfind " << m << " from " << hint;
            }
            ASSERT_EQ(set.match(at(m)), plain_match(set, at(m))) << step << " match " << m;
        }
    }
}

// Slots whose dates carry zones east and west of Greenwich and microseconds,
// some across the end of a year (2024 is a leap year), some years long:
// the accumulation walks give the plain walks' dates, zones included,
// before and after the set has been searched often enough to use copies.
TEST_F(DateSetPositions, AccumulationOverZonesAndYearEndsAgreesWithThePlainWalk)
{
    PositionGen gen(21);
    const int zones[] = {0, 3600, -18000, 19800, -36000, 45900};
    auto zone = [&] { return zones[gen.in(0, 5)]; };
    // Seconds after 2023-12-25 00:00 UTC, in a zone.
    auto date = [&](std::int64_t seconds, int micro) {
        const OmDate base(2023, 358, 0, 0, 0);
        return base + OmDuration(seconds / 86400, seconds % 86400, micro);
    };
    auto zoned = [&](std::int64_t seconds, int micro) {
        const OmDate d = date(seconds, micro);
        return OmDate(d.get_year(), d.get_day_of_year(), d.get_second_of_day(), d.get_microsecond(),
                      zone());
    };
    OmDateSet set;
    std::int64_t t = 0;
    for (int k = 0; k < 700; ++k) {
        const std::int64_t length = gen.coin(5) ? gen.in(1, 400) * 86400LL : gen.in(1, 3000) * 60LL;
        const int micro = gen.in(0, 999999);
        set.bulk_add(OmDateSlot(zoned(t, micro), zoned(t + length, gen.in(0, 999999))), k % 3);
        t += length + gen.in(0, 2000) * 60LL;
    }
    set.finish_bulk_add();
    ASSERT_GT(set.size(), 600);
    // Read through a const set: handing out an entry to change would make
    // the set forget its copies.
    const OmDateSet& read = set;
    const std::int64_t span = t;
    for (int q = 0; q < 4000; ++q) {
        OmDate d;
        if (gen.coin(30)) {
            // On an entry's edge, or a microsecond off it.
            const OmDateSlot& s = read[gen.in(0, set.size() - 1)].m_date;
            d = (gen.coin() ? s.m_start : s.m_end) + OmDuration(0, 0, gen.in(-1, 1));
            d = OmDate(d.get_year(), d.get_day_of_year(), d.get_second_of_day(),
                       d.get_microsecond(), zone());
        } else {
            d = zoned(gen.in(-5000, static_cast<int>(span / 60) + 5000) * 60LL, gen.in(0, 999999));
        }
        const OmDuration want = gen.coin(10)
                                    ? OmDuration(gen.in(0, 500) * 86400LL)
                                    : OmDuration(0, gen.in(0, 5000) * 60LL, gen.in(0, 999999));
        ASSERT_EQ(set.time_after(d, want), plain_after(set, d, want))
            << q << " after " << d << " by " << want.get_as_seconds();
        ASSERT_EQ(set.time_before(d, want), plain_before(set, d, want))
            << q << " before " << d << " by " << want.get_as_seconds();
        ASSERT_EQ(set.match(d), plain_match(set, d)) << q << " match " << d;
    }
    // From exactly an entry's start or end, in another zone than the
    // entry's date: the result keeps the zone of the date it counts from.
    auto other_zone = [&](const OmDate& d) {
        const int z = d.get_timezone() == 3600 ? -18000 : 3600;
        return OmDate(d.get_year(), d.get_day_of_year(), d.get_second_of_day(), d.get_microsecond(),
                      z);
    };
    for (int j = 0; j < set.size(); j += 3) {
        const OmDateSlot& s = read[j].m_date;
        for (const OmDuration& want : {OmDuration(), OmDuration(1)}) {
            for (const OmDate& d : {other_zone(s.m_start), other_zone(s.m_end)}) {
                ASSERT_EQ(set.time_after(d, want), plain_after(set, d, want))
                    << j << " after " << d << " by " << want.get_as_seconds();
                ASSERT_EQ(set.time_before(d, want), plain_before(set, d, want))
                    << j << " before " << d << " by " << want.get_as_seconds();
            }
        }
    }
}

// Sets whose starts no longer ascend, of one block and of several: a slot of
// another id put in over an entry, and an entry moved in place by its owner.
TEST_F(DateSetPositions, SetsOutOfOrderAgreeWithThePlainBisection)
{
    PositionGen gen(91);
    for (const int n : {2, 5, 40, 300, 520, 1400}) {
        OmDateSet set;
        for (int k = 0; k < n; ++k) {
            set.bulk_add(OmDateSlot(at(100 * k), at(100 * k + gen.in(10, 90))), gen.in(0, 2));
        }
        set.finish_bulk_add();
        const int over = gen.in(0, n - 1) * 100;
        set.safe_add(OmDateSlot(at(over + 5), at(over + 400)), 7, 0, true);
        set[gen.in(0, set.size() - 1)].m_date = OmDateSlot(at(-50), at(100 * n + 50));
        const OmDateSet& seen = set;
        bool ascending = true;
        for (int k = 1; k < seen.size(); ++k) {
            ascending = ascending && !(seen[k].m_date.m_start < seen[k - 1].m_date.m_start);
        }
        ASSERT_FALSE(ascending) << n;
        for (int q = 0; q < 2000; ++q) {
            const OmDate d = gen.coin(2) ? OmDate::C_Blank : at(gen.in(-100, 100 * n + 100));
            const int hint = gen.coin() ? 0 : gen.in(-1, seen.size());
            const bool bisect = gen.coin(80);
            ASSERT_EQ(seen.safe_find(d, hint, bisect), plain_position(seen, d, hint, bisect, false))
                << n << " find " << d << " from " << hint;
            ASSERT_EQ(seen.safe_rfind(d, hint, bisect), plain_position(seen, d, hint, bisect, true))
                << n << " rfind " << d << " from " << hint;
        }
    }
}

// Many ids whose slots overlap, each reaching past the next few starts:
// starts and ends still ascend, but a date lies inside many entries at once.
TEST_F(DateSetPositions, OverlappingIdsAgreeWithThePlainBisection)
{
    PositionGen gen(77);
    OmDateSet set;
    for (int k = 0; k < 1500; ++k) {
        set.bulk_add(OmDateSlot(at(10 * k), at(10 * k + gen.in(0, 9) + 300)), k % 50);
    }
    set.finish_bulk_add();
    for (int round = 0; round < 3; ++round) {
        for (int q = 0; q < 3000; ++q) {
            const OmDate d = at(gen.in(-20, 15400));
            const int hint = gen.coin() ? 0 : gen.in(0, set.size());
            ASSERT_EQ(set.safe_find(d, hint, true), plain_position(set, d, hint, true, false))
                << round << " find " << d << " from " << hint;
            ASSERT_EQ(set.safe_rfind(d, hint, true), plain_position(set, d, hint, true, true))
                << round << " rfind " << d << " from " << hint;
        }
        // Longer slots of the same kind inserted in place keep the order.
        for (int k = 0; k < 200; ++k) {
            const int a = gen.in(0, 1499) * 10 + 5;
            const int p = set.safe_find(at(a), 0, true);
            const int end_before = p > 0 ? minutes(set[p - 1].m_date.m_end) : 0;
            const int end_after = p < set.size() ? minutes(set[p].m_date.m_end) : end_before;
            if (end_before <= end_after) {
                set.safe_add(OmDateSlot(at(a), at(gen.in(end_before, end_after))), 100 + k, 0,
                             true);
            }
        }
    }
}

} // namespace
