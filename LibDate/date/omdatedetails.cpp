/*
 * Turns a stored UTC instant into wall-clock fields of one zone and back, and does calendar
 * arithmetic on those fields in between. Months, days of the month and days of the year count from
 * 0, and weekday 0 is Sunday. Callers may push a field out of its range; recalculate folds it back
 * and refreshes the derived day of the year, weekday and week numbers, which are stale until then.
 * First day of the week, default zone and local zone come from the shared locale, so results
 * depend on its settings.
 */
#include "omdatedetails.h"
#include "omdate.h"
#include "omdateutils.h"
#include "omlocale.h"

#include "LibCore/omdump.h"

#include <ostream>

namespace
{

// Moves the floor quotient of value by base into next, leaving 0 <= value < base.
void carry(int& value, int& next, int base)
{
    if (value >= 0 && value < base) {
        return;
    }
    // Division truncates toward zero, so a negative remainder is moved up one base: -1 second
    // gives q 0 and r -1, then 59 seconds and one minute less.
    int q = value / base;
    int r = value % base;
    if (r < 0) {
        r += base;
        --q;
    }
    value = r;
    next += q;
}

int mod7(int v)
{
    const int r = v % 7;
    return r < 0 ? r + 7 : r;
}

} // namespace

OmDateDetails::OmDateDetails()
{
    set_defaults();
}

OmDateDetails::OmDateDetails(const OmDate& date, int zone)
{
    set_defaults();
    set_date(date, zone);
}

bool OmDateDetails::operator==(const OmDateDetails& o) const
{
    return m_year == o.m_year && m_weekYear == o.m_weekYear && m_dayYear == o.m_dayYear &&
           m_month == o.m_month && m_weekMonth == o.m_weekMonth && m_dayMonth == o.m_dayMonth &&
           m_dayWeek == o.m_dayWeek && m_hour == o.m_hour && m_minute == o.m_minute &&
           m_second == o.m_second && m_micro == o.m_micro && m_timeZone == o.m_timeZone &&
           m_isDST == o.m_isDST;
}

void OmDateDetails::set_defaults()
{
    m_year = m_weekYear = m_dayYear = m_month = m_weekMonth = m_dayMonth = m_dayWeek = 0;
    m_hour = m_minute = m_second = m_micro = 0;
    m_isDST = false;
    m_timeZone = omlocale()->get_timezone();
}

void OmDateDetails::recalculate()
{
    recalculate_calendar();

    // The local zone's flag is the one of the wall-clock time the fields
    // show; a time shown twice keeps the flag it has, which says which
    // showing it is.
    const int local = omlocale()->get_local_timezone();
    // Fields in another zone keep their code; only a zone equivalent to the local one has its
    // daylight flag worked out again.
    if (OmDateUtils::zones_equivalent(m_timeZone, local)) {
        bool twice = false;
        const bool dst = OmDateUtils::wall_is_dst(m_year, m_month, m_dayMonth,
                                                  m_hour * 3600 + m_minute * 60 + m_second, &twice);
        if (!twice) {
            m_timeZone = OmDateUtils::set_dst_flag(local, dst);
        }
    }
}

