#include "omwallclock.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateexp.h"
#include "omdateparser.h"
#include "omdateutils.h"
#include "omduration.h"
#include "omlocale.h"

namespace
{

// Beyond this many days a step is taken in whole 24-hour days: the day
// fields hold no more, and an hour of a clock change that far away is moot.
constexpr std::int64_t C_CalendarDays = 10000000;
constexpr int C_CalendarMonths = 100000000;

// A local date names its instant with the flag in force then: a time the
// clocks skipped reads as the moment past the change, which the new clock
// shows, not as the skipped wall-clock time with the old flag.
OmDate shown_locally(OmDate date)
{
    if (date.is_ok() &&
        OmDateUtils::zones_equivalent(date.get_timezone(), omlocale()->get_local_timezone())) {
        date.set_timezone(OmDate::C_LocalTime);
    }
    return date;
}

// The steps that are spans of time, and their length.
bool clock_step(const OmDateExpTerm& term, OmDuration& length)
{
    const std::int64_t v = term.get_value();
    switch (term.get_type()) {
    case OmDateExpTerm::AddHour:
        length = OmDuration(v * OmDate::C_HourSecs);
        return true;
    case OmDateExpTerm::AddMinute:
        length = OmDuration(v * OmDate::C_MinSecs);
        return true;
    case OmDateExpTerm::AddSecond:
        length = OmDuration(v);
        return true;
    case OmDateExpTerm::AddMicro:
        length = OmDuration(0, 0, term.get_value());
        return true;
    default:
        return false;
    }
}

bool has_groups(const OmDateExp& exp)
{
    for (int i = 0; i < exp.size(); ++i) {
        const OmDateExpTerm::E_Type t = exp[i].get_type();
        if (t == OmDateExpTerm::GroupStart || t == OmDateExpTerm::GroupOr ||
            t == OmDateExpTerm::GroupEnd) {
            return true;
        }
    }
    return false;
}

} // namespace

OmDate OmWallClock::add_days(const OmDate& date, std::int64_t days)
{
    if (!date.is_ok()) {
        return date;
    }
    if (days > C_CalendarDays || days < -C_CalendarDays) {
        return date + OmDuration(days, 0, 0);
    }
    OmDateDetails fields(date, OmDate::C_OriginalTime);
    fields.m_dayMonth += static_cast<int>(days);
    return shown_locally(fields.get_date(OmDate::C_OriginalTime));
}

OmDate OmWallClock::add_months(const OmDate& date, int months)
{
    if (!date.is_ok()) {
        return date;
    }
    OmDateDetails fields(date, OmDate::C_OriginalTime);
    const int kept = fields.m_dayMonth;
    fields.m_month += months > C_CalendarMonths
                          ? C_CalendarMonths
                          : (months < -C_CalendarMonths ? -C_CalendarMonths : months);
    fields.m_dayMonth = 0;
    fields.recalculate();
    const int length = OmDateUtils::days_in_month(fields.m_month, fields.m_year);
    fields.m_dayMonth = kept < length ? kept : length - 1;
    return shown_locally(fields.get_date(OmDate::C_OriginalTime));
}

OmDate OmWallClock::add_length(const OmDate& date, const OmDuration& length)
{
    const std::int64_t seconds = length.get_as_seconds();
    // Whole days to the nearest, then what is left; an hour either way is
    // the change of the clocks the days of seconds were measured across.
    std::int64_t days = (seconds + OmDate::C_DaySecs / 2) / OmDate::C_DaySecs;
    if ((seconds + OmDate::C_DaySecs / 2) % OmDate::C_DaySecs < 0) {
        --days;
    }
    std::int64_t rest = seconds - days * OmDate::C_DaySecs;
    if (rest >= -OmDate::C_HourSecs && rest <= OmDate::C_HourSecs) {
        rest = 0;
    }
    const OmDate moved = days != 0 ? add_days(date, days) : date;
    return rest != 0 ? shown_locally(moved + OmDuration(0, rest, length.get_micro())) : moved;
}

OmDate OmWallClock::at_time_of_day(const OmDate& day, const OmDuration& since_midnight)
{
    if (!day.is_ok()) {
        return day;
    }
    OmDateDetails fields(day, OmDate::C_OriginalTime);
    fields.m_hour = fields.m_minute = fields.m_second = fields.m_micro = 0;
    // The flag of midnight, so that a time shown twice is its first showing
    // whichever time of the day was given.
    fields.recalculate();
    const std::int64_t seconds = since_midnight.get_as_seconds();
    const std::int64_t days = seconds / OmDate::C_DaySecs;
    if (days > C_CalendarDays || days < -C_CalendarDays) {
        return fields.get_date(OmDate::C_OriginalTime) + since_midnight;
    }
    fields.m_dayMonth += static_cast<int>(days);
    fields.m_second = static_cast<int>(seconds - days * OmDate::C_DaySecs);
    fields.m_micro = since_midnight.get_micro();
    return shown_locally(fields.get_date(OmDate::C_OriginalTime));
}

OmDuration OmWallClock::time_of_day(const OmDate& date)
{
    if (!date.is_ok()) {
        return OmDuration();
    }
    const OmDateDetails fields(date, OmDate::C_OriginalTime);
    return OmDuration(0,
                      static_cast<std::int64_t>(fields.m_hour) * OmDate::C_HourSecs +
                          fields.m_minute * OmDate::C_MinSecs + fields.m_second,
                      fields.m_micro);
}

std::string OmWallClock::time_of_day_text(const OmDuration& since_midnight)
{
    // Shown on a day of a zone without summer time, whose clock shows every
    // time of day once; a local day would show a skipped time past the
    // change, or a time an hour off after it. The zone is no part of a time
    // of day, so its name is left out as for a local time.
    const OmDate shown = OmDate(2000, 0, 0, 0, 0, 0, 0, OmDate::C_GMT) + since_midnight;
    std::string pattern = omlocale()->time_format(shown.get_second_of_day() % 60 == 0);
    for (const char* zone : {" %z", "%z", " %Z", "%Z"}) {
        for (std::size_t at = pattern.find(zone); at != std::string::npos;
             at = pattern.find(zone)) {
            pattern.erase(at, std::char_traits<char>::length(zone));
        }
    }
    return shown.to_string(pattern);
}

OmDate OmWallClock::step(const OmDate& date, const std::string& steps)
{
    if (!date.is_ok()) {
        return date;
    }
    const OmDateExp exp = OmDateParser::parse_date(steps);
    OmDuration length;
    bool clock = false;
    for (int i = 0; i < exp.size() && !clock; ++i) {
        clock = clock_step(exp[i], length);
    }
    // A group picks among whole alternatives: it is read as the reader
    // reads it.
    if (!clock || has_groups(exp)) {
        return shown_locally(OmDateParser::read_date(steps, nullptr, &date));
    }
    OmDate at = date;
    int first = 0;
    for (int i = 0; i <= exp.size(); ++i) {
        if (i < exp.size() && !clock_step(exp[i], length)) {
            continue;
        }
        if (first < i) {
            at = exp.evaluate(OmDateDetails(at, OmDate::C_OriginalTime), nullptr, first, i);
            if (!at.is_ok()) {
                return at;
            }
        }
        if (i < exp.size()) {
            at = shown_locally(at + length);
        }
        first = i + 1;
    }
    return shown_locally(at);
}
