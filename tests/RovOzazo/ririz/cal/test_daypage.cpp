// The day page built by a recalculation, against a hand-worked day: one
// breakfast of two servings of toast, one run, and a weighing.
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdtracker.h"
#include "caltest.h"

#include <functional>
#include <sstream>
#include <string>

namespace
{

// Builds a small database whose day page can be worked out by hand, then compares the page and the
// running figures with those numbers. SetUp() calls build(), and the tests move the manager to 4
// January 2027 with set_date(), which recalculates, and read the result through cal.day(). Further
// calls of recalculate() are then checked against that first pass, using pass_result() to flatten
// everything into one comparable string. The raw pointers in the fixture refer to objects of the
// database in m_ririz, so a new build() replaces them all.
class CalDayPage : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        build();
    }
    // Kept apart from SetUp() so that a test can start again from an untouched database. Assigning
    // m_ririz destroys the database before it, so pointers from an earlier build() must not be
    // used until they are set again below.
    void build()
    {
        m_ririz = open_ririz();
        OmCalMgr& cal = m_ririz->cal();
        m_energy = add_target(*m_ririz, 0, 1, true, true, "Energy");
        m_protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
        m_weight = add_target(*m_ririz, 100, 103, false, false, "Weight");
        // The limits are fixed here and not calculated, so the expected texts can be constants.
        // The -1 pair stands for no limit: the page then shows an empty minimum and maximum for
        // Weight.
        const struct {
            OmDCalTarget* target;
            double min, max;
        } limits[] = {{m_energy, 8000, 10000}, {m_protein, 50, 80}, {m_weight, -1, -1}};
        for (const auto& l : limits) {
            l.target->set_calculated(false);
            l.target->set_minimum(l.min);
            l.target->set_maximum(l.max);
        }
        OmDInput* toast = add_input(*m_ririz, true, "Toast");
        OmDInput* run = add_input(*m_ririz, false, "Run");
        m_toast = toast;
        EXPECT_EQ(cal.resolve_targets(), OmErrC_ok);
        // Amounts are per serving. Two servings of toast give 2000 energy and 10 protein; the run
        // takes 1500 energy off, which leaves 500.
        toast->set_input_target(m_energy->get_id(), 1000, cal, false);
        toast->set_input_target(m_protein->get_id(), 5, cal, false);
        run->set_input_target(m_energy->get_id(), 1500, cal, false);
        // The page puts the meal made with -2 under m_food and the one made with -3 under
        // m_exercise, which decides where the two records below turn up.
        m_breakfast = make_meal(*m_ririz, "Breakfast", -2, 7);
        m_gym = make_meal(*m_ririz, "Gym", -3, 18);
        m_breakfastRecord = make_record(*m_ririz, at(2027, 1, 4, 7), *m_breakfast, *toast, 2);
        m_gymRecord = make_record(*m_ririz, at(2027, 1, 4, 8), *m_gym, *run);
        add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 4, 6), 70000);
        // Another day's record stays off the page.
        make_record(*m_ririz, at(2027, 1, 3, 7), *m_breakfast, *toast, 5);
    }
    // Finds a target's index in the page by the id of its total cell. The page's lists run in
    // parallel, so this one index serves headings, limits, totals and the value cells of each
    // group. A missing row is reported as a failure and 0 is returned, so the test carries on with
    // the first row.
    int row(const OmDCalPage& page, const OmDCalTarget* target) const
    {
        for (std::size_t i = 0; i < page.m_total.size(); ++i) {
            if (page.m_total[i].get_id() == OmId(target->get_id(), -1, -1)) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no row for " << target->get_name();
        return 0;
    }

    // Owns every object the pointers below refer to. A pointer also ends with its object: one case
    // deletes m_gymRecord through the database.
    std::unique_ptr<ZaZorad> m_ririz;
    OmDCalTarget* m_energy = nullptr;
    OmDCalTarget* m_protein = nullptr;
    OmDCalTarget* m_weight = nullptr;
    OmDMeal* m_breakfast = nullptr;
    OmDMeal* m_gym = nullptr;
    OmDInput* m_toast = nullptr;
    OmDRecord* m_breakfastRecord = nullptr;
    OmDRecord* m_gymRecord = nullptr;
};

