// The calendar controller with its day, week and month views, and the
// calendar window: ranges, navigation, signals, what each view shows of a
// fixture calendar under a fixed clock, and moving through it by keys.
#include "LibDate/date/datetestutil.h"
#include "common/omtestutil.h"
#include "common/omuserevents.h"
#include "datescreenfixture.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibDate/qt/omcalendarqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibDate/qt/ommonthviewqt.h"
#include "LibDate/qt/omweekviewqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace
{

using guitest::EditorFixture;

// Common ground of the calendar tests: the zone is held at UTC for the life of a test, and two
// fixture calendars are offered. fill() has one entry of each awkward kind, fill_busy_month() has
// many plain ones for tests of cell height.
class CalendarTest : public EditorFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    // Month and day from 1.
    static std::string day_of(const OmDate& d) { return d.to_string("%Y-%m-%d %H:%M:%S"); }

    // A week of entries around the fixture's today (Monday 15 March 2027).
    static void fill(OmCalendar& cal)
    {
        // The view type goes in as the entry's last argument and decides which views show it: the
        // day view test finds the type 0 entry in mode 0 alone and the type 3 entry in modes 0, 1
        // and 2.
        const auto add = [&cal](int id, const char* summary, const OmDate& s, const OmDate& e,
                                int viewType) {
            cal.add_entry(new OmCalendarEntry(OmId(id, 1, 2), 0, 0, "", summary,
                                              "First line\nSecond line", OmDateSlot(s, e, true), "",
                                              viewType));
        };
        add(1, "Stand-up", local(2027, 3, 15, 9, 0, 0), local(2027, 3, 15, 10, 30, 0), 3);
        // Crosses midnight, so it belongs to two days and has one end outside each of them.
        add(2, "Night shift", local(2027, 3, 15, 22, 0, 0), local(2027, 3, 16, 6, 0, 0), 3);
        add(3, "Conference", local(2027, 3, 17, 0, 0, 0), local(2027, 3, 18, 23, 59, 59), 2);
        // Starts and ends at the same moment, which a view writes as a single time.
        add(4, "Quiet note", local(2027, 3, 15, 12, 0, 0), local(2027, 3, 15, 12, 0, 0), 0);
        add(5, "Only in week", local(2027, 3, 19, 14, 0, 0), local(2027, 3, 19, 15, 0, 0), 1);
        // An entry without a usable id, whose summary holds markup characters and an escape byte.
        // The day view test expects the tags as literal text and the byte gone.
        cal.add_entry(new OmCalendarEntry(
            OmId(-1, -1, -1), 0, 0, "", "No link <b>\x1b<i>", "",
            OmDateSlot(local(2027, 3, 15, 16, 0, 0), local(2027, 3, 15, 17, 0, 0), true), "", 3));
    }

    static void fill_busy_month(OmCalendar& cal)
    {
        // Day d of March holds d mod 6 entries: none to five.
        for (int day = 1; day <= 20; ++day) {
            // Day 17 gets 17 % 6 = 5 entries, at 8, 9, 10, 11 and 12 o'clock, half an hour each;
            // day 18 gets none. With i at most 4, day * 10 + i never repeats an id.
            for (int i = 0; i < day % 6; ++i) {
                const OmDate at = local(2027, 3, day, 8 + i, 0, 0);
                cal.add_entry(new OmCalendarEntry(
                    OmId(day * 10 + i, 1, 2), 0, 0, "", "Entry number " + std::to_string(i + 1), "",
                    OmDateSlot(at, at + OmDuration(1800), true), "", 3));
            }
        }
    }
};

TEST_F(CalendarTest, RangesFollowTheLocaleWeek)
{
    struct Case {
        int y, m, d, firstDay;
        const char* weekStart;
        const char* weekEnd;
        const char* blockStart;
    };
    // The first day counts from 0 for Sunday. 21 March 2027 is a Sunday, so it ends a week that
    // starts on Monday (15th to 21st), opens one that starts on Sunday (21st to 27th) and is the
    // second day of one that starts on Saturday (20th to 26th). The block starts on the first
    // weekday at or before the 1st: 1 March is a Monday, which gives 1 March, 28 February and 27
    // February. The last row has a week that runs into the next year.
    const Case cases[] = {
        {2027, 3, 21, 1, "2027-03-15", "2027-03-21", "2027-03-01"},
        {2027, 3, 21, 0, "2027-03-21", "2027-03-27", "2027-02-28"},
        {2027, 3, 21, 6, "2027-03-20", "2027-03-26", "2027-02-27"},
        {2027, 2, 10, 1, "2027-02-08", "2027-02-14", "2027-02-01"},
        {2027, 12, 31, 0, "2027-12-26", "2028-01-01", "2027-11-28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d) + " first " +
                     std::to_string(c.firstDay));
        omlocale()->set_firstday(c.firstDay);
        OmCalendarMgrQt mgr;
        mgr.set_date(local(c.y, c.m, c.d, 15, 45, 0));
        EXPECT_EQ(day_of(mgr.get_day_range().m_start), day_of(local(c.y, c.m, c.d, 0, 0, 0)));
        EXPECT_EQ(day_of(mgr.get_day_range().m_end), day_of(local(c.y, c.m, c.d, 23, 59, 59)));
        // The time of day passed to set_date() is not kept: 15:45 becomes noon of the same day.
        EXPECT_EQ(day_of(mgr.get_current_time()), day_of(local(c.y, c.m, c.d, 12, 0, 0)));
        const OmDateSlot& week = mgr.get_week_query().get_range();
        EXPECT_EQ(week.m_start.to_string("%Y-%m-%d"), c.weekStart);
        EXPECT_EQ(week.m_end.to_string("%Y-%m-%d %H:%M:%S"), std::string(c.weekEnd) + " 23:59:59");
        EXPECT_EQ(mgr.get_week_query().get_nsubqueries(), 7);
        const OmDateSlot& block = mgr.get_month_query().get_range();
        EXPECT_EQ(block.m_start.to_string("%Y-%m-%d %H:%M:%S"),
                  std::string(c.blockStart) + " 00:00:00");
        // Six weeks of seven days, whatever the length of the month and the weekday it starts on.
        EXPECT_EQ(mgr.get_month_query().get_nsubqueries(), 42);
    }
}

