/*
 * Describes one piece of work to be placed and keeps account of the time taken for it. initialise
 * draws its window, dues and length from an entry; allocate then moves slots out of a free set
 * into m_allocated, and return_time gives them back. After such a move update works out
 * m_remaining again from what is held, and later calls rely on that figure. The record methods
 * derive dates and times from the finished placement, and the compare methods give sorts their
 * order.
 */
#include "timerequest.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "timetype.h"
#include "worktimetotals.h"

#include <ostream>
#include <utility>

namespace
{
// The name under which a time type's time is filed; the two appointment
// kinds have their display names, an id with no time type the empty text.
std::string timetype_name(const Zizev& ririz, int id)
{
    if (id == TimeType::C_BlockingTimeTypeId) {
        return TimeType::C_BlockingTimeTypeName;
    }
    if (id == TimeType::C_FreeTimeTypeId) {
        return TimeType::C_FreeTimeTypeName;
    }
    const TimeType* type = ririz.get_timetype_by_id(id);
    return type != nullptr ? type->get_name() : std::string();
}

bool is_set(const OmDate& date)
{
    return date.is_ok();
}

// The set's duration, without its walk for an empty set (as every request
// is once its time is returned): the walk's total is then zero.
OmDuration held_duration(const OmDateSet& held)
{
    return held.size() == 0 ? OmDuration(0, 0, 0) : held.duration();
}
} // namespace

TimeRequest::TimeRequest(int id)
{
    set_defaults(false);
    // Set after the defaults, which put the id back to -1.
    m_id = id;
    m_set = nullptr;
}

// The copy points at the same set as its source; a caller copying into another allocator has to
// clear that, as TimeAllocator's assignment does.
TimeRequest::TimeRequest(const TimeRequest& other) : m_set(other.m_set)
{
    set_defaults(false);
    *this = other;
}

TimeRequest& TimeRequest::operator=(const TimeRequest& other) = default;

TimeRequest::~TimeRequest() = default;

bool TimeRequest::operator==(const TimeRequest& o) const
{
    // The set, the remaining time, the ideal start and the entered and own dues are left out, so
    // requests that differ only there are equal.
    return m_id == o.m_id && m_entryType == o.m_entryType && m_entryId == o.m_entryId &&
           m_repeating == o.m_repeating && m_index == o.m_index && m_startAfter == o.m_startAfter &&
           m_startSource == o.m_startSource && m_due == o.m_due && m_dueSource == o.m_dueSource &&
           m_duration == o.m_duration && m_priority == o.m_priority && m_depend == o.m_depend &&
           m_rdepend == o.m_rdepend && m_resource == o.m_resource && m_timeType == o.m_timeType &&
           m_mandatory == o.m_mandatory && m_allocated == o.m_allocated &&
           m_isAllocated == o.m_isAllocated && m_plannedStart == o.m_plannedStart &&
           m_mustStart == o.m_mustStart && m_preTime == o.m_preTime;
}

// Held slots and the set are not touched here; set_isallocated(false) is what drops held time.
void TimeRequest::set_defaults(bool)
{
    m_id = -1;
    m_entryType = 'T';
    m_entryId = -1;
    m_repeating = false;
    m_index = 0;
    m_startAfter = OmDate::C_Blank;
    m_startSource = -1;
    m_due = OmDate::C_Blank;
    m_dueSource = -1;
    m_duration = OmDuration(0);
    m_remaining = OmDuration(0);
    m_priority = 0.0;
    m_depend.clear();
    m_rdepend.clear();
    m_resource = -1;
    m_timeType.clear();
    m_mandatory = true;
    m_isAllocated = false;
    m_dueEntered = OmDate::C_Blank;
    m_dueOwn = OmDate::C_Blank;
    m_plannedStart = OmDate::C_Blank;
    m_idealStart = OmDate::C_Blank;
    m_mustStart = OmDate::C_Blank;
    m_preTime = OmDuration(0);
}

