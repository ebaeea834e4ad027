// Schedules and the daily state of a prayer under the fixed clock (Monday
// 2027-01-04 09:00 UTC): texts, the event ramp, scores, the daily questions,
// counts, selection, praying and the day's reset.
#include "prayertest.h"

#include <cmath>

namespace
{

class ScoringTest : public PrayerFixture
{
};

TEST_F(ScoringTest, ScheduleTextsAndDays)
{
    struct Case {
        double urgency;
        double decrement;
        bool event;
        const char* text;
    };
    const Case cases[] = {
        {5.0, 0.0, false, "5.0"},
        {5.0, 0.00005, false, "5.0"},
        {5.0, -0.00005, true, "5.0"},
        {5.0, -1.5, true, "5.0 (+1.5 next event)"},
        {5.0, -1.5, false, "5.0 (+1.5 next)"},
        {3.0, 0.5, false, "3.0 (-0.5 next)"},
        {3.0, 0.5, true, "3.0 (-0.5 next)"},
        {12.25, 0.0, false, "12.2"},
    };
    for (const Case& c : cases) {
        OmDPrayerSchedule s;
        s.set_urgency(c.urgency);
        s.set_decrement(c.decrement);
        s.set_event(c.event);
        EXPECT_EQ(s.get_text(), c.text) << c.urgency << " " << c.decrement;
        EXPECT_EQ(s.get_label(), "Urgency");
    }
    OmDPrayerSchedule s;
    EXPECT_EQ(s.days_between(10.0), 5.0);
    EXPECT_EQ(s.days_between(6.0), 1.0);
    EXPECT_EQ(s.days_between(30.0), 25.0);

    // A repeating schedule: its label, the interval change in its text, the
    // rule's mean days.
    s.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    s.edit_repeat().set_interval(3);
    EXPECT_EQ(s.get_label(), "Schedule");
    const std::string plain = s.get_text();
    s.set_decrement(2.0);
    EXPECT_EQ(s.get_text(), plain + " (+2 next)");
    s.set_decrement(-1.0);
    EXPECT_EQ(s.get_text(), plain + " (-1 next)");
    EXPECT_EQ(s.days_between(10.0), 3.0);
}

TEST_F(ScoringTest, NextRepeatDate)
{
    OmDPrayerSchedule s;
    ASSERT_EQ(s.recalculate(at(2027, 1, 1)), OmErrC_ok);
    EXPECT_FALSE(s.get_nextrepeat().is_ok()) << "no rule, no date";
    s.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    s.edit_repeat().set_interval(2);
    ASSERT_EQ(s.recalculate(at(2027, 1, 1, 9)), OmErrC_ok);
    // The schedule's rules work in whole days: the occurrence is the day.
    EXPECT_EQ(s.get_nextrepeat(), at(2027, 1, 3)) << s.get_nextrepeat().to_string("%C");
    // No base: from a day before now.
    ASSERT_EQ(s.recalculate(OmDate::C_Blank), OmErrC_ok);
    EXPECT_EQ(s.get_nextrepeat(), at(2027, 1, 5)) << s.get_nextrepeat().to_string("%C");
}

// Without a base the next occurrence is sought from this time yesterday by
// the calendar: just after midnight past Berlin's spring change, 24 hours
// back was the evening before yesterday, and today's day was missed.
TEST_F(ScoringTest, NextRepeatFromYesterdayAcrossAClockChange)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    OmDPrayerSchedule s;
    s.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    s.edit_repeat().set_interval(1);
    set_now(ririz_clock_at(2027, 3, 29, 0, 30));
    ASSERT_EQ(s.recalculate(OmDate::C_Blank), OmErrC_ok);
    EXPECT_EQ(s.get_nextrepeat().get_time_t(), at(2027, 3, 29).get_time_t())
        << s.get_nextrepeat().to_string("%C");
}

