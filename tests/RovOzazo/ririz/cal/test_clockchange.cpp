// The calorie dates in Berlin across the clock changes of 2027 (28 March,
// 31 October): days, weeks and months in local time, a meal's time of day
// and reminder on the user's clock, fasting days, reviews,
// measurements and their series, and the moves of the day shown.
#include "LibDate/date/omdateslot.h"
#include "LibDate/dateset/omdatetable.h"
#include "LibGui/base/omnotifyitem.h"
#include "RovOzazo/ririz/cal/omdcalfast.h"
#include "caltest.h"
#include "tests/LibDate/date/datetestutil.h"

namespace
{

// Runs the calorie code with the process in Berlin time and the locale on local time, so that days
// of 23 and 25 hours occur. Tests set the clock with now_local, state moments with local or utc,
// and compare seconds since the epoch, where a one-hour slip cannot hide. SetUp changes zone and
// locale, which are shared by the whole process, and TearDown puts them back in reverse order. The
// zone has to be in force before the base fixture starts, and it is released after the base
// fixture has finished.
class CalClockChange : public CalFixture
{
protected:
    void SetUp() override
    {
        m_tz = std::make_unique<omdatetest::TzScope>("Europe/Berlin");
        CalFixture::SetUp();
        m_zone = omlocale()->get_timezone();
        omlocale()->set_timezone(OmDate::C_LocalTime);
    }
    void TearDown() override
    {
        omlocale()->set_timezone(m_zone);
        CalFixture::TearDown();
        m_tz.reset();
    }
    // Takes month and day as people write them and subtracts one from each, since OmDate counts
    // both from zero.
    static OmDate local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return OmDate(y, mo - 1, d - 1, h, mi, s, 0, OmDate::C_LocalTime);
    }
    static void now_local(int y, int mo, int d, int h, int mi = 0, int s = 0)
    {
        // The clock of the tests runs in microseconds, while get_time_t gives seconds.
        set_now(local(y, mo, d, h, mi, s).get_time_t() * 1000000LL);
    }
    static std::int64_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        // Expected moments come from this helper rather than from OmDate, so a zone error in
        // OmDate cannot cancel itself out in a comparison.
        return omdatetest::utc(y, mo, d, h, mi, s);
    }
    std::unique_ptr<omdatetest::TzScope> m_tz;
    int m_zone = 0;
};

TEST_F(CalClockChange, DayBounds)
{
    now_local(2027, 3, 28, 14);
    const OmDate now = OmDateUtils::now();
    // 14:00 is already summer time, two hours ahead of UTC, while the day began in winter time,
    // one hour ahead. From 23:00 UTC to 21:59:59 UTC the day lasts 23 hours.
    EXPECT_EQ(now.get_time_t(), utc(2027, 3, 28, 12));
    EXPECT_EQ(OmDateUtils::start_day(now).get_time_t(), utc(2027, 3, 27, 23));
    EXPECT_EQ(OmDateUtils::end_day(now).get_time_t(), utc(2027, 3, 28, 21, 59, 59));
    now_local(2027, 10, 31, 14);
    const OmDate autumn = OmDateUtils::now();
    // The reverse in autumn: the day starts in summer time and ends in winter time, 25 hours in
    // all.
    EXPECT_EQ(OmDateUtils::start_day(autumn).get_time_t(), utc(2027, 10, 30, 22));
    EXPECT_EQ(OmDateUtils::end_day(autumn).get_time_t(), utc(2027, 10, 31, 22, 59, 59));
}

