// Measurement series and the summary table against hand-worked figures:
// weeks start on Monday, the clock is Monday 2027-01-04 09:00.
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdatetable.h"
#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omtable.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "caltest.h"

namespace
{

// Checks the daily measurement series, the adding of measurements and the summary table built from
// them. The fixture opens the data with a weight target in place, and the tests add measurements
// and food records on chosen days around the fixed clock. The series fills the days between
// measurements, and the table groups days by range, so the expected figures depend on the clock,
// the first day of the week and, in the last part, the time zone. The first day of the week is a
// shared locale setting, which the fixture saves and puts back.
class CalSummary : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        // The old setting must be saved before the next line overwrites it, because the locale
        // object outlives the test.
        m_firstDay = omlocale()->get_firstday();
        omlocale()->set_firstday(1);
        m_ririz = open_ririz();
        m_weight = add_target(*m_ririz, 100, 103, false, false, "Weight");
    }
    void TearDown() override
    {
        // The data goes first, while the locale setting and the base fixture it was opened under
        // are still in place.
        m_ririz.reset();
        omlocale()->set_firstday(m_firstDay);
        CalFixture::TearDown();
    }
    static int row_of(const OmTable& table, const OmDCalTarget* target, int rows)
    {
        for (int r = 0; r < rows; ++r) {
            // Rows are matched by the target's id in the row header, not by position, so the tests
            // do not depend on the display order.
            if (table.get_row_header(r).get_id() == OmId(target->get_id(), -1, -1)) {
                return r;
            }
        }
        // ADD_FAILURE marks the test as failed without leaving the function, which a function
        // returning a value needs; the ASSERT macros work only in void ones. The 0 lets the caller
        // carry on.
        ADD_FAILURE() << "no row for " << target->get_name();
        return 0;
    }

    int m_firstDay = 0;
    std::unique_ptr<ZaZorad> m_ririz;
    OmDCalTarget* m_weight = nullptr;
};

TEST_F(CalSummary, DailySeriesFillsBetweenMeasurements)
{
    OmCalMgr& cal = m_ririz->cal();
    const int id = m_weight->get_id();
    add_measurement(*m_ririz, id, at(2026, 12, 20), 81);
    add_measurement(*m_ririz, id, at(2027, 1, 2, 8), 80);
    add_measurement(*m_ririz, id, at(2027, 1, 5, 8), 78);
    const OmDateSlot span(at(2027, 1, 1), at(2027, 1, 6, 23, 59), false);
    const OmPtrArray<OmDMeasurement> series = cal.measurement_series(span, 0, 100);
    // On 1 January the series holds the 81 last measured before the span; it does not slope
    // towards the next value, which would give about 80.08. From 80 on the 2nd to 78 on the 5th it
    // falls by 2/3 a day, and after the last measurement it stays at 78.
    const double want[] = {81, 80, 80 - 2.0 / 3, 80 - 4.0 / 3, 78, 78};
    ASSERT_EQ(series.size(), 6);
    for (int d = 0; d < 6; ++d) {
        EXPECT_NEAR(series[d]->get_value(), want[d], 1e-9) << d;
        EXPECT_EQ(series[d]->get_targetid(), id);
    }
    // The average is taken over the six daily values, 475 / 6 or about 79.17, and not over the
    // measurements alone.
    EXPECT_NEAR(cal.average_measurement(span, 100),
                (81 + 80 + 79.333333333 + 78.666666667 + 78 + 78) / 6, 1e-6);
    // A moment, not a span: the value measured then.
    EXPECT_EQ(cal.average_measurement(OmDateSlot(at(2027, 1, 3)), 100), 80);

    // With nothing measured before the span, its first day takes the
    // earliest value after, so the series starts there instead of at 0.
    auto other = open_ririz();
    OmDCalTarget* w = add_target(*other, 100, 103, false, false, "Weight");
    add_measurement(*other, w->get_id(), at(2027, 1, 3, 8), 90);
    const OmPtrArray<OmDMeasurement> rising = other->calC().measurement_series(
        OmDateSlot(at(2027, 1, 1), at(2027, 1, 3, 23), false), 0, 100);
    ASSERT_EQ(rising.size(), 3);
    EXPECT_EQ(rising[0]->get_value(), 90);
}

