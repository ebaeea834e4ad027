#include "omduration.h"

#include "LibCore/textstr/format.h"

#include <ostream>

OmDuration::OmDuration(std::int64_t seconds) : m_seconds(seconds)
{
    normalise();
}

OmDuration::OmDuration(std::int64_t days, std::int64_t seconds, int microseconds)
    : m_days(days), m_seconds(seconds), m_micro(microseconds)
{
    normalise();
}

void OmDuration::normalise()
{
    std::int64_t micro = m_micro;
    m_seconds += micro / 1000000;
    micro %= 1000000;
    if (micro < 0 && m_seconds > 0) {
        micro += 1000000;
        --m_seconds;
    }
    m_micro = static_cast<int>(micro);
    m_days += m_seconds / 86400;
    m_seconds %= 86400;
}

double OmDuration::get_as_days() const
{
    return static_cast<double>(m_days) + static_cast<double>(m_seconds) / 86400.0 +
           static_cast<double>(m_micro) / (86400.0 * 1000000.0);
}

std::string OmDuration::to_string(bool with_seconds) const
{
    const std::int64_t total = get_as_seconds();
    const long long hours = static_cast<long long>(total / 3600);
    const int minutes = static_cast<int>((total % 3600) / 60);
    const int seconds = static_cast<int>(total % 60);
    if (!with_seconds && seconds == 0 && m_micro == 0) {
        return om_sprintf("%02lld:%02d", hours, minutes);
    }
    std::string s = om_sprintf("%02lld:%02d:%02d", hours, minutes, seconds);
    if (m_micro != 0) {
        s += om_sprintf(".%06d", m_micro);
    }
    return s;
}

std::ostream& operator<<(std::ostream& os, const OmDuration& duration)
{
    return os << duration.to_string(true);
}
