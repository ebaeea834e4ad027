// The manager's user details, record values and totals, and the limits and
// running figures of targets, against hand-worked figures with a fixed
// clock and weeks that start on Monday.
#include "LibCore/omunits.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "caltest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Checks the calorie manager by building a small data set through a fixture, then comparing its
// answers with figures worked out by hand. The fixture opens a fresh ririz under the base
// fixture's clock and forces weeks to start on Monday. The tests add targets, meals, inputs and
// records, then either query the manager directly or call update_targets and read the running
// figures it leaves on the targets. Those figures belong to the date last passed to
// update_targets, so an update has to come before they are read.
class CalLimits : public CalFixture
{
protected:
    // The first day of the week lives in a locale object shared beyond this fixture, so the old
    // value is kept for TearDown. It is set to Monday before the ririz opens, and the weekly sums
    // below depend on it.
    void SetUp() override
    {
        CalFixture::SetUp();
        m_firstDay = omlocale()->get_firstday();
        omlocale()->set_firstday(1);
        m_ririz = open_ririz();
    }
    void TearDown() override
    {
        // The ririz goes first, while the Monday setting and the base fixture's set-up are still
        // in place.
        m_ririz.reset();
        omlocale()->set_firstday(m_firstDay);
        CalFixture::TearDown();
    }
    OmCalMgr& cal() { return m_ririz->cal(); }
    OmDMeal* add_meal(const std::string& name, int kind, int hour)
    {
        return make_meal(*m_ririz, name, kind, hour);
    }
    OmDRecord* add_record(const OmDate& when, const OmDMeal& meal, const OmDInput& item,
                          int quantity = 1, bool planned = false)
    {
        return make_record(*m_ririz, when, meal, item, quantity, planned);
    }
    // Builds a food or exercise input holding the given amounts. Targets must already exist,
    // because the amounts are stored under their ids.
    OmDInput* item_with(bool food, const std::string& name,
                        std::initializer_list<std::pair<const OmDCalTarget*, double>> amounts)
    {
        OmDInput* item = add_input(*m_ririz, food, name);
        // The targets are resolved before amounts are set against them. EXPECT is used rather than
        // ASSERT because a fatal assertion needs a function returning void, and this one returns
        // the input.
        EXPECT_EQ(cal().resolve_targets(), OmErrC_ok);
        for (const auto& [target, amount] : amounts) {
            item->set_input_target(target->get_id(), amount, cal(), false);
        }
        EXPECT_EQ(item->recalculate(cal(), 50), OmErrC_ok);
        return item;
    }
    // Inputs and expected totals go through the same conversion, so the record test compares
    // amounts in the stored unit.
    static double kcal(double x) { return OmUnits::from_unit(x, 0); }

    std::unique_ptr<ZaZorad> m_ririz;
    int m_firstDay = 0;
};

TEST_F(CalLimits, UserDetails)
{
    // The fixed clock is Monday 2027-01-04 09:00.
    const OmDate now = OmDateUtils::now();
    // The days sit on both sides of the changes: 189 days ahead is still 1 and 188 is 2, 98 is
    // still 2 and 97 is 3. The due day itself is 3, 100 days past it gives 4, and 182 days past it
    // gives 0 again, the same answer as a blank due date.
    const struct {
        int days; // due date this many days from now
        int state;
    } pregnancy[] = {{200, 1}, {189, 1}, {188, 2}, {98, 2}, {97, 3}, {0, 3}, {-100, 4}, {-182, 0}};
    for (const auto& p : pregnancy) {
        cal().set_pregnancydue(now + OmDuration(p.days, 0, 0));
        EXPECT_EQ(cal().get_pregnancy(), p.state) << p.days;
    }
    cal().set_pregnancydue(OmDateUtils::blank_date());
    EXPECT_EQ(cal().get_pregnancy(), 0);

    cal().set_birthdate(at(1990, 1, 1));
    // 2020 has 366 days, so one day is 1/366 of a year; the full 30 is expected on the 2nd. The
    // birth date itself and dates before it give 0, not a negative age.
    EXPECT_NEAR(cal().get_age(at(2020, 1, 1)), 30 - 1.0 / 366, 1e-12);
    EXPECT_DOUBLE_EQ(cal().get_age(at(2020, 1, 2)), 30);
    EXPECT_EQ(cal().get_age(at(1990, 1, 1)), 0);
    EXPECT_EQ(cal().get_age(at(1980, 1, 1)), 0);
    // The sign of the rate is kept, and the factor is 29.3006 for each unit of rate.
    EXPECT_NEAR(cal().calorie_for_rate(-100), -2930.06, 1e-9);

    // Without a goal the weight target steers a quarter kilogram a week.
    OmDCalTarget* weight = add_target(*m_ririz, 100, 103, false, false);
    // 80000 g lies above the maximum of 75000 set below, so the rate is a loss: 250 g over 7 days,
    // about -35.7 g a day.
    add_measurement(*m_ririz, weight->get_id(), at(2027, 1, 1), 80000);
    weight->set_calculated(false);
    weight->set_minimum(55000);
    weight->set_maximum(75000);
    EXPECT_NEAR(cal().weight_rate(true), -250.0 / 7, 1e-12);
    // With no minimum the rate drops to 0, although 80000 is still above the maximum.
    weight->set_minimum(0);
    EXPECT_EQ(cal().weight_rate(true), 0);
    EXPECT_EQ(cal().range_for_rate(0), std::make_pair(0.0, 0.0));
}

