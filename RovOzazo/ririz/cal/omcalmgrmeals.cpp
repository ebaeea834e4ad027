// The manager's meals and exercise sessions: finding and removing them, the
// time-ordered list, and the rules for records that are missing.
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <vector>

namespace
{

// Passes the result of compare_time straight to the array's sort, so the time order of
// get_sorted_meals is decided in OmDMeal alone.
int meal_later(OmDMeal& a, OmDMeal& b)
{
    return OmDMeal::compare_time(a, b);
}

} // namespace

// Callers must be ready for null: meal_needs_check then answers false, remove_meal reports an
// error and generate_notify falls back to a text without a name.
OmDMeal* OmCalMgr::get_meal_id(int id) const
{
    return m_ririz.get_live_object<OmDMeal>(id);
}

OmPtrArray<OmDMeal> OmCalMgr::get_sorted_meals(bool food, bool exercise, bool special,
                                               bool measure) const
{
    // Built with false because the array only borrows sessions that m_data holds; the arrays
    // filled with new objects elsewhere in the manager pass true.
    OmPtrArray<OmDMeal> list(false);
    for (OmDMeal* meal : m_data.m_meals.get_objects()) {
        const bool kind = (meal->get_meal() && food) || (meal->get_exercise() && exercise);
        if (kind) {
            // The two whole-day sessions are recognised by their ids and are left out unless the
            // caller asks for them with special.
            const bool is_special =
                meal->get_id() == m_data.m_dailyMeal || meal->get_id() == m_data.m_dayMeal;
            if (!is_special || special) {
                list += meal;
            }
        } else if (measure && meal->get_measurement() >= 0) {
            list += meal;
        }
    }
    list.sort(meal_later);
    return list;
}

// Registers a new, still unfilled session and hands it back through out; the caller sets its
// fields afterwards.
int OmCalMgr::create_meal(OmDMeal*& out)
{
    out = new OmDMeal();
    OmDBObject* added = out;
    const int r = m_ririz.add_object(added, &m_ririz, ZaZorad::C_MealTag, std::string(), -1,
                                     std::string(), -1);
    // discard_refused may clear the pointer it is given, so out is cleared along with it and never
    // keeps an object that is gone. If the pointer survives, out still refers to the object even
    // though an error is returned.
    if (isomwarn(r)) {
        m_ririz.discard_refused(added);
        if (added == nullptr) {
            out = nullptr;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int OmCalMgr::get_nmeals() const
{
    return m_data.m_meals.size();
}

OmDMeal* OmCalMgr::get_meal_no(int i) const
{
    return i >= 0 && i < m_data.m_meals.size() ? m_data.m_meals.get(i) : nullptr;
}

// Deletes a session after moving its records to another one that has the same measurement value.
// The last ordinary session of its kind therefore cannot be removed: no replacement is found and
// the call ends with an error before anything is changed.
int OmCalMgr::remove_meal(int id)
{
    const OmDMeal* meal = get_meal_id(id);
    if (meal == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: meal != nullptr");
    }
    int replacement = -1;
    // The daily and day-so-far slots are exercise sessions too, but a record
    // in them stands for a whole day: ordinary records never move there.
    for (const OmDMeal* other : m_data.m_meals.get_objects()) {
        if (other->get_measurement() == meal->get_measurement() && other->get_id() != id &&
            other->get_id() != m_data.m_dailyMeal && other->get_id() != m_data.m_dayMeal) {
            replacement = other->get_id();
            break;
        }
    }
    if (replacement < 0) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: replacement >= 0");
    }
    // Records refer to their session by id, so they are moved before the delete; otherwise they
    // would be left naming a session that no longer exists.
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        if (record->get_meal() == id) {
            record->set_meal(replacement);
        }
    }
    const int r = m_ririz.delete_object(id, "Delete Meal");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int OmCalMgr::get_daily_meal() const
{
    return m_data.m_dailyMeal;
}

int OmCalMgr::get_day_meal() const
{
    return m_data.m_dayMeal;
}

// The daily session matters only while at least one target is relevant for the daily input, so
// this is worked out from the targets on each call and not stored. use_day does the same for the
// day-so-far input.
bool OmCalMgr::use_daily() const
{
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->is_relevant(false, true, OmDInput::C_DailyInput)) {
            return true;
        }
    }
    return false;
}

