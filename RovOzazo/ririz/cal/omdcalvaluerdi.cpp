// The recommended daily minimum and maximum of every value kind.
#include "omdcalvalue.h"

#include "LibDate/date/omdate.h"

#include <algorithm>

namespace
{

// Groups of the nutrient table: men, women neither pregnant nor
// breastfeeding, pregnant women, breastfeeding women.
enum : int { G_Men = 1, G_Women = 2, G_Pregnant = 4, G_Feeding = 8, G_All = 15 };

// Upper ends of the age brackets in years, each inclusive. The position of a bound is also the
// index into a row's ten values, so the two must change together.
const double C_AgeBounds[10] = {0.5, 1, 3, 8, 13, 18, 30, 50, 70, 200};
const double N = -1.0; // no value in this bracket

// One limit of one kind for one or more groups. For a given id and bound, the rows' group masks do
// not overlap and together cover all four groups; keep it so, because the lookup stops at the
// first match and a second row for the same group would never be read.
struct NutrientRow {
    int id;
    // Tells whether the row is an upper limit; minimum and maximum of the same kind are separate
    // rows, and a kind may have only one of them.
    bool maximum;
    // Unit of the ten values; the lookup converts them to base units.
    int unit;
    // Bit mask of the G_ groups the row applies to.
    int groups;
    double values[10];
};

// clang-format off
const NutrientRow C_Nutrients[] = {
    {7, false, 100, G_Men,                   {0, 0, 14, 18, 24, 28, 30, 30, 30, 30}},
    {7, false, 100, G_Women,                 {0, 0, 14, 18, 20, 22, 25, 25, 25, 25}},
    {7, false, 100, G_Pregnant,              {0, 0, 14, 18, 20, 25, 28, 28, 25, 25}},
    {7, false, 100, G_Feeding,               {0, 0, 14, 18, 20, 27, 30, 30, 25, 25}},
    {8, false, 100, G_Men,                   {10, 14, 12, 16, 31, 49, 52, 52, 52, 65}},
    {8, false, 100, G_Women,                 {10, 14, 12, 16, 24, 35, 37, 37, 37, 46}},
    {8, false, 100, G_Pregnant,              {10, 14, 12, 16, 24, 47, 49, 49, 37, 46}},
    {8, false, 100, G_Feeding,               {10, 14, 12, 16, 24, 51, 54, 54, 37, 46}},
    {9, false, 101, G_All,                   {120, 170, 400, 600, 800, 920, 920, 920, 920, 920}},
    {9, true, 101, G_All,                    {N, N, 1000, 1400, 2000, 2300, 2300, 2300, 2300, 2300}},
    {10, false, 101, G_Men,                  {210, 270, 360, 520, 800, 1050, 840, 840, 840, 1100}},
    {10, false, 101, G_Women | G_Pregnant | G_Feeding,
                                             {210, 270, 360, 520, 800, 1050, 840, 840, 1100, 1100}},
    {10, true, 101, G_All,                   {N, N, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500}},
    {11, false, 101, G_Men,                  {400, 700, 2000, 2300, 3000, 3600, 3800, 3800, 3800, 3800}},
    {11, false, 101, G_Women,                {400, 700, 2000, 2300, 2500, 2600, 2800, 2800, 2800, 2800}},
    {11, false, 101, G_Pregnant,             {400, 700, 2000, 2300, 2500, 2800, 2800, 2800, 2800, 2800}},
    {11, false, 101, G_Feeding,              {400, 700, 2000, 2300, 2500, 3200, 3200, 3200, 2800, 2800}},
    {14, false, 101, G_Men,                  {0.2, 7, 4, 4, 6, 8, 6, 6, 6, 6}},
    {14, false, 101, G_Women,                {0.2, 7, 4, 4, 6, 8, 8, 8, 5, 5}},
    {14, false, 101, G_Pregnant,             {0.2, 7, 4, 4, 6, 23, 22, 22, 5, 5}},
    {14, false, 101, G_Feeding,              {0.2, 7, 4, 4, 6, 7, 6.5, 6.5, 5, 5}},
    {14, true, 101, G_All,                   {20, 20, 20, 40, 40, 45, 45, 45, 45, 45}},
    {15, false, 101, G_Men,                  {30, 75, 65, 110, 200, 340, 330, 350, 350, 350}},
    {15, false, 101, G_Women | G_Feeding,    {30, 75, 65, 110, 200, 300, 255, 265, 265, 265}},
    {15, false, 101, G_Pregnant,             {30, 75, 65, 110, 200, 335, 290, 300, 265, 265}},
    {15, true, 101, G_Men,                   {N, N, 145, 240, 590, 760, 750, 770, 770, 770}},
    {15, true, 101, G_Women | G_Feeding,     {N, N, 145, 240, 590, 710, 660, 670, 670, 670}},
    {15, true, 101, G_Pregnant,              {N, N, 145, 240, 590, 750, 700, 710, 670, 670}},
    {16, false, 101, G_All,                  {100, 275, 380, 405, 1055, 1055, 580, 580, 580, 580}},
    {16, true, 101, G_Men | G_Women | G_Feeding,
                                             {N, N, 3000, 3000, 4000, 4000, 4000, 4000, 4000, 3000}},
    {16, true, 101, G_Pregnant,              {N, N, 3000, 3000, 4000, 3500, 3500, 3500, 4000, 3000}},
    {17, false, 101, G_Men,                  {2, 2.5, 2.5, 3, 5, 11, 12, 12, 12, 12}},
    {17, false, 101, G_Women,                {2, 2.5, 2.5, 3, 5, 6, 6.5, 6.5, 6.5, 6.5}},
    {17, false, 101, G_Pregnant,             {2, 2.5, 2.5, 3, 5, 8.5, 9, 9, 6.5, 6.5}},
    {17, false, 101, G_Feeding,              {2, 2.5, 2.5, 3, 5, 9, 10, 10, 6.5, 6.5}},
    {17, true, 101, G_All,                   {4, 5, 7, 12, 25, 35, 40, 40, 40, 40}},
    {18, false, 102, G_Men | G_Women,        {65, 80, 120, 160, 250, 330, 320, 320, 320, 320}},
    {18, false, 102, G_Pregnant,             {65, 80, 120, 160, 250, 520, 520, 520, 320, 320}},
    {18, false, 102, G_Feeding,              {65, 80, 120, 160, 250, 450, 450, 450, 320, 320}},
    {18, true, 102, G_All,                   {N, N, 300, 400, 600, 800, 1000, 1000, 1000, 1000}},
    {19, false, 102, G_Men,                  {250, 430, 210, 275, 445, 630, 625, 625, 625, 625}},
    {19, false, 102, G_Women,                {250, 430, 210, 275, 420, 485, 500, 500, 500, 500}},
    {19, false, 102, G_Pregnant,             {250, 430, 210, 275, 420, 530, 550, 550, 500, 500}},
    {19, false, 102, G_Feeding,              {250, 430, 210, 275, 420, 780, 800, 800, 500, 500}},
    {19, true, 102, G_All,                   {600, 600, 600, 900, 1700, 2800, 3000, 3000, 3000, 3000}},
    {20, false, 101, G_Men,                  {0.2, 0.3, 0.4, 0.5, 0.7, 1, 1, 1, 1, 1}},
    {20, false, 101, G_Women,                {0.2, 0.3, 0.4, 0.5, 0.7, 0.9, 0.9, 0.9, 0.9, 0.9}},
    {20, false, 101, G_Pregnant | G_Feeding, {0.2, 0.3, 0.4, 0.5, 0.7, 1.2, 1.2, 1.2, 0.9, 0.9}},
    {21, false, 101, G_Men,                  {0.3, 0.4, 0.4, 0.5, 0.8, 1.1, 1.1, 1.1, 1.1, 1.3}},
    {21, false, 101, G_Women,                {0.3, 0.4, 0.4, 0.5, 0.8, 0.9, 0.9, 0.9, 0.9, 1.1}},
    {21, false, 101, G_Pregnant,             {0.3, 0.4, 0.4, 0.5, 0.8, 1.2, 1.2, 1.2, 0.9, 1.1}},
    {21, false, 101, G_Feeding,              {0.3, 0.4, 0.4, 0.5, 0.8, 1.3, 1.3, 1.3, 0.9, 1.1}},
    {22, false, 101, G_Men,                  {2, 4, 5, 6, 9, 12, 12, 12, 12, 12}},
    {22, false, 101, G_Women,                {2, 4, 5, 6, 9, 11, 11, 11, 11, 11}},
    {22, false, 101, G_Pregnant,             {2, 4, 5, 6, 9, 14, 14, 14, 11, 11}},
    {22, false, 101, G_Feeding,              {2, 4, 5, 6, 9, 13, 13, 13, 11, 11}},
    {22, true, 101, G_All,                   {N, N, 10, 15, 20, 30, 35, 35, 35, 35}},
    {23, false, 101, G_Men | G_Women,        {25, 30, 25, 25, 28, 28, 30, 30, 30, 30}},
    {23, false, 101, G_Pregnant,             {25, 30, 25, 25, 28, 38, 40, 40, 30, 30}},
    {23, false, 101, G_Feeding,              {25, 30, 25, 25, 28, 58, 60, 60, 30, 30}},
    {24, false, 101, G_Men,                  {4, 5, 5, 6, 9, 10, 10, 10, 10, 10}},
    {24, false, 101, G_Women | G_Pregnant,   {4, 5, 5, 6, 8, 8, 7, 7, 7, 7}},
    {24, false, 101, G_Feeding,              {4, 5, 5, 6, 8, 12, 11, 11, 7, 7}},
    {24, true, 101, G_Men | G_Women,         {N, N, 70, 100, 180, 250, 300, 300, 300, 300}},
    {24, true, 101, G_Pregnant | G_Feeding,  {N, N, 70, 100, 180, 300, 300, 300, 300, 300}},
};
// clang-format on

int group_of(bool male, int pregnancy)
{
    // Sex is tested first, so a pregnancy code is ignored for men.
    if (male) {
        return G_Men;
    }
    // Codes 1 to 3 share one group here, although get_bmr adds different energy for 2 and 3 and
    // none for 1.
    if (pregnancy >= 1 && pregnancy <= 3) {
        return G_Pregnant;
    }
    // Code 0 and codes outside 1 to 4 count as neither pregnant nor breastfeeding.
    return pregnancy == 4 ? G_Feeding : G_Women;
}

// Index of the first bracket the age falls in, or -1 above 200 years.
int bracket_of(double age)
{
    for (int i = 0; i < 10; ++i) {
        // Inclusive: exactly 8 years is index 3, anything just above it is index 4.
        if (age <= C_AgeBounds[i]) {
            return i;
        }
    }
    return -1;
}

// Looks a limit up in the nutrient table. True means that a row exists, not that there is a limit:
// id 9 has a maximum row, but at 0.8 years it yields a negative result and still returns true. On
// false, result is left untouched.
bool nutrient_limit(int id, bool maximum, double age, bool male, int pregnancy, double& result)
{
    // A woman of 35 with pregnancy 0 is in group 2 and bracket 7, so the minimum of id 7 is 25 in
    // unit 100.
    const int group = group_of(male, pregnancy);
    for (const NutrientRow& row : C_Nutrients) {
        if (row.id != id || row.maximum != maximum || (row.groups & group) == 0) {
            continue;
        }
        // The index is -1 above 200 years, so it has to be checked before it is used on the row.
        const int bracket = bracket_of(age);
        const double value = bracket < 0 ? N : row.values[bracket];
        // A bracket without a value is -1 of the kind's own unit.
        result = OmUnits::from_unit(value, row.unit);
        return true;
    }
    return false;
}

// Turns a share of the daily energy into grams. With 2000 kcal, a share of 0.35 at 9 kcal per gram
// is about 77.8 g, and 0.65 at 4 kcal per gram is 325 g. Any perGram other than 9.0 is calculated
// as 4.
double from_kcal_share(double energy, double share, double perGram)
{
    // A negative energy means that the target has no such limit, so the share has none either.
    if (energy < 0.0) {
        return -1.0;
    }
    const double e = OmUnits::to_unit(energy, 0);
    return perGram == 9.0 ? share * e / 9.0 : share * e * 0.25;
}

// The inputs that minimum_rdi and maximum_rdi pass on to the helpers. Both fill it by position, so
// the field order must match their initialiser lists; swapping two doubles such as height and
// weight would still compile.
struct Args {
    double age;
    bool male;
    int pregnancy;
    int activity;
    double height;
    double weight;
    double bodyFat;
    double energyMinimum;
    double energyMaximum;
    double rateEnergy;
    int method;
};

// Daily food energy in kJ for the wanted change of weight, worked out from the energy used in a
// day. If 2000 kcal are used, holding the weight gives 1750 to 2250, a change of -500 gives 1000
// to 1500, and a change of +500 gives 2500 to 3000.
double energy_limit(const Args& a, bool maximum)
{
    // Without a height and a weight no energy use can be worked out, so there is no limit.
    if (a.height <= 0.0 || a.weight <= 0.0) {
        return -1.0;
    }
    // A day's energy is that of 24 hours.
    const double b = OmDCalValue::get_bmr(a.male, a.height, a.weight, a.age, a.bodyFat, a.activity,
                                          a.pregnancy, OmDate::C_DaySecs, a.method);
    const double range = OmDCalValue::C_CalRange;
    double low = 0.0;
    double high = 0.0;
    // Changes within 0.1 kJ of zero count as holding the weight. When losing, the range lies below
    // the goal energy; when gaining, it lies above it.
    if (a.rateEnergy < -0.1) {
        low = b + a.rateEnergy - range;
        high = b + a.rateEnergy;
    } else if (a.rateEnergy <= 0.1) {
        low = b - range / 2.0;
        high = b + range / 2.0;
    } else {
        low = b + a.rateEnergy;
        high = b + a.rateEnergy + range;
    }
    // The floor applies to both ends, so a very low goal can make minimum and maximum meet at 500
    // kcal.
    return std::max(maximum ? high : low, OmDCalValue::C_CalMin);
}

// Exercise needed to offset a food target whose maximum exceeds the recommended one, and at least
// 500 kcal. With a recommended maximum of 2250 kcal, a food maximum of 2800 asks for 550, while
// 2500 would ask for 250 and is raised to 500. A food target without a maximum also ends at 500.
double exercise_minimum(const Args& a)
{
    return std::max(OmUnits::from_unit(500.0, 0), a.energyMaximum - energy_limit(a, true));
}

// Value kinds with one limit per sex, up to an age of 200.
double by_sex(double age, bool male, double man, double woman, int unit)
{
    // Above 200 years the result is negative, meaning no limit, as with the last bracket of the
    // nutrient table.
    return OmUnits::from_unit(age > 200.0 ? -1.0 : (male ? man : woman), unit);
}

// Finds one limit for both public functions: first the nutrient table, then a formula or constant
// chosen by id. Results are in base units, and a negative one means no limit. Callers should test
// the sign and not compare with -1, because some negatives have passed through a unit conversion.
double rdi(int id, bool maximum, const Args& a)
{
    double result = -1.0;
    // A table row takes precedence over the switch. A kind with only a minimum row, such as id 7,
    // finds nothing for its maximum and ends in the default branch.
    if (nutrient_limit(id, maximum, a.age, a.male, a.pregnancy, result)) {
        return result;
    }
    switch (id) {
    case 0:
        return energy_limit(a, maximum);
    case 145:
        // Only the maximum includes the exercise; the minimum is that of food energy alone.
        return maximum ? energy_limit(a, true) + exercise_minimum(a) : energy_limit(a, false);
    case 150:
    case 151:
        return maximum ? -1.0 : exercise_minimum(a);
    case 152:
        // The exercise minimum comes on top of a full day's energy use, which already includes the
        // activity factor.
        return maximum
                   ? -1.0
                   : exercise_minimum(a) + OmDCalValue::get_bmr(a.male, a.height, a.weight, a.age,
                                                                a.bodyFat, a.activity, a.pregnancy,
                                                                OmDate::C_DaySecs, a.method);
    case 1:
        // The maximum is a share of the target's upper energy limit and the minimum a share of its
        // lower one, so either can be absent when the target lacks that limit.
        return maximum ? from_kcal_share(a.energyMaximum, 0.35, 9.0)
                       : from_kcal_share(a.energyMinimum, 0.20, 9.0);
    case 2:
        return maximum ? from_kcal_share(a.energyMaximum, 0.10, 9.0) : -1.0;
    case 3:
        return maximum ? from_kcal_share(a.energyMaximum, 0.05, 9.0) : -1.0;
    case 5:
        return maximum ? from_kcal_share(a.energyMaximum, 0.65, 4.0)
                       : from_kcal_share(a.energyMinimum, 0.45, 4.0);
    case 6:
        return maximum ? from_kcal_share(a.energyMaximum, 0.25, 4.0) : -1.0;
    case 4:
        return maximum ? OmUnits::from_unit(300.0, 101) : -1.0;
    case 12:
        if (!maximum) {
            return -1.0;
        }
        // Zero is a real limit here, allowing none at all, unlike the negative value for no limit.
        return (a.age <= 18.0 || a.pregnancy != 0) ? 0.0 : 20.0;
    case 13:
        if (!maximum) {
            return -1.0;
        }
        return OmUnits::from_unit(a.pregnancy != 0 ? 200.0 : 500.0, 101);
    case 107:
        return maximum ? -1.0 : 90.0;
    case 170:
        return maximum ? 80.0 : 60.0;
    case 180:
        return maximum ? -1.0 : 10000.0;
    case 190:
        return maximum ? -1.0 : 10.0;
    case 200:
        return maximum ? -1.0 : 1800.0;
    case 103:
        // The sex is fixed to true, so everyone gets the first figure and the 0.0 is never used.
        // The same goes for the next kind.
        return by_sex(a.age, true, maximum ? 130.0 : 90.0, 0.0, 802);
    case 104:
        return by_sex(a.age, true, maximum ? 85.0 : 60.0, 0.0, 802);
    case 105:
        return maximum ? -1.0 : by_sex(a.age, a.male, 35.0, 27.0, 202);
    case 108:
        return maximum ? by_sex(a.age, a.male, 94.0, 80.0, 301) : -1.0;
    // The healthy weight range, found by solving the body-mass index for weight: index times
    // height in metres squared gives kilograms. An adult of 1.80 m gets 18.5 * 3.24 = 59.9 kg to
    // 25 * 3.24 = 81 kg.
    case 100: {
        if (a.age < 2.0) {
            return -1.0;
        }
        double low = 0.0;
        double high = 0.0;
        get_bmi(low, high, a.age, a.male);
        const double h = OmUnits::to_unit(a.height, 300);
        return OmUnits::from_unit((maximum ? high : low) * h * h, 103);
    }
    case 102: {
        // Needs its own check, because the row choice below would put any age over 59 in the last
        // row.
        if (a.age > 200.0) {
            return OmUnits::from_unit(-1.0, 700);
        }
        // Man minimum, man maximum, woman minimum, woman maximum.
        static const double C_Fat[3][4] = {{8, 19, 21, 32}, {11, 21, 23, 33}, {13, 24, 24, 35}};
        // A woman of 45 uses row 1 and columns 2 and 3, giving 23 to 33.
        const int row = a.age <= 39.0 ? 0 : (a.age <= 59.0 ? 1 : 2);
        return C_Fat[row][(a.male ? 0 : 2) + (maximum ? 1 : 0)];
    }
    case 160: {
        // Inclusive upper ages in years, matched by index with the two arrays below, which hold
        // hours.
        static const double C_Bounds[8] = {0.25, 1, 2, 5, 13, 17, 64, 200};
        static const double C_Min[8] = {14, 12, 11, 10, 9, 8, 7, 7};
        static const double C_Max[8] = {17, 15, 14, 13, 11, 10, 9, 8};
        for (int i = 0; i < 8; ++i) {
            if (a.age <= C_Bounds[i]) {
                // Hours become seconds: age 10 falls under the bound of 13, giving 9 to 11 hours,
                // or 32400 to 39600.
                return (maximum ? C_Max[i] : C_Min[i]) * 3600.0;
            }
        }
        return -1.0;
    }
    default:
        return -1.0;
    }
}

} // namespace

// The two unnamed parameters are the weight limits of the declaration; they do not influence the
// result.
double OmDCalValue::minimum_rdi(int id, double age, bool male, int pregnancy, int activity,
                                double height, double weight, double, double, double bodyFat,
                                double energyMinimum, double energyMaximum, double rateEnergy,
                                int method)
{
    const Args a{age,     male,          pregnancy,     activity,   height, weight,
                 bodyFat, energyMinimum, energyMaximum, rateEnergy, method};
    return rdi(id, false, a);
}

// Differs from minimum_rdi only in the flag passed to rdi, so a change to the arguments has to be
// made in both.
double OmDCalValue::maximum_rdi(int id, double age, bool male, int pregnancy, int activity,
                                double height, double weight, double, double, double bodyFat,
                                double energyMinimum, double energyMaximum, double rateEnergy,
                                int method)
{
    const Args a{age,     male,          pregnancy,     activity,   height, weight,
                 bodyFat, energyMinimum, energyMaximum, rateEnergy, method};
    return rdi(id, true, a);
}
