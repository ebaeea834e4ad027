#include "omdate.h"
#include "omdatedetails.h"
#include "omdateparser.h"
#include "omdatetextutil.h"
#include "omdateutils.h"
#include "omduration.h"
#include "omlocale.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"
#include "LibObject/object/omid.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

const OmDate OmDate::C_Blank(RawTag{}, C_BlankDateYear);
const OmDate OmDate::C_Invalid(RawTag{}, C_InvalidDateYear);

namespace
{

// Free text is read by the date language unless a test installs another reader.
std::atomic<OmDate::TextReader> g_textReader{&OmDateParser::read_date};

// Floor division and the matching non-negative remainder.
std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Removes the first n (at most 6) characters of a stored number, digits and
// minus signs only, and returns their value read as a number is read: an
// optional minus, then the digits up to the first other character.
int get_substr_int(std::string_view& number, std::size_t n)
{
    const std::string_view head = number.substr(0, n);
    number.remove_prefix(head.size());
    std::size_t i = 0;
    const bool negative = !head.empty() && head[0] == '-';
    if (negative) {
        ++i;
    }
    int value = 0;
    for (; i < head.size() && om_ascii_is_digit(head[i]); ++i) {
        value = value * 10 + (head[i] - '0');
    }
    return negative ? -value : value;
}

bool stored_number_char(char c)
{
    return om_ascii_is_digit(c) || c == '-';
}

// The date of a stored text once read: the free-text expression between
// quotes when there is one, else a count of seconds (fewer than 12 digits)
// or the digit fields.
void set_stored(OmDate& date, std::string_view number, const std::string& expression)
{
    if (!expression.empty()) {
        date.from_string(expression, nullptr, nullptr);
        return;
    }
    if (number.size() < 12) {
        date.set_time_t(om_read_integer(number, INT64_MIN, INT64_MAX), OmDate::C_DefaultTime);
        OmDateDetails dd(date, OmDate::C_OriginalTime);
        const bool dst = OmDateUtils::date_is_dst(dd.m_dayMonth, dd.m_month, dd.m_year);
        date.set_timezone(OmDateUtils::set_dst_flag(date.get_timezone(), dst));
        return;
    }
    int micro = 0;
    if (number.size() > 26) {
        micro = get_substr_int(number, 6);
    }
    const int second = get_substr_int(number, 2);
    const int minute = get_substr_int(number, 2);
    const int hour = get_substr_int(number, 2);
    const int day = get_substr_int(number, 2);
    const int month = get_substr_int(number, 2);
    const int year = get_substr_int(number, 5);
    const int zone = get_substr_int(number, 6);
    date.set_date(year, month, day, hour, minute, second, micro, 0);
    date.set_timezone(zone);
}

// "%0Nd" of a date field, as om_sprintf wrote it.
std::string padded(int value, int width)
{
    std::string text;
    om_append_padded(text, value, width);
    return text;
}

// Replaces every occurrence of the code. A value that holds its own code is
// replaced once from left to right instead of searching again from the
// start, which would never end.
void repl_string(std::string& text, const char* code, const std::string& value)
{
    const std::string c(code);
    const bool self = value.find(c) != std::string::npos;
    std::string::size_type pos = text.find(c);
    while (pos != std::string::npos) {
        text.replace(pos, c.size(), value);
        pos = text.find(c, self ? pos + value.size() : 0);
    }
}

// Most patterns use a handful of the codes: the value of a code is only
// made when the text holds it, since formatting every one is what a long
// list of dates pays for. The codes present are found in one scan, and again
// after each replacement, since a value may bring codes of its own.
class FormatCodes
{
public:
    explicit FormatCodes(const std::string& text) { scan(text); }
    void scan(const std::string& text)
    {
        m_present.reset();
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '%') {
                m_present.set(static_cast<unsigned char>(text[i + 1]));
            }
        }
    }
    bool has(char code) const { return m_present.test(static_cast<unsigned char>(code)); }
    bool any() const { return m_present.any(); }

private:
    std::bitset<256> m_present;
};

template <typename F>
void repl_lazy(std::string& text, FormatCodes& codes, const char* code, F make_value)
{
    if (codes.has(code[1])) {
        repl_string(text, code, make_value());
        codes.scan(text);
    }
}

} // namespace

OmDate::OmDate(E_DateInit init)
{
    switch (init) {
    case E_InitZero:
        set_zero();
        break;
    case E_InitBlank:
        set_blank();
        break;
    default:
        set_invalid();
        break;
    }
}

OmDate::OmDate(int year, int day, int second, int micro, int zone)
    : m_year(year), m_day(day), m_second(second), m_micro(micro)
{
    set_timezone(zone);
}

