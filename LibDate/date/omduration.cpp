#include "omduration.h"
#include "omdateparser.h"
#include "omdatetextutil.h"
#include "omlocale.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

const OmDuration OmDuration::C_Zero;

namespace
{
// "hh:mm", or "hh:mm:ss" with seconds asked for or present, with ".uuuuuu"
// when there are microseconds; as "%02lld:%02d:%02d.%06d" writes them.
void clock_text(std::string& text, long long hours, int minutes, int secs, int micro,
                bool with_seconds)
{
    om_append_padded(text, hours, 2);
    text += ':';
    om_append_padded(text, minutes, 2);
    if (with_seconds || secs != 0 || micro != 0) {
        text += ':';
        om_append_padded(text, secs, 2);
        if (micro != 0) {
            text += '.';
            om_append_padded(text, micro, 6);
        }
    }
}

// The whole part of a value and its rounded fraction at a scale; the fraction
// is stored only when it is above 0.
void set_2_part(double value, int& whole, int& fraction, int scale)
{
    whole = static_cast<int>(value);
    const int f = static_cast<int>((value - whole) * scale + 0.5);
    if (f > 0) {
        fraction = f;
    }
}

} // namespace

void OmDuration::set_defaults(bool)
{
    m_days = 0;
    m_seconds = 0;
    m_micro = 0;
}

void OmDuration::normalise()
{
    if (m_micro >= C_MicroSecs || m_micro <= -C_MicroSecs) {
        m_seconds += m_micro / C_MicroSecs;
        m_micro %= C_MicroSecs;
    }
    if (m_seconds >= C_DaySecs || m_seconds <= -C_DaySecs) {
        m_days += m_seconds / C_DaySecs;
        m_seconds %= C_DaySecs;
    }
    if (m_seconds > 0 && m_micro < 0) {
        while (m_micro < 0) {
            --m_seconds;
            m_micro += C_MicroSecs;
        }
    } else if (m_seconds < 0 && m_micro > 0) {
        while (m_micro > 0) {
            ++m_seconds;
            m_micro -= C_MicroSecs;
        }
    }
    if (m_days > 0 && m_seconds < 0) {
        while (m_seconds < 0) {
            --m_days;
            m_seconds += C_DaySecs;
        }
    } else if (m_days < 0 && m_seconds > 0) {
        while (m_seconds > 0) {
            ++m_days;
            m_seconds -= C_DaySecs;
        }
    }
    // The stored text has eight places for the days: a longer span becomes
    // the longest one it can hold, so it reads back as it is.
    if (m_days > C_MaxDays) {
        m_days = C_MaxDays;
        m_seconds = C_DaySecs - 1;
        m_micro = C_MicroSecs - 1;
    } else if (m_days < C_MinDays) {
        m_days = C_MinDays;
        m_seconds = -(C_DaySecs - 1);
        m_micro = -(C_MicroSecs - 1);
    }
}

double OmDuration::get_as_dseconds() const
{
    return static_cast<double>(m_days * C_DaySecs + m_seconds) +
           static_cast<double>(m_micro) / C_MicroSecs;
}

std::int64_t OmDuration::get_as_hours() const
{
    return m_days * 24 + (m_seconds + 1800) / 3600;
}

double OmDuration::get_as_days() const
{
    return static_cast<double>(m_days) + static_cast<double>(m_seconds) / 86400.0 +
           static_cast<double>(m_micro) / 86400000000.0;
}

void OmDuration::get_breakdown(int& days, int& hours, int& minutes, int& seconds, int& micro) const
{
    days = static_cast<int>(m_days);
    hours = static_cast<int>(m_seconds / 3600);
    minutes = static_cast<int>((m_seconds % 3600) / 60);
    seconds = static_cast<int>(m_seconds % 60);
    micro = m_micro;
}

namespace
{

// A double truncated to an integer that stays far from the ends of the type,
// so that sums of a few of them cannot overflow; not-a-number gives 0.
std::int64_t saturated(double v)
{
    const double limit = 1e18;
    if (!(v == v)) {
        return 0;
    }
    if (v > limit) {
        return static_cast<std::int64_t>(limit);
    }
    if (v < -limit) {
        return -static_cast<std::int64_t>(limit);
    }
    return static_cast<std::int64_t>(v);
}

} // namespace

