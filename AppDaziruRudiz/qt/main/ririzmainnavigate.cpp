// The screen half of the planner window's navigation: the calendar moves,
// going from task to task and from plan block to plan block, folding the
// tree, the views, the tab history with Close Tab, the search bar's result
// tabs, and the selection that comes with a date.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omnotifylistqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QIcon>
#include <QSplitter>
#include <QTabWidget>

namespace
{
// Marks a tab of search results: they are no stored query to run again.
const char* const C_SearchProperty = "searchResults";
} // namespace

// Carries out the window's navigation commands by name. dispatch_navigate picks the branch for a
// command, and the methods below it move the calendar's date, the selection or the current tab.
// Single selections go through selected_id_date, and new selections end in selected_ids_date,
// which stores them in m_selected and hands them to the tree, the pages and the details.
// m_tabHistory notes the pages visited, so that closing a tab can go back to the one before.
bool RirizMainQt::dispatch_navigate(const string& name, const RirizActionParam& param, int& result)
{
    // Set first, because several branches have no result of their own. The return value tells
    // whether the name was known here, not whether the command worked; failures come back through
    // result.
    result = OmErrC_ok;
    // The calendar moves: their results say only whether the day changed.
    using Move = int (OmCalendarMgrQt::*)();
    const std::pair<const string*, Move> moves[] = {
        {&C_ActCalNextDay, &OmCalendarMgrQt::go_next_day},
        {&C_ActCalLastDay, &OmCalendarMgrQt::go_prev_day},
        {&C_ActCalNextWeek, &OmCalendarMgrQt::go_next_week},
        {&C_ActCalLastWeek, &OmCalendarMgrQt::go_prev_week},
        {&C_ActCalNextMonth, &OmCalendarMgrQt::go_next_month},
        {&C_ActCalLastMonth, &OmCalendarMgrQt::go_prev_month},
        {&C_ActCalNextYear, &OmCalendarMgrQt::go_next_year},
        {&C_ActCalLastYear, &OmCalendarMgrQt::go_prev_year},
        {&C_ActCalToday, &OmCalendarMgrQt::go_today},
    };
    for (const auto& move : moves) {
        if (name == *move.first) {
            (m_calendarMgr.*move.second)();
            return true;
        }
    }
    if (name == C_ActCalGoDate) {
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        m_calendarMgr.prompt_date(this);
        return true;
    }
    if (name == C_ActGoSession) {
        result = go_session();
        return true;
    }
    if (name == C_ActGoFirstTask || name == C_ActGoNextTask || name == C_ActGoLastTask) {
        result = go_task(name);
        return true;
    }
    if (name == C_ActGoFirstPlan || name == C_ActGoNextPlan || name == C_ActGoLastPlan) {
        result = go_plan(name);
        return true;
    }
    if (name == C_ActGoID) {
        // Only the first id is used, and an empty list still counts as handled.
        if (param.m_selectedId.size() > 0) {
            selected_id(param.m_selectedId[0]);
        }
        return true;
    }
    if (name == C_ActCollapse || name == C_ActExpand) {
        result = fold_tree(name == C_ActExpand);
        return true;
    }
    if (name == C_ActCloseTab) {
        result = close_tab();
        return true;
    }
    if (name == C_ActFind) {
        m_searchField->start(m_ririz, ZaZorad::C_EntryTag, OmDEntry::C_SysTitle, param.m_search);
        return true;
    }
    if (name == C_ActShowHTML) {
        result = show_html();
        return true;
    }
    if (name == C_ActExportQuery) {
        result = export_query(param.m_fileName);
        return true;
    }
    if (name == C_ActTimesheetView) {
        timesheet_selected();
        return true;
    }
    for (const string* view :
         {&C_ActTreeView, &C_ActDayView, &C_ActJournalView, &C_ActWeekView, &C_ActMonthView,
          &C_ActSummaryView, &C_ActPlanningView, &C_ActProjectView, &C_ActFocusView}) {
        if (name == *view) {
            result = show_view(name);
            return true;
        }
    }
    return false;
}

int RirizMainQt::show_view(const string& name)
{
    const std::pair<const string*, QWidget*> pages[] = {
        {&C_ActTreeView, m_treeTab},         {&C_ActDayView, m_dayTab},
        {&C_ActJournalView, m_journalTab},   {&C_ActWeekView, m_weekTab},
        {&C_ActMonthView, m_monthTab},       {&C_ActSummaryView, m_summaryTab},
        {&C_ActPlanningView, m_planningTab}, {&C_ActProjectView, m_projectTab},
        {&C_ActFocusView, m_focusTab}};
    for (const auto& page : pages) {
        // A page that is not among the tabs (the project page of a
        // single-user project) leaves the tab on show.
        if (name == *page.first && m_mainTab->indexOf(page.second) >= 0) {
            // The current tab changes here and nowhere else in this method; a page that is not
            // among the tabs still gives an OK result.
            m_mainTab->setCurrentWidget(page.second);
        }
    }
    return OmErrC_ok;
}