OmDate::OmDate(int year, int month, int day, int hour, int minute, int second, int micro, int zone)
{
    set_date(year, month, day, hour, minute, second, micro, zone);
}

OmDate::OmDate(const std::string& text, const OmRepeatConfig* config, const OmDate* base)
{
    from_string(text, config, base);
}

void OmDate::set_defaults(bool)
{
    set_invalid();
}

void OmDate::set_date(int year, int month, int day, int hour, int minute, int second, int micro,
                      int zone)
{
    // Wide arithmetic: a caller may pass far out-of-range fields. Time fields
    // that fit stay on the day given (as the zone request expects); larger
    // ones are folded into days first.
    std::int64_t secs = static_cast<std::int64_t>(hour) * C_HourSecs +
                        static_cast<std::int64_t>(minute) * C_MinSecs + second;
    std::int64_t extra_days = 0;
    if (secs > INT32_MAX / 2 || secs < INT32_MIN / 2) {
        extra_days = floor_div(secs, C_DaySecs);
        secs -= extra_days * C_DaySecs;
    }
    int ryear = 0;
    int ryday = 0;
    int rmonth = 0;
    int rday = 0;
    OmDateUtils::calc_yearday(year, month, day, ryear, ryday, rmonth, rday);
    m_year = ryear;
    m_day = ryday;
    m_second = static_cast<int>(secs);
    m_micro = micro;
    if (extra_days != 0) {
        const std::int64_t d = static_cast<std::int64_t>(m_day) + extra_days;
        const std::int64_t cycles = floor_div(d, 146097);
        m_year = static_cast<int>(m_year + cycles * 400);
        m_day = static_cast<int>(d - cycles * 146097);
        recalculate();
    }
    const int request = OmDateUtils::zone_request(zone, m_timeZone);
    if (request != C_LocalTime) {
        m_timeZone = request;
        m_second -= OmDateUtils::zone_to_seconds(m_timeZone, true);
        recalculate();
        return;
    }
    // The fields are a wall-clock time of local time: its offset is the one
    // of that wall-clock time, not of the instant the fields name in GMT.
    OmDate wall(*this);
    wall.recalculate();
    // Where the time lies within the day given, the wall day is the one
    // already folded from the fields.
    int wyear = ryear;
    int wmonth = rmonth;
    int wday = rday;
    if (wall.m_year != ryear || wall.m_day != ryday) {
        OmDateUtils::breakdown_yearday(wall.m_day, wall.m_year, wyear, wmonth, wday);
    }
    const int local = omlocale()->get_local_timezone();
    m_timeZone = OmDateUtils::set_dst_flag(
        local, OmDateUtils::wall_is_dst(wyear, wmonth, wday, wall.m_second));
    m_second -= OmDateUtils::zone_to_seconds(m_timeZone, true);
    recalculate();
    // A time the clocks skip names the moment that far past the change,
    // which the new clock shows.
    if (m_year == wall.m_year && m_day == wall.m_day) {
        m_timeZone = OmDateUtils::set_dst_flag(
            local, OmDateUtils::instant_is_dst(wyear, wmonth, wday, m_second));
    } else {
        m_timeZone = OmDateUtils::expand_timezone(C_LocalTime, *this);
    }
}

void OmDate::set_timezone(int zone)
{
    m_timeZone = OmDateUtils::expand_timezone(zone, *this);
}

void OmDate::recalculate()
{
    if (m_micro < 0 || m_micro >= C_MicroSecs) {
        const std::int64_t q = floor_div(m_micro, C_MicroSecs);
        m_micro -= static_cast<int>(q * C_MicroSecs);
        m_second = static_cast<int>(m_second + q);
    }
    if (m_second < 0 || m_second >= C_DaySecs) {
        const std::int64_t q = floor_div(m_second, C_DaySecs);
        m_second -= static_cast<int>(q * C_DaySecs);
        m_day = static_cast<int>(m_day + q);
    }
    if (m_day < 0 || m_day >= 366) {
        // 400 Gregorian years are always 146097 days.
        const std::int64_t cycles = floor_div(m_day, 146097);
        m_day -= static_cast<int>(cycles * 146097);
        m_year = static_cast<int>(m_year + cycles * 400);
    }
    // Every year has 365 days: a day before the last needs no leap rule.
    if (m_day < 0 || m_day >= 365) {
        while (m_day < 0) {
            --m_year;
            m_day += OmDateUtils::days_in_year(m_year);
        }
        for (int len = OmDateUtils::days_in_year(m_year); m_day >= len;
             len = OmDateUtils::days_in_year(m_year)) {
            m_day -= len;
            ++m_year;
        }
    }
    // The stored text has five places for the year: a date beyond them
    // becomes the nearest one it can hold, so it reads back as it is.
    if (m_year > C_MaxYear) {
        m_year = C_MaxYear;
        m_day = OmDateUtils::days_in_year(m_year) - 1;
        m_second = C_DaySecs - 1;
        m_micro = C_MicroSecs - 1;
    } else if (m_year < C_MinYear) {
        m_year = C_MinYear;
        m_day = m_second = m_micro = 0;
    }
}