TEST_F(CalLimits, MeasurementThatApplies)
{
    OmDCalTarget* weight = add_target(*m_ririz, 100, 103, false, false);
    const int id = weight->get_id();
    // No measurement at all gives 0 rather than an error.
    EXPECT_EQ(cal().measurement_value(at(2027, 1, 4), id), 0);
    // The 10th is stored before the 8th, so a lookup that took the first stored entry would return
    // 71000 and fail.
    add_measurement(*m_ririz, id, at(2027, 1, 10), 71000);
    add_measurement(*m_ririz, id, at(2027, 1, 8), 72000);
    // Only later ones: the earliest of them.
    EXPECT_EQ(cal().measurement_value(at(2027, 1, 4), id), 72000);
    // Once a measurement lies before the date asked for, it is preferred to the later ones on the
    // 8th and 10th.
    add_measurement(*m_ririz, id, at(2027, 1, 2), 73000);
    add_measurement(*m_ririz, id, at(2027, 1, 2), 74000);
    // Equal slots: the first stored wins.
    EXPECT_EQ(cal().measurement_value(at(2027, 1, 4), id), 73000);
    // For the 9th, the latest earlier entry is the 8th's 72000; the 10th's 71000 is nearer to
    // nothing the user had reached by then and is not used.
    EXPECT_EQ(cal().get_user_value(at(2027, 1, 9), 100), 72000);
    // A weight target that counts food holds no measurements of the user.
    add_target(*m_ririz, 100, 103, true, false);
    EXPECT_EQ(cal().get_user_value(at(2027, 1, 9), 100), 72000);
}

