// Calendar arithmetic, zone-code rules, the program's one clock and period
// boundaries. Every date computation in the system goes through these static
// operations; "now" comes only from the clock held here, which tests can set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class OmDate;
class OmDateSlot;
class OmDuration;
class OmRepeatConfig;

class OmDateUtils
{
public:
    // Calendar arithmetic; months and days of month count from 0.
    static int days_in_year(int year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
    }
    static int days_in_month(int month, int year);
    static void calc_yearday(int year, int month, int day, int& ryear, int& ryday);
    // The same, also giving the month and day of month it folded to.
    static void calc_yearday(int year, int month, int day, int& ryear, int& ryday, int& rmonth,
                             int& rday);
    static void breakdown_yearday(int yday, int year, int& ryear, int& rmonth, int& rday);
    // Days from 1970-01-01 to 1 January of the year (negative before 1970).
    static std::int64_t days_before_year(int year);

    // Zone codes: twice the standard offset in seconds, the low bit the DST flag.
    static int zone_to_seconds(int code, bool with_dst)
    {
        return code / 2 + (with_dst && code % 2 != 0 ? 3600 : 0);
    }
    static int seconds_to_zone(std::int64_t seconds, bool dst, bool includes_dst);
    static int set_dst_flag(int code, bool dst);
    static bool zone_is_dst(int code) { return code % 2 != 0; }
    static bool zones_equivalent(int a, int b) { return a / 2 == b / 2; }
    // An explicit code, not a request: C_ZoneMin to C_ZoneMax, and the
    // daylight-saving twins of GMT+12 and GMT-12 just outside them.
    static bool zone_is_explicit(int code);
    static bool date_is_dst(int day, int month, int year);
    static bool local_is_dst();
    // The flag local time has at the instant of the date, to the second: on
    // the day of a change the hours before it keep the old flag.
    static bool instant_is_dst(const OmDate& date);
    // The same for the GMT day in fields (month and day from 0) and the
    // second of that day, for a caller that has them already.
    static bool instant_is_dst(int year, int month, int day, int second);
    // The flag of a local wall-clock time (month and day from 0, second of
    // the day 0 to 86399). A time the clocks skip takes the flag before the
    // change, so it names the moment that far past the change; a time shown
    // twice takes its first showing and sets twice.
    static bool wall_is_dst(int year, int month, int day, int second, bool* twice = nullptr);
    // Resolves the request codes (local, original, default) for a date: a
    // local zone takes the flag in force at the date's instant.
    static int expand_timezone(int code, const OmDate& date);
    // The explicit code a request comes to, or C_LocalTime; current is the
    // zone the original-zone request keeps.
    static int zone_request(int code, int current);

    // Zone questions and texts.
    static bool date_is_local(const OmDate& date);
    static std::string zone_to_string(int code, int original);
    static OmDate ignore_zone(const OmDate& date);

    // The current time in the user's default zone, whole seconds, and with
    // the clock's microseconds.
    static OmDate now();
    static OmDate unow();
    static OmDate blank_date();
    static OmDate invalid_date();
    static OmDate zero_date();

    // Free-text date (through OmDate::from_string) and typed duration.
    static OmDate read_date(const std::string& text, const OmRepeatConfig* config,
                            const OmDate* base);
    static OmDuration read_duration(const std::string& text);

    // Period boundaries, each in the date's own zone.
    static OmDate round_hour(const OmDate& date);
    static OmDate round_minute(const OmDate& date);
    static OmDate start_day(const OmDate& date);
    static OmDate end_day(const OmDate& date);
    static OmDate start_week(const OmDate& date);
    static OmDate end_week(const OmDate& date);
    static OmDate start_month(const OmDate& date);
    static OmDate end_month(const OmDate& date);
    static OmDate start_year(const OmDate& date);
    static OmDate end_year(const OmDate& date);
    // The whole day, week, month or year holding the date, from its first
    // second to its last; the week starts on the locale's first day.
    static OmDateSlot day_slot(const OmDate& date);
    static OmDateSlot week_slot(const OmDate& date);
    static OmDateSlot month_slot(const OmDate& date);
    static OmDateSlot year_slot(const OmDate& date);

    // The clock: microseconds since 1970-01-01 UTC. An empty function
    // restores the system clock. Setting it also empties the cache of now().
    // Each thread calls its own copy of the clock set.
    using Clock = std::function<std::int64_t()>;
    static void set_clock(Clock clock);
    static std::int64_t clock_microseconds();

    // Forgets what was learnt about the computer's zone (the DST answer of
    // local_is_dst and the cache of now()); call after changing TZ.
    static void reset_zone_cache();
};
