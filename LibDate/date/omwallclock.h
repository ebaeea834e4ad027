// Date steps as the user's clock shows them, for the screens and modules that
// move a date by days, weeks or months or put a time of day on a day. Across
// a change of the clocks a day is 23 or 25 hours long, so such a step taken
// in seconds lands an hour off; these work on the calendar of the date's own
// zone instead.
#pragma once

#include <cstdint>
#include <string>

class OmDate;
class OmDuration;

class OmWallClock
{
public:
    // The date the given calendar days (or months) on, at the same
    // wall-clock time. Where the clocks skip that time on the day reached,
    // the result is the moment that far past the change; where they show it
    // twice, the showing on the date's own side of the change: both as the
    // date reader gives them. A month step keeps the day of the month, or
    // takes the month's last day when it is shorter.
    static OmDate add_days(const OmDate& date, std::int64_t days);
    static OmDate add_months(const OmDate& date, int months);
    // The date a length of time on (or back), the length read as whole
    // calendar days, give or take the hour of a clock change, and the rest
    // as time: a slot of whole days moved by its own length still covers
    // whole days.
    static OmDate add_length(const OmDate& date, const OmDuration& length);
    // The wall-clock time a span after the midnight of the date's day (a
    // meal's time of day, a reminder). A time shown twice is its first
    // showing; a span of a day or more runs on into the following days.
    static OmDate at_time_of_day(const OmDate& day, const OmDuration& since_midnight);
    // The other way: the date's wall-clock time of day as that span, so
    // 18:30 is 18 h 30 min also on a day the clocks change.
    static OmDuration time_of_day(const OmDate& date);
    // A time of day as the clock shows it, in the "%t" form: 02:30 reads
    // "02:30" also on the day the clocks skip that hour, and 10:00 "10:00"
    // on a day of 23 or 25 hours. A span of a day or more shows its time of
    // day.
    static std::string time_of_day_text(const OmDuration& since_midnight);
    // A text of steps of the date language ("+1 Day", "+-1 Hour", "+2 Week
    // 9AM") applied to the date: days, weeks, months and years as above, and
    // hours, minutes and seconds as spans of time, so "+1 Hour" is an hour
    // later also where the clocks go back. A blank or invalid date stays as
    // it is; a text the reader cannot read gives the invalid date.
    static OmDate step(const OmDate& date, const std::string& steps);
};