bool compare_omdates(const OmDate& a, const OmDate& b)
{
    return a < b;
}

OmDuration OmDate::operator-(const OmDate& other) const
{
    // Most differences are within one year, with no days before it to count.
    const std::int64_t days =
        static_cast<std::int64_t>(m_day) - other.m_day +
        (m_year == other.m_year
             ? 0
             : OmDateUtils::days_before_year(m_year) - OmDateUtils::days_before_year(other.m_year));
    return OmDuration(days, static_cast<std::int64_t>(m_second) - other.m_second,
                      m_micro - other.m_micro);
}

OmDate& OmDate::operator+=(const OmDuration& duration)
{
    // The duration is normalised, so its seconds and microseconds are below
    // a day and a second; the days may be large, and recalculate folds them
    // by 400-year cycles.
    const std::int64_t cycles = floor_div(duration.get_days(), 146097);
    const std::int64_t days = duration.get_days() - cycles * 146097;
    m_year = static_cast<int>(m_year + cycles * 400);
    m_second = static_cast<int>(m_second + duration.get_seconds());
    m_day = static_cast<int>(m_day + days);
    m_micro += duration.get_micro();
    recalculate();
    return *this;
}

OmDate& OmDate::operator-=(const OmDuration& duration)
{
    return *this +=
           OmDuration(-duration.get_days(), -duration.get_seconds(), -duration.get_micro());
}

OmDate OmDate::operator+(const OmDuration& duration) const
{
    OmDate d(*this);
    d += duration;
    return d;
}

OmDate OmDate::operator-(const OmDuration& duration) const
{
    OmDate d(*this);
    d -= duration;
    return d;
}

OmDuration OmDate::get_duration() const
{
    // Days before the year counted from year 0; before year 0 the lengths of
    // the years in between are subtracted.
    const std::int64_t days =
        OmDateUtils::days_before_year(m_year) - OmDateUtils::days_before_year(0) + m_day;
    return OmDuration(days, m_second, m_micro);
}

void OmDate::set_latest(const OmDate& other)
{
    if (!is_ok()) {
        *this = other;
    } else if (other.is_ok() && *this < other) {
        *this = other;
    }
}

void OmDate::set_earliest(const OmDate& other)
{
    if (!is_ok()) {
        *this = other;
    } else if (other.is_ok() && other < *this) {
        *this = other;
    }
}

void OmDate::set_time_t(std::int64_t seconds, int zone)
{
    const std::int64_t days = floor_div(seconds, C_DaySecs);
    const std::int64_t secs = seconds - days * C_DaySecs;
    std::int64_t rest = days;
    const std::int64_t cycles = floor_div(rest, 146097);
    rest -= cycles * 146097;
    m_year = static_cast<int>(1970 + cycles * 400);
    m_day = static_cast<int>(rest);
    m_second = static_cast<int>(secs);
    m_micro = 0;
    recalculate();
    set_timezone(zone);
}

std::int64_t OmDate::get_time_t() const
{
    return (OmDateUtils::days_before_year(m_year) + m_day) * C_DaySecs + m_second;
}

OmId OmDate::to_id() const
{
    return OmId(m_year, m_day, m_second);
}

OmDate OmDate::from_id(const OmId& id)
{
    return OmDate(id.m_id, id.m_seq, id.m_group, 0, C_DefaultTime);
}

OmDate OmDate::from_time_t(std::int64_t seconds, int micro)
{
    OmDate d;
    d.set_time_t(seconds, C_GMT);
    d.set_micro(micro);
    d.recalculate();
    return d;
}

bool OmDate::from_string(const std::string& text, const OmRepeatConfig* config, const OmDate* base)
{
    const TextReader reader = g_textReader.load();
    if (reader == nullptr) {
        set_invalid();
        return false;
    }
    *this = reader(text, config, base);
    return !is_invalid();
}

OmDate::TextReader OmDate::set_text_reader(TextReader reader)
{
    return g_textReader.exchange(reader);
}

