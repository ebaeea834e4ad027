// The value kinds and the nutrition formulas, against figures worked by hand
// from the formulas (see each table's note for the working).
#include "LibCore/omunits.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The formulas return energy in kJ, while the figures worked by hand are in kcal. Unit 0 holds
// 4.1858 kJ, so 6901.33775 kJ comes back as 1648.75.
double kcal(double kj)
{
    return OmUnits::to_unit(kj, 0);
}

TEST(CalValueKinds, MetricAndOtherTables)
{
    OmCalData data;
    ASSERT_EQ(data.m_value.size(), 46);
    EXPECT_EQ(data.m_value[0]->get_name(), "Energy");
    EXPECT_EQ(data.m_value[0]->get_unit_type(), 0);
    EXPECT_EQ(data.m_value[0]->get_default_unit(), 1);
    EXPECT_EQ(data.m_value[45]->get_id(), 140);
    EXPECT_EQ(data.m_value[45]->get_name(), "Count");
    EXPECT_EQ(data.m_value[45]->get_default_unit(), 600);

    OmCalData other;
    // The constructor has already filled the metric table, as the checks on data show, so it is
    // emptied first. The count of 46 then comes from the second call alone, and both tables can be
    // compared index by index.
    other.m_value.clear();
    other.setup_values(false);
    ASSERT_EQ(other.m_value.size(), 46);
    for (int i = 0; i < 46; ++i) {
        const OmDCalValue& m = *data.m_value[i];
        const OmDCalValue& o = *other.m_value[i];
        SCOPED_TRACE(m.get_name());
        EXPECT_EQ(m.get_id(), o.get_id());
        // Starts from the metric default and overrides only the kinds listed below. A kind that is
        // not listed must therefore have the same default unit in both tables, and a new
        // difference between them needs a case here.
        int expected = m.get_default_unit();
        switch (m.get_id()) {
        case 0:
        case 145:
        case 150:
        case 151:
        case 152:
            expected = 0;
            break;
        case 100:
            expected = 104;
            break;
        case 101:
        case 108:
            expected = 311;
            break;
        case 110:
            expected = 312;
            break;
        case 120:
            expected = 502;
            break;
        default:
            break;
        }
        EXPECT_EQ(o.get_default_unit(), expected);
    }
}

TEST(CalValueKinds, DerivedAndAveraged)
{
    EXPECT_TRUE(OmDCalValue::is_derived(0));
    EXPECT_FALSE(OmDCalValue::is_derived(145));
    EXPECT_TRUE(OmDCalValue::should_average(120));
    EXPECT_FALSE(OmDCalValue::should_average(0));
}

TEST(CalValueKinds, CopyCompareDump)
{
    const OmDCalValue a(8, "Protein", 1, 100);
    OmDCalValue b(a);
    EXPECT_EQ(a, b);
    // Assigning over a copy shows that the assignment really replaces the contents: b compared
    // equal to a just before and must not do so now.
    b = OmDCalValue(9, "Sodium", 1, 101);
    EXPECT_NE(a, b);
    std::ostringstream out;
    out << a;
    EXPECT_NE(out.str().find("Value"), std::string::npos);
    EXPECT_NE(out.str().find("Protein"), std::string::npos);
}

