// The today section of the summary page: the resource's open leaf tasks and
// appointments sorted into the groups of today, tomorrow, this week and
// later, a control level from the priority bands and the day's free time,
// and the headline.
#include "omdsummarypage.h"

#include "AppDaziruRudiz/ririz/entry/entryactivememo.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "AppDaziruRudiz/ririz/schedule/timetypeinfo.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/dateset/omdateset.h"
#include "entryset.h"
#include "ririzdisplay.h"

#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

std::ostream& OmDSummaryPage::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDSummaryPage", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmDSummaryPage& page)
{
    return page.dump(os, 0);
}

namespace
{
// An unset date is never on or before another.
bool by(const OmDate& date, const OmDate& limit)
{
    return date.is_ok() && date <= limit;
}

bool live_leaf_of(const OmDBObject* object, int resource)
{
    const auto* entry = dynamic_cast<const RirizEntry*>(object);
    return entry != nullptr && entry->get_obj_state() != OmDBObject::E_StateDeleted &&
           entry->get_props().get_resource_calc() == resource &&
           (entry->get_entrytype() == 'T' || entry->get_entrytype() == 'A') &&
           entry->get_nchildren() == 0;
}

// The summary's sort orders, as the planner's menu sets them.
const int C_SummaryByDue = 2;
const int C_SummaryByPriority = 5;

using Compare = EntryOrder::KeyCompare;
const Compare C_ByStart = &EntryOrder::compare_start_date;
const Compare C_ByDue = &EntryOrder::compare_due_date;
const Compare C_ByPriority = &EntryOrder::compare_priority;

void sort(OmPtrArray<RirizEntry>& list, Compare compare)
{
    EntryOrder::sort(list, compare);
}

// Moves every entry of from onto the end of to.
void move_onto(OmPtrArray<RirizEntry>& to, OmPtrArray<RirizEntry>& from)
{
    for (int i = 0; i < from.size(); ++i) {
        to.push_back(from[i]);
    }
    from.clear();
}

void add_lines(EntrySet& set, const OmPtrArray<RirizEntry>& list)
{
    for (int i = 0; i < list.size(); ++i) {
        set.add(list[i], OmDateSlot::C_Blank, OmDuration(-1), false);
    }
}

double ratio(const OmDuration& a, const OmDuration& b)
{
    return b == OmDuration() ? 0.0 : a / b;
}

std::string count_text(const char* pattern, int count)
{
    return om_replace_substr(pattern, "%d", std::to_string(count), false);
}
} // namespace

int OmDSummaryPage::get_week_events(const Zizev& ririz, const OmCalendar& calendar, EntrySet& out)
{
    for (int n = 1; n <= 7; ++n) {
        const std::string days = " +" + std::to_string(n) + " days";
        const OmDateSlot day(OmDateUtils::read_date("12:00AM" + days, nullptr, nullptr),
                             OmDateUtils::read_date("+1 Day 12:00AM" + days, nullptr, nullptr));
        EntrySet set;
        set.set_title(day.m_start.to_string("%a %b %d"));
        for (int i = 0; i < calendar.get_nentries(); ++i) {
            const OmCalendarEntry* item = calendar.get_entry_no(i);
            if (item == nullptr || item->get_data_type() != 'A' ||
                !OmDateSlot::intersects(item->get_time(), day)) {
                continue;
            }
            if (RirizEntry* entry = ririz.get_entry_id(item->get_id().m_id)) {
                set.add(entry, OmDateSlot::C_Blank, OmDuration(-1), false);
            }
        }
        if (set.size() > 0) {
            out.add_set(set, OmDuration(-1), true);
        }
    }
    return OmErrC_ok;
}