// Weeks and the month block that hold a clock change still end at 23:59:59
// on their last day and hold one day query per day: a span of whole days in
// seconds ended an hour into the next day (43 days) or an hour before the
// last day's end.
TEST_F(CalendarTest, RangesAcrossAClockChangeEndAtTheLastDaysEnd)
{
    struct Case {
        const char* zone;
        int y, m, d;
        const char* weekEnd;
        const char* blockEnd;
    };
    // Each date is the Sunday on which the zone's clocks change, so its Monday week lasts 167
    // hours in spring and 169 in autumn instead of 168. The block ends 41 days after its first
    // day: 1 March 2027 is a Monday and gives 11 April, while October's block starts on Monday 27
    // September and gives 7 November.
    const Case cases[] = {
        {"Europe/Berlin", 2027, 3, 28, "2027-03-28", "2027-04-11"},
        {"Europe/Berlin", 2027, 10, 31, "2027-10-31", "2027-11-07"},
        {"America/New_York", 2027, 3, 14, "2027-03-14", "2027-04-11"},
        {"America/New_York", 2027, 11, 7, "2027-11-07", "2027-12-12"},
    };
    omlocale()->set_firstday(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.m) + "/" + std::to_string(c.d));
        // Replaces the fixture's UTC for one case. It stands before the manager and the date so
        // that both are worked out in this zone, and as the earlier local it outlives the manager.
        omdatetest::TzScope zone(c.zone);
        OmCalendarMgrQt mgr;
        mgr.set_date(local(c.y, c.m, c.d, 15, 45, 0));
        const OmCalendarQuery& week = mgr.get_week_query();
        EXPECT_EQ(week.get_range().m_end.to_string("%Y-%m-%d %H:%M:%S"),
                  std::string(c.weekEnd) + " 23:59:59");
        EXPECT_EQ(week.get_nsubqueries(), 7);
        const OmCalendarQuery& block = mgr.get_month_query();
        EXPECT_EQ(block.get_range().m_end.to_string("%Y-%m-%d %H:%M:%S"),
                  std::string(c.blockEnd) + " 23:59:59");
        // Stops the test on a wrong count, because the loop below dereferences 42 day queries.
        ASSERT_EQ(block.get_nsubqueries(), 42);
        // Each day query covers one calendar day of the block, in order.
        for (int i = 0; i < 42; ++i) {
            const OmDateSlot& day = block.get_subquery_no(i)->get_range();
            EXPECT_EQ(day.m_start.to_string("%H:%M:%S"), "00:00:00") << i;
            EXPECT_EQ(day.m_end.to_string("%H:%M:%S"), "23:59:59") << i;
            EXPECT_EQ(day.m_start.to_string("%Y-%m-%d"), day.m_end.to_string("%Y-%m-%d")) << i;
        }
    }
}

TEST_F(CalendarTest, MonthAndYearStepsKeepOrClampTheDay)
{
    // The step is a pointer to a member function, so one table can drive the day, week, month and
    // year moves alike.
    struct Case {
        int y, m, d;
        int (OmCalendarMgrQt::*step)();
        int ey, em, ed;
    };
    // A day the target month lacks becomes that month's last day: 31 January goes to 28 February
    // in 2027 and to 29 February in the leap year 2028, and 29 February goes to the 28th a year
    // either way. Days that exist are kept, also across the turn of the year. Week and day steps
    // count days and simply run on: 1 March less one day is 28 February.
    const Case cases[] = {
        {2027, 1, 31, &OmCalendarMgrQt::go_next_month, 2027, 2, 28},
        {2028, 1, 31, &OmCalendarMgrQt::go_next_month, 2028, 2, 29},
        {2027, 3, 31, &OmCalendarMgrQt::go_prev_month, 2027, 2, 28},
        {2027, 5, 31, &OmCalendarMgrQt::go_next_month, 2027, 6, 30},
        {2028, 2, 29, &OmCalendarMgrQt::go_next_year, 2029, 2, 28},
        {2028, 2, 29, &OmCalendarMgrQt::go_prev_year, 2027, 2, 28},
        {2027, 12, 15, &OmCalendarMgrQt::go_next_month, 2028, 1, 15},
        {2027, 1, 15, &OmCalendarMgrQt::go_prev_month, 2026, 12, 15},
        {2027, 3, 15, &OmCalendarMgrQt::go_next_week, 2027, 3, 22},
        {2027, 3, 1, &OmCalendarMgrQt::go_prev_day, 2027, 2, 28},
    };
    // One manager serves every row; set_date() gives each row its own start, so no row depends on
    // where the one before ended.
    OmCalendarMgrQt mgr;
    for (const Case& c : cases) {
        mgr.set_date(local(c.y, c.m, c.d, 12, 0, 0));
        ASSERT_EQ((mgr.*c.step)(), OmErrC_ok);
        EXPECT_EQ(day_of(mgr.get_current_time()), day_of(local(c.ey, c.em, c.ed, 12, 0, 0)))
            << c.y << "-" << c.m << "-" << c.d;
    }
    // Today comes from the fixture's fixed clock, so the expected date is a constant.
    ASSERT_EQ(mgr.go_today(), OmErrC_ok);
    EXPECT_EQ(day_of(mgr.get_current_time()), day_of(local(2027, 3, 15, 12, 0, 0)));
}

