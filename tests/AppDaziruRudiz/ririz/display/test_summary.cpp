// The summary page: today's groups, the control level and headline, the
// following days' appointments, and the planning section; all against a
// fixed clock (Monday 4 January 2027, 09:00).
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibObject/object/omidlist.h"
#include "displaytest.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
class SummaryTest : public DisplayFixture
{
protected:
    std::unique_ptr<Zizev> m_project;
    Resource* m_me = nullptr;
    TimeType* m_desk = nullptr;
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
    }
    // An open leaf task of mine, of the Desk time type.
    RirizEntry* task(const std::string& title, double priority = 0.0)
    {
        RirizEntry* e = add_entry(*m_project, nullptr, 'T', title);
        e->person_pair().calc = m_me->get_id();
        e->timetype_pair().calc = m_desk->get_id();
        e->priority_pair().calc = priority;
        return e;
    }
    static void predict(RirizEntry& e, const OmDate& planned_start, const OmDate& must,
                        std::initializer_list<OmDateSlot> times, int resource)
    {
        OmDateSet allocated;
        for (const OmDateSlot& s : times) {
            allocated.add(s, resource);
        }
        e.edit_plan().add_predicted(planned_start, must, allocated, OmDate::C_Blank, -1,
                                    OmDate::C_Blank, -1, OmDuration());
    }
    void free_time(const OmDateSlot& slot)
    {
        m_me->edit_avail_time().add(slot, m_me->get_id(), "Desk", false);
    }
    struct Today {
        EntrySet out;
        double level = -1.0;
        std::string message;
    };
    Today today(bool compact = false)
    {
        Today t;
        RirizDisplay display(*m_project);
        OmCalendar calendar;
        EXPECT_EQ(display.populate_calendar(calendar, OmIdList(), m_me->get_id()), OmErrC_ok);
        EXPECT_EQ(OmDSummaryPage::get_due_today(*m_project, display, m_me->get_id(), calendar,
                                                t.out, t.level, t.message, compact),
                  OmErrC_ok);
        return t;
    }
    // The title of the set holding the entry, or "" when none does.
    static std::string set_of(const EntrySet& out, const RirizEntry* e)
    {
        for (int s = 0; s < out.get_nsubsets(); ++s) {
            const EntrySet& set = out.get_subset(s);
            for (int i = 0; i < set.size(); ++i) {
                if (set.get_line(i).m_ririzEntry == e) {
                    return set.get_title();
                }
            }
            const std::string inner = set_of(set, e);
            if (!inner.empty()) {
                return inner;
            }
        }
        return std::string();
    }
    static std::vector<std::string> titles(const EntrySet& set)
    {
        std::vector<std::string> out;
        for (int i = 0; i < set.size(); ++i) {
            out.push_back(set.get_line(i).m_ririzEntry->get_summary());
        }
        return out;
    }
};

const char* const C_Today = "Complete these today...";
const char* const C_Tomorrow = "Tasks for tomorrow...";
const char* const C_Week = "Tasks for this week";
const char* const C_Future = "Once you are under control...";
} // namespace

