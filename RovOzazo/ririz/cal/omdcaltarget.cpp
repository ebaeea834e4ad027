/*
 * Holds the settings of one target: its limits, the period they cover and which records count
 * towards it. Changes made through the setters are marked through OmDBObject, and serialise reads
 * and writes both an old form with long tags and a current one with short tags. One period code
 * drives the slots, the names and the factor between daily and total limits. The category list and
 * the exclude flag are read together by is_relevant, and include_category and exclude_category
 * keep that pair meaningful.
 */
#include "omdcaltarget.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdinput.h"

#include <algorithm>
#include <ostream>

OmDCalTarget::OmDCalTarget()
{
    set_defaults(false);
}

OmDCalTarget::OmDCalTarget(const OmDCalTarget& other) : OmDBObject(other)
{
    // false leaves alone the base part that OmDBObject(other) has just copied.
    set_defaults(false);
    *this = other;
}

OmDCalTarget::~OmDCalTarget() = default;

OmDCalTarget& OmDCalTarget::operator=(const OmDCalTarget& other)
{
    if (this == &other) {
        return *this;
    }
    m_name = other.m_name;
    m_value = other.m_value;
    m_units = other.m_units;
    m_calculated = other.m_calculated;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_food = other.m_food;
    m_exercise = other.m_exercise;
    m_related = other.m_related;
    m_category = other.m_category;
    m_exclude = other.m_exclude;
    m_period = other.m_period;
    m_order = other.m_order;
    m_showHome = other.m_showHome;
    m_showGraph = other.m_showGraph;
    m_dismiss = other.m_dismiss;
    return *this;
}

bool OmDCalTarget::operator==(const OmDCalTarget& other) const
{
    // Plain == on doubles: a NaN equals nothing.
    return OmDBObject::operator==(other) && m_name == other.m_name && m_value == other.m_value &&
           m_units == other.m_units && m_calculated == other.m_calculated &&
           m_minimum == other.m_minimum && m_maximum == other.m_maximum && m_food == other.m_food &&
           m_exercise == other.m_exercise && m_related == other.m_related &&
           m_category == other.m_category && m_exclude == other.m_exclude &&
           m_period == other.m_period && m_order == other.m_order &&
           m_showHome == other.m_showHome && m_showGraph == other.m_showGraph &&
           m_dismiss == other.m_dismiss;
}

// The constructors pass false because the base has already set itself up. An order of -1 means not
// yet given and is replaced by get_order; a related id of -1 means none.
void OmDCalTarget::set_defaults(bool base)
{
    if (base) {
        OmDBObject::set_defaults(true);
    }
    m_name.clear();
    m_value = -1;
    m_units = -1;
    m_calculated = true;
    m_minimum = 0.0;
    m_maximum = 0.0;
    m_food = true;
    m_exercise = false;
    m_related = -1;
    m_category.clear();
    m_exclude = false;
    m_period = 0;
    m_order = -1;
    m_showHome = false;
    m_showGraph = false;
    m_dismiss = OmDateUtils::blank_date();
    register_omobject();
}

// Both names lead to this class, so neither can be dropped while stored data uses it.
void OmDCalTarget::register_omobject()
{
    register_objectname<OmDCalTarget>("Target");
    register_objectname<OmDCalTarget>("OmDCalTarget");
}

int OmDCalTarget::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDCalTarget>(out, from, "OmDCalTarget");
}

std::ostream& OmDCalTarget::dump(std::ostream& os, int indent) const
{
    OmDump d("Target", os, indent);
    d.add("m_name", m_name);
    d.add("m_value", m_value);
    d.add("m_units", m_units);
    d.add("m_calculated", m_calculated);
    d.add("m_minimum", m_minimum);
    d.add("m_maximum", m_maximum);
    d.add("m_food", m_food);
    d.add("m_exercise", m_exercise);
    d.add("m_related", m_related);
    for (std::size_t i = 0; i < m_category.size(); ++i) {
        d.add("m_category", m_category[i], static_cast<int>(i));
    }
    d.add("m_exclude", m_exclude);
    d.add("m_period", m_period);
    d.add("m_order", m_order);
    d.add("m_showHome", m_showHome);
    d.add("m_showGraph", m_showGraph);
    d.add("m_dismiss", m_dismiss);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDCalTarget& target)
{
    return target.dump(os, 0);
}

int OmDCalTarget::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDBObject::remap_id(old_id, new_id));
    // The related target is an object id like any other the module holds.
    if (m_related == old_id) {
        m_related = new_id;
    }
    return OmErrC_ok;
}