std::string OmDate::to_string(const std::string& pattern) const
{
    if (!is_ok()) {
        return std::string();
    }
    const OmLocale* loc = omlocale();
    std::string s = pattern.empty() ? loc->date_format() : pattern;
    if (s.find('%') == std::string::npos) {
        return s;
    }
    // A date of the local zone shows the wall clock of its instant: one
    // moved across a change of the clocks by a span of time still carries
    // the other side's offset, and would show a time the clocks skip or an
    // hour off. Dates of other zones show in their own.
    const int local = loc->get_local_timezone();
    int zone = m_timeZone;
    if (OmDateUtils::zones_equivalent(zone, local)) {
        zone = OmDateUtils::set_dst_flag(local, OmDateUtils::instant_is_dst(*this));
    }
    OmDate shown(*this);
    shown.m_timeZone = zone;
    OmDateDetails dd(shown, C_OriginalTime);
    FormatCodes codes(s);

    // The relative formats of %F, %C, %t and %c; only the first, second and
    // fourth look at the current time.
    const bool relative = codes.has('F') || codes.has('C') || codes.has('c');
    // The day parts only matter to %F, %C and %c, which most patterns lack.
    std::string day_part;
    std::string day_only;
    std::string combined;
    bool parts_made = false;
    const auto make_parts = [&] {
        if (parts_made) {
            return;
        }
        parts_made = true;
        OmDateDetails nd = dd;
        if (relative) {
            nd.set_date(OmDateUtils::now(), C_OriginalTime);
        }
        if (dd.m_year == nd.m_year && dd.m_weekYear != 0 && dd.m_weekYear != 51) {
            if (dd.m_weekYear == nd.m_weekYear) {
                if (dd.m_dayYear != nd.m_dayYear) {
                    day_part = "%a ";
                    day_only = "%a";
                }
            } else {
                day_part = "%a " + loc->day_format(true);
                day_only = loc->day_format(true);
            }
        } else {
            day_part = "%a " + loc->day_format(false);
            day_only = loc->day_format(false);
        }
        const std::string time_part = loc->time_format(dd.m_second == 0);
        if (day_part.empty()) {
            combined = time_part;
            day_part = "%a";
        } else {
            combined = day_part + " " + time_part;
        }
        if (day_only.empty()) {
            day_only = "%a";
        }
    };

    repl_lazy(s, codes, "%D", [&] { return loc->day_format(false); });
    repl_lazy(s, codes, "%E", [&] { return loc->day_format(false); });
    repl_lazy(s, codes, "%T", [&] { return loc->time_format(false); });
    repl_lazy(s, codes, "%F", [&] {
        make_parts();
        return day_part;
    });
    repl_lazy(s, codes, "%C", [&] {
        make_parts();
        return combined;
    });
    repl_lazy(s, codes, "%t", [&] { return loc->time_format(dd.m_second == 0); });
    repl_lazy(s, codes, "%i", [&] { return loc->time_format(true); });
    repl_lazy(s, codes, "%c", [&] {
        make_parts();
        return day_only;
    });
    if (!codes.any()) {
        return s;
    }
    repl_lazy(s, codes, "%a", [&] { return std::string(loc->weekday_name(dd.m_dayWeek, true)); });
    repl_lazy(s, codes, "%A", [&] { return std::string(loc->weekday_name(dd.m_dayWeek, false)); });
    repl_lazy(s, codes, "%b", [&] { return std::string(loc->month_name(dd.m_month, true)); });
    repl_lazy(s, codes, "%B", [&] { return std::string(loc->month_name(dd.m_month, false)); });
    repl_lazy(s, codes, "%d", [&] { return padded(dd.m_dayMonth + 1, 2); });
    repl_lazy(s, codes, "%e", [&] { return std::string(om_sprintf("%2d", dd.m_dayMonth + 1)); });
    repl_lazy(s, codes, "%H", [&] { return padded(dd.m_hour, 2); });
    repl_lazy(s, codes, "%I", [&] { return padded(((dd.m_hour + 11) % 12) + 1, 2); });
    repl_lazy(s, codes, "%j", [&] { return padded(dd.m_dayYear + 1, 3); });
    repl_lazy(s, codes, "%k", [&] { return padded(dd.m_hour, 2); });
    repl_lazy(s, codes, "%l",
              [&] { return std::string(om_sprintf("%2d", ((dd.m_hour + 11) % 12) + 1)); });
    repl_lazy(s, codes, "%m", [&] { return padded(dd.m_month + 1, 2); });
    repl_lazy(s, codes, "%M", [&] { return padded(dd.m_minute, 2); });
    repl_lazy(s, codes, "%n", [&] { return std::string("\n"); });
    repl_lazy(s, codes, "%p", [&] { return std::string(dd.m_hour >= 12 ? "PM" : "AM"); });
    repl_lazy(s, codes, "%P", [&] { return std::string(dd.m_hour >= 12 ? "pm" : "am"); });
    repl_lazy(s, codes, "%s", [&] {
        return std::string(om_sprintf("%lld", static_cast<long long>(get_time_t())));
    });
    repl_lazy(s, codes, "%S", [&] { return padded(dd.m_second, 2); });
    repl_lazy(s, codes, "%u",
              [&] { return std::string(om_sprintf("%d", dd.m_dayWeek == 0 ? 7 : dd.m_dayWeek)); });
    repl_lazy(s, codes, "%U",
              [&] { return std::string(om_sprintf("%02d.%06d", dd.m_second, dd.m_micro)); });
    repl_lazy(s, codes, "%w", [&] { return std::string(om_sprintf("%d", dd.m_dayWeek)); });
    repl_lazy(s, codes, "%W", [&] { return padded(dd.m_weekYear, 3); });
    repl_lazy(s, codes, "%y", [&] { return padded(((dd.m_year % 100) + 100) % 100, 2); });
    repl_lazy(s, codes, "%Y", [&] { return padded(dd.m_year, 4); });
    if (!codes.has('z') && !codes.has('Z')) {
        return s;
    }
    const std::string zone_text = OmDateUtils::zone_to_string(zone, C_OriginalTime);
    if (OmDateUtils::zones_equivalent(zone, local)) {
        repl_string(s, " %z", "");
        repl_string(s, "%z", "");
    } else {
        repl_string(s, "%z", zone_text);
    }
    repl_string(s, "%Z", zone_text);
    return s;
}

