#include "omprogress.h"
#include "omdatetextutil.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

const OmProgress OmProgress::C_Zero;

OmProgress::OmProgress()
{
    clear();
}

OmProgress::OmProgress(const OmProgress& other)
{
    clear();
    *this = other;
}

OmProgress& OmProgress::operator=(const OmProgress& other)
{
    if (this != &other) {
        m_duration = other.m_duration;
        m_completed = other.m_completed;
        m_completion = other.m_completion;
        m_addCount = other.m_addCount;
    }
    return *this;
}

bool OmProgress::operator==(const OmProgress& other) const
{
    return m_duration == other.m_duration && m_completion == other.m_completion &&
           m_addCount == other.m_addCount;
}

void OmProgress::clear()
{
    m_duration = OmDuration();
    m_completed = OmDuration();
    m_completion = 0.0;
    m_addCount = 0;
}

void OmProgress::set_defaults(bool)
{
    clear();
}

void OmProgress::set_completion(double percent)
{
    m_completion = percent;
    m_completed = m_duration * (percent / 100.0);
    // The percent is derived again from the rounded completed part, so it
    // always matches what is written and read back.
    if (m_duration > 0) {
        m_completion = (m_completed / m_duration) * 100.0;
    }
    m_addCount = 0;
}

void OmProgress::set_duration(const OmDuration& duration)
{
    m_duration = duration;
    set_completion(m_completion);
}

void OmProgress::add_component(const OmProgress& c)
{
    // A parent adds up every child on every pass: the sums are normalised
    // in place, without the temporaries of the duration's operators.
    const OmDuration& d = c.m_duration;
    const OmDuration& k = c.m_completed;
    m_duration.set_duration(m_duration.get_days() + d.get_days(),
                            m_duration.get_seconds() + d.get_seconds(),
                            m_duration.get_micro() + d.get_micro());
    m_completed.set_duration(m_completed.get_days() + k.get_days(),
                             m_completed.get_seconds() + k.get_seconds(),
                             m_completed.get_micro() + k.get_micro());
    const int before = m_addCount;
    m_addCount += c.m_addCount != 0 ? c.m_addCount : 1;
    // Above zero in the duration's own order: days, then seconds, then
    // microseconds.
    const bool positive = m_duration.get_days() > 0 ||
                          (m_duration.get_days() == 0 &&
                           (m_duration.get_seconds() > 0 ||
                            (m_duration.get_seconds() == 0 && m_duration.get_micro() > 0)));
    if (!positive) {
        const double weight = c.m_addCount != 0 ? c.m_addCount * c.m_completion : c.m_completion;
        m_completion = (before * m_completion + weight) / m_addCount;
        return;
    }
    // The ratio as the duration's division works it out, in days.
    const auto days = [](const OmDuration& x) {
        return static_cast<double>(x.get_days()) + static_cast<double>(x.get_seconds()) / 86400.0 +
               static_cast<double>(x.get_micro()) / 86400000000.0;
    };
    const double whole = days(m_duration);
    m_completion = (whole == 0.0 ? 0.0 : days(m_completed) / whole) * 100.0;
    // A positive duration scaled by a factor from 1 to 100 keeps at least
    // a microsecond, so only a completion above 99 can round the rest away.
    const double rest = 100.0 - m_completion;
    if (!(rest >= 1.0 && rest <= 100.0) && m_duration * rest == OmDuration::C_Zero) {
        m_completion = 100.0;
    }
}

std::ostream& OmProgress::dump(std::ostream& os, int indent) const
{
    OmDump d("OmProgress", os, indent);
    std::ostringstream total;
    total << m_duration;
    std::ostringstream done;
    done << m_completed;
    d.add_entry("m_duration", total.str());
    d.add_entry("m_completed", done.str());
    d.add("m_completion", m_completion);
    d.add("m_addCount", m_addCount);
    return os;
}

char* OmProgress::put_stored(char* out) const
{
    char* end = m_duration.put_stored(out);
    // The percent as "%.12f" writes it in the "C" locale, without a
    // formatted print.
    char* const limit = out + C_StoredRoom - 1;
    char* percent = om_put_double(end, m_completion, 12);
    if (percent == nullptr) {
        // Far out of range: the long fixed form, as the appending writer
        // makes it.
        percent = std::to_chars(end, limit, m_completion, std::chars_format::fixed, 12).ptr;
    }
    *percent++ = '@';
    return percent;
}

std::ostream& operator<<(std::ostream& os, const OmProgress& progress)
{
    char text[OmProgress::C_StoredRoom];
    os.write(text, progress.put_stored(text) - text);
    return os;
}

std::istream& operator>>(std::istream& is, OmProgress& progress)
{
    progress.clear();
    OmDuration total;
    is >> total;
    std::string number;
    if (is.good()) {
        for (;;) {
            const int c = is.get();
            if (c == std::char_traits<char>::eof()) {
                is.clear(is.rdstate() & ~std::ios::failbit);
                break;
            }
            if (om_ascii_is_digit(static_cast<char>(c)) || c == '-' || c == '.') {
                number += static_cast<char>(c);
                continue;
            }
            if (c != '@') {
                is.unget();
            }
            break;
        }
    }
    progress.take_stored(total, number);
    return is;
}

std::size_t OmProgress::read_stored(std::string_view text)
{
    clear();
    OmDuration total;
    bool ran_out = false;
    std::size_t at = total.read_stored(text, &ran_out);
    std::string_view number;
    if (!ran_out) {
        const std::size_t begin = at;
        while (at < text.size() &&
               (om_ascii_is_digit(text[at]) || text[at] == '-' || text[at] == '.')) {
            ++at;
        }
        number = text.substr(begin, at - begin);
        if (at < text.size() && text[at] == '@') {
            ++at;
        }
    }
    take_stored(total, number);
    return at;
}

void OmProgress::take_stored(const OmDuration& total, std::string_view number)
{
    // set_completion below sets every derived field from the total.
    m_duration = total;
    double percent = number.empty() ? 0.0 : om_read_double(number);
    if (!std::isfinite(percent)) {
        percent = 0.0; // digits beyond any double: unreadable
    }
    // The percent is written with twelve decimals: one typed with more is
    // taken as that text reads, or the next save would write a percent
    // that reads back as another value (a tiny one as none at all).
    const std::size_t point = number.find('.');
    if (point != std::string_view::npos && number.size() - point - 1 > 12) {
        char text[C_StoredRoom];
        const char* const end =
            std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 12).ptr;
        percent = om_read_double(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    // The completed part is derived with the rounding of scaling, which does
    // not always give the stored percent back; recomputing it would move the
    // stored value a little on every save. The percent read is kept, so the
    // percent set_completion derives again is not worked out here.
    m_completed = m_duration * (percent / 100.0);
    m_completion = percent;
    m_addCount = 0;
}
