#include "omdateutils.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateslot.h"
#include "omduration.h"
#include "omlocale.h"

#include "LibCore/textstr/format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

namespace
{

std::int64_t floor_divide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

bool is_leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// floor_divide by a positive constant, which the compiler turns into a
// multiplication: the day count of a year is asked for at every date.
template <std::int64_t B> constexpr std::int64_t floor_divide_by(std::int64_t a)
{
    const std::int64_t q = a / B;
    return a % B != 0 && a < 0 ? q - 1 : q;
}

// Days from 1 January of year 0 to 1 January of the year (negative before).
constexpr std::int64_t days_from_year0(std::int64_t y)
{
    return 365 * y + floor_divide_by<4>(y + 3) - floor_divide_by<100>(y + 99) +
           floor_divide_by<400>(y + 399);
}

constexpr std::int64_t C_Days1970 = days_from_year0(1970);

// The answer of local_is_dst: -1 until asked.
std::atomic<int> g_isDST{-1};

// The clock and the cache of now(), guarded together so that every caller
// within one clock second and zone setting gets the same date.
struct NowState {
    std::mutex mutex;
    OmDateUtils::Clock clock;
    OmDate result;
    std::int64_t lastTime = 0;
    int lastZone = 0;
    bool valid = false;
    // Read without the lock, as a pass asks for the time many times per
    // entry: whether a clock is set, and a stamp moved whenever a date
    // worked out before may no longer hold.
    std::atomic<bool> hasClock{false};
    std::atomic<std::uint64_t> stamp{0};
};

// The last date this thread was given, for the stamp, second and zone it
// was worked out for.
struct ThreadNow {
    std::uint64_t stamp = 0;
    std::int64_t second = 0;
    int zone = 0;
    bool valid = false;
    OmDate result;
};
thread_local ThreadNow t_now;

// This thread's copy of the clock set, for the stamp it was taken at.
struct ThreadClock {
    std::uint64_t stamp = 0;
    bool valid = false;
    // While the copy runs: a clock that reads the clock again must not
    // have the copy replaced under it.
    bool calling = false;
    OmDateUtils::Clock clock;
};
thread_local ThreadClock t_clock;

NowState& now_state()
{
    static NowState state;
    return state;
}

std::int64_t system_microseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int OmDateUtils::days_in_month(int month, int year)
{
    if (month < 0 || month > 11) {
        year += static_cast<int>(floor_divide(month, 12));
        month = static_cast<int>(month - floor_divide(month, 12) * 12);
    }
    return is_leap(year) ? OmDate::C_DaysInMonthL[month] : OmDate::C_DaysInMonth[month];
}

void OmDateUtils::calc_yearday(int year, int month, int day, int& ryear, int& ryday)
{
    int rmonth = 0;
    int rday = 0;
    calc_yearday(year, month, day, ryear, ryday, rmonth, rday);
}

void OmDateUtils::calc_yearday(int year, int month, int day, int& ryear, int& ryday, int& rmonth,
                               int& rday)
{
    int y = year;
    int m = month;
    if (m > 11 || m < 0) {
        y += static_cast<int>(floor_divide(m, 12));
        m = static_cast<int>(m - floor_divide(m, 12) * 12);
    }
    int d = day;
    // Whole 400-year cycles first, so far-away days do not walk month by month.
    if (d >= 146097 || d <= -146097) {
        const int cycles = d / 146097;
        d -= cycles * 146097;
        y += cycles * 400;
    }
    // Every month has 28 days: a day before the 29th needs no lengths.
    if (d < 0 || d >= 28) {
        while (d < 0) {
            if (--m < 0) {
                m = 11;
                --y;
            }
            d += days_in_month(m, y);
        }
        for (int len = days_in_month(m, y); d >= len; len = days_in_month(m, y)) {
            d -= len;
            if (++m > 11) {
                m = 0;
                ++y;
            }
        }
    }
    const int yday = (is_leap(y) ? OmDate::C_DaysBeforeMonthL : OmDate::C_DaysBeforeMonth)[m] + d;
    ryear = y;
    ryday = yday;
    rmonth = m;
    rday = d;
}

void OmDateUtils::breakdown_yearday(int yday, int year, int& ryear, int& rmonth, int& rday)
{
    int n = yday;
    int y = year;
    if (n >= 146097 || n <= -146097) {
        const int cycles = n / 146097;
        n -= cycles * 146097;
        y += cycles * 400;
    }
    if (n < 0 || n >= 365) {
        while (n < 0) {
            --y;
            n += days_in_year(y);
        }
        for (int len = days_in_year(y); n >= len; len = days_in_year(y)) {
            n -= len;
            ++y;
        }
    }
    // No month is longer than 31 days, so the month is at least n / 31:
    // the walk starts there instead of at January.
    const int* before = is_leap(y) ? OmDate::C_DaysBeforeMonthL : OmDate::C_DaysBeforeMonth;
    int m = n / 31;
    while (m < 11 && n >= before[m + 1]) {
        ++m;
    }
    ryear = y;
    rmonth = m;
    rday = n - before[m];
}

std::int64_t OmDateUtils::days_before_year(int year)
{
    // Asked at every date's weekday, mostly for the same year.
    struct Last {
        int year = 1970;
        std::int64_t days = 0;
    };
    thread_local Last last;
    if (year != last.year) {
        last.year = year;
        last.days = days_from_year0(year) - C_Days1970;
    }
    return last.days;
}

int OmDateUtils::seconds_to_zone(std::int64_t seconds, bool dst, bool includes_dst)
{
    if (dst && includes_dst) {
        seconds -= 3600;
    }
    if (seconds < OmDate::C_ZoneMin || seconds > OmDate::C_ZoneMax) {
        return OmDate::C_GMT;
    }
    const int s = static_cast<int>(seconds);
    if (!dst) {
        return 2 * s;
    }
    return s >= 0 ? 2 * s + 1 : 2 * s - 1;
}

int OmDateUtils::set_dst_flag(int code, bool dst)
{
    const bool odd = (code % 2) != 0;
    if (dst) {
        if (!odd) {
            return code >= 0 ? code + 1 : code - 1;
        }
        return code;
    }
    if (odd) {
        return code > 0 ? code - 1 : code + 1;
    }
    return code;
}

bool OmDateUtils::zone_is_explicit(int code)
{
    // GMT+12 and GMT-12 with the daylight flag lie one past the bounds; the
    // first is the local zone of New Zealand's summer, and it must survive
    // being stored and read like any other zone.
    return code >= OmDate::C_ZoneMin - 1 && code <= OmDate::C_ZoneMax + 1;
}

namespace
{
// Bumped when the zone may have changed, so every thread's cache of daylight
// saving answers starts again.
std::atomic<long> g_dstGeneration{0};
} // namespace

bool OmDateUtils::date_is_dst(int day, int month, int year)
{
    // mktime re-reads the zone rules on every call when TZ is unset, which
    // made it the bulk of repeat generation; the answer for a day is cached.
    struct Cache {
        long generation = -1;
        std::unordered_map<long long, bool> answers;
    };
    thread_local Cache cache;
    const long generation = g_dstGeneration.load();
    if (cache.generation != generation || cache.answers.size() > 100000) {
        cache.answers.clear();
        cache.generation = generation;
    }
    // Only days inside their month have a key of their own; mktime folds
    // any others, which are asked without the cache.
    const bool cached = month >= 0 && month <= 11 && day >= 0 && day <= 30;
    const long long key = (static_cast<long long>(year) * 16 + month) * 64 + day;
    if (cached) {
        const auto hit = cache.answers.find(key);
        if (hit != cache.answers.end()) {
            return hit->second;
        }
    }
    std::tm tm{};
    tm.tm_year = (year <= 1900 ? 1970 : year) - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day + 1;
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    const bool dst = tm.tm_isdst > 0;
    if (cached) {
        cache.answers.emplace(key, dst);
    }
    return dst;
}

bool OmDateUtils::local_is_dst()
{
    int v = g_isDST.load();
    if (v < 0) {
        const std::time_t t = static_cast<std::time_t>(floor_divide(clock_microseconds(), 1000000));
        std::tm tm{};
        localtime_r(&t, &tm);
        v = tm.tm_isdst > 0 ? 1 : 0;
        g_isDST.store(v);
    }
    return v == 1;
}

namespace
{

// What the zone rules say about the hours around one calendar day: the flag
// and offset before and after the change that falls within them, if any.
struct ChangeDay {
    bool before = false;
    bool after = false;
    bool change = false;
    // Seconds from the day's midnight in GMT to the first second of the new
    // flag.
    std::int64_t at = 0;
    long offBefore = 0;
    long offAfter = 0;
};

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

ChangeDay compute_change_day(int year, int month, int day)
{
    // Every offset in use lies within 16 hours of GMT, so the instants of a
    // day's wall-clock times, and those of its GMT day, lie in this reach.
    constexpr std::int64_t C_Reach = 16 * 3600;
    // Years before the zone rules were kept follow those of 1970, as the
    // flag of a day does.
    int ry = 0;
    int rday = 0;
    OmDateUtils::calc_yearday(year <= 1900 ? 1970 : year, month, day, ry, rday);
    const std::int64_t midnight = (OmDateUtils::days_before_year(ry) + rday) * OmDate::C_DaySecs;
    std::int64_t lo = midnight - C_Reach;
    std::int64_t hi = midnight + OmDate::C_DaySecs + C_Reach;
    ChangeDay d;
    bool hi_dst = false;
    long hi_off = 0;
    probe(lo, d.before, d.offBefore);
    probe(hi, hi_dst, hi_off);
    d.after = d.before;
    d.offAfter = d.offBefore;
    if (hi_dst == d.before) {
        return d;
    }
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        bool dst = false;
        long off = 0;
        probe(mid, dst, off);
        (dst == d.before ? lo : hi) = mid;
    }
    bool dst = false;
    d.change = true;
    d.after = hi_dst;
    probe(lo, dst, d.offBefore);
    probe(hi, dst, d.offAfter);
    d.at = hi - midnight;
    return d;
}

// Asking the C library at each date made it the bulk of repeat generation;
// the answer for a day is cached per thread.
const ChangeDay& change_day(int year, int month, int day)
{
    struct Cache {
        long generation = -1;
        std::unordered_map<long long, ChangeDay> days;
        // The day asked last, asked again by most callers (a date and the
        // fields of its own day); entries of the map stay where they are
        // until it is cleared.
        long long lastKey = 0;
        const ChangeDay* last = nullptr;
    };
    thread_local Cache cache;
    const long generation = g_dstGeneration.load();
    if (cache.generation != generation || cache.days.size() > 100000) {
        cache.days.clear();
        cache.generation = generation;
        cache.last = nullptr;
    }
    const long long key = (static_cast<long long>(year) * 16 + month) * 64 + day;
    if (cache.last != nullptr && cache.lastKey == key) {
        return *cache.last;
    }
    auto hit = cache.days.find(key);
    if (hit == cache.days.end()) {
        hit = cache.days.emplace(key, compute_change_day(year, month, day)).first;
    }
    cache.lastKey = key;
    cache.last = &hit->second;
    return hit->second;
}

} // namespace

