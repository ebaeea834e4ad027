// One run of the automatic scheduler: the remaining work of every open task
// becomes time requests, the requests are linked along the dependencies and
// placed by their resource's request sets, and the results go back into the
// entries' predicted plans. start, allocate and complete, in that order.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/dateset/omdateset.h"
#include "timerequestset.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <unordered_map>
#include <vector>

namespace allocator_steps
{
struct DueHolds;
struct Lanes;
} // namespace allocator_steps
class ResourceCalendar;
class RirizEntry;
class TimeRequest;
class Zizev;

// What a run did and how long each phase took, for the benchmarks.
struct TimeAllocatorStats {
    double create_seconds = 0;
    double avail_seconds = 0;
    double sort_seconds = 0;
    double depend_seconds = 0;
    double sets_seconds = 0;
    double upgrade_seconds = 0;
    double assign_seconds = 0;
    double complete_seconds = 0;
    std::int64_t requests = 0;
    std::int64_t sets = 0;
    std::int64_t largest_set = 0;
    std::int64_t links = 0;
    std::int64_t upgrade_steps = 0;
    std::int64_t deepest_upgrade = 0;
    double keep_seconds = 0;
    // Requests placed again after what they wait for, and those left
    // unplaced because what they wait for does not finish in the window.
    std::int64_t moved = 0;
    std::int64_t unplaced = 0;
    // Requests given the time left free to work they had short.
    std::int64_t filled = 0;
    // Requests pulled into time left free before them, and the rounds of
    // the pull that moved any.
    std::int64_t pulled = 0;
    std::int64_t pull_rounds = 0;
    // The sets' loops taken together: per-step times and counts summed,
    // sizes the largest of any set.
    TimeRequestSetStats steps;
};

// Ends a request made in its allocator's block of requests; the block
// itself goes with the allocator.
struct TimeRequestRelease {
    void operator()(TimeRequest* request) const;
};

class TimeAllocator
{
public:
    TimeAllocator();
    TimeAllocator(const TimeAllocator& other);
    // Copies the requests only.
    TimeAllocator& operator=(const TimeAllocator& other);
    virtual ~TimeAllocator();

    bool operator==(const TimeAllocator& other) const;
    void set_defaults(bool full);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The project's default calendar; without one a calendar with the
    // default working week is used.
    void set_default_calendar(const ResourceCalendar* calendar) { m_calendar = calendar; }
    // Asked between any two steps; true ends the run with OmErrC_ok.
    void set_stop_test(std::function<bool()> stop) { m_stop = std::move(stop); }

    int start(Zizev& ririz);
    int allocate(Zizev& ririz);
    int complete(Zizev& ririz);

    int create_requests(Zizev& ririz, RirizEntry& entry, const OmDate& end);
    int assign_dependencies(Zizev& ririz);
    int upgrade_times();
    // After every set's loop: each request that starts before the work it
    // waits for ends is placed again after it, and one whose predecessor
    // does not finish in the window is left unplaced and reported.
    int keep_dependencies(Zizev& ririz);
    const OmDateSet& get_dateset(const TimeRequest& request) const;

    int get_nrequests() const { return static_cast<int>(m_request.size()); }
    TimeRequest* get_request(int index) const { return m_request[static_cast<std::size_t>(index)]; }
    TimeRequest* get_request_by_id(int id) const;
    int get_nsets() const { return static_cast<int>(m_requestSets.size()); }
    TimeRequestSet* get_set(int index) const
    {
        return m_requestSets[static_cast<std::size_t>(index)].get();
    }
    const OmDate& get_start_time() const { return m_start; }
    const OmDateSlot& get_range() const { return m_range; }
    const TimeAllocatorStats& get_stats() const { return m_stats; }

    // Every resource's available time over the window: the calendars, less
    // the appointments and fixed plans of its entries, plus the time of
    // appointments that carry a real time type.
    static int allocate_project_times(Zizev& ririz, const ResourceCalendar& defaults,
                                      const OmDate& start, const OmDate& end);
    // A digest of every entry's predicted slots, planned start and
    // must-start, in tree order: equal plans give equal digests.
    static std::uint64_t digest(const Zizev& ririz);
    // The order of the dates (earlier first, blank last, as also
    // TimeRequest::compare_date_keys) as one number to compare; false for
    // a date without one (an invalid date or one whose fields lie out of
    // their ranges).
    static bool date_order_key(const OmDate& date, std::uint64_t& key);

    // Calls start, allocate and complete, stopping at the first error.
    static int run(Zizev& ririz, const ResourceCalendar* calendar, std::function<bool()> stop = {},
                   TimeAllocatorStats* stats = nullptr);

    bool stopping() const { return m_stop && m_stop(); }

private:
    int report_cycles(const Zizev& ririz) const;
    int fill_short(std::vector<OmDate>& ends, std::vector<char>& unfinished,
                   std::vector<int>& waited);
    // Pulls every placed request to the earliest free time of its set from
    // the earliest it can start, those it waits for first.
    int pull_earlier();
    int pull_rounds(const std::vector<TimeRequest*>& order, const std::vector<char>& placed,
                    std::unordered_map<const TimeRequestSet*, OmDate>& freed, std::int64_t& pulled);
    // Places all work but repeating work again, walking forward through
    // each person's free time: at every moment the person does the most
    // urgent work that is ready, except in time that dated work holds
    // before a due it can meet. `placed` marks (by id) those it placed, and
    // `freed` the earliest time it gave back in each set, or from which
    // work there may start earlier, for the pull after it; `gave_back`
    // whether repeating work gave time back.
    int place_in_time(const std::vector<TimeRequest*>& order, std::vector<char>& placed,
                      std::unordered_map<const TimeRequestSet*, OmDate>& freed, bool& gave_back);
    // Before the placement in time order: which dated requests (a due of
    // their own, or one handed back along the links) can meet that due,
    // and by when each must end, worked out on the sets' lines.
    int hold_dues(const std::vector<TimeRequest*>& order, const allocator_steps::Lanes& lanes,
                  allocator_steps::DueHolds& holds);
    // m_listPosition for the list as it stands, unless a sort noted it.
    void note_list_positions();
    // Every request with a link, after those it waits for.
    std::vector<TimeRequest*> linked_order() const;

    TimeRequest* make_request(int id);
    TimeRequest* copy_request(const TimeRequest& other);

    // The requests are made one after another in large blocks, so that the
    // passes over all of them in the order they were made read memory in
    // order; a request only ever goes with all the others.
    struct Blocks;
    std::unique_ptr<Blocks> m_blocks;
    std::vector<std::unique_ptr<TimeRequest, TimeRequestRelease>> m_owned; // by id
    std::vector<TimeRequest*> m_request;                                   // the run's order
    std::vector<int> m_listPosition; // by id: place in m_request
    std::vector<std::unique_ptr<TimeRequestSet>> m_requestSets;
    // By id: each request's start-after date and its source as the dates
    // handed along the links left them, before any placement moved them.
    std::vector<std::pair<OmDate, int>> m_handedStart;
    // By id: the priority entered on the request's entry, or on a parent
    // when higher; its own priority adds what is handed back from work
    // waiting for it.
    std::vector<double> m_enteredPriority;
    OmDateSet m_unsetTime;
    OmDateSlot m_range;
    OmDate m_start;
    const ResourceCalendar* m_calendar = nullptr;
    std::unique_ptr<ResourceCalendar> m_ownCalendar;
    std::function<bool()> m_stop;
    TimeAllocatorStats m_stats;
};

std::ostream& operator<<(std::ostream& os, const TimeAllocator& allocator);
