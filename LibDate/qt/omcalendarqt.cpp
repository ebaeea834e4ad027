/*
 * Builds the calendar window, with a day tab, a week tab and a Go menu, and leaves the date
 * handling to its OmCalendarMgrQt. setupUi creates the widgets and actions, set_defaults registers
 * the two views with the controller, and each menu action calls one controller method, which moves
 * the date and redraws. The controller reports a picked date back through dateSelected, which
 * brings the day tab forward.
 */
#include "omcalendarqt.h"

#include "omdateimages.h"
#include "omdayviewqt.h"
#include "omweekviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <ostream>

// Creates everything before connecting anything. The object names are more than labels:
// connectSlotsByName at the end finds the handlers through them.
void Ui_OmCalendarQt::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty()) {
        window->setObjectName("OmCalendarQt");
    }
    window->resize(922, 772);
    window->setWindowIcon(QIcon(":/images/omcalendar.png"));
    window->setWindowTitle("Calendar");
    // The window is the parent of each action and deletes it. The name must match the middle part
    // of its handler's name.
    const auto action = [window](const char* name, const char* text, const char* key) {
        auto* a = new QAction(text, window);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(key));
        return a;
    };
    actionClose = action("actionClose", "&Close", "Ctrl+W");
    actionNextDay = action("actionNextDay", "&Day", "D");
    actionNextWeek = action("actionNextWeek", "&Week", "W");
    actionNextMonth = action("actionNextMonth", "&Month", "M");
    actionNextYear = action("actionNextYear", "&Year", "Y");
    actionPrevDay = action("actionPrevDay", "&Day", "Shift+D");
    actionPrevWeek = action("actionPrevWeek", "&Week", "Shift+W");
    actionPrevMonth = action("actionPrevMonth", "&Month", "Shift+M");
    actionPrevYear = action("actionPrevYear", "&Year", "Shift+Y");
    actionGoToDate = action("actionGoToDate", "&Go To Date", "Ctrl+G");
    actionToday = action("actionToday", "&Today", "Ctrl+T");

    centralwidget = new QWidget(window);
    centralwidget->setObjectName("centralwidget");
    vboxLayout = new QVBoxLayout(centralwidget);
    vboxLayout->setObjectName("vboxLayout");
    tabWidget = new QTabWidget(centralwidget);
    tabWidget->setObjectName("tabWidget");
    // Made without a parent; addTab hands the page to the tab widget, which then owns it.
    dayTab = new QWidget();
    dayTab->setObjectName("dayTab");
    vboxLayout1 = new QVBoxLayout(dayTab);
    vboxLayout1->setObjectName("vboxLayout1");
    dayText = new OmDayViewQt(dayTab);
    dayText->setObjectName("dayText");
    // Stops the view from following a clicked link itself, which would replace the day's text with
    // the link's target.
    dayText->setOpenLinks(false);
    vboxLayout1->addWidget(dayText);
    tabWidget->addTab(dayTab, "&Day");
    weekTab = new QWidget();
    weekTab->setObjectName("weekTab");
    vboxLayout2 = new QVBoxLayout(weekTab);
    vboxLayout2->setObjectName("vboxLayout2");
    weekView = new OmWeekViewQt(weekTab);
    weekView->setObjectName("weekView");
    vboxLayout2->addWidget(weekView);
    tabWidget->addTab(weekTab, "&Week");
    tabWidget->setCurrentIndex(0);
    vboxLayout->addWidget(tabWidget);
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName("menubar");
    menu_File = new QMenu("&File", menubar);
    menu_File->setObjectName("menu_File");
    menu_Go = new QMenu("&Go", menubar);
    menu_Go->setObjectName("menu_Go");
    menu_Next = new QMenu("&Next", menu_Go);
    menu_Next->setObjectName("menu_Next");
    menu_Previous = new QMenu("&Previous", menu_Go);
    menu_Previous->setObjectName("menu_Previous");
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName("statusbar");
    window->setStatusBar(statusbar);
    // The parent given to a menu above only settles who deletes it; it shows up in the bar or in
    // another menu through addMenu.
    menubar->addMenu(menu_File);
    menubar->addMenu(menu_Go);
    menu_File->addAction(actionClose);
    menu_Go->addMenu(menu_Next);
    menu_Go->addMenu(menu_Previous);
    menu_Go->addAction(actionGoToDate);
    menu_Go->addAction(actionToday);
    // An action's shortcut works only once the action has been added to a widget, so leaving one
    // out of its menu would also disable its key.
    for (QAction* a : {actionNextDay, actionNextWeek, actionNextMonth, actionNextYear}) {
        menu_Next->addAction(a);
    }
    for (QAction* a : {actionPrevDay, actionPrevWeek, actionPrevMonth, actionPrevYear}) {
        menu_Previous->addAction(a);
    }
    QObject::connect(actionClose, &QAction::triggered, window, &QWidget::close);
    // Connects by name: the triggered signal of actionNextDay goes to on_actionNextDay_triggered.
    // It must run after all actions exist, and renaming only the action or only the handler cuts
    // the link without a compile error.
    QMetaObject::connectSlotsByName(window);
}