bool OmDateUtils::instant_is_dst(const OmDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    breakdown_yearday(date.get_day_of_year(), date.get_year(), year, month, day);
    return instant_is_dst(year, month, day, date.get_second_of_day());
}

bool OmDateUtils::instant_is_dst(int year, int month, int day, int second)
{
    const ChangeDay& d = change_day(year, month, day);
    if (!d.change) {
        return d.before;
    }
    return second < d.at ? d.before : d.after;
}

bool OmDateUtils::wall_is_dst(int year, int month, int day, int second, bool* twice)
{
    if (twice != nullptr) {
        *twice = false;
    }
    const ChangeDay& d = change_day(year, month, day);
    if (!d.change) {
        return d.before;
    }
    // The wall-clock time of the change on the old clock and on the new.
    const std::int64_t old_clock = d.at + d.offBefore;
    const std::int64_t new_clock = d.at + d.offAfter;
    if (second < std::min(old_clock, new_clock)) {
        return d.before;
    }
    if (second >= std::max(old_clock, new_clock)) {
        return d.after;
    }
    if (twice != nullptr) {
        *twice = new_clock < old_clock;
    }
    return d.before;
}

int OmDateUtils::zone_request(int code, int current)
{
    if (zone_is_explicit(code)) {
        return code;
    }
    int c = code;
    if (c == OmDate::C_OriginalTime) {
        c = current;
        if (zone_is_explicit(c)) {
            return c;
        }
    }
    if (c != OmDate::C_LocalTime) {
        // The default zone, or an unknown code. The locale's setting is
        // either local time or explicit; anything else falls back to local
        // time, so no stored value can make this recurse.
        c = omlocale()->get_timezone();
        if (zone_is_explicit(c)) {
            return c;
        }
    }
    return OmDate::C_LocalTime;
}