// Sets the dates first, then the dues that count as the user's, then the length less the fixed
// plans. m_remaining is not set here: set_isallocated(false) copies the duration into it before
// the placement.
int TimeRequest::initialise(const Zizev& ririz, const RirizEntry& entry, int index,
                            const OmDateSlot& slot, bool mandatory)
{
    m_entryType = entry.get_entrytype();
    m_entryId = entry.get_id();
    m_repeating = entry.get_repeat().is_repeating();
    m_index = index;
    m_startAfter = slot.m_start;
    m_startAfter.set_timezone(OmDate::C_DefaultTime);
    m_due = slot.m_end;
    m_due.set_timezone(OmDate::C_DefaultTime);
    const EntryDue& due = entry.get_due();
    // The window of a task due before its start-after date comes ordered,
    // its dates swapped: the work would then be placed before the date it
    // must wait for. The start-after date is the bound; the due is missed.
    if (m_entryType == 'T' && due.get_startafter_calc().is_ok() && due.get_due_calc().is_ok() &&
        due.get_due_calc() < due.get_startafter_calc()) {
        // With a start-after of 10 May and a due of 5 May the slot arrives as 5 to 10 May; the
        // swap gives back start 10 and due 5.
        std::swap(m_startAfter, m_due);
    }
    // This relies on the swap above: a due lying before the start fails the test, so such a task
    // has no due to be met.
    m_dueEntered = m_entryType == 'T' && due.get_due_calc().is_ok() && !(m_due < m_startAfter)
                       ? m_due
                       : OmDate::C_Blank;
    if (m_dueEntered.is_ok() && !m_repeating) {
        // The pass pushes back the dues of the work waiting for a task, in
        // calendar time; the allocator hands those back itself, on working
        // time and only from work that can still meet its due. A due that
        // came from such work gives way to the one the user set, on the
        // task or a folder above it, or to none.
        const int source = entry.due_pair().id;
        // A first guess: the due came from some other entry that exists. The walk below withdraws
        // it when that entry turns out to be a parent.
        bool pushed = source != entry.get_id() && ririz.get_entry_id(source) != nullptr;
        OmDate set;
        for (const RirizEntry* e = &entry; e != nullptr;
             e = ririz.get_entry_id(e->get_parent_id())) {
            pushed = pushed && e->get_id() != source;
            const OmDate& own = e->get_due().get_due_orig();
            // The earliest due set along the chain wins: none on the task, 20 May on its folder
            // and 12 May on the folder above give 12 May.
            if (own.is_ok() && (!set.is_ok() || own < set)) {
                set = own;
            }
        }
        if (pushed) {
            // Only the entered due gives way, to a blank date if none was set; m_due keeps the
            // date that was pushed back.
            m_dueEntered = set;
            if (set.is_ok()) {
                m_dueEntered.set_timezone(OmDate::C_DefaultTime);
            }
        }
    }
    // Holds a due set on this very entry; one taken from a folder leaves m_dueOwn blank.
    if (m_dueEntered.is_ok() && due.get_due_orig().is_ok()) {
        m_dueOwn = due.get_due_orig();
        m_dueOwn.set_timezone(OmDate::C_DefaultTime);
    }
    m_duration = due.get_remaining_orig();
    // Work already done counts against the first occurrence only. Of a task of 8 hours with 3
    // remaining, index 0 takes 3 and index 1 takes 8; with nothing remaining, index 0 takes 8 too.
    if (index > 0 || m_duration == 0) {
        m_duration = due.get_duration_orig();
    }
    m_priority = entry.get_priority().get_non_due_priority();
    m_resource = entry.get_props().get_resource_calc();
    m_timeType = timetype_name(ririz, entry.get_props().get_timetype_calc());
    m_mandatory = mandatory;

    // Fixed plans that meet the occurrence take their length off the work.
    const auto open = [](const OmDate& d) { return d.is_blank() || d.is_zero(); };
    const OmDateSet& planned = entry.get_plan().get_planned();
    for (int i = 0; i < planned.size(); ++i) {
        const OmDateSlot& p = planned[i].m_date;
        // An open end does not limit, and both tests include the bounds, so a plan that only
        // touches the window counts.
        const bool after_start = open(slot.m_start) || p.m_end >= slot.m_start;
        const bool before_end = open(slot.m_end) || p.m_start <= slot.m_end;
        if (!after_start || !before_end) {
            continue;
        }
        const OmDuration d = p.m_end - p.m_start;
        // Held at zero so that several plans cannot make the length negative: 3 hours less two
        // plans of 2 hours goes to 1 and then to 0.
        m_duration = m_duration <= d ? OmDuration(0) : m_duration - d;
    }
    return OmErrC_ok;
}

