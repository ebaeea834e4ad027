// The project entry's time queries over its subtree: time spent, planned
// and needed in a range, the cached subtree query, the entries starting in
// a range, calendar occurrences and items, booked times for the clash check and
// fixed times taken out of free time.
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omid.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"

namespace
{
// Stricter than the tests on get_entrytype alone found below: an entry whose derived type differs
// from its entered one fails here and may still pass there.
bool both(const RirizEntry& e, char type)
{
    return e.get_entrytype() == type && e.get_derived_entrytype() == type;
}

// Allocates the item with new; the callers hand it straight to add_entry and keep no pointer to
// it.
OmCalendarEntry* calendar_item(const RirizEntry& e, const OmId& id, int dataType, int grouping,
                               const std::string& image, const OmDateSlot& slot)
{
    return new OmCalendarEntry(id, dataType, grouping, image, e.get_summary(), std::string(), slot,
                               RirizDisplay::get_display_group(e),
                               RirizDisplay::get_display_priority(e), 0, false);
}
} // namespace

// Sums the sessions in the range for the subtree, or for this entry alone with own_only, which
// time_query_run needs because it adds the children itself.
OmDuration RirizEntry::get_spent(const OmDateSlot& range, int resource, bool own_only) const
{
    OmDuration total;
    if (!own_only) {
        for (int c = 0; c < get_nchildren(); ++c) {
            if (const RirizEntry* child = get_child_no(c)) {
                total += child->get_spent(range, resource, false);
            }
        }
    }
    const OmDateSet& sessions = impl->spent.get().get_session();
    // A 'J' without children or sessions counts its own slot as time spent, cut to the range: 9 to
    // 12 asked for 10 to 18 gives two hours. The resource plays no part in this case.
    if (get_nchildren() == 0 && sessions.size() == 0 && get_entrytype() == 'J') {
        OmDateSlot overlap;
        if (OmDateSlot::intersection(time_pair().orig, range, overlap)) {
            total += overlap.m_end - overlap.m_start;
        }
    }
    if (sessions.size() > 0) {
        // Ordered by start, so nothing can meet a range that ends before the
        // first start. The latest end is not the last entry's (another
        // person's longer session): the query's own search finds the ends.
        if (range.m_end >= sessions[0].m_date.m_start || !range.is_ok()) {
            // A range that is not ok comes here as well, as its end proves nothing about the
            // sessions.
            total += sessions.query_range(range, resource);
        }
    }
    return total;
}

// Adds planned slots and the time of appointments. An 'A' slot that touches the range counts in
// full, unlike the cut slot in get_spent: 9 to 12 asked for 11 to 18 gives three hours.
OmDuration RirizEntry::get_planned_time(const OmDateSlot& range, int resource, bool own_only,
                                        bool planned, bool predicted) const
{
    OmDuration total;
    if (!own_only) {
        for (int c = 0; c < get_nchildren(); ++c) {
            if (const RirizEntry* child = get_child_no(c)) {
                total += child->get_planned_time(range, resource, false, planned, predicted);
            }
        }
    }
    total += impl->plan.get_planned_time(range, resource, planned, predicted);
    // The resource must match exactly; a negative one is no wildcard here, as it is in
    // remove_fixed.
    if (get_entrytype() == 'A' && impl->props.get_resource_calc() == resource) {
        const std::vector<OmDateSlot>& occurrences = impl->repeat.get_slots();
        // Generated occurrences take the place of the entry's own slot. Adding both could count an
        // occurrence twice.
        if (!occurrences.empty()) {
            for (const OmDateSlot& slot : occurrences) {
                if (OmDateSlot::intersects(slot, range)) {
                    total += slot.m_end - slot.m_start;
                }
            }
        } else if (OmDateSlot::intersects(time_pair().orig, range)) {
            total += time_pair().orig.m_end - time_pair().orig.m_start;
        }
    }
    return total;
}

