#include "omrepeatwalk.h"

#include "LibCore/omidstring.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateexpterm.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omid.h"
#include "omdaterepeat.h"

#include <algorithm>
#include <utility>

namespace
{

int mod7(int v)
{
    return ((v % 7) + 7) % 7;
}

// A fresh set of fields on a day, recalculated.
OmDateDetails day_fields(int year, int month, int day)
{
    OmDateDetails d;
    d.m_year = year;
    d.m_month = month;
    d.m_dayMonth = day;
    d.recalculate();
    return d;
}

// Years far enough inside the stored range for any step from them.
bool in_reach(const OmDateDetails& d)
{
    return d.m_year > OmDate::C_MinYear + 1 && d.m_year < OmDate::C_MaxYear - 1;
}

} // namespace

bool OmRepeatWalk::serves(const OmDateRepeat& rule)
{
    return rule.get_type() >= OmDateRepeat::Repeat_Days &&
           rule.get_type() <= OmDateRepeat::Repeat_Years;
}

OmRepeatWalk::OmRepeatWalk(const OmDateRepeat& rule, const OmRepeatConfig* config)
    : m_type(rule.get_type()), m_interval(rule.get_interval()), m_config(config)
{
    // Codes no period can hold (a damaged text) are left out at once.
    for (const int code : rule.get_days()) {
        bool usable = true;
        if (m_type == OmDateRepeat::Repeat_Weeks) {
            usable = code >= 0 && code <= 6;
        } else if (m_type == OmDateRepeat::Repeat_Months) {
            usable = code < 40 || OmDateRepeat::from_weekday_of_month(code).first <= 5;
        } else if (m_type == OmDateRepeat::Repeat_Years) {
            bool weekday_form = false;
            int a = 0;
            int b = 0;
            OmDateRepeat::from_yearday(code, weekday_form, a, b);
            usable = weekday_form
                         ? b >= 0 && b <= 53
                         : a >= 0 && a < 12 &&
                               (b < 40 || OmDateRepeat::from_weekday_of_month(b).first <= 5);
        }
        if (usable) {
            m_days.push_back(code);
        }
    }
    std::sort(m_days.begin(), m_days.end());
    m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    for (const OmDuration& t : rule.get_at_times()) {
        m_times.push_back(static_cast<long>(t.get_as_seconds()));
    }
    // A text read as stored may hold its times in any order.
    std::sort(m_times.begin(), m_times.end());
    m_times.erase(std::unique(m_times.begin(), m_times.end()), m_times.end());
    if (m_times.empty()) {
        m_times.push_back(0);
    }
    // As in the compiled expressions, working days count only with an
    // owner's calendar.
    const auto work = rule.get_workday();
    if (config != nullptr && work.first != OmDateRepeat::Work_None) {
        m_work = static_cast<E_Workday>(work.first);
        if (work.second != -1) {
            m_tag = config->get_timetypes().get_id_name(OmId(work.second, -1, -1));
        }
    }
}

bool OmRepeatWalk::is_workday(OmDateDetails& d) const
{
    d.recalculate();
    return m_config->is_workday(d, m_tag);
}

bool OmRepeatWalk::to_workday(OmDateDetails& d) const
{
    for (int i = 0; i < OmDateExpTerm::C_MaxWorkdays; ++i) {
        if (is_workday(d)) {
            return true;
        }
        d.m_dayMonth += 1;
    }
    return false;
}

void OmRepeatWalk::period_start(OmDateDetails& d) const
{
    d.recalculate_calendar();
    d.m_hour = d.m_minute = d.m_second = d.m_micro = 0;
    switch (m_type) {
    case OmDateRepeat::Repeat_Weeks:
        d.m_dayMonth -= mod7(d.m_dayWeek - omlocale()->get_firstday());
        break;
    case OmDateRepeat::Repeat_Months:
        d.m_dayMonth = 0;
        break;
    case OmDateRepeat::Repeat_Years:
        d.m_month = 0;
        d.m_dayMonth = 0;
        break;
    default:
        // A day is its own period: the fields are folded already, and the
        // time of day moves nothing else.
        return;
    }
    d.recalculate_calendar();
}