void TimeRequest::set_start(const OmDate& date, int source)
{
    m_startAfter = date;
    m_startSource = source;
}

void TimeRequest::set_due(const OmDate& date, int source)
{
    m_due = date;
    m_dueSource = source;
}

// Switching on sets only the flag. Switching off starts the request afresh; the held slots are
// dropped and not given back to a free set, for which there is return_time.
void TimeRequest::set_isallocated(bool on)
{
    m_isAllocated = on;
    if (!on) {
        // The marker spares clearing the slots again where the last clear still stands.
        if (!m_heldCleared.on) {
            change_held().clear();
            m_heldCleared.on = true;
        }
        m_remaining = m_duration;
    }
}

void TimeRequest::set_entry(int type, int id, bool repeating, int index)
{
    m_entryType = type;
    m_entryId = id;
    m_repeating = repeating;
    m_index = index;
}

void TimeRequest::set_work(const OmDuration& duration, double priority, int resource,
                           const std::string& timetype, bool mandatory)
{
    m_duration = duration;
    // Set along with the duration, as if nothing were held yet; slots already held are counted
    // only at the next update.
    m_remaining = duration;
    m_priority = priority;
    m_resource = resource;
    m_timeType = timetype;
    m_mandatory = mandatory;
}

// Works out the remaining time from the held slots, so it must follow each change to them. It
// raises the allocated flag but never lowers it: a request whose time was returned still counts as
// allocated until set_isallocated(false).
int TimeRequest::update()
{
    // Work without length is done at once, with no slots held.
    if (m_duration == 0) {
        m_isAllocated = true;
        return OmErrC_ok;
    }
    m_remaining = m_duration - held_duration(m_allocated);
    // A rest smaller than one counts as nothing left, so no tiny piece is looked for.
    if (m_remaining < 1) {
        m_isAllocated = true;
    }
    return OmErrC_ok;
}

int TimeRequest::allocate(OmDateSet& free, const OmDate& start, const OmDate& end)
{
    // Without both bounds there is no window to try first, so one call does the whole search.
    if (!is_set(start) || !is_set(end)) {
        if (free.allocate(change_held(), m_remaining, start, end, false) > 0) {
            OM_PROPAGATE(update());
        }
        return OmErrC_ok;
    }
    if (free.allocate(change_held(), m_remaining, start, end, true) > 0) {
        OM_PROPAGATE(update());
    }
    // What the window could not give is sought from the start on with no end. If 3 of 5 hours were
    // found, the update above leaves 2, and only those are asked for. Anything still missing stays
    // in m_remaining and is no error.
    if (m_remaining > 0 &&
        free.allocate(change_held(), m_remaining, start, OmDate::C_Blank, false) > 0) {
        OM_PROPAGATE(update());
    }
    return OmErrC_ok;
}

int TimeRequest::take_held(OmDateSet& out)
{
    // Emptied before the exchange, otherwise the request would end up holding the caller's old
    // slots.
    out.clear();
    out.swap_slots(change_held());
    return update();
}

int TimeRequest::hold_instead(OmDateSet& placed)
{
    // An exchange: the caller's set comes back with the slots held until now.
    change_held().swap_slots(placed);
    return update();
}

int TimeRequest::return_time(OmDateSet& free, const OmDateSlot& discard)
{
    // The discarded range is cut out first, so it is neither kept by the request nor offered as
    // free time again.
    change_held().subtract(discard, -1);
    free.add_return(change_held());
    OM_PROPAGATE(update());
    return OmErrC_ok;
}

