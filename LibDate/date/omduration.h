// A span of time: whole days, seconds within the day and microseconds.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class OmDuration
{
public:
    OmDuration() = default;
    explicit OmDuration(std::int64_t seconds);
    OmDuration(std::int64_t days, std::int64_t seconds, int microseconds);

    bool operator==(const OmDuration& other) const
    {
        return m_days == other.m_days && m_seconds == other.m_seconds && m_micro == other.m_micro;
    }
    bool operator!=(const OmDuration& other) const { return !(*this == other); }

    std::int64_t get_days() const { return m_days; }
    std::int64_t get_seconds() const { return m_seconds; }
    int get_microseconds() const { return m_micro; }
    std::int64_t get_as_seconds() const { return m_days * 86400 + m_seconds; }
    double get_as_days() const;

    std::string to_string(bool with_seconds = true) const;

private:
    void normalise();

    std::int64_t m_days = 0;
    std::int64_t m_seconds = 0;
    int m_micro = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDuration& duration);
