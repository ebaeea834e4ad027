// Which time types a resource works on each day of its last allocation, so
// that repeat rules and leave counts need not walk the calendar again. A
// cache: never stored, and a copy starts empty.
#pragma once

#include "LibCore/ptrarray/omptrarrayindex.h"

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
    void set_defaults(bool) { m_entry.clear(); }

    // Makes sure the day is held; a time type of 0 or more is added once.
    void add_entry(const OmDateDetails& day, int timetype);
    // A day the list does not hold falls back to Monday to Friday.
    bool is_workday(const OmDateDetails& day, int timetype) const;
    // Days held that are off: for a negative id, days with no time type;
    // otherwise days without that one.
    int get_nonworking_days(int timetype) const;
    int get_ndays() const { return m_entry.size(); }

    static long date_index(const OmDateDetails& day);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    OmPtrArrayIndex<std::vector<int>, long> m_entry;
};

std::ostream& operator<<(std::ostream& os, const WorkDayList& list);