int RirizMainQt::go_session()
{
    const RirizEntry* running = m_ririz.get_current_session();
    if (running == nullptr) {
        return OmErrC_ok;
    }
    // An entry id with -1 for the rest selects the entry without naming one of its parts.
    selected_id(OmId(running->get_id(), -1, -1));
    m_treeView->set_scroll_selected();
    update_actions();
    // Asks for the details pane as well, which handle_selection grants unless the focus page is on
    // show or the window is too narrow.
    return handle_selection(true, false);
}

int RirizMainQt::go_task(const string& name)
{
    const QWidget* page = m_mainTab->currentWidget();
    // Off the tree the order is the plan's.
    const bool planOrder = page != m_treeTab;
    const int user = RirizQtData::instance().get_user();
    // Handed to the search along with the user; if it comes back valid, it is the day a calendar
    // page has to turn to.
    OmDate due;
    int id = -1;
    if (name == C_ActGoFirstTask) {
        id = m_ririzDisplay.get_first_task(user, due, planOrder);
    } else if (name == C_ActGoNextTask) {
        id = m_ririzDisplay.get_next_task(m_selected.first_id(), user, due, planOrder);
    } else {
        id = m_ririzDisplay.get_previous_task(m_selected.first_id(), user, due, planOrder);
    }
    // A negative id means there is no such task; date and selection then stay as they are.
    if (id < 0) {
        return OmErrC_ok;
    }
    const bool calendar =
        page == m_dayTab || page == m_journalTab || page == m_weekTab || page == m_monthTab;
    // The date moves before the selection is set, so the calendar already stands on the task's day
    // when the entry is selected. Off the calendar pages the date is left alone.
    if (calendar && due.is_ok()) {
        m_calendarMgr.set_date(due);
    }
    selected_id(OmId(id, name == C_ActGoLastTask ? 0 : -1, -1));
    return OmErrC_ok;
}

int RirizMainQt::go_plan(const string& name)
{
    // The blocks come from the calendar, which only a calendar on show
    // keeps filled.
    OM_PROPAGATE(update_calendars());
    const OmCalendar& calendar = m_calendarMgr.get_calendar();
    OmDate date;
    int id = -1;
    int seq = -1;
    const int current = m_selected.first_id();
    // An entry can have several plan blocks, so the starting point is the pair of id and part.
    // With nothing selected the part is -1.
    const int currentSeq = m_selected.size() > 0 ? m_selected[0].m_seq : -1;
    if (name == C_ActGoFirstPlan) {
        m_ririzDisplay.get_first_plan(calendar, id, seq, date);
    } else if (name == C_ActGoNextPlan) {
        m_ririzDisplay.get_next_plan(calendar, current, currentSeq, id, seq, date);
    } else {
        m_ririzDisplay.get_previous_plan(calendar, current, currentSeq, id, seq, date);
    }
    if (id < 0) {
        return OmErrC_ok;
    }
    const QWidget* page = m_mainTab->currentWidget();
    const bool onCalendar =
        page == m_dayTab || page == m_journalTab || page == m_weekTab || page == m_monthTab;
    if (onCalendar && date.is_ok()) {
        m_calendarMgr.set_date(date);
    }
    // The part found is kept in the selection, because the next step starts from it. With the bare
    // id, a move from the second block of an entry could not tell which block it had reached.
    selected_id(OmId(id, seq, -1));
    return OmErrC_ok;
}

// Expanding opens the selected entries and the children listed for them; folding closes the tree
// and then opens just the way down to each selected entry. With nothing selected, expanding
// changes no row and folding closes everything that clear_expanded covers.
int RirizMainQt::fold_tree(bool expand)
{
    if (!expand) {
        // Only the paths to the selected entries stay open.
        m_treeView->clear_expanded(false);
    }
    for (int i = 0; i < m_selected.size(); ++i) {
        const int id = m_selected[i].m_id;
        if (expand) {
            m_treeView->set_system_expanded(OmId(id, -1, -1), true);
            if (const RirizEntry* entry = m_ririz.get_entry_id(id)) {
                for (const int child : entry->get_child_ids(true)) {
                    m_treeView->set_system_expanded(OmId(child, -1, -1), true);
                }
            }
            continue;
        }
        const OmDBObject* parent = m_ririz.get_object_parent(id);
        // Climbs until the project itself or an object without a parent. For C under B under A it
        // opens B, then A; C is not opened, and the project is not a row to open.
        while (parent != nullptr && parent != &m_ririz) {
            m_treeView->set_system_expanded(OmId(parent->get_id(), -1, -1), true);
            parent = m_ririz.get_object_parent(parent->get_id());
        }
    }
    m_treeView->set_scroll_selected();
    return update_display();
}