// Rules 1 to 11, one entry at a time; now is 09:00, the soon mark 13:00.
TEST_F(SummaryTest, EachRulePlacesTheEntry)
{
    const OmDate later_start = pdate(2027, 1, 10);
    struct Case {
        const char* name;
        char type;
        double priority;
        OmDate planned_start;
        OmDate must;
        OmDate first_planned;
        bool active;
        const char* set;
    };
    const OmDate blank = OmDate::C_Blank;
    const Case cases[] = {
        {"appointment today", 'A', 0, blank, blank, blank, true, C_Today},
        {"due priority", 'T', 400, blank, blank, blank, true, C_Today},
        {"urgent priority", 'T', 300, blank, blank, blank, true, C_Today},
        {"planned soon", 'T', 0, blank, blank, pdate(2027, 1, 4, 12, 59), true, C_Today},
        {"planned later today", 'T', 0, blank, blank, pdate(2027, 1, 4, 13), true, C_Today},
        {"must start soon", 'T', 0, blank, pdate(2027, 1, 4, 10), blank, true, C_Today},
        {"must start tonight", 'T', 0, blank, pdate(2027, 1, 4, 20), blank, true, C_Today},
        {"planned start today", 'T', 0, pdate(2027, 1, 4, 10), blank, blank, true, C_Today},
        {"waiting, must start today", 'T', 0, blank, pdate(2027, 1, 4, 10), blank, false, C_Today},
        {"waiting, planned today", 'T', 0, blank, blank, pdate(2027, 1, 4, 10), false, C_Today},
        {"planned start tomorrow", 'T', 0, pdate(2027, 1, 5, 10), blank, blank, true, C_Tomorrow},
        {"slot tomorrow night", 'T', 0, blank, blank, pdate(2027, 1, 5, 23), true, C_Tomorrow},
        {"must start Thursday", 'T', 0, blank, pdate(2027, 1, 7, 10), blank, true, C_Week},
        {"planned start before 1970", 'T', 0, pdate(1969, 6, 1), blank, blank, true, C_Future},
        {"nothing dated", 'T', 0, blank, blank, blank, true, C_Future},
        {"waiting, nothing dated", 'T', 0, blank, blank, blank, false, ""},
        {"waiting, planned tomorrow", 'T', 0, pdate(2027, 1, 5, 10), blank, blank, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        RirizEntry* e = task(c.name, c.priority);
        e->set_entrytype(c.type);
        if (c.type == 'A') {
            e->time_pair().calc = OmDateSlot(pdate(2027, 1, 4, 15), pdate(2027, 1, 4, 16));
        }
        if (!c.active) {
            e->start_pair().calc = later_start;
        }
        if (c.first_planned.is_ok()) {
            e->edit_plan().edit_planned().add(
                OmDateSlot(c.first_planned, c.first_planned + hours(1)), m_me->get_id());
        }
        predict(*e, c.planned_start, c.must, {}, m_me->get_id());
        const Today t = today();
        EXPECT_EQ(set_of(t.out, e), c.set);
    }
}

// Within today the groups follow the rules' order, each sorted by its own
// key; sort orders 2 and 5 merge groups but keep the start-now group where
// it is, in candidate order.
TEST_F(SummaryTest, SortOrdersKeepTheStartNowGroup)
{
    RirizEntry* due = task("Due", 400);
    due->due_pair().calc = pdate(2027, 1, 20);
    RirizEntry* planned = task("Planned today", 10);
    planned->due_pair().calc = pdate(2027, 1, 10);
    predict(*planned, pdate(2027, 1, 4, 18), OmDate::C_Blank, {}, m_me->get_id());
    RirizEntry* soon_low = task("Soon low", 50);
    RirizEntry* soon_high = task("Soon high", 60);
    for (RirizEntry* e : {soon_low, soon_high}) {
        e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)),
                                          m_me->get_id());
    }
    struct Case {
        int order;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {"Due", "Soon high", "Soon low", "Planned today"}},
        {2, {"Planned today", "Due", "Soon high", "Soon low"}},
        {5, {"Due", "Planned today", "Soon high", "Soon low"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        m_project->edit_settings().set_summarysortorder(c.order);
        const Today t = today();
        ASSERT_GE(t.out.get_nsubsets(), 1);
        EXPECT_EQ(t.out.get_subset(0).get_title(), C_Today);
        EXPECT_EQ(titles(t.out.get_subset(0)), c.lines);
    }
}

