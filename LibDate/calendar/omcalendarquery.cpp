/*
 * Finds the entries of a calendar that touch a time range and remembers them as positions in the
 * calendar's sorted list. set_range stores the range, drops old results and can build one subquery
 * per day; do_query then sorts the calendar and fills the query and its subqueries in one pass,
 * unless the calendar's update count shows nothing new. sort_group and sort_priority come after
 * do_query, as they reorder the positions found. Positions mean something only for the calendar
 * order they were taken from, so do_query has to run again after the calendar changes.
 */
#include "omcalendarquery.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "omcalendar.h"
#include "omcalendarorderkey.h"

#include <algorithm>
#include <ostream>
#include <vector>

struct OmCalendarQuery::Impl {
    explicit Impl(OmCalendar& cal) : calendar(cal) {}

    // Not owned: the calendar has to outlive the query. As a reference it can't be rebound, so
    // assignment leaves it as it is.
    OmCalendar& calendar;
    OmDateSlot m_range{OmDate::C_Blank, OmDate::C_Blank, false};
    // The calendar's count at the last complete run. The calendar starts counting at 0, so -1
    // makes the next do_query run.
    std::int64_t m_updateCount = -1;
    std::vector<int> m_result;
    // Owns the day queries: clearing the array ends them.
    OmPtrArray<OmCalendarQuery> m_subQuery{true};
};

OmCalendarQuery::OmCalendarQuery(OmCalendar& calendar) : impl(new Impl(calendar)) {}

// Binding the copy to the same calendar keeps the copied positions and update count meaningful.
OmCalendarQuery::OmCalendarQuery(const OmCalendarQuery& other)
    : impl(new Impl(other.impl->calendar))
{
    *this = other;
}

OmCalendarQuery::~OmCalendarQuery() = default;

OmCalendarQuery& OmCalendarQuery::operator=(const OmCalendarQuery& other)
{
    // Without this test, clearing m_subQuery below would destroy the very subqueries about to be
    // copied.
    if (this == &other) {
        return *this;
    }
    impl->m_range = other.impl->m_range;
    impl->m_updateCount = other.impl->m_updateCount;
    impl->m_result = other.impl->m_result;
    impl->m_subQuery.clear();
    for (const OmCalendarQuery* sub : other.impl->m_subQuery) {
        impl->m_subQuery.push_back(new OmCalendarQuery(*sub));
    }
    return *this;
}

bool OmCalendarQuery::operator==(const OmCalendarQuery& other) const
{
    // Subqueries and the calendar itself take no part in the comparison.
    return impl->m_range == other.impl->m_range &&
           impl->m_updateCount == other.impl->m_updateCount &&
           impl->m_result == other.impl->m_result;
}

void OmCalendarQuery::set_defaults(bool)
{
    impl->m_range = OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false);
    impl->m_updateCount = -1;
    impl->m_result.clear();
    impl->m_subQuery.clear();
}

std::ostream& OmCalendarQuery::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalendarQuery", os, indent);
    d.add("impl->m_range", impl->m_range);
    d.add("impl->m_updateCount", impl->m_updateCount);
    for (size_t i = 0; i < impl->m_result.size(); ++i) {
        d.add("impl->m_result", impl->m_result[i], static_cast<int>(i));
    }
    for (int i = 0; i < impl->m_subQuery.size(); ++i) {
        d.write_heading("impl->m_subQuery", i);
        impl->m_subQuery[i]->dump(d.get_stream(), d.get_indent() + 1);
    }
    return os;
}

const OmDateSlot& OmCalendarQuery::get_range() const
{
    return impl->m_range;
}

std::int64_t OmCalendarQuery::get_updatecount() const
{
    return impl->m_updateCount;
}

int OmCalendarQuery::get_nresults() const
{
    return static_cast<int>(impl->m_result.size());
}

// The position is looked up at the time of the call, and the entry stays the calendar's property.
// An index out of range gives null.
OmCalendarEntry* OmCalendarQuery::get_result_no(int index) const
{
    if (index < 0 || index >= get_nresults()) {
        return nullptr;
    }
    return impl->calendar.get_entry_no(impl->m_result[static_cast<size_t>(index)]);
}

int OmCalendarQuery::get_nsubqueries() const
{
    return impl->m_subQuery.size();
}

// The pointer is lent: setting a different range or calling set_defaults destroys the subquery
// behind it.
OmCalendarQuery* OmCalendarQuery::get_subquery_no(int index) const
{
    if (index < 0 || index >= impl->m_subQuery.size()) {
        return nullptr;
    }
    return impl->m_subQuery[index];
}

void OmCalendarQuery::set_range(const OmDateSlot& range, bool day_queries)
{
    // Repeating the same range keeps the results and the day subqueries.
    if (range == impl->m_range) {
        return;
    }
    impl->m_range.m_start = range.m_start;
    impl->m_range.m_end = range.m_end;
    remove_all();
    impl->m_subQuery.clear();
    // A blank or invalid end orders after every date: the day loop would
    // never end, so an open range gets no day subqueries.
    if (!day_queries || !range.is_ok()) {
        return;
    }
    // Both ends of the first day come from the range's start, so the first day query begins at
    // midnight even when the range begins later.
    OmDateDetails first(range.m_start, OmDate::C_OriginalTime);
    OmDateDetails last(first);
    first.m_hour = 0;
    first.m_minute = 0;
    first.m_second = 0;
    last.m_hour = 23;
    last.m_minute = 59;
    last.m_second = 59;
    first.m_timeZone = OmDate::C_DefaultTime;
    last.m_timeZone = OmDate::C_DefaultTime;
    for (;;) {
        const OmDateSlot day(first.get_date(OmDate::C_OriginalTime),
                             last.get_date(OmDate::C_OriginalTime), true);
        // The end is exclusive for whole days: in one time zone, a range from 10:00 on the 3rd to
        // 00:00 on the 5th gives queries for the 3rd and 4th, as the 5th does not start before the
        // end.
        if (!(day.m_start < range.m_end)) {
            break;
        }
        auto* sub = new OmCalendarQuery(impl->calendar);
        // False stops the nesting here: a day query has no subqueries of its own.
        sub->set_range(day, false);
        impl->m_subQuery.push_back(sub);
        // The day number simply runs on past the end of a month, so the loop relies on get_date to
        // carry it into the next one.
        first.m_dayMonth += 1;
        last.m_dayMonth += 1;
    }
}