OmCalendarQt::OmCalendarQt(QWidget* parent) : OmMainWindowQt(parent)
{
    // Called ahead of setupUi, which asks for the window icon under :/images.
    om_date_images();
    m_ui.setupUi(this);
    // Has to follow setupUi, as it registers the views created there.
    set_defaults(false);
}

// The controller goes before the views, which the form's widgets hold.
OmCalendarQt::~OmCalendarQt() = default;

std::ostream& OmCalendarQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalendarQt", os, indent);
    d.write_heading("m_calendarMgr");
    m_calendarMgr.dump(os, indent + 1);
    d.write_heading("Base Class");
    OmMainWindowQt::dump(os, indent + 1);
    return os;
}

// The argument decides only whether the base class is reset too; the controller is reset either
// way. Neither that reset nor add_widget draws, so the views are filled by a later update_display.
void OmCalendarQt::set_defaults(bool all)
{
    if (all) {
        OmMainWindowQt::set_defaults(true);
    }
    m_calendarMgr.set_defaults(true);
    omhandle_error(m_calendarMgr.add_widget(m_ui.dayText), 2);
    omhandle_error(m_calendarMgr.add_widget(m_ui.weekView), 2);
    // A date the user picks brings the day tab forward; moving through the
    // Go menu does not, so the week tab stays where it is.
    connect(&m_calendarMgr, &OmCalendarMgrQt::dateSelected, this, &OmCalendarQt::date_selected,
            Qt::UniqueConnection);
}

// The date is not needed here: the controller has already taken it over and redrawn the views
// before it sends the signal.
void OmCalendarQt::date_selected(const OmDate&)
{
    m_ui.tabWidget->setCurrentWidget(m_ui.dayTab);
}

// Like the other handlers, this is the end of the call chain, so an error is handled here instead
// of being returned.
void OmCalendarQt::on_actionNextDay_triggered()
{
    omhandle_error(m_calendarMgr.go_next_day(), 2);
}

void OmCalendarQt::on_actionPrevDay_triggered()
{
    omhandle_error(m_calendarMgr.go_prev_day(), 2);
}

void OmCalendarQt::on_actionNextWeek_triggered()
{
    omhandle_error(m_calendarMgr.go_next_week(), 2);
}

void OmCalendarQt::on_actionPrevWeek_triggered()
{
    omhandle_error(m_calendarMgr.go_prev_week(), 2);
}

void OmCalendarQt::on_actionNextMonth_triggered()
{
    omhandle_error(m_calendarMgr.go_next_month(), 2);
}

void OmCalendarQt::on_actionPrevMonth_triggered()
{
    omhandle_error(m_calendarMgr.go_prev_month(), 2);
}

// A year counts as twelve month steps in one, so from 29 February it leads to 28 February of the
// next year.
void OmCalendarQt::on_actionNextYear_triggered()
{
    omhandle_error(m_calendarMgr.go_next_year(), 2);
}

void OmCalendarQt::on_actionPrevYear_triggered()
{
    omhandle_error(m_calendarMgr.go_prev_year(), 2);
}

// Unlike the day, week, month and year steps, a date picked in this dialog is reported through
// dateSelected, so the day tab comes forward.
void OmCalendarQt::on_actionGoToDate_triggered()
{
    omhandle_error(m_calendarMgr.prompt_date(this), 2);
}

// Moves the date through go_to, which does not send dateSelected, so the current tab stays in
// front.
void OmCalendarQt::on_actionToday_triggered()
{
    omhandle_error(m_calendarMgr.go_today(), 2);
}