// Estimates the time the entry needs in the range: what is planned there, raised to the work still
// open when the due date falls by the end of the range. The alert state is returned through the
// reference parameter.
OmDuration RirizEntry::get_range_time(const OmDateSlot& range, int resource, int& alert) const
{
    const OmDuration planned = get_planned_time(range, resource, false, true, true);
    OmDuration result = planned;
    alert = get_alert_state();
    const OmDate& due = impl->due.get_due_calc();
    const bool repeating = impl->repeat.is_repeating();
    // For a repeating entry due at or before the start of the range, only the plans count and the
    // alert is cleared.
    if (repeating && !(range.m_start < due)) {
        alert = 0;
    } else if (due <= range.m_end) {
        const OmDate now = OmDateUtils::now();
        OmDuration need = impl->due.get_remaining_calc();
        // While the start-after date of a repeating entry lies ahead, its full duration is used in
        // place of the remaining time.
        if (impl->due.get_startafter_calc() > now && repeating) {
            need = impl->due.get_duration_calc();
        }
        // Before the range begins, the whole need falls into it. Once it has begun, the plans from
        // its start until now are taken off: 10 hours needed with 3 planned up to now leave 7.
        if (now < range.m_start) {
            result = need;
        } else {
            result = need - get_planned_time(OmDateSlot(range.m_start, now, true), resource, false,
                                             true, true);
        }
    }
    // The plans are the lower bound: with 7 hours worked out above, 5 planned hours give 7 and 8
    // planned hours give 8.
    if (result < planned) {
        result = planned;
    }
    return result;
}

// Fills timeQuery for the whole subtree, children first, because each entry adds up the stored
// results of its children. It must run before time_query_result is read, and again for another
// kind, range or resource.
int RirizEntry::time_query_run(int kind, const OmDateSlot& range, int resource)
{
    // On a large project the query waits on memory, not on sums: the
    // children's parts are asked for before the first one is read.
    for (int c = 0; c < get_nchildren(); ++c) {
        if (const RirizEntry* child = get_child_no(c)) {
            // Prefetching is only a hint to the processor: it affects speed and not the sums.
            __builtin_prefetch(child->impl.get());
            __builtin_prefetch(&child->impl->spent.get());
        }
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        if (RirizEntry* child = get_child_no(c)) {
            OM_PROPAGATE(child->time_query_run(kind, range, resource));
        }
    }
    if (kind == E_TimeSpent) {
        // own_only is true so that each entry is counted once. With 1 hour here and 2 in a child
        // the result is 1 + 2 = 3; a query over the subtree would give 3 and adding the child
        // again would make 5.
        impl->timeQuery = get_spent(range, resource, true);
    } else if (kind == E_TimePlanned) {
        impl->timeQuery = get_planned_time(range, resource, true, true, true);
    } else {
        // Another kind leaves the stored result alone. Returning here also keeps the loop below
        // from adding to an old value.
        return OmErrC_ok;
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        if (const RirizEntry* child = get_child_no(c)) {
            impl->timeQuery += child->time_query_result();
        }
    }
    return OmErrC_ok;
}

// Collects descendants whose calculated start lies in the range, both ends included; a range with
// a zero start takes them all. Depth 0 means the direct children, 1 the grandchildren too, and a
// negative depth nothing.
int RirizEntry::query_entries(OmDateSlot& range, OmPtrArray<RirizEntry>& out, int order, int depth)
{
    if (depth < 0) {
        return OmErrC_ok;
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        RirizEntry* child = get_child_no(c);
        if (child == nullptr) {
            continue;
        }
        if (range.m_start.is_zero()) {
            out.push_back(child);
        } else {
            const OmDate& start = child->get_etime().get_calc_date().m_start;
            if (start >= range.m_start && start <= range.m_end) {
                out.push_back(child);
            }
        }
        // The descent does not depend on the child's own match, so an entry inside the range is
        // found under a parent outside it.
        if (depth != 0) {
            OM_PROPAGATE(child->query_entries(range, out, 7, depth - 1));
        }
    }
    // All levels append to the same array, so the sort of the outermost call comes last and its
    // order is the one that holds.
    sort_entries(out, order);
    return OmErrC_ok;
}

