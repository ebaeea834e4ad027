// The planner window's menus in their order, the window's own rules for
// the Details command and the Complete and Link buttons, the session row
// of a window with no session, and the views' ways into the entry editor.
#include "commandsfixture.h"
#include "common/omuserevents.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace
{

class WindowFormTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // A menu's entries: actions by name, submenus by their menu's name,
    // "-" for a separator.
    static std::vector<std::string> entries(const QMenu& menu)
    {
        std::vector<std::string> out;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator()) {
                out.push_back("-");
            } else if (a->menu() != nullptr) {
                out.push_back(a->menu()->objectName().toStdString());
            } else {
                out.push_back(a->objectName().toStdString());
            }
        }
        return out;
    }
    // The button of the action in the main row, or in a row embedded in it.
    static OmButtonQt* main_button(RirizMainQt& w, const char* name)
    {
        for (OmButtonQt* b : w.get_button_box()->findChildren<OmButtonQt*>()) {
            if (b->get_action() != nullptr && b->get_action()->objectName() == name) {
                return b;
            }
        }
        return nullptr;
    }
    static OmIdList ids(std::initializer_list<int> list)
    {
        OmIdList out;
        for (int id : list) {
            out.add(OmId(id, -1, -1));
        }
        return out;
    }
    // The entry each editor opened on, answered with Cancel.
    void record_editors(int count)
    {
        for (int i = 0; i < count; ++i) {
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [this](OmDialogQt& d) {
                if (auto* editor = dynamic_cast<RirizEntryQt*>(&d)) {
                    m_edited.push_back(editor->get_entry().get_summary());
                }
            });
        }
    }
    std::vector<std::string> m_edited;
};

TEST_F(WindowFormTest, MenusListTheirEntriesInTheFormsOrder)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* menu;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"menuFile",
         {"actionNew", "actionOpen", "menuRecentFiles", "actionClose", "-", "actionSave",
          "actionSaveAs", "-", "menuExport", "menuImport", "-", "actionQuit"}},
        {"menuExport",
         {"actionExportQuery", "actionExportTreeView", "-", "actionExportEntries",
          "actionExportBuffer", "-", "actionDaziruRudiz", "actionDaziruRudizApp"}},
        {"menuImport", {"actionImportTasks", "-", "actionImportRiriz", "actionImportBuffer"}},
        {"menuEdit",
         {"actionCreateEntry", "actionEdit", "actionEditEntry", "actionDelete", "-", "actionCut",
          "actionCopy", "actionPaste", "actionPasteAs", "-", "actionUndo", "actionRedo", "-",
          "actionFind", "actionAppMenu"}},
        {"menuView",
         {"-",
          "actionViewProject",
          "actionViewSummary",
          "actionViewPlanning",
          "actionViewTree",
          "actionViewDay",
          "actionViewFocus",
          "actionViewJournal",
          "actionViewWeek",
          "actionViewMonth",
          "actionDetails",
          "-",
          "menuSortTreeBy",
          "menuSortDayBy",
          "menuSortSummaryBy",
          "-",
          "actionRefresh",
          "actionRecalculate",
          "actionCloseTab",
          "-",
          "actionCollapseTree",
          "actionExpandTree"}},
        {"menuSortTreeBy",
         {"actionApplication", "actionAlphabetical", "actionChronological", "actionDue",
          "actionPriority"}},
        {"menuSortDayBy", {"actionSortDayTime", "actionSortDayType"}},
        {"menuSortSummaryBy",
         {"actionSummaryDue", "actionSummaryApplication", "actionSummaryPriority"}},
        {"menuEntry",
         {"actionCreateChild",
          "actionCreateSibling",
          "-",
          "actionPostpone",
          "actionPostponeDay",
          "actionAdjustComplete",
          "actionComplete",
          "actionCompact",
          "actionLink",
          "actionRepeatToInstance",
          "actionBaselineHours",
          "actionBaselineHoursDate",
          "-",
          "actionStartSession",
          "actionStopSession",
          "actionCompleteSession",
          "-",
          "actionCommandRun",
          "actionCommandRunAll",
          "actionCommandSkip",
          "actionCommandClear"}},
    };
    for (const Case& c : cases) {
        auto* menu = w->findChild<QMenu*>(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(entries(*menu), c.entries) << c.menu;
    }
    // The application entry is hidden, the day view's text mode in no menu.
    QAction* app = action(*w, "actionAppMenu");
    EXPECT_EQ(app->text(), "Application");
    EXPECT_FALSE(app->isVisible());
    QAction* dayMode = action(*w, "actionDay_View_Mode");
    EXPECT_EQ(dayMode->text(), "Day View Text");
    EXPECT_TRUE(dayMode->associatedWidgets().isEmpty() ||
                dayMode->associatedWidgets() == QList<QWidget*>{w});
    EXPECT_FALSE(action(*w, "actionDetails")->isCheckable());
}

