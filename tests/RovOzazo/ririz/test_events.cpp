// Events: acknowledgement against the four reminder points, completion of
// repeating events, sequences and notifications, across month ends and leap
// years.
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDate/date/omdatedetails.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "ririztest.h"

#include <vector>

namespace
{

// Events are checked against a clock that the tests move by hand: a test sets the time,
// acknowledges or completes an event, and compares the state that follows. The first tests work on
// free-standing OmDEvent objects, and those of the derived fixture on events held in an open
// ririz, where sequences, change stamps and notifications come in. Both kinds use weekly() to give
// an event a repeat rule, which needs the event's time set first because the rule takes its
// weekday from the start. Dates are chosen around month ends, leap days and the spring clock
// change, where adding fixed numbers of hours or days goes wrong.
class EventTest : public RirizFixture
{
protected:
    static void now_at(int year, int month, int day, int hour, int minute = 0)
    {
        set_now(ririz_clock_at(year, month, day, hour, minute));
    }
    // Weekly on the weekday of the event's start (0 Sunday to 6 Saturday),
    // at 10:00.
    static void weekly(OmDEvent& event)
    {
        // On the start's weekday in the user's zone.
        const int day = OmDateDetails(event.get_time().m_start, OmDate::C_OriginalTime).m_dayWeek;
        OmDateRepeat& rule = event.edit_repeat();
        // The rule is text first and is bound to the event by initialise() afterwards. A=36000 is
        // 10 x 3600 seconds, the 10:00 at which the repeating events of these tests start.
        ASSERT_EQ(rule.from_string("T=3@N=1@D=" + std::to_string(day) + "@A=36000;"), OmErrC_ok);
        ASSERT_EQ(rule.initialise(&event), OmErrC_ok);
        // A failed ASSERT leaves only this helper, not the calling test, which runs on and may
        // report further failures.
        ASSERT_TRUE(rule.is_repeating());
    }
};

TEST_F(EventTest, AcknowledgementAgainstTheReminderPoints)
{
    struct Step {
        int day, hour, minute;
        bool acknowledge; // acknowledge at this time first
        bool expected;
        const char* note;
    };
    // The event: Tuesday 5 January 2027, 10:00 to 11:00.
    const Step steps[] = {
        {3, 23, 59, false, true, "no point reached yet"},
        {4, 8, 0, false, false, "the day before has begun"},
        {4, 8, 0, true, true, "acknowledged"},
        {4, 23, 59, false, true, "still acknowledged before midnight"},
        {5, 0, 0, false, false, "the event's day has begun"},
        {5, 0, 30, true, true, "acknowledged again"},
        {5, 9, 0, false, false, "one hour before"},
        {5, 10, 15, true, true, "acknowledged after the start, before the end"},
        {5, 11, 0, false, false, "ended"},
        {5, 11, 0, true, false, "an ended event stays unacknowledged"},
    };
    // Declared outside the loop so that acknowledgements carry over from step to step.
    OmDEvent event;
    event.set_time(OmDateSlot(at(2027, 1, 5, 10), at(2027, 1, 5, 11)));
    for (const Step& s : steps) {
        // The clock has to move before acknowledge(), which is given no time of its own.
        now_at(2027, 1, s.day, s.hour, s.minute);
        if (s.acknowledge) {
            event.acknowledge();
        }
        EXPECT_EQ(event.is_acknowleged(), s.expected) << s.note;
    }
}

TEST_F(EventTest, AcknowledgementLongBeforeAndAfterTheStart)
{
    struct Step {
        int day, hour, minute;
        bool acknowledge;
        bool expected;
        const char* note;
    };
    // The event: Wednesday 20 January 2027, 10:00 to 11:00.
    const Step steps[] = {
        {4, 9, 0, false, true, "more than two weeks ahead"},
        {17, 10, 0, false, true, "three days ahead"},
        {18, 23, 59, false, true, "just before the day before"},
        {19, 8, 0, true, true, "acknowledged on the day before"},
        {20, 10, 30, false, false, "started since that acknowledgement"},
        {20, 10, 30, true, true, "acknowledged after the start"},
        {20, 10, 59, false, true, "before the end"},
    };
    OmDEvent event;
    event.set_time(OmDateSlot(at(2027, 1, 20, 10), at(2027, 1, 20, 11)));
    for (const Step& s : steps) {
        now_at(2027, 1, s.day, s.hour, s.minute);
        if (s.acknowledge) {
            event.acknowledge();
        }
        EXPECT_EQ(event.is_acknowleged(), s.expected) << s.note;
        // Asking for an explicit time must give the same answer as asking with the clock standing
        // at that time.
        EXPECT_EQ(event.is_acknowleged_at(at(2027, 1, s.day, s.hour, s.minute)), s.expected)
            << s.note;
    }
}

// The first reminder point is the start of the day before the event's day
// on the user's clock: for an event on Monday 29 March in Berlin, midnight
// between Saturday and Sunday, not 24 hours before Monday's (23:00 on
// Saturday, as the Sunday has 23 hours).
TEST_F(EventTest, TheDayBeforeIsACalendarDay)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    OmDEvent event;
    event.set_time(OmDateSlot(at(2027, 3, 29, 10), at(2027, 3, 29, 11)));
    // 23:30 on Saturday lies between the two candidate points, 23:00 by counting 24 hours and
    // midnight by the calendar, so this line tells the two rules apart.
    EXPECT_TRUE(event.is_acknowleged_at(at(2027, 3, 27, 23, 30))) << "nothing due yet";
    EXPECT_FALSE(event.is_acknowleged_at(at(2027, 3, 28, 0, 30))) << "the day before has begun";
}

