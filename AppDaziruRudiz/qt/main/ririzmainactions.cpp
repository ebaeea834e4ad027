// The planner window's actions that came after its first menus: the Go and
// Calendar menus, the nine views, the plan locks, the entry commands of
// the Entry menu, and the window actions that only the button rows show.
// Each gets its text, icon and tips here; the keys come with every other
// shortcut of the window, the enabling from the action manager.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace
{

// How an action is started: through the action manager under its name, by
// a slot of the window, or not at all yet.
enum E_Start { E_Named, E_Window };

struct ActionSpec {
    const char* menu;  // the menu's object name; null: the window's own
    const char* after; // the entry it follows; null: the menu's end
    bool separator;    // a separator before it
    const char* name;  // the action's object name
    const char* text;
    const char* icon;
    const char* tip;           // tool and status tip; null: none
    const std::string* action; // the action name; null: started by the window
};

using M = RirizActionMgr;

// In menu order; an entry that follows another of this table comes after it.
const ActionSpec C_Actions[] = {
    // Edit
    {"menuEdit", "", false, "actionCreateEntry", "Add", ":/LibGui/images/32/Add.png",
     "Create a new top level Entry", &M::C_ActAddEntry},
    {"menuEdit", "actionCreateEntry", false, "actionEditEntry", "Edit Entry",
     ":/LibGui/images/32/EditEntry.png", nullptr, &M::C_ActEditEntry},
    {"menuEdit", "actionPaste", false, "actionPasteAs", "Paste &As", ":/images/32/PasteAs.png",
     "Paste the clipboard item and change its type.", &M::C_ActPasteAs},
    // View
    {"menuView", "", true, "actionViewProject", "Project", ":/LibGui/images/32/Group.png", nullptr,
     &M::C_ActProjectView},
    {"menuView", "actionViewProject", false, "actionViewSummary", "Summary",
     ":/images/32/Summary.png", nullptr, &M::C_ActSummaryView},
    {"menuView", "actionViewSummary", false, "actionViewPlanning", "Planning",
     ":/images/32/Planning.png", nullptr, &M::C_ActPlanningView},
    {"menuView", "actionViewPlanning", false, "actionViewTree", "&Tree", ":/images/32/Tree.png",
     "Switch to the ririz tree view.", &M::C_ActTreeView},
    {"menuView", "actionViewTree", false, "actionViewDay", "&Plan", ":/images/32/TimePredicted.png",
     "Switch to the day view.", &M::C_ActDayView},
    {"menuView", "actionViewDay", false, "actionViewFocus", "Focus", ":/images/32/Focus.png",
     nullptr, &M::C_ActFocusView},
    {"menuView", "actionViewFocus", false, "actionViewJournal", "Day", ":/images/32/Day.png",
     nullptr, &M::C_ActJournalView},
    {"menuView", "actionViewJournal", false, "actionViewWeek", "&Week", ":/images/32/Week.png",
     "Switch to the week view.", &M::C_ActWeekView},
    {"menuView", "actionViewWeek", false, "actionViewMonth", "&Month", ":/images/32/Month.png",
     "Switch to the month view.", &M::C_ActMonthView},
    {"menuView", "actionRefresh", false, "actionCloseTab", "Close Tab",
     ":/LibGui/images/32/Close.png", nullptr, &M::C_ActCloseTab},
    {"menuView", nullptr, true, "actionCollapseTree", "Collapse &Tree", ":/images/32/Collapse.png",
     "Collapse the tree view.", &M::C_ActCollapse},
    {"menuView", nullptr, false, "actionExpandTree", "Expand Tree", nullptr, nullptr,
     &M::C_ActExpand},
    // Calendar
    {"menu_Calendar", nullptr, false, "actionCalNextDay", "Next Day", ":/images/32/CalNextDay.png",
     "Go to the next day.", &M::C_ActCalNextDay},
    {"menu_Calendar", nullptr, false, "actionCalPrevDay", "Previous Day",
     ":/images/32/CalLastDay.png", "Go to the last day.", &M::C_ActCalLastDay},
    {"menu_Calendar", nullptr, false, "actionCalNextWeek", "Next Week",
     ":/images/32/CalNextWeek.png", "Go to the next week.", &M::C_ActCalNextWeek},
    {"menu_Calendar", nullptr, false, "actionCalPrevWeek", "Previous Week",
     ":/images/32/CalLastWeek.png", "Go to the last week.", &M::C_ActCalLastWeek},
    {"menu_Calendar", nullptr, false, "actionCalNextMonth", "Next Month",
     ":/images/32/CalNextMonth.png", "Go to the next month.", &M::C_ActCalNextMonth},
    {"menu_Calendar", nullptr, false, "actionCalPrevMonth", "Previous Month",
     ":/images/32/CalLastMonth.png", "Go to the last month.", &M::C_ActCalLastMonth},
    {"menu_Calendar", nullptr, false, "actionCalNextYear", "Next Year",
     ":/images/32/CalNextYear.png", "Go to the next year.", &M::C_ActCalNextYear},
    {"menu_Calendar", nullptr, false, "actionCalPrevYear", "Previous Year",
     ":/images/32/CalLastYear.png", "Go to the last year.", &M::C_ActCalLastYear},
    {"menu_Calendar", nullptr, false, "actionCalGoDate", "Go To Date", ":/images/32/CalGoDate.png",
     "Go to a specific date.", &M::C_ActCalGoDate},
    {"menu_Calendar", nullptr, false, "actionCalToday", "Today", ":/images/32/CalGoToday.png",
     "Go to Today", &M::C_ActCalToday},
    // Add
    {"menuAdd", "actionAddJournal", false, "actionAddPerson", "Add Person",
     ":/images/32/AddPerson.png", "Add a new person (to a bookmark).", &M::C_ActAddPerson},
    {"menuAdd", "actionAddPerson", false, "actionAddAddress", "Add Address",
     ":/images/32/AddAddress.png", "Add a new address (to a bookmark).", &M::C_ActAddAddress},
    {"menuAdd", "actionAddAddress", false, "actionAddPlace", "Add Place",
     ":/images/32/AddPlace.png", nullptr, &M::C_ActAddPlace},
    // Entry
    {"menuEntry", nullptr, false, "actionPostponeDay", "Postpone Day",
     ":/images/32/PostponeDay.png", "Postpone the entry by one day", &M::C_ActPostponeDay},
    {"menuEntry", nullptr, false, "actionAdjustComplete", "% Complete",
     ":/images/32/AdjustComplete.png", "Adjust the % Complete", &M::C_ActAdjComplete},
    {"menuEntry", nullptr, false, "actionCompact", "Compact", ":/images/32/Compact.png", nullptr,
     &M::C_ActCompact},
    {"menuEntry", nullptr, false, "actionLink", "Link", ":/LibGui/images/32/Link.png",
     "Link entries so that they depend on each other", &M::C_ActLink},
    {"menuEntry", nullptr, false, "actionRepeatToInstance", "Repeat to Instance",
     ":/LibGui/images/32/RepeatInstance.png",
     "This converts an instance of the repeating task or event into a single one.",
     &M::C_ActRepeatInstance},
    {"menuEntry", nullptr, false, "actionBaselineHours", "Baseline Hours",
     ":/images/32/BaselineGood.png", "Save Baseline Hours for a Task", &M::C_ActBaselineHours},
    {"menuEntry", nullptr, false, "actionBaselineHoursDate", "Baseline Hours Date",
     ":/images/32/BaselineDate.png", "Save Baseline Hours and Date for a Task",
     &M::C_ActBaselineDate},
    {"menuEntry", nullptr, true, "actionCompleteSession", "Complete Session",
     ":/images/32/CompleteRunning.png", "Mark the running task as comolete.", &M::C_ActCompSession},
    {"menuEntry", nullptr, true, "actionCommandRun", "URL Open", ":/images/32/CommandRun.png",
     "<html><head/><body><p>Open the selected URL</p></body></html>", &M::C_ActCommandRun},
    {"menuEntry", nullptr, false, "actionCommandRunAll", "URL Open All",
     ":/images/32/CommandRunAll.png", "Open all URLs.", &M::C_ActCommandRunAll},
    {"menuEntry", nullptr, false, "actionCommandSkip", "URL Skip", ":/images/32/CommandSkip.png",
     "Skip this URL.", &M::C_ActCommandSkip},
    {"menuEntry", nullptr, false, "actionCommandClear", "URL Clear", ":/images/32/CommandClear.png",
     "Clear this URL to allow it to be re-opened.", &M::C_ActCommandClear},
    // Planning
    {"menuPlanning", nullptr, true, "actionLockSession", "Lock Session",
     ":/images/32/LockSession.png", "Locks a predicted session", &M::C_ActLockSession},
    {"menuPlanning", nullptr, false, "actionLockTask", "Lock Task for Day",
     ":/images/32/LockTaskDay.png", "Lock all plans for this task for today.",
     &M::C_ActLockTaskDay},
    {"menuPlanning", nullptr, false, "actionLockTaskAll", "Lock Task All",
     ":/images/32/LockTaskAll.png", "Lock all plans for this task.", &M::C_ActLockTaskAll},
    {"menuPlanning", nullptr, false, "actionLockDay", "Lock Everything for Day",
     ":/images/32/LockDay.png", "Lock all plans for this day", &M::C_ActLockDay},
    {"menuPlanning", nullptr, false, "actionLockAll", "Lock Everything", ":/images/32/LockAll.png",
     "Lock all plans.", &M::C_ActLockAll},
    {"menuPlanning", nullptr, true, "actionClearTask", "Clear Task for Day",
     ":/images/32/UnlockTaskDay.png", "Clear all plans for this task for today.",
     &M::C_ActUnlockTaskDay},
    {"menuPlanning", nullptr, false, "actionClearTaskAll", "Clear Task All",
     ":/images/32/UnlockTaskAll.png", "Clear all plans for this task.", &M::C_ActUnlockTaskAll},
    {"menuPlanning", nullptr, false, "actionClearDay", "Clear Everything for Day",
     ":/images/32/UnlockDay.png", "Clear all plans for this day", &M::C_ActUnlockDay},
    {"menuPlanning", nullptr, false, "actionClearAll", "Clear Everything",
     ":/images/32/UnlockAll.png", "Clear all plans.", &M::C_ActUnlockAll},
    // Go
    {"menuTas_k", nullptr, false, "actionFirstTask", "&First Task", ":/images/32/First.png",
     "Go to the first task.", &M::C_ActGoFirstTask},
    {"menuTas_k", nullptr, false, "actionFirstPlan", "First Plan", ":/images/32/FirstPlan.png",
     "Go to the first plan.", &M::C_ActGoFirstPlan},
    {"menuTas_k", nullptr, false, "actionNextTask", "&Next Task", ":/images/32/Next.png",
     "Go to the next task.", &M::C_ActGoNextTask},
    {"menuTas_k", nullptr, false, "actionNextPlan", "Next Plan", ":/images/32/NextPlan.png",
     "Go to the next plan.", &M::C_ActGoNextPlan},
    {"menuTas_k", nullptr, false, "actionPreviousTask", "P&revious Task", ":/images/32/Last.png",
     "Go to the previous task.", &M::C_ActGoLastTask},
    {"menuTas_k", nullptr, false, "actionPreviousPlan", "Previous Plan", ":/images/32/LastPlan.png",
     "Go to the previous plan.", &M::C_ActGoLastPlan},
    {"menuTas_k", nullptr, true, "actionGoToSession", "Current &Session",
     ":/images/32/GoSession.png", "Go to the running session.", &M::C_ActGoSession},
    // File, Export: the menu comes later and takes it then.
    {nullptr, nullptr, false, "actionExportQuery", "Query", nullptr,
     "Export the selected query to a CSV file.", &M::C_ActExportQuery},
    // In no menu: the button rows show them.
    {nullptr, nullptr, false, "actionStopSessionDetails", "Stop Session Details",
     ":/images/32/StopSession.png", nullptr, &M::C_ActStopSession},
    {nullptr, nullptr, false, "actionPlanMenu", "Plan Menu", ":/images/32/PlanMenu.png", nullptr,
     nullptr},
    {nullptr, nullptr, false, "actionShowHTML", "Show HTML", ":/LibGui/images/32/Web.png", nullptr,
     &M::C_ActShowHTML},
};

// The tab pages of a visibility rule, by object name; "dayListTab" is the
// day list.
struct Visibility {
    const char* actions[6];
    const char* tabs[4];
};

const Visibility C_Visibility[] = {
    {{"actionFirstTask", "actionNextTask", "actionPreviousTask"}, {"treeTab", "focusTab"}},
    {{"actionCut", "actionCopy", "actionPaste", "actionPasteAs", "actionCreateChild",
      "actionCreateSibling"},
     {"treeTab"}},
    {{"actionCalNextDay", "actionCalPrevDay", "actionMovePlanUp", "actionMovePlanDown"},
     {"dayListTab", "journalTab"}},
    {{"actionCalNextWeek", "actionCalPrevWeek"}, {"weekTab"}},
    {{"actionCalNextMonth", "actionCalPrevMonth"}, {"monthTab"}},
    {{"actionEditEntry"}, {"dayListTab", "journalTab", "weekTab"}},
    {{"actionCalToday"}, {"dayListTab", "journalTab", "weekTab", "monthTab"}},
    {{"actionCalGoDate"}, {"journalTab", "weekTab", "monthTab"}},
    {{"actionPlanMenu"}, {"dayListTab"}},
};

// The nine pages the window always has; any other page was added (a query
// or search result, the timesheet).
const char* const C_FixedTabs[] = {"projectTab", "summaryTab", "planningTab",
                                   "treeTab",    "dayListTab", "focusTab",
                                   "journalTab", "weekTab",    "monthTab"};

bool named(const QObject* object, const char* name)
{
    return object != nullptr && object->objectName() == QLatin1String(name);
}

QAction* entry_after(const QMenu& menu, QAction* action)
{
    const QList<QAction*> actions = menu.actions();
    const int at = actions.indexOf(action);
    return at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
}

} // namespace

