#include "omcaldata.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmCalData::OmCalData()
    : m_targets(ZaZorad::C_TargetTag), m_meals(ZaZorad::C_MealTag), m_inputs(ZaZorad::C_InputTag),
      m_records(ZaZorad::C_RecordTag), m_measurements(ZaZorad::C_MeasurementTag)
{
    set_defaults(true);
}

OmCalData::OmCalData(const OmCalData& other) : OmCalData()
{
    *this = other;
}

OmCalData::~OmCalData() = default;

OmCalData& OmCalData::operator=(const OmCalData& other)
{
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
    m_value = other.m_value;
    m_external = other.m_external;
    return *this;
}

bool OmCalData::operator==(const OmCalData& other) const
{
    return m_metric == other.m_metric && m_name == other.m_name && m_male == other.m_male &&
           m_birthDate == other.m_birthDate && m_pregnantDue == other.m_pregnantDue &&
           m_activity == other.m_activity && m_bmrMethod == other.m_bmrMethod &&
           m_tracker == other.m_tracker && m_goal == other.m_goal && m_value == other.m_value &&
           m_external == other.m_external;
}

void OmCalData::set_defaults(bool)
{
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
    m_external.clear();
    setup_values(m_metric);
}

std::ostream& OmCalData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalData", os, indent);
    d.add("m_metric", m_metric);
    // Personal details are left out of dumps, which can reach error reports.
    for (int i = 0; i < m_value.size(); ++i) {
        d.add("m_value", m_value[i]->get_name(), i);
    }
    d.add("m_activity", m_activity);
    d.add("m_bmrMethod", m_bmrMethod);
    d.write_heading("m_tracker");
    m_tracker.dump(os, indent + 1);
    d.write_heading("m_goal");
    m_goal.dump(os, indent + 1);
    d.add("m_external", m_external);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmCalData& data)
{
    return data.dump(os, 0);
}

int OmCalData::serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
{
    return OmErrC_ok;
}

namespace
{

struct ValueKind {
    int id;
    const char* name;
    int unit;
    int metric;
    int other;
};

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

void OmCalData::setup_values(bool metric)
{
    for (const ValueKind& kind : C_ValueKinds) {
        m_value +=
            new OmDCalValue(kind.id, kind.name, kind.unit, metric ? kind.metric : kind.other);
    }
}