TEST_F(CalLimits, RecordValuesAndTotals)
{
    OmDCalTarget* energy = add_target(*m_ririz, 0, 0, true, true, "Energy");
    OmDCalTarget* time = add_target(*m_ririz, 130, 400, false, true, "Time");
    OmDCalTarget* speed = add_target(*m_ririz, 120, 501, false, true, "Speed");
    OmDMeal* lunch = add_meal("Lunch", -2, 12);
    OmDMeal* gym = add_meal("Gym", -3, 18);
    OmDInput* soup = item_with(true, "Soup", {{energy, kcal(500)}});
    OmDInput* run = item_with(false, "Run", {{energy, kcal(300)}, {time, 1800}});
    // Marks the run's 300 as including resting energy, which is what lets the last argument of
    // get_record_value take that part off.
    run->set_includebmr(true);
    OmDRecord* eaten = add_record(at(2027, 1, 4, 12), *lunch, *soup);
    OmDRecord* done = add_record(at(2027, 1, 4, 18), *gym, *run);
    // The 1800 matches the run's time amount, so this is the resting energy for the length of the
    // run. It must be above 0, or the gross and net checks below could not be told apart.
    const double rest = cal().calculate_bmr(at(2027, 1, 4, 18), 1800);
    ASSERT_GT(rest, 0);
    EXPECT_NEAR(cal().get_record_value(*done, energy->get_id(), false, false), kcal(300), 1e-9);
    // The last argument deducts the resting energy. The one before it turns exercise negative, so
    // both together give rest - 300 kcal. Food ignores both and stays at 500 kcal.
    EXPECT_NEAR(cal().get_record_value(*done, energy->get_id(), false, true), kcal(300) - rest,
                1e-9);
    EXPECT_NEAR(cal().get_record_value(*done, energy->get_id(), true, true), rest - kcal(300),
                1e-9);
    EXPECT_NEAR(cal().get_record_value(*eaten, energy->get_id(), true, true), kcal(500), 1e-9);

    const OmDateSlot day = OmDateUtils::day_slot(at(2027, 1, 4));
    const double net = kcal(300) - rest;
    // Meal -1 stands for all meals. There, exercise counts against food, so the run adds -net and
    // the day comes to 500 kcal - net. Asking for the gym session alone gives +net, with its sign
    // not turned.
    const struct {
        bool positive, negative;
        int meal;
        double total;
    } totals[] = {{true, false, -1, kcal(500)},
                  {false, true, -1, -net},
                  {true, true, -1, kcal(500) - net},
                  {true, true, gym->get_id(), net}};
    for (const auto& t : totals) {
        EXPECT_NEAR(cal().get_total(day, t.positive, t.negative, t.meal, energy->get_id(), false),
                    t.total, 1e-9)
            << t.positive << t.negative << t.meal;
    }
    // A planned record counts only when asked for; the period total asks.
    add_record(at(2027, 1, 4, 13), *lunch, *soup, 1, true);
    EXPECT_NEAR(cal().get_total(day, true, false, -1, energy->get_id(), false), kcal(500), 1e-9);
    // Two soups, one eaten and one planned, make 1000 kcal, less the net energy of the run.
    EXPECT_NEAR(cal().get_total_for_period(at(2027, 1, 4), *energy), kcal(1000) - net, 1e-9);

    // An averaged kind: the mean of the values that are not 0.
    for (double v : {10.0, 12.0, 0.0}) {
        add_record(at(2027, 1, 5, 18), *gym, *item_with(false, "Ride", {{speed, v}}));
    }
    EXPECT_NEAR(cal().get_total(OmDateUtils::day_slot(at(2027, 1, 5)), true, true, gym->get_id(),
                                speed->get_id(), false),
                11, 1e-9);

    // The time is named only when it is not the meal's own.
    EXPECT_EQ(cal().get_record_input(*eaten, false), "Soup");
    // Half an hour off the meal's 12:00 is enough to add text after the name. Only the prefix is
    // checked, so the form of the time is left open.
    OmDRecord* late = add_record(at(2027, 1, 6, 12, 30), *lunch, *soup);
    EXPECT_NE(cal().get_record_input(*late, false), "Soup");
    EXPECT_EQ(cal().get_record_input(*late, false).rfind("Soup ", 0), 0u);

    // By time, ties in reverse container order.
    OmDRecord* tie = add_record(at(2027, 1, 4, 12), *lunch, *soup);
    const OmPtrArray<OmDRecord> list = cal().query_records(day, lunch->get_id());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], tie);
    EXPECT_EQ(list[1], eaten);
    // This overload selects by input over all days: the eaten, planned, late and tied soups make
    // 4.
    EXPECT_EQ(cal().query_records(soup->get_id()).size(), 4);
    EXPECT_EQ(cal().first_record(-1), at(2027, 1, 4, 12));
    EXPECT_TRUE(cal().planned_records(day));
    // At 09:00 the plan for 13:00 still lies ahead, so the date returned is not valid. Moving the
    // clock to 17:30 makes it overdue, and its own start time comes back.
    EXPECT_FALSE(cal().expired_plans().is_ok());
    set_now(ririz_clock_at(2027, 1, 4, 17, 30));
    EXPECT_EQ(cal().expired_plans(), at(2027, 1, 4, 13));
}

TEST_F(CalLimits, BalancedWeekSpreadsWhatIsLeft)
{
    // Wednesday 2027-01-06, 12:00; 6000 kJ recorded on Monday.
    set_now(ririz_clock_at(2027, 1, 6, 12, 0));
    OmDCalTarget* energy = add_target(*m_ririz, 0, 1, true, false, "Energy");
    energy->set_calculated(false);
    energy->set_minimum(2000);
    energy->set_maximum(3000);
    energy->set_period(10);
    OmDMeal* lunch = add_meal("Lunch", -2, 12);
    OmDInput* big = item_with(true, "Big", {{energy, 6000}});
    add_record(at(2027, 1, 4, 12), *lunch, *big);
    // Wednesday to Sunday is five days, counted to 23:59:59 and so one second short of 5. The
    // week's minimum is 7 * 2000 = 14000; less the 6000 recorded on Monday, 8000 is left, or
    // 1600.004 a day. The maximum is worked the same way from 7 * 3000 = 21000.
    const double n = 5 - 1.0 / 86400;
    auto [min, max] = cal().get_minmax_for_period(at(2027, 1, 6), *energy, true);
    EXPECT_NEAR(min, 8000 / n, 1e-9);
    EXPECT_NEAR(min, 1600.004, 1e-3);
    EXPECT_NEAR(max, (21000 - 6000) / n, 1e-9);

    // Already over the whole week's maximum before today.
    add_record(at(2027, 1, 5, 12), *lunch, *item_with(true, "Feast", {{energy, 20000}}));
    std::tie(min, max) = cal().get_minmax_for_period(at(2027, 1, 6), *energy, true);
    EXPECT_EQ(max, OmDCalTarget::C_AlreadyOver);
    // The update stores the same marker on the target, so readers of m_periodMaximum meet it too.
    ASSERT_EQ(cal().update_targets(at(2027, 1, 6)), OmErrC_ok);
    EXPECT_EQ(energy->m_periodMaximum, OmDCalTarget::C_AlreadyOver);
}