TEST_F(ScoringTest, EventRamp)
{
    struct Case {
        double urgency;
        double days_away; // negative: no event date
        double target;
        double urgency_after;
        double decrement_after;
    };
    const Case cases[] = {
        {5.0, 20.0, 10.0, 5.0, -0.8},  // S = 16, ceil(160 / 20) / 10
        {5.0, 0.5, 10.0, 10.0, 0.0},   // within a day: at the target
        {9.5, 2.0, 10.0, 9.0, -1.0},   // back to the ramp, rising by one
        {9.5, 0.5, 10.0, 10.0, 0.0},   // on the ramp already
        {12.0, 2.0, 10.0, 9.0, -1.0},  // above the target
        {5.0, 100.0, 10.0, 5.0, -0.2}, // ceil(160 / 100) / 10
        {9.0, 3.0, 10.0, 9.0, -0.7},   // t = 1: S = 2, ceil(20 / 3) / 10
        {5.0, -1.0, 10.0, 5.0, 0.0},   // no event date
        {5.0, 5.0, 1.0, 5.0, 0.0},     // a target of 1
    };
    for (const Case& c : cases) {
        OmDPrayerSchedule s;
        s.set_event(true);
        s.set_urgency(c.urgency);
        s.set_decrement(3.0);
        const OmDate event = c.days_away < 0
                                 ? OmDate::C_Blank
                                 : OmDateUtils::now() + seconds(c.days_away * OmDate::C_DaySecs);
        ASSERT_EQ(s.adjust_event(event, c.target), OmErrC_ok);
        EXPECT_DOUBLE_EQ(s.get_urgency(), c.urgency_after)
            << c.urgency << " " << c.days_away << " " << c.target;
        EXPECT_DOUBLE_EQ(s.get_decrement(), c.decrement_after)
            << c.urgency << " " << c.days_away << " " << c.target;
    }
    // Not event-driven, or repeating: nothing changes, not even the decrement.
    OmDPrayerSchedule plain;
    plain.set_decrement(2.0);
    ASSERT_EQ(plain.adjust_event(OmDateUtils::now() + seconds(86400), 10.0), OmErrC_ok);
    EXPECT_EQ(plain.get_decrement(), 2.0);
    OmDPrayerSchedule repeating;
    repeating.set_event(true);
    repeating.set_decrement(2.0);
    repeating.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    ASSERT_EQ(repeating.adjust_event(OmDateUtils::now() + seconds(86400), 10.0), OmErrC_ok);
    EXPECT_EQ(repeating.get_decrement(), 2.0);
    // A crafted target does not keep the ramp busy.
    OmDPrayerSchedule huge;
    huge.set_event(true);
    ASSERT_EQ(huge.adjust_event(OmDateUtils::now() + seconds(10 * 86400), 1e12), OmErrC_ok);
    EXPECT_TRUE(std::isfinite(huge.get_decrement()));
}

TEST_F(ScoringTest, ScoresCountToTheStartOfToday)
{
    const OmDPrayerType* t = type("Family");
    struct Case {
        OmDate prayed; // blank: never
        double score;
        OmDate reviewed;
        double review_score;
    };
    const Case cases[] = {
        {OmDate::C_Blank, 100.0, OmDate::C_Blank, 100.0},
        {at(2027, 1, 4, 8), 5.0, at(2027, 1, 4, 3), 5.25},
        {at(2027, 1, 2, 12), 6.5, at(2027, 1, 3, 9), 6.0},
        {at(2027, 1, 3, 18), 5.25, at(2027, 1, 4, 9), 5.0},
    };
    for (const Case& c : cases) {
        OmDPrayer* p = bare_prayer(t->get_id(), "p");
        if (c.prayed.is_ok()) {
            prayed_at(*p, c.prayed, false);
        }
        if (c.reviewed.is_ok()) {
            reviewed_at(*p, c.reviewed);
        }
        EXPECT_DOUBLE_EQ(p->get_score(), c.score) << c.prayed.to_string("%C");
        EXPECT_DOUBLE_EQ(p->get_review_score(), c.review_score) << c.reviewed.to_string("%C");
    }
    // A new prayer counts as prayed and reviewed at its creation.
    OmDPrayer* fresh = nullptr;
    ASSERT_EQ(mgr().add_prayer(fresh, t->get_id()), OmErrC_ok);
    EXPECT_DOUBLE_EQ(fresh->get_score(), 5.0);
    EXPECT_TRUE(fresh->prayed_today());
    EXPECT_TRUE(fresh->reviewed_today());
    EXPECT_EQ(fresh->get_status(), "Will pray ");
    EXPECT_EQ(fresh->get_manualselected(), 1);
}