void TimeRequest::cull_mandatory(const OmDateSet& available)
{
    // Only work that may be left out is looked at; mandatory work keeps its length even when no
    // time is available for it.
    if (m_mandatory) {
        return;
    }
    bool empty = false;
    if (is_set(m_due) && is_set(m_startAfter)) {
        empty = !available.has_range(OmDateSlot(m_startAfter, m_due, true), -1);
    } else if (is_set(m_due)) {
        empty = m_due < available.start();
    } else if (is_set(m_startAfter)) {
        empty = !available.has_range(OmDateSlot(m_startAfter, available.end(), true), -1);
    }
    if (empty) {
        // A length of zero makes update count the request as done, so it drops out of the
        // placement without an error.
        m_duration = OmDuration(0);
    }
}

// Forward means earlier: is there available time between the earliest permitted start and the
// first held slot? With a start-after of 9:00, work held from 14:00 and time available from 10:00
// to 11:00, the answer is yes.
bool TimeRequest::can_move_forward(const OmDateSet& available) const
{
    if (available.size() == 0) {
        return false;
    }
    const OmDate first = m_allocated.start();
    if (is_set(m_startAfter)) {
        if (first <= m_startAfter) {
            return false;
        }
        return available.has_range(OmDateSlot(m_startAfter, first, true), -1);
    }
    if (first > available.start()) {
        return available.has_range(OmDateSlot(available.start(), first, true), -1);
    }
    return false;
}

// Back means later: looks for available time after the first held slot, up to the due or else to
// the end of the available time.
bool TimeRequest::can_move_back(const OmDateSet& available) const
{
    if (m_allocated.size() == 0) {
        return false;
    }
    // Work that already begins at or after its must-start may not slip any further.
    if (is_set(m_mustStart) && m_allocated.start() >= m_mustStart) {
        return false;
    }
    // The end of the first allocated slot, in both branches.
    const OmDate e0 = m_allocated[0].m_date.m_end;
    if (is_set(m_due)) {
        if (!(e0 < m_due)) {
            return false;
        }
        return available.has_range(OmDateSlot(e0, m_due, true), -1);
    }
    return available.has_range(OmDateSlot(e0, available.end(), true), -1);
}

// Puts the time both requests hold inside a common window into a pool and deals it out again, this
// request first. Nothing changes when b already starts after this one ends, or when either holds
// nothing in the window.
int TimeRequest::swap(TimeRequest& b, const OmDateSlot& window)
{
    TimeRequest& a = *this;
    if (b.m_allocated.start() > a.m_allocated.end()) {
        return OmErrC_ok;
    }
    OmDate lo = window.m_start;
    if (is_set(a.m_startAfter) && a.m_startAfter > lo) {
        lo = a.m_startAfter;
    }
    OmDate hi = window.m_end;
    if (is_set(b.m_due)) {
        // The due of b takes the place of the window's end, whether it is earlier or later.
        hi = b.m_due;
    }
    if (lo >= hi) {
        return OmErrC_ok;
    }
    const OmDateSlot w(lo, hi);
    if (!a.m_allocated.has_range(w, -1) || !b.m_allocated.has_range(w, -1)) {
        return OmErrC_ok;
    }
    OmDateSet pool;
    // No held time between lo and hi can be longer than the window itself, so asking for this
    // length asks for all of it.
    const OmDuration length = hi - lo;
    if (a.change_held().allocate(pool, length, lo, hi, false) > 0) {
        // The update after the removal raises m_remaining by what went into the pool, and that is
        // the amount drawn out again below. If each gave up 2 hours, each asks for 2.
        OM_PROPAGATE(a.update());
    }
    if (b.change_held().allocate(pool, length, lo, hi, false) > 0) {
        OM_PROPAGATE(b.update());
    }
    // The order decides the outcome: b can only draw on what this request leaves.
    pool.allocate(a.change_held(), a.m_remaining, lo, hi, false);
    OM_PROPAGATE(a.update());
    pool.allocate(b.change_held(), b.m_remaining, lo, hi, true);
    OM_PROPAGATE(b.update());
    return OmErrC_ok;
}

