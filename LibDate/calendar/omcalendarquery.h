// A view's window onto a calendar: the positions of the entries that meet a
// date range, optionally with one subquery per day; it recomputes only when
// the calendar's update count has risen since its last run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

class OmCalendar;
class OmCalendarEntry;
class OmDateSlot;

class OmCalendarQuery
{
public:
    explicit OmCalendarQuery(OmCalendar& calendar);
    OmCalendarQuery(const OmCalendarQuery& other);
    OmCalendarQuery& operator=(const OmCalendarQuery& other);
    virtual ~OmCalendarQuery();

    bool operator==(const OmCalendarQuery& other) const;
    bool operator!=(const OmCalendarQuery& other) const { return !(*this == other); }

    void set_defaults(bool full);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const OmDateSlot& get_range() const;
    std::int64_t get_updatecount() const;
    int get_nresults() const;
    OmCalendarEntry* get_result_no(int index) const;
    int get_nsubqueries() const;
    OmCalendarQuery* get_subquery_no(int index) const;

    // With day_queries, one subquery per calendar day of the range; only a
    // range with both ends set gets them.
    void set_range(const OmDateSlot& range, bool day_queries);
    int do_query();
    int push_entry(OmCalendarEntry& entry, int position);
    void remove_all();
    void sort_group();
    void sort_priority();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmCalendarQuery& query);