TEST_F(CalDayPage, HandWorkedDay)
{
    OmCalMgr& cal = m_ririz->cal();
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
    const OmDCalPage& page = cal.day();
    // The resting energy is asked of the manager for the page's own date and a full day of 86400
    // seconds, so the test fixes how the page adds it up and not its value.
    const double bmr = cal.calculate_bmr(page.get_date(), 86400);
    EXPECT_EQ(page.m_exerciseEnergy, 1500);
    EXPECT_EQ(page.m_activeEnergy, 1500);
    EXPECT_EQ(page.m_bmrEnergy, bmr);
    EXPECT_DOUBLE_EQ(page.m_totalEnergy, 1500 + bmr);
    const std::size_t n = static_cast<std::size_t>(cal.get_ntargets());
    // One entry per target in each list, even where the text is empty; without that the shared row
    // index would point at the wrong target.
    for (const auto* list : {&page.m_heading, &page.m_minimum, &page.m_maximum, &page.m_activeText,
                             &page.m_restingText}) {
        EXPECT_EQ(list->size(), n);
    }

    const OmColour green(80, 100, 80, 100);
    const OmColour blue(80, 80, 100, 100);
    const OmColour white(100, 100, 100, 100);
    // Texts follow the locale of the tests, group separators and all.
    const struct {
        const OmDCalTarget* target;
        const char* total;
        OmColour colour;
        const char* min;
        const char* max;
        const char* remaining;
        OmColour remainingColour;
    } rows[] = {
        // Energy: 2000 eaten less 1500 run; projected at its minimum's side.
        {m_energy, "500", blue, "8,000", "10,000", "> 7,500", blue},
        {m_protein, "10", blue, "50", "80", "> 40", blue},
        // A measured value without limits.
        {m_weight, "70", green, "", "", "", white},
    };
    // Rows are looked up by target, so the test doesn't depend on the order in which the page
    // lists them. The remaining text counts up to the minimum: 8000 - 500 = 7,500 and 50 - 10 =
    // 40.
    for (const auto& r : rows) {
        const std::size_t i = static_cast<std::size_t>(row(page, r.target));
        EXPECT_EQ(page.m_heading[i], r.target->get_name());
        EXPECT_EQ(page.m_total[i].get_text(), r.total) << r.target->get_name();
        EXPECT_EQ(page.m_total[i].get_colour(), r.colour) << r.target->get_name();
        EXPECT_EQ(page.m_minimum[i], r.min) << r.target->get_name();
        EXPECT_EQ(page.m_maximum[i], r.max) << r.target->get_name();
        EXPECT_EQ(page.m_remaining[i].get_text(), r.remaining) << r.target->get_name();
        EXPECT_EQ(page.m_remaining[i].get_colour(), r.remainingColour) << r.target->get_name();
    }
    const std::size_t e = static_cast<std::size_t>(row(page, m_energy));
    const std::size_t p = static_cast<std::size_t>(row(page, m_protein));
    EXPECT_EQ(page.m_activeText[e], "1,500");
    // A target the exercise doesn't touch gets an empty text, not "0".
    EXPECT_TRUE(page.m_activeText[p].empty());

    ASSERT_EQ(page.m_food.size(), 1);
    const OmDCalPageGroup& breakfast = *page.m_food[0];
    EXPECT_EQ(breakfast.m_name.get_text(), "Breakfast");
    EXPECT_EQ(breakfast.m_name.get_colour(), white);
    ASSERT_EQ(breakfast.m_entry.size(), 1);
    EXPECT_EQ(breakfast.m_entry[0]->m_name, "Toast");
    EXPECT_EQ(breakfast.m_entry[0]->m_quantity, "2");
    // A cell is amount times quantity, here 1000 * 2.
    EXPECT_EQ(breakfast.m_entry[0]->m_value[e], "2,000");
    EXPECT_EQ(breakfast.m_totalText[p], "10");
    EXPECT_EQ(page.m_foodTotal[e], 2000);
    EXPECT_EQ(page.m_foodTotalText[p], "10");

    // The exercise sessions by time: "Day so far", the gym, "Daily".
    ASSERT_EQ(page.m_exercise.size(), 3);
    EXPECT_EQ(page.m_exercise[1]->m_name.get_text(), "Gym");
    EXPECT_EQ(page.m_exercise[1]->m_totalText[e], "1,500");
    EXPECT_TRUE(page.m_exercise[1]->m_totalText[p].empty());
    // The total equals the gym's own figure, so the two sessions around it add nothing.
    EXPECT_EQ(page.m_exerciseTotalText[e], "1,500");
    ASSERT_EQ(page.m_measurement.size(), 1);
    // The measurement keeps the stored 70000, while the total cell above shows the same weighing
    // as "70".
    EXPECT_EQ(page.m_measurement[0]->get_value(), 70000);
}

TEST_F(CalDayPage, EnergyBalanceByTrackerMode)
{
    OmCalMgr& cal = m_ririz->cal();
    for (int mode : {1, 2, 3}) {
        cal.edit_tracker().set_calc(mode);
        // The day is the same in each round, yet the page must follow the new mode:
        // m_measuredEnergy goes from 0 in mode 1 to the full total in mode 2.
        ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
        const OmDCalPage& page = cal.day();
        // No tracker figures: active energy is the exercise, the total adds
        // the resting energy.
        EXPECT_EQ(page.m_activeEnergy, 1500) << mode;
        EXPECT_DOUBLE_EQ(page.m_totalEnergy, 1500 + page.m_restingEnergy) << mode;
        EXPECT_DOUBLE_EQ(page.m_measuredEnergy, mode == 1 ? 0 : 1500 + page.m_restingEnergy)
            << mode;
    }
}