// The counters decide the level's band and the first sentence; priorities
// exactly on a band's edge count in the band below.
TEST_F(SummaryTest, LevelAndHeadlineFromThePriorityBands)
{
    struct Case {
        std::vector<double> priorities;
        double level;
        const char* message;
    };
    const Case cases[] = {
        {{}, 100, "Well done... Everything under control for today!  No work hours left today."},
        {{450}, 10, "You have an overdue task.  No work hours left today."},
        {{450, 401, 350}, 10, "You have 2 overdue tasks.  No work hours left today."},
        {{350, 400}, 10 + 10, "You have 2 urgent tasks.  No work hours left today."},
        {{301}, 20, "You have an urgent task.  No work hours left today."},
        {{300, 250, 201}, 30, "You are 3 tasks behind your plan.  No work hours left today."},
        {{150, 50}, 50, "Some delayed tasks...  No work hours left today."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        for (const double p : c.priorities) {
            task("P", p);
        }
        const Today t = today();
        EXPECT_DOUBLE_EQ(t.level, c.level);
        EXPECT_EQ(t.message, c.message);
    }
}

// The day score weighs today's work against the free time left and the
// time to midnight.
TEST_F(SummaryTest, DayScoreAndAdditions)
{
    // 1 hour of work with 2 hours free, 1 of them the work's own plan.
    RirizEntry* e = task("Work");
    e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)),
                                      m_me->get_id());
    predict(*e, OmDate::C_Blank, OmDate::C_Blank,
            {OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11))}, m_me->get_id());
    free_time(OmDateSlot(pdate(2027, 1, 4, 13), pdate(2027, 1, 4, 14)));
    Today t = today();
    EXPECT_DOUBLE_EQ(t.level, 50 + 50 * 0.75);
    EXPECT_EQ(t.message, "On track!   01:00 to get completely under control.  02:00:00 work "
                         "hours left today.");
    t = today(true);
    EXPECT_EQ(t.message, "01:00 to complete today.  02:00:00 work hours left today.");

    // At 22:00, no free time: 1 hour of work scores about 0.25, 3 hours 0;
    // the headline then starts with the additions.
    // Work planned up to midnight counts whole, to the second.
    struct Case {
        double work_hours;
        OmDate end;
        double score;
        const char* message;
    };
    const Case cases[] = {
        {1, pdate(2027, 1, 4, 23), 0.25,
         "  01:00 to get completely under control.  No work hours left today."},
        {3, pdate(2027, 1, 4, 23), 0.0,
         "  03:00 to get completely under control.  No work hours left today."},
        {1, pdate(2027, 1, 5), 0.25,
         "  01:00 to get completely under control.  No work hours left today."},
        {2, pdate(2027, 1, 5), 0.0,
         "  02:00 to get completely under control.  No work hours left today."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work_hours);
        SCOPED_TRACE(c.end.to_string("%C"));
        set_now(pdate(2027, 1, 4, 22));
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        RirizEntry* late = task("Late");
        predict(*late, OmDate::C_Blank, pdate(2027, 1, 4, 22, 30),
                {OmDateSlot(c.end - hours(c.work_hours), c.end)}, m_me->get_id());
        t = today();
        EXPECT_NEAR(t.level, 50 + 50 * c.score, 0.01);
        EXPECT_EQ(t.message, c.message);
    }
}

// A day with nothing to do today still has its free hours named: the work
// ahead is scheduled, nothing is due or must start today, and the headline
// gives the working time left from now (09:00) to the day's end, as the day
// list does, not "No work hours left today".
TEST_F(SummaryTest, NothingForTodayNamesTheFreeHoursLeft)
{
    // Free Desk time 08:00-12:00 and 13:00-17:00, and another type's hour.
    free_time(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 12)));
    free_time(OmDateSlot(pdate(2027, 1, 4, 13), pdate(2027, 1, 4, 17)));
    add_timetype(*m_project, "Calls");
    m_me->edit_avail_time().add(OmDateSlot(pdate(2027, 1, 4, 17), pdate(2027, 1, 4, 18)),
                                m_me->get_id(), "Calls", false);
    // Scheduled today, but its ideal start is next month.
    RirizEntry* ahead = task("Ahead");
    ahead->due_pair().calc = pdate(2027, 2, 20);
    predict(*ahead, pdate(2027, 2, 19), pdate(2027, 2, 19),
            {OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10))}, m_me->get_id());
    const Today t = today();
    EXPECT_EQ(set_of(t.out, ahead), C_Future);
    EXPECT_DOUBLE_EQ(t.level, 100);
    // 3 h to noon, 4 h in the afternoon, 1 h of calls.
    EXPECT_EQ(t.message,
              "Well done... Everything under control for today!  08:00:00 work hours left today.");

    // A person without free time is still told there is none.
    Resource* busy = add_resource(*m_project, "Busy");
    RirizDisplay display(*m_project);
    OmCalendar calendar;
    EntrySet out;
    double level = 0;
    std::string message;
    ASSERT_EQ(OmDSummaryPage::get_due_today(*m_project, display, busy->get_id(), calendar, out,
                                            level, message, false),
              OmErrC_ok);
    EXPECT_EQ(message,
              "Well done... Everything under control for today!  No work hours left today.");
}