int OmDateUtils::expand_timezone(int code, const OmDate& date)
{
    const int c = zone_request(code, date.get_timezone());
    if (c != OmDate::C_LocalTime) {
        return c;
    }
    return set_dst_flag(omlocale()->get_local_timezone(), instant_is_dst(date));
}

bool OmDateUtils::date_is_local(const OmDate& date)
{
    const int zone = date.get_timezone();
    return zones_equivalent(zone, omlocale()->get_local_timezone()) &&
           zone_is_dst(zone) == instant_is_dst(date);
}

std::string OmDateUtils::zone_to_string(int code, int original)
{
    if (code == OmDate::C_LocalTime) {
        return OmLocale::C_LocalName;
    }
    if (code == OmDate::C_OriginalTime) {
        if (zone_is_explicit(original) || original == OmDate::C_LocalTime) {
            return "Keep (" + zone_to_string(original, OmDate::C_OriginalTime) + ")";
        }
        return "Keep";
    }
    if (code == OmDate::C_DefaultTime) {
        const int z = omlocale()->get_timezone();
        // The setting is never the default request itself; guard anyway.
        if (z == OmDate::C_DefaultTime) {
            return OmLocale::C_LocalName;
        }
        return zone_to_string(z, OmDate::C_OriginalTime);
    }
    const int s = zone_to_seconds(code, false);
    const int a = s < 0 ? -s : s;
    const int h = a / 3600;
    const int m = (a % 3600) / 60;
    const int r = a % 60;
    std::string text;
    if (s == 0) {
        text = "GMT";
    } else {
        const char sign = s > 0 ? '+' : '-';
        if (m == 0) {
            text = om_sprintf("GMT%c%02d", sign, h);
        } else if (r != 0) {
            text = om_sprintf("GMT%c%02d:%02d:%02d", sign, h, m, r);
        } else {
            text = om_sprintf("GMT%c%02d:%02d", sign, h, m);
        }
    }
    if (zone_is_dst(code)) {
        text += " DST";
    }
    return text;
}