// A 70 kg, 175 cm person of 30; kcal per day by hand:
//   Mifflin StJeor man   10*70 + 6.25*175 - 5*30 + 5           = 1648.75
//   Mifflin StJeor woman 10*70 + 6.25*175 - 5*30 - 161         = 1482.75
//   Harris Benedict man  66.473 + 13.7516*70 + 5.0033*175 - 6.755*30 = 1702.0125
//   Harris Benedict woman 655.0955 + 9.5634*70 + 1.8496*175 - 4.6756*30 = 1507.9455
//   revised man   88.362 + 13.397*70 + 4.799*175 - 5.677*30   = 1695.667
//   revised woman 447.593 + 9.247*70 + 3.098*175 - 4.33*30    = 1507.133
//   Katch McArdle 20 % fat: 21.6*70*0.8 + 370                  = 1579.6
// and the activity factors 1.0, 1.2, 1.375, 1.55, 1.725.
TEST(CalFormulas, BasalMetabolicRateByMethodSexAndActivity)
{
    struct Case {
        int method;
        bool male;
        int activity;
        double kcalPerDay;
    };
    // Methods 0 and 7 expect the same figure as method 1, so a method without a formula of its own
    // ends in Harris Benedict. Activities 9 and -1 likewise expect the factor 1.0. Method 4 works
    // from lean mass alone, 70 * 0.8 = 56 kg and 21.6 * 56 + 370 = 1579.6, which is why both sexes
    // share one figure.
    const Case cases[] = {
        {3, true, 0, 1648.75},         {3, true, 2, 1648.75 * 1.375},
        {3, false, 0, 1482.75},        {3, false, 4, 1482.75 * 1.725},
        {1, true, 0, 1702.0125},       {0, true, 0, 1702.0125},
        {7, true, 0, 1702.0125},       {1, false, 1, 1507.9455 * 1.2},
        {2, true, 3, 1695.667 * 1.55}, {2, false, 0, 1507.133},
        {4, true, 0, 1579.6},          {4, false, 0, 1579.6},
        {3, true, 9, 1648.75},         {3, true, -1, 1648.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << c.method << " male " << c.male << " activity " << c.activity);
        // Height is in metres, weight in grams, body fat in percent and the period in seconds, so
        // 86400 asks for a whole day. The 0 before it is the pregnancy state. Only method 4 uses
        // the 20 % fat.
        const double kj =
            OmDCalValue::get_bmr(c.male, 1.75, 70000.0, 30.0, 20.0, c.activity, 0, 86400, c.method);
        EXPECT_NEAR(kcal(kj), c.kcalPerDay, 1e-9);
    }
    EXPECT_NEAR(OmDCalValue::get_bmr(true, 1.75, 70000, 30, 0, 0, 0, 86400, 3), 6901.33775, 1e-6);
}

TEST(CalFormulas, PregnancyAddsToWomenOnly)
{
    // The increment is the same number of kJ under each method, so it is checked as a difference
    // from state 0 and not as a total.
    for (int method : {0, 1, 2, 3, 4}) {
        const double base = OmDCalValue::get_bmr(false, 1.65, 60000, 28, 25, 2, 0, 86400, method);
        // Indexed by state, in kJ per day; state 1 adds nothing. The amount is added after the
        // activity factor: with activity 2, multiplying it as well would turn 1400 into 1400 *
        // 1.375 = 1925 and fail.
        const double added[] = {0, 0, 1400, 1900, 2000};
        for (int state = 0; state <= 4; ++state) {
            EXPECT_NEAR(OmDCalValue::get_bmr(false, 1.65, 60000, 28, 25, 2, state, 86400, method),
                        base + added[state], 1e-9)
                << method << " " << state;
            // For a man the state must drop out of the sum entirely, so the two results are
            // compared for exact equality, without a tolerance.
            EXPECT_EQ(OmDCalValue::get_bmr(true, 1.65, 60000, 28, 25, 2, state, 86400, method),
                      OmDCalValue::get_bmr(true, 1.65, 60000, 28, 25, 2, 0, 86400, method));
        }
    }
    // An hour is a twenty-fourth, the increment included.
    EXPECT_NEAR(OmDCalValue::get_bmr(false, 1.65, 60000, 28, 25, 0, 3, 3600, 3) * 24.0,
                OmDCalValue::get_bmr(false, 1.65, 60000, 28, 25, 0, 3, 86400, 3), 1e-9);
}