// A meal's time and reminder are times of day on the user's clock, on the
// change days too: Lunch at 12:00 is due (missing) from 14:00, and a 17:30
// reminder is set for 17:30, not for midnight plus 17 h 30 min (18:30 in
// spring, 16:30 in autumn).
TEST_F(CalClockChange, MealDueAndReminderOnTheChangeDay)
{
    QTemporaryDir files;
    auto ririz = create_ririz(files);
    ririz->cal().set_setup(true);
    OmDMeal* lunch = make_meal(*ririz, "Lunch", -2, 12);
    lunch->set_check(true);
    OmDMeal* dinner = make_meal(*ririz, "Dinner", -2, 18);
    dinner->set_check(true);
    dinner->set_reminder(OmDuration(17 * 3600 + 1800));
    struct Case {
        int month, day, hour, minute;
        bool lunchMissing;
    };
    // Each season has rows that elapsed time would get wrong. Fourteen hours after midnight is
    // 15:00 on the spring day, so 14:01 and 14:30 would come out as not yet missing. In autumn it
    // is 13:00, so 13:30 and 13:59 would come out as missing too early.
    const Case cases[] = {
        {3, 28, 13, 59, false},  {3, 28, 14, 1, true},    {3, 28, 14, 30, true},
        {10, 31, 13, 30, false}, {10, 31, 13, 59, false}, {10, 31, 14, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " +
                     std::to_string(c.hour) + ":" + std::to_string(c.minute));
        now_local(2027, c.month, c.day, c.hour, c.minute);
        bool lunchMissing = false;
        std::vector<std::int64_t> reminders;
        for (const OmNotifyItem* item : ririz->calC().generate_notify()) {
            lunchMissing = lunchMissing || item->get_message() == "Missing Lunch record today.";
            if (item->get_message() == "Reminder: Record Dinner.") {
                reminders.push_back(item->get_schedule().get_time_t());
            }
        }
        EXPECT_EQ(lunchMissing, c.lunchMissing);
        // Comparing the whole list also demands exactly one reminder for Dinner, so a missing or
        // doubled one fails as well.
        EXPECT_EQ(reminders,
                  std::vector<std::int64_t>{local(2027, c.month, c.day, 17, 30).get_time_t()});
    }
    // Planned ahead when the meal's time of day lies at least four hours on.
    now_local(2027, 3, 28, 10);
    OmDMeal* m14 = make_meal(*ririz, "M14", -2, 14);
    OmDMeal* m1359 = make_meal(*ririz, "M1359", -2, 13, 59);
    EXPECT_TRUE(m14->is_future(local(2027, 3, 28, 12)));
    EXPECT_FALSE(m1359->is_future(local(2027, 3, 28, 12)));
    ririz->unload();
}

