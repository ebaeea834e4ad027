/*
 * Keeps the state of one meal slot, stores it, and answers questions about its kind and time. A
 * single integer carries the kind: negative codes mean a meal or an exercise session, values from
 * 0 up are the id of a measured target. Most setters hand their change to set_value with a change
 * location, while assignment and serialise write the members directly. After reading older data,
 * serialise also derives the kind from a flag and moves the record off the old container letter.
 */
#include "omdmeal.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcalmgr.h"
#include "omdcaltarget.h"

#include <ostream>

OmDMeal::OmDMeal()
{
    set_defaults(false);
}

OmDMeal::OmDMeal(const OmDMeal& other) : OmDBObject(other)
{
    // The initialiser has copied the stored-object part, and false keeps it. Passing true would
    // lose it, since operator= does not copy it again.
    set_defaults(false);
    *this = other;
}

OmDMeal::~OmDMeal() = default;

OmDMeal& OmDMeal::operator=(const OmDMeal& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_time = other.m_time;
        m_reminder = other.m_reminder;
        m_meal = other.m_meal;
        m_measurement = other.m_measurement;
        m_check = other.m_check;
        m_timeNow = other.m_timeNow;
        m_category = other.m_category;
        m_lastUpdate = other.m_lastUpdate;
    }
    return *this;
}

bool OmDMeal::operator==(const OmDMeal& other) const
{
    // The stored-object part is compared too, so a meal can still differ from the one it was just
    // assigned from.
    return OmDBObject::operator==(other) && m_name == other.m_name && m_time == other.m_time &&
           m_reminder == other.m_reminder && m_meal == other.m_meal &&
           m_measurement == other.m_measurement && m_check == other.m_check &&
           m_timeNow == other.m_timeNow && m_category == other.m_category &&
           m_lastUpdate == other.m_lastUpdate;
}

void OmDMeal::set_defaults(bool base)
{
    if (base) {
        OmDBObject::set_defaults(true);
    }
    m_name.clear();
    m_time = OmDuration(0);
    // Later than any time of day, so no reminder falls due.
    m_reminder = OmDuration(100000);
    m_meal = true;
    // The kind stays open until set_measurement or serialise settles it. Until then get_meal and
    // get_exercise are both false, whatever m_meal holds.
    m_measurement = C_InvalidID;
    m_check = false;
    m_timeNow = false;
    m_category.clear();
    m_lastUpdate = OmDateUtils::blank_date();
    register_omobject();
}

void OmDMeal::register_omobject()
{
    register_objectname<OmDMeal>("Meal");
    register_objectname<OmDMeal>("OmDMeal");
}

int OmDMeal::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDMeal>(out, from, "OmDMeal");
}

std::ostream& OmDMeal::dump(std::ostream& os, int indent) const
{
    OmDump d("Meal", os, indent);
    d.add("m_name", m_name);
    d.add("m_time", m_time);
    d.add("m_reminder", m_reminder);
    d.add("m_meal", m_meal);
    d.add("m_measurement", m_measurement);
    d.add("m_check", m_check);
    d.add("m_timeNow", m_timeNow);
    d.add("m_category", m_category);
    d.add("m_lastUpdate", m_lastUpdate);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDMeal& meal)
{
    return meal.dump(os, 0);
}

int OmDMeal::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDBObject::remap_id(old_id, new_id));
    // The kind codes -1 to -3 share this field with target ids, so old_id has to be a real id: a
    // call with -2 would rewrite the kind of a meal.
    if (m_measurement == old_id) {
        m_measurement = new_id;
    }
    return OmErrC_ok;
}