TEST(CalFormulas, BodyMassIndexRanges)
{
    struct Case {
        double age;
        bool male;
        double minimum;
        double maximum;
    };
    // Upper ages belong to their bracket: 3.0 still has the range of 2.5, while 3.01 moves on to
    // the next. The adult range of 18.5 to 25 starts at exactly 20.0, and it is also what ages up
    // to 2.0 get, since the children's table begins above that.
    const Case cases[] = {
        {2.5, true, 14.1, 17.3}, {2.5, false, 14, 17.3},    {2.0, true, 18.5, 25},
        {1.0, false, 18.5, 25},  {20.0, true, 18.5, 25},    {45.0, false, 18.5, 25},
        {19.9, true, 19, 27},    {19.0, true, 18.7, 26.5},  {10.5, false, 14.4, 20.9},
        {3.0, true, 14.1, 17.3}, {3.01, false, 13.6, 16.8},
    };
    for (const Case& c : cases) {
        // Both results come back through references. Zero is not an expected bound in the table,
        // so a call that left either one unset would be noticed.
        double low = 0;
        double high = 0;
        get_bmi(low, high, c.age, c.male);
        EXPECT_EQ(low, c.minimum) << c.age << " " << c.male;
        EXPECT_EQ(high, c.maximum) << c.age << " " << c.male;
    }
}

// The defaults describe the person of the metabolic rate test: 1.75 m, 70 kg, 20 % fat, activity 0
// and method 3. emin and emax are the food energy bounds in kJ, with -1 for none, and rate is a
// daily surplus or deficit in kJ. A negative result means that there is no limit.
double rdi_min(int id, double age, bool male = true, int pregnancy = 0, double emin = -1,
               double emax = -1, double rate = 0, double height = 1.75, double weight = 70000)
{
    return OmDCalValue::minimum_rdi(id, age, male, pregnancy, 0, height, weight, -1, -1, 20, emin,
                                    emax, rate, 3);
}

// Takes the same arguments in the same order as rdi_min, so that one set of values gives both ends
// of a range. Defaults changed in one must be changed in the other.
double rdi_max(int id, double age, bool male = true, int pregnancy = 0, double emin = -1,
               double emax = -1, double rate = 0, double height = 1.75, double weight = 70000)
{
    return OmDCalValue::maximum_rdi(id, age, male, pregnancy, 0, height, weight, -1, -1, 20, emin,
                                    emax, rate, 3);
}

TEST(CalFormulas, EnergyRangeFollowsTheRate)
{
    // The basal rate for the helpers' default person, 6901.33775 kJ. Sex, fat, activity and method
    // must match what rdi_min and rdi_max pass on, or the differences below mean nothing.
    const double b = OmDCalValue::get_bmr(true, 1.75, 70000, 30, 20, 0, 0, 86400, 3);
    const double half = OmUnits::from_unit(250.0, 0);
    EXPECT_NEAR(half, 1046.45, 1e-9);
    EXPECT_NEAR(rdi_min(0, 30), b - half, 1e-9);
    EXPECT_NEAR(rdi_max(0, 30), b + half, 1e-9);
    // A rate this close to zero, here -0.05 and below 0.1, counts as keeping the weight: the range
    // stays at 250 kcal either side and the rate itself is not added.
    EXPECT_NEAR(rdi_min(0, 30, true, 0, -1, -1, -0.05), b - half, 1e-9);
    EXPECT_NEAR(rdi_max(0, 30, true, 0, -1, -1, 0.1), b + half, 1e-9);
    // When losing, the range hangs below the target: the maximum is b - 1000, and the minimum lies
    // another 500 kcal (2092.9 kJ) lower, hence 3092.9.
    EXPECT_NEAR(rdi_min(0, 30, true, 0, -1, -1, -1000), b - 3092.9, 1e-9);
    EXPECT_NEAR(rdi_max(0, 30, true, 0, -1, -1, -1000), b - 1000, 1e-9);
    // When gaining, the range stands on the target instead: the minimum is b + 500 and the maximum
    // lies 2092.9 kJ above it.
    EXPECT_NEAR(rdi_min(0, 30, true, 0, -1, -1, 500), b + 500, 1e-9);
    EXPECT_NEAR(rdi_max(0, 30, true, 0, -1, -1, 500), b + 500 + 2092.9, 1e-9);
    // A small, light person is raised to 500 kcal.
    EXPECT_NEAR(rdi_min(0, 80, false, 0, -1, -1, 0, 0.5, 3000), 2092.9, 1e-9);
    // The formula gives 30 + 312.5 - 400 - 161 = -218.5 kcal here, so even the upper end, 250 kcal
    // higher, is only 31.5 kcal. Both ends are raised to 500 kcal, and the range shrinks to one
    // value.
    EXPECT_NEAR(rdi_max(0, 80, false, 0, -1, -1, 0, 0.5, 3000), 2092.9, 1e-9);
    // No height or weight: no limit.
    EXPECT_LT(rdi_min(0, 30, true, 0, -1, -1, 0, 0.0, 70000), 0);
    EXPECT_LT(rdi_max(0, 30, true, 0, -1, -1, 0, 1.75, 0), 0);
}