TEST_F(CalendarTest, SignalsOfSelectionAndNavigation)
{
    OmCalendarMgrQt mgr;
    std::vector<std::string> order;
    // Connections to a lambda without a receiver object are direct: the lambda runs inside the
    // emit. The vector therefore holds the signals in the order they were sent as soon as the call
    // on the manager returns.
    QObject::connect(&mgr, &OmCalendarMgrQt::dateChanged, [&] { order.push_back("changed"); });
    QObject::connect(&mgr, &OmCalendarMgrQt::updateDisplay, [&] { order.push_back("update"); });
    QObject::connect(&mgr, &OmCalendarMgrQt::dateSelected,
                     [&](const OmDate&) { order.push_back("selected"); });
    mgr.date_selected(local(2027, 4, 1, 8, 0, 0));
    EXPECT_EQ(order, std::vector<std::string>({"changed", "update", "selected"}));
    order.clear();
    // The same day at another hour: the selection is still announced and the display updated, but
    // the date does not count as changed.
    mgr.date_selected(local(2027, 4, 1, 18, 0, 0));
    EXPECT_EQ(order, std::vector<std::string>({"update", "selected"}));
    order.clear();
    // set_date() to the day already shown is silent, even though the hour differs.
    mgr.set_date(local(2027, 4, 1, 7, 0, 0));
    EXPECT_TRUE(order.empty());
    // Navigation reports the change alone. Unlike a selection it sends neither updateDisplay nor
    // dateSelected.
    ASSERT_EQ(mgr.go_next_day(), OmErrC_ok);
    EXPECT_EQ(order, std::vector<std::string>({"changed"}));

    // A date picked in the picker is a selection.
    order.clear();
    OmWidgetMgrQt::Answer answer;
    // Runs on the open dialog in place of the user. The cast is to a reference, so a dialog of
    // another type throws instead of passing unnoticed. QDate counts months from 1, so this is 9
    // June.
    answer.act = [](OmDialogQt& d) {
        auto& picker = dynamic_cast<OmDateTimeSelectQt&>(d);
        picker.calendarWidget->setSelectedDate(QDate(2027, 6, 9));
    };
    // The answer has to be in place before prompt_date(), which runs the dialog and returns only
    // when it is over.
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(mgr.prompt_date(nullptr), OmErrC_ok);
    EXPECT_EQ(order, std::vector<std::string>({"changed", "update", "selected"}));
    EXPECT_EQ(mgr.get_current_time().to_string("%Y-%m-%d"), "2027-06-09");
}

TEST_F(CalendarTest, OnlyVisibleViewsRunTheirQueriesAndDestroyedViewsLeave)
{
    // Declared before the host, so it is destroyed after it: the day view still registered at the
    // end goes away with the host while the manager is alive to let it leave.
    OmCalendarMgrQt mgr;
    fill(mgr.get_calendar());
    mgr.set_date(OmDateUtils::now());
    QWidget host;
    auto* day = new OmDayViewQt(&host);
    auto* week = new OmWeekViewQt(&host);
    // A plain label, neither day nor week view, is accepted and counted as well.
    auto* other = new QLabel(&host);
    ASSERT_EQ(mgr.add_widget(day), OmErrC_ok);
    ASSERT_EQ(mgr.add_widget(week), OmErrC_ok);
    ASSERT_EQ(mgr.add_widget(other), OmErrC_ok);
    // A null widget is answered with a warning and not counted, which leaves the three real ones.
    EXPECT_TRUE(isomwarn(mgr.add_widget(nullptr)));
    EXPECT_EQ(mgr.get_nwidgets(), 3);
    // Hidden before the host is shown: showing a parent does not show a child that was hidden
    // explicitly.
    week->hide();
    host.show();
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    EXPECT_NE(day->toPlainText().indexOf("Stand-up"), -1);
    // The hidden week view is drawn from a query that has not run.
    EXPECT_EQ(mgr.get_week_query().get_subquery_no(0)->get_nresults(), 0);
    EXPECT_EQ(week->m_ui.dayDisplay[0]->toPlainText().indexOf("Stand-up"), -1);
    // Showing the view is not enough for the test; the following update_display() runs the week's
    // query and fills the cells.
    week->show();
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    EXPECT_NE(week->m_ui.dayDisplay[0]->toPlainText().indexOf("Stand-up"), -1);
    delete week;
    EXPECT_EQ(mgr.get_nwidgets(), 2);
    delete other;
    EXPECT_EQ(mgr.get_nwidgets(), 1);
    // Two of the registered widgets are gone by now. Had they stayed in the manager's list, this
    // update would reach for deleted objects.
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
}