// The compact form tops today's lines up to five with later work.
TEST_F(SummaryTest, CompactTopsUpToFive)
{
    struct Case {
        int today;
        int future;
        int lines;
    };
    const Case cases[] = {{2, 10, 5}, {6, 10, 6}, {0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        for (int i = 0; i < c.today; ++i) {
            task("Today", 350);
        }
        for (int i = 0; i < c.future; ++i) {
            task("Later");
        }
        const Today t = today(true);
        EXPECT_EQ(t.out.get_title(), C_Today);
        EXPECT_EQ(t.out.size(), c.lines);
        EXPECT_EQ(t.out.get_nsubsets(), 0);
        EXPECT_EQ(t.message, "00:00 to complete today.  No work hours left today.");
    }
}

// The next seven days each give a group of their appointments; the week
// title names next week on the week's last two days.
TEST_F(SummaryTest, WeekEventsAndTheWeekTitle)
{
    RirizEntry* meeting = task("Meeting");
    meeting->set_entrytype('A');
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 6, 10), pdate(2027, 1, 6, 11)));
    meeting->time_pair().calc = meeting->get_etime().get_orig_date();
    Today t = today();
    EXPECT_EQ(set_of(t.out, meeting), "Wed Jan 06");

    int next_week = 0;
    for (int day = 4; day <= 10; ++day) {
        set_now(pdate(2027, 1, day, 9));
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        RirizEntry* e = task("Report");
        predict(*e, pdate(2027, 1, day) + hours(24 * 2 + 10), OmDate::C_Blank, {}, m_me->get_id());
        t = today();
        const std::string title = set_of(t.out, e);
        const OmDate now = OmDateUtils::now();
        const bool last_days =
            !(OmDateUtils::end_week(now) >
              OmDateUtils::end_day(OmWallClock::add_days(now, 1)) + OmDuration(100));
        if (last_days) {
            ++next_week;
            EXPECT_EQ(title, "Tasks for next week") << day;
        } else if (title != C_Future) {
            EXPECT_EQ(title, C_Week) << day;
        }
    }
    EXPECT_EQ(next_week, 2);
}

// Tomorrow and the day after are calendar days in the user's zone: 24 hours
// on from late on the spring change eve is already Monday, and from early
// on the autumn change day still Sunday.
TEST_F(SummaryTest, TomorrowAndNextWeekAreCalendarDaysAcrossAClockChange)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    const OmLocale saved = *omlocale();
    omlocale()->set_firstday(1);
    struct Case {
        const char* what;
        OmDate now;
        OmDate plannedStart;
        const char* set;
    };
    const Case cases[] = {
        {"Saturday night before the spring change", plocal(2027, 3, 27, 23, 30),
         plocal(2027, 3, 29, 0, 30), "Tasks for next week"},
        {"early on the autumn change day", plocal(2027, 10, 31, 0, 30), plocal(2027, 11, 1, 10),
         C_Tomorrow},
        {"Saturday before the autumn change", plocal(2027, 10, 30, 0, 30), plocal(2027, 11, 3, 10),
         "Tasks for next week"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_now(c.now);
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
        m_desk = add_timetype(*m_project, "Desk");
        RirizEntry* e = task("Report");
        predict(*e, c.plannedStart, OmDate::C_Blank, {}, m_me->get_id());
        EXPECT_EQ(set_of(today().out, e), c.set);
    }
    *omlocale() = saved;
}

TEST_F(SummaryTest, PlanningWithoutWorkOrResource)
{
    RirizDisplay display(*m_project);
    const OmDateSlot week(pdate(2027, 1, 4), pdate(2027, 1, 11));
    EntrySet none;
    EXPECT_EQ(OmDSummaryPage::get_planning(*m_project, display, 9999, week, none), OmErrC_ok);
    EXPECT_EQ(none.get_nsubsets(), 0);
    EntrySet empty;
    EXPECT_EQ(OmDSummaryPage::get_planning(*m_project, display, m_me->get_id(), week, empty),
              OmErrC_ok);
    ASSERT_EQ(empty.get_nsubsets(), 1);
    EXPECT_EQ(empty.get_subset(0).get_title(), "Appointments");
    EXPECT_EQ(empty.get_subset(0).size(), 0);
}

