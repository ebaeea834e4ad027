// Which days a resource works, per time type, over the range its available
// time was last worked out for. This first shape answers from days marked
// one by one and otherwise by the general working-day rule; the scheduler
// work builds the list from the resource's calendar.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class OmDate;
class OmDateDetails;

class WorkDayList
{
public:
    WorkDayList() = default;
    WorkDayList(const WorkDayList&) = default;
    WorkDayList& operator=(const WorkDayList&) = default;
    virtual ~WorkDayList() = default;

    bool operator==(const WorkDayList& other) const { return m_days == other.m_days; }
    void set_defaults(bool) { m_days.clear(); }

    // Whether the day is a working day for the time type.
    bool is_workday(const OmDateDetails& day, int timetype) const;
    // Marks the day of the date as a working day, or not, for the time type.
    void set_workday(const OmDate& day, int timetype, bool works);
    // The number of days marked as not working (timetype -1: for any type).
    int get_nonworking_days(int timetype) const;

private:
    // (day number since 1970, time type) -> works.
    std::map<std::pair<std::int64_t, int>, bool> m_days;
};