TEST_F(CalendarTest, DayViewTimesLinksAndFilters)
{
    const OmDateSlot day(local(2027, 3, 15, 0, 0, 0), local(2027, 3, 15, 23, 59, 59), true);
    const auto t = [](int h, int m) { return local(2027, 3, 15, h, m, 0); };
    struct Case {
        OmDateSlot entry;
        const char* text;
    };
    // An end that lies outside the shown day is written as dots: the shift from 22:00 to 06:00
    // reads "22:00 - ... - " on its first day and "... - 06:00 - " on its second. Equal start and
    // end give one time, and an entry that covers the whole day gives no time at all. The closing
    // dash separates the time from the summary.
    const Case cases[] = {
        {OmDateSlot(t(9, 0), t(10, 30), true), "09:00 - 10:30 - "},
        {OmDateSlot(t(22, 0), local(2027, 3, 16, 6, 0, 0), true), "22:00 - ... - "},
        {OmDateSlot(local(2027, 3, 14, 22, 0, 0), t(6, 0), true), "... - 06:00 - "},
        {OmDateSlot(t(12, 0), t(12, 0), true), "12:00 - "},
        {OmDateSlot(local(2027, 3, 14, 0, 0, 0), local(2027, 3, 17, 0, 0, 0), true), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OmDayViewQt::display_time(c.entry, day), c.text);
    }
    // Day links read back to the same day.
    const OmDate d = local(2027, 3, 15, 1, 6, 40);
    // Compared by day alone, although the link was made from a time of 01:06:40.
    EXPECT_EQ(OmDayViewQt::get_date_url(OmDayViewQt::date_url(d)).to_string("%Y-%m-%d"),
              "2027-03-15");
    // Text that is not a date link, be it an entry link or a plain word, reads as a blank date
    // rather than as some default day.
    EXPECT_TRUE(OmDayViewQt::get_date_url("Id=1/2/3/").is_blank());
    EXPECT_TRUE(OmDayViewQt::get_date_url("nothing").is_blank());

    OmCalendar cal;
    fill(cal);
    OmCalendarQuery query(cal);
    query.set_range(day, false);
    ASSERT_EQ(query.do_query(), OmErrC_ok);
    OmDayViewQt view;
    // The browser must not follow links by itself; clicks are to come out as the view's own
    // signals, which are counted further down.
    EXPECT_FALSE(view.openLinks());
    const struct {
        int mode;
        bool quiet;
        bool standUp;
    } modes[] = {{0, true, true}, {1, false, true}, {2, false, true}};
    // The same query is shown in three modes. Mode 0 has the quiet note and the entries'
    // descriptions; modes 1 and 2 leave both out. The view keeps the page of the last round, so
    // the checks and clicks that follow work on mode 2.
    for (const auto& m : modes) {
        ASSERT_EQ(view.display(query, cal, true, m.mode, d), OmErrC_ok);
        const QString text = view.toPlainText();
        EXPECT_EQ(text.indexOf("Quiet note") != -1, m.quiet) << m.mode;
        EXPECT_EQ(text.indexOf("Stand-up") != -1, m.standUp) << m.mode;
        EXPECT_EQ(text.indexOf("First line") != -1, m.mode == 0) << m.mode;
    }
    // An entry's text cannot smuggle markup in.
    EXPECT_NE(view.toPlainText().indexOf("No link <b><i>"), -1);
    EXPECT_EQ(view.toHtml().indexOf("\x1b"), -1);

    // The spies are set up after the displays, so what they count comes from the clicks alone.
    QSignalSpy selected(&view, &OmDayViewQt::selectId);
    QSignalSpy dated(&view, &OmDayViewQt::dateSelected);
    QSignalSpy context(&view, &OmDayViewQt::contextId);
    // The user clicks the entry's link and the day's heading, then
    // right-clicks the entry and a spot with no link.
    view.resize(400, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString entryLink = QString::fromStdString("Id=" + OmId(1, 1, 2).to_string());
    // Keeps what stands before the first equals sign. The click then looks for a link starting
    // with that name and "=", whatever day value follows.
    const QString dayLinks = QString::fromStdString(OmDayViewQt::date_url(d)).section('=', 0, 0);
    ASSERT_TRUE(omtest::click_link(&view, entryLink));
    ASSERT_TRUE(omtest::click_link(&view, dayLinks + "="));
    // Sent to the native window and not to the viewport, because Qt makes the context menu event
    // from a right click on that path; a click handed straight to a widget makes none. The point
    // is therefore mapped from the viewport to the view, which is the window here.
    QTest::mouseClick(view.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      view.viewport()->mapTo(&view, omtest::link_point(&view, entryLink)));
    // Near the lower right corner, past the end of the text. The check below makes sure that no
    // link lies there, or the count of context signals would mean nothing.
    const QPoint blank(view.viewport()->width() - 4, view.viewport()->height() - 4);
    ASSERT_TRUE(view.anchorAt(blank).isEmpty());
    QTest::mouseClick(view.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      view.viewport()->mapTo(&view, blank));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<OmId>(), OmId(1, 1, 2));
    ASSERT_EQ(dated.count(), 1);
    // Two right clicks, one signal: the spot without a link asks for no menu.
    ASSERT_EQ(context.count(), 1);
    const OmId contextId = context.at(0).at(0).value<OmId>();
    EXPECT_EQ(contextId.m_id, 1);
    // The id in the context signal has the entry's m_id but -1 as m_seq, whereas selectId above
    // carried the full id.
    EXPECT_EQ(contextId.m_seq, -1);
}