TEST_F(ScoringTest, WhetherAPrayerIsOnTodaysList)
{
    const OmDPrayerType* t = type("Family");
    struct Case {
        int manual;
        bool automatic;
        bool prayed_today;
        int count;
        bool repeat_due;
        bool keep_chosen;
        bool keep_counted;
        bool needs;
        const char* status;
    };
    const Case cases[] = {
        {0, false, false, 0, false, true, true, false, "Not selected "},
        {0, false, true, 0, false, true, true, false, "Already Prayed "},
        {0, false, false, 0, true, true, true, true, "Not selected "},
        {2, false, false, 0, true, true, true, true, "Will NOT pray today "},
        {2, true, false, 1, false, true, true, false, "Will NOT pray today "},
        {1, false, true, 0, false, true, true, true, "Will pray "},
        {1, false, true, 0, false, false, true, false, "Will pray "},
        {1, false, true, 1, false, false, true, true, "Will pray "},
        {1, false, true, 1, false, false, false, false, "Will pray "},
        {1, false, false, 0, false, false, false, true, "Will pray "},
        {0, true, false, 1, false, false, false, true, "Auto-selected, pray "},
        {0, true, true, 1, false, true, true, true, "Auto-selected, pray "},
        {0, true, true, 1, false, true, false, false, "Auto-selected, pray "},
    };
    for (const Case& c : cases) {
        OmDPrayer* p = prayer(*t, "p", 5.0, c.prayed_today ? 0.0 : 2.0);
        if (!c.prayed_today) {
            ASSERT_FALSE(p->prayed_today());
        }
        if (c.repeat_due) {
            p->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
            p->edit_schedule().edit_repeat().set_interval(1);
            ASSERT_EQ(p->recalculate(t), OmErrC_ok);
        }
        p->set_manualselected(c.manual, 0, false);
        p->set_autoselected(c.automatic, 0, false);
        p->set_prayercount(c.count);
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " auto " << c.automatic
                                        << " prayed " << c.prayed_today << " count " << c.count
                                        << " flags " << c.keep_chosen << c.keep_counted);
        EXPECT_EQ(p->scheduled_today(false), c.repeat_due);
        EXPECT_EQ(p->needs_prayer(c.keep_chosen, c.keep_counted), c.needs);
        EXPECT_EQ(p->get_status(), c.status);
    }
}

TEST_F(ScoringTest, PrayerCounts)
{
    const OmDPrayerType* t = type("Family");
    struct Case {
        int count_value;
        double urgency;
        bool repeating;
        int before;
        int after;
    };
    const Case cases[] = {
        {0, 5.0, false, 0, 1},      {2, 5.0, false, 3, 3},
        {2, 5.0, false, 0, 2},      {-3, 10.0, false, 0, 3},
        {-3, 2.0, false, 0, 1},     {-3, 10.0, true, 0, 0},
        {-20003, 7.0, false, 0, 4}, {-20000, 7.0, false, 0, 1},
        {-10000, 7.0, false, 0, 1}, {-1, 1e300, false, 0, 2147483647},
    };
    for (const Case& c : cases) {
        OmDPrayer* p = prayer(*t, "p", c.urgency);
        if (c.repeating) {
            p->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
        }
        p->set_prayercount(c.before);
        p->apply_prayercount(c.count_value, false);
        EXPECT_EQ(p->get_prayercount(), c.after) << c.count_value << " " << c.urgency;
    }
}