int OmDMeal::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<OmDuration> time(m_time, OmDuration(0), -1);
    OmSrlValue<OmDuration> reminder(m_reminder, OmDuration(0), -1);
    OmSrlValue<OmDate> last(m_lastUpdate, OmDateUtils::blank_date(), -1);
    OmSrlValue<bool> meal(m_meal);
    OmSrlValue<int> measurement(m_measurement);
    OmSrlValue<bool> check(m_check);
    OmSrlValue<bool> timeNow(m_timeNow);
    // The oldest form has no kind, time-now flag, category or last-update date, so this branch
    // leaves those four members as they were.
    if (version <= 0) {
        OM_PROPAGATE(serialise_string(in, out, tag, "Name", m_name));
        OM_PROPAGATE(serialise_value(in, out, tag, "Time", time));
        OM_PROPAGATE(serialise_value(in, out, tag, "r", reminder));
        OM_PROPAGATE(serialise_value(in, out, tag, "Meal", meal));
        OM_PROPAGATE(serialise_value(in, out, tag, "Check", check));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
    } else {
        OM_PROPAGATE(serialise_string(in, out, tag, "n", m_name));
        OM_PROPAGATE(serialise_value(in, out, tag, "t", time));
        OM_PROPAGATE(serialise_value(in, out, tag, "r", reminder));
        OM_PROPAGATE(serialise_value(in, out, tag, "m", meal));
        OM_PROPAGATE(serialise_value(in, out, tag, "e", measurement));
        OM_PROPAGATE(serialise_value(in, out, tag, "c", check));
        OM_PROPAGATE(serialise_value(in, out, tag, "w", timeNow));
        OM_PROPAGATE(serialise_string(in, out, tag, "a", m_category, true));
        OM_PROPAGATE(serialise_value(in, out, tag, "l", last));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "D", version));
    }
    // Files that had only the older kind flag give meals and sessions.
    if (m_measurement == C_InvalidID) {
        // m_meal true gives -2, false gives -3. This has to come after the fields are read, so
        // that a stored kind, such as target 7, wins over the flag.
        m_measurement = m_meal ? C_MealID : C_ExerciseID;
    }
    // Covers both branches above: a version of 0 or below needs the new container tag as much as
    // versions 1 to 9.
    if (version <= 9) {
        remap_container("M", ZaZorad::C_MealTag);
    }
    return OmErrC_ok;
}

void OmDMeal::set_name(const std::string& name)
{
    set_value(m_name, name, OM_CHANGELOC, true);
}

void OmDMeal::set_time(const OmDuration& time)
{
    set_value(m_time, time, OM_CHANGELOC, true);
}

void OmDMeal::set_reminder(const OmDuration& time)
{
    set_value(m_reminder, time, OM_CHANGELOC, true);
}

void OmDMeal::set_measurement(int kind)
{
    set_value(m_measurement, kind, OM_CHANGELOC, true);
}

void OmDMeal::set_check(bool check)
{
    set_value(m_check, check, OM_CHANGELOC, true);
}

void OmDMeal::set_timenow(bool now)
{
    set_value(m_timeNow, now, OM_CHANGELOC, true);
}

void OmDMeal::set_category(const std::string& category)
{
    set_value(m_category, category, OM_CHANGELOC, true);
}

void OmDMeal::set_lastupdate(const OmDate& date)
{
    set_value(m_lastUpdate, date, OM_CHANGELOC, true);
}

void OmDMeal::advance_lastupdate(const OmDate& date)
{
    // A last-update date that fails is_ok() gives way to whatever date is passed. Otherwise an
    // equal or earlier date changes nothing and marks nothing.
    if (!m_lastUpdate.is_ok() || date > m_lastUpdate) {
        m_lastUpdate = date;
        mark_changed(OM_CHANGELOC, true);
    }
}

bool OmDMeal::is_future(const OmDate& date) const
{
    // 14400 seconds are the four hours. At 12:00 a meal at 16:00 that day counts as future, one at
    // 15:59 does not.
    return OmWallClock::at_time_of_day(date, m_time) >= OmDateUtils::now() + OmDuration(14400);
}

int OmDMeal::compare_time(const OmDMeal& a, const OmDMeal& b)
{
    // Equal times give 0, as earlier ones do, so this is a strict "later than" test and not a
    // three-way comparison.
    return a.m_time > b.m_time ? 1 : 0;
}

std::string OmDMeal::get_record_name(const ZaZorad& ririz, int kind)
{
    if (kind == C_MealID) {
        return "Meal";
    }
    if (kind == C_ExerciseID) {
        return "Exercise";
    }
    // Target ids start at 0 and so cannot clash with the kind codes. A null lookup gives an empty
    // name, as C_InvalidID does below.
    if (kind >= 0) {
        const OmDCalTarget* target = ririz.calC().get_target_id(kind);
        return target != nullptr ? target->get_name() : std::string();
    }
    return std::string();
}