// A day view's own links, clicked and right-clicked as a user does: the
// click picks the entry and the right click asks for its menu; neither goes
// to the desktop's link opener, which would refuse them and log it.
TEST_F(CalendarTest, DayViewLinksAnswerTheUsersClicks)
{
    const OmDateSlot day(local(2027, 3, 15, 0, 0, 0), local(2027, 3, 15, 23, 59, 59), true);
    OmCalendar cal;
    fill(cal);
    OmCalendarQuery query(cal);
    query.set_range(day, false);
    ASSERT_EQ(query.do_query(), OmErrC_ok);
    std::vector<std::string> opened;
    const auto saved = om_screen_hooks().open_url;
    // Stands in for the desktop's opener and notes each address it is given. Returning false
    // reports that nothing was opened.
    om_screen_hooks().open_url = [&opened](const std::string& url) {
        opened.push_back(url);
        return false;
    };
    // Puts the hook back on every way out, including the early return of a failed ASSERT. Without
    // it the hook would go on pointing to the local vector after the test has ended.
    struct Restore {
        std::function<bool(const std::string&)> hook;
        ~Restore() { om_screen_hooks().open_url = hook; }
    } restore{saved};
    // The day view of the calendar keeps its class's policy; a month cell
    // has the toolkit's default one.
    for (const Qt::ContextMenuPolicy policy : {Qt::CustomContextMenu, Qt::DefaultContextMenu}) {
        SCOPED_TRACE(policy);
        // A new window and view for each policy, so that no state or signal carries over from the
        // round before.
        QWidget window;
        auto* view = new OmDayViewQt(&window);
        view->setContextMenuPolicy(policy);
        window.resize(400, 500);
        view->resize(400, 500);
        ASSERT_EQ(view->display(query, cal, true, 1, day.m_start), OmErrC_ok);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPoint at;
        QTextDocument* doc = view->document();
        // Walks the page's text fragments to the first one whose link belongs to entry 1. The
        // outer loop ends once a point is found, as the break leaves the inner loop only.
        for (QTextBlock b = doc->begin(); b.isValid() && at.isNull(); b = b.next()) {
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QTextFragment part = f.fragment();
                if (part.charFormat().anchorHref().startsWith("Id=1/")) {
                    QTextCursor c(doc);
                    // One character into the link, so that the point lies on its text and not on
                    // its left edge. cursorRect() answers in viewport coordinates, which the left
                    // click uses as they are and the right click maps to the window.
                    c.setPosition(part.position() + 1);
                    at = view->cursorRect(c).center();
                    break;
                }
            }
        }
        ASSERT_FALSE(at.isNull()) << "no link to the stand-up";
        QSignalSpy selected(view, &OmDayViewQt::selectId);
        QSignalSpy context(view, &OmDayViewQt::contextId);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).value<OmId>(), OmId(1, 1, 2));
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                          view->viewport()->mapTo(&window, at));
        ASSERT_EQ(context.count(), 1);
        EXPECT_EQ(context.at(0).at(0).value<OmId>().m_id, 1);
        // The message is evaluated only when the check fails, and then the vector has an element,
        // so front() is never called on an empty one.
        EXPECT_TRUE(opened.empty()) << opened.front();
    }
}

// Images are read once per name: a real one comes as it is, one that finds
// nothing as the placeholder the layout draws; views share what was read.
TEST_F(CalendarTest, DayViewImagesAreTheirSourceOrThePlaceholder)
{
    // The placeholder is an image out of Qt's own resources. Both reference images are checked to
    // exist first, since comparing with a null image would prove nothing.
    const QImage missing(":/qt-project.org/styles/commonstyle/images/file-16.png");
    ASSERT_FALSE(missing.isNull());
    const QString real = "qrc:/images/omcalendar.png";
    const QImage expected(":/images/omcalendar.png");
    ASSERT_FALSE(expected.isNull());
    // The second round uses a new view and asks for the same names, so it shows that a repeated
    // read gives the same answer as the first one.
    for (int round = 0; round < 2; ++round) {
        OmDayViewQt view;
        const QVariant found = view.document()->resource(QTextDocument::ImageResource, QUrl(real));
        EXPECT_EQ(found.value<QImage>(), expected) << round;
        for (const char* name : {"Todo", "no/such/image.png"}) {
            const QVariant none =
                view.document()->resource(QTextDocument::ImageResource, QUrl(name));
            // The placeholder is recognised by its size, not compared by its pixels.
            EXPECT_EQ(none.value<QImage>().size(), missing.size()) << name << round;
        }
        // A page with both lays out a line as tall as the taller image.
        view.setHtml(QString("<p><img src=\"%1\"><img src=\"Todo\">x</p>").arg(real));
        // Giving the document a width lays it out, so its height can be read although the view is
        // never shown.
        view.document()->setTextWidth(300);
        EXPECT_GE(view.document()->size().height(), expected.height()) << round;
    }
}

TEST_F(CalendarTest, DayCellsAreColouredByTodayAndMonth)
{
    OmCalendar cal;
    OmDayViewQt view;
    // The query gets a range but is not run: the colour follows from the day's start and the
    // current date, not from entries. 86399 seconds is one less than a day, which ends the range
    // at 23:59:59.
    const auto sheet = [&](const OmDate& start, const OmDate& current) {
        OmCalendarQuery query(cal);
        query.set_range(OmDateSlot(start, start + OmDuration(86399), true), false);
        view.display(query, cal, false, OmDayViewQt::E_WeekCell, current);
        return view.styleSheet().toStdString();
    };
    const OmDate today = local(2027, 3, 15, 0, 0, 0);
    // The current day is yellow, another day of its month white, a day of another month grey. 15
    // March also lies in the current month, so the test for today has to win over the one for the
    // month.
    EXPECT_EQ(sheet(today, today), "QTextBrowser { background-color: yellow }");
    EXPECT_EQ(sheet(local(2027, 3, 20, 0, 0, 0), today),
              "QTextBrowser { background-color: white }");
    EXPECT_EQ(sheet(local(2027, 4, 1, 0, 0, 0), today),
              "QTextBrowser { background-color: lightgray }");
    OmDayViewQt alone;
    // The full day view, unlike the cells, leaves a style sheet set from outside untouched.
    alone.setStyleSheet("QTextBrowser { color: blue }");
    OmCalendarQuery query(cal);
    query.set_range(OmDateSlot(today, today + OmDuration(86399), true), false);
    alone.display(query, cal, false, OmDayViewQt::E_Day, today);
    EXPECT_EQ(alone.styleSheet(), "QTextBrowser { color: blue }");
}