// Each open entry lands in one group of its time type by what it has in
// the slot; a slot under way counts overdue work as due.
TEST_F(SummaryTest, PlanningGroups)
{
    RirizEntry* overdue = task("Overdue", 450);
    overdue->due_pair().calc = pdate(2026, 12, 28);
    RirizEntry* fixed = task("Fixed");
    fixed->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 14), pdate(2027, 1, 4, 16)),
                                          m_me->get_id());
    RirizEntry* scheduled = task("Scheduled");
    predict(*scheduled, pdate(2027, 1, 4, 16), OmDate::C_Blank,
            {OmDateSlot(pdate(2027, 1, 4, 16), pdate(2027, 1, 4, 17))}, m_me->get_id());
    RirizEntry* suggested = task("Suggested");
    predict(*suggested, OmDate::C_Blank, OmDate::C_Blank,
            {OmDateSlot(pdate(2027, 1, 4, 17), pdate(2027, 1, 4, 18))}, m_me->get_id());
    RirizEntry* later = task("Later");
    later->due_pair().calc = pdate(2027, 3, 1);
    RirizEntry* meeting = task("Meeting");
    meeting->set_entrytype('A');
    meeting->time_pair().calc = OmDateSlot(pdate(2027, 1, 5, 10), pdate(2027, 1, 5, 11));
    free_time(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 12)));

    RirizDisplay display(*m_project);
    // Yesterday to tomorrow: under way, so the overdue task is due in it,
    // and the free time counts from 09:00.
    const OmDateSlot around(pdate(2027, 1, 3), pdate(2027, 1, 5, 23, 59));
    EntrySet out;
    ASSERT_EQ(OmDSummaryPage::get_planning(*m_project, display, m_me->get_id(), around, out),
              OmErrC_ok);
    EXPECT_EQ(set_of(out, meeting), "Appointments");
    EXPECT_EQ(set_of(out, overdue), "Due for Desk time");
    EXPECT_EQ(set_of(out, fixed), "Planned for Desk time");
    EXPECT_EQ(set_of(out, scheduled), "Scheduled for Desk time");
    EXPECT_EQ(set_of(out, suggested), "Suggested for Desk time");
    EXPECT_EQ(set_of(out, later), "Future tasks");
    ASSERT_EQ(out.get_nsubsets(), 3);
    const EntrySet& desk = out.get_subset(1);
    // 3 free hours from 09:00 to 12:00, and the 2 fixed hours.
    EXPECT_EQ(desk.get_title(), "Desk time (05:00:00 available)");
    // The suggested hour is not counted: 2 fixed + 1 scheduled, the overdue
    // task's remaining work being none.
    EXPECT_EQ(desk.get_duration(), hours(3));

    // From tomorrow: the overdue task is not due in a slot yet to come.
    const OmDateSlot ahead(pdate(2027, 1, 5), pdate(2027, 1, 5, 23, 59));
    EntrySet next;
    ASSERT_EQ(OmDSummaryPage::get_planning(*m_project, display, m_me->get_id(), ahead, next),
              OmErrC_ok);
    EXPECT_EQ(set_of(next, overdue), "");
    EXPECT_EQ(set_of(next, meeting), "Appointments");
}

// A daily repeat is a repeating group in a week, a due one in ten hours.
TEST_F(SummaryTest, PlanningRepeatSeparation)
{
    OmDateSlot old_range;
    int old_limit = 0;
    OmDateRepeat::get_global_range(old_range, old_limit);
    OmDateRepeat::set_global_range(OmDateSlot(pdate(2026, 1, 1), pdate(2028, 1, 1), false), 100);
    RirizEntry* daily = task("Daily");
    daily->time_pair().calc = OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17));
    daily->due_pair().calc = pdate(2027, 1, 4, 10);
    OmDateRepeat& rule = daily->edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Days);
    rule.set_interval(1);
    rule.set_at_times({OmDuration(9 * 3600)});
    ASSERT_EQ(daily->edit_erepeat().generate_slots(true, daily->time_pair().calc), OmErrC_ok);
    ASSERT_GE(daily->get_repeat().get_slots().size(), 2u);
    // About a day between occurrences.
    ASSERT_GT(daily->get_erepeat().separation(), hours(20));
    ASSERT_LE(daily->get_erepeat().separation(), hours(24));

    RirizDisplay display(*m_project);
    struct Case {
        OmDateSlot slot;
        const char* set;
    };
    const Case cases[] = {
        {OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 11)), "Repeating for Desk time"},
        {OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 4, 10)), "Due for Desk time"},
    };
    for (const Case& c : cases) {
        EntrySet out;
        ASSERT_EQ(OmDSummaryPage::get_planning(*m_project, display, m_me->get_id(), c.slot, out),
                  OmErrC_ok);
        EXPECT_EQ(set_of(out, daily), c.set);
    }
    OmDateRepeat::set_global_range(old_range, old_limit);
}

