// The planner window's summary, planning, focus and calendar tabs: building
// them, refilling the one on show, and following their requests.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/projectviewqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibDate/qt/ommonthviewqt.h"
#include "LibDate/qt/omweekviewqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
QWidget* tab_page(QWidget* view, const char* name)
{
    auto* tab = new QWidget();
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return tab;
}

QIcon tab_icon(const char* name)
{
    return RirizQtData::instance().get_icon(std::string(":/images/32/") + name + ".png");
}
} // namespace

void RirizMainQt::build_tabs()
{
    m_summaryPage = new SummaryPageQt;
    m_summaryPage->setObjectName("summaryPage");
    m_summaryTab = tab_page(m_summaryPage, "summaryTab");
    m_planningPage = new OmDPlanningPageQt;
    m_planningPage->setObjectName("planningPage");
    m_planningTab = tab_page(m_planningPage, "planningTab");
    // After the project tab, which comes and goes at index 0.
    const int first = m_mainTab->indexOf(m_treeTab);
    m_mainTab->insertTab(first, m_summaryTab, tab_icon("Summary"), QString());
    m_mainTab->setTabToolTip(first, "Summary");
    m_mainTab->insertTab(first + 1, m_planningTab, tab_icon("Planning"), QString());
    m_mainTab->setTabToolTip(first + 1, "Planning");

    auto* focusFrame = new QFrame;
    focusFrame->setObjectName("focusFrame");
    focusFrame->setFrameShape(QFrame::StyledPanel);
    focusFrame->setFrameShadow(QFrame::Raised);
    auto* focusLayout = new QVBoxLayout(focusFrame);
    focusLayout->setSpacing(0);
    focusLayout->setContentsMargins(0, 0, 0, 0);
    m_focusWidget = new EntryDetailsQt(focusFrame);
    m_focusWidget->setObjectName("focusWidget");
    focusLayout->addWidget(m_focusWidget, 1);
    m_focusButtonBox = new OmButtonBoxQt(focusFrame);
    m_focusButtonBox->setObjectName("focusButtonBox");
    m_focusButtonBox->setFrameShape(QFrame::StyledPanel);
    m_focusButtonBox->setFrameShadow(QFrame::Raised);
    m_focusLabel = new QLabel(m_focusButtonBox);
    m_focusLabel->setObjectName("focusLabel");
    m_focusButtonBox->add_widget(m_focusLabel, "The task to work on now", true, false);
    m_focusButtonBox->hide();
    focusLayout->addWidget(m_focusButtonBox);
    m_focusTab = tab_page(focusFrame, "focusTab");
    m_mainTab->addTab(m_focusTab, tab_icon("Focus"), QString());
    m_mainTab->setTabToolTip(m_mainTab->indexOf(m_focusTab), "Focus");

    m_calDayView = new OmDayViewQt;
    m_calDayView->setObjectName("dayView");
    m_journalTab = tab_page(m_calDayView, "journalTab");
    m_mainTab->addTab(m_journalTab, tab_icon("Day"), QString());
    m_mainTab->setTabToolTip(m_mainTab->indexOf(m_journalTab), "Day");
    m_weekView = new OmWeekViewQt;
    m_weekView->setObjectName("weekView");
    m_weekTab = tab_page(m_weekView, "weekTab");
    m_mainTab->addTab(m_weekTab, tab_icon("Week"), QString());
    m_mainTab->setTabToolTip(m_mainTab->indexOf(m_weekTab), "Week");
    m_monthView = new OmMonthViewQt;
    m_monthView->setObjectName("monthView");
    m_monthTab = tab_page(m_monthView, "monthTab");
    m_mainTab->addTab(m_monthTab, tab_icon("Month"), QString());
    m_mainTab->setTabToolTip(m_mainTab->indexOf(m_monthTab), "Month");
    for (QWidget* view : {static_cast<QWidget*>(m_calDayView), static_cast<QWidget*>(m_weekView),
                          static_cast<QWidget*>(m_monthView)}) {
        omhandle_error(m_calendarMgr.add_widget(view), 2);
    }

    connect(m_summaryPage, &SummaryPageQt::selected, this, &RirizMainQt::selected_ids);
    connect(m_summaryPage, &SummaryPageQt::display_selected, this,
            &RirizMainQt::tab_display_selected);
    connect(m_summaryPage, &SummaryPageQt::edit, this,
            [this](int id) { edited_id(OmId(id, -1, -1)); });
    connect(m_summaryPage, &SummaryPageQt::refresh, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    connect(m_planningPage, &OmDPlanningPageQt::selected, this, &RirizMainQt::selected_ids);
    connect(m_planningPage, &OmDPlanningPageQt::display_selected, this,
            &RirizMainQt::tab_display_selected);
    connect(m_planningPage, &OmDPlanningPageQt::edit, this,
            [this](int id) { edited_id(OmId(id, -1, -1)); });
    connect(m_treeView, &OmTreeWidgetQt::idActivated, this, &RirizMainQt::id_activated);
    connect(m_dayView, &DayViewQt::id_triggered, this, &RirizMainQt::edit_id_seq);
    connect(m_planningPage, &OmDPlanningPageQt::refresh, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    // A page's context menu is the window's entry menu for the row asked about.
    connect(m_summaryPage, &SummaryPageQt::context_menu, this,
            [this](int id, const QPoint& pos, QWidget* widget) {
                id_context(OmId(id, -1, -1), pos, widget);
            });
    connect(m_planningPage, &OmDPlanningPageQt::context_menu, this,
            [this](int id, const QPoint& pos, QWidget* widget) {
                id_context(OmId(id, -1, -1), pos, widget);
            });
    connect(m_summaryPage, &SummaryPageQt::create_child_id, this, &RirizMainQt::create_child_id);
    connect(m_planningPage, &OmDPlanningPageQt::create_child_id, this,
            &RirizMainQt::create_child_id);
    connect(m_projectPage, &ProjectViewQt::selectId, this, &RirizMainQt::selected_id);
    connect(&m_calendarMgr, &OmCalendarMgrQt::dateSelected, this,
            &RirizMainQt::calendar_date_selected);
    connect(&m_calendarMgr, &OmCalendarMgrQt::dateChanged, this,
            &RirizMainQt::calendar_date_changed);
    connect(&m_calendarMgr, &OmCalendarMgrQt::selectId, this, &RirizMainQt::selected_id_date);
    connect(&m_calendarMgr, &OmCalendarMgrQt::contextId, this, &RirizMainQt::id_context_date);
    connect(m_focusWidget, &EntryDetailsQt::id_selected, this, &RirizMainQt::selected_ids);
    connect(m_focusWidget, &EntryDetailsQt::update_display_needed, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    // One refill per change of tab, after the steps that depend on the tab.
    disconnect(m_mainTab, &QTabWidget::currentChanged, this, nullptr);
    connect(m_mainTab, &QTabWidget::currentChanged, this, &RirizMainQt::tab_changed);
}

int RirizMainQt::open_tabs()
{
    OM_PROPAGATE(m_summaryPage->initialise(m_ririz, m_calendarMgr));
    OM_PROPAGATE(m_planningPage->initialise(m_ririz, m_calendarMgr));
    if (!m_tabsOpened) {
        OM_PROPAGATE(m_focusWidget->initialise(false));
    }
    m_calendarUpdateCount = -1;
    m_tabsOpened = true;
    // Each file loaded in the window brings its own notes.
    OM_PROPAGATE(initialise_notes(*m_notesBar));
    return OmErrC_ok;
}

bool RirizMainQt::show_tab(const QString& name)
{
    for (int i = 0; i < m_mainTab->count(); ++i) {
        if (m_mainTab->widget(i)->objectName() == name) {
            m_mainTab->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

EntryDetailsQt* RirizMainQt::get_entry_display() const
{
    return m_mainTab->currentWidget() == m_focusTab ? m_focusWidget : m_details;
}

int RirizMainQt::update_calendars(bool may_defer)
{
    const bool edited = m_ririz.db_has_changed_since(m_calendarUpdateCount);
    if (!edited && !m_calendarPending && !m_ririz.needs_calendar_populate()) {
        return OmErrC_ok;
    }
    if (!edited && !m_calendarPending && may_defer) {
        // Only a background plan came in, in the turn that loaded it (with
        // the project's pass): the calendar takes a turn of its own.
        m_calendarPending = true;
        QTimer::singleShot(0, this, &RirizMainQt::calendar_turn);
        return OmErrC_ok;
    }
    m_calendarPending = false;
    OmCalendar& calendar = m_calendarMgr.get_calendar();
    calendar.remove_all();
    const int r =
        m_ririzDisplay.populate_calendar(calendar, m_selected, RirizQtData::instance().get_user());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    m_calendarUpdateCount = m_ririz.get_last_db_update();
    return OmErrC_ok;
}

void RirizMainQt::calendar_turn()
{
    QWidget* current = m_mainTab->currentWidget();
    // Done meanwhile, or left for the next calendar shown.
    if (!m_calendarPending ||
        (current != m_journalTab && current != m_weekTab && current != m_monthTab)) {
        return;
    }
    if (omhandle_error(update_calendars(false), 2) < 2) {
        omhandle_error(m_calendarMgr.update_display(), 2);
    }
}

void RirizMainQt::display_turn()
{
    // Shown meanwhile by another way, or the window is no longer open.
    if (!m_displayPending) {
        return;
    }
    if (notifications_made_whole() && !m_barDrawn) {
        // The notification bar made anew from every notification costs about
        // as much as the views: it takes a turn of its own before them.
        m_barDrawn = true;
        omhandle_error(OmDBManagerQt::update_display(), 2);
        // The timer that started this turn.
        m_displayTimer->start();
        return;
    }
    ++m_displayTurns;
    m_detailsLater = true;
    omhandle_error(update_display(), 2);
    m_detailsLater = false;
    m_barDrawn = false;
}

int RirizMainQt::update_tabs(QWidget* current, bool& done)
{
    done = true;
    RirizQtData& data = RirizQtData::instance();
    // Only a calendar on show costs a filling.
    if (current == m_journalTab || current == m_weekTab || current == m_monthTab) {
        // A plan loaded by the periodic update shows a turn later; a tab
        // just chosen shows it at once.
        OM_PROPAGATE(update_calendars(in_periodic_update()));
        OM_PROPAGATE(m_calendarMgr.update_display());
    }
    if (current == m_summaryTab) {
        m_summaryPage->set_selected(m_selected);
        OM_PROPAGATE(m_summaryPage->update_display(m_ririz, m_ririzDisplay, data,
                                                   m_calendarMgr.get_calendar()));
    } else if (current == m_planningTab) {
        m_planningPage->set_selected(m_selected);
        OM_PROPAGATE(m_planningPage->update_display(m_ririz, m_ririzDisplay, data));
    } else if (current == m_focusTab) {
        const int entry = m_selected.size() > 0 ? m_selected.first().m_id : -1;
        m_focusWidget->set_entry(m_ririz, m_ririzDisplay, entry);
        OM_PROPAGATE(m_focusWidget->update_display());
        OM_PROPAGATE(update_focus());
    } else if (current == m_projectTab) {
        OM_PROPAGATE(m_projectPage->update_display());
    } else if (current != m_journalTab && current != m_weekTab && current != m_monthTab) {
        done = false;
    }
    if (current != m_focusTab) {
        m_focusButtonBox->hide();
    }
    return OmErrC_ok;
}

int RirizMainQt::update_focus()
{
    if (m_mainTab->currentWidget() != m_focusTab) {
        m_focusButtonBox->hide();
        return OmErrC_ok;
    }
    OmDate due;
    const int id = m_ririzDisplay.get_first_task(RirizQtData::instance().get_user(), due, true);
    const RirizEntry* entry = m_ririz.get_entry_id(id);
    if (entry == nullptr || (m_selected.size() > 0 && m_selected.first().m_id == id)) {
        m_focusButtonBox->hide();
        return OmErrC_ok;
    }
    const OmDate now = OmDateUtils::now();
    bool recommended = false;
    const char type = entry->get_derived_entrytype();
    if (type == 'A') {
        recommended = !(now < entry->get_time().m_start);
    } else if (type == 'T') {
        const EntryPlan& plan = entry->get_plan();
        const OmDateSet& planned = plan.get_planned();
        recommended = (plan.has_plans() && planned.size() > 0 && planned[0].m_date.m_start < now) ||
                      (plan.get_plannedstart().is_ok() && plan.get_plannedstart() < now);
    }
    if (recommended) {
        m_focusLabel->setText(QStringLiteral("Recommended: ") +
                              QString::fromStdString(entry->get_summary()));
        m_focusButtonBox->show();
    } else {
        m_focusButtonBox->hide();
    }
    return OmErrC_ok;
}

void RirizMainQt::tab_changed()
{
    if (!m_opened) {
        return;
    }
    QWidget* current = m_mainTab->currentWidget();
    if (current == m_focusTab) {
        // The focus page shows its own details, opened on the first task.
        show_details(false);
        OmDate due;
        const int first =
            m_ririzDisplay.get_first_task(RirizQtData::instance().get_user(), due, true);
        if (first >= 0) {
            OmIdList ids;
            ids.add(first, -1, -1);
            m_selected = ids;
        }
    } else if (m_detailsView && split_possible()) {
        show_details(true);
    }
    if (current == m_planningTab && m_calendarMgr.get_day_range().m_end < OmDateUtils::now()) {
        // The planning page never opens on days wholly past.
        m_calendarMgr.set_date(OmDateUtils::now());
    }
    if (omhandle_error(update_display(), 2) > 1) {
        return;
    }
    omhandle_error(OmWindowQt::store_tab(*m_mainTab), 2);
}

void RirizMainQt::tab_display_selected()
{
    if (m_detailsView && split_possible() && !m_details->isVisible()) {
        show_details(true);
        omhandle_error(update_display(), 2);
    }
    update_actions();
}

void RirizMainQt::calendar_date_selected(const OmDate& date)
{
    m_calendarMgr.set_date(date);
    m_mainTab->setCurrentWidget(m_journalTab);
}

void RirizMainQt::calendar_date_changed()
{
    RirizQtData& data = RirizQtData::instance();
    const int r =
        m_dayView->fill_day_view(m_ririz, m_calendarMgr, m_selected, data, data.get_user());
    if (omhandle_error(r, 2) <= 1) {
        m_planningPage->adjust_days(m_calendarMgr.get_day_range().m_start);
    }
}