// A month cell with far more entries than it can show takes the ones that
// fill it at once and the whole page when the program is idle: what the cell
// shows is the same either way, and the finished page is the whole day; a
// week cell always takes the whole page.
TEST_F(CalendarTest, AFullMonthCellShowsItsTopAtOnceAndTheRestWhenIdle)
{
    OmCalendar cal;
    const OmDate day = local(2027, 3, 15, 0, 0, 0);
    // One entry a minute from 06:00 on. The last, number 299, starts at 10:59 and ends at 11:09,
    // so all of them lie within the day and the text of number 299 shows whether the page is
    // complete.
    for (int i = 0; i < 300; ++i) {
        const OmDate at = day + OmDuration(6 * 3600 + i * 60);
        cal.add_entry(new OmCalendarEntry(OmId(i, 1, 2), 0, 0, "", "Entry " + std::to_string(i), "",
                                          OmDateSlot(at, at + OmDuration(600), true), "", 3));
    }
    OmCalendarQuery query(cal);
    query.set_range(OmDateSlot(day, day + OmDuration(86399), true), false);
    ASSERT_EQ(query.do_query(), OmErrC_ok);
    // The complete page made in one go, kept for comparison with what the month cell ends up with.
    const std::string whole = OmDayViewQt::display_day(query, cal, "%d", OmDayViewQt::E_MonthCell,
                                                       false, 0, false, false);
    for (const int mode : {OmDayViewQt::E_MonthCell, OmDayViewQt::E_WeekCell}) {
        SCOPED_TRACE(mode);
        OmDayViewQt cell;
        cell.resize(200, 120);
        cell.show();
        ASSERT_EQ(cell.display(query, cal, false, mode, day), OmErrC_ok);
        // Just the month cell starts with a cut page; the week cell has to hold entry 299 right
        // after display().
        const bool cut = mode == OmDayViewQt::E_MonthCell;
        EXPECT_NE(cell.toPlainText().indexOf("Entry 0\n"), -1);
        EXPECT_EQ(cell.toPlainText().indexOf("Entry 299") == -1, cut);
        // Taken before any events are processed, while the month cell still holds its first, short
        // page. The later grab must match it pixel for pixel, so that the user sees no jump when
        // the rest arrives.
        const QImage top = cell.viewport()->grab().toImage();
        const int revision = cell.document()->revision();
        ASSERT_EQ(cell.display(query, cal, false, mode, day), OmErrC_ok);
        EXPECT_EQ(cell.document()->revision(), revision) << "the same page is not laid out again";
        // Lets the idle work run that completes the page.
        for (int turn = 0; turn < 5; ++turn) {
            QApplication::processEvents();
        }
        EXPECT_NE(cell.toPlainText().indexOf("Entry 299"), -1);
        EXPECT_EQ(cell.viewport()->grab().toImage(), top);
        // Sets the complete page in one step in a browser without the cell's logic. The comparison
        // is limited to the month cell because the page was made for that mode.
        OmTextBrowserQt plain;
        plain.setHtml(QString::fromStdString(whole));
        if (cut) {
            EXPECT_EQ(cell.toPlainText(), plain.toPlainText());
            EXPECT_EQ(cell.document()->blockCount(), plain.document()->blockCount());
        }
        EXPECT_EQ(cell.document()->metaInformation(QTextDocument::DocumentTitle).toStdString(),
                  (day + OmDuration(4000)).to_string("%D"));
        // Completing the page changes the document, so the revision is read anew before testing
        // that another display() leaves it alone.
        const int done = cell.document()->revision();
        ASSERT_EQ(cell.display(query, cal, false, mode, day), OmErrC_ok);
        EXPECT_EQ(cell.document()->revision(), done) << "nor is the finished page";
    }
}

TEST_F(CalendarTest, MonthViewShowsOnlyTheMonthsDays)
{
    for (int firstDay : {0, 1}) {
        omlocale()->set_firstday(firstDay);
        for (int month = 1; month <= 7; ++month) {
            SCOPED_TRACE(std::to_string(firstDay) + " month " + std::to_string(month));
            OmCalendarMgrQt mgr;
            OmMonthViewQt view;
            ASSERT_EQ(mgr.add_widget(&view), OmErrC_ok);
            mgr.set_date(local(2027, month, 10, 12, 0, 0));
            ASSERT_EQ(mgr.update_display(), OmErrC_ok);
            const OmDateDetails firstOfMonth(local(2027, month, 1, 12, 0, 0),
                                             OmDate::C_OriginalTime);
            // The number of cells before the 1st. 1 May 2027 is a Saturday, 6: with weeks from
            // Monday that is (6 - 1 + 7) % 7 = 5, so its 31 days take the cells 5 to 35. The added
            // 7 keeps the value from going negative when a Sunday, 0, meets a Monday start.
            const int lead = (firstOfMonth.m_dayWeek - firstDay + 7) % 7;
            // Here months count from 0, while local() counts them from 1.
            const int days = OmDateUtils::days_in_month(month - 1, 2027);
            for (int k = 0; k < 42; ++k) {
                const bool inMonth = k >= lead && k < lead + days;
                // isHidden() tells whether the cell itself was hidden. isVisible() would be false
                // for every cell, since the view is never shown.
                EXPECT_EQ(!view.m_ui.browser[k]->isHidden(), inMonth) << k;
            }
            EXPECT_EQ(view.m_ui.monthLabel->text().toStdString(),
                      local(2027, month, 10, 12, 0, 0).to_string("%B-%Y"));
            EXPECT_EQ(view.m_ui.dayLabel[0]->text(), firstDay == 0 ? "Sun" : "Mon");
        }
    }
}

