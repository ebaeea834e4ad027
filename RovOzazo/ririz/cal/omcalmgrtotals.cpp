// The manager's meals list and records: what a record gives a target, totals
// over a slot, record texts and record queries.
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <algorithm>
#include <vector>

namespace
{

int record_later(OmDRecord& a, OmDRecord& b)
{
    return OmDRecord::compare_time(a, b);
}

} // namespace

OmDRecord* OmCalMgr::get_record_id(int id) const
{
    return m_ririz.get_live_object<OmDRecord>(id);
}

// A one-off held by the record takes precedence over the shared item, so values edited for a
// single record count in its totals. The result is null when neither exists.
const OmDInput* OmCalMgr::record_input(const OmDRecord& record) const
{
    const OmDInput* one_off = record.get_one_off();
    return one_off != nullptr ? one_off : get_input_id(record.get_input());
}

namespace
{

// The earlier of a found date and a record, by slot order as the lists use.
bool earlier_record(const OmDRecord& record, const OmDate& found)
{
    // A blank found date loses to any record, which lets the callers start their search from a
    // blank date.
    return !found.is_ok() || record.get_time() < OmDateSlot(found);
}

} // namespace

// Scans the whole list because it is not assumed to be in time order. A negative meal accepts
// every meal, and the result stays blank when no record matches.
OmDate OmCalMgr::first_record(int meal) const
{
    OmDate found = OmDateUtils::blank_date();
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        if (meal >= 0 && record->get_meal() != meal) {
            continue;
        }
        if (earlier_record(*record, found)) {
            found = record->get_time().m_start;
        }
    }
    return found;
}

// Both ends of the slot count as inside, and one planned record is enough to stop the search.
bool OmCalMgr::planned_records(const OmDateSlot& slot) const
{
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDate& start = record->get_time().m_start;
        if (record->get_planned() && start >= slot.m_start && start <= slot.m_end) {
            return true;
        }
    }
    return false;
}

// Returns the start of the earliest overdue plan, or a date that is not ok when there is none.
OmDate OmCalMgr::expired_plans() const
{
    const OmDate now = OmDateUtils::now();
    OmDate found;
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        // A plan is overdue only when its start plus this allowance is still before now, so one
        // that has just passed its time is not reported.
        if (!record->get_planned() || !(record->get_time().m_start + OmDuration(14400) < now)) {
            continue;
        }
        if (earlier_record(*record, found)) {
            found = record->get_time().m_start;
        }
    }
    return found;
}

// A snapshot of the records ordered by start, which get_total searches instead of walking the full
// list. It holds plain pointers and copied starts, so records must not be removed or moved in time
// while it is in use, and a record added later is not seen.
struct OmCalMgr::TotalsIndex {
    struct Entry {
        OmDate start;
        // Position in the stored list, used to restore the order of addition after the search by
        // date.
        std::size_t order;
        const OmDRecord* record;
    };
    // Only records whose start is a date: a blank start lies after every
    // period end and is never counted.
    std::vector<Entry> byStart;
};

// Builds the index for the lifetime of the scope. It is worth having around many get_total calls
// over an unchanged list of records.
OmCalMgr::TotalsScope::TotalsScope(OmCalMgr& manager) : m_manager(manager)
{
    auto* index = new TotalsIndex();
    std::size_t order = 0;
    for (const OmDRecord* record : manager.m_data.m_records.get_objects()) {
        if (record != nullptr) {
            // The zone is dropped here just as get_total drops it from the slot ends; the search
            // works only if both sides are treated alike.
            const OmDate start = OmDateUtils::ignore_zone(record->get_time().m_start);
            if (start.is_ok()) {
                index->byStart.push_back({start, order, record});
            }
        }
        // Counts skipped entries too, so the number stays the true position in the stored list.
        ++order;
    }
    std::stable_sort(
        index->byStart.begin(), index->byStart.end(),
        [](const TotalsIndex::Entry& a, const TotalsIndex::Entry& b) { return a.start < b.start; });
    // A manager holds one index at a time: a second scope replaces the first one's index.
    delete manager.m_totalsIndex;
    manager.m_totalsIndex = index;
}

OmCalMgr::TotalsScope::~TotalsScope()
{
    delete m_manager.m_totalsIndex;
    // Clearing the pointer sends get_total back to its full walk. After nested scopes this also
    // holds for the rest of the outer one.
    m_manager.m_totalsIndex = nullptr;
}

double OmCalMgr::get_record_value(const OmDRecord& record, int targetId, bool sign, bool net) const
{
    return record_value(record, record_input(record), targetId, sign, net);
}

