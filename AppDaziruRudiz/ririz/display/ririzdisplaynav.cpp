// Calendar population for one resource, and the plan and task navigation of
// the planner's "Go" actions.
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omidlist.h"
#include "planreport.h"
#include "ririzdisplay.h"
#include "spentreport.h"

namespace
{
// Looks up by position in the store, not by entry id. The cast gives null for a null pointer and
// for an object of another type, so callers need just one null test to skip both of those and
// deleted entries.
const RirizEntry* live_entry(const Zizev& ririz, int index)
{
    const auto* entry = dynamic_cast<const RirizEntry*>(ririz.get_object_by_index(index));
    if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted) {
        return nullptr;
    }
    return entry;
}

// Plan navigation: the first planned-time item of an active entry met when
// visiting the items in the given direction, after the current one when
// one is given.
void find_plan(const Zizev& ririz, const OmCalendar& calendar, bool backwards, bool after_current,
               int current_id, int current_seq, int& id, int& seq, OmDate& date)
{
    // Reset first, so that a search with no match leaves -1 in both; date is then left as the
    // caller had it. The current pair came in by value, so a caller may pass the same variables
    // for it and for the result.
    id = -1;
    seq = -1;
    const int n = calendar.get_nentries();
    // With a current item given, nothing is accepted until that item has been met. If the calendar
    // doesn't hold it, the search ends with id -1 and doesn't wrap round.
    bool passed = !after_current;
    for (int k = 0; k < n; ++k) {
        const OmCalendarEntry* item = calendar.get_entry_no(backwards ? n - 1 - k : k);
        if (item == nullptr || item->get_data_type() != 'p') {
            continue;
        }
        const OmId& item_id = item->get_id();
        // Tested before the entry is checked for being active, so a current item whose entry has
        // since become inactive still marks the place to go on from.
        if (!passed) {
            passed = item_id.m_id == current_id && item_id.m_seq == current_seq;
            continue;
        }
        const RirizEntry* entry = ririz.get_entry_id(item_id.m_id);
        if (entry != nullptr && entry->is_active()) {
            id = item_id.m_id;
            seq = item_id.m_seq;
            date = item->get_time().m_start;
            return;
        }
    }
}
} // namespace

// Adds to whatever the calendar already holds, as nothing here empties it. Each live entry gives
// its slots for the resource and then its planned times.
int RirizDisplay::populate_calendar(OmCalendar& calendar, const OmIdList& marked,
                                    int resource) const
{
    const bool all_tasks = m_ririz.get_settings().get_display_slots();
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        const RirizEntry* entry = live_entry(m_ririz, i);
        if (entry == nullptr) {
            continue;
        }
        const bool highlighted = marked.is_marked(entry->get_id(), -1, -1);
        std::vector<OmDateSlot> shown;
        entry->get_calendar_slots(shown, resource, OmDateSlot::C_Blank, true, all_tasks);
        if (shown.empty()) {
            // One blank slot, which the calendar drops.
            shown.emplace_back(OmDate::E_InitBlank);
        }
        const int group = get_group_number(*entry, -1);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            calendar.add_entry(new OmCalendarEntry(
                entry->get_ids(-1), entry->get_entrytype(), group,
                get_image(*entry, resource, static_cast<int>(k)), entry->get_summary(),
                entry->get_text(), shown[k], get_display_group(*entry), get_viewtype(*entry),
                get_display_priority(*entry), highlighted));
        }
        // Planned times are added whatever the resource. The sequence made from j is what
        // find_plan later matches and returns, so it identifies a planned time by its position in
        // this set.
        const OmDateSet& planned = entry->get_plan().get_planned();
        for (int j = 0; j < planned.size(); ++j) {
            calendar.add_entry(new OmCalendarEntry(
                OmId(entry->get_id(), RirizEntry::get_sequence(j, 'p'), -1), 'p', group,
                get_image('p'), entry->get_summary(), entry->get_text(), planned[j].m_date,
                "Planned Time", 3, 25, highlighted));
        }
    }
    OM_PROPAGATE(m_ririz.get_calendar().populate_calendar(calendar));
    // An id that matches no resource is not an error: the calendar then gets just the project's
    // own entries.
    if (const Resource* person = m_ririz.get_resource_by_id(resource)) {
        OM_PROPAGATE(person->get_calendar().populate_calendar(calendar));
    }
    // Sorting has to follow the last addition, because find_plan steps through the items by
    // position and takes that as their order.
    calendar.sort();
    // Cleared even when plans are not displayed, so that filling the same calendar again neither
    // doubles the reports nor keeps them after the setting is turned off.
    calendar.remove_reporters();
    if (m_ririz.get_settings().get_display_plans()) {
        calendar.add_reporter(new SpentReport(m_ririz, resource, "Time Spent", C_PersonImage));
        calendar.add_reporter(new PlanReport(m_ririz, resource, "Time Planned", C_PersonImage));
    }
    return OmErrC_ok;
}

void RirizDisplay::get_first_plan(const OmCalendar& calendar, int& id, int& seq, OmDate& date) const
{
    find_plan(m_ririz, calendar, false, false, -1, -1, id, seq, date);
}

void RirizDisplay::get_next_plan(const OmCalendar& calendar, int current_id, int current_seq,
                                 int& id, int& seq, OmDate& date) const
{
    find_plan(m_ririz, calendar, false, true, current_id, current_seq, id, seq, date);
}

void RirizDisplay::get_previous_plan(const OmCalendar& calendar, int current_id, int current_seq,
                                     int& id, int& seq, OmDate& date) const
{
    find_plan(m_ririz, calendar, true, true, current_id, current_seq, id, seq, date);
}

