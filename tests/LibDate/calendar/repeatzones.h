// Repeat rules in the computer's local time, checked against the C
// library's own zone rules rather than the date layer: what a wall clock in
// the zone shows at an instant, and the instant a wall-clock time names.
#pragma once

#include "repeatfixture.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace repeatzones
{

// The wall clock of the computer's zone at an instant, "%Y-%m-%d %H:%M".
inline std::string real_wall(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min);
    return buf;
}

inline std::string real_wall(const OmDate& date)
{
    return real_wall(date.get_time_t());
}

inline long offset_at(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm.tm_gmtoff;
}

// The instant of a local wall-clock time (months and days from 1). A time
// the clocks skip is read with the offset in force before the change (02:30
// on a spring-forward day is 03:30 of the new time); a time the clocks show
// twice is its first showing.
inline std::int64_t real_instant(int y, int mo, int d, int h, int mi, int s = 0)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    const std::int64_t as_utc = static_cast<std::int64_t>(timegm(&tm));
    // The offsets in force a day either side bound every offset near it.
    const long a = offset_at(as_utc - 86400);
    const long b = offset_at(as_utc + 86400);
    bool found = false;
    std::int64_t best = 0;
    for (const long o : {a, b}) {
        const std::int64_t t = as_utc - o;
        if (offset_at(t) == o && (!found || t < best)) {
            best = t;
            found = true;
        }
    }
    if (found) {
        return best;
    }
    // In the gap: the offset before the change is the one of the day before.
    return as_utc - a;
}

// The computer's zone for the scope of a test, the locale's local zone and
// first day of the week following it; both are put back afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const char* tz)
        : m_tz(new omdatetest::TzScope(tz)), m_firstDay(omlocale()->get_firstday())
    {
        omlocale()->set_firstday(1);
    }
    ~ZoneScope()
    {
        omlocale()->set_firstday(m_firstDay);
        m_tz.reset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::unique_ptr<omdatetest::TzScope> m_tz;
    int m_firstDay;
};

// A wall-clock time in the computer's zone, through the date layer.
inline OmDate local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return OmDate(y, mo - 1, d - 1, h, mi, 0, 0, OmDate::C_LocalTime);
}

} // namespace repeatzones