TEST_F(ScoringTest, SelectionsAndFocus)
{
    const OmDPrayerType* t = type("Family");
    OmDPrayer* p = prayer(*t, "p", 5.0, 2.0);
    p->set_prayercount(3);
    p->set_autoselected(false, 0, true);
    EXPECT_FALSE(p->get_autoselected());
    EXPECT_EQ(p->get_prayercount(), 3) << "a cleared selection leaves the count";

    p->set_prayercount(0);
    ASSERT_FALSE(p->is_focus());
    const long before = stamp();
    p->set_autoselected(true, 0, true);
    EXPECT_TRUE(p->get_autoselected());
    EXPECT_EQ(p->get_prayercount(), 1);
    EXPECT_TRUE(p->is_focus());
    // 23:59 of the day six hours ahead.
    EXPECT_EQ(p->get_focus(), at(2027, 1, 4, 23, 59)) << p->get_focus().to_string("%C");
    EXPECT_TRUE(p->has_changed_since(before)) << "the stored count and focus are stamped";

    // With a current group the count becomes exactly one and the group is kept.
    OmDPrayer::set_currentgroup(42);
    OmDPrayer* q = prayer(*t, "q", 9.0, 2.0);
    q->set_manualselected(1, 5, false);
    EXPECT_EQ(q->get_prayercount(), 1);
    EXPECT_EQ(q->get_prayergroup(), 42);
    q->set_manualselected(2, 5, false);
    EXPECT_EQ(q->get_prayercount(), 0);
    EXPECT_EQ(q->get_prayergroup(), -1);
    OmDPrayer::set_currentgroup(-1);
    q->set_manualselected(1, 2, false);
    EXPECT_EQ(q->get_prayercount(), 2);
    // The same state in another group takes that group and a count of one.
    OmDPrayer::set_currentgroup(7);
    q->set_prayercount(0);
    const long again = stamp();
    q->set_manualselected(1, 2, false);
    EXPECT_EQ(q->get_prayergroup(), 7);
    EXPECT_EQ(q->get_prayercount(), 1);
    EXPECT_TRUE(q->has_changed_since(again)) << "stored fields changed: stamped";
    OmDPrayer::set_currentgroup(-1);

    // Clearing focus that is not on changes nothing.
    OmDPrayer* r = prayer(*t, "r");
    const long unchanged = stamp();
    r->clear_focus();
    EXPECT_FALSE(r->has_changed_since(unchanged));
    p->clear_focus();
    EXPECT_FALSE(p->is_focus());
    EXPECT_EQ(p->get_focus(), OmDateUtils::now() - seconds(1));
}

TEST_F(ScoringTest, Praying)
{
    const OmDPrayerType* t = type("Family");
    // Urgency 1.5, decrement 1, prayed yesterday: the first prayer of the
    // day takes the urgency to its floor.
    OmDPrayer* p = prayer(*t, "p", 1.5, 1.0);
    p->edit_schedule().set_decrement(1.0);
    p->set_prayercount(2);
    p->mark_prayed(10.0);
    EXPECT_EQ(p->get_schedule().get_urgency(), 1.0);
    EXPECT_EQ(p->get_schedule().get_decrement(), 0.0);
    EXPECT_EQ(p->get_prayercount(), 1);
    EXPECT_EQ(p->get_lastprayer(), OmDateUtils::now());
    // Later the same day: only counts down, and the last clears the selection.
    p->edit_schedule().set_decrement(-3.0);
    p->set_manualselected(1, 0, false);
    p->set_prayercount(1);
    set_now(ririz_clock() + 60LL * 1000000LL);
    p->mark_prayed(10.0);
    EXPECT_EQ(p->get_schedule().get_urgency(), 1.0);
    EXPECT_EQ(p->get_prayercount(), 0);
    EXPECT_EQ(p->get_manualselected(), 0);
    EXPECT_FALSE(p->get_autoselected());

    // The urgency never passes the maximum score.
    OmDPrayer* q = prayer(*t, "q", 8.0, 3.0);
    q->edit_schedule().set_decrement(-5.0);
    q->mark_prayed(10.0);
    EXPECT_EQ(q->get_schedule().get_urgency(), 10.0);
    EXPECT_EQ(q->get_schedule().get_decrement(), 0.0);

    // A repeating schedule moves its interval by the decrement.
    OmDPrayer* r = prayer(*t, "r", 5.0, 3.0);
    r->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    r->edit_schedule().edit_repeat().set_interval(2);
    r->edit_schedule().set_decrement(2.7);
    r->mark_prayed(10.0);
    EXPECT_EQ(r->get_schedule().get_repeat().get_interval(), 4);
    EXPECT_EQ(r->get_schedule().get_urgency(), 5.0);
}