// The entry's own id is not included. With children 1 and 2, where 1 has the children 11 and 12,
// the recursive result is 1, 11, 12, 2 and the plain one 1, 2.
std::vector<int> RirizEntry::get_child_ids(bool recursive) const
{
    std::vector<int> ids;
    // Pre-order with a work list: each child followed by its descendants.
    std::vector<const RirizEntry*> stack;
    for (int c = get_nchildren() - 1; c >= 0; --c) {
        stack.push_back(get_child_no(c));
    }
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e == nullptr) {
            continue;
        }
        ids.push_back(e->get_id());
        if (recursive) {
            for (int c = e->get_nchildren() - 1; c >= 0; --c) {
                stack.push_back(e->get_child_no(c));
            }
        }
    }
    return ids;
}

// Appends the slots under which this entry alone shows in a calendar. Generated occurrences decide
// if there are any; otherwise at most one slot is added, chosen by type and state. A range with a
// blank start is open and lets everything through.
void RirizEntry::get_calendar_slots(std::vector<OmDateSlot>& out, int resource,
                                    const OmDateSlot& range, bool all_appointments,
                                    bool all_tasks) const
{
    const std::vector<OmDateSlot>& occurrences = impl->repeat.get_slots();
    const bool mine = impl->props.get_resource_calc() == resource;
    const bool openRange = range.m_start.is_blank();
    if (!occurrences.empty()) {
        if (!mine) {
            return;
        }
        if (both(*this, 'A')) {
            // Without all_appointments only the first occurrence is considered, and the range test
            // still applies to it: if it lies outside, nothing is added even when a later one
            // would fit.
            const std::size_t count = all_appointments ? occurrences.size() : 1;
            for (std::size_t i = 0; i < count && i < occurrences.size(); ++i) {
                if (openRange || OmDateSlot::intersects(occurrences[i], range)) {
                    out.push_back(occurrences[i]);
                }
            }
        } else if (both(*this, 'T')) {
            const std::size_t count = all_tasks ? occurrences.size() : 1;
            for (std::size_t i = 0; i < count && i < occurrences.size(); ++i) {
                const OmDate& end = occurrences[i].m_end;
                if (openRange || (end >= range.m_start && end <= range.m_end)) {
                    // A 'T' is shown at the moment it ends, so only the end is tested and stored.
                    out.emplace_back(end);
                }
            }
        }
        return;
    }
    OmDateSlot candidate(OmDate::E_InitBlank);
    // No resource is checked for a 'J'; the types below must belong to the resource asked for.
    if (get_derived_entrytype() == 'J') {
        candidate = time_pair().orig;
    } else if (both(*this, 'A') && mine) {
        candidate = time_pair().orig;
    } else if (both(*this, 'T') && get_nchildren() == 0 && mine) {
        // A finished 'T' stands at the end of its own slot, an open one at its calculated due
        // date. Without a due date the candidate stays blank.
        if (is_complete()) {
            candidate = OmDateSlot(time_pair().orig.m_end);
        } else if (!impl->due.get_due_calc().is_blank()) {
            candidate = OmDateSlot(impl->due.get_due_calc());
        }
    }
    // An open range takes the candidate untested, even a blank one, so a caller passing such a
    // range must expect a blank slot.
    if (openRange || (!candidate.m_start.is_blank() && OmDateSlot::intersects(candidate, range))) {
        out.push_back(candidate);
    }
}

// Adds this entry's items and then those of its subtree. The first error ends the walk, and items
// added until then remain in the calendar.
int RirizEntry::detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const
{
    std::vector<OmDateSlot> occurrences;
    get_calendar_slots(occurrences, resource, range, true, true);
    const int grouping = RirizDisplay::get_group_number(*this, -1);
    const std::string& image = RirizDisplay::get_image(get_entrytype());
    for (const OmDateSlot& slot : occurrences) {
        OM_PROPAGATE(calendar.add_entry(
            calendar_item(*this, OmId(get_id(), 0, -1), get_entrytype(), grouping, image, slot)));
    }
    if (both(*this, 'T') || both(*this, 'A')) {
        OM_PROPAGATE(impl->spent.get().detailed_query(range, calendar, resource));
        OM_PROPAGATE(impl->plan.detailed_query(range, calendar, resource));
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        if (const RirizEntry* child = get_child_no(c)) {
            OM_PROPAGATE(child->detailed_query(range, calendar, resource));
        }
    }
    return OmErrC_ok;
}