void OmDateDetails::recalculate_calendar()
{
    // Smallest unit first, since each carry may push the next field out of range. The month is
    // folded before the days are walked because month lengths depend on month and year.
    carry(m_micro, m_second, 1000000);
    carry(m_second, m_minute, 60);
    carry(m_minute, m_hour, 60);
    carry(m_hour, m_dayMonth, 24);
    carry(m_month, m_year, 12);

    // Far-away days jump whole 400-year cycles (always 146097 days) first.
    if (m_dayMonth >= 146097 || m_dayMonth <= -146097) {
        // Leaves less than one cycle either way, which bounds the month loops below. Day -146098
        // becomes day -1, 400 years earlier.
        const int cycles = m_dayMonth / 146097;
        m_dayMonth -= cycles * 146097;
        m_year += cycles * 400;
    }
    // Every month has 28 days: a day before the 29th needs no lengths.
    if (m_dayMonth < 0 || m_dayMonth >= 28) {
        while (m_dayMonth < 0) {
            if (--m_month < 0) {
                m_month = 11;
                --m_year;
            }
            m_dayMonth += OmDateUtils::days_in_month(m_month, m_year);
        }
        for (int len = OmDateUtils::days_in_month(m_month, m_year); m_dayMonth >= len;
             len = OmDateUtils::days_in_month(m_month, m_year)) {
            m_dayMonth -= len;
            if (++m_month > 11) {
                m_month = 0;
                ++m_year;
            }
        }
    }

    const bool leap = OmDateUtils::days_in_year(m_year) == 366;
    m_dayYear =
        (leap ? OmDate::C_DaysBeforeMonthL : OmDate::C_DaysBeforeMonth)[m_month] + m_dayMonth;

    // 1 January 1970 was a Thursday.
    const std::int64_t days = OmDateUtils::days_before_year(m_year) + m_dayYear;
    // The day count is negative before 1970, hence the second modulo to bring the weekday into 0
    // to 6.
    m_dayWeek = static_cast<int>(((4 + days) % 7 + 7) % 7);

    const int first = omlocale()->get_firstday();
    // Days left until the week ends, so lead plus the day is the last day of this week. With weeks
    // from Monday and 1 January a Thursday, lead is 3 and the week 0; Monday the 5th gives (6 + 4)
    // / 7 = 1.
    const int lead = mod7(6 - m_dayWeek + first);
    m_weekYear = (lead + m_dayYear) / 7;
    m_weekMonth = (lead + m_dayMonth) / 7;
}

void OmDateDetails::set_date(const OmDate& date, int zone)
{
    int year = 0;
    OmDateUtils::breakdown_yearday(date.get_day_of_year(), date.get_year(), year, m_month,
                                   m_dayMonth);
    m_year = year;
    const int s = date.get_second_of_day();
    m_hour = s / 3600;
    m_minute = (s % 3600) / 60;
    m_second = s % 60;
    m_micro = date.get_microsecond();
    m_timeZone = OmDateUtils::expand_timezone(zone, date);
    // Kept because recalculate may replace m_timeZone, while the fields were shifted by this
    // code's offset.
    const int used = m_timeZone;
    m_second += OmDateUtils::zone_to_seconds(used, true);
    recalculate();
    if (m_timeZone == used) {
        return;
    }
    // Where the zone rules do not fit the codes (a change of other than an
    // hour, a standard offset other than the locale's), recalculate gave the
    // wall-clock time another flag than the instant's. The fields move to
    // that flag's offset so that they still show the instant, and get_date
    // gives it back.
    const OmDateDetails first(*this);
    const int day_zone = m_timeZone;
    m_second +=
        OmDateUtils::zone_to_seconds(day_zone, true) - OmDateUtils::zone_to_seconds(used, true);
    recalculate();
    // Either branch must leave the fields paired with the code whose offset shifted them, or
    // get_date would return another instant.
    if (m_timeZone != day_zone) {
        // Neither offset fits; daylight time is kept, as the clock shows.
        if (OmDateUtils::zone_is_dst(used)) {
            *this = first;
            m_timeZone = used;
        } else {
            m_timeZone = day_zone;
        }
    }
}

OmDate OmDateDetails::get_date(int zone)
{
    // Folds pending changes into range first, so this call can alter the fields and the zone flag.
    recalculate();
    const OmLocale* loc = omlocale();
    // A local target is resolved at the instant the fields name.
    int target = m_timeZone;
    if (zone == OmDate::C_LocalTime) {
        target = OmDate::C_LocalTime;
    } else if (zone == OmDate::C_OriginalTime) {
        if (m_timeZone == OmDate::C_LocalTime) {
            target = OmDate::C_LocalTime;
        } else if (m_timeZone == OmDate::C_DefaultTime) {
            target = loc->get_timezone();
        }
    } else if (zone == OmDate::C_DefaultTime) {
        target = loc->get_timezone();
    } else if (OmDateUtils::zone_is_explicit(zone)) {
        target = zone;
    }
    // The fields are wall-clock time in m_timeZone, so the date is built in that zone and only
    // then switched to the target. Building it with the target directly would read the same clock
    // time in another zone and move the instant.
    OmDate result(m_year, m_month, m_dayMonth, m_hour, m_minute, m_second, m_micro, m_timeZone);
    result.set_timezone(target);
    return result;
}