TEST_F(ScoringTest, TheDaysResetAndReview)
{
    const OmDPrayerType* t = type("Family");
    OmDPrayer* p = prayer(*t, "p", 5.0, 2.0);
    p->set_autoselected(true, 2, false);
    p->set_autoreview(true);
    p->set_urgent(true);
    p->set_contact(true);
    p->set_focus(at(2027, 1, 9), false);
    p->reset_flags();
    EXPECT_TRUE(p->get_autoselected()) << "count 2 keeps it";
    EXPECT_FALSE(p->get_autoreview());
    EXPECT_FALSE(p->get_urgent());
    EXPECT_TRUE(p->get_contact());
    EXPECT_TRUE(p->is_focus());
    p->set_prayercount(0);
    p->reset_flags();
    EXPECT_FALSE(p->get_autoselected());

    // A choice not to pray and a group mark last while reviewed today.
    OmDPrayer::set_currentgroup(3);
    p->set_manualselected(1, 0, false);
    OmDPrayer::set_currentgroup(-1);
    EXPECT_EQ(p->get_prayergroup(), 3);
    p->mark_review();
    p->reset_flags();
    EXPECT_EQ(p->get_prayergroup(), 3);
    p->set_manualselected(2, 0, false);
    p->reset_flags();
    EXPECT_EQ(p->get_manualselected(), 2);
    clock_at(at(2027, 1, 5, 6));
    p->reset_flags();
    EXPECT_EQ(p->get_manualselected(), 0);
    EXPECT_EQ(p->get_prayergroup(), -1);

    // Review marks.
    p->mark_needs_review();
    EXPECT_TRUE(p->needs_review());
    p->mark_review();
    EXPECT_FALSE(p->needs_review());
    EXPECT_FALSE(p->manual_review());
    p->set_autoreview(true);
    EXPECT_FALSE(p->needs_review()) << "reviewed today";
    clock_at(at(2027, 1, 6, 6));
    EXPECT_TRUE(p->needs_review());
}

// Today and tomorrow are calendar days: on Berlin's spring change eve an
// event early on the day after tomorrow is not "today", on the autumn one
// an event late tomorrow is.
TEST_F(ScoringTest, TodaysEventsAcrossAClockChange)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    const OmDPrayerType* t = type("Family");
    struct Case {
        int month, day;          // today, at noon
        int eventDay, eventHour; // of the event, in the same month
        bool today;
    };
    const Case cases[] = {{3, 27, 29, 0, false}, {3, 27, 28, 23, true}, {10, 30, 31, 23, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.eventDay));
        clock_at(at(2027, c.month, c.day, 12));
        OmDPrayer* p = prayer(*t, "p");
        event(*p, at(2027, c.month, c.eventDay, c.eventHour),
              at(2027, c.month, c.eventDay, c.eventHour, 30), "Event");
        EXPECT_EQ(p->event_today(), c.today);
    }
}