TEST_F(EventTest, ReminderPointsAcrossMonthEndsAndLeapDays)
{
    struct Case {
        OmDate start;
        OmDate before; // just before the first point
        OmDate first;  // the start of the day before
    };
    // The first two rows differ only in the year: the day before 1 March is 29 February in 2028
    // and 28 February in 2027. The last two cross a month end and a year end.
    const Case cases[] = {
        {ririz_date(2028, 3, 1, 10), ririz_date(2028, 2, 28, 23, 59), ririz_date(2028, 2, 29)},
        {ririz_date(2027, 3, 1, 10), ririz_date(2027, 2, 27, 23, 59), ririz_date(2027, 2, 28)},
        {ririz_date(2027, 2, 1, 10), ririz_date(2027, 1, 30, 23, 59), ririz_date(2027, 1, 31)},
        {ririz_date(2028, 1, 1, 10), ririz_date(2027, 12, 30, 23, 59), ririz_date(2027, 12, 31)},
    };
    for (const Case& c : cases) {
        // A new event for each case, so nothing acknowledged or set earlier can affect it.
        OmDEvent event;
        event.set_time(OmDateSlot(c.start, c.start + OmDuration(3600)));
        // get_time_t() gives seconds and the clock wants microseconds, hence the factor of a
        // million.
        set_now(c.before.get_time_t() * 1000000LL);
        EXPECT_TRUE(event.is_acknowleged()) << c.start.to_string("");
        set_now(c.first.get_time_t() * 1000000LL);
        EXPECT_FALSE(event.is_acknowleged()) << c.start.to_string("");
    }
}

TEST_F(EventTest, BlankTimesAndPassing)
{
    // An event with no time has no reminder points, so it counts as acknowledged, and as passed
    // too.
    OmDEvent none;
    EXPECT_TRUE(none.is_acknowleged());
    EXPECT_TRUE(none.has_passed());
    OmDEvent open_ended;
    // The clock stands at 09:00, an hour after this start. With a blank end the event has passed
    // once it has started, and acknowledging it has no effect, as with an ended event.
    open_ended.set_time(OmDateSlot(at(2027, 1, 4, 8), OmDate::C_Blank));
    open_ended.acknowledge();
    EXPECT_FALSE(open_ended.is_acknowleged()) << "started without an end";
    EXPECT_TRUE(open_ended.has_passed());
    OmDEvent later;
    later.set_time(OmDateSlot(at(2027, 1, 4, 8), at(2027, 1, 4, 10)));
    EXPECT_FALSE(later.has_passed());
    // Both events start at 08:00 and differ in their ends. The test asks only that one sorts
    // before the other, not which.
    EXPECT_TRUE(OmDEvent::compare_date(open_ended, later) ||
                OmDEvent::compare_date(later, open_ended));
}

