/*
 * Keeps one current date and derives from it the ranges of a day, a week and a six-week query over
 * one calendar. set_date only moves the ranges; update_display then runs the queries that visible
 * views need and hands the results to the registered views. The go_ steps do both in that order.
 * Signals from the views come back through slots here, which pass them on to whoever listens to
 * the controller.
 */
#include "omcalendarmgrqt.h"

#include "omdayviewqt.h"
#include "ommonthviewqt.h"
#include "omweekviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"

#include <QWidget>

#include <ostream>

namespace
{
// Six whole weeks, as five can be too few: a month of 31 days that starts on the last day of a
// week needs 6 + 31 = 37 cells, more than 35.
constexpr int C_MonthDays = 42;

// Takes the fields by value, so the caller's copy keeps its own time. Microseconds are cleared as
// well, so results for the same day and time compare equal.
OmDate at_time(OmDateDetails fields, int hour, int minute, int second)
{
    fields.m_hour = hour;
    fields.m_minute = minute;
    fields.m_second = second;
    fields.m_micro = 0;
    fields.m_timeZone = OmDate::C_DefaultTime;
    return fields.get_date(OmDate::C_OriginalTime);
}
} // namespace

// m_calendar has to stay declared before the queries: members are built in declaration order, and
// each query is given the calendar when it is built.
struct OmCalendarMgrQt::Impl {
    OmCalendar m_calendar;
    OmCalendarQuery m_dayQuery{m_calendar};
    OmCalendarQuery m_weekQuery{m_calendar};
    OmCalendarQuery m_monthQuery{m_calendar};
    bool m_groupResults = true;
    OmDate m_currentTime;
    OmPtrArray<QObject> m_widgets{false};
};

OmCalendarMgrQt::OmCalendarMgrQt() : impl(std::make_unique<Impl>())
{
    set_defaults(false);
}

OmCalendarMgrQt::~OmCalendarMgrQt()
{
    // The views belong to their parents; only the list goes.
    impl->m_widgets.clear();
}

std::ostream& OmCalendarMgrQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalendarMgrQt", os, indent);
    d.write_heading("impl->m_calendar");
    impl->m_calendar.dump(os, indent + 1);
    d.write_heading("impl->m_dayQuery");
    impl->m_dayQuery.dump(os, indent + 1);
    d.write_heading("impl->m_weekQuery");
    impl->m_weekQuery.dump(os, indent + 1);
    d.write_heading("impl->m_monthQuery");
    impl->m_monthQuery.dump(os, indent + 1);
    d.add("impl->m_groupResults", impl->m_groupResults ? 1 : 0);
    d.write();
    d.write_heading("impl->m_currentTime");
    impl->m_currentTime.dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmCalendarMgrQt& mgr)
{
    return mgr.dump(os, 0);
}

// Empties the calendar's settings and goes to the present day but keeps the registered views, and
// does not redraw them.
void OmCalendarMgrQt::set_defaults(bool)
{
    impl->m_calendar.set_defaults(true);
    impl->m_groupResults = true;
    set_date(OmDateUtils::now());
}

OmCalendar& OmCalendarMgrQt::get_calendar()
{
    return impl->m_calendar;
}

// Refers to the live range, which the next set_date changes; copy it if the old range is still
// needed.
const OmDateSlot& OmCalendarMgrQt::get_day_range() const
{
    return impl->m_dayQuery.get_range();
}

const OmDate& OmCalendarMgrQt::get_current_time() const
{
    return impl->m_currentTime;
}

const OmCalendarQuery& OmCalendarMgrQt::get_week_query() const
{
    return impl->m_weekQuery;
}

const OmCalendarQuery& OmCalendarMgrQt::get_month_query() const
{
    return impl->m_monthQuery;
}

int OmCalendarMgrQt::get_nwidgets() const
{
    return impl->m_widgets.size();
}

