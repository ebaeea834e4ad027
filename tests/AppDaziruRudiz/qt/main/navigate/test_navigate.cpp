// The planner window's Go, Calendar and View actions, the plan and entry
// actions of its menus, Close Tab with the tab history, the search bar's
// result tabs, the running-session button and the date of the selection.
#include "AppDaziruRudiz/qt/main/commands/commandsfixture.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

namespace
{

class NavigateTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static QString page(RirizMainQt& w)
    {
        QWidget* current = w.get_main_tab()->currentWidget();
        return current != nullptr ? current->objectName() : QString();
    }
    static OmIdList ids(std::initializer_list<int> list)
    {
        OmIdList out;
        for (const int id : list) {
            out.add(id, -1, -1);
        }
        return out;
    }
    // Queued work of the window (Close Tab, refreshes) done.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    // A project with the fixture's resources and tasks, and Gamma under
    // Alpha.
    std::string tree_file()
    {
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Tree.omp").toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        for (const char* user : {"ann", "bob"}) {
            auto* r = new Resource;
            r->set_username(user);
            EXPECT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                      OmErrC_ok);
        }
        RirizEntry* alpha = nullptr;
        // The window's user: the first resource.
        const int user = p.get_resource_by_index(0)->get_id();
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            auto* e = new RirizEntry;
            e->set_entrytype('T');
            e->set_summary(title);
            e->edit_props().set_resource_orig(user);
            OmDBObject* parent = alpha != nullptr && std::string(title) == "Gamma"
                                     ? static_cast<OmDBObject*>(alpha)
                                     : static_cast<OmDBObject*>(&p);
            EXPECT_EQ(p.add_object(e, parent, ZaZorad::C_EntryTag, "", -1, std::string(), -1),
                      OmErrC_ok);
            if (alpha == nullptr) {
                alpha = e;
            }
        }
        p.edit_settings().set_issetup(true);
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }
};