TEST_F(EventTest, CompletingMovesARepeatingEventOn)
{
    struct Case {
        OmDate start;
        OmDate completed;
        OmDate next;
    };
    // Each next start is seven calendar days on at the same hour. From 26 February that is day 33,
    // which is 4 March in 2028 with its 29 days and 5 March in 2027 with 28.
    const Case cases[] = {
        {ririz_date(2027, 1, 4, 10), ririz_date(2027, 1, 4, 12), ririz_date(2027, 1, 11, 10)},
        {ririz_date(2027, 1, 28, 10), ririz_date(2027, 1, 28, 12), ririz_date(2027, 2, 4, 10)},
        {ririz_date(2028, 2, 26, 10), ririz_date(2028, 2, 26, 12), ririz_date(2028, 3, 4, 10)},
        {ririz_date(2027, 2, 26, 10), ririz_date(2027, 2, 26, 12), ririz_date(2027, 3, 5, 10)},
        {ririz_date(2027, 12, 30, 10), ririz_date(2027, 12, 30, 12), ririz_date(2028, 1, 6, 10)},
    };
    for (const Case& c : cases) {
        OmDEvent event;
        event.set_time(OmDateSlot(c.start, c.start + OmDuration(3600)));
        weekly(event);
        // Setting the rule must leave the event's own slot alone; the end is still one hour after
        // the start.
        EXPECT_EQ(event.get_time().m_end, c.start + OmDuration(3600));
        EXPECT_EQ(event.mark_complete(c.completed), OmErrC_ok);
        EXPECT_EQ(event.get_time().m_start, c.next) << c.start.to_string("");
        // Completing one occurrence moves the event to the next one, which is open, so the event
        // as a whole is not complete.
        EXPECT_FALSE(event.is_complete());
    }
    OmDEvent single;
    const OmDateSlot slot(at(2027, 1, 4, 10), at(2027, 1, 4, 11));
    single.set_time(slot);
    EXPECT_EQ(single.mark_complete(at(2027, 1, 4, 12)), OmErrC_ok);
    EXPECT_TRUE(single.is_complete());
    // Without a rule there is nowhere to move to: the event is marked complete and keeps its slot.
    EXPECT_EQ(single.get_time(), slot);
    EXPECT_FALSE(single.has_repeat());
}

// Adds an open, empty ririz to the event helpers. SetUp() opens it after the base has registered
// the classes and set the clock.
class EventMgrTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_ririz = open_ririz();
    }
    // The event is filled in directly, with no edit or commit around it; these tests look at the
    // live objects and not at query results.
    OmDEvent* add(const OmDateSlot& slot, const std::string& title)
    {
        OmDEvent* event = nullptr;
        EXPECT_EQ(m_ririz->eventE().add_event(m_ririz.get(), event), OmErrC_ok);
        event->set_summary(title);
        event->set_time(slot);
        return event;
    }
    std::vector<OmDate> starts() const
    {
        // Future events count as acknowledged until their first reminder
        // point, so the database is walked rather than the open events.
        std::vector<OmDate> out;
        for (int i = 1; i < m_ririz->get_nobjects(); ++i) {
            // The cast gives null for an object of another class, so only events are collected, in
            // index order.
            if (auto* event = dynamic_cast<OmDEvent*>(m_ririz->get_object_by_index(i))) {
                out.push_back(event->get_time().m_start);
            }
        }
        return out;
    }
    std::unique_ptr<ZaZorad> m_ririz;
};

TEST_F(EventMgrTest, PlainSequenceCopiesTheEvent)
{
    const OmDateSlot slot(at(2027, 1, 28, 10), at(2027, 1, 28, 11));
    OmDEvent* event = add(slot, "Choir");
    weekly(*event);
    ASSERT_EQ(m_ririz->generate_sequence(*event, 3, false, false, true), OmErrC_ok);
    // Three equal starts: the count includes the original, and with the third argument false the
    // copies keep its date although a weekly rule is set.
    EXPECT_EQ(starts(), std::vector<OmDate>(3, slot.m_start));
    EXPECT_TRUE(event->get_repeat().is_repeating()) << "a plain run keeps the rule";
}

TEST_F(EventMgrTest, RepeatingSequenceCrossesMonthEndsAndLeapDays)
{
    struct Case {
        OmDate start;
        std::vector<OmDate> expected;
    };
    const Case cases[] = {
        {ririz_date(2027, 1, 21, 10),
         {ririz_date(2027, 1, 21, 10), ririz_date(2027, 1, 28, 10), ririz_date(2027, 2, 4, 10),
          ririz_date(2027, 2, 11, 10)}},
        {ririz_date(2028, 2, 19, 10),
         {ririz_date(2028, 2, 19, 10), ririz_date(2028, 2, 26, 10), ririz_date(2028, 3, 4, 10),
          ririz_date(2028, 3, 11, 10)}},
    };
    for (const Case& c : cases) {
        // A fresh ririz for each case, as starts() lists every event in it and those of the case
        // before would be counted too.
        m_ririz = open_ririz();
        OmDEvent* event = add(OmDateSlot(c.start, c.start + OmDuration(3600)), "Choir");
        weekly(*event);
        // A count of 4 means the original and three copies. From 21 January they fall on the 28th,
        // then 4 and 11 February.
        ASSERT_EQ(m_ririz->generate_sequence(*event, 4, true, false, false), OmErrC_ok);
        EXPECT_EQ(starts(), c.expected);
        EXPECT_FALSE(event->get_repeat().is_repeating()) << "the rule is switched off";
    }
    m_ririz = open_ririz();
    OmDEvent* alone = add(OmDateSlot(at(2027, 1, 21, 10)), "Alone");
    weekly(*alone);
    // A sequence of one makes no copy, yet it still switches the rule off.
    ASSERT_EQ(m_ririz->generate_sequence(*alone, 1, true, false, false), OmErrC_ok);
    EXPECT_EQ(starts().size(), 1u);
    EXPECT_FALSE(alone->get_repeat().is_repeating());
}