void OmRepeatWalk::add_periods(OmDateDetails& d, long count, bool calendar) const
{
    auto fold = [&d, calendar] {
        if (calendar) {
            d.recalculate_calendar();
        } else {
            d.recalculate();
        }
    };
    // Counts beyond the stored years leave the fields out of reach.
    constexpr long C_FarDays = 40000000;
    constexpr long C_FarMonths = 1300000;
    switch (m_type) {
    case OmDateRepeat::Repeat_Days:
        d.m_dayMonth += static_cast<int>(std::max(-C_FarDays, std::min(count, C_FarDays)));
        break;
    case OmDateRepeat::Repeat_Weeks:
        d.m_dayMonth += static_cast<int>(std::max(-C_FarDays, std::min(count, C_FarDays / 7)) * 7);
        break;
    case OmDateRepeat::Repeat_Months: {
        // The day stays, or becomes the last one of a shorter month.
        const int kept = d.m_dayMonth;
        d.m_month += static_cast<int>(std::max(-C_FarMonths, std::min(count, C_FarMonths)));
        d.m_dayMonth = 0;
        fold();
        d.m_dayMonth = std::min(kept, OmDateUtils::days_in_month(d.m_month, d.m_year) - 1);
        break;
    }
    case OmDateRepeat::Repeat_Years: {
        const int kept = d.m_dayMonth;
        d.m_year += static_cast<int>(std::max(-C_FarMonths, std::min(count, C_FarMonths)));
        d.m_dayMonth = 0;
        fold();
        d.m_dayMonth = std::min(kept, OmDateUtils::days_in_month(d.m_month, d.m_year) - 1);
        break;
    }
    default:
        break;
    }
    fold();
}

namespace
{

// The day (from 0) of a month that a month-day code names, or -1 when the
// month has none; length and first_weekday describe the month.
int month_day(int code, int length, int first_weekday)
{
    if (code >= 0 && code < 40) {
        // The 29th to 31st of a shorter month is its last day.
        return std::min(code, length - 1);
    }
    if (code < 0) {
        return std::max(0, length + code);
    }
    const auto wd = OmDateRepeat::from_weekday_of_month(code);
    const int first = mod7(wd.second - first_weekday);
    if (wd.first == 5) {
        return first + 28 < length ? first + 28 : first + 21;
    }
    // A month without a fifth such weekday has no day here.
    if (wd.first >= 0 && wd.first < 5 && first + 7 * wd.first < length) {
        return first + 7 * wd.first;
    }
    return -1;
}

} // namespace

void OmRepeatWalk::days_of_period(const OmDateDetails& p, std::vector<int>& days) const
{
    days.clear();
    switch (m_type) {
    case OmDateRepeat::Repeat_Days:
        days.push_back(0);
        break;
    case OmDateRepeat::Repeat_Weeks: {
        const int firstday = omlocale()->get_firstday();
        for (const int code : m_days) {
            if (code >= 0 && code <= 6) {
                days.push_back(mod7(code - firstday));
            }
        }
        break;
    }
    case OmDateRepeat::Repeat_Months: {
        const int length = OmDateUtils::days_in_month(p.m_month, p.m_year);
        const int weekday = day_fields(p.m_year, p.m_month, 0).m_dayWeek;
        for (const int code : m_days) {
            const int day = month_day(code, length, weekday);
            if (day >= 0) {
                days.push_back(day);
            }
        }
        break;
    }
    case OmDateRepeat::Repeat_Years: {
        // Each month's length, first weekday and days before it, once.
        int length[12];
        int weekday[12];
        int before[12];
        const int jan1 = day_fields(p.m_year, 0, 0).m_dayWeek;
        int sum = 0;
        for (int m = 0; m < 12; ++m) {
            length[m] = OmDateUtils::days_in_month(m, p.m_year);
            before[m] = sum;
            weekday[m] = mod7(jan1 + sum);
            sum += length[m];
        }
        const int firstday = omlocale()->get_firstday();
        for (const int code : m_days) {
            bool weekday_form = false;
            int a = 0;
            int b = 0;
            OmDateRepeat::from_yearday(code, weekday_form, a, b);
            if (weekday_form) {
                // The weekday in the week (from the locale's first day) that
                // holds the first day of the year's week block b.
                if (b < 0 || b > 53) {
                    continue;
                }
                const int block = 7 * b;
                const int day = block + mod7(a - firstday) - mod7(jan1 + block - firstday);
                if (day >= 0 && day < sum) {
                    days.push_back(day);
                }
            } else if (a >= 0 && a < 12) {
                const int day = month_day(b, length[a], weekday[a]);
                if (day >= 0) {
                    days.push_back(before[a] + day);
                }
            }
        }
        break;
    }
    default:
        break;
    }
    if (days.size() > 1) {
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
    }
}