TEST_F(CalSummary, AddMeasurementTakesTheSessionTime)
{
    OmCalMgr& cal = m_ririz->cal();
    OmDMeal* session = make_meal(*m_ririz, "Weigh", m_weight->get_id(), 7);
    OmDMeasurement* m = nullptr;
    ASSERT_EQ(cal.add_measurement(at(2027, 1, 3, 15), m, m_weight->get_id(), 70000), OmErrC_ok);
    // For a past day the session's 07:00 replaces the 15:00 passed in, and the session's last
    // update moves to the same moment.
    EXPECT_EQ(m->get_time().m_start, at(2027, 1, 3, 7));
    EXPECT_EQ(session->get_lastupdate(), at(2027, 1, 3, 7));
    ASSERT_EQ(cal.add_measurement(at(2027, 1, 4, 15), m, m_weight->get_id(), 69000), OmErrC_ok);
    // For the current day the clock decides: the time is the present minute, neither the 15:00
    // passed in nor the session's hour.
    EXPECT_EQ(m->get_time().m_start, OmDateUtils::round_minute(OmDateUtils::now()));
    EXPECT_EQ(cal.get_measurement_id(m->get_id()), m);
    // A blank date and the id -1 set no restriction, so both measurements come back.
    EXPECT_EQ(cal.query_measurements(OmDateSlot(OmDateUtils::blank_date()), -1).size(), 2);
}

TEST_F(CalSummary, TableByDayAndByWeek)
{
    OmCalMgr& cal = m_ririz->cal();
    OmDCalTarget* protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
    protein->set_calculated(false);
    protein->set_minimum(50);
    protein->set_maximum(-1);
    OmDInput* toast = add_input(*m_ririz, true, "Toast");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    toast->set_input_target(protein->get_id(), 5, cal, false);
    OmDMeal* lunch = make_meal(*m_ririz, "Lunch", -2, 12);
    make_record(*m_ririz, at(2027, 1, 2, 12), *lunch, *toast);
    // Two servings of 5 make the 10 expected for 4 January.
    make_record(*m_ririz, at(2027, 1, 4, 8), *lunch, *toast, 2);
    add_measurement(*m_ririz, m_weight->get_id(), at(2027, 1, 3, 7), 70000);
    const int rows = cal.get_ntargets();

    // 2 January belongs to the week starting 28 December, so the weekly columns hold 5 and 10. The
    // monthly figure is (5 + 10) / 2 = 7.5: the empty 3 January is not counted as a day. The
    // weight was measured on the 3rd, yet the 2nd shows 70 too, because the earliest later value
    // fills the start.
    const struct {
        int range;
        std::vector<std::string> headers;
        std::vector<std::string> protein;
        std::vector<std::string> weight;
    } cases[] = {
        {0, {"02-Jan-27", "03-Jan-27", "04-Jan-27"}, {"5", "", "10"}, {"70", "70", "70"}},
        {1, {"28-Dec-26", "04-Jan-27"}, {"5", "10"}, {"70", "70"}},
        {2, {"Jan-27"}, {"7.5"}, {"70"}},
    };
    for (const auto& c : cases) {
        OmTable table;
        ASSERT_EQ(OmCalSummaryPage::create_summary(*m_ririz, table, c.range, 0), OmErrC_ok);
        const int p = row_of(table, protein, rows);
        const int w = row_of(table, m_weight, rows);
        for (std::size_t col = 0; col < c.headers.size(); ++col) {
            const int ci = static_cast<int>(col);
            EXPECT_EQ(table.get_column_header(ci).get_text(), c.headers[col]) << c.range;
            EXPECT_EQ(table.get_entry(ci, p).get_text(), c.protein[col]) << c.range << " " << col;
            EXPECT_EQ(table.get_entry(ci, w).get_text(), c.weight[col]) << c.range << " " << col;
        }
        const auto* range = dynamic_cast<const OmDataHandlerRange*>(table.get_row_data_handler(p));
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->get_minimum(), 50);
        // The maximum of -1 set above must arrive as "no range" and not as a limit of -1.
        EXPECT_EQ(range->get_maximum(), OmDataHandlerRange::C_NoRange);
    }
    // A limit of days back moves the first column.
    OmTable recent;
    // With 0 the table began at the oldest record, 2 January. With 1 it begins one day before the
    // clock's date, the 3rd.
    ASSERT_EQ(OmCalSummaryPage::create_summary(*m_ririz, recent, 0, 1), OmErrC_ok);
    EXPECT_EQ(recent.get_column_header(0).get_text(), "03-Jan-27");
    EXPECT_EQ(OmCalSummaryPage::get_range_types().get_row_name(2), "Monthly Average");

    // Days back are calendar days: just after midnight past Berlin's spring
    // change, seven days back is 22 March, not the evening of the 21st.
    omdatetest::TzScope berlin("Europe/Berlin");
    make_record(*m_ririz, at(2027, 3, 10, 12), *lunch, *toast);
    // The clock change on 28 March makes that day an hour short, so going back 7 times 24 hours
    // from 00:30 would land at 23:30 on the 21st and add a column.
    set_now(ririz_clock_at(2027, 3, 29, 0, 30));
    OmTable week;
    ASSERT_EQ(OmCalSummaryPage::create_summary(*m_ririz, week, 0, 7), OmErrC_ok);
    EXPECT_EQ(week.get_column_header(0).get_text(), "22-Mar-27");
}

} // namespace