int OmCalendarQuery::do_query()
{
    OmCalendar& calendar = impl->calendar;
    if (!(calendar.get_updatecount() > impl->m_updateCount)) {
        return OmErrC_ok;
    }
    // Has to come before the loop, because the positions stored there index the sorted list.
    OM_PROPAGATE(calendar.sort());
    remove_all();
    const int n = calendar.get_nentries();
    // Sorted by start, the entries lie in memory in no useful order: each
    // is asked for ahead of its test, so the waits for them overlap.
    for (int i = 0; i < n; ++i) {
        if (i + C_ReadAhead < n) {
            om_prefetch(&calendar.get_entry_no(i + C_ReadAhead)->get_time());
        }
        OmCalendarEntry* entry = calendar.get_entry_no(i);
        if (entry == nullptr || !OmDateSlot::intersects(entry->get_time(), impl->m_range)) {
            continue;
        }
        impl->m_result.push_back(i);
        // Subqueries see just the entries that passed this query's own range. With a range from
        // 10:00, an entry from 08:00 to 09:00 is missing from the first day's results, although
        // that day query starts at midnight.
        for (OmCalendarQuery* sub : impl->m_subQuery) {
            OM_PROPAGATE(sub->push_entry(*entry, i));
        }
    }
    // Set last, so a run that fails part way leaves -1 from remove_all and the next call starts
    // afresh. The subqueries stay at -1: calling do_query on one of them searches the calendar
    // anew.
    impl->m_updateCount = calendar.get_updatecount();
    return OmErrC_ok;
}

int OmCalendarQuery::push_entry(OmCalendarEntry& entry, int position)
{
    // Each subquery tests for itself, so an entry from 22:00 to 02:00 is listed under both days.
    if (!OmDateSlot::intersects(entry.get_time(), impl->m_range)) {
        return OmErrC_ok;
    }
    impl->m_result.push_back(position);
    for (OmCalendarQuery* sub : impl->m_subQuery) {
        OM_PROPAGATE(sub->push_entry(entry, position));
    }
    return OmErrC_ok;
}

// Empties the results at every level but keeps the ranges and the subqueries, ready to be filled
// again.
void OmCalendarQuery::remove_all()
{
    impl->m_result.clear();
    impl->m_updateCount = -1;
    for (OmCalendarQuery* sub : impl->m_subQuery) {
        sub->remove_all();
    }
}

namespace
{
// Stable sorts with strict comparators; they give the order the neighbour
// exchange passes would give, equal results keeping their order.
template <class Less>
void sort_results(std::vector<int>& results, const OmCalendar& calendar, Less less)
{
    // The comparator dereferences both entries, so a single missing one leaves the order
    // untouched.
    for (int position : results) {
        if (calendar.get_entry_no(position) == nullptr) {
            return;
        }
    }
    std::stable_sort(results.begin(), results.end(), [&](int a, int b) {
        return less(*calendar.get_entry_no(a), *calendar.get_entry_no(b));
    });
}
} // namespace

void OmCalendarQuery::sort_group()
{
    // By grouping, then start: the entries' keys are copied out once.
    std::vector<int>& results = impl->m_result;
    std::vector<OmCalendarOrderKey> keys;
    keys.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const OmCalendarEntry* entry = impl->calendar.get_entry_no(results[i]);
        if (entry == nullptr) {
            return;
        }
        // The key carries the index within results, not the calendar position, so that the old
        // list can be permuted afterwards.
        keys.emplace_back(entry->get_grouping(), entry->get_time().m_start,
                          static_cast<std::uint32_t>(i));
    }
    OmCalendarOrderKey::sort(keys);
    // A copy is needed because results is overwritten while being read. Positions 4, 5, 9 with
    // groupings 2, 1, 2 give sorted key indexes 1, 0, 2 and so become 5, 4, 9.
    const std::vector<int> before = results;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        results[i] = before[keys[i].m_index];
    }
}

void OmCalendarQuery::sort_priority()
{
    sort_results(impl->m_result, impl->calendar,
                 [](const OmCalendarEntry& a, const OmCalendarEntry& b) {
                     // Higher priorities come first, and within one priority the groups run
                     // backwards: 1/"a", 5/"a", 5/"b" becomes 5/"b", 5/"a", 1/"a".
                     if (a.get_priority() != b.get_priority()) {
                         return a.get_priority() > b.get_priority();
                     }
                     // std::string compares bytes as unsigned values.
                     return b.get_group() < a.get_group();
                 });
}

std::ostream& operator<<(std::ostream& os, const OmCalendarQuery& query)
{
    return query.dump(os, 0);
}