// The days of a meal's records step the calendar: the day after a last
// update on a change day starts at midnight, not 24 hours after the day's
// start (01:00 in spring, 23:00 the evening before in autumn), and the day
// before a missing day is its own midnight too.
TEST_F(CalClockChange, MealDaysStepTheCalendar)
{
    auto ririz = open_ririz();
    clear_calorie(*ririz);
    OmCalMgr& cal = ririz->cal();
    OmDMeal* lunch = make_meal(*ririz, "Lunch", -2, 12);
    OmDInput* bread = add_input(*ririz, true, "Bread");
    // One early record gives the meal a history; apart from it the last update decides from which
    // day records are missing.
    make_record(*ririz, local(2027, 3, 1, 12), *lunch, *bread);
    struct Case {
        const char* what;
        int lastMonth, lastDay, lastHour, lastMinute;
        int nowMonth, nowDay;
        int month, day; // the day from which the meal is missing; 0 for none
    };
    // In the third row the last update lies half an hour into a 25-hour day. Midnight plus 24
    // hours would be 23:00 on the same day and report 31 October as missing. Stepping the calendar
    // leads to 1 November, which is today, and at 09:00 a noon meal is not missing yet.
    const Case cases[] = {
        {"updated on the spring change day", 3, 28, 20, 0, 3, 30, 3, 29},
        {"updated on the autumn change day", 10, 31, 20, 0, 11, 2, 11, 1},
        {"updated at 00:30 on the autumn change day", 10, 31, 0, 30, 11, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now_local(2027, c.nowMonth, c.nowDay, 9);
        lunch->set_lastupdate(local(2027, c.lastMonth, c.lastDay, c.lastHour, c.lastMinute));
        // A blank date is how both queries say that no day is missing.
        const OmDate want = c.month == 0 ? OmDateUtils::blank_date() : local(2027, c.month, c.day);
        EXPECT_EQ(cal.meal_missing(*lunch).get_time_t(), want.get_time_t())
            << omdatetest::write(cal.meal_missing(*lunch));
        EXPECT_EQ(cal.meal_incomplete(*lunch).get_time_t(), want.get_time_t())
            << omdatetest::write(cal.meal_incomplete(*lunch));
    }

    // A checked meal with records up to the spring change day misses the
    // 29th; its last update becomes the 28th's midnight.
    lunch->set_check(true);
    // With the last update blank, the answer has to come from the records themselves. Together
    // with the one made above on 1 March they fill the days from the 1st to the 28th.
    lunch->set_lastupdate(OmDateUtils::blank_date());
    for (int day = 2; day <= 28; ++day) {
        make_record(*ririz, local(2027, 3, day, 12), *lunch, *bread);
    }
    now_local(2027, 3, 31, 9);
    EXPECT_EQ(cal.meal_missing(*lunch).get_time_t(), local(2027, 3, 29).get_time_t());
    ASSERT_EQ(cal.mark_meals_complete(), OmErrC_ok);
    // Going back 24 hours from midnight on the 29th would give 23:00 on the 27th, a day too early.
    EXPECT_EQ(lunch->get_lastupdate().get_time_t(), local(2027, 3, 28).get_time_t())
        << omdatetest::write(lunch->get_lastupdate());
}

TEST_F(CalClockChange, FastingDaysCountedAcrossTheChange)
{
    auto ririz = open_ririz();
    clear_calorie(*ririz);
    OmDCalTarget* energy = add_target(*ririz, 0, 1, true, true);
    energy->set_calculated(false);
    energy->set_minimum(8000);
    energy->set_maximum(10000);
    energy->set_period(10, false);
    OmDCalFast fast;
    fast.set_fast(true, false);
    // The cap is read back from the plan so the expected ratios follow the plan's own energy.
    const double cap = fast.get_energy();
    struct Case {
        int nowMonth, nowDay, month, day;
        int fastDays, fullDays;
    };
    // Days that have already passed are not counted. With now before the week, its seven days hold
    // two fasts, Monday and Thursday. With now on Wednesday, the five days left hold just
    // Thursday's, and the last row shows that counting starts at now, not at the date asked about.
    // The spring week lasts 167 hours, so dividing elapsed time by 24 hours and rounding down
    // would lose a day.
    const Case cases[] = {
        {3, 10, 3, 24, 2, 5},   // spring week, now before it
        {10, 10, 10, 27, 2, 5}, // autumn week
        {3, 24, 3, 24, 1, 4},   // now Wednesday of the spring week: Wed..Sun
        {10, 27, 10, 29, 1, 4}, // autumn, Wed..Sun
    };
    for (const Case& c : cases) {
        now_local(2027, c.nowMonth, c.nowDay, 10);
        const OmDate date = local(2027, c.month, c.day, 12);
        ASSERT_EQ(fast.setup(ririz->calC(), date), OmErrC_ok);
        // The daily maximum that setup works with. Taking it from the ririz keeps the test
        // independent of how the target's period shapes it.
        const double x = ririz->calC().get_minmax_for_period(date, *energy, false).second;
        const int total = c.fastDays + c.fullDays;
        EXPECT_NEAR(fast.get_fastratio(), cap / x, 1e-9) << c.month << "/" << c.day;
        // The same spreading as in a full week, for the days that remain. If x were 10000, the
        // Wednesday rows would give (50000 - 2092.9) / 4 = 11976.775 a day, a ratio of about
        // 1.1977.
        EXPECT_NEAR(fast.get_fullratio(), (total * x - cap * c.fastDays) / c.fullDays / x, 1e-9)
            << c.month << "/" << c.day << " x=" << x;
    }
}

TEST_F(CalClockChange, ReviewAfterTheWeekTurns)
{
    OmDCalFast fast;
    fast.set_doreview(true);
    now_local(2027, 3, 24, 10);
    fast.mark_review();
    EXPECT_FALSE(fast.needs_review());
    // The first day of the week depends on the locale, so the turning point is worked out for
    // either setting instead of being assumed.
    const int first = omlocale()->get_firstday(); // 0 Sunday, 1 Monday
    // Week starts Monday Mar 29 (or Sunday Mar 28); half a day before it.
    const int startDay = first == 1 ? 29 : 28;
    // One minute before noon on the day before the new week the review of the 24th still holds;
    // one second after noon it has run out.
    now_local(2027, 3, startDay - 1, 11, 59);
    EXPECT_FALSE(fast.needs_review());
    now_local(2027, 3, startDay - 1, 12, 0, 1);
    EXPECT_TRUE(fast.needs_review());
}

TEST_F(CalClockChange, MeasurementsAcrossTheChange)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    clear_calorie(*ririz);
    OmDCalTarget* weight = add_target(*ririz, 100, 103, false, false, "W");
    OmDMeal* session = make_meal(*ririz, "Weigh", weight->get_id(), 7);
    now_local(2027, 3, 29, 15, 30, 20);
    OmDMeasurement* m = nullptr;
    // A measurement for a past day takes its time from the weighing session, not from the noon
    // passed in.
    ASSERT_EQ(cal.add_measurement(local(2027, 3, 28, 12), m, weight->get_id(), 70000), OmErrC_ok);
    // The session's time of day on the user's clock: 07:00 summer time.
    EXPECT_EQ(m->get_time().m_start.get_time_t(), local(2027, 3, 28, 7).get_time_t());
    // Adding a measurement also moves the session's last update to the measurement's start.
    EXPECT_EQ(session->get_lastupdate(), m->get_time().m_start);
    OmDMeasurement* t = nullptr;
    ASSERT_EQ(cal.add_measurement(local(2027, 3, 29, 9), t, weight->get_id(), 69000), OmErrC_ok);
    // For today the current time is used instead of the session's 07:00, with the seconds dropped:
    // 15:30:20 becomes 15:30:00.
    EXPECT_EQ(t->get_time().m_start.get_time_t(), local(2027, 3, 29, 15, 30).get_time_t());

    // A daily series across the change: 81 before, 80 on day 1, 78 on day 4.
    auto r2 = open_ririz();
    clear_calorie(*r2);
    OmDCalTarget* w2 = add_target(*r2, 100, 103, false, false, "W");
    add_measurement(*r2, w2->get_id(), local(2027, 3, 20, 8), 81);
    add_measurement(*r2, w2->get_id(), local(2027, 3, 27, 8), 80);
    add_measurement(*r2, w2->get_id(), local(2027, 3, 30, 8), 78);
    const OmDateSlot slot(local(2027, 3, 26), local(2027, 3, 31, 23, 59, 59));
    OmPtrArray<OmDMeasurement> series = r2->calC().measurement_series(slot, 0, 100);
    // The 26th has no measurement and takes the last earlier value, 81, unchanged. Between the
    // 27th and the 30th the fall of 2 is split evenly over three calendar days, although just 71
    // hours pass between the two weighings. After the last measurement its value is held.
    const double want[] = {81, 80, 79.3333333, 78.6666667, 78, 78};
    ASSERT_EQ(series.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(series[i]->get_value(), want[i], 1e-6) << i;
    }
}

