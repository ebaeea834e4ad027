// The controller behind the calendar displays: it owns the calendar of dated
// entries, keeps the current date, runs the day, week and six-week queries
// its visible views need and draws every registered view from them.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibObject/object/omid.h"

#include <QObject>

#include <iosfwd>
#include <memory>

class OmCalendar;
class OmCalendarQuery;
class QPoint;
class QWidget;

class OmCalendarMgrQt : public QObject, public OmWindowQt
{
    Q_OBJECT
public:
    OmCalendarMgrQt();
    ~OmCalendarMgrQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    OmCalendar& get_calendar();
    const OmDateSlot& get_day_range() const;
    const OmDate& get_current_time() const;
    const OmCalendarQuery& get_week_query() const;
    const OmCalendarQuery& get_month_query() const;
    void set_date(const OmDate& date);
    int update_display();
    int add_widget(QWidget* widget);
    int get_nwidgets() const;

    int go_next_day();
    int go_prev_day();
    int go_next_week();
    int go_prev_week();
    int go_next_month();
    int go_prev_month();
    int go_next_year();
    int go_prev_year();
    int go_today();
    int prompt_date(QWidget* parent);

Q_SIGNALS:
    void selectId(OmId id, const OmDate& date);
    void contextId(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void updateDisplay();
    void dateSelected(const OmDate& date);
    void dateChanged();

public Q_SLOTS:
    void item_selected(OmId id, const OmDate& date);
    void context_requested(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void date_selected(const OmDate& date);
    void date_chosen(OmDate date);
    void do_update_display();
    void widget_deleted(QObject* object);

private:
    int go_to(const OmDate& date);
    // Month and year steps keep the day of the month, or the month's last day.
    int go_months(int months);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmCalendarMgrQt& mgr);