int OmDCalTarget::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    if (out != nullptr) {
        out->precision(15);
    }
    // Version 0 uses the long tags, later versions the short ones. The choice applies to reading
    // and writing alike, so the two lists of tags must stay as they are for stored data to load.
    const bool current = version >= 1;
    OmSrlValue<int> value(m_value);
    OmSrlValue<int> units(m_units);
    OmSrlValue<bool> calculated(m_calculated);
    OmSrlValue<double> minimum(m_minimum, 15);
    OmSrlValue<double> maximum(m_maximum, 15);
    OmSrlValue<bool> food(m_food);
    OmSrlValue<bool> exercise(m_exercise);
    OmSrlValue<int> related(m_related, -1, -1);
    OmSrlValue<bool> exclude(m_exclude);
    OmSrlValue<int> period(m_period);
    OmSrlValue<int> order(m_order);
    OmSrlValue<bool> showHome(m_showHome, false, -1);
    OmSrlValue<OmDate> dismiss(m_dismiss, OmDateUtils::blank_date(), -1);

    OM_PROPAGATE(serialise_string(in, out, tag, current ? "n" : "Name", m_name));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "v" : "value", value));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "u" : "units", units));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "c" : "calculated", calculated));
    // In the current form a calculated target carries no limits of its own. This relies on the
    // calculated flag having been read just above, so the limits cannot be moved ahead of it; when
    // they are skipped, the object keeps the limits it had.
    if (!current || !m_calculated) {
        OM_PROPAGATE(serialise_value(in, out, tag, current ? "min" : "Minimum", minimum));
        OM_PROPAGATE(serialise_value(in, out, tag, current ? "max" : "Maximum", maximum));
    }
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "f" : "food", food));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "e" : "exercise", exercise));
    if (current) {
        OM_PROPAGATE(serialise_value(in, out, tag, "r", related));
    }
    OM_PROPAGATE(serialise_string_vector(in, out, tag, current ? "ca" : "category", m_category));
    OM_PROPAGATE(serialise_value(in, out, tag, "x", exclude));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "p" : "period", period));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "o" : "order", order));
    OM_PROPAGATE(serialise_value(in, out, tag, "sh", showHome));
    // The show-graph flag goes through two field steps of one line each in
    // the current form: written as two lines, read true only from a second.
    std::vector<std::string> graph;
    if (out != nullptr && m_showGraph) {
        graph.assign(current ? 2 : 1, "1");
    }
    OM_PROPAGATE(serialise_string_vector(in, out, tag, "sg", graph));
    if (in != nullptr) {
        // Index of the line that decides: the second in the current form, the first in the old
        // one.
        const std::size_t step = current ? 1 : 0;
        m_showGraph = false;
        if (graph.size() > step) {
            omsrl::read_value(graph[step], m_showGraph);
        }
    }
    if (current) {
        OM_PROPAGATE(serialise_value(in, out, tag, "di", dismiss));
    }
    OM_PROPAGATE(OmDBObject::serialise(in, out, current ? "D" : "OmDBObject", version));
    if (version <= 9) {
        remap_container("T", ZaZorad::C_TargetTag);
    }
    // An excluding target with an empty list matches no food or exercise at all. For the energy
    // target that state is turned, on reading, into one that leaves out just these two categories.
    if (in != nullptr && m_value == 0 && m_exclude && m_category.empty()) {
        m_category = {OmDInput::C_DailyInput, OmDInput::C_DayInput};
    }
    return OmErrC_ok;
}

void OmDCalTarget::mark()
{
    mark_changed(OM_CHANGELOC, true);
}

// The base must be named in the call, here and in the other setters: this class has a
// set_value(int) of its own, which hides the one in OmDBObject.
void OmDCalTarget::set_name(const std::string& name)
{
    OmDBObject::set_value(m_name, name, OM_CHANGELOC, true);
}

void OmDCalTarget::set_value(int value)
{
    OmDBObject::set_value(m_value, value, OM_CHANGELOC, true);
}

void OmDCalTarget::set_units(int units)
{
    OmDBObject::set_value(m_units, units, OM_CHANGELOC, true);
}

void OmDCalTarget::set_calculated(bool calculated)
{
    OmDBObject::set_value(m_calculated, calculated, OM_CHANGELOC, true);
}

void OmDCalTarget::set_minimum(double minimum)
{
    OmDBObject::set_value(m_minimum, minimum, OM_CHANGELOC, true);
}

void OmDCalTarget::set_maximum(double maximum)
{
    OmDBObject::set_value(m_maximum, maximum, OM_CHANGELOC, true);
}

// Limits are held per day, also for weekly, monthly and yearly targets: a weekly total of 14000 is
// stored as 2000. A monthly total moves with the current month, so 62000 set in a month of 31 days
// reads as 60000 in one of 30.
double OmDCalTarget::get_total_minimum() const
{
    return m_minimum * total_factor();
}

void OmDCalTarget::set_total_minimum(double total)
{
    set_minimum(total / total_factor());
}

