// An entry's dates across the clock changes of a zone with summer time
// (Berlin, 28 March and 31 October 2027): a day is a calendar day of 23 or
// 25 hours, an hour is sixty minutes, and a typed day, a booked day, a
// postponed day and a repeat keep the wall-clock times they have in UTC.
// Expected values are worked out by hand from the calendar.
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omlocale.h"

namespace
{

class ClockChangeTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        m_berlin = std::make_unique<omdatetest::TzScope>("Europe/Berlin");
        ASSERT_EQ(omlocale()->get_timezone(), OmDate::C_LocalTime);
    }
    void TearDown() override
    {
        m_berlin.reset();
        PlannerFixture::TearDown();
    }
    // A wall-clock time in Berlin, as the entry editor stores it.
    static OmDate local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return OmDate(y, mo - 1, d - 1, h, mi, s, 0, OmDate::C_DefaultTime);
    }
    std::unique_ptr<omdatetest::TzScope> m_berlin;
};

TEST_F(ClockChangeTest, TheLocalDatesAreTheCalendarsInstants)
{
    // The oracle itself: 28 March starts at 00:00 CET (UTC+1) and 09:00 that
    // day is CEST (UTC+2); 31 October 03:00 is CET again.
    EXPECT_EQ(local(2027, 3, 28).get_time_t(), omdatetest::calendar_utc(2027, 3, 27, 23));
    EXPECT_EQ(local(2027, 3, 28, 9).get_time_t(), omdatetest::calendar_utc(2027, 3, 28, 7));
    EXPECT_EQ(local(2027, 10, 31, 3).get_time_t(), omdatetest::calendar_utc(2027, 10, 31, 2));
}

// Typed start-after and due days take the start and the end of that local
// day, whatever its length.
TEST_F(ClockChangeTest, TypedDaysTakeTheLocalStartOrEndOfTheDay)
{
    auto project = open_project();
    set_now(local(2027, 3, 27, 12));
    struct Case {
        const char* name;
        const char* text;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"Start_After", "28 Mar", omdatetest::calendar_utc(2027, 3, 27, 23)},
        {"Due_Date", "28 Mar", omdatetest::calendar_utc(2027, 3, 28, 21, 59, 59)},
        {"Due_Date", "+1 Day", omdatetest::calendar_utc(2027, 3, 28, 21, 59, 59)},
        {"Start_After", "31 Oct", omdatetest::calendar_utc(2027, 10, 30, 22)},
        {"Due_Date", "31 Oct", omdatetest::calendar_utc(2027, 10, 31, 22, 59, 59)},
        {"Start_After", "28 Mar 9AM", omdatetest::calendar_utc(2027, 3, 28, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
        RirizEntry* task = add_entry(*project, nullptr, 'T', "Write");
        task->set_sysvalue(c.name, "", c.text);
        const OmDate& got = std::string(c.name) == "Due_Date"
                                ? task->get_due().get_due_orig()
                                : task->get_due().get_startafter_orig();
        ASSERT_TRUE(got.is_ok());
        EXPECT_EQ(got.get_time_t(), c.expected) << got.to_string("");
    }
}

// A whole-day booking fills the local day's free time in real hours; an
// exact booking lasts its hours whatever the clock shows.
TEST_F(ClockChangeTest, BookingsOnTheShortAndTheLongDay)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    RirizEntry* other = add_entry(*project, nullptr, 'T', "Other");

    // 30 hours from the start of the 23-hour day: 00:00 CET plus 30 h is
    // 07:00 CEST the next day.
    ASSERT_EQ(task->edit_spent().add_session(local(2027, 3, 28), hours(30), 1), OmErrC_ok)
        << last_raised().text;
    ASSERT_EQ(task->get_spent().get_session().size(), 1);
    EXPECT_EQ(task->get_spent().get_session()[0].m_date.m_start.get_time_t(),
              omdatetest::calendar_utc(2027, 3, 27, 23));
    EXPECT_EQ(task->get_spent().get_session()[0].m_date.m_end.get_time_t(),
              omdatetest::calendar_utc(2027, 3, 29, 5));

    // The 25-hour day: another session 00:00-01:00 CEST; three hours are
    // placed after it, 01:00 CEST to 03:00 CET.
    other->edit_spent().edit_session().add(OmDateSlot(local(2027, 10, 31), local(2027, 10, 31, 1)),
                                           2);
    RirizEntry* autumn = add_entry(*project, nullptr, 'T', "Autumn");
    ASSERT_EQ(autumn->edit_spent().add_session(local(2027, 10, 31), hours(3), 2), OmErrC_ok);
    ASSERT_EQ(autumn->get_spent().get_session().size(), 1);
    EXPECT_EQ(autumn->get_spent().get_session()[0].m_date.m_start.get_time_t(),
              omdatetest::calendar_utc(2027, 10, 30, 23));
    EXPECT_EQ(autumn->get_spent().get_session()[0].m_date.m_end.get_time_t(),
              omdatetest::calendar_utc(2027, 10, 31, 2));

    // Exact: 01:30 CET plus two hours is 04:30 CEST.
    RirizEntry* exact = add_entry(*project, nullptr, 'T', "Exact");
    exact->edit_spent().add_session(local(2027, 3, 28, 1, 30), hours(2), 1);
    EXPECT_EQ(exact->get_spent().get_session()[0].m_date.m_end.get_time_t(),
              omdatetest::calendar_utc(2027, 3, 28, 2, 30));

    // A journal note spends the real length of its slot: 01:00 to 04:00 on
    // the short day is two hours.
    RirizEntry* note = add_entry(*project, nullptr, 'J', "Note");
    note->edit_etime().set_orig_date(OmDateSlot(local(2027, 3, 28, 1), local(2027, 3, 28, 4)));
    note->edit_spent().recalculate_spent(true);
    EXPECT_EQ(note->get_spent().get_time_spent(), hours(2));
}

