// The calendar walk behind the day, week, month and year rules. The rule's
// compiled expressions stay for display, but stepping them gave dates no
// reading of the rule gives; the walk finds each period's occurrences in
// date order instead:
// - the 29th to 31st of a shorter month (and 29 February) is its last day;
// - the days of a month are ordered by their date in that month ("the last
//   day and the 6th");
// - a fifth weekday is skipped in a month that has none;
// - a yearly weekday of a month is looked up in that month;
// - a local time of day is resolved in the offset of its own day;
// - the first occurrence from any date is the first the rule describes at
//   or after it, the periods counted every interval from the date's own.
#pragma once

#include "LibDate/date/omdate.h"

#include <string>
#include <vector>

class OmDateDetails;
class OmDateRepeat;
class OmRepeatConfig;

class OmRepeatWalk
{
public:
    OmRepeatWalk(const OmDateRepeat& rule, const OmRepeatConfig* config);

    // True for the rule types the walk serves.
    static bool serves(const OmDateRepeat& rule);

    // The first occurrence after the date, the date's own period counting
    // as one of the rule's; the date itself when there is none in reach.
    OmDate next_after(const OmDate& date, bool& gave_up) const;
    // A date whole counts of periods after the date, in step with it, at
    // least a period before target: where to step on from over a long
    // exclusion that ends at target.
    OmDate jump_towards(const OmDate& date, const OmDate& target) const;
    // The first occurrence at or after the date, in the date's own period
    // or every interval-th period after it.
    OmDate first_from(const OmDate& date, bool& gave_up) const;

    // Periods the walk looks at before it gives up.
    static constexpr int C_MaxPeriods = 500;

private:
    enum E_Workday { Work_None, Work_Next, Work_Only, Work_IfAvailable };

    // The first day of the period holding the fields, at 00:00. Only its
    // calendar fields are worked out: a period start's zone is never read.
    void period_start(OmDateDetails& d) const;
    // Moves the fields on by count periods; a period start (calendar) keeps
    // to calendar fields as period_start does.
    void add_periods(OmDateDetails& d, long count, bool calendar = false) const;
    // The days of the period that starts at p, as days from its start (from
    // 1 January for years), ascending, into days.
    void days_of_period(const OmDateDetails& p, std::vector<int>& days) const;
    bool is_workday(OmDateDetails& d) const;
    // Forward to the first working day, keeping the time; false when none
    // is in reach.
    bool to_workday(OmDateDetails& d) const;
    // The first occurrence of the period after (or at, with inclusive) the
    // date, the working-day kind applied; gave_up when a day that must move
    // to a working day has none in reach.
    OmDate first_in(const OmDateDetails& p, int zone, const OmDate& after, bool inclusive,
                    bool& gave_up) const;

    int m_type = 0;
    long m_interval = 1;
    std::vector<int> m_days;
    std::vector<long> m_times;
    E_Workday m_work = Work_None;
    std::string m_tag;
    const OmRepeatConfig* m_config = nullptr;
    // first_in's list of days, kept so that a walk of many periods does not
    // allocate one per period.
    mutable std::vector<int> m_periodDays;
};