TEST_F(EventMgrTest, CompletingOrAcknowledgingStampsTheEvent)
{
    // Done on the live entry from the viewer, with no edit around them: an
    // unstamped change would never reach the journal or ask for a save.
    OmDEvent* single = add(OmDateSlot(at(2027, 1, 4, 10), at(2027, 1, 4, 11)), "Single");
    OmDEvent* seen = add(OmDateSlot(at(2027, 1, 4, 12), at(2027, 1, 4, 13)), "Seen");
    // Read after both events were added, so that adding them cannot pass for the changes checked
    // below.
    long before = OmUpdateCounter::get_counter(false);
    ASSERT_EQ(single->mark_complete(OmDateUtils::now()), OmErrC_ok);
    seen->acknowledge();
    EXPECT_TRUE(single->has_changed_since(before));
    EXPECT_TRUE(seen->has_changed_since(before));
    before = OmUpdateCounter::get_counter(false);
    // Completing a second time succeeds but changes nothing, so it must not stamp the event.
    ASSERT_EQ(single->mark_complete(OmDateUtils::now()), OmErrC_ok);
    EXPECT_FALSE(single->has_changed_since(before)) << "complete already: nothing changed";
}

// The window of open events starts fourteen calendar days back: just after
// midnight past the spring change in Berlin, 14 x 24 hours back was the
// evening of the day before, whose events came in too.
TEST_F(EventMgrTest, TheNotificationWindowCountsCalendarDays)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    // The zone must be set before the clock, since the calendar numbers are read in the user's
    // zone. The ririz from SetUp() was opened under the earlier zone and clock and is replaced.
    set_now(ririz_clock_at(2027, 3, 29, 0, 30));
    m_ririz = open_ririz();
    add(OmDateSlot(at(2027, 3, 14, 10), at(2027, 3, 14, 11)), "Fifteen days ago");
    // Fourteen calendar days before 29 March is 15 March, so this event is inside the window.
    // Counting 14 x 24 hours back from 00:30 gives 23:30 on the 14th, and the event of that day
    // would be listed as well.
    add(OmDateSlot(at(2027, 3, 15, 10), at(2027, 3, 15, 11)), "Fourteen days ago");
    std::vector<std::string> messages;
    for (const OmNotifyItem* item : m_ririz->generate_notify()) {
        messages.push_back(item->get_message());
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Event Now: Fourteen days ago"});
}

TEST_F(EventMgrTest, NotificationsOfOpenEvents)
{
    // Now: Monday 4 January 2027, 09:00.
    add(OmDateSlot(at(2027, 1, 1, 10), at(2027, 1, 1, 11)), "Three days ago");
    add(OmDateSlot(at(2027, 1, 4, 15), at(2027, 1, 4, 16)), "Later today");
    add(OmDateSlot(at(2026, 12, 20, 10), at(2026, 12, 20, 11)), "Fifteen days ago");
    // Its first reminder point was midnight today, so it is open, but it is neither past nor today
    // and gives no notification.
    add(OmDateSlot(at(2027, 1, 5, 10), at(2027, 1, 5, 11)), "Tomorrow");
    // Acknowledged at 09:00, it stays quiet until its next point at 15:00, one hour before the
    // start.
    add(OmDateSlot(at(2027, 1, 4, 16), at(2027, 1, 4, 17)), "Acknowledged")->acknowledge();
    add(OmDateSlot(at(2027, 1, 2, 10), at(2027, 1, 2, 11)), "Complete")
        ->mark_complete(OmDateUtils::now());
    const OmPtrArray<OmNotifyItem> items = m_ririz->generate_notify();
    // Of six events two are left: one is too old, one is tomorrow's, one is acknowledged and one
    // is complete.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->get_message(), "Event Now: Three days ago");
    EXPECT_EQ(items[0]->get_scheme(), ZaZorad::C_NotifyEventNow);
    EXPECT_EQ(items[0]->get_priority(), 200.0);
    EXPECT_EQ(items[1]->get_message(), "Event Today: Later today");
    EXPECT_EQ(items[1]->get_scheme(), ZaZorad::C_NotifyEventToday);
    EXPECT_EQ(items[1]->get_priority(), 50.0);
    EXPECT_TRUE(items[1]->get_schedule().is_blank());
    // A blank slot sets no window, so the event of fifteen days ago counts here, as does
    // tomorrow's. Only the acknowledged and the complete one drop out: 6 - 2 = 4.
    EXPECT_EQ(m_ririz->eventC().get_events(OmDateSlot::C_Blank).size(), 4) << "every open event";
}

} // namespace