TEST_F(ScoringTest, EventsAndUpdates)
{
    const OmDPrayerType* t = type("Family");
    OmDPrayer* p = prayer(*t, "p");
    OmDEvent* tomorrow = event(*p, at(2027, 1, 5, 14), at(2027, 1, 5, 15), "Tomorrow");
    OmDEvent* done = event(*p, at(2027, 1, 4, 7), at(2027, 1, 4, 8), "Done");
    done->mark_complete(OmDateUtils::now());
    OmDEvent* later = event(*p, at(2027, 1, 20, 9), at(2027, 1, 20, 10), "Later");
    EXPECT_TRUE(p->event_today());

    // An event ending exactly at the start of today is not today's.
    OmDPrayer* q = prayer(*t, "q");
    event(*q, at(2027, 1, 3, 22), at(2027, 1, 4, 0), "Over");
    EXPECT_FALSE(q->event_today());
    OmDPrayer* r = prayer(*t, "r");
    OmDEvent* mine = event(*r, at(2027, 1, 4, 7), at(2027, 1, 4, 8), "Done today");
    mine->mark_complete(OmDateUtils::now());
    EXPECT_TRUE(r->event_today()) << "completed events count too";

    OmPtrArray<const OmDEvent> open = p->get_events(false);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0], tomorrow);
    EXPECT_EQ(open[1], later);
    OmPtrArray<const OmDEvent> all = p->get_events(true);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], done);
    EXPECT_FALSE(all.is_managed());

    OmDJournal* first = update(*p, at(2027, 1, 1), "First", "");
    OmDJournal* last = update(*p, at(2027, 1, 3), "Last", "");
    OmDJournal* middle = update(*p, at(2027, 1, 2), "Middle", "");
    OmPtrArray<const OmDJournal> updates = p->get_updates();
    ASSERT_EQ(updates.size(), 3);
    EXPECT_EQ(updates[0], last);
    EXPECT_EQ(updates[1], middle);
    EXPECT_EQ(updates[2], first);

    // Recalculation gives every child the prayer's person and follows the
    // next open event on an event-driven schedule.
    p->set_person(77);
    p->edit_schedule().set_event(true);
    p->edit_schedule().set_urgency(5.0);
    ASSERT_EQ(p->recalculate(t), OmErrC_ok);
    EXPECT_EQ(tomorrow->get_person(), 77);
    EXPECT_EQ(first->get_person(), 77);
    // The next open event is a day and five hours away: ramp 19, gap 15.
    EXPECT_DOUBLE_EQ(p->get_schedule().get_decrement(), -15.0);
    // Every recalculation does it again: children already right are not
    // stamped, so recalculating leaves nothing to save.
    const long before = stamp();
    ASSERT_EQ(p->recalculate(t), OmErrC_ok);
    EXPECT_FALSE(tomorrow->has_changed_since(before));
    EXPECT_FALSE(first->has_changed_since(before));
    EXPECT_FALSE(p->has_changed_since(before));
}

TEST_F(ScoringTest, TimeOrderIsStrict)
{
    const OmDPrayerType* t = type("Family");
    OmDPrayer* never = bare_prayer(t->get_id(), "never", 5.0);
    OmDPrayer* never2 = bare_prayer(t->get_id(), "never2", 6.0);
    OmDPrayer* yesterday = prayer(*t, "yesterday", 5.0, 1.0);
    OmDPrayer* today = prayer(*t, "today", 5.0);
    const OmDPrayer* all[] = {never, never2, yesterday, today};
    for (const OmDPrayer* a : all) {
        EXPECT_FALSE(OmDPrayer::compare_time(*a, *a));
        for (const OmDPrayer* b : all) {
            EXPECT_FALSE(OmDPrayer::compare_time(*a, *b) && OmDPrayer::compare_time(*b, *a));
        }
    }
    // Earlier belongs after; never prayed is earliest; equal dates by score,
    // and two prayers never prayed both score 100.
    EXPECT_TRUE(OmDPrayer::compare_time(*yesterday, *today));
    EXPECT_TRUE(OmDPrayer::compare_time(*never, *yesterday));
    EXPECT_FALSE(OmDPrayer::compare_time(*yesterday, *never));
    EXPECT_FALSE(OmDPrayer::compare_time(*never, *never2));
    EXPECT_FALSE(OmDPrayer::compare_time(*never2, *never));
    OmDPrayer* today2 = prayer(*t, "today2", 6.0);
    EXPECT_TRUE(OmDPrayer::compare_time(*today, *today2)) << "same moment, lower score";
}

} // namespace