bool OmCalMgr::use_day() const
{
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->is_relevant(false, true, OmDInput::C_DayInput)) {
            return true;
        }
    }
    return false;
}

// Decides whether missing entries of a session are worth reporting. The two whole-day sessions
// ignore their own check flag and follow the targets instead; an unknown id needs no check.
bool OmCalMgr::meal_needs_check(int id) const
{
    const OmDMeal* meal = get_meal_id(id);
    if (meal == nullptr) {
        return false;
    }
    if (id == m_data.m_dailyMeal) {
        return use_daily();
    }
    if (id == m_data.m_dayMeal) {
        return use_day();
    }
    return meal->get_check();
}

namespace
{

// Durations are in seconds: the margin around a session's time is two hours, and a day-so-far
// update counts as fresh for half an hour.
const OmDuration C_Margin(7200);
const OmDuration C_Fresh(1800);

OmDate today()
{
    return OmDateUtils::start_day(OmDateUtils::now());
}

// A meal's time (or reminder) on the day: a time of day on the user's clock,
// which midnight plus the span misses by an hour when the clocks change.
OmDate meal_time_on(const OmDate& day, const OmDuration& time_of_day)
{
    return OmWallClock::at_time_of_day(day, time_of_day);
}

// The midnight that starts the day after the date's.
OmDate day_after(const OmDate& date)
{
    return OmWallClock::add_days(OmDateUtils::start_day(date), 1);
}

// Missing days are counted on the wall clock each entry was made by
// (OmDateUtils::ignore_zone): a date of the user's zone in that count.
OmDate wall_count(const OmDate& date)
{
    return OmDateUtils::ignore_zone(date);
}

// A midnight of that count as the same midnight of the user's zone.
OmDate wall_midnight(const OmDate& counted)
{
    OmDateDetails fields(counted, OmDate::C_GMT);
    fields.m_hour = 0;
    fields.m_minute = 0;
    fields.m_second = 0;
    fields.m_micro = 0;
    // Only the zone is replaced while the calendar fields stay, so the result is the same date and
    // not the same instant. Converting the instant could land on the evening before.
    fields.m_timeZone = OmDate::C_DefaultTime;
    return fields.get_date(OmDate::C_OriginalTime);
}

// The day "Day so far" was last brought up to date is older than half an
// hour (or it never was).
bool day_stale(const OmDMeal& meal)
{
    const OmDate& last = meal.get_lastupdate();
    return !last.is_ok() || last < OmDateUtils::now() - C_Fresh;
}

// Index of the day that holds the date, counted from the first day.
long day_index(const OmDate& first, const OmDate& date)
{
    // Both dates lose their zone first, so each day in the difference is exactly 24 hours long,
    // even across a clock change. A date two days and eight hours after the first gives index 2.
    return static_cast<long>(
        (OmDateUtils::ignore_zone(date) - OmDateUtils::ignore_zone(first)).get_as_days());
}

// The first unmarked day after a marked one, as the start of that day.
OmDate first_gap(const std::vector<OmDateSlot>& days, const std::vector<bool>& marked)
{
    // Days before the first marked one are no gap, since the session was not in use yet. With the
    // marks no, yes, yes, no, yes the fourth day is returned; with no mark at all, or none missing
    // after the first, the result is blank.
    bool seen = false;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (marked[i]) {
            seen = true;
        } else if (seen) {
            return wall_midnight(days[i].m_start);
        }
    }
    return OmDateUtils::blank_date();
}

void mark_day(const OmDate& first, const OmDate& date, std::vector<bool>& marked)
{
    // Entries outside the counted days are dropped here, so callers can pass every entry without
    // checking. With seven days counted, an entry of the eighth has index 7 and is ignored.
    const long i = day_index(first, date);
    if (i >= 0 && i < static_cast<long>(marked.size())) {
        marked[static_cast<std::size_t>(i)] = true;
    }
}

} // namespace