// Multiplies the item's total per serving by the quantity, then applies the special cases of a
// target whose value is 0. An unknown target or a missing item gives 0, which get_total skips.
double OmCalMgr::record_value(const OmDRecord& record, const OmDInput* item, int targetId,
                              bool sign, bool net) const
{
    const OmDCalTarget* target = get_target_id(targetId);
    if (target == nullptr || item == nullptr) {
        return 0.0;
    }
    double value = record.get_quantity() * item->get_input_total(targetId);
    if (target->get_value() == 0) {
        if (item->is_food()) {
            // With no positive value of its own, a food falls back on the target of value 145, if
            // there is one. Exercise below does the same with 150.
            const int food = get_target_id_from_value(145);
            if (value <= 0.0 && food >= 0) {
                value = record.get_quantity() * item->get_input_total(food);
            }
        } else {
            const int exercise = get_target_id_from_value(150);
            if (value <= 0.0 && exercise >= 0) {
                value = record.get_quantity() * item->get_input_total(exercise);
            }
            const OmDCalTarget* time = get_target_value(130);
            // The item's figure includes resting use, so a net value has the rest for the same
            // time removed. Without a target of value 130 there is no duration to work from and
            // the value stays gross.
            if (value > 0.0 && item->get_includebmr() && net && time != nullptr) {
                const double seconds =
                    record.get_quantity() * item->get_input_target(time->get_id());
                if (seconds > 0.0) {
                    const double rest =
                        calculate_bmr(record.get_time().m_start, static_cast<int>(seconds));
                    // Rest is subtracted only when something remains: 600 with a rest of 75 gives
                    // 525, while 50 with the same rest stays 50.
                    if (value > rest) {
                        value -= rest;
                    }
                }
            }
        }
    }
    // Clamping comes before the sign is applied, so a negative result can only mean exercise set
    // against a target.
    if (value < 0.0) {
        value = 0.0;
    }
    // Exercise turns negative only for a target that concerns both food and exercise, where it
    // offsets what was eaten: 500 from food and 200 from exercise sum to 300.
    if (sign && !item->is_food() && target->is_relevant(true, true, std::string())) {
        value = -value;
    }
    return value;
}

// Sums, or for some kinds of target averages, the values of the records that start in the slot,
// both ends included. A meal of 0 or more selects that meal; a negative one covers the meals
// together, and C_ExcludeDay then leaves out the daily and day meals.
double OmCalMgr::get_total(const OmDateSlot& slot, bool positive, bool negative, int meal,
                           int targetId, bool planned) const
{
    const OmDCalTarget* target = get_target_id(targetId);
    const int kind = target != nullptr ? target->get_value() : -1;
    // Starts are compared as plain clock times, so a record made in another time zone stays on the
    // day its own clock showed.
    const OmDate from = OmDateUtils::ignore_zone(slot.m_start);
    const OmDate to = OmDateUtils::ignore_zone(slot.m_end);
    double sum = 0.0;
    int count = 0;
    // The record lies in the slot; it is added as the stored order meets it.
    const auto add = [&](const OmDRecord* record) {
        // Planned records count only when the caller asks for them.
        if (record == nullptr || (record->get_planned() && !planned)) {
            return;
        }
        double value = 0.0;
        if (meal >= 0) {
            if (record->get_meal() != meal) {
                return;
            }
            // For a single meal the value is unsigned, and the positive and negative flags have no
            // effect.
            value = get_record_value(*record, targetId, false, true);
        } else {
            if (meal == OmDInput::C_ExcludeDay && (record->get_meal() == m_data.m_dailyMeal ||
                                                   record->get_meal() == m_data.m_dayMeal)) {
                return;
            }
            // The signed value lets the flags separate the two sides: positive alone gives food,
            // negative alone gives the exercise that offsets it.
            value = get_record_value(*record, targetId, true, true);
            if ((value > 0.0 && !positive) || (value < 0.0 && !negative)) {
                return;
            }
        }
        // A zero is not counted either, which matters for averages: 80, 0 and 90 average to 85,
        // not 56.7.
        if (value == 0.0) {
            return;
        }
        sum += value;
        ++count;
    };
    // Both branches must pick the same records in the same order, or a total would depend on
    // whether a scope is open.
    if (m_totalsIndex != nullptr) {
        const auto& all = m_totalsIndex->byStart;
        // Finds the first entry starting at or after from; the loop below then stops at the first
        // start past the end.
        auto it = std::lower_bound(
            all.begin(), all.end(), from,
            [](const TotalsIndex::Entry& e, const OmDate& date) { return e.start < date; });
        std::vector<const TotalsIndex::Entry*> found;
        for (; it != all.end() && !(it->start > to); ++it) {
            found.push_back(&*it);
        }
        // The same sum to the last bit: added in the stored order.
        std::sort(found.begin(), found.end(),
                  [](const TotalsIndex::Entry* a, const TotalsIndex::Entry* b) {
                      return a->order < b->order;
                  });
        for (const TotalsIndex::Entry* e : found) {
            add(e->record);
        }
    } else {
        for (const OmDRecord* record : m_data.m_records.get_objects()) {
            if (record == nullptr) {
                continue;
            }
            const OmDate start = OmDateUtils::ignore_zone(record->get_time().m_start);
            if (start < from || start > to) {
                continue;
            }
            add(record);
        }
    }
    // An average over no counted records is 0 rather than a division by zero.
    if (OmDCalValue::should_average(kind)) {
        return count > 0 ? sum / count : 0.0;
    }
    return sum;
}