void RirizMainQt::build_navigation()
{
    // A selection comes without a date until a calendar gives one.
    m_selectedDate.set_blank();
    // The Calendar menu follows View, the Go menu Planning.
    auto* bar = menuBar();
    auto* add = findChild<QMenu*>("menuAdd");
    auto* calendar = new QMenu("&Calendar", this);
    calendar->setObjectName("menu_Calendar");
    bar->insertMenu(add != nullptr ? add->menuAction() : nullptr, calendar);
    auto* planning = findChild<QMenu*>("menuPlanning");
    auto* go = new QMenu("&Go", this);
    go->setObjectName("menuTas_k");
    QAction* afterPlanning = nullptr;
    if (planning != nullptr) {
        const QList<QAction*> top = bar->actions();
        const int at = top.indexOf(planning->menuAction());
        afterPlanning = at >= 0 && at + 1 < top.size() ? top[at + 1] : nullptr;
    }
    bar->insertMenu(afterPlanning, go);

    // The View menu lists the nine views as actions of their own; the earlier
    // three stay with the window for their callers.
    auto* view = findChild<QMenu*>("menuView");
    for (const char* old : {"actionTree", "actionDayList", "actionProject"}) {
        if (auto* action = findChild<QAction*>(old); action != nullptr && view != nullptr) {
            view->removeAction(action);
        }
    }

    for (const ActionSpec& s : C_Actions) {
        auto* action = new QAction(QString::fromUtf8(s.text), this);
        action->setObjectName(s.name);
        // An image the resources lack would leave a blank button: the
        // button shows the action's text instead.
        if (s.icon != nullptr && QFile::exists(QString::fromUtf8(s.icon))) {
            action->setIcon(QIcon(QString::fromUtf8(s.icon)));
        }
        if (s.tip != nullptr) {
            action->setToolTip(QString::fromUtf8(s.tip));
            action->setStatusTip(QString::fromUtf8(s.tip));
        }
        if (s.menu == nullptr) {
            addAction(action);
        } else if (auto* menu = findChild<QMenu*>(s.menu)) {
            QAction* before = nullptr;
            if (s.after != nullptr && s.after[0] == '\0') {
                before = menu->actions().value(0, nullptr);
            } else if (s.after != nullptr) {
                before = entry_after(*menu, findChild<QAction*>(s.after));
            }
            if (s.separator) {
                menu->insertSeparator(before);
            }
            menu->insertAction(before, action);
        }
        if (s.action == nullptr) {
            continue;
        }
        const string name = *s.action;
        m_qtActions.add_action(name, action);
        m_entryActions.push_back(action);
        connect_action(action, name);
    }
    // Each view carries its tab's icon.
    const std::pair<const char*, QWidget*> views[] = {
        {"actionViewProject", m_projectTab},   {"actionViewSummary", m_summaryTab},
        {"actionViewPlanning", m_planningTab}, {"actionViewTree", m_treeTab},
        {"actionViewDay", m_dayTab},           {"actionViewFocus", m_focusTab},
        {"actionViewJournal", m_journalTab},   {"actionViewWeek", m_weekTab},
        {"actionViewMonth", m_monthTab}};
    for (const auto& v : views) {
        const int at = m_mainTab->indexOf(v.second);
        if (auto* action = findChild<QAction*>(v.first); action != nullptr && at >= 0) {
            action->setIcon(m_mainTab->tabIcon(at));
        }
    }
    // The Link action has its own slot, which the button row also reaches.
    if (auto* link = findChild<QAction*>("actionLink")) {
        disconnect(link, &QAction::triggered, this, nullptr);
        connect(link, &QAction::triggered, this, &RirizMainQt::do_link);
    }
    if (auto* plans = findChild<QAction*>("actionPlanMenu")) {
        connect(plans, &QAction::triggered, this, [this] {
            QMenu menu(m_contextBox != nullptr ? static_cast<QWidget*>(m_contextBox) : this);
            menu.setObjectName("planMenu");
            for (const char* name :
                 {"actionLockTask", "actionLockTaskAll", "actionLockDay", "actionLockAll",
                  "actionClearTask", "actionClearTaskAll", "actionClearDay", "actionClearAll",
                  "actionFirstPlan", "actionNextPlan", "actionPreviousPlan"}) {
                auto* action = findChild<QAction*>(name);
                if (action != nullptr && action->isEnabled()) {
                    menu.addAction(action);
                }
            }
            if (!menu.isEmpty()) {
                menu.exec(QCursor::pos());
            }
        });
    }

    adopt_actions();

    // The search bar sits under the tabs, hidden until a search.
    auto* tabFrame = new QWidget;
    tabFrame->setObjectName("tabFrame");
    auto* layout = new QVBoxLayout(tabFrame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter->insertWidget(0, tabFrame);
    // The quick notes sit over the tabs, under the main button row.
    m_notesBar = new OmNotesToolbarQt(tabFrame);
    m_notesBar->setObjectName("notesBar");
    m_notesBar->hide();
    layout->addWidget(m_notesBar);
    connect(m_notesBar, &OmNotesToolbarQt::do_go_note, this, &RirizMainQt::go_note);
    layout->addWidget(m_mainTab, 1);
    m_searchField = new OmSearchFieldQt(tabFrame);
    m_searchField->setObjectName("searchField");
    layout->addWidget(m_searchField);
    m_searchField->hide();
    connect(m_searchField, &OmSearchFieldQt::select_id, this, &RirizMainQt::selected_id);
    connect(m_searchField, &OmSearchFieldQt::select_id, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    connect(m_searchField, &OmSearchFieldQt::search_done, this, &RirizMainQt::search_done);

    connect(m_mainTab, &QTabWidget::currentChanged, this, [this] {
        if (m_opened) {
            remember_tab(false);
        }
    });
}

void RirizMainQt::adopt_actions()
{
    // A button asks the action's parent whether it shows on the tab: the
    // actions the menus made answer to the window.
    for (const Visibility& v : C_Visibility) {
        for (const char* name : v.actions) {
            if (auto* action = name != nullptr ? findChild<QAction*>(name) : nullptr) {
                action->setParent(this);
            }
        }
    }
    // The session row's rule is the window's too; before a file has loaded
    // every action is on, so the rule alone keeps the row empty.
    for (const char* name : {"actionStopSession", "actionGoToSession"}) {
        if (auto* action = findChild<QAction*>(name)) {
            action->setParent(this);
        }
    }
    // Actions the first menus held go where the menus keep them now: the
    // sessions with the entry, the recalculation with the view, the plan
    // moves before the locks.
    const struct {
        const char* action;
        const char* menu;
        const char* before;
    } moves[] = {
        {"actionStartSession", "menuEntry", "actionCompleteSession"},
        {"actionStopSession", "menuEntry", "actionCompleteSession"},
        {"actionRecalculate", "menuView", "actionCloseTab"},
        {"actionMovePlanUp", "menuPlanning", "actionLockSession"},
        {"actionMovePlanDown", "menuPlanning", "actionLockSession"},
    };
    for (const auto& m : moves) {
        auto* action = findChild<QAction*>(m.action);
        auto* menu = findChild<QMenu*>(m.menu);
        auto* before = findChild<QAction*>(m.before);
        if (action == nullptr || menu == nullptr || before == nullptr ||
            !menu->actions().contains(before)) {
            continue;
        }
        for (QMenu* any : findChildren<QMenu*>()) {
            any->removeAction(action);
        }
        menu->insertAction(before, action);
        if (qstrcmp(m.action, "actionMovePlanDown") == 0) {
            menu->insertSeparator(before);
        }
    }
    for (const char* name : {"actionSortDayTime", "actionSortDayType", "actionComplete",
                             "actionDetails", "actionCloseTab", "actionShowHTML"}) {
        if (auto* action = findChild<QAction*>(name)) {
            action->setParent(this);
        }
    }
}

bool RirizMainQt::action_visible(QAction* action) const
{
    if (action == nullptr) {
        return true;
    }
    const QWidget* page = m_mainTab->currentWidget();
    const QString name = action->objectName();
    for (const Visibility& v : C_Visibility) {
        bool listed = false;
        for (const char* a : v.actions) {
            listed = listed || (a != nullptr && name == QLatin1String(a));
        }
        if (!listed) {
            continue;
        }
        for (const char* tab : v.tabs) {
            if (tab != nullptr && named(page, tab)) {
                return true;
            }
        }
        return false;
    }
    if (name == QLatin1String("actionSortDayTime") || name == QLatin1String("actionSortDayType")) {
        const int order = m_ririz.get_settings().get_daysortorder();
        const int own = name == QLatin1String("actionSortDayTime") ? 2 : 0;
        return named(page, "dayListTab") && order != own;
    }
    if (name == QLatin1String("actionCloseTab") || name == QLatin1String("actionShowHTML")) {
        for (const char* tab : C_FixedTabs) {
            if (named(page, tab)) {
                return false;
            }
        }
        return page != nullptr;
    }
    if (name == QLatin1String("actionStopSessionDetails")) {
        // Only while the details fill the window, for the entry whose
        // session runs: otherwise the session row has the button.
        const RirizEntry* running = m_ririz.get_current_session();
        return !main_visible() && running != nullptr && m_selected.first_id() == running->get_id();
    }
    if (name == QLatin1String("actionComplete") || name == QLatin1String("actionDetails")) {
        return !named(page, "focusTab");
    }
    if (name == QLatin1String("actionStopSession") || name == QLatin1String("actionGoToSession")) {
        // The session row stays empty without a session, also before a
        // file has loaded, when every action is still on.
        return m_opened && m_ririz.get_current_session() != nullptr;
    }
    return true;
}