// Notes the current page, either as a new step or in place of the newest one. With tree and day
// noted and week on show, keep gives tree, day, week; without keep it gives tree, week.
void RirizMainQt::remember_tab(bool keep)
{
    // Pages deleted meanwhile have turned into null pointers. They go first, or the removal below
    // could take a dead entry and leave the live one that was to be replaced.
    m_tabHistory.removeAll(QPointer<QWidget>());
    if (!keep && !m_tabHistory.isEmpty()) {
        m_tabHistory.removeLast();
    }
    m_tabHistory.append(QPointer<QWidget>(m_mainTab->currentWidget()));
}

// Gives the pages oldest first and skips those deleted since the last remember_tab. A page visited
// twice can appear twice.
QList<QWidget*> RirizMainQt::get_tab_history() const
{
    QList<QWidget*> pages;
    for (const QPointer<QWidget>& page : m_tabHistory) {
        if (!page.isNull()) {
            pages.append(page.data());
        }
    }
    return pages;
}

int RirizMainQt::close_tab()
{
    // Taken before the switch below, after which the current widget is the page gone back to and
    // the wrong tab would be closed.
    QWidget* noted = m_mainTab->currentWidget();
    // Back to the page before this one: the history's newest entries may
    // be this page itself, or pages gone meanwhile.
    while (!m_tabHistory.isEmpty() &&
           (m_tabHistory.last().isNull() || m_tabHistory.last() == noted)) {
        m_tabHistory.removeLast();
    }
    if (!m_tabHistory.isEmpty()) {
        QWidget* back = m_tabHistory.last();
        // A remembered page may live on without being a tab at the moment; the switch is then left
        // out.
        if (m_mainTab->indexOf(back) >= 0) {
            m_mainTab->setCurrentWidget(back);
        }
    }
    if (noted == nullptr) {
        return OmErrC_ok;
    }
    // Query results and the timesheet are really closed. For the other views the command just goes
    // back, and their tabs stay.
    if (qobject_cast<OmQueryResultQt*>(noted) != nullptr) {
        // deleteLater leaves the pointer valid until control returns to the event loop, so the
        // page is taken out of the history by hand; otherwise a second close could go back to it.
        m_tabHistory.removeAll(QPointer<QWidget>(noted));
        // removeTab takes the page out of the bar but does not delete it, hence the deleteLater.
        m_mainTab->removeTab(m_mainTab->indexOf(noted));
        noted->deleteLater();
    } else if (noted == m_timesheet) {
        close_timesheet();
    }
    return OmErrC_ok;
}

// Tells a stored query's page from other tabs. It gives null for a null page, for another kind of
// page and for search results; a page without the property reads as false and counts as a query.
OmQueryResultQt* RirizMainQt::query_page(QWidget* page)
{
    auto* result = qobject_cast<OmQueryResultQt*>(page);
    return result != nullptr && !result->property(C_SearchProperty).toBool() ? result : nullptr;
}

void RirizMainQt::search_done()
{
    auto* tab = new OmQueryResultQt(m_mainTab);
    tab->setObjectName("searchTab");
    // Without this mark query_page would take the results for a stored query.
    tab->setProperty(C_SearchProperty, true);
    m_searchField->fill_results(*tab);
    if (omhandle_error(tab->update_display(), 2) > 1) {
        // The tab is not in the bar yet, so it can be deleted at once and the user stays on the
        // page they were on.
        delete tab;
        return;
    }
    connect(tab, &OmQueryResultQt::idsSelected, this, &RirizMainQt::selected_ids);
    // Closing the results comes back to the page they were asked from.
    remember_tab(true);
    const int at = m_mainTab->addTab(tab, QIcon(":images/32/Find.png"), "Find...");
    m_mainTab->setCurrentIndex(at);
    // The tab opens under a fixed label and then takes the text that was searched for.
    m_mainTab->setTabText(at, QString::fromStdString(m_searchField->get_search_text()));
}