OmDate OmDateUtils::ignore_zone(const OmDate& date)
{
    OmDate d(date);
    const int offset = zone_to_seconds(date.get_timezone(), true);
    d.set_timezone(0);
    d += OmDuration(offset);
    return d;
}

void OmDateUtils::set_clock(Clock clock)
{
    NowState& st = now_state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.clock = std::move(clock);
    st.valid = false;
    st.hasClock.store(static_cast<bool>(st.clock), std::memory_order_release);
    st.stamp.fetch_add(1, std::memory_order_acq_rel);
}

std::int64_t OmDateUtils::clock_microseconds()
{
    NowState& st = now_state();
    if (!st.hasClock.load(std::memory_order_acquire)) {
        return system_microseconds();
    }
    // Reached once: each naming of a thread variable that is set up at its
    // first use asks whether it is.
    ThreadClock& own = t_clock;
    if (own.calling) {
        Clock clock;
        {
            std::lock_guard<std::mutex> lock(st.mutex);
            clock = st.clock;
        }
        return clock ? clock() : system_microseconds();
    }
    if (!own.valid || own.stamp != st.stamp.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(st.mutex);
        own.clock = st.clock;
        own.stamp = st.stamp.load(std::memory_order_relaxed);
        own.valid = true;
    }
    if (!own.clock) {
        return system_microseconds();
    }
    // Called on the thread's own copy: a pass reads the clock some
    // hundred thousand times, and a copy for each reading was most of the
    // cost of one.
    struct Calling {
        explicit Calling(ThreadClock& c) : clock(c) { clock.calling = true; }
        ~Calling() { clock.calling = false; }
        ThreadClock& clock;
    } calling(own);
    return own.clock();
}

void OmDateUtils::reset_zone_cache()
{
    g_isDST.store(-1);
    g_dstGeneration.fetch_add(1);
    {
        NowState& st = now_state();
        std::lock_guard<std::mutex> lock(st.mutex);
        st.valid = false;
        st.stamp.fetch_add(1, std::memory_order_acq_rel);
    }
    if (OmLocale* locale = OmLocale::get_instance()) {
        locale->set_local_timezone(OmLocale::system_local_timezone());
    }
}

namespace
{

// now() for the clock second given. The date is built outside the lock: its
// zone resolution reads the locale, whose first creation reads the clock.
OmDate now_at(std::int64_t second)
{
    NowState& st = now_state();
    const int zone = omlocale()->get_timezone();
    const std::uint64_t stamp = st.stamp.load(std::memory_order_acquire);
    if (t_now.valid && t_now.stamp == stamp && t_now.second == second && t_now.zone == zone) {
        return t_now.result;
    }
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        if (st.valid && st.lastTime == second && st.lastZone == zone) {
            t_now = {stamp, second, zone, true, st.result};
            return st.result;
        }
    }
    OmDate d;
    d.set_time_t(second, OmDate::C_DefaultTime);
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.valid || st.lastTime != second || st.lastZone != zone) {
        st.result = d;
        st.lastTime = second;
        st.lastZone = zone;
        st.valid = true;
    }
    t_now = {stamp, second, zone, true, st.result};
    return st.result;
}

} // namespace

