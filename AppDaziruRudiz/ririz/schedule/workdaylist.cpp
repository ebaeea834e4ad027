/*
 * Keeps two parallel vectors, the day keys and the time types worked on each day. Adding a day
 * looks its key up first, so a day is held once and its types are merged. Look-ups bisect while
 * the keys are ascending and scan from the front once a day has come out of order.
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

const std::vector<int>* WorkDayList::find(long key) const
{
    if (m_ascending) {
        const auto it = std::lower_bound(m_key.begin(), m_key.end(), key);
        if (it == m_key.end() || *it != key) {
            return nullptr;
        }
        return &m_types[static_cast<std::size_t>(it - m_key.begin())];
    }
    const auto it = std::find(m_key.begin(), m_key.end(), key);
    return it == m_key.end() ? nullptr : &m_types[static_cast<std::size_t>(it - m_key.begin())];
}

std::vector<int>* WorkDayList::find(long key)
{
    return const_cast<std::vector<int>*>(static_cast<const WorkDayList*>(this)->find(key));
}

void WorkDayList::add_entry(const OmDateDetails& day, int timetype)
{
    // A negative id passes an empty list, so a new day is held as a day off.
    add_day(day, timetype >= 0 ? std::vector<int>{timetype} : std::vector<int>());
}

void WorkDayList::add_day(const OmDateDetails& day, const std::vector<int>& timetypes)
{
    const long key = date_index(day);
    // Only while the days came in ascending order is a key above the last
    // one sure to be new; otherwise the day may be held further back.
    const bool beyond = m_key.empty() || (m_ascending && m_key.back() < key);
    std::vector<int>* types = beyond ? nullptr : find(key);
    if (types == nullptr) {
        // Must be worked out before the push, while back() is still the previous key. After
        // 2024010 and 2024012, adding 2024011 clears the flag, and later additions cannot set it
        // again.
        m_ascending = m_ascending && (m_key.empty() || m_key.back() < key);
        m_key.push_back(key);
        m_types.emplace_back();
        // Taken after the vector has grown, since growth can move its elements.
        types = &m_types.back();
        types->reserve(timetypes.size());
    }
    for (int t : timetypes) {
        if (t >= 0 && std::find(types->begin(), types->end(), t) == types->end()) {
            types->push_back(t);
        }
    }
}

bool WorkDayList::is_workday(const OmDateDetails& day, int timetype) const
{
    const std::vector<int>* types = find(date_index(day));
    if (types == nullptr) {
        return OmDateDetails::is_workday(day);
    }
    // A held day with no types is off, unlike a day not held, which uses the weekday rule above.
    if (timetype < 0) {
        return !types->empty();
    }
    return std::find(types->begin(), types->end(), timetype) != types->end();
}

int WorkDayList::get_nonworking_days(int timetype) const
{
    int n = 0;
    for (const std::vector<int>& types : m_types) {
        // With days holding {1}, {} and {1, 2}, id -1 counts one day and id 2 counts two. Days not
        // held are not counted, even weekends.
        const bool off = timetype < 0
                             ? types.empty()
                             : std::find(types.begin(), types.end(), timetype) == types.end();
        n += off ? 1 : 0;
    }
    return n;
}

std::ostream& WorkDayList::dump(std::ostream& os, int indent) const
{
    OmDump d("WorkDayList", os, indent);
    for (std::size_t i = 0; i < m_key.size(); ++i) {
        std::string text = std::to_string(m_key[i]) + ": ";
        for (int t : m_types[i]) {
            text += std::to_string(t) + " ";
        }
        d.add_entry("m_entry[" + std::to_string(i) + "]", text);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const WorkDayList& list)
{
    return list.dump(os, 0);
}