// Lists entries without children, of type 'T' or 'A'. A negative resource takes in everyone's, and
// all also admits entries with a negative calculated priority.
int RirizDisplay::update_sorted_tasks(std::vector<int>& ids, int resource, bool all,
                                      bool plan_order) const
{
    ids.clear();
    const OmDate now = OmDateUtils::now();
    OmPtrArray<RirizEntry> kept(false);
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        const RirizEntry* entry = live_entry(m_ririz, i);
        if (entry == nullptr || entry->get_nchildren() > 0 ||
            (resource >= 0 && resource != entry->get_props().get_resource_calc())) {
            continue;
        }
        const bool priority_ok = all || !(entry->get_priority().get_calc_priority() < 0);
        bool keep = false;
        switch (entry->get_entrytype()) {
        case 'T':
            keep = priority_ok && !entry->is_complete();
            break;
        // A completed 'A' entry stays listed until its calculated end has passed: one ending at
        // 15:00 and completed at 14:00 is still kept at 14:30, but not at 15:00.
        case 'A':
            keep = priority_ok &&
                   (!entry->is_complete() || entry->get_etime().get_calc_date().m_end > now);
            break;
        default:
            break;
        }
        if (keep) {
            kept.push_back(const_cast<RirizEntry*>(entry));
        }
    }
    EntryOrder::sort(kept, plan_order
                               ? static_cast<EntryOrder::KeyCompare>(&EntryOrder::compare_plan)
                               : EntryOrder::compare_of(RirizEntry::E_SortPriority));
    for (int i = 0; i < kept.size(); ++i) {
        ids.push_back(kept[i]->get_id());
    }
    return OmErrC_ok;
}

namespace
{
// Leaves due unchanged when the entry is not found or its date is not ok, so a caller should set
// due beforehand. The id is returned either way.
int picked(const Zizev& ririz, int id, OmDate& due)
{
    if (const RirizEntry* entry = ririz.get_entry_id(id)) {
        const OmDate& date = entry->get_due().get_due_calc();
        if (date.is_ok()) {
            due = date;
        }
    }
    return id;
}
} // namespace

int RirizDisplay::get_first_task(int resource, OmDate& due, bool plan_order) const
{
    std::vector<int> ids;
    update_sorted_tasks(ids, resource, false, plan_order);
    return ids.empty() ? -1 : picked(m_ririz, ids.front(), due);
}

// Rebuilds the list on each call. A lone task is returned even if it is the current one, and the
// last task is followed by the first.
int RirizDisplay::get_next_task(int current, int resource, OmDate& due, bool plan_order) const
{
    std::vector<int> ids;
    update_sorted_tasks(ids, resource, false, plan_order);
    const int n = static_cast<int>(ids.size());
    if (n == 0) {
        return -1;
    }
    if (n == 1) {
        return picked(m_ririz, ids[0], due);
    }
    if (ids[0] == current) {
        return picked(m_ririz, ids[1], due);
    }
    for (int k = 0;; ++k) {
        // With a parent selected, the next task is its first descendant.
        if (m_ririz.is_ancestor(ids[static_cast<std::size_t>(k)], current)) {
            return picked(m_ririz, ids[static_cast<std::size_t>(k)], due);
        }
        // Keeps the read of k + 2 below in range. With tasks 10, 20, 30, 40 and current 20, k = 0
        // finds it at index 1 and gives 30; with current 40, k reaches 2 and the search returns to
        // 10.
        if (k + 1 >= n - 1) {
            return picked(m_ririz, ids[0], due);
        }
        if (ids[static_cast<std::size_t>(k + 1)] == current) {
            return picked(m_ririz, ids[static_cast<std::size_t>(k + 2)], due);
        }
    }
}

// Unlike get_next_task, this doesn't wrap. In 10, 20, 30, current 30 gives 20 and current 20 gives
// 10, while 10 itself, or a current not in the list, gives 10.
int RirizDisplay::get_previous_task(int current, int resource, OmDate& due, bool plan_order) const
{
    std::vector<int> ids;
    update_sorted_tasks(ids, resource, false, plan_order);
    const int n = static_cast<int>(ids.size());
    if (n == 0) {
        return -1;
    }
    // The count is tested first, so ids[1] is not read from a list of one.
    if (n == 1 || ids[1] == current) {
        return picked(m_ririz, ids[0], due);
    }
    for (int k = 2; k < n; ++k) {
        if (ids[static_cast<std::size_t>(k)] == current) {
            return picked(m_ririz, ids[static_cast<std::size_t>(k - 1)], due);
        }
    }
    return picked(m_ririz, ids[0], due);
}

// Walks the tree depth first and appends to ids without clearing it. Priority orders siblings
// only: the tasks under one child all precede those under the next, even if one of the latter
// ranks higher.
int RirizDisplay::extract_sorted_tasks(const RirizEntry& entry, std::vector<int>& ids) const
{
    if (entry.get_nchildren() == 0) {
        if (!(entry.get_priority().get_calc_priority() < 0) && entry.is_active()) {
            ids.push_back(entry.get_id());
        }
        return OmErrC_ok;
    }
    OmPtrArray<RirizEntry> children(false);
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        RirizEntry* child = entry.get_child_no(i);
        // A child with a negative priority is dropped with everything below it, whatever the
        // priorities there.
        if (child != nullptr && child->has_entrytype_child('T') &&
            !(child->get_priority().get_calc_priority() < 0)) {
            children.push_back(child);
        }
    }
    EntryOrder::sort(children, EntryOrder::compare_of(RirizEntry::E_SortPriority));
    for (int i = 0; i < children.size(); ++i) {
        OM_PROPAGATE(extract_sorted_tasks(*children[i], ids));
    }
    return OmErrC_ok;
}