// Details only while something is selected and the pane is away; beside
// the pane the main row leaves Complete and Link to the pane's own rows,
// and Link shows there only while a link waits for its second entry.
TEST_F(WindowFormTest, DetailsCompleteAndLinkFollowTheWindowsRules)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    ASSERT_EQ(w->handle_selection(true, false), OmErrC_ok);
    ASSERT_TRUE(omtest::wait_until([&] { return w->details_visible(); })) << w->width();
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    QAction* details = action(*w, "actionDetails");
    QAction* complete = action(*w, "actionComplete");
    QAction* link = action(*w, "actionLink");
    OmButtonQt* completeButton = main_button(*w, "actionComplete");
    OmButtonQt* linkButton = main_button(*w, "actionLink");
    ASSERT_NE(completeButton, nullptr);
    ASSERT_NE(linkButton, nullptr);

    w->set_selected(OmIdList());
    EXPECT_FALSE(details->isEnabled());
    w->set_selected(ids({alpha}));
    EXPECT_FALSE(details->isEnabled()) << "the pane shows already";
    EXPECT_TRUE(complete->isEnabled());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(completeButton->isHidden());
    EXPECT_TRUE(linkButton->isHidden());

    // The pane closed: Details comes back, and Complete shows in the row.
    w->details_toggled(false);
    ASSERT_FALSE(w->details_visible());
    EXPECT_TRUE(details->isEnabled());
    EXPECT_FALSE(completeButton->isHidden());
    EXPECT_TRUE(linkButton->isHidden()) << "no link waits";
    shoot(*w, "form_details_closed");

    // A link started waits for its second entry; its button shows until
    // the link is made.
    link->trigger();
    ASSERT_EQ(w->get_link_from(), alpha);
    EXPECT_FALSE(linkButton->isHidden());
    shoot(*w, "form_link_pending");
    w->selected_id(OmId(beta, -1, -1));
    EXPECT_EQ(w->get_link_from(), -1);
    EXPECT_TRUE(linkButton->isHidden());

    // Details shows the pane again, and is then off.
    details->trigger();
    EXPECT_TRUE(w->details_visible());
    EXPECT_FALSE(details->isEnabled());
    EXPECT_TRUE(completeButton->isHidden());
}

