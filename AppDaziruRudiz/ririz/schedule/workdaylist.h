// Which time types a resource works on each day of its last allocation, so
// that repeat rules and leave counts need not walk the calendar again. A
// cache: never stored, and a copy starts empty.
#pragma once

#include <iosfwd>
#include <vector>

class OmDateDetails;

class WorkDayList
{
public:
    WorkDayList() = default;
    // A copy is empty until its own resource is allocated.
    WorkDayList(const WorkDayList&) {}
    WorkDayList& operator=(const WorkDayList&) { return *this; }
    virtual ~WorkDayList() = default;

    // Any two lists compare equal: the list plays no part in comparing resources.
    bool operator==(const WorkDayList&) const { return true; }
    bool operator!=(const WorkDayList&) const { return false; }
    void set_defaults(bool)
    {
        m_key.clear();
        m_types.clear();
        m_ascending = true;
    }

    // The days and time types of another list, which a plain copy leaves
    // out; a list that holds them already is left as it is.
    void assign(const WorkDayList& other)
    {
        if (m_key != other.m_key || m_types != other.m_types) {
            m_key = other.m_key;
            m_types = other.m_types;
        }
        m_ascending = other.m_ascending;
    }

    // Makes sure the day is held; a time type of 0 or more is added once.
    void add_entry(const OmDateDetails& day, int timetype);
    // As add_entry with -1 and then each of the time types.
    void add_day(const OmDateDetails& day, const std::vector<int>& timetypes);
    // A day the list does not hold falls back to Monday to Friday.
    bool is_workday(const OmDateDetails& day, int timetype) const;
    // Days held that are off: for a negative id, days with no time type;
    // otherwise days without that one.
    int get_nonworking_days(int timetype) const;
    int get_ndays() const { return static_cast<int>(m_key.size()); }

    static long date_index(const OmDateDetails& day);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    // The day's time types, or null when the list does not hold it.
    std::vector<int>* find(long key);
    const std::vector<int>* find(long key) const;

    // The days in the order they were added; a calendar adds them in
    // ascending order, which lets a look-up bisect.
    std::vector<long> m_key;
    std::vector<std::vector<int>> m_types;
    bool m_ascending = true;
};

std::ostream& operator<<(std::ostream& os, const WorkDayList& list);