// The actions the menus gained, with their texts, keys and tips; each
// stands in its menu, and the Calendar and Go menus in the menu bar.
TEST_F(NavigateTest, TheActionsCarryTheirTextsKeysAndMenus)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        const char* text;
        const char* keys;
        const char* menu;
        const char* tip;
    };
    const Case cases[] = {
        {"actionCreateEntry", "Add", "Ctrl+I", "menuEdit", "Create a new top level Entry"},
        {"actionEditEntry", "Edit Entry", "Ctrl+Shift+E", "menuEdit", ""},
        {"actionPasteAs", "Paste &As", "Ctrl+Shift+V", "menuEdit",
         "Paste the clipboard item and change its type."},
        {"actionViewSummary", "Summary", "Shift+V, S", "menuView", ""},
        {"actionViewJournal", "Day", "Shift+V, J", "menuView", ""},
        {"actionCloseTab", "Close Tab", "Ctrl+Shift+W", "menuView", ""},
        {"actionCollapseTree", "Collapse &Tree", "Shift+V, X", "menuView",
         "Collapse the tree view."},
        {"actionExpandTree", "Expand Tree", "Shift+V, Shift+X", "menuView", ""},
        {"actionCalNextDay", "Next Day", "Shift+N, D", "menu_Calendar", "Go to the next day."},
        {"actionCalGoDate", "Go To Date", "Shift+G, D", "menu_Calendar", "Go to a specific date."},
        {"actionCalToday", "Today", "Shift+G, T", "menu_Calendar", "Go to Today"},
        {"actionAddPlace", "Add Place", "Shift+I, L", "menuAdd", ""},
        {"actionPostponeDay", "Postpone Day", "Shift+D", "menuEntry",
         "Postpone the entry by one day"},
        {"actionCompleteSession", "Complete Session", "Ctrl+Shift+C", "menuEntry",
         "Mark the running task as comolete."},
        {"actionCommandSkip", "URL Skip", "Shift+K", "menuEntry", "Skip this URL."},
        {"actionLockSession", "Lock Session", "Shift+F6", "menuPlanning",
         "Locks a predicted session"},
        {"actionClearTask", "Clear Task for Day", "Shift+W, Shift+T", "menuPlanning",
         "Clear all plans for this task for today."},
        {"actionLockTask", "Lock Task for Day", "Shift+W, T", "menuPlanning",
         "Lock all plans for this task for today."},
        {"actionFirstTask", "&First Task", "Space", "menuTas_k", "Go to the first task."},
        {"actionPreviousPlan", "Previous Plan", "Shift+L, P", "menuTas_k",
         "Go to the previous plan."},
        {"actionGoToSession", "Current &Session", "Shift+G, S", "menuTas_k",
         "Go to the running session."},
        {"actionExportQuery", "Query", "", "menuExport",
         "Export the selected query to a CSV file."},
        {"actionShowHTML", "Show HTML", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        QAction* a = action(*w, c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.text) << c.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(c.keys)) << c.name;
        // The tip may carry the reason it is unavailable after it.
        EXPECT_TRUE(a->toolTip().startsWith(QString::fromUtf8(c.tip))) << c.name;
        if (c.menu != nullptr) {
            auto* menu = w->findChild<QMenu*>(c.menu);
            ASSERT_NE(menu, nullptr) << c.menu;
            EXPECT_TRUE(menu->actions().contains(a)) << c.name << " in " << c.menu;
        }
    }
    for (const char* menu : {"menu_Calendar", "menuTas_k", "menuView", "menuPlanning"}) {
        auto* m = w->findChild<QMenu*>(menu);
        m->adjustSize();
        shoot(*m, (std::string("navigate_") + menu).c_str());
    }
    // The Planning menu: plan, the moves, the locks, the clears.
    QStringList planning;
    for (QAction* a : w->findChild<QMenu*>("menuPlanning")->actions()) {
        if (!a->isSeparator() || (!planning.isEmpty() && planning.last() != "-")) {
            planning << (a->isSeparator() ? QString("-") : a->objectName());
        }
    }
    EXPECT_EQ(planning.join(",").toStdString(),
              "actionPlanTime,-,actionMovePlanUp,actionMovePlanDown,-,actionLockSession,"
              "actionLockTask,actionLockTaskAll,actionLockDay,actionLockAll,-,actionClearTask,"
              "actionClearTaskAll,actionClearDay,actionClearAll");
    for (const char* name : {"actionStartSession", "actionStopSession"}) {
        EXPECT_TRUE(w->findChild<QMenu*>("menuEntry")->actions().contains(action(*w, name)))
            << name;
    }
    QStringList titles;
    for (QAction* top : w->menuBar()->actions()) {
        titles << top->text();
    }
    EXPECT_LT(titles.indexOf("&View"), titles.indexOf("&Calendar"))
        << titles.join(",").toStdString();
    EXPECT_LT(titles.indexOf("&Calendar"), titles.indexOf("Add"));
    EXPECT_LT(titles.indexOf("Planning"), titles.indexOf("&Go"));
    // The View menu lists the nine views, in the order of the tabs.
    QStringList views;
    for (QAction* a : w->findChild<QMenu*>("menuView")->actions()) {
        if (a->objectName().startsWith("actionView")) {
            views << a->objectName();
        }
    }
    EXPECT_EQ(views.join(",").toStdString(),
              "actionViewProject,actionViewSummary,actionViewPlanning,actionViewTree,"
              "actionViewDay,actionViewFocus,actionViewJournal,actionViewWeek,actionViewMonth");
}

// Each view action brings its page up; the project page, absent from a
// project for one user, leaves the page on show.
TEST_F(NavigateTest, ViewActionsShowTheirPages)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"actionViewSummary", "summaryTab"}, {"actionViewPlanning", "planningTab"},
        {"actionViewDay", "dayListTab"},     {"actionViewFocus", "focusTab"},
        {"actionViewJournal", "journalTab"}, {"actionViewWeek", "weekTab"},
        {"actionViewMonth", "monthTab"},     {"actionViewTree", "treeTab"},
    };
    for (const auto& c : cases) {
        action(*w, c.first)->trigger();
        EXPECT_EQ(page(*w).toStdString(), c.second) << c.first;
    }
    // The project page is there for a project of several users only.
    QTabWidget* tabs = w->get_main_tab();
    QWidget* project = nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->objectName() == "projectTab") {
            project = tabs->widget(i);
        }
    }
    action(*w, "actionViewProject")->trigger();
    EXPECT_EQ(page(*w).toStdString(), project != nullptr ? "projectTab" : "treeTab");
    if (project != nullptr) {
        tabs->removeTab(tabs->indexOf(project));
        action(*w, "actionViewTree")->trigger();
        action(*w, "actionViewProject")->trigger();
        EXPECT_EQ(page(*w).toStdString(), "treeTab") << "no page, no change";
    }
}

