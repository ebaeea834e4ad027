/*
 * Sets up, copies, compares, dumps and saves the calorie block. The constructor runs set_defaults,
 * which empties the value table and has setup_values fill it again from C_ValueKinds. Assignment
 * and comparison work on the user's settings, while serialise passes its fields through binders
 * made on the members themselves. The five containers get their tags in the constructor and are
 * not touched by the other methods here. Nothing ties the member lists together, so a new member
 * has to be added by hand to each method that should handle it.
 */
#include "omcaldata.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmCalData::OmCalData()
    : m_targets(ZaZorad::C_TargetTag), m_meals(ZaZorad::C_MealTag), m_inputs(ZaZorad::C_InputTag),
      m_records(ZaZorad::C_RecordTag), m_measurements(ZaZorad::C_MeasurementTag)
{
    set_defaults(true);
}

// Goes through the default constructor first, so the copy has five empty containers with their
// tags, m_setUp false and m_targetGoals true, whatever the source holds. The value table made
// there is then replaced by the assignment.
OmCalData::OmCalData(const OmCalData& other) : OmCalData()
{
    *this = other;
}

OmCalData::~OmCalData() = default;

const std::string OmCalData::C_AutoExercise = "Calculated";

OmCalData& OmCalData::operator=(const OmCalData& other)
{
    // The containers, achievements, set-up flag and goal display stay: they
    // belong to this ririz, not to the settings being copied.
    if (this == &other) {
        return *this;
    }
    m_metric = other.m_metric;
    m_name = other.m_name;
    m_male = other.m_male;
    m_birthDate = other.m_birthDate;
    m_pregnantDue = other.m_pregnantDue;
    m_activity = other.m_activity;
    m_bmrMethod = other.m_bmrMethod;
    m_tracker = other.m_tracker;
    m_goal = other.m_goal;
    m_fast = other.m_fast;
    m_value = other.m_value;
    m_dailyMeal = other.m_dailyMeal;
    m_dailyInput = other.m_dailyInput;
    m_dayMeal = other.m_dayMeal;
    m_dayInput = other.m_dayInput;
    m_zeroFood = other.m_zeroFood;
    m_homeDays = other.m_homeDays;
    m_mainHome = other.m_mainHome;
    m_day = other.m_day;
    m_suggestCount = other.m_suggestCount;
    m_external = other.m_external;
    return *this;
}

// Value kinds are compared by position, so two tables with the same kinds in a different order are
// unequal. The containers, achievements, m_setUp and m_targetGoals play no part, just as
// assignment leaves them alone.
bool OmCalData::operator==(const OmCalData& other) const
{
    if (m_value.size() != other.m_value.size()) {
        return false;
    }
    for (int i = 0; i < m_value.size(); ++i) {
        const OmDCalValue* a = m_value[i];
        const OmDCalValue* b = other.m_value[i];
        // Two null slots match and a null never matches a value; the null test comes first, so
        // neither pointer is followed unless both are set.
        if ((a == nullptr) != (b == nullptr) || (a != nullptr && !(*a == *b))) {
            return false;
        }
    }
    return m_metric == other.m_metric && m_name == other.m_name && m_male == other.m_male &&
           m_birthDate == other.m_birthDate && m_pregnantDue == other.m_pregnantDue &&
           m_activity == other.m_activity && m_bmrMethod == other.m_bmrMethod &&
           m_tracker == other.m_tracker && m_goal == other.m_goal && m_fast == other.m_fast &&
           m_dailyMeal == other.m_dailyMeal && m_dailyInput == other.m_dailyInput &&
           m_dayMeal == other.m_dayMeal && m_dayInput == other.m_dayInput &&
           m_zeroFood == other.m_zeroFood && m_homeDays == other.m_homeDays &&
           m_mainHome == other.m_mainHome && m_suggestCount == other.m_suggestCount &&
           m_external == other.m_external;
}

