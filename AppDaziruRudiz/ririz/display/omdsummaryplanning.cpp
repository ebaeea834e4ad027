// The planning section of the summary page: one resource's open work in a
// slot, as appointments, then per time type the planned, due, repeating,
// scheduled and suggested groups with the type's free time as their
// budget, then the work with no time in the slot.
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryrepeat.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "AppDaziruRudiz/ririz/schedule/timetypeinfo.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "entryset.h"
#include "omdsummarypage.h"
#include "ririzdisplay.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
// The pointer to member names one list of a TimeTypeInfo, so a single loop can handle the groups
// of every time type.
struct PlanGroup {
    OmPtrArray<RirizEntry> TimeTypeInfo::*list;
    const char* title;
    // How the line budget is read: the free time less the type set's total
    // so far, the free time itself, or none.
    enum { E_Left, E_Whole, E_None } budget;
    bool add_duration;
};

// Order matters here: E_Left subtracts what earlier groups added to the type's total. With 8 hours
// free, 3 planned and 2 due, Repeating gets a line budget of 3 hours, while Due gets the full 8.
// Suggested lines are added without a budget, which makes their total -1 second, so that total is
// kept out of the type's.
const PlanGroup C_Groups[] = {
    {&TimeTypeInfo::m_list1, "Planned for ", PlanGroup::E_Left, true},
    {&TimeTypeInfo::m_list2, "Due for ", PlanGroup::E_Whole, true},
    {&TimeTypeInfo::m_list3, "Repeating for ", PlanGroup::E_Left, true},
    {&TimeTypeInfo::m_list4, "Scheduled for ", PlanGroup::E_Left, true},
    {&TimeTypeInfo::m_list5, "Suggested for ", PlanGroup::E_None, false},
};

const EntryOrder::KeyCompare C_PlanByStart = &EntryOrder::compare_start_date;
const EntryOrder::KeyCompare C_PlanByPriority = &EntryOrder::compare_priority;
} // namespace