// Buttons follow the tab: the clipboard ones on the tree, the week moves
// on the week, Close Tab only on a page the window added.
TEST_F(NavigateTest, ButtonsBelongToTheirTabs)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* tab;
        const char* action;
        bool visible;
    };
    const Case cases[] = {
        {"treeTab", "actionCut", true},           {"weekTab", "actionCut", false},
        {"treeTab", "actionFirstTask", true},     {"focusTab", "actionNextTask", true},
        {"summaryTab", "actionFirstTask", false}, {"weekTab", "actionCalNextWeek", true},
        {"monthTab", "actionCalNextWeek", false}, {"dayListTab", "actionCalGoDate", false},
        {"journalTab", "actionCalGoDate", true},  {"dayListTab", "actionCalToday", true},
        {"dayListTab", "actionPlanMenu", true},   {"treeTab", "actionCloseTab", false},
        {"focusTab", "actionComplete", false},    {"treeTab", "actionComplete", true},
        {"treeTab", "actionEditEntry", false},    {"weekTab", "actionEditEntry", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(w->show_tab(c.tab)) << c.tab;
        EXPECT_EQ(w->action_visible(action(*w, c.action)), c.visible) << c.tab << " " << c.action;
    }
    // The buttons themselves follow.
    auto shown = [w](const char* name) {
        for (OmButtonQt* b : w->findChildren<OmButtonQt*>()) {
            if (b->get_action() != nullptr && b->get_action()->objectName() == name &&
                !b->isHidden()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(w->show_tab("dayListTab"));
    for (const char* name : {"actionCalToday", "actionCalNextDay", "actionCalPrevDay"}) {
        EXPECT_TRUE(action(*w, name)->isEnabled()) << name;
        EXPECT_TRUE(shown(name)) << name;
    }
    EXPECT_FALSE(shown("actionCalNextWeek"));
    // Without its image a button says what it does.
    for (OmButtonQt* b : w->findChildren<OmButtonQt*>()) {
        if (b->get_action() != nullptr && b->get_action()->objectName() == "actionCalToday") {
            EXPECT_TRUE(!b->icon().isNull() || b->text() == "Today") << b->text().toStdString();
        }
    }
    shoot(*w, "navigate_daylist_rows");
    action(*w, "actionTimesheet")->trigger();
    EXPECT_TRUE(w->action_visible(action(*w, "actionCloseTab")));
}

// First, next and previous task walk the user's tasks that have no tasks
// under them. Collapse keeps only the way to the selection open; Expand opens
// the selection and all below it.
TEST_F(NavigateTest, GoingFromTaskToTaskAndFoldingTheTree)
{
    RirizMainQt* w = open(tree_file());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    w->set_selected(OmIdList());
    action(*w, "actionFirstTask")->trigger();
    ASSERT_EQ(w->get_selected().size(), 1) << error_text();
    const int first = w->get_selected().first_id();
    action(*w, "actionNextTask")->trigger();
    const int second = w->get_selected().first_id();
    EXPECT_NE(second, first);
    for (const int id : {first, second}) {
        EXPECT_NE(id, entry(*w, "Alpha")->get_id()) << "a task with tasks under it is passed over";
    }
    action(*w, "actionPreviousTask")->trigger();
    ASSERT_EQ(w->get_selected().size(), 1);
    EXPECT_EQ(w->get_selected()[0].m_id, first);
    EXPECT_EQ(w->get_selected()[0].m_seq, 0);

    const int alpha = entry(*w, "Alpha")->get_id();
    ASSERT_EQ(entry(*w, "Alpha")->get_nchildren(), 1);
    const int gamma = entry(*w, "Alpha")->get_child_no(0)->get_id();
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    auto row = [&](int id) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if (tree->get_item_id(*it).m_id == id) {
                return *it;
            }
        }
        return nullptr;
    };
    w->show_tab("treeTab");
    w->set_selected(ids({alpha}));
    action(*w, "actionCollapseTree")->trigger();
    ASSERT_NE(row(alpha), nullptr);
    EXPECT_FALSE(row(alpha)->isExpanded());
    action(*w, "actionExpandTree")->trigger();
    EXPECT_TRUE(row(alpha)->isExpanded());
    ASSERT_NE(row(gamma), nullptr);
    w->set_selected(ids({gamma}));
    action(*w, "actionCollapseTree")->trigger();
    EXPECT_TRUE(row(alpha)->isExpanded()) << "the way to Gamma stays open";
}

// The calendar moves by day, week, month and year and comes back today.
TEST_F(NavigateTest, CalendarMoves)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    OmCalendarMgrQt& calendar = w->get_calendar_mgr();
    action(*w, "actionCalToday")->trigger();
    const OmDate today = calendar.get_day_range().m_start;
    action(*w, "actionCalNextDay")->trigger();
    EXPECT_EQ(calendar.get_day_range().m_start, today + OmDuration(1, 0, 0));
    action(*w, "actionCalPrevDay")->trigger();
    EXPECT_EQ(calendar.get_day_range().m_start, today);
    for (const char* name : {"actionCalNextWeek", "actionCalNextMonth", "actionCalNextYear"}) {
        action(*w, name)->trigger();
        EXPECT_TRUE(today < calendar.get_day_range().m_start) << name;
        action(*w, "actionCalToday")->trigger();
        EXPECT_EQ(calendar.get_day_range().m_start, today) << name;
    }
}