int OmDSummaryPage::get_due_today(const Zizev& ririz, const RirizDisplay& display, int resource,
                                  const OmCalendar& calendar, EntrySet& out, double& level,
                                  std::string& message, bool compact)
{
    const OmDate now = OmDateUtils::now();
    const OmDate end_today = OmDateUtils::end_day(now);
    OmDate soon = now + OmDuration(4 * OmDate::C_HourSecs);
    if (soon > end_today) {
        soon = end_today;
    }
    // Amounts of time are counted to midnight: end_today is the day's last
    // second, and work planned up to midnight would be a second short.
    const OmDate midnight = end_today + OmDuration(1);
    const OmDateSlot today(OmDateUtils::start_day(now), midnight);
    // Tomorrow and the day after are calendar days: 24 hours on is still
    // today, or already the day after, around a change of the clocks.
    const OmDate end_tomorrow = OmDateUtils::end_day(OmWallClock::add_days(now, 1));
    const OmDate earliest = OmDateUtils::read_date("1-Jan-1970", nullptr, nullptr);
    OmDate end_week = OmDateUtils::end_week(now);
    std::string week_suffix = " for this week";
    if (!(end_week > end_tomorrow + OmDuration(100))) {
        end_week = OmDateUtils::end_week(OmWallClock::add_days(now, 2));
        week_suffix = " for next week";
    }

    // 1. The priority bands of the resource's open leaves.
    int overdue = 0;
    int urgent = 0;
    int behind = 0;
    int delayed = 0;
    // Nothing changes an entry below, so each one's active state is worked
    // out once however often the sorts and the groups ask for it.
    const EntryActiveMemo memo;
    // The same walk gathers this person's tasks as the task list keeps
    // them: open tasks, and appointments not yet over.
    OmPtrArray<RirizEntry> kept(false);
    for (int i = 0; i < ririz.get_nobjects(); ++i) {
        const OmDBObject* object = ririz.get_object_by_index(i);
        if (!live_leaf_of(object, resource)) {
            continue;
        }
        const auto* leaf = static_cast<const RirizEntry*>(object);
        if (!leaf->is_complete() ||
            (leaf->get_entrytype() == 'A' && leaf->get_etime().get_calc_date().m_end > now)) {
            kept.push_back(const_cast<RirizEntry*>(leaf));
        }
        const double p = leaf->get_priority().get_calc_priority();
        if (p > EntryPriority::C_PriorityDue) {
            ++overdue;
        } else if (p > EntryPriority::C_PriorityUrgent) {
            ++urgent;
        } else if (p > EntryPriority::C_PriorityPlanned) {
            ++behind;
        } else if (p > EntryPriority::C_PriorityDelayed) {
            ++delayed;
        }
    }

    // 2. Candidates and one record per time type.
    // Only this person's tasks are kept below, so only they are sorted: the
    // sort keeps equal tasks in project order, so the order is the same as
    // in the list of everyone's. The people report asks once per person.
    OmPtrArray<RirizEntry> candidates(false);
    if (resource >= 0) {
        EntryOrder::sort(kept, EntryOrder::compare_of(RirizEntry::E_SortPriority));
        move_onto(candidates, kept);
    } else {
        std::vector<int> ids;
        display.update_sorted_tasks(ids, -1, true, false);
        for (const int id : ids) {
            if (RirizEntry* entry = ririz.get_entry_id(id)) {
                candidates.push_back(entry);
            }
        }
    }
    std::vector<std::unique_ptr<TimeTypeInfo>> records;
    std::unordered_map<int, TimeTypeInfo*> by_type;
    for (int i = 0; i < ririz.get_ntimetypes(); ++i) {
        if (TimeType* type = ririz.get_timetype_by_index(i)) {
            records.push_back(std::make_unique<TimeTypeInfo>(type));
            by_type[type->get_id()] = records.back().get();
        }
    }

    // 3. Each candidate into the first group whose rule applies.
    OmPtrArray<RirizEntry> groups[9] = {
        OmPtrArray<RirizEntry>(false), OmPtrArray<RirizEntry>(false),
        OmPtrArray<RirizEntry>(false), OmPtrArray<RirizEntry>(false),
        OmPtrArray<RirizEntry>(false), OmPtrArray<RirizEntry>(false),
        OmPtrArray<RirizEntry>(false), OmPtrArray<RirizEntry>(false),
        OmPtrArray<RirizEntry>(false)};
    OmPtrArray<RirizEntry> tomorrow(false);
    OmPtrArray<RirizEntry> week(false);
    EntrySet future_set;
    OmDuration work;
    for (int c = 0; c < candidates.size(); ++c) {
        RirizEntry* entry = candidates[c];
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted ||
            entry->is_complete() || entry->get_props().get_resource_calc() != resource) {
            continue;
        }
        const EntryPlan& plan = entry->get_plan();
        OmDate planned_start = plan.get_plannedstart();
        if (planned_start.is_ok() && planned_start < earliest) {
            planned_start = OmDate::C_Blank;
        }
        const OmDate& must = plan.get_muststart();
        const OmDate first =
            plan.get_planned().size() > 0 ? plan.get_planned()[0].m_date.m_start : OmDate::C_Blank;
        const OmDate& calc = entry->get_etime().get_calc_date().m_start;
        const bool active = entry->is_active();
        const double priority = entry->get_priority().get_calc_priority();
        TimeTypeInfo* record = nullptr;
        const auto found = by_type.find(entry->get_props().get_timetype_calc());
        if (found != by_type.end()) {
            record = found->second;
        }
        work += plan.get_pretime();
        int group = -1;
        if (entry->get_entrytype() == 'A' && by(calc, end_today)) {
            groups[0].push_back(entry);
        } else if (priority >= EntryPriority::C_PriorityDue) {
            group = 1;
        } else if (priority >= EntryPriority::C_PriorityUrgent) {
            group = 2;
        } else if (active && by(first, end_today)) {
            group = first < soon ? 3 : 4;
            if (record != nullptr) {
                record->m_list1.push_back(entry);
            }
        } else if (active && by(must, end_today)) {
            group = must < soon ? 3 : 5;
        } else if (by(planned_start, end_today) || by(must, end_today)) {
            group = active ? 6 : 8;
        } else if (by(first, end_today)) {
            group = 7;
        } else if (active && (by(planned_start, end_tomorrow) || by(must, end_tomorrow) ||
                              by(first, end_tomorrow))) {
            tomorrow.push_back(entry);
        } else if (active &&
                   (by(planned_start, end_week) || by(must, end_week) || by(first, end_week))) {
            week.push_back(entry);
        } else if (active) {
            future_set.add(entry, OmDateSlot::C_Blank, OmDuration(-1), false);
        }
        if (group >= 0) {
            groups[group].push_back(entry);
            if (entry->get_entrytype() == 'T') {
                work += plan.get_predicted().query_range(today, -1);
                if (record != nullptr) {
                    record->m_used = true;
                }
            }
        }
    }

    // 4. Ordering; the start-now group keeps the candidates' order.
    const int order = ririz.get_settings().get_summarysortorder();
    if (order == C_SummaryByDue) {
        for (const int g : {1, 2, 4, 5, 6, 7, 8}) {
            move_onto(groups[0], groups[g]);
        }
        sort(groups[0], C_ByDue);
        sort(tomorrow, C_ByDue);
        sort(week, C_ByDue);
    } else if (order == C_SummaryByPriority) {
        sort(groups[0], C_ByStart);
        for (const int g : {2, 4, 5, 6, 7, 8}) {
            move_onto(groups[1], groups[g]);
        }
        sort(groups[1], C_ByPriority);
        sort(tomorrow, C_ByPriority);
        sort(week, C_ByPriority);
    } else {
        sort(groups[0], C_ByStart);
        for (const int g : {1, 2, 4, 5, 6, 7, 8}) {
            sort(groups[g], C_ByPriority);
        }
        sort(tomorrow, C_ByPriority);
        sort(week, C_ByPriority);
    }

    // 5. The titled sets.
    const Resource* person = ririz.get_resource_by_id(resource);
    const bool multi = person != nullptr && ririz.get_settings().has_multi_user();
    const std::string name = person != nullptr ? person->get_username() : std::string();
    EntrySet today_set;
    EntrySet tomorrow_set;
    EntrySet week_set;
    today_set.set_title(multi ? "Today for " + name : "Complete these today...");
    tomorrow_set.set_title(multi ? name + " Tomorrow" : "Tasks for tomorrow...");
    week_set.set_title(multi ? name + week_suffix : "Tasks" + week_suffix);
    future_set.set_title(multi ? name + " Future Work" : "Once you are under control...");
    for (const OmPtrArray<RirizEntry>& g : groups) {
        add_lines(today_set, g);
    }
    add_lines(tomorrow_set, tomorrow);
    add_lines(week_set, week);

    // 6. Output.
    if (compact) {
        out = today_set;
        if (out.size() <= 4) {
            for (int i = 0; out.size() < 5 && i < future_set.size(); ++i) {
                out.add(future_set.get_line(i).m_ririzEntry, OmDateSlot::C_Blank, OmDuration(-1),
                        false);
            }
        }
    } else {
        if (today_set.size() > 0) {
            out.add_set(today_set, OmDuration(-1), true);
        }
        if (isomwarn(get_week_events(ririz, calendar, out))) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        for (const EntrySet* set : {&tomorrow_set, &week_set, &future_set}) {
            if (set->size() > 0) {
                out.add_set(*set, OmDuration(-1), true);
            }
        }
    }

    // 7 and 8. Free time left today against the work, as a score.
    OmDuration available;
    if (person != nullptr) {
        const OmDateSlot rest(now, midnight);
        for (const auto& record : records) {
            if (record->m_used) {
                available += record->available(ririz, rest, resource);
            }
        }
    }
    const OmDuration left = midnight - now;
    double score = 0.0;
    if (work <= available) {
        score = 1.0 - 0.5 * ratio(work, available);
    } else if (work < left) {
        score = 0.5 - 0.5 * ratio(work, left);
    }

    // 9. The level and first sentence from the worst band.
    if (overdue > 0) {
        level = 10.0 * score;
        message = overdue == 1 ? "You have an overdue task."
                               : count_text("You have %d overdue tasks.", overdue);
    } else if (urgent > 0) {
        level = 10.0 + 10.0 * score;
        message = urgent == 1 ? "You have an urgent task."
                              : count_text("You have %d urgent tasks.", urgent);
    } else if (behind > 0) {
        level = 20.0 + 10.0 * score;
        message = count_text("You are %d tasks behind your plan.", behind);
    } else if (delayed > 0) {
        level = 30.0 + 20.0 * score;
        message = "Some delayed tasks...";
    } else {
        level = 50.0 + 50.0 * score;
        if (today_set.size() == 0) {
            message = "Well done... Everything under control for today!";
        } else if (score >= 0.5) {
            message = "On track! ";
        }
    }

    // 10. The additions.
    if (work > OmDuration()) {
        message += "  " + work.to_string(false) + " to get completely under control.";
    }
    if (compact) {
        message = work.to_string(false) + " to complete today.";
    }
    // With no work today no time type is counted, which would tell the user
    // that no hours are left while the day still has free working time: the
    // headline then names the resource's free time of every type, the figure
    // the day list shows. The score keeps the counted time.
    OmDuration left_today = available;
    if (person != nullptr && left_today == OmDuration()) {
        bool counted = false;
        for (const auto& record : records) {
            counted = counted || record->m_used;
        }
        if (!counted) {
            left_today = ririz.get_avail_time(OmDateSlot(now, midnight), resource);
        }
    }
    if (left_today > OmDuration()) {
        message += "  " + left_today.to_string(true) + " work hours left today.";
    } else {
        message += "  No work hours left today.";
    }
    return OmErrC_ok;
}