// The budgets colour a line late once the running total passes them, and
// a set by how its total stands to its budget.
TEST_F(SummaryTest, EntrySetBudgets)
{
    RirizEntry* e = task("Three hours");
    e->progress_pair().calc.set_duration(hours(3));
    EntrySet lines;
    for (int i = 0; i < 3; ++i) {
        lines.add(e, OmDateSlot::C_Blank, hours(8), true);
    }
    EXPECT_EQ(lines.get_duration(), hours(9));
    EXPECT_EQ(lines.get_line(1).m_entryDurColour, OmColour(100, 100, 100, 100));
    EXPECT_EQ(lines.get_line(2).m_entryDurColour, RirizDisplay::C_ColourLate);
    EntrySet unbudgeted;
    unbudgeted.add(e, OmDateSlot::C_Blank, hours(8), false);
    EXPECT_EQ(unbudgeted.get_duration(), OmDuration(-1));

    struct Case {
        OmDuration total;
        OmColour set;
        OmColour subset;
    };
    const OmColour white(100, 100, 100, 100);
    const Case cases[] = {
        {hours(8), RirizDisplay::C_ColourBorderline, white},
        {hours(8) - OmDuration(300), RirizDisplay::C_ColourBorderline, white},
        {hours(8) - OmDuration(360), RirizDisplay::C_ColourAvailable, white},
        {hours(8) + OmDuration(1), RirizDisplay::C_ColourOverdue, RirizDisplay::C_ColourOverdue},
    };
    for (const Case& c : cases) {
        RirizEntry* part = task("Part");
        part->progress_pair().calc.set_duration(c.total);
        EntrySet sub;
        sub.add(part, OmDateSlot::C_Blank, hours(100), true);
        ASSERT_EQ(sub.get_duration(), c.total);
        EntrySet set;
        set.add_set(sub, hours(8), true);
        EXPECT_EQ(set.get_durcolour(), c.set) << c.total.to_string(true);
        EXPECT_EQ(set.get_subset(0).get_durcolour(), c.subset) << c.total.to_string(true);
    }
    // A subset that shows no total adds nothing; a negative budget colours
    // nothing.
    EntrySet set;
    set.add_set(unbudgeted, OmDuration(-1), true);
    EXPECT_EQ(set.get_duration(), OmDuration());
    EXPECT_EQ(set.get_durcolour(), white);
}

// A weekly task's line in a range that holds only its third occurrence: the
// line is dated at that occurrence's end and is not active, and it is late
// when less than its own work plus two more weeks' work is planned from the
// start of today to the range's end. A range already over ignores the
// repetition.
TEST_F(SummaryTest, EntrySetLaterOccurrenceOfARepeat)
{
    OmDateSlot old_range;
    int old_limit = 0;
    OmDateRepeat::get_global_range(old_range, old_limit);
    OmDateRepeat::set_global_range(OmDateSlot(pdate(2026, 1, 1), pdate(2028, 1, 1), false), 100);
    struct Case {
        double planned_hours;
        int alert;
        OmColour row;
    };
    const OmColour white(100, 100, 100, 100);
    // Two hours of work now, and two more for each of the two weeks between.
    const Case cases[] = {
        {0.0, 2, RirizDisplay::C_ColourLate},
        {5.0, 2, RirizDisplay::C_ColourLate},
        {6.0, 0, white},
        {7.0, 0, white},
    };
    const OmDateSlot range(pdate(2027, 1, 12), pdate(2027, 1, 19));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planned_hours);
        RirizEntry* weekly = task("Weekly");
        weekly->time_pair().calc = OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17));
        weekly->due_pair().calc = pdate(2027, 1, 4, 17);
        weekly->progress_pair().calc.set_duration(hours(2));
        // Planned before the range, but after the start of today (a
        // change to the entry drops its generated occurrences, so first).
        if (c.planned_hours > 0) {
            weekly->edit_plan().edit_planned().add(
                OmDateSlot(pdate(2027, 1, 5, 8), pdate(2027, 1, 5, 8) + hours(c.planned_hours)),
                m_me->get_id());
        }
        OmDateRepeat& rule = weekly->edit_repeat();
        rule.set_type(OmDateRepeat::Repeat_Days);
        rule.set_interval(7);
        rule.set_at_times({OmDuration(9 * 3600)});
        ASSERT_EQ(weekly->edit_erepeat().generate_slots(true, weekly->time_pair().calc), OmErrC_ok);
        const std::vector<OmDateSlot>& occurrences = weekly->get_repeat().get_slots();
        ASSERT_GE(occurrences.size(), 3u);
        // Each later occurrence is due at 09:00 a week after the one before.
        ASSERT_EQ(occurrences[1].m_end, pdate(2027, 1, 11, 9));
        ASSERT_EQ(occurrences[2].m_end, pdate(2027, 1, 18, 9));
        EntrySet set;
        set.add(weekly, range, hours(100), true);
        ASSERT_EQ(set.size(), 1);
        const EntrySetLine& line = set.get_line(0);
        EXPECT_FALSE(line.m_isActive);
        EXPECT_EQ(line.m_entryDate, pdate(2027, 1, 18, 9));
        EXPECT_EQ(line.m_entryDuration, OmDuration()) << "nothing is planned inside the range";
        EXPECT_EQ(line.m_rowColour, c.row);
        EXPECT_EQ(RirizDisplay::get_colour(c.alert), c.row);

        // A range that ended before now takes the entry as it stands.
        EntrySet past;
        past.add(weekly, OmDateSlot(pdate(2026, 12, 1), pdate(2026, 12, 8)), hours(100), true);
        EXPECT_TRUE(past.get_line(0).m_isActive);
        EXPECT_EQ(past.get_line(0).m_entryDate, pdate(2027, 1, 4, 17));
    }
    OmDateRepeat::set_global_range(old_range, old_limit);
}