// Close Tab: the timesheet tab goes and its page stays for the next time;
// on a fixed page it only goes back; search results open one tab per
// search, titled with the text, and Close Tab removes them.
TEST_F(NavigateTest, CloseTabAndSearchResultTabs)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QTabWidget* tabs = w->get_main_tab();
    w->show_tab("summaryTab");
    w->show_tab("treeTab");
    const int fixed = tabs->count();

    action(*w, "actionTimesheet")->trigger();
    EXPECT_EQ(tabs->currentWidget(), static_cast<QWidget*>(w->get_timesheet()));
    action(*w, "actionCloseTab")->trigger();
    settle();
    EXPECT_EQ(tabs->count(), fixed);
    EXPECT_EQ(page(*w).toStdString(), "treeTab");
    ASSERT_NE(w->get_timesheet(), nullptr) << "the page stays with the window";
    action(*w, "actionTimesheet")->trigger();
    EXPECT_EQ(tabs->currentWidget(), static_cast<QWidget*>(w->get_timesheet()));
    action(*w, "actionCloseTab")->trigger();
    settle();

    OmSearchFieldQt* search = w->get_search_field();
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isVisible());
    action(*w, "actionFind")->trigger();
    EXPECT_TRUE(search->isVisible());
    search->tabCheckBox->setChecked(true);
    for (const char* text : {"Alp", "Bet"}) {
        search->searchField->setText(text);
        QTest::mouseClick(search->searchButton, Qt::LeftButton);
        auto* results = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
        ASSERT_NE(results, nullptr) << text << "\n" << error_text();
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), text);
        EXPECT_EQ(results->get_nids(), 1) << text;
    }
    EXPECT_EQ(tabs->count(), fixed + 2);
    EXPECT_TRUE(w->action_visible(action(*w, "actionCloseTab")));
    // A row chosen in the results becomes the selection.
    auto* results = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
    ASSERT_NE(results, nullptr);
    OmIdList beta = ids({entry(*w, "Beta")->get_id()});
    OmTableViewQt* table = results->get_table();
    ASSERT_GT(table->model()->rowCount(), 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    EXPECT_EQ(w->get_selected().first_id(), beta.first_id());
    shoot(*w, "navigate_search_tabs");

    action(*w, "actionCloseTab")->trigger();
    settle();
    EXPECT_EQ(tabs->count(), fixed + 1);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "Alp");
    action(*w, "actionCloseTab")->trigger();
    settle();
    EXPECT_EQ(tabs->count(), fixed);
    EXPECT_EQ(page(*w).toStdString(), "treeTab");

    // On a fixed page Close Tab goes back and closes nothing.
    w->show_tab("weekTab");
    w->show_tab("monthTab");
    action(*w, "actionCloseTab")->trigger();
    settle();
    EXPECT_EQ(tabs->count(), fixed);
}