bool OmCalMgr::meal_missing_records(const OmDateSlot& slot, const OmDMeal& meal, bool before_due,
                                    bool unchecked) const
{
    const OmDate now = OmDateUtils::now();
    // For day so far the slot and both flags play no part: the question is only whether its last
    // update is too old.
    if (meal.get_id() == m_data.m_dayMeal) {
        return use_day() && day_stale(meal);
    }
    // Without before_due a session is given two hours after its time before it counts as missing.
    // For a session at 12:00, a call at 13:30 compares 12:00 with 11:30 and answers false; at
    // 14:01 the limit is 12:01 and the search goes on.
    if (meal_time_on(slot.m_start, meal.get_time()) >= now - C_Margin && !before_due) {
        return false;
    }
    // With unchecked set, a session that needs no check still counts as long as its last update
    // lies before the slot. generate_notify uses this to send reminders for such sessions.
    if (!meal_needs_check(meal.get_id()) && !(unchecked && meal.get_lastupdate() < slot.m_start)) {
        return false;
    }
    // A measurement session is satisfied by a measurement of its target inside the slot, and its
    // records are not looked at.
    if (meal.get_measurement() >= 0) {
        for (const OmDMeasurement* m : m_data.m_measurements.get_objects()) {
            if (m->get_targetid() == meal.get_measurement() && slot.within(m->get_time().m_start)) {
                return false;
            }
        }
        return true;
    }
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        if (record->get_meal() == meal.get_id() && slot.within(record->get_time().m_start)) {
            return false;
        }
    }
    return true;
}

// Finds a past day without a record for a session that needs a check. A negative id searches all
// sessions, any other id only that one. On a hit id is set to the session found; with a blank
// result it keeps its value. The search stops at the first session in stored order that has a gap,
// which need not be the earliest gap of all.
OmDate OmCalMgr::get_missing_meals(int& id) const
{
    if (!first_record(-1).is_ok()) {
        return OmDateUtils::blank_date();
    }
    // One second before today's midnight, so today is not judged: its records may still be made.
    const OmDate yesterday_end = wall_count(today()) - OmDuration(1);
    for (const OmDMeal* meal : m_data.m_meals.get_objects()) {
        if ((id >= 0 && id != meal->get_id()) || !meal_needs_check(meal->get_id())) {
            continue;
        }
        if (meal->get_id() == m_data.m_dayMeal) {
            if (!use_day() || !day_stale(*meal)) {
                continue;
            }
            id = meal->get_id();
            return today();
        }
        const OmDate earliest = first_record(meal->get_id());
        if (!earliest.is_ok()) {
            continue;
        }
        // Counting starts on the day of the session's own first record, as a zone-free midnight,
        // because mark_day and the slots below count in the same way.
        const OmDate first = OmDateUtils::start_day(OmDateUtils::ignore_zone(earliest));
        // A session first used today has no finished day yet, and the series would otherwise be
        // asked to end before it starts.
        if (first > yesterday_end) {
            continue;
        }
        const std::vector<OmDateSlot> days = OmDateSlot::slot_series(first, yesterday_end, 0);
        std::vector<bool> marked(days.size(), false);
        for (const OmDRecord* record : m_data.m_records.get_objects()) {
            if (record->get_meal() == meal->get_id()) {
                mark_day(first, record->get_time().m_start, marked);
            }
        }
        const OmDate gap = first_gap(days, marked);
        if (gap.is_ok()) {
            id = meal->get_id();
            return gap;
        }
    }
    return OmDateUtils::blank_date();
}

