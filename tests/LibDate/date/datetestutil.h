// Shared helpers of the date tests: readable output of date values, a
// fixture that puts the locale, the clock and the zone back after each test,
// and texts mangled by a seeded generator.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "common/omprintdates.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace omdatetest
{

inline std::string write(const OmDate& d)
{
    std::ostringstream s;
    s << d;
    return s.str();
}

inline std::string write(const OmDuration& d)
{
    std::ostringstream s;
    s << d;
    return s.str();
}

// Seconds since 1970 of a UTC wall-clock time (month and day from 1).
inline std::int64_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    OmDate date(y, mo - 1, d - 1, h, mi, s, 0, 0);
    return date.get_time_t();
}

// Seconds since 1970 of a UTC time (month and day from 1), worked out from
// the calendar alone, not by the date classes: an oracle for them.
inline std::int64_t calendar_utc(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0)
{
    // Days from 1970-01-01 (days-from-civil, Gregorian calendar).
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The same instant in the user's default zone, the zone of dates read from
// free text or taken from now.
inline OmDate in_default_zone(OmDate date)
{
    date.set_timezone(OmDate::C_DefaultTime);
    return date;
}

// A golden text made at a fixed clock in UTC, as a run in another zone
// writes it: the stamps of that moment (seconds since 1970) carry the
// user's zone.
inline std::string stamped_in_user_zone(std::string text, std::int64_t seconds)
{
    OmDate gmt;
    gmt.set_time_t(seconds, OmDate::C_GMT);
    const std::string from = write(gmt);
    const std::string to = write(in_default_zone(gmt));
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The clock (microseconds since 1970) at a wall-clock time of the zone in
// force (month and day from 1).
inline std::int64_t local_clock(int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000000LL;
}

// Sets TZ for the scope and puts the old value back.
class TzScope
{
public:
    explicit TzScope(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had) {
            m_old = old;
        }
        setenv("TZ", tz, 1);
        tzset();
        OmDateUtils::reset_zone_cache();
    }
    ~TzScope()
    {
        if (m_had) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        OmDateUtils::reset_zone_cache();
    }
    TzScope(const TzScope&) = delete;
    TzScope& operator=(const TzScope&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// Holds a fixture whose dates are written for UTC at UTC, whatever zone the
// suite runs in (OM_TEST_TZ). OM_TEST_UTC_HOLD=off lets such fixtures run in
// the suite's zone, to see which of their tests depend on it.
class UtcHold
{
public:
    UtcHold()
    {
        const char* hold = std::getenv("OM_TEST_UTC_HOLD");
        if (hold == nullptr || std::string(hold) != "off") {
            m_tz = std::make_unique<TzScope>("UTC");
        }
    }

private:
    std::unique_ptr<TzScope> m_tz;
};

// Keeps the process-wide locale, the clock and the settings store as they
// were, whatever the test changes.
class DateFixture : public ::testing::Test
{
protected:
    // The tests' dates are written for UTC, whatever zone the suite runs in
    // (OM_TEST_TZ); a test about zones sets its own in SetUp.
    UtcHold m_zone;
    void SetUp() override { m_saved = *omlocale(); }
    void TearDown() override
    {
        *omlocale() = m_saved;
        OmDateUtils::set_clock(OmDateUtils::Clock());
        OmLocale::set_settings_store(OmLocale::SettingReader(), OmLocale::SettingWriter());
    }

    // A fixed clock at the given second (and microsecond) since 1970.
    static void freeze(std::int64_t seconds, int micro = 0)
    {
        const std::int64_t us = seconds * 1000000 + micro;
        OmDateUtils::set_clock([us] { return us; });
    }

    // English names, 24-hour clock, "dd/mm/yy", Monday first, GMT default.
    static void plain_locale()
    {
        OmLocale* l = omlocale();
        l->set_defaultlocale(true);
        l->set_day_format(0);
        l->set_24hour_clock(true);
        l->set_firstday(1);
        l->set_timezone(OmDate::C_LocalTime);
        l->set_groupsep(",");
        l->set_decimal(".");
        l->set_currency("$");
        l->set_workhours(24.0);
    }

    OmLocale m_saved;
};

// A small seeded generator: the same draws from the same seed on every run.
class SeededDraw
{
public:
    explicit SeededDraw(std::uint64_t seed) : m_seed(seed) {}
    // A number from 0 to mod-1.
    std::size_t operator()(std::uint64_t mod)
    {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((m_seed >> 33) % mod);
    }

private:
    std::uint64_t m_seed;
};

// Up to three bytes of the text replaced, added or cut off from, the new
// bytes taken from the alphabet.
inline void mangle(std::string& text, const std::string& alphabet, SeededDraw& next)
{
    const std::size_t edits = next(4);
    for (std::size_t e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = next(text.size());
        const char c = alphabet[next(alphabet.size())];
        switch (next(3)) {
        case 0:
            text[at] = c;
            break;
        case 1:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        default:
            text.resize(at);
            break;
        }
    }
}

} // namespace omdatetest
