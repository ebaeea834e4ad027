// A point in time to the microsecond with a time-zone code. The fields hold
// the UTC position of the instant; the zone only says in which zone the date
// is broken down for display and calendar arithmetic. Every stored date of the
// system is one of these, written in the compact digit text of operator<<.
// A plain value without virtual functions: a large project holds millions of
// dates, in slots, date sets and plans, and each costs only its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// For the few small operations the scheduler calls millions of times a
// pass, which the compiler otherwise leaves as calls in its largest loops.
#define OM_HOT_INLINE __attribute__((always_inline)) inline

class OmDuration;
class OmId;
class OmRepeatConfig;

class OmDate
{
public:
    enum E_DateInit { E_InitInvalid = 0, E_InitZero = 1, E_InitBlank = 2 };

    OmDate() = default;
    explicit OmDate(E_DateInit init);
    // Stores the first four as given (no normalisation), then set_timezone.
    OmDate(int year, int day, int second, int micro, int zone);
    // set_date with the same arguments.
    OmDate(int year, int month, int day, int hour, int minute, int second, int micro, int zone);
    // An invalid date, then from_string; the parse result is not reported.
    OmDate(const std::string& text, const OmRepeatConfig* config, const OmDate* base);
    OmDate(const OmDate& other) = default;
    OmDate& operator=(const OmDate& other) = default;
    ~OmDate() = default;

    void set_defaults(bool full = true);
    // Inline: every slot made starts with two invalid dates.
    void set_blank()
    {
        m_year = C_BlankDateYear;
        m_day = m_second = m_micro = 0;
        m_timeZone = 0;
    }
    void set_invalid()
    {
        m_year = C_InvalidDateYear;
        m_day = m_second = m_micro = 0;
        m_timeZone = 0;
    }
    void set_zero()
    {
        m_year = m_day = m_second = m_micro = 0;
        m_timeZone = 0;
    }
    // A wall-clock time in the zone; any field may lie out of its range.
    void set_date(int year, int month, int day, int hour, int minute, int second, int micro,
                  int zone);
    // Resolves request codes for this date and stores the result; the instant
    // does not move.
    void set_timezone(int zone);
    int get_timezone() const { return m_timeZone; }
    void set_micro(int micro) { m_micro = micro; }
    void recalculate();

    OM_HOT_INLINE bool is_blank() const
    {
        return m_year == C_BlankDateYear && m_day == 0 && m_second == 0 && m_micro == 0;
    }
    OM_HOT_INLINE bool is_invalid() const
    {
        return m_year == C_InvalidDateYear && m_day == 0 && m_second == 0 && m_micro == 0;
    }
    bool is_zero() const { return m_year == 0 && m_day == 0 && m_second == 0 && m_micro == 0; }
    OM_HOT_INLINE bool is_ok() const { return !is_blank() && !is_invalid(); }

    // Equality includes the zone; ordering ignores it, and blank and invalid
    // dates order after every real date.
    bool operator==(const OmDate& other) const
    {
        return m_year == other.m_year && m_day == other.m_day && m_second == other.m_second &&
               m_micro == other.m_micro && m_timeZone == other.m_timeZone;
    }
    bool operator!=(const OmDate& other) const { return !(*this == other); }
    // Inline: the recalculation compares dates millions of times a pass.
    OM_HOT_INLINE bool operator<(const OmDate& other) const
    {
        return is_ok() && (!other.is_ok() || instant_cmp(other) < 0);
    }
    OM_HOT_INLINE bool operator<=(const OmDate& other) const
    {
        return is_ok() && (!other.is_ok() || instant_cmp(other) <= 0);
    }
    OM_HOT_INLINE bool operator>(const OmDate& other) const
    {
        return !is_ok() || (other.is_ok() && instant_cmp(other) > 0);
    }
    OM_HOT_INLINE bool operator>=(const OmDate& other) const
    {
        return !is_ok() || (other.is_ok() && instant_cmp(other) >= 0);
    }

    OmDuration operator-(const OmDate& other) const;
    OmDate operator+(const OmDuration& duration) const;
    OmDate operator-(const OmDuration& duration) const;
    OmDate& operator+=(const OmDuration& duration);
    OmDate& operator-=(const OmDuration& duration);
    // From the start of year 0 to this date.
    OmDuration get_duration() const;
    void set_latest(const OmDate& other);
    void set_earliest(const OmDate& other);

