// The summary tab of the planner: a badge with the current user's score for
// the day, coloured from red to green, a one-line status, and the tasks to
// work on grouped under headings. The display layer decides all three; the
// page shows them and passes the list's requests on to the main window.
#pragma once

#include "tasklistpageqt.h"

#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"

#include <iosfwd>

class OmCalendar;
class OmCalendarMgrQt;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class RirizDisplay;
class RirizQtData;
class TaskListQt;
class Zizev;

class SummaryPageQt : public TaskListPageQt
{
    Q_OBJECT
public:
    explicit SummaryPageQt(QWidget* parent = nullptr);
    ~SummaryPageQt() override;
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int initialise(Zizev& ririz, OmCalendarMgrQt& calendars);
    int update_display(Zizev& ririz, RirizDisplay& display, const RirizQtData& data,
                       const OmCalendar& calendar);
    void set_selected(const OmIdList& ids);
    TaskListQt* get_tasklist() const { return todayTaskList; }
    // The badge's style for a score from 0 (red) to 100 (green).
    static QString badge_style(double score);

private:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* statusArea = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* summaryFrame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* percentFrame = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* percentLabel = nullptr;
    QLabel* statusLabel = nullptr;
    TaskListQt* todayTaskList = nullptr;

    Zizev* m_ririz = nullptr;
    OmCalendarMgrQt* m_calendarMgr = nullptr;
    OmDSummaryPage m_summaryPage;
};
