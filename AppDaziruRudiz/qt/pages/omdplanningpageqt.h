// The planning tab of the planner: what is planned, due, repeating and
// suggested within a period, under a row that picks and moves the period
// (the calendar's day, or the project's run of plan days) and a row that
// sets the start and due dates of the selected tasks to that period.
#pragma once

#include "tasklistpageqt.h"

#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmButtonQt;
class OmCalendarMgrQt;
class QFrame;
class QVBoxLayout;
class RirizDisplay;
class RirizQtData;
class TaskListQt;
class Zizev;

class OmDPlanningPageQt : public TaskListPageQt
{
    Q_OBJECT
public:
    explicit OmDPlanningPageQt(QWidget* parent = nullptr);
    ~OmDPlanningPageQt() override;
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    int initialise(Zizev& ririz, OmCalendarMgrQt& calendars);
    int update_display(Zizev& ririz, RirizDisplay& display, const RirizQtData& data);
    void set_selected(const OmIdList& ids);
    // Moves the plan date by whole periods until the plan period holds date.
    void adjust_days(OmDate date);
    int perform_action(int type);

    bool get_plan_mode() const { return m_planMode; }
    const OmDateSlot& get_period() const { return m_period; }
    TaskListQt* get_tasklist() const { return todayTaskList; }
    OmButtonBoxQt* get_date_row() const { return dateButtonBox; }
    OmButtonBoxQt* get_plan_row() const { return planButtonBox; }

public Q_SLOTS:
    void list_selection(const OmIdList& ids) override;
    void day1_pressed();
    void dayN_pressed();
    void next_pressed();
    void prev_pressed();
    void today_pressed();
    void date_pressed();
    void date_selected(OmDate date);
    void set_start();
    void set_end();
    void set_start_end();
    void clear_start_end();
    void set_next();
    void set_previous();

private:
    // The plan days as a step of at least one day, so that a stored 0 or a
    // negative count never stops the period from moving.
    int plan_days() const;
    // The project's plan period, one day long for such a count.
    OmDateSlot plan_period() const;
    void store_plandate(const OmDate& date);

    QVBoxLayout* verticalLayout = nullptr;
    QFrame* statusArea = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* dateButtonBox = nullptr;
    OmButtonBoxQt* planButtonBox = nullptr;
    TaskListQt* todayTaskList = nullptr;

    Zizev* m_ririz = nullptr;
    OmCalendarMgrQt* m_calendarMgr = nullptr;
    bool m_planMode = false;
    OmDSummaryPage m_summaryPage;
    OmDateSlot m_period;
    OmIdList m_selected;
    OmButtonQt* m_day1Button = nullptr;
    OmButtonQt* m_dayNButton = nullptr;
};