double OmDCalTarget::get_total_maximum() const
{
    return m_maximum * total_factor();
}

void OmDCalTarget::set_total_maximum(double total)
{
    set_maximum(total / total_factor());
}

void OmDCalTarget::set_food(bool food)
{
    OmDBObject::set_value(m_food, food, OM_CHANGELOC, true);
}

void OmDCalTarget::set_exercise(bool exercise)
{
    OmDBObject::set_value(m_exercise, exercise, OM_CHANGELOC, true);
}

// The code is a pair of bits, matching the ids in get_food_combo: 1 for food, 2 for exercise, 3
// for both and 0 for a measurement.
void OmDCalTarget::set_combined_food(int code)
{
    if (code == get_combined_food()) {
        return;
    }
    mark();
    m_exercise = code > 1;
    m_food = code % 2 != 0;
}

void OmDCalTarget::set_related(int id)
{
    OmDBObject::set_value(m_related, id, OM_CHANGELOC, true);
}

void OmDCalTarget::set_category(const std::vector<std::string>& category)
{
    OmDBObject::set_value(m_category, category, OM_CHANGELOC, true);
}

void OmDCalTarget::set_exclude(bool exclude)
{
    OmDBObject::set_value(m_exclude, exclude, OM_CHANGELOC, true);
}

// quiet changes the period without marking the object as changed.
void OmDCalTarget::set_period(int period, bool quiet)
{
    if (quiet) {
        m_period = period;
        return;
    }
    OmDBObject::set_value(m_period, period, OM_CHANGELOC, true);
}

// Not const: the first call on a target without an order adopts its id as the order and marks the
// target as changed.
int OmDCalTarget::get_order()
{
    if (m_order < 0) {
        m_order = get_id();
        mark();
    }
    return m_order;
}

void OmDCalTarget::set_order(int order)
{
    OmDBObject::set_value(m_order, order, OM_CHANGELOC, true);
}

void OmDCalTarget::set_showhome(bool show)
{
    OmDBObject::set_value(m_showHome, show, OM_CHANGELOC, true);
}

void OmDCalTarget::set_showgraph(bool show)
{
    OmDBObject::set_value(m_showGraph, show, OM_CHANGELOC, true);
}

void OmDCalTarget::set_dismiss(const OmDate& date)
{
    OmDBObject::set_value(m_dismiss, date, OM_CHANGELOC, true);
}

// Gives 1 when a belongs after b and 0 otherwise, equal orders included. It reads m_order
// directly, so a target still at -1 sorts ahead of those that have an order.
int OmDCalTarget::compare_order(const OmDCalTarget& a, const OmDCalTarget& b)
{
    return a.m_order > b.m_order ? 1 : 0;
}

OmIdString OmDCalTarget::get_food_combo()
{
    OmIdString table;
    table.add(OmId(0, -1, -1), "Measurement (such as Weight and Height)");
    table.add(OmId(2, -1, -1), "Applies to exercise only.");
    table.add(OmId(1, -1, -1), "Applies to food only.");
    table.add(OmId(3, -1, -1), "Applies to both food and exercise.");
    return table;
}

// Codes 10 and 20 set a limit per day that is evened out over the longer period; 100 and 200 set a
// limit for the period as a whole. 30 and 300 are their yearly counterparts in the methods below.
OmIdString OmDCalTarget::get_periods()
{
    OmIdString table;
    table.add(OmId(0, -1, -1), "Daily");
    table.add(OmId(10, -1, -1), "Daily balanced Weekly");
    table.add(OmId(20, -1, -1), "Daily balanced Monthly");
    table.add(OmId(100, -1, -1), "Weekly");
    table.add(OmId(200, -1, -1), "Monthly");
    return table;
}

std::string OmDCalTarget::period_name() const
{
    switch (m_period) {
    case 10:
        return "per day/wk";
    case 20:
        return "per day/mo";
    case 30:
        return "per day/yr";
    case 100:
        return "per week";
    case 200:
        return "per month";
    case 300:
        return "per year";
    default:
        return std::string();
    }
}

// The stretch that counts towards the running total: from the start of the period to the end of
// the given day, so three days on the third day of a week. Balanced codes such as 10 fall to the
// default, since their total is that of the day alone.
OmDateSlot OmDCalTarget::period_total_slot(const OmDate& date) const
{
    OmDate start;
    switch (m_period) {
    case 100:
        start = OmDateUtils::start_week(date);
        break;
    case 200:
        start = OmDateUtils::start_month(date);
        break;
    case 300:
        start = OmDateUtils::start_year(date);
        break;
    default:
        start = OmDateUtils::start_day(date);
        break;
    }
    return OmDateSlot(start, OmDateUtils::end_day(date));
}