// With several users the groups name the person; the detail page then
// names the person and the time type together.
TEST_F(SummaryTest, MultiUserTitles)
{
    const std::int64_t multi_user = 4;
    m_project->edit_settings().enable_feature(multi_user, true);
    ASSERT_TRUE(m_project->get_settings().has_multi_user());
    task("Urgent", 350);
    RirizEntry* later = task("Later");
    RirizEntry* tomorrow = task("Tomorrow");
    predict(*tomorrow, pdate(2027, 1, 5, 10), OmDate::C_Blank, {}, m_me->get_id());
    const Today t = today();
    ASSERT_EQ(t.out.get_nsubsets(), 3);
    EXPECT_EQ(t.out.get_subset(0).get_title(), "Today for Me");
    EXPECT_EQ(set_of(t.out, tomorrow), "Me Tomorrow");
    EXPECT_EQ(set_of(t.out, later), "Me Future Work");

    const OmMarkupPage page =
        RirizDisplay(*m_project).dump_markup(later->get_id(), -1, false, false, false, false);
    EXPECT_NE(OmHtmlRenderer::to_string(page).find("Me (Desk time)"), std::string::npos);
}

// The start-now group keeps the order of the person's task list: over random
// priorities, dues, completions and owners, each person's today list is
// their open tasks exactly as the task list sorts them.
TEST_F(SummaryTest, StartNowGroupFollowsTheTaskList)
{
    Resource* other = add_resource(*m_project, "Other");
    std::mt19937 rng(7);
    for (int i = 0; i < 120; ++i) {
        RirizEntry* e = task("Task " + std::to_string(i), static_cast<double>(rng() % 40));
        const int who = rng() % 2 == 0 ? m_me->get_id() : other->get_id();
        e->person_pair().calc = who;
        e->due_pair().calc = pdate(2027, 1, 5 + static_cast<int>(rng() % 4));
        e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)),
                                          who);
        if (rng() % 5 == 0) {
            e->set_completion(100.0, true);
        }
    }
    RirizDisplay display(*m_project);
    OmCalendar calendar;
    for (const Resource* person : {m_me, other}) {
        SCOPED_TRACE(person->get_username());
        std::vector<int> ids;
        ASSERT_EQ(display.update_sorted_tasks(ids, person->get_id(), true, false), OmErrC_ok);
        std::vector<std::string> expected;
        for (const int id : ids) {
            expected.push_back(m_project->get_entry_id(id)->get_summary());
        }
        EntrySet out;
        double level = 0;
        std::string message;
        ASSERT_EQ(OmDSummaryPage::get_due_today(*m_project, display, person->get_id(), calendar,
                                                out, level, message, true),
                  OmErrC_ok);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(titles(out), expected);
    }
}