TEST(CalFormulas, OtherEnergyKinds)
{
    const double b = OmDCalValue::get_bmr(true, 1.75, 70000, 30, 20, 0, 0, 86400, 3);
    // The upper end for a steady weight, b + 1046.45 = 7947.78775 kJ. The expectations below
    // measure the energy kinds against it.
    const double e_max = rdi_max(0, 30);
    const double ex_min = 2092.9; // no food-energy maximum: 500 kcal
    EXPECT_NEAR(rdi_min(150, 30), ex_min, 1e-9);
    EXPECT_NEAR(rdi_min(151, 30), ex_min, 1e-9);
    EXPECT_LT(rdi_max(150, 30), 0);
    // Given a food energy maximum, kind 150 asks for the part above e_max instead of the flat 500
    // kcal: e_max + 3000 leaves 3000 kJ.
    EXPECT_NEAR(rdi_min(150, 30, true, 0, -1, e_max + 3000), 3000, 1e-9);
    EXPECT_NEAR(rdi_min(145, 30), rdi_min(0, 30), 1e-9);
    // Kind 145 shares its minimum with kind 0, but its maximum has the minimum of kind 150 on top:
    // 7947.78775 + 2092.9 = 10040.68775 kJ.
    EXPECT_NEAR(rdi_max(145, 30), e_max + ex_min, 1e-9);
    EXPECT_NEAR(rdi_min(152, 30), ex_min + b, 1e-9);
    EXPECT_LT(rdi_max(152, 30), 0);
}

TEST(CalFormulas, SharesOfFoodEnergy)
{
    const double e = 4185.8; // 1000 kcal
    struct Case {
        int id;
        bool maximum;
        double grams;
    };
    // Each amount is a share of 1000 kcal divided by the energy in a gram, 9 kcal for ids 1 to 3
    // and 4 kcal for ids 5 and 6. For id 5 that gives 450 / 4 = 112.5 g and 650 / 4 = 162.5 g, or
    // 45 to 65 %.
    const Case cases[] = {
        {1, false, 200.0 / 9.0}, {1, true, 350.0 / 9.0}, {2, true, 100.0 / 9.0},
        {3, true, 50.0 / 9.0},   {5, false, 112.5},      {5, true, 162.5},
        {6, true, 62.5},
    };
    for (const Case& c : cases) {
        const double got =
            c.maximum ? rdi_max(c.id, 30, true, 0, e, e) : rdi_min(c.id, 30, true, 0, e, e);
        EXPECT_NEAR(got, c.grams, 1e-9) << c.id;
        // Without food energy bounds there is nothing to take a share of, so the answer must be no
        // limit and not zero grams.
        const double none =
            c.maximum ? rdi_max(c.id, 30, true, 0, -1, -1) : rdi_min(c.id, 30, true, 0, -1, -1);
        EXPECT_LT(none, 0) << c.id;
    }
    // These kinds have an upper share only; their minimum stays absent even when the food energy
    // is known.
    for (int id : {2, 3, 6}) {
        EXPECT_LT(rdi_min(id, 30, true, 0, e, e), 0) << id;
    }
}