// Here a balanced code and its whole-period counterpart share a slot, because the evening out
// needs all days of the period, those after the date included.
OmDateSlot OmDCalTarget::period_balanced_slot(const OmDate& date) const
{
    switch (m_period) {
    case 10:
    case 100:
        return OmDateUtils::week_slot(date);
    case 20:
    case 200:
        return OmDateUtils::month_slot(date);
    case 30:
    case 300:
        return OmDateUtils::year_slot(date);
    default:
        return OmDateUtils::day_slot(date);
    }
}

// Unlike period_total_slot this runs to the end of the period, and unlike period_balanced_slot it
// treats 10, 20 and 30 as single days.
OmDateSlot OmDCalTarget::period_whole_slot(const OmDate& date) const
{
    switch (m_period) {
    case 100:
        return OmDateUtils::week_slot(date);
    case 200:
        return OmDateUtils::month_slot(date);
    case 300:
        return OmDateUtils::year_slot(date);
    default:
        return OmDateUtils::day_slot(date);
    }
}

bool OmDCalTarget::is_extended_period() const
{
    return m_period == 100 || m_period == 200 || m_period == 300;
}

double OmDCalTarget::total_factor() const
{
    // The month and year of the present moment, not of a date being viewed.
    switch (m_period) {
    case 10:
    case 100:
        return 7.0;
    case 20:
    case 200: {
        const OmDateDetails now(OmDateUtils::now(), OmDate::C_OriginalTime);
        return OmDateUtils::days_in_month(now.m_month, now.m_year);
    }
    case 30:
    case 300: {
        const OmDateDetails now(OmDateUtils::now(), OmDate::C_OriginalTime);
        return OmDateUtils::days_in_year(now.m_year);
    }
    default:
        return 1.0;
    }
}

bool OmDCalTarget::in_category_list(const std::string& category) const
{
    return std::find(m_category.begin(), m_category.end(), category) != m_category.end();
}

// With both flags off the question is whether the target is a measurement. Otherwise each flag
// asked for must be set on the target. An empty list means every category, or none when m_exclude
// is set. A list holding A admits only A, and with m_exclude set it admits everything but A; an
// empty category argument skips that list test.
bool OmDCalTarget::is_relevant(bool food, bool exercise, const std::string& category) const
{
    if (!food && !exercise) {
        return !m_food && !m_exercise;
    }
    if ((food && !m_food) || (exercise && !m_exercise)) {
        return false;
    }
    if (m_exclude && m_category.empty()) {
        return false;
    }
    if (category.empty() || m_category.empty()) {
        return true;
    }
    return in_category_list(category) != m_exclude;
}

// Does nothing when the category already counts, which covers measurement targets too, as
// is_relevant answers true for them here.
void OmDCalTarget::include_category(const std::string& category)
{
    if (is_relevant(m_food, m_exercise, category)) {
        return;
    }
    // Nothing counted so far, so the target turns into one that includes this category alone.
    if (m_exclude && m_category.empty()) {
        m_exclude = false;
        m_category = {category};
    } else if (m_exclude) {
        // Backwards, so that an erase does not shift entries still to be looked at; repeats go as
        // well.
        for (int i = static_cast<int>(m_category.size()) - 1; i >= 0; --i) {
            if (m_category[static_cast<std::size_t>(i)] == category) {
                m_category.erase(m_category.begin() + i);
            }
        }
        // An empty list with m_exclude still set would shut out everything, the opposite of what
        // was asked.
        if (m_category.empty()) {
            m_exclude = false;
        }
    } else {
        m_category.push_back(category);
    }
}

void OmDCalTarget::exclude_category(const std::string& category)
{
    if (!is_relevant(m_food, m_exercise, category)) {
        return;
    }
    if (m_exclude) {
        if (!m_category.empty()) {
            m_category.push_back(category);
        }
    } else if (m_category.empty()) {
        // Everything counted so far, so the target turns into one that excludes this category
        // alone.
        m_exclude = true;
        m_category = {category};
    } else if (m_category.size() == 1) {
        // The last included category is going. Just erasing it would leave an empty including
        // list, which admits everything, so the flag is set to make the empty list mean none.
        m_exclude = true;
        m_category.clear();
    } else {
        for (int i = static_cast<int>(m_category.size()) - 1; i >= 0; --i) {
            if (m_category[static_cast<std::size_t>(i)] == category) {
                m_category.erase(m_category.begin() + i);
            }
        }
    }
}

// A target without a list is not daily, although it admits that category. With a list, an
// including one must name the category, and an excluding one must not.
bool OmDCalTarget::is_daily() const
{
    return !m_category.empty() && in_category_list(OmDInput::C_DailyInput) != m_exclude;
}

// Same rule as is_daily, so a target that excludes some other category answers true to both.
bool OmDCalTarget::is_day() const
{
    return !m_category.empty() && in_category_list(OmDInput::C_DayInput) != m_exclude;
}