    int get_year() const { return m_year; }
    int get_day_of_year() const { return m_day; }
    int get_second_of_day() const { return m_second; }
    int get_microsecond() const { return m_micro; }

    void set_time_t(std::int64_t seconds, int zone);
    // Seconds since 1970-01-01 00:00:00 UTC, microseconds dropped.
    std::int64_t get_time_t() const;
    // Year as id, day of year as sequence, second of day as group; for
    // choice lists. from_id gives the date in the default zone.
    OmId to_id() const;
    static OmDate from_id(const OmId& id);

    // The date of a count of seconds since 1970 and its microseconds, in GMT.
    static OmDate from_time_t(std::int64_t seconds, int micro);

    // The pattern language of "%" codes; an empty pattern is the locale's
    // date format. A blank or invalid date gives "".
    std::string to_string(const std::string& pattern) const;

    // Free text through the date language; true unless the result is invalid.
    bool from_string(const std::string& text, const OmRepeatConfig* config = nullptr,
                     const OmDate* base = nullptr);
    // The reader of free text, the date language's by default; with none,
    // free text reads as the invalid date.
    using TextReader = OmDate (*)(const std::string& text, const OmRepeatConfig* config,
                                  const OmDate* base);
    // Returns the reader it replaces.
    static TextReader set_text_reader(TextReader reader);

    // Reads the stored text at the start of text as operator>> reads it from
    // a stream, without one; returns the count of bytes it took.
    std::size_t read_stored(std::string_view text);
    // Writes the stored text of operator<< at out, which has room for
    // C_StoredRoom bytes, without a stream; returns the end written.
    char* put_stored(char* out) const;
    // Eight fields of at most eleven characters each.
    static constexpr std::size_t C_StoredRoom = 8 * 12;

    std::ostream& dump(std::ostream& os, int indent) const;

    static constexpr int C_MicroSecs = 1000000;
    static constexpr int C_MinSecs = 60;
    static constexpr int C_HourMins = 60;
    static constexpr int C_HourSecs = 3600;
    static constexpr int C_DayHours = 24;
    static constexpr int C_DaySecs = 86400;
    static constexpr int C_WeekDays = 7;
    static constexpr int C_WeekSecs = 604800;
    static constexpr int C_YearMonths = 12;
    // The years the stored text holds; recalculate keeps dates within them.
    static constexpr int C_MaxYear = 99999;
    static constexpr int C_MinYear = -9999;
    static constexpr int C_BlankDateYear = 9999;
    static constexpr int C_InvalidDateYear = 9998;
    static constexpr int C_GMT = 0;
    static constexpr int C_LocalTime = 90000;
    static constexpr int C_OriginalTime = 90001;
    static constexpr int C_DefaultTime = 90002;
    static constexpr int C_ZoneMin = -86400;
    static constexpr int C_ZoneMax = 86400;
    static constexpr int C_DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int C_DaysInMonthL[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Days of the year before each month.
    static constexpr int C_DaysBeforeMonth[12] = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
    static constexpr int C_DaysBeforeMonthL[12] = {0,   31,  60,  91,  121, 152,
                                                   182, 213, 244, 274, 305, 335};

    static const OmDate C_Blank;
    static const OmDate C_Invalid;

private:
    struct RawTag {
    };
    // -1, 0 or 1 as this instant is earlier than, at or later than the
    // other's, on the UTC fields alone.
    OM_HOT_INLINE int instant_cmp(const OmDate& other) const
    {
        if (m_year != other.m_year) {
            return m_year < other.m_year ? -1 : 1;
        }
        if (m_day != other.m_day) {
            return m_day < other.m_day ? -1 : 1;
        }
        if (m_second != other.m_second) {
            return m_second < other.m_second ? -1 : 1;
        }
        if (m_micro != other.m_micro) {
            return m_micro < other.m_micro ? -1 : 1;
        }
        return 0;
    }
    // Constant-initialised, so C_Blank and C_Invalid exist before any
    // static initialiser of another file runs.
    constexpr OmDate(RawTag, int year) : m_year(year) {}

    int m_year = C_InvalidDateYear;
    int m_day = 0;
    int m_second = 0;
    int m_micro = 0;
    int m_timeZone = 0;
};

// A sort predicate: true when a is earlier than b.
bool compare_omdates(const OmDate& a, const OmDate& b);

// The stored digit text; the reader also takes a count of seconds or a
// quoted free-text expression.
std::ostream& operator<<(std::ostream& os, const OmDate& date);
std::istream& operator>>(std::istream& is, OmDate& date);
