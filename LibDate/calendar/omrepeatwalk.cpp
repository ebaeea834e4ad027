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
    m_days = rule.get_days();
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
    d.recalculate();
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
        break;
    }
    d.recalculate();
}

void OmRepeatWalk::add_periods(OmDateDetails& d, long count) const
{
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
        d.recalculate();
        d.m_dayMonth = std::min(kept, OmDateUtils::days_in_month(d.m_month, d.m_year) - 1);
        break;
    }
    case OmDateRepeat::Repeat_Years: {
        const int kept = d.m_dayMonth;
        d.m_year += static_cast<int>(std::max(-C_FarMonths, std::min(count, C_FarMonths)));
        d.m_dayMonth = 0;
        d.recalculate();
        d.m_dayMonth = std::min(kept, OmDateUtils::days_in_month(d.m_month, d.m_year) - 1);
        break;
    }
    default:
        break;
    }
    d.recalculate();
}

std::vector<int> OmRepeatWalk::days_of_month(int month, int year) const
{
    const int length = OmDateUtils::days_in_month(month, year);
    const int first_weekday = day_fields(year, month, 0).m_dayWeek;
    std::vector<int> days;
    for (const int code : m_days) {
        if (code >= 0 && code < 40) {
            // The 29th to 31st of a shorter month is its last day.
            days.push_back(std::min(code, length - 1));
        } else if (code < 0) {
            days.push_back(std::max(0, length + code));
        } else {
            const auto wd = OmDateRepeat::from_weekday_of_month(code);
            const int first = mod7(wd.second - first_weekday);
            if (wd.first == 5) {
                days.push_back(first + 28 < length ? first + 28 : first + 21);
            } else if (wd.first >= 0 && wd.first < 5 && first + 7 * wd.first < length) {
                // A month without a fifth such weekday has no day here.
                days.push_back(first + 7 * wd.first);
            }
        }
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

std::vector<std::pair<int, int>> OmRepeatWalk::days_of_year(int year) const
{
    std::vector<std::pair<int, int>> days; // (day of year, unused)
    const int firstday = omlocale()->get_firstday();
    for (const int code : m_days) {
        bool weekday_form = false;
        int a = 0;
        int b = 0;
        OmDateRepeat::from_yearday(code, weekday_form, a, b);
        if (weekday_form) {
            // The weekday in the week (from the locale's first day) that
            // holds the first day of the year's week block b.
            OmDateDetails d = day_fields(year, 0, 7 * b);
            d.m_dayMonth += mod7(a - firstday) - mod7(d.m_dayWeek - firstday);
            d.recalculate();
            if (d.m_year == year) {
                days.emplace_back(d.m_dayYear, 0);
            }
        } else if (a >= 0 && a < 12) {
            OmRepeatWalk one(*this);
            one.m_days.assign(1, b);
            for (const int day : one.days_of_month(a, year)) {
                days.emplace_back(day_fields(year, a, day).m_dayYear, 0);
            }
        }
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

std::vector<OmDate> OmRepeatWalk::occurrences(const OmDateDetails& p, int zone, bool& gave_up) const
{
    std::vector<OmDateDetails> days;
    switch (m_type) {
    case OmDateRepeat::Repeat_Days:
        days.push_back(p);
        break;
    case OmDateRepeat::Repeat_Weeks: {
        const int firstday = omlocale()->get_firstday();
        std::vector<int> offsets;
        for (const int code : m_days) {
            if (code >= 0 && code <= 6) {
                offsets.push_back(mod7(code - firstday));
            }
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        for (const int offset : offsets) {
            days.push_back(day_fields(p.m_year, p.m_month, p.m_dayMonth + offset));
        }
        break;
    }
    case OmDateRepeat::Repeat_Months:
        for (const int day : days_of_month(p.m_month, p.m_year)) {
            days.push_back(day_fields(p.m_year, p.m_month, day));
        }
        break;
    case OmDateRepeat::Repeat_Years:
        for (const auto& day : days_of_year(p.m_year)) {
            days.push_back(day_fields(p.m_year, 0, day.first));
        }
        break;
    default:
        break;
    }
    std::vector<OmDate> out;
    for (OmDateDetails& day : days) {
        if (m_work == Work_Only && !is_workday(day)) {
            continue;
        }
        if (m_work == Work_Next && !to_workday(day)) {
            gave_up = true;
            return {};
        }
        for (const long t : m_times) {
            out.emplace_back(day.m_year, day.m_month, day.m_dayMonth, static_cast<int>(t / 3600),
                             static_cast<int>((t % 3600) / 60), static_cast<int>(t % 60), 0, zone);
        }
    }
    // Days moved on to a working day can meet or pass later ones.
    if (m_work == Work_Next) {
        std::stable_sort(out.begin(), out.end(),
                         [](const OmDate& a, const OmDate& b) { return a < b; });
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

OmDate OmRepeatWalk::first_in(const OmDateDetails& p, int zone, const OmDate& after, bool inclusive,
                              bool& gave_up) const
{
    for (const OmDate& d : occurrences(p, zone, gave_up)) {
        if (d > after || (inclusive && !(d < after))) {
            return d;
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
            add_periods(p, m_interval);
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
    for (int k = 0; k < periods && in_reach(p); ++k) {
        const OmDate first = first_in(p, zone, date, true, gave_up);
        if (gave_up) {
            return OmDate::C_Invalid;
        }
        if (first.is_ok()) {
            return first;
        }
        add_periods(p, 1);
    }
    gave_up = true;
    return OmDate::C_Invalid;
}
