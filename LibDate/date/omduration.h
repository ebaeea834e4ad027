// A signed span of time: whole 24-hour days, seconds and microseconds. The
// difference of two dates, the amount dates move by, work amounts of tasks.
// Stored objects write it in a fixed-width digit text ending in "@".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class OmDuration
{
public:
    OmDuration() = default;
    explicit OmDuration(std::int64_t seconds) { set_duration(0, seconds, 0); }
    OmDuration(std::int64_t days, std::int64_t seconds, int microseconds)
    {
        set_duration(days, seconds, microseconds);
    }
    OmDuration(const OmDuration& other) = default;
    OmDuration& operator=(const OmDuration& other) = default;
    ~OmDuration() = default;

    void set_defaults(bool full = true);
    // Inline for the common case of parts already in range and of one sign,
    // which the scheduler makes millions of times a pass.
    void set_duration(std::int64_t days, std::int64_t seconds, int microseconds)
    {
        m_days = days;
        m_seconds = seconds;
        m_micro = microseconds;
        if (!is_settled()) {
            normalise();
        }
    }

    std::int64_t get_days() const { return m_days; }
    std::int64_t get_seconds() const { return m_seconds; }
    int get_micro() const { return m_micro; }
    int get_microseconds() const { return m_micro; }

    std::int64_t get_as_seconds() const { return m_days * 86400 + m_seconds; }
    double get_as_dseconds() const;
    std::int64_t get_as_hours() const;
    double get_as_days() const;
    void get_breakdown(int& days, int& hours, int& minutes, int& seconds, int& micro) const;

    bool operator==(const OmDuration& other) const
    {
        return m_days == other.m_days && m_seconds == other.m_seconds && m_micro == other.m_micro;
    }
    bool operator!=(const OmDuration& other) const { return !(*this == other); }
    // Inline, with the sums below: the scheduler and the pass compare and
    // add durations millions of times, and a call was most of each.
    bool operator<(const OmDuration& other) const
    {
        if (m_days != other.m_days) {
            return m_days < other.m_days;
        }
        if (m_seconds != other.m_seconds) {
            return m_seconds < other.m_seconds;
        }
        return m_micro < other.m_micro;
    }
    bool operator<=(const OmDuration& other) const { return !(other < *this); }
    bool operator>(const OmDuration& other) const { return other < *this; }
    bool operator>=(const OmDuration& other) const { return !(*this < other); }
    bool operator==(std::int64_t seconds) const { return *this == OmDuration(seconds); }
    bool operator<(std::int64_t seconds) const { return *this < OmDuration(seconds); }
    bool operator>(std::int64_t seconds) const { return *this > OmDuration(seconds); }

    OmDuration operator+(const OmDuration& other) const
    {
        return OmDuration(m_days + other.m_days, m_seconds + other.m_seconds,
                          m_micro + other.m_micro);
    }
    OmDuration operator-(const OmDuration& other) const
    {
        return OmDuration(m_days - other.m_days, m_seconds - other.m_seconds,
                          m_micro - other.m_micro);
    }
    OmDuration& operator+=(const OmDuration& other)
    {
        set_duration(m_days + other.m_days, m_seconds + other.m_seconds, m_micro + other.m_micro);
        return *this;
    }
    OmDuration& operator-=(const OmDuration& other)
    {
        set_duration(m_days - other.m_days, m_seconds - other.m_seconds, m_micro - other.m_micro);
        return *this;
    }
    OmDuration operator*(double factor) const;
    double operator/(const OmDuration& other) const;

    // Clock texts for people: "HH:MM", "HH:MM:SS" or "HH:MM:SS.uuuuuu".
    std::string to_string(bool with_seconds = false) const;
    std::string to_string_day(bool with_seconds = false) const;

    // Reads typed input ("1:30", "1.5", "90 min", "2d"); days count as the
    // locale's working hours. Text without a usable number gives the default.
    bool from_string(const std::string& text, std::int64_t default_seconds);

    std::ostream& dump(std::ostream& os, int indent) const;

    // Writes the stored text of operator<< at out, which has room for
    // C_StoredRoom bytes, without a stream; returns the end written.
    char* put_stored(char* out) const;
    // Three fields of at most 21 characters and the "@".
    static constexpr std::size_t C_StoredRoom = 3 * 21 + 1;
    // Reads the stored text at the start of text as operator>> reads it
    // from a stream, without one; returns the characters taken, the "@"
    // that ends it included. ran_out, when given, tells whether the text
    // ended before anything else did (where a stream would be at its end).
    std::size_t read_stored(std::string_view text, bool* ran_out = nullptr);

    static const OmDuration C_Zero;
    // The days the stored text holds; every setter keeps within them.
    static constexpr std::int64_t C_MaxDays = 99999999;
    static constexpr std::int64_t C_MinDays = -9999999;

private:
    friend std::istream& operator>>(std::istream& is, OmDuration& duration);
    // The value of the digits and signs read from the stored text.
    void set_stored_digits(std::string_view number);

    static constexpr std::int64_t C_DaySecs = 86400;
    static constexpr int C_MicroSecs = 1000000;
    // Whether normalise would leave the parts as they are.
    bool is_settled() const
    {
        return m_micro > -C_MicroSecs && m_micro < C_MicroSecs && m_seconds > -C_DaySecs &&
               m_seconds < C_DaySecs && !(m_seconds > 0 && m_micro < 0) &&
               !(m_seconds < 0 && m_micro > 0) && !(m_days > 0 && m_seconds < 0) &&
               !(m_days < 0 && m_seconds > 0) && m_days <= C_MaxDays && m_days >= C_MinDays;
    }
    // Carries the parts into range, gives them one sign and keeps the days
    // within what the stored text holds.
    void normalise();

    std::int64_t m_days = 0;
    std::int64_t m_seconds = 0;
    int m_micro = 0;
};

// The stored digit text: "%08ld%08ld[%06d]@".
std::ostream& operator<<(std::ostream& os, const OmDuration& duration);
std::istream& operator>>(std::istream& is, OmDuration& duration);