// Planned records are included and both signs pass, so exercise is netted against food over the
// target's own period.
double OmCalMgr::get_total_for_period(const OmDate& date, const OmDCalTarget& target) const
{
    return get_total(target.period_total_slot(date), true, true, -1, target.get_id(), true);
}

// Builds the display text from the item's name, its serving name if wanted, and the time when that
// differs from the meal's. The shared item is looked up first here and the one-off only fills in
// when it is missing, the reverse of record_input.
std::string OmCalMgr::get_record_input(const OmDRecord& record, bool serving) const
{
    std::string text;
    const OmDInput* item = get_input_id(record.get_input());
    if (item == nullptr) {
        item = record.get_one_off();
    }
    if (item != nullptr) {
        text = item->get_name();
        if (serving && !item->get_servingname().empty()) {
            text += " (" + item->get_servingname() + ")";
        }
    }
    const OmDateSlot& slot = record.get_time();
    const OmDMeal* meal = get_meal_id(record.get_meal());
    // A record whose meal is gone shows its time, as it cannot be told apart
    // from the meal's usual time.
    if (slot.is_ok() &&
        (meal == nullptr || OmWallClock::time_of_day(slot.m_start) != meal->get_time())) {
        text += slot.to_string(" %i");
    }
    return text;
}

// Lists the dated records in the slot, sorted by time. A slot that is not ok sets no time limit
// and a negative meal accepts all meals. The list points at the manager's own records, so changes
// made through it are changes to the stored data.
OmPtrArray<OmDRecord> OmCalMgr::query_records(const OmDateSlot& slot, int meal) const
{
    OmDateSlot free = slot;
    free.ignore_zone();
    OmPtrArray<OmDRecord> list(false);
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDateSlot& time = record->get_time();
        if (!time.is_ok() || (meal >= 0 && record->get_meal() != meal)) {
            continue;
        }
        bool take = true;
        if (free.is_ok()) {
            // In the same zone the exact times are compared. Across zones both sides lose their
            // zone first, so 23:30 noted abroad still belongs to that calendar day.
            if (time.m_start.get_timezone() == slot.m_start.get_timezone()) {
                take = slot.within(time.m_start);
            } else {
                take = free.within(OmDateUtils::ignore_zone(time.m_start));
            }
        }
        if (take) {
            list += record;
        }
    }
    list.sort(record_later);
    return list;
}

// Finds the uses of one item, in stored order and without sorting. An unknown id gives an empty
// list.
OmPtrArray<OmDRecord> OmCalMgr::query_records(int inputId) const
{
    OmPtrArray<OmDRecord> list(false);
    const OmDInput* item = get_input_id(inputId);
    if (item == nullptr) {
        return list;
    }
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        if (!record->get_time().is_ok()) {
            continue;
        }
        const OmDInput* one_off = record->get_one_off();
        // A one-off with id -1 has no link back to a shared item, so its name is the only thing
        // left to match on.
        if (record->get_input() == inputId ||
            (one_off != nullptr &&
             (one_off->get_id() == inputId ||
              (one_off->get_id() == -1 && one_off->get_name() == item->get_name())))) {
            list += record;
        }
    }
    return list;
}

namespace
{

int measurement_later(OmDMeasurement& a, OmDMeasurement& b)
{
    return OmDMeasurement::compare_time(a, b);
}

} // namespace

// A negative target id accepts every target and a slot that is not ok accepts every time; the
// result is sorted by time.
OmPtrArray<OmDMeasurement> OmCalMgr::query_measurements(const OmDateSlot& slot, int targetId) const
{
    OmPtrArray<OmDMeasurement> list(false);
    for (OmDMeasurement* m : m_data.m_measurements.get_objects()) {
        if ((targetId < 0 || m->get_targetid() == targetId) &&
            (!slot.is_ok() || slot.within(m->get_time().m_start))) {
            list += m;
        }
    }
    list.sort(measurement_later);
    return list;
}

