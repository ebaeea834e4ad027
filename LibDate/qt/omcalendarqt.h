// A stand-alone calendar window with a day tab, a week tab and a Go menu;
// whoever opens it fills the calendar of its controller.
#pragma once

#include "omcalendarmgrqt.h"

#include "LibGui/qt/framework/ommainwindowqt.h"

#include <iosfwd>

class OmDayViewQt;
class OmWeekViewQt;
class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;

// Plain holder of the window's actions and widgets. The pointers are null until setupUi has run,
// so nothing may go through them before that.
class Ui_OmCalendarQt
{
public:
    QAction* actionClose = nullptr;
    QAction* actionNextDay = nullptr;
    QAction* actionNextWeek = nullptr;
    QAction* actionNextMonth = nullptr;
    QAction* actionNextYear = nullptr;
    QAction* actionPrevDay = nullptr;
    QAction* actionPrevWeek = nullptr;
    QAction* actionPrevMonth = nullptr;
    QAction* actionPrevYear = nullptr;
    QAction* actionGoToDate = nullptr;
    QAction* actionToday = nullptr;
    QWidget* centralwidget = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* dayTab = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    OmDayViewQt* dayText = nullptr;
    QWidget* weekTab = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    OmWeekViewQt* weekView = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menu_File = nullptr;
    QMenu* menu_Go = nullptr;
    QMenu* menu_Next = nullptr;
    QMenu* menu_Previous = nullptr;
    QStatusBar* statusbar = nullptr;

    void setupUi(QMainWindow* window);
};

// The slots for the actions are named in the pattern that Qt's connectSlotsByName matches against
// object names, such as on_actionToday_triggered for actionToday; renaming an action or a slot
// alone breaks that match.
class OmCalendarQt : public OmMainWindowQt
{
    Q_OBJECT
public:
    explicit OmCalendarQt(QWidget* parent = nullptr);
    ~OmCalendarQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    // Gives access to the window's own controller, not a copy; the reference is valid for as long
    // as the window lives.
    OmCalendarMgrQt& get_calendar_mgr() { return m_calendarMgr; }

    Ui_OmCalendarQt m_ui;

public Q_SLOTS:
    void date_selected(const OmDate& date);
    void on_actionNextDay_triggered();
    void on_actionPrevDay_triggered();
    void on_actionNextWeek_triggered();
    void on_actionPrevWeek_triggered();
    void on_actionNextMonth_triggered();
    void on_actionPrevMonth_triggered();
    void on_actionNextYear_triggered();
    void on_actionPrevYear_triggered();
    void on_actionGoToDate_triggered();
    void on_actionToday_triggered();

private:
    // Held by value, so it is destroyed after the destructor body and before the base classes;
    // child widgets left for QWidget's destructor to delete outlive it.
    OmCalendarMgrQt m_calendarMgr;
};