OmDate OmDateUtils::now()
{
    return now_at(floor_divide(clock_microseconds(), 1000000));
}

OmDate OmDateUtils::unow()
{
    // One reading of the clock for both parts, so the second and its
    // microseconds belong together.
    const std::int64_t us = clock_microseconds();
    const std::int64_t second = floor_divide(us, 1000000);
    OmDate d = now_at(second);
    d.set_micro(static_cast<int>(us - second * 1000000));
    return d;
}

OmDate OmDateUtils::blank_date()
{
    return OmDate(OmDate::E_InitBlank);
}

OmDate OmDateUtils::invalid_date()
{
    return OmDate(OmDate::E_InitInvalid);
}

OmDate OmDateUtils::zero_date()
{
    return OmDate(OmDate::E_InitZero);
}

OmDate OmDateUtils::read_date(const std::string& text, const OmRepeatConfig* config,
                              const OmDate* base)
{
    OmDate d;
    d.from_string(text, config, base);
    return d;
}

OmDuration OmDateUtils::read_duration(const std::string& text)
{
    OmDuration d;
    d.from_string(text, 0);
    return d;
}

namespace
{

// Breaks the date down in its own zone, lets the change act on the fields
// and converts back in the same zone. The microsecond stays as it was.
template <class Change> OmDate period(const OmDate& date, Change change)
{
    OmDateDetails dd(date, OmDate::C_OriginalTime);
    change(dd);
    return dd.get_date(OmDate::C_OriginalTime);
}

int week_offset(const OmDateDetails& dd)
{
    const int first = omlocale()->get_firstday();
    return ((dd.m_dayWeek + 7 - first) % 7 + 7) % 7;
}

} // namespace

OmDate OmDateUtils::round_hour(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) { d.m_minute = d.m_second = 0; });
}

OmDate OmDateUtils::round_minute(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) { d.m_second = 0; });
}

OmDate OmDateUtils::start_day(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) { d.m_hour = d.m_minute = d.m_second = 0; });
}

OmDate OmDateUtils::end_day(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_hour = 23;
        d.m_minute = d.m_second = 59;
    });
}

OmDate OmDateUtils::start_week(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_dayMonth -= week_offset(d);
        d.m_hour = d.m_minute = d.m_second = 0;
    });
}

OmDate OmDateUtils::end_week(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_dayMonth += 6 - week_offset(d);
        d.m_hour = 23;
        d.m_minute = d.m_second = 59;
    });
}

OmDate OmDateUtils::start_month(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_dayMonth = 0;
        d.m_hour = d.m_minute = d.m_second = 0;
    });
}

OmDate OmDateUtils::end_month(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_month += 1;
        d.m_dayMonth = -1;
        d.m_hour = 23;
        d.m_minute = d.m_second = 59;
    });
}

OmDate OmDateUtils::start_year(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_month = d.m_dayMonth = 0;
        d.m_hour = d.m_minute = d.m_second = 0;
    });
}

OmDate OmDateUtils::end_year(const OmDate& date)
{
    return period(date, [](OmDateDetails& d) {
        d.m_month = 11;
        d.m_dayMonth = 30;
        d.m_hour = 23;
        d.m_minute = d.m_second = 59;
    });
}

OmDateSlot OmDateUtils::day_slot(const OmDate& date)
{
    return OmDateSlot(start_day(date), end_day(date), true);
}

OmDateSlot OmDateUtils::week_slot(const OmDate& date)
{
    const OmDate start = start_week(date);
    const OmDate end = period(start, [](OmDateDetails& d) {
        d.m_dayMonth += 6;
        d.m_hour = 23;
        d.m_minute = d.m_second = 59;
    });
    return OmDateSlot(start, end, true);
}

OmDateSlot OmDateUtils::month_slot(const OmDate& date)
{
    return OmDateSlot(start_month(date), end_month(date), true);
}

OmDateSlot OmDateUtils::year_slot(const OmDate& date)
{
    return OmDateSlot(start_year(date), end_year(date), true);
}
