#include "omdate.h"
#include "omduration.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"

#include <ctime>
#include <ostream>

namespace {

bool is_leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days from 1970-01-01 to 1 January of the year.
std::int64_t days_to_year(int year)
{
    std::int64_t days = 0;
    if (year >= 1970) {
        for (int y = 1970; y < year; ++y) {
            days += is_leap(y) ? 366 : 365;
        }
    } else {
        for (int y = year; y < 1970; ++y) {
            days -= is_leap(y) ? 366 : 365;
        }
    }
    return days;
}

} // namespace

const OmDate OmDate::C_Blank(C_BlankDateYear, 0, 0, 0, 0);
const OmDate OmDate::C_Invalid(C_InvalidDateYear, 0, 0, 0, 0);

OmDate::OmDate() = default;

OmDate::OmDate(int year, int day, int second, int micro, int zone)
    : m_year(year), m_day(day), m_second(second), m_micro(micro), m_timeZone(zone)
{
}

bool OmDate::operator==(const OmDate& other) const
{
    return m_year == other.m_year && m_day == other.m_day && m_second == other.m_second &&
           m_micro == other.m_micro && m_timeZone == other.m_timeZone;
}

bool OmDate::operator<(const OmDate& other) const
{
    if (!is_ok()) {
        return false;
    }
    if (!other.is_ok()) {
        return true;
    }
    if (m_year != other.m_year) {
        return m_year < other.m_year;
    }
    if (m_day != other.m_day) {
        return m_day < other.m_day;
    }
    if (m_second != other.m_second) {
        return m_second < other.m_second;
    }
    return m_micro < other.m_micro;
}

bool OmDate::operator>(const OmDate& other) const
{
    if (!is_ok()) {
        return true;
    }
    if (!other.is_ok()) {
        return false;
    }
    return other < *this;
}

void OmDate::set_blank()
{
    *this = OmDate(C_BlankDateYear, 0, 0, 0, 0);
}

void OmDate::set_invalid()
{
    *this = OmDate(C_InvalidDateYear, 0, 0, 0, 0);
}

bool OmDate::is_blank() const
{
    return m_year == C_BlankDateYear && m_day == 0 && m_second == 0 && m_micro == 0;
}

bool OmDate::is_invalid() const
{
    return m_year == C_InvalidDateYear && m_day == 0 && m_second == 0 && m_micro == 0;
}

std::int64_t OmDate::get_time_t() const
{
    return (days_to_year(m_year) + m_day) * 86400 + m_second;
}

OmDate OmDate::from_time_t(std::int64_t seconds, int micro)
{
    std::int64_t days = seconds / 86400;
    std::int64_t secs = seconds % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int year = 1970;
    while (days < 0) {
        --year;
        days += is_leap(year) ? 366 : 365;
    }
    while (days >= (is_leap(year) ? 366 : 365)) {
        days -= is_leap(year) ? 366 : 365;
        ++year;
    }
    return OmDate(year, static_cast<int>(days), static_cast<int>(secs), micro, 0);
}

OmDate OmDate::operator+(const OmDuration& duration) const
{
    std::int64_t micro = static_cast<std::int64_t>(m_micro) + duration.get_microseconds();
    std::int64_t secs = get_time_t() + duration.get_as_seconds();
    secs += micro / 1000000;
    micro %= 1000000;
    if (micro < 0) {
        micro += 1000000;
        --secs;
    }
    OmDate result = from_time_t(secs, static_cast<int>(micro));
    result.m_timeZone = m_timeZone;
    return result;
}

OmDuration OmDate::operator-(const OmDate& other) const
{
    const std::int64_t secs = get_time_t() - other.get_time_t();
    return OmDuration(0, secs, m_micro - other.m_micro);
}

std::string OmDate::to_string(const std::string& format) const
{
    if (!is_ok()) {
        return std::string();
    }
    const std::time_t t = static_cast<std::time_t>(get_time_t());
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        const char c = format[++i];
        switch (c) {
        case 'D':
            out += om_sprintf("%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            break;
        case 'T':
            out += om_sprintf("%02d:%02d", tm.tm_hour, tm.tm_min);
            break;
        case 'H':
            out += om_sprintf("%02d", tm.tm_hour);
            break;
        case 'M':
            out += om_sprintf("%02d", tm.tm_min);
            break;
        case 'U':
            out += om_sprintf("%02d.%06d", tm.tm_sec, m_micro);
            break;
        default:
            out += '%';
            out += c;
        }
    }
    return out;
}

std::ostream& OmDate::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDate", os, indent);
    d.add("m_year", m_year);
    d.add("m_day", m_day);
    d.add("m_second", m_second);
    d.add("m_micro", m_micro);
    d.add("m_timeZone", m_timeZone);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDate& date)
{
    return os << date.to_string("%D %H:%M:%U");
}