void OmDateDetails::add_seconds(int seconds)
{
    // Moves the wall clock, not elapsed time: across a daylight change in the local zone the two
    // differ.
    m_second += seconds;
    recalculate();
}

void OmDateDetails::set_weekdayno(int weekday, int number, int month, int year)
{
    m_month = month;
    m_year = year;
    m_dayMonth = 0;
    recalculate();
    // Days from the 1st to the first such weekday. If the 1st is a Thursday (4), Monday (1) gives
    // 4, the 5th of the month.
    const int first = mod7(weekday + 7 - m_dayWeek);
    if (number == 5) {
        m_dayMonth =
            OmDateUtils::days_in_month(m_month, m_year) > first + 28 ? first + 28 : first + 21;
    } else {
        // Number 4 in a month without a fifth occurrence runs on into the next month when
        // recalculated.
        m_dayMonth = first + 7 * number;
    }
    recalculate();
}

void OmDateDetails::set_weekday(int weekday, int day, int month, int year)
{
    // A separate object finds the weekday of the given day, so the time of day held here cannot
    // carry into it.
    OmDateDetails fresh;
    fresh.m_dayMonth = day;
    fresh.m_month = month;
    fresh.m_year = year;
    fresh.recalculate();
    const int first = omlocale()->get_firstday();
    // Positions within the week, counted from its first day. With weeks from Monday, Wednesday is
    // 2 and Sunday 6, so asking for Sunday moves four days on; with weeks from Sunday it moves
    // three back.
    const int p = mod7(fresh.m_dayWeek + 7 - first);
    const int q = mod7(weekday + 7 - first);
    m_month = month;
    m_year = year;
    m_dayMonth = day - (p - q);
    recalculate();
}

void OmDateDetails::set_dayyear(int day)
{
    if (day < 0) {
        m_month = 0;
        // Left negative in January; the next recalculate walks it back into the previous year.
        m_dayMonth = day;
        return;
    }
    int before = 0;
    int month = 0;
    for (int walked = 0; walked < 100; ++walked) {
        const int len = OmDateUtils::days_in_month(month, m_year);
        // Day 59 is 1 March in a common year (31 + 28 = 59 days before it) but 29 February in a
        // leap year. A day past the year's end continues into the next year.
        if (before + len > day) {
            m_month = month;
            m_dayMonth = day - before;
            return;
        }
        before += len;
        if (++month > 11) {
            month = 0;
            ++m_year;
        }
    }
}

bool OmDateDetails::is_workday(const OmDateDetails& details)
{
    // Fields changed since the last recalculate would be judged by their old weekday. Holidays
    // play no part.
    return details.m_dayWeek != 0 && details.m_dayWeek != 6;
}

std::ostream& OmDateDetails::dump(std::ostream& os, int indent) const
{
    // Shows the fields as they stand, including any not yet folded into range.
    OmDump d("OmDateDetails", os, indent);
    d.add("m_year", m_year);
    d.add("m_weekYear", m_weekYear);
    d.add("m_dayYear", m_dayYear);
    d.add("m_month", m_month);
    d.add("m_weekMonth", m_weekMonth);
    d.add("m_dayMonth", m_dayMonth);
    d.add("m_dayWeek", m_dayWeek);
    d.add("m_hour", m_hour);
    d.add("m_minute", m_minute);
    d.add("m_second", m_second);
    d.add("m_micro", m_micro);
    d.add("m_timeZone", m_timeZone);
    d.add("m_isDST", m_isDST);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateDetails& details)
{
    return details.dump(os, 0);
}