// Postponing by a day keeps the time of day; an hour is sixty minutes.
TEST_F(ClockChangeTest, PostponingStepsTheCalendar)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_due().set_startafter_orig(local(2027, 3, 27, 9));
    task->edit_due().set_due_orig(local(2027, 10, 30, 17));
    ASSERT_EQ(task->postpone("+1 Day", "+1 Day", 0), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(task->get_due().get_startafter_orig().get_time_t(),
              omdatetest::calendar_utc(2027, 3, 28, 7));
    EXPECT_EQ(task->get_due().get_due_orig().get_time_t(),
              omdatetest::calendar_utc(2027, 10, 31, 16));

    RirizEntry* meeting = add_entry(*project, nullptr, 'A', "Meeting");
    meeting->edit_etime().set_orig_date(OmDateSlot(local(2027, 3, 28, 1), local(2027, 3, 28, 4)));
    ASSERT_EQ(meeting->postpone("+1 Hour", "", 0), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(meeting->get_etime().get_orig_date().m_start.get_time_t(),
              omdatetest::calendar_utc(2027, 3, 28, 1));
    EXPECT_EQ(meeting->get_etime().get_orig_date().m_end, local(2027, 3, 28, 4));
}

// The planning page's move forward and back shift by the days it shows, as
// calendar days: the week of 22 March holds the spring change, 167 hours.
TEST_F(ClockChangeTest, PlanningWeekMovesAreCalendarWeeks)
{
    const OmDateSlot week(local(2027, 3, 22), local(2027, 3, 29));
    struct Case {
        int type;
        OmDate after, due;
    };
    const Case cases[] = {
        {EntryDue::E_MoveForward, local(2027, 3, 29), local(2027, 4, 4, 23, 59)},
        {EntryDue::E_MoveBackward, local(2027, 3, 15), local(2027, 3, 21, 23, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_due().set_startafter_orig(local(2027, 3, 22));
        e.edit_due().set_due_orig(local(2027, 3, 28, 23, 59));
        e.edit_due().set_start_end(week, c.type);
        EXPECT_EQ(e.get_due().get_startafter_orig().get_time_t(), c.after.get_time_t());
        EXPECT_EQ(e.get_due().get_due_orig().get_time_t(), c.due.get_time_t());
    }
}

// A daily task completed on the day before the change moves to the next
// day's occurrence at the same wall-clock times.
TEST_F(ClockChangeTest, ADailyTaskMovesToTheSameTimesNextDay)
{
    auto project = open_project();
    for (int month : {3, 10}) {
        SCOPED_TRACE(month);
        const int day = month == 3 ? 27 : 30;
        set_now(local(2027, month, day, 12));
        RirizEntry* task = add_entry(*project, nullptr, 'T', "Every day");
        task->edit_due().set_startafter_orig(local(2027, month, day, 9));
        task->edit_due().set_due_orig(local(2027, month, day, 17));
        OmDateRepeat& rule = task->edit_repeat();
        rule.set_type(OmDateRepeat::Repeat_Days);
        rule.set_interval(1);
        rule.set_at_times({OmDuration(17 * 3600)});
        ASSERT_EQ(task->mark_complete(local(2027, month, day, 12)), OmErrC_ok)
            << last_raised().text;
        EXPECT_FALSE(task->is_complete());
        EXPECT_EQ(task->get_due().get_due_orig(), local(2027, month, day + 1, 17))
            << task->get_due().get_due_orig().to_string("");
    }
}

// The progress target grows with real time; the schedule margin is real
// hours.
TEST_F(ClockChangeTest, BaselineMarginsAreRealHours)
{
    // Friday 26 March 00:00 CET to Tuesday 30 March 00:00 CEST is 95 hours;
    // Sunday 28 March 12:00 CEST is 59 hours in: 40 h x 59 / 95.
    set_now(local(2027, 3, 28, 12));
    RirizEntry entry;
    EntryBaseline& b = entry.edit_baseline();
    b.set_duration(hours(40));
    b.set_startend(OmDateSlot(local(2027, 3, 26), local(2027, 3, 30)));
    b.set_progressive(true);
    b.update_calcs(OmDuration(), hours(10), OmDate(), OmDuration(), OmDateSlot());
    EXPECT_NEAR(b.get_progress_target().get_as_dseconds(), 40.0 * 3600 * 59 / 95, 1.0);

    // Baseline end 03:00 CET on 31 October, predicted end 01:00 CEST: three
    // hours ahead.
    set_now(local(2027, 10, 30, 12));
    b.set_progressive(false);
    b.set_startend(OmDateSlot(local(2027, 10, 25), local(2027, 10, 31, 3)));
    b.update_calcs(OmDuration(), OmDuration(), local(2027, 10, 31, 1), OmDuration(), OmDateSlot());
    EXPECT_EQ(b.get_time_state(), 1);
    EXPECT_EQ(b.get_ahead_schedule(), hours(3));
    EXPECT_EQ(b.get_time_text(), "Good. " + hours(3).to_string(false) + " ahead of schedule.");
}

// The start of the current period is the day after the last occurrence at
// 02:00 on the user's clock, on the change days too: where 02:00 is skipped
// it is 03:00, where it is shown twice its first showing. Whole days of
// seconds back from 02:00 today gave 01:00 in spring.
TEST_F(ClockChangeTest, ThePreviousPeriodStartsTheDayAfterTheLastOccurrence)
{
    struct Case {
        const char* zone;
        int month, day; // today, a weekday after the rule's day
        int weekday;    // of the weekly rule, 0 Sunday
        std::int64_t expected;
    };
    const Case cases[] = {
        // Thursday 1 April: Tuesday 30 March after Monday's occurrence.
        {"Europe/Berlin", 4, 1, 1, omdatetest::calendar_utc(2027, 3, 30, 0)},
        {"Europe/Berlin", 3, 29, 6, omdatetest::calendar_utc(2027, 3, 28, 1)},
        {"Europe/Berlin", 11, 1, 6, omdatetest::calendar_utc(2027, 10, 31, 0)},
        {"America/New_York", 3, 15, 6, omdatetest::calendar_utc(2027, 3, 14, 7)},
        {"America/New_York", 11, 8, 6, omdatetest::calendar_utc(2027, 11, 7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" +
                     std::to_string(c.day));
        omdatetest::TzScope zone(c.zone);
        set_now(local(2027, c.month, c.day, 15));
        RirizEntry task;
        task.set_entrytype('T');
        OmDateRepeat& rule = task.edit_repeat();
        rule.set_type(OmDateRepeat::Repeat_Weeks);
        rule.set_interval(1);
        rule.set_days({c.weekday});
        rule.set_at_times({OmDuration(9 * 3600)});
        const OmDate start = task.get_erepeat().previous_slot(true);
        EXPECT_EQ(start.get_time_t(), c.expected) << omdatetest::write(start);
    }
}

} // namespace