std::ostream& OmDate::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDate", os, indent);
    d.add_entry("m_date", to_string(std::string()));
    d.add("m_timeZone", m_timeZone);
    return os;
}

char* OmDate::put_stored(char* out) const
{
    int year = 0;
    int month = 0;
    int day = 0;
    OmDateUtils::breakdown_yearday(m_day, m_year, year, month, day);
    const int hour = m_second / 3600;
    const int minute = (m_second % 3600) / 60;
    const int second = m_second % 60;
    // Every stored date goes through here: the fields are written as
    // "%0Nd" would write them, without the cost of a formatted print.
    char* end = out;
    if (m_micro != 0) {
        end = om_put_padded(end, m_micro, 6);
    }
    end = om_put_padded(end, second, 2);
    end = om_put_padded(end, minute, 2);
    end = om_put_padded(end, hour, 2);
    end = om_put_padded(end, day, 2);
    end = om_put_padded(end, month, 2);
    end = om_put_padded(end, year, 5);
    return om_put_padded(end, m_timeZone, 6);
}

std::ostream& operator<<(std::ostream& os, const OmDate& date)
{
    char text[OmDate::C_StoredRoom];
    os.write(text, date.put_stored(text) - text);
    return os;
}

std::size_t OmDate::read_stored(std::string_view text)
{
    // The usual text is digits alone: read in place.
    std::size_t pos = 0;
    while (pos < text.size() && stored_number_char(text[pos])) {
        ++pos;
    }
    if (pos == text.size() || text[pos] != '"') {
        set_stored(*this, text.substr(0, pos), std::string());
        return pos;
    }
    // Quotes may come between digits: gather the two parts as the stream
    // reader does.
    std::string number(text.substr(0, pos));
    std::string expression;
    bool quoted = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                expression += c;
            }
            continue;
        }
        if (stored_number_char(c)) {
            number += c;
        } else if (c == '"') {
            quoted = true;
        } else {
            break;
        }
    }
    set_stored(*this, number, expression);
    return pos;
}

std::istream& operator>>(std::istream& is, OmDate& date)
{
    std::string number;
    std::string expression;
    if (is.good()) {
        bool quoted = false;
        for (;;) {
            const int c = is.get();
            if (c == std::char_traits<char>::eof()) {
                is.clear(is.rdstate() & ~std::ios::failbit);
                break;
            }
            if (quoted) {
                if (c == '"') {
                    quoted = false;
                    continue;
                }
                expression += static_cast<char>(c);
                continue;
            }
            if (stored_number_char(static_cast<char>(c))) {
                number += static_cast<char>(c);
                continue;
            }
            if (c == '"') {
                quoted = true;
                continue;
            }
            is.unget();
            break;
        }
    }
    set_stored(date, number, expression);
    return is;
}