// Only moves the ranges and the current date. No query runs here, so update_display has to follow
// before the views show the new date.
void OmCalendarMgrQt::set_date(const OmDate& date)
{
    const OmDate before = impl->m_currentTime;
    const OmDateDetails fields(date, OmDate::C_OriginalTime);
    const OmDate start = at_time(fields, 0, 0, 0);
    impl->m_dayQuery.set_range(OmDateSlot(start, at_time(fields, 23, 59, 59), true), false);

    // The last weekday is six after the first, modulo 7: a first day of 1 gives (1 + 6) % 7 = 0, a
    // first day of 0 gives 6.
    const int first = omlocale()->get_firstday();
    OmDateDetails weekStart(start, OmDate::C_OriginalTime);
    weekStart.set_weekday(first, fields.m_dayMonth, fields.m_month, fields.m_year);
    OmDateDetails weekEnd(start, OmDate::C_OriginalTime);
    weekEnd.set_weekday((first + 6) % 7, fields.m_dayMonth, fields.m_month, fields.m_year);
    // Ranges end at the wall clock's end of their last day: a span of whole
    // days in seconds is an hour short or long across a clock change.
    impl->m_weekQuery.set_range(
        OmDateSlot(at_time(weekStart, 0, 0, 0), at_time(weekEnd, 23, 59, 59), true), true);

    OmDateDetails monthStart(start, OmDate::C_OriginalTime);
    monthStart.set_weekday(first, 0, fields.m_month, fields.m_year);
    OmDateDetails monthEnd(monthStart);
    // This may run past the end of the month, for example 29 + 41 = 70; turning that into a real
    // date is left to get_date in at_time. The 41 makes 42 days with the first one counted.
    monthEnd.m_dayMonth += C_MonthDays - 1;
    impl->m_monthQuery.set_range(
        OmDateSlot(at_time(monthStart, 0, 0, 0), at_time(monthEnd, 23, 59, 59), true), true);

    // Held at noon, so two times on one day, such as 09:00 and 17:00, give the same value and
    // dateChanged is not sent for the second.
    impl->m_currentTime = at_time(fields, 12, 0, 0);
    // Sent last, when all three ranges are already moved. The queries have not been run for them
    // yet, so a listener can use the ranges but not the results.
    if (impl->m_currentTime != before) {
        Q_EMIT dateChanged();
    }
}

// Works in two passes: the first finds which kinds of view are visible, so that only their queries
// run; the second draws the registered views, hidden ones included. An error ends the update where
// it occurs, and views later in the list are then not redrawn.
int OmCalendarMgrQt::update_display()
{
    bool day = false;
    bool week = false;
    bool month = false;
    for (int i = 0; i < impl->m_widgets.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(impl->m_widgets[i]);
        // A view on a tab that is not in front counts as not visible, so it does not cause its
        // query to run.
        if (w == nullptr || !w->isVisible()) {
            continue;
        }
        if (dynamic_cast<OmDayViewQt*>(w) != nullptr) {
            day = true;
        } else if (dynamic_cast<OmWeekViewQt*>(w) != nullptr) {
            week = true;
        } else if (dynamic_cast<OmMonthViewQt*>(w) != nullptr) {
            month = true;
        }
    }
    if (day) {
        OM_PROPAGATE(impl->m_dayQuery.do_query());
        impl->m_dayQuery.sort_group();
    }
    // Week and month results are sorted per subquery, unlike the day query, which is sorted as a
    // whole.
    for (auto [needed, query] :
         {std::make_pair(week, &impl->m_weekQuery), std::make_pair(month, &impl->m_monthQuery)}) {
        if (!needed) {
            continue;
        }
        OM_PROPAGATE(query->do_query());
        for (int i = 0; i < query->get_nsubqueries(); ++i) {
            query->get_subquery_no(i)->sort_group();
        }
    }
    for (int i = 0; i < impl->m_widgets.size(); ++i) {
        QObject* w = impl->m_widgets[i];
        if (w == nullptr) {
            continue;
        }
        if (auto* d = dynamic_cast<OmDayViewQt*>(w)) {
            OM_PROPAGATE(d->display(impl->m_dayQuery, impl->m_calendar, impl->m_groupResults,
                                    OmDayViewQt::E_Day, impl->m_currentTime));
        } else if (auto* wv = dynamic_cast<OmWeekViewQt*>(w)) {
            OM_PROPAGATE(wv->display(impl->m_weekQuery, impl->m_calendar, impl->m_groupResults,
                                     impl->m_currentTime));
        } else if (auto* mv = dynamic_cast<OmMonthViewQt*>(w)) {
            OM_PROPAGATE(mv->display(impl->m_monthQuery, impl->m_calendar, impl->m_groupResults,
                                     impl->m_currentTime));
        }
    }
    return OmErrC_ok;
}

