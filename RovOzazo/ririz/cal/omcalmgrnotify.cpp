// The calorie reminders: missing records, missing values, targets still
// short today and a due review of the fasting days.
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/base/omnotifyitem.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

// Collects what lacks values in two lists: ids of stored inputs, and ids of records whose one-off
// input is incomplete. A one-off input is reached through its record, so the record's id is the
// one reported. Both lists are emptied first, so nothing from an earlier call remains.
int OmCalMgr::get_missing_inputs(std::vector<int>& items, std::vector<int>& records) const
{
    items.clear();
    records.clear();
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->missing_values(*this)) {
            items.push_back(item->get_id());
        }
    }
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDInput* one_off = record->get_one_off();
        if (one_off != nullptr && one_off->missing_values(*this)) {
            records.push_back(record->get_id());
        }
    }
    return OmErrC_ok;
}

int OmCalMgr::fix_missing_inputs()
{
    bool changed = false;
    for (OmDInput* item : m_data.m_inputs.get_objects()) {
        // The copy has to be taken before the fix, as comparing with it is the only way to tell
        // whether any value was filled in. Inputs that stay the same are not marked as changed.
        const OmDInput before(*item);
        item->fix_missing_values(*this);
        if (!item->compare_values(before)) {
            item->mark_changed(OM_CHANGELOC, true);
            changed = true;
        }
    }
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        OmDInput* one_off = record->get_one_off();
        if (one_off == nullptr) {
            continue;
        }
        const OmDInput before(*one_off);
        one_off->fix_missing_values(*this);
        if (!one_off->compare_values(before)) {
            // The one-off input is part of its record, so it is the record that gets marked.
            record->mark_changed(OM_CHANGELOC, true);
            changed = true;
        }
    }
    // Both loops end in one operation, and a run that changed nothing creates none.
    if (changed) {
        m_ririz.complete_operation("Missing Values");
    }
    return OmErrC_ok;
}