OmDate OmRepeatWalk::first_in(const OmDateDetails& p, int zone, const OmDate& after, bool inclusive,
                              bool& gave_up) const
{
    auto passes = [&](const OmDate& d) { return d > after || (inclusive && !(d < after)); };
    days_of_period(p, m_periodDays);
    for (const int offset : m_periodDays) {
        const bool years = m_type == OmDateRepeat::Repeat_Years;
        // A date built from fields folds a day past its month end as
        // recalculate does, so only the working-day checks need them folded.
        int year = p.m_year;
        int month = years ? 0 : p.m_month;
        int mday = years ? offset : p.m_dayMonth + offset;
        if (m_work != Work_None) {
            OmDateDetails day = day_fields(year, month, mday);
            if (m_work == Work_Only && !is_workday(day)) {
                continue;
            }
            // Moving on to a working day keeps the days in order.
            if (m_work == Work_Next && !to_workday(day)) {
                gave_up = true;
                return OmDate::C_Invalid;
            }
            year = day.m_year;
            month = day.m_month;
            mday = day.m_dayMonth;
        }
        auto at = [&](long t) {
            return OmDate(year, month, mday, static_cast<int>(t / 3600),
                          static_cast<int>((t % 3600) / 60), static_cast<int>(t % 60), 0, zone);
        };
        // A time the clocks skip names a moment after the change, which can
        // be later than that of a later time of the day: the earliest wins.
        OmDate best = OmDate::C_Invalid;
        for (const long t : m_times) {
            const OmDate date = at(t);
            if (passes(date) && date < best) {
                best = date;
            }
        }
        if (best.is_ok()) {
            return best;
        }
    }
    return OmDate::C_Invalid;
}

namespace
{

// Local times are resolved on their own day; other zones stay fixed.
int zone_of(const OmDate& date)
{
    const int zone = date.get_timezone();
    return OmDateUtils::zones_equivalent(zone, omlocale()->get_local_timezone())
               ? OmDate::C_LocalTime
               : zone;
}

} // namespace

OmDate OmRepeatWalk::next_after(const OmDate& date, bool& gave_up) const
{
    gave_up = false;
    if (!date.is_ok()) {
        return date;
    }
    const int zone = zone_of(date);
    OmDateDetails d(date, OmDate::C_OriginalTime);
    OmDateDetails p(d);
    period_start(p);
    const OmDate same = first_in(p, zone, date, false, gave_up);
    if (gave_up) {
        return date;
    }
    if (same.is_ok()) {
        return same;
    }
    // A week, month or year rule without days has no next period; neither
    // has a rule whose count does not move on.
    if ((m_type != OmDateRepeat::Repeat_Days && m_days.empty()) || m_interval <= 0) {
        return date;
    }
    OmDateDetails stepped(d);
    for (int k = 0; k < C_MaxPeriods; ++k) {
        if (m_work == Work_IfAvailable) {
            // The period is the one of the first working day at or after
            // the stepped date.
            add_periods(stepped, m_interval);
            if (!to_workday(stepped)) {
                gave_up = true;
                return date;
            }
            p = stepped;
            period_start(p);
        } else {
            add_periods(p, m_interval, true);
        }
        if (!in_reach(p)) {
            return date;
        }
        const OmDate next = first_in(p, zone, date, false, gave_up);
        if (gave_up) {
            return date;
        }
        if (next.is_ok()) {
            return next;
        }
    }
    gave_up = true;
    return date;
}

OmDate OmRepeatWalk::jump_towards(const OmDate& date, const OmDate& target) const
{
    if (m_interval <= 0 || !date.is_ok() || !target.is_ok() || !(target > date)) {
        return date;
    }
    // Days per period, rounded up, so the jump never passes the target.
    double length = 1;
    switch (m_type) {
    case OmDateRepeat::Repeat_Weeks:
        length = 7;
        break;
    case OmDateRepeat::Repeat_Months:
        length = 31;
        break;
    case OmDateRepeat::Repeat_Years:
        length = 366;
        break;
    default:
        break;
    }
    const double periods =
        (target - date).get_as_days() / (length * static_cast<double>(m_interval));
    if (periods < 3) {
        return date;
    }
    OmDateDetails d(date, OmDate::C_OriginalTime);
    add_periods(d, (static_cast<long>(periods) - 1) * m_interval);
    if (!in_reach(d)) {
        return date;
    }
    const OmDate jumped = d.get_date(zone_of(date));
    return jumped > date ? jumped : date;
}

OmDate OmRepeatWalk::first_from(const OmDate& date, bool& gave_up) const
{
    gave_up = false;
    if (!date.is_ok()) {
        return date;
    }
    const int zone = zone_of(date);
    OmDateDetails p(date, OmDate::C_OriginalTime);
    period_start(p);
    const int periods = m_type != OmDateRepeat::Repeat_Days && m_days.empty() ? 1 : C_MaxPeriods;
    // Every interval-th period counts from the one that holds the date,
    // whether or not it still has an occurrence.
    const long step = m_interval > 0 ? m_interval : 1;
    for (int k = 0; k < periods && in_reach(p); ++k) {
        const OmDate first = first_in(p, zone, date, true, gave_up);
        if (gave_up) {
            return OmDate::C_Invalid;
        }
        if (first.is_ok()) {
            return first;
        }
        add_periods(p, step, true);
    }
    gave_up = true;
    return OmDate::C_Invalid;
}