TEST(CalFormulas, FixedLimits)
{
    struct Case {
        int id;
        double age;
        bool male;
        int pregnancy;
        double minimum; // negative: no limit
        double maximum;
    };
    // A maximum of 0 is a real limit, so only a negative figure stands for none. Id 12 changes
    // just above 18.0 and still holds at 250 years. States 2 and 4 bring it down to 0, for the man
    // in the table too, whereas the metabolic rate ignores a man's state.
    const Case cases[] = {
        {4, 30, true, 0, -1, 0.3},
        {12, 18.0, true, 0, -1, 0},
        {12, 18.1, true, 0, -1, 20},
        {12, 250, false, 0, -1, 20},
        {12, 30, false, 2, -1, 0},
        {12, 30, true, 4, -1, 0},
        {13, 30, true, 0, -1, 0.5},
        {13, 30, false, 1, -1, 0.2},
        {107, 30, true, 0, 90, -1},
        {170, 30, true, 0, 60, 80},
        {180, 30, true, 0, 10000, -1},
        {190, 30, true, 0, 10, -1},
        {200, 30, true, 0, 1800, -1},
        {103, 30, true, 0, 90 * 133.322, 130 * 133.322},
        {104, 200, false, 0, 60 * 133.322, 85 * 133.322},
        {105, 30, true, 0, 0.035, -1},
        {105, 30, false, 0, 0.027, -1},
        {108, 30, true, 0, -1, 0.94},
        {108, 30, false, 0, -1, 0.80},
        {101, 30, true, 0, -1, -1},
        {110, 30, true, 0, -1, -1},
        {120, 30, true, 0, -1, -1},
        {130, 30, true, 0, -1, -1},
        {140, 30, true, 0, -1, -1},
        {50, 30, true, 0, -1, -1},
        {106, 30, true, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " age " << c.age);
        const double low = rdi_min(c.id, c.age, c.male, c.pregnancy);
        const double high = rdi_max(c.id, c.age, c.male, c.pregnancy);
        // Only the sign is checked, because an absent limit is not the same number for each kind.
        if (c.minimum < 0) {
            EXPECT_LT(low, 0);
        } else {
            EXPECT_NEAR(low, c.minimum, 1e-9);
        }
        if (c.maximum < 0) {
            EXPECT_LT(high, 0);
        } else {
            EXPECT_NEAR(high, c.maximum, 1e-9);
        }
    }
    // The bracketed rules stop at 200 years.
    for (int id : {103, 104, 105, 108, 102}) {
        // The tables here and in the body measures test reach 200 with limits still in place for
        // 104 and 102, so 200 belongs to the last bracket and 201 is the first whole year past it.
        EXPECT_LT(rdi_min(id, 201, false), 0) << id;
        EXPECT_LT(rdi_max(id, 201, true), 0) << id;
    }
}

TEST(CalFormulas, BodyMeasuresByAge)
{
    // 18.5 and 25 times 1.75 squared (3.0625), in grams.
    EXPECT_NEAR(rdi_min(100, 30), 56656.25, 1e-6);
    EXPECT_NEAR(rdi_max(100, 30), 76562.5, 1e-6);
    // get_bmi does return a range at this age, 18.5 to 25, so the cut-off below 2 years has to
    // come from the weight limit itself.
    EXPECT_LT(rdi_min(100, 1.9), 0);
    EXPECT_LT(rdi_max(100, 1.9), 0);
    // A boy of 2.5: 14.1 and 17.3 times 1 m squared.
    EXPECT_NEAR(rdi_min(100, 2.5, true, 0, -1, -1, 0, 1.0), 14100, 1e-6);

    struct Fat {
        double age;
        bool male;
        double minimum;
        double maximum;
    };
    // The ages sit on the edges of the brackets: 39 is still in the first, 40 opens the second, 59
    // closes it and 60 opens the last, which runs to 200.
    const Fat fat[] = {{39, true, 8, 19},   {39, false, 21, 32}, {40, true, 11, 21},
                       {59, false, 23, 33}, {60, true, 13, 24},  {200, false, 24, 35}};
    for (const Fat& f : fat) {
        EXPECT_EQ(rdi_min(102, f.age, f.male), f.minimum) << f.age;
        EXPECT_EQ(rdi_max(102, f.age, f.male), f.maximum) << f.age;
    }

    struct Sleep {
        double age;
        double minimum;
        double maximum;
    };
    // Hours by age, each age being the last of its bracket apart from 65, which opens the final
    // one. The limits come back in seconds, so 7 hours is expected as 25200.
    const Sleep sleep[] = {{0.25, 14, 17}, {0.5, 12, 15}, {2, 11, 14}, {5, 10, 13}, {13, 9, 11},
                           {17, 8, 10},    {64, 7, 9},    {65, 7, 8},  {200, 7, 8}};
    for (const Sleep& s : sleep) {
        for (bool male : {true, false}) {
            EXPECT_EQ(rdi_min(160, s.age, male), s.minimum * 3600) << s.age;
            EXPECT_EQ(rdi_max(160, s.age, male), s.maximum * 3600) << s.age;
        }
    }
    EXPECT_LT(rdi_min(160, 201), 0);
}

