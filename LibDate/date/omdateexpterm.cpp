#include "omdateexpterm.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateutils.h"
#include "omlocale.h"
#include "omrepeatconfig.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace
{

bool is_workday(OmDateDetails& d, const OmRepeatConfig* config, const std::string& tag)
{
    if (config != nullptr) {
        return config->is_workday(d, tag);
    }
    return OmDateDetails::is_workday(d);
}

} // namespace

int OmDateExpTerm::apply(OmDateDetails& d, const OmRepeatConfig* config) const
{
    long work = 0;
    return apply(d, config, work, C_MaxWorkdays);
}

int OmDateExpTerm::apply(OmDateDetails& d, const OmRepeatConfig* config, long& work,
                         long limit) const
{
    // A stored step beyond any real use (a damaged file) is capped, so adding
    // it to a date field cannot overflow; normalisation folds the rest.
    constexpr int C_MaxStep = 100000000;
    const int v = std::max(-C_MaxStep, std::min(m_value, C_MaxStep));
    switch (m_type) {
    case SetMicro:
        d.m_micro = v;
        break;
    case SetSecond:
        d.m_second = v;
        break;
    case SetMinute:
        d.m_minute = v;
        break;
    case SetHour:
        d.m_hour = v;
        break;
    case SetDay:
        if (v >= 0) {
            d.m_dayMonth = v;
        } else {
            d.recalculate();
            d.m_dayMonth = OmDateUtils::days_in_month(d.m_month, d.m_year) + v;
        }
        break;
    case SetWeekday:
        if (v <= 9) {
            d.set_weekday(v, d.m_dayMonth, d.m_month, d.m_year);
        } else {
            const auto wd = decode_weekday_month(v);
            d.set_weekdayno(wd.second, wd.first, d.m_month, d.m_year);
        }
        break;
    case SetWeek:
        d.set_dayyear(d.m_dayYear % 7 + 7 * v);
        break;
    case SetMonth:
        d.m_month = v;
        break;
    case SetYear:
        d.m_year = v;
        break;
    case AddMicro:
        d.m_micro += v;
        d.recalculate();
        break;
    case AddSecond:
        d.m_second += v;
        d.recalculate();
        break;
    case AddMinute:
        d.m_minute += v;
        d.recalculate();
        break;
    case AddHour:
        d.m_hour += v;
        d.recalculate();
        break;
    case AddDay:
        d.m_dayMonth += v;
        d.recalculate();
        break;
    case AddWeek:
        d.m_dayMonth += 7 * v;
        d.recalculate();
        break;
    case AddMonth: {
        d.m_month += v;
        const int kept = d.m_dayMonth;
        d.m_dayMonth = 0;
        d.recalculate();
        const int n = OmDateUtils::days_in_month(d.m_month, d.m_year);
        d.m_dayMonth = kept >= n ? n - 1 : kept;
        break;
    }
    case AddYear:
        d.m_year += v;
        d.recalculate();
        break;
    case AddWorkday: {
        long days = 0;
        // A calendar without a working day in all those days has none to
        // give: the whole evaluation's budget ends with the walk, so that
        // passes and groups do not walk the same empty years again.
        if (v == 0) {
            d.recalculate();
            while (!is_workday(d, config, m_tag)) {
                if (++days >= C_MaxWorkdays) {
                    work = std::max(work, limit);
                    break;
                }
                if (++work >= limit) {
                    break;
                }
                d.m_dayMonth += 1;
                d.recalculate();
            }
        } else {
            // Only a working day raises the count, so a negative count
            // moves to the next working day, like 1.
            int count = 0;
            for (;;) {
                if (++days > C_MaxWorkdays) {
                    if (count == 0) {
                        work = std::max(work, limit);
                    }
                    break;
                }
                if (++work > limit) {
                    break;
                }
                d.m_dayMonth += 1;
                d.recalculate();
                if (is_workday(d, config, m_tag) && ++count >= v) {
                    break;
                }
            }
        }
        break;
    }
    case FixedWorkday:
        if (config != nullptr) {
            d.recalculate();
        }
        if (!is_workday(d, config, m_tag)) {
            return OmErrC_okNotFinished;
        }
        break;
    case Now:
        d.set_date(OmDateUtils::now(), d.m_timeZone);
        break;
    case Today:
    case Tomorrow:
    case Yesterday: {
        const OmDateDetails n(OmDateUtils::now(), OmDate::C_OriginalTime);
        d.m_dayMonth = n.m_dayMonth + (m_type == Tomorrow ? 1 : (m_type == Yesterday ? -1 : 0));
        d.m_month = n.m_month;
        d.m_year = n.m_year;
        d.recalculate();
        break;
    }
    case Zone:
        d.m_timeZone = v;
        break;
    case DST:
        d.m_timeZone = OmDateUtils::set_dst_flag(d.m_timeZone, v != 0);
        break;
    case AM:
        if (v > 0 && d.m_hour == 12) {
            d.m_hour = 0;
        }
        break;
    case PM:
        if (v > 0 && d.m_hour < 12) {
            d.m_hour += 12;
        }
        break;
    case Blank:
        d.set_date(OmDate::C_Blank, OmDate::C_OriginalTime);
        break;
    case Invalid:
        d.set_date(OmDate::C_Invalid, OmDate::C_OriginalTime);
        break;
    default:
        break;
    }
    return OmErrC_ok;
}