OmDuration OmDuration::operator*(double factor) const
{
    // An absurd factor (a damaged stored percent) saturates instead of
    // leaving the range of the integers.
    const double x = static_cast<double>(m_days) * factor;
    const double whole = std::isfinite(x) ? std::trunc(x) : 0.0;
    std::int64_t seconds = saturated(static_cast<double>(m_seconds) * factor + 0.5);
    seconds += saturated((x - whole) * 86400.0 + 0.5);
    // The scaled microseconds can pass the range of an int; whole seconds are
    // moved out first, which normalisation would do anyway.
    std::int64_t micro = saturated(static_cast<double>(m_micro) * factor + 0.5);
    seconds += micro / C_MicroSecs;
    micro %= C_MicroSecs;
    return OmDuration(saturated(whole), seconds, static_cast<int>(micro));
}

double OmDuration::operator/(const OmDuration& other) const
{
    const double d = other.get_as_days();
    if (d == 0.0) {
        return 0.0;
    }
    return get_as_days() / d;
}

std::string OmDuration::to_string(bool with_seconds) const
{
    const long long hours = static_cast<long long>(24 * m_days + m_seconds / 3600);
    const int minutes = static_cast<int>((m_seconds % 3600) / 60);
    const int secs = static_cast<int>(m_seconds % 60);
    std::string text;
    clock_text(text, hours, minutes, secs, m_micro, with_seconds);
    return text;
}

std::string OmDuration::to_string_day(bool with_seconds) const
{
    std::string prefix;
    if (m_days == 1) {
        prefix = "1 day ";
    } else if (m_days > 1) {
        prefix = om_sprintf("%lld days ", static_cast<long long>(m_days));
    }
    const long long hours = static_cast<long long>(m_seconds / 3600);
    const int minutes = static_cast<int>((m_seconds % 3600) / 60);
    const int secs = static_cast<int>(m_seconds % 60);
    clock_text(prefix, hours, minutes, secs, m_micro, with_seconds);
    return prefix;
}

bool OmDuration::from_string(const std::string& text, std::int64_t default_seconds)
{
    std::vector<std::string> tokens;
    OmDateParser::split_duration_tokens(tokens, text);
    enum { Hours, Minutes, Seconds, Micro, Days, Count };
    int value[Count] = {0, 0, 0, 0, 0};
    bool set[Count] = {false, false, false, false, false};
    const double workhours = omlocale()->get_workhours();
    const int day_scale = static_cast<int>(workhours * 3600.0);

    // Each setter marks its counters; the fraction's counter only when the
    // fraction was stored.
    auto set_two = [&](int whole_index, int fraction_index, double v, int scale) {
        const int before = value[fraction_index];
        value[fraction_index] = 0;
        int fraction = 0;
        set_2_part(v, value[whole_index], fraction, scale);
        set[whole_index] = true;
        if (fraction > 0) {
            value[fraction_index] = fraction;
            set[fraction_index] = true;
        } else {
            value[fraction_index] = before;
        }
    };

    std::size_t i = 0;
    while (i < tokens.size()) {
        const std::string& token = tokens[i];
        if (token.empty() || !(om_ascii_is_digit(token[0]) || token[0] == '.')) {
            ++i;
            continue;
        }
        // Absurd typed numbers are capped, so no count overflows its integer.
        const double v = std::min(om_read_double(token), 1e9);
        ++i;
        if (i < tokens.size() && om_ascii_is_alpha(tokens[i][0])) {
            switch (tokens[i][0]) {
            case 'D':
                set_two(Days, Seconds, v, day_scale);
                break;
            case 'H':
                set_two(Hours, Minutes, v, 60);
                break;
            case 'M':
                set_two(Minutes, Seconds, v, 60);
                break;
            case 'S':
                value[Seconds] = static_cast<int>(v);
                set[Seconds] = true;
                break;
            case 'U':
                value[Micro] = static_cast<int>(v);
                set[Micro] = true;
                break;
            default:
                break;
            }
            continue;
        }
        if (!set[Hours]) {
            set_two(Hours, Minutes, v, 60);
        } else if (!set[Minutes]) {
            set_two(Minutes, Seconds, v, 60);
        } else if (!set[Seconds]) {
            value[Seconds] = static_cast<int>(v);
            value[Micro] = static_cast<int>((v - std::floor(v)) * 1000000.0);
            // Its fraction was the microseconds: the next plain number is days.
            set[Seconds] = true;
            set[Micro] = true;
        } else if (!set[Micro]) {
            value[Micro] = static_cast<int>(v);
            set[Micro] = true;
        } else if (!set[Days]) {
            set_two(Days, Seconds, v, day_scale);
        }
    }

    if (!set[Hours] && !set[Minutes] && !set[Seconds] && !set[Days]) {
        set_duration(0, default_seconds, 0);
        return true;
    }
    const std::int64_t seconds =
        static_cast<std::int64_t>(static_cast<double>(value[Days]) * workhours * 3600.0) +
        static_cast<std::int64_t>(value[Hours]) * 3600 +
        static_cast<std::int64_t>(value[Minutes]) * 60 + value[Seconds];
    set_duration(0, seconds, value[Micro]);
    return true;
}