TEST_F(CalDayPage, OverTheMaximum)
{
    OmCalMgr& cal = m_ririz->cal();
    // The 10 protein eaten is still below the minimum of 50 but above this maximum of 8, so the
    // maximum has to win.
    m_protein->set_maximum(8);
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
    const OmDCalPage& page = cal.day();
    const std::size_t p = static_cast<std::size_t>(row(page, m_protein));
    EXPECT_EQ(page.m_remaining[p].get_text(), "OVER");
    EXPECT_EQ(page.m_remaining[p].get_colour(), OmColour(100, 60, 60, 100));
    // A page of another day holds nothing of this one.
    ASSERT_EQ(cal.set_date(at(2027, 1, 5, 12)), OmErrC_ok);
    // The breakfast group itself stays on an empty day; only its entries go.
    EXPECT_TRUE(cal.day().m_food[0]->m_entry.empty());
    EXPECT_TRUE(cal.day().m_measurement.empty());
}

// Everything a pass leaves: each item's recency and the totals and ratings
// of its amounts, each target's limits and running figures, the day page.
std::string pass_result(const OmCalMgr& cal)
{
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart, so equal strings mean equal
    // figures.
    out.precision(17);
    for (int i = 0; i < cal.get_ninputs(); ++i) {
        const OmDInput* item = cal.get_input_no(i);
        out << item->get_name() << ' ' << item->recent_rating() << ' ' << item->uses_repeats();
        for (int k = 0; k < item->get_ntargets(); ++k) {
            const OmDInputTarget* t = item->get_target_no(k);
            out << " [" << t->get_target() << ' ' << t->get_amount() << ' ' << t->get_total() << ' '
                << t->get_rating() << ']';
        }
        out << '\n';
    }
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        const OmDCalTarget* t = cal.get_target_no(i);
        for (double v : {t->get_minimum(), t->get_maximum(), t->m_weekTotal, t->m_weekMinimum,
                         t->m_weekMaximum, t->m_weekProjected, t->m_periodTotal, t->m_periodMinimum,
                         t->m_periodMaximum, t->m_periodProjected}) {
            out << v << ' ';
        }
        out << '\n';
    }
    out << cal.day();
    return out.str();
}

// The window recalculates twice on a day change: moving the day, then its
// redisplay. The second pass keeps the first's results when nothing it
// reads has changed in between, and its results are always those of a
// fresh pass.
TEST_F(CalDayPage, RedisplayAfterADayChangeEqualsAFreshPass)
{
    // The lambdas capture this and read the members only when called, so they act on the objects
    // of the latest build() although the table is filled before it. The last field says whether
    // the change must show in pass_result().
    const struct {
        const char* what;
        std::function<void()> change;
        bool changes;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a record's quantity", [this] { m_breakfastRecord->set_quantity(3); }, true},
        {"a new record of another day",
         [this] { make_record(*m_ririz, at(2027, 1, 2, 7), *m_breakfast, *m_toast, 2); }, true},
        {"a record deleted",
         [this] { EXPECT_EQ(m_ririz->delete_object(m_gymRecord->get_id(), "Delete"), OmErrC_ok); },
         true},
        {"a target's maximum", [this] { m_protein->set_maximum(9); }, true},
        {"a weighing",
         [this] { add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 4, 7), 71000); }, true},
        {"an item's amount",
         [this] { m_toast->set_input_target(m_protein->get_id(), 7, m_ririz->cal(), false); },
         true},
        {"the clock's next second", [] { set_now(ririz_clock() + 1000000); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_now(ririz_clock());
        // A new database for each case keeps the changes from adding up.
        build();
        OmCalMgr& cal = m_ririz->cal();
        ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
        const std::string moved = pass_result(cal);
        c.change();
        ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        const std::string shown = pass_result(cal);
        // Guards the cases themselves: a change that left no trace in the result could not reveal
        // a pass that was wrongly spared.
        EXPECT_EQ(shown != moved, c.changes);
        // A pass that is never kept: the reference.
        ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        EXPECT_EQ(shown, pass_result(cal));
    }
}

// Only the recalculation right after the day moved can be spared, and only
// with no edit open: a cancelled edit puts its values back unstamped.
TEST_F(CalDayPage, OnlyTheRedisplayRightAfterTheMoveIsSpared)
{
    OmCalMgr& cal = m_ririz->cal();
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
    // A figure no stamp covers shows whether the pass ran.
    m_protein->m_periodTotal = -1;
    // This pass is spared, so the -1 survives; the next one runs and writes the period total
    // again. The 10 is the day's own two servings, without the 25 of the day before.
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(m_protein->m_periodTotal, -1);
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(m_protein->m_periodTotal, 10);

    const std::string before = pass_result(cal);
    ASSERT_EQ(m_ririz->edit_object(m_toast->get_id(), false, -1), OmErrC_ok);
    m_toast->set_input_target(m_protein->get_id(), 7, cal, false);
    // The day is set while the edit is open, so this pass works with 7 protein a serving, 14 in
    // all. After the revert the amount is 5 again, and sparing the next pass would leave the 14
    // standing.
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
    ASSERT_EQ(m_ririz->revert_object(m_toast->get_id()), OmErrC_ok);
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    EXPECT_EQ(pass_result(cal), before);
}

} // namespace
