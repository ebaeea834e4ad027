// Helpers of the date-set tests: dates as minutes after a fixed base, slot
// and set texts that read well in failures, and a fixture with a plain
// locale and a fixed clock.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/dateset/omdateset.h"

#include <string>
#include <vector>

namespace omsettest
{

// Monday 4 March 2024 00:00 UTC.
inline OmDate base()
{
    // Month and day both count from zero here, so 2 and 3 stand for March and the 4th.
    return OmDate(2024, 2, 3, 0, 0, 0, 0, 0);
}

// Minutes after the base.
inline OmDate at(int minutes)
{
    return base() + OmDuration(static_cast<std::int64_t>(minutes) * 60);
}

// Hours of the base day, 9.5 being 09:30.
inline OmDate h(double hours)
{
    // The cast truncates, so adding 0.5 rounds to the nearest minute for hours from zero up: 9.5
    // gives 570.5 and then 570.
    return at(static_cast<int>(hours * 60 + 0.5));
}

inline OmDateSlot hs(double a, double b)
{
    return OmDateSlot(h(a), h(b));
}

inline int minutes(const OmDate& d)
{
    // Seconds are dropped, so the result is exact only for whole-minute dates; a date before the
    // base gives a negative number.
    return static_cast<int>((d - base()).get_as_seconds() / 60);
}

inline OmDuration hours(double n)
{
    return OmDuration(static_cast<std::int64_t>(n * 3600 + 0.5));
}

// "9:00-12:00#1 13:00-17:00#1", times as hours:minutes after the base day.
inline std::string text(const OmDateSet& set)
{
    std::string s;
    for (int i = 0; i < set.size(); ++i) {
        auto hm = [](const OmDate& d) {
            const int m = minutes(d);
            // Hours do not wrap at midnight: 01:00 on the second day reads 25:00.
            return std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
        };
        if (!s.empty()) {
            s += ' ';
        }
        s += hm(set[i].m_date.m_start) + "-" + hm(set[i].m_date.m_end) + "#" +
             std::to_string(set[i].m_id);
    }
    return s;
}

inline OmDateSet make(const std::vector<std::pair<OmDateSlot, int>>& entries, bool bulk = true)
{
    OmDateSet set;
    for (const auto& e : entries) {
        if (bulk) {
            set.bulk_add(e.first, e.second);
        } else {
            set.add(e.first, e.second);
        }
    }
    // Needed on the bulk path after the last entry and before the set is read; the other path runs
    // it too.
    set.finish_bulk_add();
    return set;
}

// The queries as literal walks over the entries as they stand.
inline bool meets(const OmDateSlot& range, const OmDateSlot& e)
{
    // Both ends are inclusive: 9-10 and 10-11 meet, though they share no time.
    return !(range.m_start > e.m_end) && !(range.m_end < e.m_start);
}

// A negative id takes every entry, and an invalid range counts whole entries. Overlapping entries
// each add their own share, so the total can exceed the length of the range.
inline OmDuration plain_query(const OmDateSet& set, const OmDateSlot& range, int id)
{
    OmDuration total;
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSetEntry& e = set[i];
        if (id >= 0 && e.m_id != id) {
            continue;
        }
        if (!range.is_ok()) {
            total += e.m_date.m_end - e.m_date.m_start;
            continue;
        }
        OmDateSlot r;
        if (meets(range, e.m_date) && OmDateSlot::intersection(range, e.m_date, r)) {
            total += r.m_end - r.m_start;
        }
    }
    return total;
}

inline bool plain_match(const OmDateSet& set, const OmDate& d)
{
    for (int i = 0; i < set.size(); ++i) {
        if (set[i].m_date.m_start > d) {
            // The walk gives up at the first later start, so the answer depends on the entry
            // order.
            return false;
        }
        if (set[i].m_date.within(d)) {
            return true;
        }
    }
    return false;
}

// With 9-12 and 13-17, 4 hours leave 1 after the first entry and give 14:00, while exactly 3 hours
// stop at 12:00. Too little time gives the last end, and an empty set gives a default date.
inline OmDate plain_after(const OmDateSet& set, const OmDuration& duration)
{
    OmDate result;
    OmDuration got;
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSlot& s = set[i].m_date;
        const OmDuration missing = duration - got;
        if (missing > s.m_end - s.m_start) {
            got += s.m_end - s.m_start;
            result = s.m_end;
        } else {
            return s.m_start + missing;
        }
    }
    return result;
}

// Only time after from counts, and from itself comes back when the set holds too little.
inline OmDate plain_after(const OmDateSet& set, const OmDate& from, OmDuration missing)
{
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSlot& s = set[i].m_date;
        if (!(s.m_end > from)) {
            continue;
        }
        const OmDate a = s.m_start > from ? s.m_start : from;
        if (s.m_end - a >= missing) {
            return a + missing;
        }
        missing -= s.m_end - a;
    }
    return from;
}

// Mirror of the forward walk: it starts at the last entry, clips at to and returns to when time
// runs short.
inline OmDate plain_before(const OmDateSet& set, const OmDate& to, OmDuration missing)
{
    for (int i = set.size() - 1; i >= 0; --i) {
        const OmDateSlot& s = set[i].m_date;
        if (!(s.m_start < to)) {
            continue;
        }
        const OmDate e = s.m_end < to ? s.m_end : to;
        if (e - s.m_start >= missing) {
            return e - missing;
        }
        missing -= e - s.m_start;
    }
    return to;
}

class SetFixture : public omdatetest::DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        // The clock stands at the base, so the current time is the zero point of all the helpers.
        freeze(base().get_time_t());
    }
};

} // namespace omsettest
