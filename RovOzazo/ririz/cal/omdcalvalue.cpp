/*
 * Copies, compares, resets and prints the four fields of a value kind, and holds the energy-use
 * and body-mass-index formulas. The formulas read no object state, so they work without a value at
 * hand. The recommended limits are built on them: the energy limits start from get_bmr over a full
 * day, and the weight limits multiply the get_bmi range by the height squared.
 */
#include "omdcalvalue.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"

#include <algorithm>
#include <cstddef>
#include <ostream>

const double OmDCalValue::C_CalMin = OmUnits::from_unit(500.0, 0);
const double OmDCalValue::C_CalRange = OmUnits::from_unit(500.0, 0);

OmDCalValue::OmDCalValue(int id, const std::string& name, int unit, int defaultUnit)
{
    set_defaults(false);
    m_id = id;
    m_name = name;
    m_unit = unit;
    m_defaultUnit = defaultUnit;
}

// The base part is copied here because the assignment below carries over only the four members.
OmDCalValue::OmDCalValue(const OmDCalValue& other) : OmUnits(other)
{
    set_defaults(false);
    *this = other;
}

OmDCalValue& OmDCalValue::operator=(const OmDCalValue& other)
{
    if (this != &other) {
        m_id = other.m_id;
        m_name = other.m_name;
        m_unit = other.m_unit;
        m_defaultUnit = other.m_defaultUnit;
    }
    return *this;
}

bool OmDCalValue::operator==(const OmDCalValue& other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_unit == other.m_unit &&
           m_defaultUnit == other.m_defaultUnit;
}

// The argument has no effect: every call resets all four fields.
void OmDCalValue::set_defaults(bool)
{
    m_id = -1;
    m_name.clear();
    m_unit = -1;
    m_defaultUnit = -1;
}

std::ostream& OmDCalValue::dump(std::ostream& os, int indent) const
{
    OmDump d("Value", os, indent);
    d.add("m_id", m_id);
    d.add("m_name", m_name);
    d.add("m_unit", m_unit);
    d.add("m_defaultUnit", m_defaultUnit);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDCalValue& value)
{
    return value.dump(os, 0);
}

bool OmDCalValue::is_derived(int id)
{
    return id == 0;
}

bool OmDCalValue::should_average(int id)
{
    return id == 120;
}

double OmDCalValue::get_bmr(bool male, double height, double weight, double age, double bodyFat,
                            int activity, int pregnancy, int seconds, int method)
{
    // Stays 1.0 for activity 0 or an unlisted code, which gives the plain resting rate.
    double factor = 1.0;
    switch (activity) {
    case 1:
        factor = 1.2;
        break;
    case 2:
        factor = 1.375;
        break;
    case 3:
        factor = 1.55;
        break;
    case 4:
        factor = 1.725;
        break;
    default:
        break;
    }
    // The formulas take kilograms and centimetres, while the arguments come in grams and metres.
    const double w = to_unit(weight, 103);
    const double h = to_unit(height, 301);
    const double a = age;
    double daily = 0.0;
    switch (method) {
    case 3:
        // A man of 80 kg, 180 cm and 30 years gives 800 + 1125 - 150 + 5 = 1780 kcal, times 1.2
        // for activity 1 is 2136.
        daily = (10.0 * w + 6.25 * h - 5.0 * a + (male ? 5.0 : -161.0)) * factor;
        break;
    case 4:
        // Works on lean mass, so sex, height and age play no part: 80 kg at 20 percent fat is 64
        // kg lean.
        daily = (21.6 * w * (1.0 - bodyFat / 100.0) + 370.0) * factor;
        break;
    case 2:
        daily = male ? (88.362 + 13.397 * w + 4.799 * h - 5.677 * a) * factor
                     : (447.593 + 9.247 * w + 3.098 * h - 4.33 * a) * factor;
        break;
    default:
        daily = male ? (66.473 + 13.7516 * w + 5.0033 * h - 6.755 * a) * factor
                     : (655.0955 + 9.5634 * w + 1.8496 * h - 4.6756 * a) * factor;
        break;
    }
    // Must come before the additions below, which are already in kJ and are not scaled by the
    // activity factor.
    daily = from_unit(daily, 0);
    if (!male) {
        if (pregnancy == 2) {
            daily += 1400.0;
        } else if (pregnancy == 3) {
            daily += 1900.0;
        } else if (pregnancy == 4) {
            daily += 2000.0;
        }
    }
    // A daily rate over a span of seconds.
    return daily * seconds / OmDate::C_DaySecs;
}

namespace
{

// The bounds hold for ages strictly greater than above, up to and including the next older row's
// above.
struct BmiRow {
    double above;
    double boyMin, boyMax, girlMin, girlMax;
};

// Must stay sorted from oldest to youngest, as get_bmi takes the first row that the age exceeds.
const BmiRow C_BmiRows[] = {
    {19, 19, 27, 17.9, 26.3},     {18, 18.7, 26.5, 17.8, 26},   {17, 18.2, 25.5, 17.5, 25.7},
    {16, 17.7, 25, 17.1, 25.2},   {15, 17.2, 24.2, 16.8, 24.8}, {14, 16.5, 23.3, 16.3, 24},
    {13, 16, 22.7, 15.8, 23.3},   {12, 15.5, 21.7, 15.2, 22.6}, {11, 15, 21, 14.8, 21.7},
    {10, 14.7, 20.2, 14.4, 20.9}, {9, 14.2, 19.3, 14, 20},      {8, 14, 18.7, 13.7, 19.2},
    {7, 13.8, 18, 13.2, 18.3},    {6, 13.7, 17.3, 13.1, 17.5},  {5, 13.8, 17, 13.2, 17},
    {4, 13.9, 16.8, 13.4, 16.8},  {3, 14, 17, 13.6, 16.8},      {2, 14.1, 17.3, 14, 17.3},
};

} // namespace

void get_bmi(double& minimum, double& maximum, double age, bool male)
{
    minimum = 18.5;
    maximum = 25.0;
    if (age >= 20.0) {
        return;
    }
    // Age 10.5 passes over the rows down to 11 and stops at 10, giving a boy 14.7 to 20.2.
    for (const BmiRow& row : C_BmiRows) {
        if (age > row.above) {
            minimum = male ? row.boyMin : row.girlMin;
            maximum = male ? row.boyMax : row.girlMax;
            return;
        }
    }
}