void TimeRequest::record_planned_start(const OmDate& fallback, bool keep_earlier, bool keep_later)
{
    if (!is_set(m_due) || !m_isAllocated || m_entryType != 'T') {
        m_plannedStart = OmDate::C_Blank;
        return;
    }
    // The flag can be on while slots are missing, so the held time is measured; too little of it
    // gives the fallback date.
    if (held_duration(m_allocated) < m_duration) {
        m_plannedStart = fallback;
        return;
    }
    const OmDate first = m_allocated.start();
    if (!is_set(m_plannedStart)) {
        m_plannedStart = first;
    } else if (keep_earlier) {
        if (first < m_plannedStart) {
            m_plannedStart = first;
        }
    } else if (keep_later) {
        if (!is_overdue() && first > m_plannedStart) {
            m_plannedStart = first;
        }
    } else {
        m_plannedStart = first;
    }
}

void TimeRequest::record_pretime(const OmDate& range_end, const OmDateSet& available,
                                 const OmDate& end_of_today, const WorkTimeTotals* totals)
{
    // Only the first occurrence of overdue work is measured; otherwise the old value stays.
    if (!is_overdue() || m_index != 0) {
        return;
    }
    m_preTime = m_allocated.query_range(OmDateSlot(m_due, range_end, true), -1);
    if (is_set(m_startAfter) && m_startAfter >= end_of_today) {
        const OmDuration f =
            totals != nullptr
                ? totals->between(available, end_of_today, m_startAfter)
                : available.query_range(OmDateSlot(end_of_today, m_startAfter, true), -1);
        if (f > 0) {
            // Working time that passes before the work may start is taken off, down to zero: 6
            // hours held after the due less 4 gives 2, less 8 gives 0.
            m_preTime = f > m_preTime ? OmDuration(0) : m_preTime - f;
        }
    }
}

OmDate TimeRequest::end_key(const TimeRequest& r)
{
    // Work without a due is ordered by its start-after date instead.
    return !r.m_due.is_blank() ? r.m_due : r.m_startAfter;
}

int TimeRequest::compare_priority(const TimeRequest& a, const TimeRequest& b)
{
    return compare_priority_keys(a.m_priority, b.m_priority);
}

int TimeRequest::compare_ideal(const TimeRequest& a, const TimeRequest& b)
{
    return compare_date_keys(ideal_key(a), ideal_key(b));
}

int TimeRequest::compare_end(const TimeRequest& a, const TimeRequest& b)
{
    return compare_date_keys(end_key(a), end_key(b));
}

std::ostream& TimeRequest::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeRequest", os, indent);
    d.add("m_id", m_id);
    // The type is stored as a number and shown as its letter.
    d.add("m_entryType", static_cast<char>(m_entryType));
    d.add("m_entryId", m_entryId);
    d.add("m_repeating", m_repeating);
    d.add("m_index", m_index);
    d.add("m_startAfter", m_startAfter);
    d.add("m_startSource", m_startSource);
    d.add("m_due", m_due);
    d.add("m_dueSource", m_dueSource);
    // The remaining time and the entered and own dues are not printed, so equal dumps do not prove
    // equal state.
    d.add("m_duration", m_duration.to_string(true));
    d.add("m_priority", m_priority);
    for (std::size_t i = 0; i < m_depend.size(); ++i) {
        d.add("m_depend", m_depend[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_rdepend.size(); ++i) {
        d.add("m_rdepend", m_rdepend[i], static_cast<int>(i));
    }
    d.add("m_resource", m_resource);
    d.add("m_timeType", m_timeType);
    d.add("m_mandatory", m_mandatory);
    d.write_heading("m_allocated");
    m_allocated.dump(os, indent + 1);
    d.add("m_isAllocated", m_isAllocated);
    d.add("m_plannedStart", m_plannedStart);
    d.add("m_mustStart", m_mustStart);
    d.add("m_preTime", m_preTime.to_string(true));
    return os;
}

std::ostream& operator<<(std::ostream& os, const TimeRequest& request)
{
    return request.dump(os, 0);
}