// Tells whether this entry, without its children, can book time at all. The conditions mirror
// those in add_booked, which also looks at the resource, so a change to one belongs in the other.
bool RirizEntry::books_time() const
{
    return (both(*this, 'A') &&
            impl->props.get_timetype_orig() == TimeType::C_BlockingTimeTypeId) ||
           (both(*this, 'T') && impl->plan.get_planned().size() > 0);
}

int RirizEntry::add_booked(OmCalendar& calendar, const OmDateSlot& range, int resource) const
{
    if (both(*this, 'A') && impl->props.get_timetype_orig() == TimeType::C_BlockingTimeTypeId) {
        std::vector<OmDateSlot> occurrences;
        get_calendar_slots(occurrences, resource, range, true, true);
        const int grouping = RirizDisplay::get_group_number(*this, -1);
        const std::string& image = RirizDisplay::get_image(get_entrytype());
        for (const OmDateSlot& slot : occurrences) {
            OM_PROPAGATE(calendar.add_entry(calendar_item(*this, OmId(get_id(), 0, -1),
                                                          get_entrytype(), grouping, image, slot)));
        }
    }
    // Planned slots are added without a look at the range, while the appointments above are
    // filtered by get_calendar_slots. The sequence number in the id tells the slots of one entry
    // apart; appointments use 0.
    if (both(*this, 'T') && impl->props.get_resource_calc() == resource) {
        const OmDateSet& planned = impl->plan.get_planned();
        const int grouping = RirizDisplay::get_group_number(*this, 'p');
        const std::string& image = RirizDisplay::get_image('p');
        for (int i = 0; i < planned.size(); ++i) {
            OM_PROPAGATE(
                calendar.add_entry(calendar_item(*this, OmId(get_id(), get_sequence(i, 'p'), -1),
                                                 'p', grouping, image, planned[i].m_date)));
        }
    }
    return OmErrC_ok;
}

// Clears the clash marks of every entry in the subtree and gathers the booked slots in the
// calendar. The clearing comes first and for any resource, so that no mark of an earlier check
// survives; no slots are compared here.
int RirizEntry::check_clashing(OmCalendar& calendar, const OmDateSlot& range, int resource)
{
    impl->plan.clear_clashing();
    OM_PROPAGATE(add_booked(calendar, range, resource));
    for (int c = 0; c < get_nchildren(); ++c) {
        if (RirizEntry* child = get_child_no(c)) {
            OM_PROPAGATE(child->check_clashing(calendar, range, resource));
        }
    }
    return OmErrC_ok;
}

// Subtracts time already taken from free_time, which is changed in place. Sessions count at every
// level when asked for, but plans and appointments only for entries without children.
int RirizEntry::remove_fixed(OmDateSet& free_time, const OmDateSlot& range, int resource,
                             bool with_sessions)
{
    for (int c = 0; c < get_nchildren(); ++c) {
        if (RirizEntry* child = get_child_no(c)) {
            OM_PROPAGATE(child->remove_fixed(free_time, range, resource, with_sessions));
        }
    }
    if (with_sessions) {
        OM_PROPAGATE(impl->spent.get().remove_fixed(free_time, resource));
    }
    if (get_nchildren() > 0) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(impl->plan.remove_fixed(free_time, resource));
    // A negative resource stands for any. The time type tested is the calculated one, whereas
    // add_booked goes by the entered one.
    if (get_entrytype() == 'A' && (resource < 0 || resource == impl->props.get_resource_calc()) &&
        impl->props.get_timetype_calc() == TimeType::C_BlockingTimeTypeId) {
        free_time.subtract(time_pair().orig, -1);
        // Occurrences are generated for this range before they are read in the loop; the order
        // must stay, or the loop could work with those of an earlier call.
        OM_PROPAGATE(impl->oldRepeat.generate_slots(false, range));
        for (const OmDateSlot& slot : impl->repeat.get_slots()) {
            free_time.subtract(slot, -1);
        }
    }
    return OmErrC_ok;
}