TEST_F(CalClockChange, DayMovesByText)
{
    // Half past midnight is still winter time, while noon of the same day is summer time, so "now
    // 12PM" crosses the change.
    now_local(2027, 3, 28, 0, 30);
    struct Case {
        const char* text;
        std::int64_t want;
    };
    // "+-1d" steps one day back. Noon stays noon on the clock while its UTC hour moves between 10
    // and 11, as 27 and 28 March show. The last dated rows cross a year's end and reach 29
    // February of a leap year.
    const Case cases[] = {
        {"27-Mar-2027 +1d 12PM", utc(2027, 3, 28, 10)},
        {"28-Mar-2027 +1d 12PM", utc(2027, 3, 29, 10)},
        {"28-Mar-2027 +-1d 12PM", utc(2027, 3, 27, 11)},
        {"31-Oct-2027 +-1d 12PM", utc(2027, 10, 30, 10)},
        {"31-Dec-2024 +1d 12PM", utc(2025, 1, 1, 11)},
        {"01-Mar-2024 +-1d 12PM", utc(2024, 2, 29, 11)},
        {"now 12PM", utc(2027, 3, 28, 10)},
    };
    for (const Case& c : cases) {
        const OmDate d = OmDateUtils::read_date(c.text, nullptr, nullptr);
        EXPECT_EQ(d.get_time_t(), c.want) << c.text;
    }
    const OmDate page = local(2027, 3, 28, 12);
    // A page's date printed in this format is the kind of text the moves above start from.
    EXPECT_EQ(page.to_string("%d-%b-%Y"), "28-Mar-2027");
    now_local(2027, 3, 28, 23, 30);
    // Late in the evening the answer is the same noon as at 00:30: the day counts, not the
    // distance from now.
    EXPECT_EQ(OmDateUtils::read_date("now 12PM", nullptr, nullptr).get_time_t(),
              utc(2027, 3, 28, 10));
}

