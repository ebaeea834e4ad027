// One demand for working time in a run of the scheduler: the remaining work
// of one occurrence of a task (or the dates of one occurrence of an
// appointment), its window, priority, resource, time type, dependency links
// and the time allocated to it so far.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"

#include <iosfwd>
#include <string>
#include <vector>

class RirizEntry;
class TimeRequestSet;
class WorkTimeTotals;
class Zizev;

class TimeRequest
{
public:
    explicit TimeRequest(int id = -1);
    TimeRequest(const TimeRequest& other);
    TimeRequest& operator=(const TimeRequest& other);
    virtual ~TimeRequest();

    // Every field but the remaining work and the set.
    bool operator==(const TimeRequest& other) const;
    bool operator!=(const TimeRequest& other) const { return !(*this == other); }
    void set_defaults(bool full);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int initialise(const Zizev& ririz, const RirizEntry& entry, int index, const OmDateSlot& slot,
                   bool mandatory);

    int get_id() const { return m_id; }
    int get_entry_type() const { return m_entryType; }
    int get_entry_id() const { return m_entryId; }
    bool get_repeating() const { return m_repeating; }
    int get_index() const { return m_index; }
    const OmDate& get_start() const { return m_startAfter; }
    int get_start_source() const { return m_startSource; }
    const OmDate& get_due() const { return m_due; }
    // The task's own due as entered (blank without one): the due above may
    // be the end of the planning range standing in for one, or one handed
    // back along the links.
    const OmDate& get_due_entered() const { return m_dueEntered; }
    // The task's own due alone, none pushed back to it along the links.
    const OmDate& get_due_own() const { return m_dueOwn; }
    int get_due_source() const { return m_dueSource; }
    const OmDuration& get_duration() const { return m_duration; }
    const OmDuration& get_remaining() const { return m_remaining; }
    double get_priority() const { return m_priority; }
    const std::vector<int>& get_depend() const { return m_depend; }
    const std::vector<int>& get_rdepend() const { return m_rdepend; }
    int get_resource() const { return m_resource; }
    const std::string& get_time_type() const { return m_timeType; }
    bool get_mandatory() const { return m_mandatory; }
    bool get_isallocated() const { return m_isAllocated; }
    const OmDate& get_planned_start() const { return m_plannedStart; }
    const OmDate& get_must_start() const { return m_mustStart; }
    const OmDuration& get_pretime() const { return m_preTime; }
    TimeRequestSet* get_set() const { return m_set; }
    const OmDateSet& get_allocated() const { return m_allocated; }

    void set_start(const OmDate& date, int source);
    void set_due(const OmDate& date, int source);
    void set_must_start(const OmDate& date) { m_mustStart = date; }
    void set_set(TimeRequestSet* set) { m_set = set; }
    void add_depend(int id) { m_depend.push_back(id); }
    void add_rdepend(int id) { m_rdepend.push_back(id); }
    // False also empties the allocation and makes all the work remaining.
    void set_isallocated(bool on);
    // Fields a test or the generator sets directly.
    void set_entry(int type, int id, bool repeating, int index);
    void set_work(const OmDuration& duration, double priority, int resource,
                  const std::string& timetype, bool mandatory);

    int update();
    int allocate(OmDateSet& free, const OmDate& start, const OmDate& end);
    int return_time(OmDateSet& free, const OmDateSlot& discard);
    // The time held moves into `out`, which ends holding only that.
    int take_held(OmDateSet& out);
    // Holds the given time, in no free time, instead of what it held; the
    // given set ends with what it held.
    int hold_instead(OmDateSet& placed);
    void cull_mandatory(const OmDateSet& available);
    int swap(TimeRequest& other, const OmDateSlot& window);