TEST_F(CalendarTest, MonthAcrossAClockChangeStillShowsItsDays)
{
    const QByteArray savedTz = qgetenv("TZ");
    // The C library takes up the new zone at tzset(), and the program's own zone cache has to be
    // dropped as well; the same pair follows when the old value is put back.
    qputenv("TZ", "Europe/London");
    tzset();
    OmDateUtils::reset_zone_cache();
    // London changes its clocks on 28 March and 31 October 2027. Both months have 31 days, hence
    // one expected count for the two rounds.
    for (int month : {3, 10}) {
        SCOPED_TRACE(month);
        OmCalendarMgrQt mgr;
        OmMonthViewQt view;
        ASSERT_EQ(mgr.add_widget(&view), OmErrC_ok);
        mgr.set_date(local(2027, month, 20, 12, 0, 0));
        ASSERT_EQ(mgr.update_display(), OmErrC_ok);
        int shown = 0;
        for (OmDayViewQt* cell : view.m_ui.browser) {
            shown += cell->isHidden() ? 0 : 1;
        }
        EXPECT_EQ(shown, 31);
        const OmCalendarQuery* last = mgr.get_month_query().get_subquery_no(41);
        ASSERT_NE(last, nullptr);
        // The last day of the block comes after the clock change. Counting on in steps of 24 hours
        // would start it at 01:00 in spring and at 23:00 in autumn.
        EXPECT_EQ(last->get_range().m_start.to_string("%H:%M"), "00:00");
    }
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed in that case.
    if (savedTz.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", savedTz);
    }
    tzset();
    OmDateUtils::reset_zone_cache();
}

TEST_F(CalendarTest, WeekViewScrollsOnlyWhenTheDateChanges)
{
    OmCalendarMgrQt mgr;
    OmWeekViewQt view;
    view.resize(500, 400);
    ASSERT_EQ(mgr.add_widget(&view), OmErrC_ok);
    view.show();
    // A Sunday is the last day of the strip, so at a width of 500 the view has to scroll right to
    // show it.
    mgr.set_date(local(2027, 3, 21, 12, 0, 0));
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    QScrollBar* bar = view.m_ui.scrollArea->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->value(), 0);
    // Plays a user scrolling back to the start. An update for the same date must leave the bar
    // there and not jump to Sunday again.
    bar->setValue(0);
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(view.m_ui.scrollArea->verticalScrollBar()->isVisible());
}

TEST_F(CalendarTest, WindowMovesByKeysAndShowsTheFixture)
{
    OmCalendarQt window;
    fill(window.get_calendar_mgr().get_calendar());
    ASSERT_EQ(window.get_calendar_mgr().update_display(), OmErrC_ok);
    window.show();
    window.activateWindow();
    // Shortcuts reach the active window only, so the test makes this one active and waits for it
    // before pressing keys.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, omtest::C_EventWaitMs));
    OmCalendarMgrQt& mgr = window.get_calendar_mgr();
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    datetest::grab(window, "calendar_day");
    EXPECT_NE(window.m_ui.dayText->toPlainText().indexOf("Stand-up"), -1);

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* day;
    };
    // A letter steps forward and Shift with it steps back. Each row starts where the one before
    // ended, so the order matters: the four steps forward from 15 March lead to 23 April 2028 and
    // the four back undo them.
    const Key keys[] = {
        {Qt::Key_D, Qt::NoModifier, "2027-03-16"},
        {Qt::Key_W, Qt::NoModifier, "2027-03-23"},
        {Qt::Key_M, Qt::NoModifier, "2027-04-23"},
        {Qt::Key_Y, Qt::NoModifier, "2028-04-23"},
        {Qt::Key_Y, Qt::ShiftModifier, "2027-04-23"},
        {Qt::Key_M, Qt::ShiftModifier, "2027-03-23"},
        {Qt::Key_W, Qt::ShiftModifier, "2027-03-16"},
        {Qt::Key_D, Qt::ShiftModifier, "2027-03-15"},
        {Qt::Key_T, Qt::ControlModifier, "2027-03-15"},
    };
    for (const Key& k : keys) {
        QTest::keyClick(&window, k.key, k.mods);
        EXPECT_EQ(mgr.get_current_time().to_string("%Y-%m-%d"), k.day);
    }
    window.m_ui.tabWidget->setCurrentWidget(window.m_ui.weekTab);
    // Stepping by key must not leave the week tab. The Shift step then returns to the 15th, whose
    // entries are looked for in the first cell.
    QTest::keyClick(&window, Qt::Key_D);
    EXPECT_EQ(window.m_ui.tabWidget->currentWidget(), window.m_ui.weekTab);
    QTest::keyClick(&window, Qt::Key_D, Qt::ShiftModifier);
    EXPECT_NE(window.m_ui.weekView->m_ui.dayDisplay[0]->toPlainText().indexOf("Stand-up"), -1);
    datetest::grab(window, "calendar_week");
    // A day picked in the week brings the day tab forward.
    ASSERT_TRUE(omtest::click_link(
        window.m_ui.weekView->m_ui.dayDisplay[2],
        QString::fromStdString(OmDayViewQt::date_url(local(2027, 3, 17, 4, 0, 0)))
                .section('=', 0, 0) +
            "="));
    // Cell 2 of a week that starts on Monday the 15th is Wednesday the 17th, and the window's
    // current date follows the click.
    EXPECT_EQ(window.m_ui.tabWidget->currentWidget(), window.m_ui.dayTab);
    EXPECT_EQ(mgr.get_current_time().to_string("%Y-%m-%d"), "2027-03-17");

    // Declared after the window and so destroyed before it, while the manager it is added to still
    // exists.
    OmMonthViewQt month;
    ASSERT_EQ(mgr.add_widget(&month), OmErrC_ok);
    month.resize(879, 700);
    month.show();
    ASSERT_EQ(mgr.update_display(), OmErrC_ok);
    datetest::grab(month, "calendar_month");
}

} // namespace