TEST_F(CalLimits, RunningFiguresAndProjection)
{
    OmDCalTarget* daily = add_target(*m_ririz, 8, 100, true, false, "Protein");
    daily->set_calculated(false);
    daily->set_minimum(2000);
    daily->set_maximum(2500);
    OmDCalTarget* weekly = add_target(*m_ririz, 5, 100, true, false, "Carbs");
    weekly->set_calculated(false);
    weekly->set_minimum(100);
    weekly->set_maximum(300);
    weekly->set_period(100);
    // No meals and no records: no progress, the projection is the maximum.
    EXPECT_EQ(cal().calculate_progress(at(2027, 1, 4), *daily), 0);
    EXPECT_EQ(cal().project_target(*daily, at(2027, 1, 4)), 2500);

    OmDMeal* meals[4];
    for (int i = 0; i < 4; ++i) {
        // The meals fall at 7, 11, 15 and 19 o'clock.
        meals[i] = add_meal("Meal" + std::to_string(i), -2, 7 + 4 * i);
    }
    OmDInput* a = item_with(true, "A", {{daily, 600}});
    add_record(at(2027, 1, 4, 7), *meals[0], *a);
    // One of the four meals has a record, hence a quarter. Projecting 600 at that progress gives
    // 600 / 0.25 = 2400, below the maximum of 2500.
    EXPECT_DOUBLE_EQ(cal().calculate_progress(at(2027, 1, 4), *daily), 0.25);
    // J = 2400 is under the maximum: the maximum.
    EXPECT_EQ(cal().project_target(*daily, at(2027, 1, 4)), 2500);
    OmDInput* b = item_with(true, "B", {{daily, 400}});
    add_record(at(2027, 1, 4, 7), *meals[0], *b);
    // A second record in the same meal raises the total to 1000 but not the progress, so the
    // projection is 1000 / 0.25 = 4000. Being above the maximum, it is returned as it is.
    EXPECT_DOUBLE_EQ(cal().project_target(*daily, at(2027, 1, 4)), 4000);

    ASSERT_EQ(cal().update_targets(at(2027, 1, 4)), OmErrC_ok);
    EXPECT_EQ(daily->m_periodMinimum, 2000);
    EXPECT_EQ(daily->m_periodMaximum, 2500);
    EXPECT_EQ(daily->m_periodTotal, 1000);
    // The week figures of a daily target are seven times its limits: 7 * 2000 and 7 * 2500.
    EXPECT_EQ(daily->m_weekMinimum, 14000);
    EXPECT_EQ(daily->m_weekMaximum, 17500);
    // Working out the week figures must leave the target's own period as it was.
    EXPECT_EQ(daily->get_period(), 0);
    // For a target with period 100, the period figures are themselves those of a week: 7 * 100 and
    // 7 * 300.
    EXPECT_EQ(weekly->m_periodMinimum, 700);
    EXPECT_EQ(weekly->m_periodMaximum, 2100);
}

