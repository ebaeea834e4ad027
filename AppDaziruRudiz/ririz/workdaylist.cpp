/*
 * Keeps, for each day added, the list of time types worked on it, under a numeric key made from
 * year and day of year. add_entry() fills the list, and is_workday() and get_nonworking_days()
 * read it. A day held with an empty list is a day off, which differs from a day not held at all.
 */
#include "workdaylist.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

long WorkDayList::date_index(const OmDateDetails& day)
{
    // Formed in 32 bits as the key has always been.
    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(day.m_year) * 1000U +
                                               static_cast<std::uint32_t>(day.m_dayYear));
    return static_cast<long>(key);
}

void WorkDayList::add_entry(const OmDateDetails& day, int timetype)
{
    const long key = date_index(day);
    std::vector<int>* types = m_entry.get(key);
    if (types == nullptr) {
        types = new std::vector<int>;
        m_entry.add(key, types);
    }
    // A negative type adds nothing here, but the day is already held by now and so counts as off
    // until a type is added.
    if (timetype >= 0 && std::find(types->begin(), types->end(), timetype) == types->end()) {
        types->push_back(timetype);
    }
}

bool WorkDayList::is_workday(const OmDateDetails& day, int timetype) const
{
    const std::vector<int>* types = m_entry.get(date_index(day));
    if (types == nullptr) {
        return OmDateDetails::is_workday(day);
    }
    // A held day overrides the weekday rule: a Tuesday with an empty list is off, a Sunday with a
    // type is worked.
    if (timetype < 0) {
        return !types->empty();
    }
    return std::find(types->begin(), types->end(), timetype) != types->end();
}

int WorkDayList::get_nonworking_days(int timetype) const
{
    int n = 0;
    for (const std::vector<int>* types : m_entry) {
        if (types == nullptr) {
            continue;
        }
        // For three days holding {1, 2}, {} and {2}, a negative type counts one day off and type 1
        // counts two.
        const bool off = timetype < 0
                             ? types->empty()
                             : std::find(types->begin(), types->end(), timetype) == types->end();
        n += off ? 1 : 0;
    }
    return n;
}

std::ostream& WorkDayList::dump(std::ostream& os, int indent) const
{
    OmDump d("WorkDayList", os, indent);
    for (int i = 0; i < m_entry.size(); ++i) {
        std::string text = std::to_string(m_entry.tag(i)) + ": ";
        if (m_entry[i] != nullptr) {
            for (int t : *m_entry[i]) {
                text += std::to_string(t) + " ";
            }
        }
        d.add_entry("m_entry[" + std::to_string(i) + "]", text);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const WorkDayList& list)
{
    return list.dump(os, 0);
}