// The view is only listed, not owned, and not drawn until the next update_display. A widget that
// is none of the three view types is kept in the list but is neither wired nor drawn.
int OmCalendarMgrQt::add_widget(QWidget* widget)
{
    OM_PROPAGATE(impl->m_widgets.push_back(widget));
    // Generic because connect needs the signals of the concrete view class; each class wired here
    // must have selectId, contextId and dateSelected.
    const auto wire = [this](auto* view) {
        using View = std::remove_pointer_t<decltype(view)>;
        connect(view, &View::selectId, this, &OmCalendarMgrQt::item_selected);
        connect(view, &View::contextId, this, &OmCalendarMgrQt::context_requested);
        connect(view, &View::dateSelected, this, &OmCalendarMgrQt::date_selected);
        // Qt calls slots in the order they were connected, so item_selected passes the choice on
        // first and the redraw then shows what its listeners changed.
        connect(view, &View::selectId, this, &OmCalendarMgrQt::do_update_display);
    };
    if (auto* d = dynamic_cast<OmDayViewQt*>(widget)) {
        wire(d);
    } else if (auto* w = dynamic_cast<OmWeekViewQt*>(widget)) {
        wire(w);
    } else if (auto* m = dynamic_cast<OmMonthViewQt*>(widget)) {
        wire(m);
    }
    connect(widget, &QObject::destroyed, this, &OmCalendarMgrQt::widget_deleted);
    return OmErrC_ok;
}

int OmCalendarMgrQt::go_to(const OmDate& date)
{
    set_date(date);
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

// Going forward and back need not return to the same day: 31 January plus a month is 28 February
// in a common year, and a month back from there is 28 January.
int OmCalendarMgrQt::go_months(int months)
{
    return go_to(OmWallClock::add_months(impl->m_currentTime, months));
}

int OmCalendarMgrQt::go_next_day()
{
    return go_to(OmWallClock::add_days(impl->m_currentTime, 1));
}

int OmCalendarMgrQt::go_prev_day()
{
    return go_to(OmWallClock::add_days(impl->m_currentTime, -1));
}

int OmCalendarMgrQt::go_next_week()
{
    return go_to(OmWallClock::add_days(impl->m_currentTime, 7));
}

int OmCalendarMgrQt::go_prev_week()
{
    return go_to(OmWallClock::add_days(impl->m_currentTime, -7));
}

int OmCalendarMgrQt::go_next_month()
{
    return go_months(1);
}

int OmCalendarMgrQt::go_prev_month()
{
    return go_months(-1);
}

int OmCalendarMgrQt::go_next_year()
{
    return go_months(12);
}

int OmCalendarMgrQt::go_prev_year()
{
    return go_months(-12);
}

// The time of day does not matter, as set_date reduces it to noon.
int OmCalendarMgrQt::go_today()
{
    return go_to(OmDateUtils::now());
}

// The chosen date arrives through the date_chosen slot, not through the return value; a dialog
// closed without sending date_selected leaves the current date alone.
int OmCalendarMgrQt::prompt_date(QWidget* parent)
{
    auto* picker = new OmDateTimeSelectQt(get_day_range().m_start, false, parent);
    connect(picker, &OmDateTimeSelectQt::date_selected, this, &OmCalendarMgrQt::date_chosen);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*picker));
    return OmErrC_ok;
}

// Passing the views' signals on lets a listener connect once to the controller instead of to each
// view.
void OmCalendarMgrQt::item_selected(OmId id, const OmDate& date)
{
    Q_EMIT selectId(id, date);
}

void OmCalendarMgrQt::context_requested(OmId id, const QPoint& point, const OmDate& date,
                                        QWidget* widget)
{
    Q_EMIT contextId(id, point, date, widget);
}

void OmCalendarMgrQt::date_selected(const OmDate& date)
{
    set_date(date);
    int value = update_display();
    if (isomwarn(value)) {
        omsysinfo_append(OMLOC);
        value = omerrorvalue();
    }
    // Listeners hear of the selection only if the handled result is below 2. The new date stays
    // set even when the redraw failed.
    if (omhandle_error(value, 2) < 2) {
        Q_EMIT updateDisplay();
        Q_EMIT dateSelected(date);
    }
}

void OmCalendarMgrQt::date_chosen(OmDate date)
{
    date_selected(date);
}

// As a slot it has no caller to return an error to, so the error is handled here.
void OmCalendarMgrQt::do_update_display()
{
    omhandle_error(update_display(), 2);
}

// By the time destroyed is sent, the widget part of the object is already gone. The pointer may
// therefore only be compared, not cast to a view, and this is why the list holds QObject pointers.
void OmCalendarMgrQt::widget_deleted(QObject* object)
{
    for (int i = 0; i < impl->m_widgets.size(); ++i) {
        if (impl->m_widgets[i] == object) {
            impl->m_widgets.remove_ptr(object);
            return;
        }
    }
}
