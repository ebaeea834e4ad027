// The requests of one resource and time type with that resource's working
// time of the type, and the assignment loop that decides where each task's
// remaining work goes.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/dateset/omdateset.h"
#include "worktimetotals.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class Resource;
class TimeRequest;

// Counts of the work the loop did, for the benchmarks.
struct TimeRequestSetStats {
    std::int64_t allocations = 0;
    std::int64_t returns = 0;
    std::int64_t swaps = 0;
    std::int64_t overdue_pairs = 0;
    std::int64_t exchange_tests = 0;
    // Slots of the working time at the start, and the most pieces the free
    // time was cut into at the end of any step.
    std::int64_t work_slots = 0;
    std::int64_t free_fragments = 0;
    double step_seconds[12] = {};

    // Sums the counts and times; keeps the larger sizes.
    void add(const TimeRequestSetStats& other);
};

class TimeRequestSet
{
public:
    TimeRequestSet(const Resource& resource, const std::string& timetype,
                   const std::vector<TimeRequest*>& requests, const OmDate& start,
                   const OmDateSlot& range);
    TimeRequestSet(const TimeRequestSet& other);
    TimeRequestSet& operator=(const TimeRequestSet& other);
    virtual ~TimeRequestSet();

    bool operator==(const TimeRequestSet& other) const;
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The stop test is asked between passes and every few requests inside
    // the long ones; when it answers true the loop ends at once with
    // OmErrC_ok.
    int assign(const std::function<bool()>& stop);
    // Whether the work that does not repeat is placed again after the loop
    // (the allocator's placement in time order): the loop then places it
    // once and moves only the repeating work about, which stays where the
    // loop puts it.
    void set_placed_after(bool after) { m_placedAfter = after; }
    // After the loop: places the request's work again, from the date on,
    // in the time the loop left free.
    int place_after(TimeRequest& request, const OmDate& after, int source);
    // After the loop: places the rest of the request's work, from the date
    // on, in the time left free, keeping what it holds.
    int place_rest(TimeRequest& request, const OmDate& from);
    // After the loop: gives the request's time back, leaving it unplaced.
    int withdraw(TimeRequest& request);
    // After the loop: the time left free from one moment to another.
    OmDuration free_between(const OmDate& from, const OmDate& to) const;
    // After the loop: places the request's work again in the earliest time
    // left free from the date on, its start-after date now `start`.
    int pull_to(TimeRequest& request, const OmDate& from, const OmDate& start, int source);
    // After the loop: the time left free.
    const OmDateSet& get_free() const { return m_free; }
    // After the loop: the request's time moves into `out`, still not free.
    int take_held(TimeRequest& request, OmDateSet& out);
    // After the loop: time taken from a request goes back into the free
    // time, but for what lies before the start.
    void give_back(OmDateSet& held);
    // After the loop: the request holds the given time, not in the free
    // time, instead of what it held, its start-after date now `start`.
    int place_slots(TimeRequest& request, OmDateSet& time, const OmDate& start, int source);
    // After the loop: the given time is the free time.
    void set_free(OmDateSet& free) { m_free.swap_slots(free); }

    int get_resource() const { return m_resource; }
    const std::string& get_timetype() const { return m_timeType; }
    const OmDateSet& get_past_time() const { return m_pastTime; }
    const OmDateSet& get_current_time() const { return m_currentTime; }
    const std::vector<TimeRequest*>& get_requests() const { return m_requests; }
    const TimeRequestSetStats& get_stats() const { return m_stats; }

private:
    // The planned start and overrun of work placed again after the loop.
    void record_final(TimeRequest& r) const;

    int m_resource = -1;
    std::string m_timeType;
    OmDateSet m_pastTime;
    OmDateSet m_currentTime;
    WorkTimeTotals m_currentTotals; // of m_currentTime
    OmDateSet m_free;               // what the loop left
    OmDate m_endOfToday;
    OmDate m_start;
    OmDateSlot m_range;
    std::vector<TimeRequest*> m_requests;
    TimeRequestSetStats m_stats;
    bool m_placedAfter = false;
};

std::ostream& operator<<(std::ostream& os, const TimeRequestSet& set);