// Builds the notices afresh from the current data and changes nothing itself. Each notice is a new
// object, and the list is built with true to take it over. Before the setup is done the list stays
// empty.
OmPtrArray<OmNotifyItem> OmCalMgr::generate_notify() const
{
    OmPtrArray<OmNotifyItem> list(true);
    if (!get_setup()) {
        return list;
    }
    const OmDate now = OmDateUtils::now();
    const OmDate today = OmDateUtils::start_day(now);
    const OmDate blank = OmDateUtils::blank_date();
    const int record_scheme = ZaZorad::C_NotifyRecord;

    // Starting at -1 makes get_missing_meals search all sessions; the id of the one with the gap
    // comes back in the same variable.
    int missing_meal = -1;
    const OmDate missing = get_missing_meals(missing_meal);
    if (missing.is_ok()) {
        const OmDMeal* meal = get_meal_id(missing_meal);
        if (meal == nullptr) {
            // Reached only if the id cannot be resolved to a session; the date is then still worth
            // reporting.
            list += new OmNotifyItem("Missing record on " + missing.to_string("%F"),
                                     OmId(record_scheme, -1, -1), record_scheme, 60, blank);
        } else if (missing < today) {
            list += new OmNotifyItem(
                "Missing record for " + meal->get_name() + " on " + missing.to_string("%F"),
                OmId(record_scheme, meal->get_id(), -1), record_scheme, 60, blank);
        }
    }

    const OmDateSlot day(today, OmDateUtils::end_day(now), false);
    for (const OmDMeal* meal : m_data.m_meals.get_objects()) {
        // Both flags are true so that sessions not yet due and sessions without a check get
        // through as well: they may still need the reminder further down.
        if (!meal_missing_records(day, *meal, true, true)) {
            continue;
        }
        const OmId id(record_scheme, meal->get_id(), -1);
        // A meal's time and reminder are times of day on the user's clock:
        // midnight plus the span is an hour off on a day the clocks change.
        const OmDate due = OmWallClock::at_time_of_day(today, meal->get_time()) + OmDuration(7200);
        // A session at 12:00 is reported as missing after 14:00. Before that only its reminder is
        // considered, so a session never gives both notices in one call. Day so far has no due
        // time of its own and always takes this branch.
        if (due < now || meal->get_id() == m_data.m_dayMeal) {
            if (meal_needs_check(meal->get_id())) {
                list += new OmNotifyItem("Missing " + meal->get_name() + " record today.", id,
                                         record_scheme, 55, blank);
            }
            continue;
        }
        const OmDuration& reminder = meal->get_reminder();
        // A time of day is a span of less than a day.
        if (reminder < 0L || !(reminder < static_cast<long>(OmDate::C_DaySecs))) {
            continue;
        }
        const OmDate remind = OmWallClock::at_time_of_day(today, reminder);
        // Only a reminder still ahead is listed, and it carries its time, where the other notices
        // pass a blank date. With a reminder at 12:30 it is listed at 11:00 but no longer at
        // 13:00.
        if (remind > now) {
            list += new OmNotifyItem("Reminder: Record " + meal->get_name() + ".", id,
                                     record_scheme, 55, remind);
        }
    }

    std::vector<int> items;
    std::vector<int> records;
    get_missing_inputs(items, records);
    // Both notices about missing values share this id, as neither points to a single input or
    // record.
    const OmId input_id(ZaZorad::C_NotifyInput, -1, -1);
    if (!items.empty()) {
        list += new OmNotifyItem("Missing values for some foods/exercise.", input_id,
                                 ZaZorad::C_NotifyInput, 40, blank);
    }
    if (!records.empty()) {
        list += new OmNotifyItem("Missing values for one off foods/exercise.", input_id,
                                 ZaZorad::C_NotifyInput, 40, blank);
    }

    const OmDate& page_day = m_data.m_day.get_date();
    // Targets are judged for the day shown on the page, and a page on a past day gives no notices,
    // since that day can no longer be changed by eating or exercising.
    if (page_day >= today && get_targetgoals()) {
        for (const OmDCalTarget* target : get_sorted_targets()) {
            const double total = get_total_for_period(page_day, *target);
            const double minimum = get_minmax_for_period(page_day, *target, true).first;
            const double projected = project_target(*target, page_day);
            bool shorter = false;
            // A target served by the daily input but not by day so far is never reported as short,
            // because its total arrives only with the record for the whole day.
            if (target->is_relevant(false, true, OmDInput::C_DailyInput) &&
                !target->is_relevant(false, true, OmDInput::C_DayInput)) {
                shorter = false;
            } else if (target->get_exercise() && target->is_relevant(false, true, std::string())) {
                // Exercise is compared with what has been done so far, food with the amount
                // projected for the day. A negative minimum means that none is set, so the target
                // cannot fall short.
                shorter = minimum >= 0.0 && minimum > total;
            } else if (target->get_food() && target->is_relevant(true, false, std::string())) {
                shorter = minimum >= 0.0 && minimum > projected;
            }
            // A blank dismiss date holds the notice back like a dismissal
            // that has not run out.
            if (shorter && !(target->get_dismiss() >= now)) {
                list += new OmNotifyItem(
                    "You need " +
                        OmUnits::to_text(minimum - total, target->get_units(), 4, false, true) +
                        " more " + target->get_name() + " today.",
                    OmId(ZaZorad::C_NotifyTarget, -1, -1), ZaZorad::C_NotifyTarget, 20, blank);
            }
        }
    }

    // This test does not depend on the page or on the target goals, so the review is announced
    // even when the block above is skipped.
    if (m_data.m_fast.needs_review()) {
        list +=
            new OmNotifyItem("You need to review your fasting days.",
                             OmId(ZaZorad::C_NotifyFast, -1, -1), ZaZorad::C_NotifyFast, 50, blank);
    }
    return list;
}