TEST(CalFormulas, NutrientBrackets)
{
    struct Case {
        int id;
        bool maximum;
        double age;
        bool male;
        int pregnancy;
        double amount; // in base units (grams); negative: no limit
    };
    // States 1 to 3 are pregnancy and 4 is breastfeeding. Each row picks a single end of the
    // range, with ages chosen on or near a bracket edge: 1.0 is still in the first sodium bracket,
    // and 1.5 is in the next.
    const Case cases[] = {
        {9, true, 1.0, true, 0, -1},   // sodium: no maximum up to 1 year
        {9, true, 1.5, false, 0, 1.0}, // 1000 mg
        {9, true, 14, true, 0, 2.3},   // 2300 mg
        {9, true, 200, false, 4, 2.3},
        {9, true, 201, true, 0, -1},
        {9, false, 0.5, true, 0, 0.12},
        {14, false, 25, false, 2, 0.022},  // iron, pregnant
        {14, false, 55, false, 2, 0.005},  // the women's value after 50
        {14, false, 25, true, 2, 0.006},   // a man's pregnancy state plays no part
        {14, false, 25, false, 4, 0.0065}, // breastfeeding
        {14, true, 18.0, true, 0, 0.045},
        {7, false, 25, true, 0, 30}, // fibre
        {7, false, 25, false, 0, 25},
        {7, false, 25, false, 3, 28},
        {7, false, 16, false, 4, 27},
        {7, true, 25, true, 0, -1},  // no fibre maximum
        {8, false, 80, true, 0, 65}, // protein
        {8, false, 80, false, 1, 46},
        {10, false, 60, false, 0, 1.1}, // calcium, women from 50
        {10, false, 60, true, 0, 0.84},
        {10, true, 1, true, 0, -1}, // no calcium maximum up to 1 year
        {10, true, 2, true, 0, 2.5},
        {11, false, 17, false, 4, 3.2}, // potassium
        {15, true, 17, false, 1, 0.75}, // magnesium maximum, pregnant
        {15, true, 17, false, 4, 0.71}, // breastfeeding counts with women
        {15, false, 17, false, 4, 0.3},
        {16, true, 60, false, 3, 4.0}, // phosphorus
        {16, true, 100, true, 0, 3.0},
        {17, false, 40, false, 4, 0.010},   // zinc
        {18, false, 16, false, 4, 0.00045}, // folate in micrograms
        {18, true, 0.7, true, 0, -1},
        {19, true, 50, true, 0, 0.003},    // vitamin A
        {20, false, 18, false, 4, 0.0012}, // B1
        {21, false, 71, true, 0, 0.0013},  // B2
        {22, true, 5, false, 0, 0.015},    // B3
        {23, false, 30, false, 4, 0.060},  // C
        {24, true, 17, false, 3, 0.3},     // E maximum, pregnant
        {24, true, 17, false, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " age " << c.age << " male " << c.male
                                        << " state " << c.pregnancy);
        const double got = c.maximum ? rdi_max(c.id, c.age, c.male, c.pregnancy)
                                     : rdi_min(c.id, c.age, c.male, c.pregnancy);
        if (c.amount < 0) {
            EXPECT_LT(got, 0);
        } else {
            EXPECT_NEAR(got, c.amount, 1e-12);
        }
    }
    // A bracket without a value is -1 of the kind's own unit.
    EXPECT_DOUBLE_EQ(rdi_max(9, 0.5), -0.001);
    // Folate is kept in micrograms, so its missing value becomes -0.000001 g, where sodium in
    // milligrams gives -0.001. Callers must therefore test for a negative limit and not compare
    // with -1.
    EXPECT_DOUBLE_EQ(rdi_max(18, 0.5), -0.000001);
}

} // namespace