// The argument has no effect: each call is a full reset of the settings and achievements. The
// records in the containers stay.
void OmCalData::set_defaults(bool)
{
    // Needed because setup_values only appends: without it, a second reset would leave 92 kinds
    // instead of 46.
    m_value.clear();
    m_metric = true;
    m_name.clear();
    m_male = true;
    m_birthDate = OmDateUtils::blank_date();
    m_pregnantDue = OmDateUtils::blank_date();
    m_activity = 0;
    m_bmrMethod = 0;
    m_tracker.set_defaults(true);
    m_goal.set_defaults(true);
    m_fast.set_defaults(true);
    m_achievements.clear();
    m_setUp = false;
    m_dailyMeal = m_dailyInput = m_dayMeal = m_dayInput = m_zeroFood = -1;
    m_homeDays = 7;
    m_mainHome = -1;
    m_targetGoals = true;
    m_suggestCount = 1;
    m_day.set_defaults(true);
    m_external.clear();
    // Comes after m_metric is set, since that flag picks the units, so a reset table has the
    // metric ones.
    setup_values(m_metric);
}

std::ostream& OmCalData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalData", os, indent);
    d.add("m_metric", m_metric);
    // The name, birth date and due date are left out: dumps can reach error
    // reports that the user may send on.
    for (int i = 0; i < m_value.size(); ++i) {
        // Null slots are skipped, but i still counts them, so the number passed on is the real
        // position in the table.
        if (m_value[i] != nullptr) {
            d.add("m_value", m_value[i]->get_name(), i);
        }
    }
    d.add("m_activity", m_activity);
    d.add("m_bmrMethod", m_bmrMethod);
    d.write_heading("m_tracker");
    // Nested objects write to the same stream one level deeper, under the heading just written.
    m_tracker.dump(os, indent + 1);
    d.write_heading("m_goal");
    m_goal.dump(os, indent + 1);
    d.write_heading("m_fast");
    m_fast.dump(os, indent + 1);
    d.add("m_setUp", m_setUp);
    d.add("m_dailyMeal", m_dailyMeal);
    d.add("m_dailyInput", m_dailyInput);
    d.add("m_dayMeal", m_dayMeal);
    d.add("m_dayInput", m_dayInput);
    d.add("m_zeroFood", m_zeroFood);
    d.add("m_homeDays", m_homeDays);
    d.add("m_mainHome", m_mainHome);
    d.write_heading("m_day");
    m_day.dump(os, indent + 1);
    d.add("m_suggestCount", m_suggestCount);
    d.add("m_external", m_external);
    return os;
}

// Calls the virtual dump, so a derived class prints its own form through this operator too.
std::ostream& operator<<(std::ostream& os, const OmCalData& data)
{
    return data.dump(os, 0);
}

// One list of fields serves both directions, with in for loading and out for saving, so the two
// cannot drift apart. The quoted names are what the stored data is found by: renaming one would
// make existing records look as if they lacked the field, and the member would keep its old value.
// m_value, m_day and m_external do not pass through here.
int OmCalData::serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                         const std::string& tag, int version)
{
    // No binder has a default: every field is written on every save, and a
    // field that is absent keeps the member as it was.
    OmSrlValue<bool> metric(m_metric);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "metric", metric));
    OM_PROPAGATE(ririz.serialise_string(in, out, tag, "name", m_name, false));
    OmSrlValue<bool> male(m_male);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "male", male));
    OmSrlValue<OmDate> birth(m_birthDate);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "birthDate", birth));
    OmSrlValue<OmDate> due(m_pregnantDue);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "pregnantDue", due));
    OmSrlValue<int> activity(m_activity);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "activity", activity));
    OmSrlValue<int> bmr(m_bmrMethod);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "bmrMethod", bmr));
    // The nested objects are given the record's version as well, so that they can read their own
    // fields by it.
    OmSrlObject<OmDTracker> tracker(m_tracker, version);
    OM_PROPAGATE(ririz.serialise_object(in, out, tag, "Tracker", tracker));
    OmSrlObject<OmDWeightGoal> goal(m_goal, version);
    OM_PROPAGATE(ririz.serialise_object(in, out, tag, "Goal", goal));
    OmSrlObject<OmDCalFast> fast(m_fast, version);
    OM_PROPAGATE(ririz.serialise_object(in, out, tag, "Fast", fast));
    OmSrlObjectArray<OmDCalAchievement> achievements(m_achievements, version);
    OM_PROPAGATE(ririz.serialise_object(in, out, tag, "Achievement", achievements));
    OmSrlValue<bool> setup(m_setUp);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "setUp", setup));
    // Pairs a stored name with the address of its member, so another whole-number field needs just
    // one more row. Inside the loop, tag is still the record's tag and field.tag the field's name.
    struct IntField {
        const char* tag;
        int* member;
    };
    const IntField ints[] = {{"dailyMeal", &m_dailyMeal}, {"dailyInput", &m_dailyInput},
                             {"dayMeal", &m_dayMeal},     {"dayInput", &m_dayInput},
                             {"zeroFood", &m_zeroFood},   {"homeDays", &m_homeDays},
                             {"mainHome", &m_mainHome}};
    for (const IntField& field : ints) {
        // The binder is made on the member itself, not on a copy, so a loaded number lands in this
        // object.
        OmSrlValue<int> binder(*field.member);
        OM_PROPAGATE(ririz.serialise_value(in, out, tag, field.tag, binder));
    }
    OmSrlValue<bool> goals(m_targetGoals);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "targetGoals", goals));
    OmSrlValue<int> suggest(m_suggestCount);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "suggestCount", suggest));
    return OmErrC_ok;
}

