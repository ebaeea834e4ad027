#include "omlocalclock.h"
#include "omdate.h"
#include "omdateutils.h"

#include <atomic>
#include <ctime>
#include <unordered_map>

namespace
{

// Bumped when the zone may have changed, so every thread's cache starts again.
std::atomic<long> g_generation{0};

// What the rules say about the hours around one calendar day: the flag and
// offset before and after the change that falls within them, if any.
struct Day {
    bool before = false;
    bool after = false;
    bool change = false;
    // Seconds from the day's midnight in GMT to the change.
    std::int64_t at = 0;
    long offBefore = 0;
    long offAfter = 0;
};

// Every offset in use lies within 16 hours of GMT, so the instants of a
// day's wall-clock times, and the instants of its GMT day, lie in this reach.
constexpr std::int64_t C_Reach = 16 * 3600;

void probe(std::int64_t t, bool& dst, long& offset)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (localtime_r(&tt, &tm) == nullptr) {
        dst = false;
        offset = 0;
        return;
    }
    dst = tm.tm_isdst > 0;
    offset = tm.tm_gmtoff;
}

Day compute(int year, int month, int day)
{
    // Years before the zone rules were kept follow the rules of 1970, as the
    // daylight flag of a day does.
    const int y = year <= 1900 ? 1970 : year;
    int ry = 0;
    int rday = 0;
    OmDateUtils::calc_yearday(y, month, day, ry, rday);
    const std::int64_t midnight = (OmDateUtils::days_before_year(ry) + rday) * 86400;
    std::int64_t lo = midnight - C_Reach;
    std::int64_t hi = midnight + 86400 + C_Reach;
    Day d;
    bool hi_dst = false;
    long hi_off = 0;
    probe(lo, d.before, d.offBefore);
    probe(hi, hi_dst, hi_off);
    d.after = d.before;
    d.offAfter = d.offBefore;
    if (hi_dst == d.before) {
        return d;
    }
    // The first second of the new flag.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        bool dst = false;
        long off = 0;
        probe(mid, dst, off);
        if (dst == d.before) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    d.change = true;
    d.after = hi_dst;
    bool dst = false;
    probe(lo, dst, d.offBefore);
    probe(hi, dst, d.offAfter);
    d.at = hi - midnight;
    return d;
}

const Day& lookup(int year, int month, int day)
{
    struct Cache {
        long generation = -1;
        std::unordered_map<long long, Day> days;
    };
    thread_local Cache cache;
    const long generation = g_generation.load();
    if (cache.generation != generation || cache.days.size() > 100000) {
        cache.days.clear();
        cache.generation = generation;
    }
    const long long key = (static_cast<long long>(year) * 16 + month) * 64 + day;
    const auto hit = cache.days.find(key);
    if (hit != cache.days.end()) {
        return hit->second;
    }
    return cache.days.emplace(key, compute(year, month, day)).first->second;
}

} // namespace

bool OmLocalClock::dst_at(const OmDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    OmDateUtils::breakdown_yearday(date.get_day_of_year(), date.get_year(), year, month, day);
    const Day& d = lookup(year, month, day);
    if (!d.change) {
        return d.before;
    }
    return date.get_second_of_day() < d.at ? d.before : d.after;
}

bool OmLocalClock::dst_at_wall(int year, int month, int day, int second, E_Wall* where)
{
    if (where != nullptr) {
        *where = E_Plain;
    }
    const Day& d = lookup(year, month, day);
    if (!d.change) {
        return d.before;
    }
    // The wall-clock time of the change on the old clock and on the new.
    const std::int64_t old_clock = d.at + d.offBefore;
    const std::int64_t new_clock = d.at + d.offAfter;
    const std::int64_t first = old_clock < new_clock ? old_clock : new_clock;
    const std::int64_t last = old_clock < new_clock ? new_clock : old_clock;
    if (second < first) {
        return d.before;
    }
    if (second >= last) {
        return d.after;
    }
    if (where != nullptr) {
        *where = new_clock > old_clock ? E_Gap : E_Overlap;
    }
    return d.before;
}

bool OmLocalClock::has_gap(int year, int month, int day)
{
    const Day& d = lookup(year, month, day);
    return d.change && d.offAfter > d.offBefore && d.at + d.offBefore < 86400 &&
           d.at + d.offAfter > 0;
}

void OmLocalClock::reset()
{
    g_generation.fetch_add(1);
}