// A new user's window has no session: the session row shows nothing
// until one starts, and nothing again once it stops.
TEST_F(WindowFormTest, TheSessionRowShowsOnlyWithASession)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QApplication::processEvents();
    const auto shown = [&](const char* name) {
        for (OmButtonQt* b : w->findChildren<OmButtonQt*>()) {
            if (b->get_action() != nullptr && b->get_action()->objectName() == name &&
                b->isVisible()) {
                return true;
            }
        }
        return false;
    };
    // The buttons ask the action's owner for the rule, also before a file
    // has loaded, when the actions are all on.
    for (const char* name : {"actionStopSession", "actionGoToSession"}) {
        EXPECT_EQ(action(*w, name)->parent(), w) << name;
    }
    for (bool selected : {false, true}) {
        w->set_selected(selected ? ids({entry(*w, "Alpha")->get_id()}) : OmIdList());
        QApplication::processEvents();
        EXPECT_FALSE(shown("actionStopSession")) << selected;
        EXPECT_FALSE(shown("actionGoToSession")) << selected;
    }
    shoot(*w, "form_no_session");
    action(*w, "actionStartSession")->trigger();
    ASSERT_NE(project(*w).get_current_session(), nullptr) << error_text();
    QApplication::processEvents();
    EXPECT_TRUE(shown("actionStopSession"));
    EXPECT_TRUE(shown("actionGoToSession"));
    ASSERT_EQ(project(*w).stop_session(), OmErrC_ok);
    w->update_display();
    QApplication::processEvents();
    EXPECT_FALSE(shown("actionStopSession"));
    EXPECT_FALSE(shown("actionGoToSession"));
}

// Activating a tree row edits its whole entry; an edit asked by a page
// selects the entry first; the day view's triggered items are edited one
// after another.
TEST_F(WindowFormTest, ViewsOpenTheEditorOnTheirEntries)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();

    record_editors(1);
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    QApplication::processEvents();
    QTreeWidgetItem* row = nullptr;
    for (QTreeWidgetItem* r : tree->get_all_items()) {
        if (row == nullptr && tree->get_item_id(r).m_id == beta) {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    omtest::double_click(tree, tree->visualItemRect(row).center());
    EXPECT_EQ(m_edited, (std::vector<std::string>{"Beta"})) << asked();

    m_edited.clear();
    record_editors(1);
    auto* summary = w->findChild<SummaryPageQt*>();
    ASSERT_NE(summary, nullptr);
    Q_EMIT summary->edit(alpha);
    EXPECT_EQ(m_edited, (std::vector<std::string>{"Alpha"})) << asked();
    EXPECT_EQ(w->get_selected().first_id(), alpha);

    // The first of the day view's items comes first, on its own part.
    m_edited.clear();
    record_editors(1);
    w->edit_id_seq(ids({beta, alpha}));
    QApplication::processEvents();
    EXPECT_EQ(m_edited, (std::vector<std::string>{"Beta"})) << asked();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace

namespace
{

// Opened on a screen smaller than its design size of 1431 x 743 (the test
// screen is smaller still), the window fits the screen's available area,
// and the plan's done/pending button, the utility menu button and the
// details pane's Close show inside it.
TEST_F(WindowFormTest, TheWindowFitsASmallScreen)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect avail = QApplication::desktop()->availableGeometry(w);
    ASSERT_LT(avail.width(), 1431) << "a screen that holds the design size";
    EXPECT_LE(w->frameGeometry().width(), avail.width());
    EXPECT_LE(w->frameGeometry().height(), avail.height());
    QApplication::processEvents();
    QWidget* calc = w->get_calc_button();
    std::vector<QWidget*> shown = {w->findChild<QWidget*>("appButton"), calc};
    // The details pane shows only beside a window of 1000 pixels or more.
    if (w->details_shown()) {
        QWidget* closeDetails = nullptr;
        for (QPushButton* b :
             w->findChild<QWidget*>("detailsPane")->parentWidget()->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == "Close") {
                closeDetails = b;
            }
        }
        shown.push_back(closeDetails);
    }
    for (QWidget* one : shown) {
        ASSERT_NE(one, nullptr);
        const QRect at(one->mapTo(w, QPoint(0, 0)), one->size());
        EXPECT_TRUE(w->rect().contains(at))
            << one->objectName().toStdString() << " at " << at.x() << "," << at.y() << " of "
            << w->width() << " x " << w->height();
    }
    shoot(*w, "planner_small_screen");
}

} // namespace