TEST_F(CalLimits, EnergyTargetsAreBalanced)
{
    OmDCalTarget* e = add_target(*m_ririz, 0, 1, true, true, "Energy");
    // The built-in exercise and food energy targets.
    OmDCalTarget* x = cal().get_target_value(150);
    OmDCalTarget* f = cal().get_target_value(145);
    // These are fatal checks because both pointers are dereferenced just below.
    ASSERT_NE(x, nullptr);
    ASSERT_NE(f, nullptr);
    for (OmDCalTarget* t : {e, x, f}) {
        // The limits set below are meant to stand as given, so calculated limits are turned off on
        // all three targets.
        t->set_calculated(false);
    }
    e->set_minimum(8000);
    e->set_maximum(10000);
    x->set_minimum(1000);
    x->set_maximum(-1);
    f->set_minimum(8000);
    f->set_maximum(10000);
    OmDMeal* gym = add_meal("Gym", -3, 18);
    add_record(at(2027, 1, 4, 18), *gym, *item_with(false, "Row", {{x, 1500}}));
    ASSERT_EQ(cal().update_targets(at(2027, 1, 4)), OmErrC_ok);
    EXPECT_EQ(x->m_periodTotal, 1500);
    EXPECT_EQ(x->m_periodMinimum, 1000);
    // Food may grow by what exercise burns.
    EXPECT_EQ(f->m_periodMinimum, 9500);
    EXPECT_EQ(f->m_periodMaximum, 11500);
}

} // namespace

// The totals an update keeps for each target are the plain sums over every
// record, to the last bit: records written in other zones, planned ones,
// several meals, averaged and summed kinds, days and weeks.
TEST_F(CalLimits, UpdatedTotalsEqualThePlainSums)
{
    OmDCalTarget* energy = add_target(*m_ririz, 0, 0, true, true, "Energy");
    OmDCalTarget* protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
    OmDCalTarget* carbs = add_target(*m_ririz, 5, 100, true, false, "Carbs");
    carbs->set_period(100);
    OmDCalTarget* time = add_target(*m_ririz, 130, 400, false, true, "Time");
    OmDMeal* meals[] = {add_meal("Breakfast", -2, 7), add_meal("Lunch", -2, 12),
                        add_meal("Gym", -3, 18)};
    std::vector<OmDInput*> items;
    // Items 3, 7 and 11 are exercise and the others food. The remainders make some carbs and time
    // amounts 0, which matters for kinds that average only non-zero values.
    for (int i = 0; i < 12; ++i) {
        items.push_back(item_with(i % 4 != 3, "Item" + std::to_string(i),
                                  {{energy, kcal(100 + 37 * i)},
                                   {protein, 3.1 * i + 0.7},
                                   {carbs, 11.3 * (i % 5)},
                                   {time, 600.0 * (i % 3)}}));
    }
    // A fixed seed and unsigned arithmetic, which wraps by definition, make the number sequence
    // repeatable. The shift drops the low bits, which vary least in this kind of generator.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // Offsets in seconds, such as -18000 for five hours behind and 34200 for nine and a half
    // ahead. A record near midnight can therefore fall on another day than its own clock time
    // suggests.
    const int zones[] = {0, 3600, -18000, 34200, OmDate::C_DefaultTime};
    for (int n = 0; n < 400; ++n) {
        const int day = 1 + static_cast<int>(next(28));
        // Month and day count from 0 here, so 1 to 28 mean the 2nd to the 29th of January, while
        // at() below takes ordinary dates.
        const OmDate when(2027, 0, day, static_cast<int>(next(24)), static_cast<int>(next(60)), 0,
                          0, zones[next(5)]);
        // C++ leaves the order in which arguments are evaluated open, so the records may differ
        // between compilers. The checks still hold because both sides are worked out from the same
        // records.
        add_record(when, *meals[next(3)], *items[next(items.size())], 1 + static_cast<int>(next(3)),
                   next(7) == 0);
    }
    for (int day : {1, 4, 10, 17, 28, 31}) {
        const OmDate date = at(2027, 1, day, 12);
        ASSERT_EQ(cal().update_targets(date), OmErrC_ok);
        for (OmDCalTarget* t : {energy, protein, carbs, time}) {
            const int period = t->get_period();
            // Plain equality on purpose: a tolerance would hide a change in the order of adding.
            EXPECT_EQ(t->m_periodTotal, cal().get_total_for_period(date, *t))
                << t->get_name() << " on " << day;
            if (t != energy) {
                EXPECT_EQ(t->m_periodProjected, cal().project_target(*t, date))
                    << t->get_name() << " on " << day;
            }
            // Switching the period to 100 makes the plain functions work over the week, to be
            // compared with the week figures already stored by the update.
            t->set_period(100, true);
            EXPECT_EQ(t->m_weekTotal, cal().get_total_for_period(date, *t))
                << t->get_name() << " on " << day;
            EXPECT_EQ(t->m_weekProjected, cal().project_target(*t, date))
                << t->get_name() << " on " << day;
            // Put back before the next date, because the next update reads the period to decide
            // what the period figures cover.
            t->set_period(period, true);
        }
    }
}