std::ostream& OmDuration::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDuration", os, indent);
    d.add("m_days", m_days);
    d.add("m_seconds", m_seconds);
    d.add("m_micro", m_micro);
    return os;
}

char* OmDuration::put_stored(char* out) const
{
    // Every stored duration and progress goes through here: written as
    // "%08lld%08lld[%06d]@" would write it, without a formatted print. Each
    // field takes at most 20 digits and a sign.
    char* end = om_put_padded(out, static_cast<long long>(m_days), 8);
    end = om_put_padded(end, static_cast<long long>(m_seconds), 8);
    if (m_micro != 0) {
        end = om_put_padded(end, m_micro, 6);
    }
    *end++ = '@';
    return end;
}

std::ostream& operator<<(std::ostream& os, const OmDuration& duration)
{
    char text[OmDuration::C_StoredRoom];
    os.write(text, duration.put_stored(text) - text);
    return os;
}

std::istream& operator>>(std::istream& is, OmDuration& duration)
{
    std::string number;
    if (is.good()) {
        for (;;) {
            const int c = is.get();
            if (c == std::char_traits<char>::eof()) {
                // The end of input ends reading; the stream keeps its eof state
                // but the failbit that get() set is not an error of the value.
                is.clear(is.rdstate() & ~std::ios::failbit);
                break;
            }
            if (om_ascii_is_digit(static_cast<char>(c)) || c == '-') {
                number += static_cast<char>(c);
                continue;
            }
            if (c != '@') {
                is.unget();
            }
            break;
        }
    }
    duration.set_stored_digits(number);
    return is;
}

std::size_t OmDuration::read_stored(std::string_view text, bool* ran_out)
{
    std::size_t at = 0;
    while (at < text.size() && (om_ascii_is_digit(text[at]) || text[at] == '-')) {
        ++at;
    }
    set_stored_digits(text.substr(0, at));
    if (ran_out != nullptr) {
        *ran_out = at == text.size();
    }
    return at < text.size() && text[at] == '@' ? at + 1 : at;
}

void OmDuration::set_stored_digits(std::string_view number)
{
    const std::int64_t days =
        om_digits_to_int64(number.substr(0, std::min<std::size_t>(8, number.size())));
    const std::int64_t seconds = number.size() > 8 ? om_digits_to_int64(number.substr(8, 8)) : 0;
    // The whole rest is the microsecond part: a negative part of -100000 or
    // less is written with 7 characters and must read back whole.
    std::int64_t micro = 0;
    if (number.size() > 16 + 5) {
        micro = om_digits_to_int64(number.substr(16));
        micro = std::max<std::int64_t>(INT_MIN, std::min<std::int64_t>(INT_MAX, micro));
    }
    // Normalisation leaves the seconds and microseconds of opposite signs
    // when it borrows a day, and folding them again would change the fields:
    // parts that normalisation can have made are kept as written, so a value
    // reads back equal to the one saved.
    const bool canonical = seconds > -C_DaySecs && seconds < C_DaySecs && micro > -C_MicroSecs &&
                           micro < C_MicroSecs && !(days > 0 && seconds < 0) &&
                           !(days < 0 && seconds > 0);
    if (canonical) {
        m_days = days;
        m_seconds = seconds;
        m_micro = static_cast<int>(micro);
    } else {
        set_duration(days, seconds, static_cast<int>(micro));
    }
}