    // Inline: the loop asks these of every request in most of its steps.
    OmDateSlot get_due_range(const OmDateSlot& slot) const
    {
        OmDateSlot range(slot);
        if (m_startAfter.is_ok() && m_startAfter > slot.m_start) {
            range.m_start = m_startAfter;
        }
        if (m_due.is_ok() && m_due > slot.m_start) {
            range.m_end = m_due;
        }
        return range;
    }
    bool is_overdue() const
    {
        return m_due.is_ok() && m_allocated.size() > 0 && m_allocated.end() > m_due;
    }
    bool can_move_forward(const OmDateSet& available) const;
    bool can_move_back(const OmDateSet& available) const;
    void record_planned_start(const OmDate& fallback, bool keep_earlier, bool keep_later);
    // The planned start the loop's last record starts from, kept before it
    // runs: work placed again after the loop is recorded from it, so that
    // its planned start follows where the work lies in the end, not where
    // the loop had it.
    void keep_ideal_start() { m_idealStart = m_plannedStart; }
    void restore_ideal_start() { m_plannedStart = m_idealStart; }
    // totals, when given, are those of available, and answer its queries.
    void record_pretime(const OmDate& range_end, const OmDateSet& available,
                        const OmDate& end_of_today, const WorkTimeTotals* totals = nullptr);

    // Ordering tests: non-zero when a belongs after b.
    static int compare_priority(const TimeRequest& a, const TimeRequest& b);
    static int compare_ideal(const TimeRequest& a, const TimeRequest& b);
    static int compare_end(const TimeRequest& a, const TimeRequest& b);
    // The keys the tests read, and the tests on the keys alone, so that a
    // long list can be sorted on copies of its keys.
    // Inline, so that the loop's sorts compare without a call.
    static double priority_key(const TimeRequest& r) { return r.m_priority; }
    static OmDate ideal_key(const TimeRequest& r)
    {
        return !r.m_plannedStart.is_blank() ? r.m_plannedStart : r.m_due;
    }
    static OmDate end_key(const TimeRequest& r);
    static int compare_priority_keys(const double& a, const double& b) { return a > b ? 1 : 0; }
    // A blank key sorts after every date; two blank keys are equal.
    static int compare_date_keys(const OmDate& a, const OmDate& b)
    {
        const bool blank_a = a.is_blank();
        const bool blank_b = b.is_blank();
        if (blank_a || blank_b) {
            return blank_a && !blank_b ? 1 : 0;
        }
        return a > b ? 1 : 0;
    }

private:
    // The time held, to be changed: every change goes through here.
    OmDateSet& change_held()
    {
        m_heldCleared.on = false;
        return m_allocated;
    }
    // Whether nothing has changed the time held since it was made or last
    // cleared, so that clearing it again can be left out: every run clears
    // each request twice before any time is placed. A copy takes over none
    // of it and clears when asked.
    struct Cleared {
        bool on = true;
        Cleared() = default;
        Cleared(const Cleared&) : on(false) {}
        Cleared& operator=(const Cleared&)
        {
            on = false;
            return *this;
        }
    };

    // Ordered by size, so that the padding between fields stays small: a
    // pass at 10k tasks holds tens of thousands of requests.
    OmDateSet m_allocated;
    OmDuration m_duration;
    OmDuration m_remaining;
    OmDuration m_preTime;
    double m_priority = 0.0;
    std::vector<int> m_depend;
    std::vector<int> m_rdepend;
    std::string m_timeType;
    TimeRequestSet* m_set = nullptr;
    OmDate m_startAfter;
    OmDate m_due;
    OmDate m_plannedStart;
    OmDate m_idealStart; // see keep_ideal_start; not part of the request's value
    OmDate m_mustStart;
    OmDate m_dueEntered;
    OmDate m_dueOwn;
    int m_id = -1;
    int m_entryType = 'T';
    int m_entryId = -1;
    int m_index = 0;
    int m_startSource = -1;
    int m_dueSource = -1;
    int m_resource = -1;
    bool m_repeating = false;
    bool m_mandatory = true;
    bool m_isAllocated = false;
    Cleared m_heldCleared;
};

std::ostream& operator<<(std::ostream& os, const TimeRequest& request);
