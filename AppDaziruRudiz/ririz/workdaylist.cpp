#include "workdaylist.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"

namespace
{
std::int64_t day_number(const OmDate& date)
{
    const std::int64_t t = date.get_time_t();
    return t >= 0 ? t / OmDate::C_DaySecs : -((-t + OmDate::C_DaySecs - 1) / OmDate::C_DaySecs);
}
} // namespace

bool WorkDayList::is_workday(const OmDateDetails& day, int timetype) const
{
    if (!m_days.empty()) {
        OmDateDetails copy(day);
        const auto it = m_days.find({day_number(copy.get_date(OmDate::C_OriginalTime)), timetype});
        if (it != m_days.end()) {
            return it->second;
        }
    }
    return OmDateDetails::is_workday(day);
}

void WorkDayList::set_workday(const OmDate& day, int timetype, bool works)
{
    m_days[{day_number(day), timetype}] = works;
}

int WorkDayList::get_nonworking_days(int timetype) const
{
    int n = 0;
    for (const auto& d : m_days) {
        if (!d.second && (timetype < 0 || d.first.second == timetype)) {
            ++n;
        }
    }
    return n;
}
