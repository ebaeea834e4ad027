// A point in time to the microsecond with a time-zone code. The fields hold
// the UTC position; the zone says where the date is broken down for display.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class OmDuration;

class OmDate
{
public:
    OmDate();
    OmDate(int year, int day, int second, int micro, int zone);
    OmDate(const OmDate& other) = default;
    OmDate& operator=(const OmDate& other) = default;
    virtual ~OmDate() = default;

    bool operator==(const OmDate& other) const;
    bool operator!=(const OmDate& other) const { return !(*this == other); }
    bool operator<(const OmDate& other) const;
    bool operator>(const OmDate& other) const;

    OmDate operator+(const OmDuration& duration) const;
    OmDuration operator-(const OmDate& other) const;

    void set_blank();
    void set_invalid();
    bool is_blank() const;
    bool is_invalid() const;
    bool is_ok() const { return !is_blank() && !is_invalid(); }

    int get_year() const { return m_year; }
    int get_day_of_year() const { return m_day; }
    int get_second_of_day() const { return m_second; }
    int get_microsecond() const { return m_micro; }
    int get_timezone() const { return m_timeZone; }

    std::int64_t get_time_t() const;
    static OmDate from_time_t(std::int64_t seconds, int micro);

    std::string to_string(const std::string& format) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static const int C_BlankDateYear = 9999;
    static const int C_InvalidDateYear = 9998;
    static const OmDate C_Blank;
    static const OmDate C_Invalid;

private:
    int m_year = C_InvalidDateYear;
    int m_day = 0;
    int m_second = 0;
    int m_micro = 0;
    int m_timeZone = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDate& date);