int RirizMainQt::show_html()
{
    // The cast accepts search results as well as stored queries, unlike query_page. On another
    // kind of page the command does nothing and reports OK.
    auto* tab = dynamic_cast<OmQueryResultQt*>(m_mainTab->currentWidget());
    if (tab == nullptr) {
        return OmErrC_ok;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    const string title = m_mainTab->tabText(m_mainTab->currentIndex()).toUtf8().toStdString();
    OmDetailsQt::start(title, tab->to_html(), false, true, OmSlotQt(), this);
    return OmErrC_ok;
}

int RirizMainQt::export_query(const string& file)
{
    auto* tab = dynamic_cast<OmQueryResultQt*>(m_mainTab->currentWidget());
    if (tab == nullptr) {
        // The user is told why nothing was written, but this is no failure, so the result stays
        // OK.
        OmMessageBoxQt::information("Export CSV",
                                    "You need to be viewing the query you wish to export.", this);
        return OmErrC_ok;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    const int r = tab->export_query(file);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

// Passes m_selected to the calendar, the pages and the notify list. The tree, the details and the
// focus page are not among them: selected_ids_date and show_selected_entry see to those.
void RirizMainQt::spread_selection()
{
    m_calendarMgr.get_calendar().mark_entries(m_selected);
    m_dayView->set_selected(m_selected);
    m_summaryPage->set_selected(m_selected);
    m_planningPage->set_selected(m_selected);
    get_notify_widget().set_selected(m_selected);
}

void RirizMainQt::selected_ids_date(const OmIdList& ids, const OmDate& date)
{
    m_selectedDate = date;
    // Compared before m_selected is replaced, and by first id alone: going from 5, 7 to 5, 9 keeps
    // the picked commands, going to 7, 5 clears them.
    if (ids.first_id() != m_selected.first_id()) {
        // Commands picked on another entry mean nothing for this one.
        m_details->get_selected_cmds().clear();
        m_focusWidget->get_selected_cmds().clear();
    }
    m_selected = ids;
    // Every selected entry shows in the tree at its next fill; rows opened
    // for an earlier selection close again, the user's own stay.
    m_treeView->clear_expanded(true);
    for (int i = 0; i < ids.size(); ++i) {
        const OmDBObject* parent = m_ririz.get_object_parent(ids[i].m_id);
        // The same climb as in fold_tree: the parents are opened, not the selected entry itself.
        // An empty selection opens nothing.
        while (parent != nullptr && parent != &m_ririz) {
            m_treeView->set_system_expanded(OmId(parent->get_id(), -1, -1), true);
            parent = m_ririz.get_object_parent(parent->get_id());
        }
    }
    m_treeView->set_scroll_selected();
    spread_selection();
    // A failure here is shown, but the link step below still runs.
    omhandle_error(show_selected_entry(), 2);
    // The view picked in shows the pick already; filling it again here would
    // rebuild its rows under the pointer.
    if (omhandle_error(start_link(), 2) < 2) {
        update_command_rows();
    }
}

int RirizMainQt::show_selected_entry()
{
    const int entry = m_selected.first_id();
    // Both displays get the entry even while hidden, so neither keeps an old one for when it is
    // shown; only the display in use is redrawn, and only if it is visible. With nothing selected
    // the id passed on is negative.
    m_details->set_entry(m_ririz, m_ririzDisplay, entry);
    m_focusWidget->set_entry(m_ririz, m_ririzDisplay, entry);
    EntryDetailsQt* shown = get_entry_display();
    return shown->isVisible() ? shown->update_display() : OmErrC_ok;
}

void RirizMainQt::selected_id_date(const OmId& id, const OmDate& date)
{
    OmIdList ids;
    // A negative id gives an empty list, which clears the selection.
    if (id.m_id >= 0) {
        ids.add(id);
    }
    selected_ids_date(ids, date);
}

int RirizMainQt::handle_selection(bool show, bool hide)
{
    const bool focus = m_mainTab->currentWidget() == m_focusTab;
    // hide wins over show: with both set, the pane is closed.
    const bool wanted = !focus && show && !hide;
    // The focus page shows its own details: the user's choice stays.
    if (!focus) {
        // Stores the wish, not the outcome, so a narrow window does not lose it.
        m_detailsView = wanted;
    }
    if (!wanted) {
        show_details(false);
        m_splitter->setHandleWidth(1);
        return OmErrC_ok;
    }
    // A window too narrow for two panes keeps the views; the details come
    // back when it is wide enough again.
    const bool split = split_possible();
    show_details(split);
    // The handle is 2 wide between two panes and 1 when a single pane is left.
    m_splitter->setHandleWidth(split ? 2 : 1);
    return OmErrC_ok;
}

void RirizMainQt::go_date()
{
    // Goes by name like the menu command, so the date prompt is opened in one place.
    dispatch(C_ActCalGoDate);
}