TEST_F(CalClockChange, TargetSlotsAndFactors)
{
    OmDCalTarget t;
    t.set_minimum(10);
    t.set_period(100, false);
    const OmDate sunday = local(2027, 3, 28, 14);
    const OmDateSlot total = t.period_total_slot(sunday);
    const int first = omlocale()->get_firstday();
    // With weeks from Monday the slot begins on the 22nd at midnight winter time, 23:00 UTC the
    // day before. With weeks from Sunday it begins on the 28th itself. Either way it ends with the
    // day asked about.
    EXPECT_EQ(total.m_start.get_time_t(), first == 1 ? utc(2027, 3, 21, 23) : utc(2027, 3, 27, 23));
    EXPECT_EQ(total.m_end.get_time_t(), utc(2027, 3, 28, 21, 59, 59));
    t.set_period(20, false);
    now_local(2024, 2, 10, 12);
    // The minimum of 10 is multiplied by the days of the current month: 29 in February 2024, then
    // 31 and 30.
    EXPECT_EQ(t.get_total_minimum(), 290);
    now_local(2024, 3, 31, 23, 30);
    EXPECT_EQ(t.get_total_minimum(), 310);
    // In UTC this moment is still 31 March, 22:30. The expected 300 requires the month to be taken
    // from the local date.
    now_local(2024, 4, 1, 0, 30);
    EXPECT_EQ(t.get_total_minimum(), 300);
}