// Finds the day from which a session still lacks an entry, or blank if there is none. Unlike
// get_missing_meals it may include today and also handles measurement sessions and planned
// records.
OmDate OmCalMgr::meal_missing(const OmDMeal& meal) const
{
    if (!first_record(-1).is_ok()) {
        return OmDateUtils::blank_date();
    }
    if (meal.get_id() == m_data.m_dayMeal) {
        return use_day() ? today() : OmDateUtils::blank_date();
    }
    const OmDate now = OmDateUtils::now();
    // Today joins the count from two hours before the session's time: a session at 12:00 is due
    // once it is past 10:00, and until then the count ends with yesterday.
    const bool due = meal_time_on(today(), meal.get_time()) - C_Margin < now;
    const OmDate last_day = due ? today() : OmWallClock::add_days(today(), -1);
    // Sessions that need no check are not searched for gaps; their last update alone decides. If
    // it was on Monday evening and the last day is Wednesday, the answer is Tuesday. A session
    // never updated starts with today.
    if (!meal_needs_check(meal.get_id())) {
        const OmDate& last = meal.get_lastupdate();
        if (!last.is_ok()) {
            return today();
        }
        if (last < last_day) {
            return day_after(last);
        }
        return OmDateUtils::blank_date();
    }
    const OmDate earliest = first_record(meal.get_id());
    if (!earliest.is_ok()) {
        return OmDateUtils::blank_date();
    }
    const OmDate first = OmDateUtils::start_day(OmDateUtils::ignore_zone(earliest));
    const std::vector<OmDateSlot> days =
        OmDateSlot::slot_series(first, wall_count(OmDateUtils::end_day(last_day)), 0);
    std::vector<bool> marked(days.size(), false);
    if (meal.get_measurement() >= 0) {
        for (const OmDMeasurement* m : m_data.m_measurements.get_objects()) {
            if (m->get_targetid() == meal.get_measurement()) {
                mark_day(first, m->get_time().m_start, marked);
            }
        }
    } else {
        // Plans up to the end of today are returned at once with their own time, ahead of any gap
        // in the days. Later plans fall through to mark_day, which drops them because they lie
        // past the last day.
        const OmDate today_end = OmDateUtils::end_day(now);
        for (const OmDRecord* record : m_data.m_records.get_objects()) {
            if (record->get_meal() != meal.get_id()) {
                continue;
            }
            // A plan that has come due is an entry still to be made.
            if (record->get_planned() && record->get_time().m_start < today_end) {
                return record->get_time().m_start;
            }
            mark_day(first, record->get_time().m_start, marked);
        }
    }
    return first_gap(days, marked);
}

// Adds the last update to the test of meal_missing: days after it are open whatever the records
// say, and only a session that is up to date has its days searched for gaps.
OmDate OmCalMgr::meal_incomplete(const OmDMeal& meal) const
{
    if (meal.get_id() == m_data.m_dayMeal) {
        return use_day() && day_stale(meal) ? today() : OmDateUtils::blank_date();
    }
    const OmDate now = OmDateUtils::now();
    OmDate limit = OmWallClock::add_days(today(), -1);
    // Today counts as open as soon as either the two-hour margin before the session's time or its
    // reminder has been reached, so an early reminder can open the day sooner.
    if (meal_time_on(today(), meal.get_time()) - C_Margin < now ||
        meal_time_on(today(), meal.get_reminder()) < now) {
        limit = today();
    }
    const OmDate& last = meal.get_lastupdate();
    if (!last.is_ok()) {
        return today();
    }
    if (last < limit) {
        return day_after(last);
    }
    return meal_missing(meal);
}

int OmCalMgr::mark_meals_complete()
{
    const OmDate yesterday_end = today() - OmDuration(1);
    for (OmDMeal* meal : m_data.m_meals.get_objects()) {
        const OmDate missing = meal->get_check() ? meal_missing(*meal) : OmDate();
        if (missing.is_ok()) {
            // The last update is put one day before the missing day, so that meal_incomplete leads
            // back to it. If the 5th is missing the mark goes to the 4th, and day_after then gives
            // the 5th again.
            meal->advance_lastupdate(OmWallClock::add_days(missing, -1));
        } else {
            // Sessions without a gap, and those whose check flag is off, are closed up to the last
            // second of yesterday, which leaves today open.
            meal->advance_lastupdate(yesterday_end);
        }
    }
    return OmErrC_ok;
}