namespace
{
// Whether a line of the cell's page crosses the foot of what the cell shows
// (lines overlap their neighbours by a pixel, which is no cut).
bool cuts_a_line(OmDayViewQt& cell)
{
    // The foot in document coordinates: how far the page is scrolled plus the height that shows.
    const int bottom = cell.verticalScrollBar()->value() + cell.viewport()->height();
    QAbstractTextDocumentLayout* layout = cell.document()->documentLayout();
    for (QTextBlock block = cell.document()->begin(); block.isValid(); block = block.next()) {
        const QRectF area = layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            // A line's y counts from its block, so the block's top is added to compare it with the
            // foot.
            const double top = area.top() + line.y();
            // Cut means that the line starts more than 1.5 pixels above the foot and ends more
            // than 1.5 below it. With the foot at 120, a line from 105 to 125 is cut, while one
            // from 104 to 121 is not.
            if (top < bottom - 1.5 && top + line.height() > bottom + 1.5) {
                return true;
            }
        }
    }
    return false;
}

// A busy month cell shows whole lines only, with its scroll bar telling there
// is more; a cell whose day fits shows it all. The weeks of the month share
// the whole height, a sixth week outside the month taking none.
TEST_F(CalendarTest, BusyMonthCellsShowWholeLinesAndTheMonthFillsTheView)
{
    OmCalendarMgrQt mgr;
    fill_busy_month(mgr.get_calendar());
    OmMonthViewQt month;
    ASSERT_EQ(mgr.add_widget(&month), OmErrC_ok);
    mgr.set_date(local(2027, 3, 17, 12, 0, 0));
    // The second, smaller size is applied to the same view, so the cells also have to adapt when
    // they shrink.
    for (const QSize size : {QSize(879, 948), QSize(560, 480)}) {
        SCOPED_TRACE(size.width());
        month.resize(size);
        month.show();
        ASSERT_EQ(mgr.update_display(), OmErrC_ok);
        // Month cells complete their pages when the program is idle; the heights and scroll bars
        // below are meaningful only after that.
        for (int turn = 0; turn < 50; ++turn) {
            QApplication::processEvents();
        }
        datetest::grab(month, size.width() > 800 ? "calendar_month_busy" : "calendar_month_narrow");
        int busy = 0;
        int lowest = 0;
        for (OmDayViewQt* cell : month.m_ui.browser) {
            if (cell->isHidden()) {
                continue;
            }
            lowest = std::max(lowest, cell->geometry().bottom());
            // Measured from the page itself, independently of the scroll bar, which must then
            // agree with it in both directions.
            const bool overflows =
                cell->document()->size().height() > cell->contentsRect().height();
            busy += overflows ? 1 : 0;
            EXPECT_FALSE(cuts_a_line(*cell)) << cell->objectName().toStdString();
            EXPECT_EQ(cell->verticalScrollBar()->isVisible(), overflows)
                << cell->objectName().toStdString();
        }
        // Without an overflowing cell the checks in the loop would hold trivially.
        EXPECT_GT(busy, 0) << "the fixture fills some cells past their height";
        // March 2027 takes five weeks; they reach the foot of the view.
        EXPECT_GE(lowest, month.height() - 3);
    }
}

// The week strip never runs under its own scroll bar: narrower than the
// strip the bar shows below the days, wider it does not show at all.
TEST_F(CalendarTest, WeekDaysStayAboveTheScrollBar)
{
    OmCalendarMgrQt mgr;
    fill_busy_month(mgr.get_calendar());
    OmWeekViewQt week;
    ASSERT_EQ(mgr.add_widget(&week), OmErrC_ok);
    mgr.set_date(local(2027, 3, 21, 12, 0, 0));
    QScrollBar* bar = week.m_ui.scrollArea->horizontalScrollBar();
    // Ends with the first width again, so that the bar also has to come back after 1100 has hidden
    // it.
    for (const int width : {922, 600, 1100, 922}) {
        SCOPED_TRACE(width);
        week.resize(width, 655);
        week.show();
        ASSERT_EQ(mgr.update_display(), OmErrC_ok);
        QApplication::processEvents();
        // 1000 merely separates the widths tried here, three that need the bar and one that does
        // not; it is not the width of the strip.
        EXPECT_EQ(bar->isVisible(), width < 1000);
        const QWidget* viewport = week.m_ui.scrollArea->viewport();
        for (OmDayViewQt* day : week.m_ui.dayDisplay) {
            // The last pixel row of the day, seen from the viewport. The viewport does not include
            // the scroll bar, so a foot inside it cannot lie beneath the bar.
            const QPoint foot = day->mapTo(viewport, QPoint(0, day->height() - 1));
            EXPECT_LT(foot.y(), viewport->height()) << day->objectName().toStdString();
        }
        if (width == 922) {
            datetest::grab(week, "calendar_week_narrow");
        }
    }
    // Scrolled to its end, the strip shows Sunday whole.
    bar->setValue(bar->maximum());
    OmDayViewQt* sunday = week.m_ui.dayDisplay[6];
    const QWidget* viewport = week.m_ui.scrollArea->viewport();
    // Both edges are checked: the last pixel column lies within the viewport and, below, the first
    // is not scrolled off to the left.
    EXPECT_LE(sunday->mapTo(viewport, QPoint(sunday->width() - 1, 0)).x(), viewport->width() - 1);
    EXPECT_GE(sunday->mapTo(viewport, QPoint(0, 0)).x(), 0);
}
} // namespace