TEST_F(CalClockChange, WeeklySeriesDaysAndTable)
{
    // The locale outlives the test, so its first weekday is remembered here and put back at the
    // end. Monday is forced because the expected weeks depend on it.
    const int firstDay = omlocale()->get_firstday();
    omlocale()->set_firstday(1);
    now_local(2027, 4, 6, 10);
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    clear_calorie(*ririz);
    OmDCalTarget* weight = add_target(*ririz, 100, 103, false, false, "W");
    OmDCalTarget* fat = add_target(*ririz, 1, 100, true, false, "Fat");
    OmDCalTarget* time = add_target(*ririz, 130, 400, false, true, "Time");
    OmDCalTarget* net = add_target(*ririz, 0, 1, true, true, "Net");
    add_measurement(*ririz, weight->get_id(), local(2027, 3, 22, 8), 80);
    add_measurement(*ririz, weight->get_id(), local(2027, 3, 29, 8), 73);
    const OmDateSlot two(local(2027, 3, 22), local(2027, 4, 4, 23, 59, 59));
    OmPtrArray<OmDMeasurement> weeks = cal.measurement_series(two, 1, 100);
    ASSERT_EQ(weeks.size(), 2);
    // A week's value is the mean of its daily values. The fall from 80 to 73 gives 80, 79, 78, 77,
    // 76, 75, 74, which average 77. The second week holds 73 throughout.
    EXPECT_NEAR(weeks[0]->get_value(), 77, 1e-9);
    EXPECT_NEAR(weeks[1]->get_value(), 73, 1e-9);
    // An entry of the weekly series is dated at the last second of its week.
    EXPECT_EQ(weeks[0]->get_time().m_start.get_time_t(),
              local(2027, 3, 28, 23, 59, 59).get_time_t());
    EXPECT_EQ(weeks[1]->get_time().m_start.get_time_t(),
              local(2027, 4, 4, 23, 59, 59).get_time_t());

    OmDInput* butter = add_input(*ririz, true, "Butter");
    OmDInput* row = add_input(*ririz, false, "Row");
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    butter->set_input_target(fat->get_id(), 8, cal, false);
    butter->set_input_target(net->get_id(), 1000, cal, false);
    row->set_includebmr(false);
    row->set_input_target(net->get_id(), 300, cal, false);
    OmDMeal* lunch = make_meal(*ririz, "Lunch", -2, 12);
    OmDMeal* gym = make_meal(*ririz, "Gym", -3, 18);
    make_record(*ririz, local(2027, 3, 23, 12), *lunch, *butter);
    make_record(*ririz, local(2027, 3, 23, 13), *lunch, *butter);
    // 23:30 on Sunday is the edge of the first week: the session must be counted there and not
    // slip into the next.
    make_record(*ririz, local(2027, 3, 28, 23, 30), *gym, *row);
    make_record(*ririz, local(2027, 3, 30, 12), *lunch, *butter);
    ASSERT_EQ(cal.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);

    std::vector<OmDateSlot> columns =
        OmDateSlot::slot_series(local(2027, 3, 22, 12), local(2027, 4, 4, 12), 1);
    ASSERT_EQ(columns.size(), 2u);
    for (OmDateSlot& slot : columns) {
        // The column bounds are passed through ignore_zone before they go into the tables. The
        // length of the first column, checked below, depends on it.
        slot.m_start = OmDateUtils::ignore_zone(slot.m_start);
        slot.m_end = OmDateUtils::ignore_zone(slot.m_end);
    }
    // The position in this list is the second index of get_value below: 0 weight, 1 fat, 2 time, 3
    // net. The first index is the week.
    const std::vector<int> ids = {weight->get_id(), fat->get_id(), time->get_id(), net->get_id()};
    OmDateTable counts;
    counts.initialise(columns, ids);
    ASSERT_EQ(cal.relevant_days(counts), OmErrC_ok);
    // 604799 is seven times 86400 less one second, so the week counts by the clock on the wall.
    // Elapsed time would be an hour shorter, 601199 seconds.
    EXPECT_NEAR(counts.get_value(0, 2), 604799.0 / 86400, 1e-9);
    // The two butter records of the 23rd count as one day. The 28th counts for fat although its
    // one record, Row, was given no fat.
    EXPECT_EQ(counts.get_value(0, 1), 2); // Tue 23rd and Sun 28th
    EXPECT_EQ(counts.get_value(1, 1), 1); // Tue 30th
    OmDateTable totals;
    totals.initialise(columns, ids);
    ASSERT_EQ(cal.populate_table(totals, 1), OmErrC_ok);
    // Two servings at 8 each, against one in the second week.
    EXPECT_EQ(totals.get_value(0, 1), 16);
    EXPECT_EQ(totals.get_value(1, 1), 8);
    // Exercise is taken off the food: two butters at 1000 less the 300 of Row. Its late Sunday
    // record lands in this column, so the second week keeps its full 1000.
    EXPECT_EQ(totals.get_value(0, 3), 2000 - 300);
    EXPECT_EQ(totals.get_value(1, 3), 1000);
    // A measured target is filled with the weekly mean from the series, not with a sum.
    EXPECT_NEAR(totals.get_value(0, 0), 77, 1e-9);
    EXPECT_NEAR(totals.get_value(1, 0), 73, 1e-9);
    omlocale()->set_firstday(firstDay);
}

} // namespace