void OmCalMgr::amend_quantity(OmDRecord& record, OmDInput& item, double quantity)
{
    const double old = record.get_quantity();
    const double factor = quantity > 0.0001 && old > 0.0001 ? quantity / old : 1.0;
    for (const OmDCalTarget* target : get_sorted_targets()) {
        if (target->is_relevant(item.is_food(), !item.is_food(), item.get_category()) &&
            !OmDCalValue::is_derived(target->get_value())) {
            item.set_input_target(target->get_id(),
                                  item.get_input_target(target->get_id()) * factor, *this, true);
        }
    }
    record.set_quantity(quantity);
}

// Takes ownership of one_off on every path: it is deleted, or passed on to the new record. A
// record with the same time, meal and input gains one serving instead of being duplicated, and out
// then points at it.
int OmCalMgr::new_record(const OmDate& date, int meal_id, int input, bool planned,
                         OmDInput* one_off, OmDRecord*& out)
{
    out = nullptr;
    OmDMeal* meal = get_meal_id(meal_id);
    if (meal == nullptr) {
        delete one_off;
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: meal != nullptr");
    }
    const OmDate now = OmDateUtils::now();
    const OmDate day = OmDateUtils::start_day(date);
    // The meal's time of day on the user's clock, also on a day the clocks change.
    const OmDate when = meal->get_timenow() && !(date < OmDateUtils::start_day(now))
                            ? now
                            : OmWallClock::at_time_of_day(day, meal->get_time());
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        if (record->get_time() == OmDateSlot(when) && record->get_meal() == meal_id &&
            record->get_input() == input) {
            record->set_quantity(record->get_quantity() + 1);
            out = record;
        }
    }
    const bool found = out != nullptr;
    if (!found) {
        out = new OmDRecord(when, meal_id, input, 1, one_off, planned);
        // The new record holds the one-off now; clearing the pointer makes the delete further down
        // harmless.
        one_off = nullptr;
        OmDBObject* added = out;
        const int r = m_ririz.add_object(added, &m_ririz, ZaZorad::C_RecordTag, std::string(), -1,
                                         std::string(), -1);
        if (isomwarn(r)) {
            m_ririz.discard_refused(added);
            // The refused record may already be gone, and out must not be left pointing at it.
            if (added == nullptr) {
                out = nullptr;
            }
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    // Still set only when an existing record was reused and the one-off was not needed.
    delete one_off;
    if (meal_id == m_data.m_dailyMeal) {
        meal->set_lastupdate(OmDateUtils::end_day(date));
    } else if (meal_id == m_data.m_dayMeal) {
        meal->set_lastupdate(when);
    } else {
        // Puts the last update before the start of the record's day, unlike the two special meals
        // above.
        meal->set_lastupdate(day - OmDuration(1));
    }
    if (const OmDInput* item = get_input_id(input)) {
        if (item->get_editvalues() != 0) {
            out->set_one_off(*item);
        }
        // A record found again keeps its added serving; only a new record
        // takes the likely quantity.
        if (!found) {
            // The record's own id is excluded so that its starting quantity of 1 does not
            // influence the estimate.
            out->set_quantity(get_likely_quantity(input, meal_id, out->get_id()));
        }
    }
    // The steps below write into the record's own one-off, so a record without one is left as it
    // is.
    OmDInput* mine = out->get_one_off();
    if (meal_id == m_data.m_dailyMeal && mine != nullptr) {
        const OmPtrArray<OmDRecord> day_so_far =
            query_records(OmDateSlot(day, OmDateUtils::end_day(date), false), m_data.m_dayMeal);
        OmDInput* theirs = day_so_far.empty() ? nullptr : day_so_far[0]->get_one_off();
        if (theirs != nullptr) {
            for (const OmDCalTarget* target : get_sorted_targets()) {
                const bool food = mine->is_food();
                // Only targets that apply to both the daily and the day input can be moved from
                // one record to the other.
                if (!target->is_relevant(food, !food, OmDInput::C_DailyInput) ||
                    !target->is_relevant(food, !food, OmDInput::C_DayInput)) {
                    continue;
                }
                const double total = theirs->get_input_total(target->get_id());
                if (total > 0.0) {
                    // The amount is moved, not copied: 120 in the day record becomes 120 here and
                    // 0 there, so the same day is not counted twice.
                    mine->set_input_target(target->get_id(), total, *this, false);
                    theirs->set_input_target(target->get_id(), 0.0, *this, false);
                    // The change was made inside the record's one-off, so the record itself is
                    // marked as changed.
                    day_so_far[0]->mark_changed(OM_CHANGELOC, true);
                }
            }
        }
    } else if (meal_id == m_data.m_dayMeal && mine != nullptr) {
        // A new day record starts from zero for each target it can carry.
        for (const OmDCalTarget* target : get_sorted_targets()) {
            if (target->is_relevant(mine->is_food(), !mine->is_food(), OmDInput::C_DayInput)) {
                mine->set_input_target(target->get_id(), 0.0, *this, false);
            }
        }
    }
    return OmErrC_ok;
}