std::string OmDateExpTerm::to_string(E_Type previous, E_Type next) const
{
    const OmLocale* loc = omlocale();
    const int v = m_value;
    switch (m_type) {
    case SetMicro:
        if (previous == SetSecond) {
            return v > 0 ? om_sprintf(".%06d", v) : std::string();
        }
        return om_sprintf(" uSecond %d", v);
    case SetSecond:
        return previous == SetMinute ? om_sprintf(":%02d", v) : om_sprintf(" Second %d", v);
    case SetMinute:
        return previous == SetHour ? om_sprintf(":%02d", v) : om_sprintf(" Minute %d", v);
    case SetHour:
        return next == SetMinute ? om_sprintf(" %d", v) : om_sprintf(" Hour %d", v);
    case SetDay:
        if (v > 39) {
            return " " + loc->get_ordinal(v % 10, true) + om_sprintf(" %d", v / 10 - 4);
        }
        if (next == SetMonth) {
            return om_sprintf(" %d", v + 1);
        }
        // After a month a plain "/N" would read as its year: an ordinal.
        // A weekday name right after an ordinal would make it the nth such
        // weekday of the month, so a comma keeps the two apart.
        return " " + loc->get_ordinal(v >= 0 ? v + 1 : v, true) + (next == SetWeekday ? "," : "");
    case SetWeekday:
        if (v <= 39) {
            return " " + loc->weekday_name(v, true);
        } else {
            const auto wd = decode_weekday_month(v);
            return " " + loc->get_ordinal(wd.first + 1, true) + " " +
                   loc->weekday_name(wd.second, true);
        }
    case SetWeek:
        return om_sprintf(" Week %d", v + 1);
    case SetMonth:
        return (previous == SetDay ? "/" : " ") + loc->month_name(v, true);
    case SetYear:
        // At least three digits: a year of one or two is otherwise read as
        // one of this century.
        // A day before it is written as an ordinal unless a month follows it,
        // so "/" only after a month.
        return (previous == SetMonth ? "/" : " ") +
               om_sprintf(v >= 0 && v < 100 ? "%03d" : "%d", v);
    case AddMicro:
        return om_sprintf(" +%d USecond", v);
    case AddSecond:
        return om_sprintf(" +%d Second", v);
    case AddMinute:
        return om_sprintf(" +%d Minute", v);
    case AddHour:
        return om_sprintf(" +%d Hour", v);
    case AddDay:
        return om_sprintf(" +%d Day", v);
    case AddWeek:
        return om_sprintf(" +%d Week", v);
    case AddMonth:
        return om_sprintf(" +%d Month", v);
    case AddYear:
        return om_sprintf(" +%d Year", v);
    case AddWorkday:
        // A negative count ("LAST WORKDAY") is written too: without it the
        // text would read back as a move to the nearest working day.
        return (v != 0 ? om_sprintf(" +%d", v) : std::string()) +
               (m_tag.empty() ? std::string(" WorkDay") : " WorkDayFor " + m_tag);
    case FixedWorkday:
        return m_tag.empty() ? std::string(" Fixed") : " FixedFor " + m_tag;
    case Now:
        return " Now";
    case Today:
        return " Today";
    case Tomorrow:
        return " Tomorrow";
    case Yesterday:
        return " Yesterday";
    case Relative:
        return " @" + m_tag;
    case Zone: {
        // The special zones are written by name: as offsets they would read
        // back as fixed zones (or as one another).
        if (v == OmDate::C_LocalTime) {
            return " LOCAL";
        }
        if (v == OmDate::C_DefaultTime) {
            return " DEFAULTZONE";
        }
        std::string s = " UTC";
        if (v != 0) {
            const int secs = OmDateUtils::zone_to_seconds(v, true);
            const int a = std::abs(secs);
            s += secs < 0 ? "-" : "+";
            s += om_sprintf("%d", a / 3600);
            const int minutes = (a % 3600) / 60;
            if (minutes != 0) {
                s += om_sprintf(":%d", minutes);
            }
        }
        return s;
    }
    case DST:
        return v != 0 ? " DST" : " NODST";
    case AM:
        return "AM";
    case PM:
        return "PM";
    case GroupStart:
        return "(";
    case GroupOr:
        return "|";
    case GroupEnd:
        return ")";
    case Invalid:
        return "INVALID";
    default:
        return std::string();
    }
}

std::ostream& OmDateExpTerm::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateExpTerm", os, indent);
    d.add("m_type", static_cast<int>(m_type));
    d.add("m_value", m_value);
    d.add_entry("str", to_string(NoTerm, m_type));
    d.add_entry("m_tag", m_tag);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateExpTerm& term)
{
    return term.dump(os, 0);
}