namespace
{

// One row of the value table. The unit field is passed on unchanged; metric and other are
// alternatives, of which setup_values uses one. Weight has 103 and 104, so the flag matters there,
// while Total Fat has 100 in both.
struct ValueKind {
    int id;
    const char* name;
    int unit;
    int metric;
    int other;
};

// Rows are not in id order and the ids have gaps, so a position is not an id: Alcohol has id 12
// but stands at index 27. Look kinds up by id, and give a new row an id not yet used. Moving rows
// changes the order that operator== compares by.
const ValueKind C_ValueKinds[] = {
    {0, "Energy", 0, 1, 0},
    {145, "Energy (Food)", 0, 1, 0},
    {150, "Energy (Exercise)", 0, 1, 0},
    {151, "Energy (Active)", 0, 1, 0},
    {152, "Energy (Measured)", 0, 1, 0},
    {1, "Total Fat", 1, 100, 100},
    {2, "Saturated Fat", 1, 100, 100},
    {3, "Trans Fat", 1, 100, 100},
    {4, "Cholesterol", 1, 101, 101},
    {5, "Carbohydrate", 1, 100, 100},
    {6, "Sugar", 1, 100, 100},
    {7, "Fibre", 1, 100, 100},
    {8, "Protein", 1, 100, 100},
    {9, "Sodium", 1, 101, 101},
    {10, "Calcium", 1, 101, 101},
    {11, "Potassium", 1, 101, 101},
    {14, "Iron", 1, 101, 101},
    {15, "Magnesium", 1, 101, 101},
    {16, "Phosphorus", 1, 101, 101},
    {17, "Zinc", 1, 101, 101},
    {18, "Folate", 1, 102, 102},
    {19, "Vitamin A", 1, 102, 102},
    {20, "Vitamin B1", 1, 101, 101},
    {21, "Vitamin B2", 1, 101, 101},
    {22, "Vitamin B3", 1, 101, 101},
    {23, "Vitamin C", 1, 101, 101},
    {24, "Vitamin E", 1, 101, 101},
    {12, "Alcohol", 1, 100, 100},
    {13, "Caffeine", 1, 100, 100},
    {100, "Weight", 1, 103, 104},
    {101, "Height", 3, 301, 311},
    {108, "Waist", 3, 301, 311},
    {110, "Distance", 3, 303, 312},
    {120, "Speed", 5, 501, 502},
    {102, "Body Fat %", 7, 700, 700},
    {103, "Blood Pressure Sys", 8, 802, 802},
    {104, "Blood Pressure Dia", 8, 802, 802},
    {105, "VO2 Max", 2, 202, 202},
    {107, "Blood O2", 7, 700, 700},
    {160, "Sleep", 4, 404, 404},
    {170, "Rest HR", 6, 600, 600},
    {180, "Steps", 6, 600, 600},
    {190, "Floors", 6, 600, 600},
    {200, "Active Time", 4, 404, 404},
    {130, "Time", 4, 400, 400},
    {140, "Count", 6, 600, 600},
};

} // namespace

// Does not clear first, so the caller must empty m_value or the kinds will be there twice. With
// metric true, Height gets 301, otherwise 311.
void OmCalData::setup_values(bool metric)
{
    for (const ValueKind& kind : C_ValueKinds) {
        // Each new object is handed straight to m_value, and no other pointer to it is kept here.
        m_value +=
            new OmDCalValue(kind.id, kind.name, kind.unit, metric ? kind.metric : kind.other);
    }
}