// Each task goes into at most one list, then the lists are turned into titled sets and appended to
// out, which is not cleared first.
int OmDSummaryPage::get_planning(const Zizev& ririz, const RirizDisplay& display, int resource,
                                 const OmDateSlot& slot, EntrySet& out)
{
    // An unknown resource counts as success and leaves out untouched, without even the empty group
    // added at the end.
    if (ririz.get_resource_by_id(resource) == nullptr) {
        return OmErrC_ok;
    }
    // The free time of a slot under way counts from now.
    const OmDate now = OmDateUtils::now();
    // Only the free time uses this shortened copy; entries are still matched against the full
    // slot. At 14:00 a slot from 9:00 to 17:00 offers the time from 14:00 on.
    OmDateSlot avail_slot(slot);
    if (now > slot.m_start && now < slot.m_end) {
        avail_slot.m_start = now;
    }
    const OmDuration twice = (slot.m_end - slot.m_start) * 2.0;
    // Also true for a slot that is already over.
    const bool started = !(slot.m_start > now);

    // Only this person's tasks, sorted as in everyone's list (equal tasks
    // keep project order); the people report asks once per person.
    std::vector<int> ids;
    display.update_sorted_tasks(ids, resource, true, false);
    std::vector<std::unique_ptr<TimeTypeInfo>> records;
    // Borrowed pointers into records. They stay valid while the vector grows, because it moves the
    // unique_ptrs and not the objects they own.
    std::unordered_map<int, TimeTypeInfo*> by_type;
    for (int i = 0; i < ririz.get_ntimetypes(); ++i) {
        if (TimeType* type = ririz.get_timetype_by_index(i)) {
            records.push_back(std::make_unique<TimeTypeInfo>(type));
            by_type[type->get_id()] = records.back().get();
        }
    }

    OmPtrArray<RirizEntry> appointments(false);
    OmPtrArray<RirizEntry> future(false);
    for (const int id : ids) {
        RirizEntry* entry = ririz.get_entry_id(id);
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted ||
            entry->get_props().get_resource_calc() != resource) {
            continue;
        }
        const bool repeats = entry->get_repeat().is_repeating();
        // Appointments are handled before the time type lookup, so they need no time type. One
        // that misses the slot is dropped and never reaches the future list.
        if (entry->get_derived_entrytype() == 'A') {
            if (OmDateSlot::intersects(entry->get_etime().get_calc_date(), slot) ||
                (repeats && entry->get_erepeat().slot_match(slot))) {
                appointments.push_back(entry);
            }
            continue;
        }
        const auto found = by_type.find(entry->get_props().get_timetype_calc());
        if (found == by_type.end()) {
            continue;
        }
        TimeTypeInfo& record = *found->second;
        const OmDate& due = entry->get_due().get_due_calc();
        // A slot under way counts overdue work as due in it.
        const bool due_in = started ? due.is_ok() && due <= slot.m_end
                                    : (due.is_ok() && slot.within(due)) ||
                                          (repeats && entry->get_erepeat().slot_match(slot));
        // The first match wins: a task both planned and due in the slot is listed only as planned,
        // so its time is not counted twice.
        if (entry->get_planned_time(slot, resource, false, true, false) > OmDuration()) {
            record.m_list1.push_back(entry);
        } else if (!due_in) {
            if (entry->get_planned_time(slot, resource, false, false, true) > OmDuration()) {
                // Work that could have started by the slot's end is scheduled; a later or unset
                // planned start makes it a suggestion.
                const OmDate& planned_start = entry->get_plan().get_plannedstart();
                if (planned_start.is_ok() && planned_start <= slot.m_end) {
                    record.m_list4.push_back(entry);
                } else {
                    record.m_list5.push_back(entry);
                }
            } else if (entry->is_active() && (!due.is_ok() || due > slot.m_end)) {
                // Before a slot starts, due_in is also false for a due date earlier than the slot;
                // the due test keeps such tasks out of this list.
                future.push_back(entry);
            }
        } else {
            // Repeats closer together than twice the slot's length get their own group. For a
            // one-day slot the limit is 48 hours, so a daily task is repeating and a weekly one is
            // due. A separation of zero also counts as due.
            const OmDuration separation = entry->get_erepeat().separation();
            if (separation > OmDuration() && separation < twice) {
                record.m_list3.push_back(entry);
            } else {
                record.m_list2.push_back(entry);
            }
        }
    }

    EntryOrder::sort(appointments, C_PlanByStart);
    if (appointments.size() > 0) {
        EntrySet set;
        set.set_title("Appointments");
        for (int i = 0; i < appointments.size(); ++i) {
            // A day's worth of time as the budget: a duration.
            set.add(appointments[i], slot, OmDuration(OmDate::C_DaySecs), true);
        }
        // A budget below 0 leaves the total uncoloured.
        out.add_set(set, OmDuration(-1), true);
    }

    for (const auto& record : records) {
        const std::string& name = record->m_timeType->get_name();
        const OmDuration available = record->available(ririz, avail_slot, resource);
        EntrySet type_set;
        type_set.set_title(name + " time (" + available.to_string(true) + " available)");
        for (const PlanGroup& group : C_Groups) {
            OmPtrArray<RirizEntry>& list = (*record).*group.list;
            EntryOrder::sort(list, C_PlanByPriority);
            if (list.size() == 0) {
                continue;
            }
            EntrySet subset;
            subset.set_title(group.title + name + " time");
            // Worked out once per group, before the subset joins type_set, so every line receives
            // the same figure. It can fall below zero: 2 hours free with 3 planned gives -1 hour.
            // The flag passed to add, not the sign, tells this from having no budget.
            const OmDuration line_budget = group.budget == PlanGroup::E_Left
                                               ? available - type_set.get_duration()
                                           : group.budget == PlanGroup::E_Whole ? available
                                                                                : OmDuration(-1);
            for (int i = 0; i < list.size(); ++i) {
                subset.add(list[i], slot, line_budget, group.budget != PlanGroup::E_None);
            }
            // The subset's total is coloured against the type's whole free time, not against the
            // line budget.
            type_set.add_set(subset, available, group.add_duration);
        }
        // A time type without tasks in its lists is left out, even if it has free time.
        if (type_set.get_nsubsets() > 0) {
            out.add_set(type_set, OmDuration(-1), true);
        }
    }

    if (future.size() > 0) {
        EntrySet set;
        set.set_title("Future tasks");
        for (int i = 0; i < future.size(); ++i) {
            // The blank range makes each line show the whole remaining work, since these tasks
            // have no time in the slot.
            set.add(future[i], OmDateSlot::C_Blank, OmDuration(-1), false);
        }
        out.add_set(set, OmDuration(-1), true);
    }
    // An empty result still gets one titled group without lines. The test covers anything the
    // caller had already put into out.
    if (out.size() == 0 && out.get_nsubsets() == 0) {
        EntrySet set;
        set.set_title("Appointments");
        out.add_set(set, OmDuration(-1), true);
    }
    return OmErrC_ok;
}