// The running session shows on its button in the session row, light
// green and by name; the button goes to it. Without a session the Go
// action is unavailable and says why.
TEST_F(NavigateTest, TheCurrentSessionButton)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QAction* go = action(*w, "actionGoToSession");
    w->update_display();
    EXPECT_FALSE(go->isEnabled());
    EXPECT_NE(go->toolTip().indexOf(" - Unavailable: "), -1) << go->toolTip().toStdString();

    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    w->set_selected(ids({alpha}));
    action(*w, "actionStartSession")->trigger();
    ASSERT_NE(project(*w).get_current_session(), nullptr) << error_text();
    set_now(OmDate(2027, 0, 3, 9, 0, 5, 0, 0));
    auto* button = w->findChild<OmButtonQt*>("sessionButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_action(), go);
    EXPECT_NE(button->styleSheet().indexOf("lightgreen"), -1);
    ASSERT_TRUE(omtest::wait_until([&] { return button->text() == " [00:00:05] Alpha "; }))
        << button->text().toStdString();
    w->update_display();
    EXPECT_EQ(button->text().toStdString(), " [00:00:05] Alpha ") << "kept over the action's text";
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(go->isEnabled());
    shoot(*w, "navigate_session_button");

    // The details pane's own stop button only while the details fill the
    // window.
    QAction* stopDetails = action(*w, "actionStopSessionDetails");
    EXPECT_FALSE(w->action_visible(stopDetails));
    w->set_selected(ids({alpha}));
    EXPECT_EQ(w->handle_selection(true, false), OmErrC_ok);
    auto* splitter = w->findChild<QSplitter*>("mainSplitter");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({0, splitter->width()});
    EXPECT_TRUE(w->action_visible(stopDetails));
    shoot(*w, "navigate_details_only");
    EXPECT_EQ(w->handle_selection(true, false), OmErrC_ok);
    EXPECT_FALSE(w->action_visible(stopDetails));

    w->set_selected(ids({beta}));
    button->click();
    EXPECT_EQ(w->get_selected().first_id(), alpha);
}

// Stopping a session offers the task's progress quietly: a task whose
// progress is automatic, or that has children, is left without a word.
TEST_F(NavigateTest, StoppingASessionAsksNothingOfATaskItCannotAdjust)
{
    RirizMainQt* w = open(tree_file());
    ASSERT_NE(w, nullptr);
    RirizEntry* beta = entry(*w, "Beta");
    beta->edit_due().set_autoprogress(1);
    struct Case {
        const char* task; // Alpha has Gamma under it
    };
    for (const Case c : {Case{"Alpha"}, Case{"Beta"}}) {
        SCOPED_TRACE(c.task);
        om_messagebox_test_messages().clear();
        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        w->set_selected(ids({entry(*w, c.task)->get_id()}));
        action(*w, "actionStartSession")->trigger();
        ASSERT_NE(project(*w).get_current_session(), nullptr) << error_text();
        action(*w, "actionStopSession")->trigger();
        EXPECT_EQ(project(*w).get_current_session(), nullptr);
        EXPECT_TRUE(om_messagebox_test_messages().empty()) << om_messagebox_test_messages().front();
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged) << asked();
        EXPECT_EQ(w->get_selected().first_id(), entry(*w, c.task)->get_id());
    }
}

// A choice in a calendar comes with its day, which the actions get; the
// tree keeps it, a page without a date clears it. Complete on the focus
// page moves to the next task, and the feedback date is kept.
TEST_F(NavigateTest, SelectionDateAndCompleteOnTheFocusPage)
{
    RirizMainQt* w = open(tree_file());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    const OmDate day(2027, 0, 5, 0, 0, 0, 0, 0);
    w->selected_id_date(OmId(alpha, -1, -1), day);
    EXPECT_EQ(w->get_selected().first_id(), alpha);
    EXPECT_EQ(w->get_selected_date(), day);
    w->selected_ids(ids({beta}));
    EXPECT_TRUE(w->get_selected_date().is_blank());
    w->selected_id_date(OmId(-1, -1, -1), day);
    EXPECT_EQ(w->get_selected().size(), 0) << "a negative id selects nothing";

    omparam()->set_system_value("FeedbackDate", "");
    ASSERT_TRUE(w->show_tab("focusTab"));
    const int first = w->get_selected().first_id();
    ASSERT_GE(first, 0) << "the focus page opens on the first task";
    action(*w, "actionComplete")->trigger();
    EXPECT_TRUE(project(*w).get_entry_id(first)->is_complete()) << error_text();
    EXPECT_GE(w->get_selected().first_id(), 0);
    EXPECT_NE(w->get_selected().first_id(), first) << "the next task comes up";
    EXPECT_FALSE(omparam()->get_system_value("FeedbackDate").empty());
}

} // namespace
