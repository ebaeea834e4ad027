// The program as a user starts it: the application object runs its start-up
// and the first planner window opens on a project, the default one in the
// application data folder or the file given. The window is looked at by
// object name on the offscreen platform, used, and closed; screenshots go
// to OM_SCREENSHOT_DIR when that is set.
#include "AppRadaruDidizar/main/appproject.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "tests/AppRadaruDidizar/main/programfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MainWindowTest : public ProgramFixture
{
protected:
    MainWindowTest() : ProgramFixture("apptest") {}

    void TearDown() override
    {
        close_window();
        ProgramFixture::TearDown();
    }

    void close_window()
    {
        RirizMainQt* w = m_app != nullptr ? m_app->get_main_window() : nullptr;
        if (w != nullptr) {
            EXPECT_TRUE(w->close()) << asked();
            // The window deletes itself later, as the event loop would.
            EXPECT_TRUE(omtest::wait_until([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return m_app->get_main_window() == nullptr;
            })) << asked();
        }
    }

    // The restored size fits the offscreen screen (800 pixels): make room
    // for the details pane as on a desktop.
    static void widen(RirizMainQt& w)
    {
        w.resize(1431, 743);
        ASSERT_TRUE(omtest::wait_until([&] { return w.details_shown(); })) << w.width();
        // The tree takes the room the window gained.
        auto* tree = w.findChild<RirizTreeQt*>("treeView");
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(omtest::wait_until([&] { return tree->maximumWidth() > 800; }))
            << tree->maximumWidth();
    }

    static std::vector<std::string> menu_titles(QMainWindow& w)
    {
        std::vector<std::string> out;
        for (QAction* a : w.menuBar()->actions()) {
            out.push_back(a->text().remove('&').toStdString());
        }
        return out;
    }

    static QTreeWidgetItem* row(QTreeWidget& tree, const QString& title)
    {
        const auto found = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(MainWindowTest, FreshStartOpensTheDefaultProjectInTheWindow)
{
    start_app();
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    shoot(*w, "main_fresh");
    // The button rows show only the page's buttons from the first layout on,
    // so a new user's window opens at its own size, not wider.
    EXPECT_LE(w->width(), 1431);

    // The default project, created in the application data folder.
    const std::string file = w->get_database()->get_filename();
    EXPECT_EQ(file, OmDBManager::get_default_filename(AppProject::C_Application));
    EXPECT_TRUE(om_file_exists(file)) << file;
    EXPECT_EQ(file.rfind(omapplication().get_data_dir(), 0), 0u) << file;

    EXPECT_EQ(w->windowTitle().left(13), "RadaruDidizar");
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(w->objectName(), "ProjectMainQt");
    EXPECT_EQ(menu_titles(*w),
              (std::vector<std::string>{"File", "Edit", "View", "Calendar", "Add", "Entry",
                                        "Planning", "Go", "Script", "Query", "Tools", "Help"}));
    // File, Export offers the sister application's file; the buffers are
    // not for the desktop.
    for (const char* name : {"actionDaziruRudiz", "actionExportEntries", "actionImportRiriz"}) {
        auto* shown = w->findChild<QAction*>(name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_TRUE(shown->isVisible()) << name;
    }
    for (const char* name : {"actionDaziruRudizApp", "actionExportBuffer", "actionImportBuffer"}) {
        auto* hidden = w->findChild<QAction*>(name);
        ASSERT_NE(hidden, nullptr) << name;
        EXPECT_FALSE(hidden->isVisible()) << name;
    }

    // Icon-only tabs; a new, single-user project shows the tree.
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "treeTab");
    // The project page only for a project with several users.
    EXPECT_EQ(tabs->indexOf(w->findChild<QWidget*>("projectTab")) >= 0,
              w->get_ririz().get_settings().has_multi_user());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_TRUE(tabs->tabText(i).isEmpty()) << i;
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
    }
    EXPECT_TRUE(w->get_ririz().get_settings().get_issetup());
    // One file opened so far: no list of others to choose from.
    auto* recent = w->findChild<QMenu*>("menuRecentFiles");
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->menuAction()->isVisible());

    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> headers;
    for (int c = 0; c < tree->columnCount(); ++c) {
        headers.push_back(tree->headerItem()->text(c).toStdString());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Title", "Start", "End", "Completion", "Duration",
                                                 "Spent", "Remain", "Priority", "Due"}));

    // At its design size where the screen holds it, else fitted to the
    // screen; the details pane shows beside the views from 1000 pixels on.
    const QRect avail = QApplication::desktop()->availableGeometry(w);
    EXPECT_LE(w->frameGeometry().width(), avail.width());
    EXPECT_EQ(w->details_shown(), w->width() > RirizMainQt::C_DetailsMinWidth);

    // With nothing selected the entry commands say why they are off.
    auto* paste = w->findChild<QAction*>("actionPaste");
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_NE(paste->toolTip().indexOf(" - Unavailable: "), -1) << paste->toolTip().toStdString();
    auto* complete = w->findChild<QAction*>("actionComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->isEnabled());
    EXPECT_TRUE(complete->toolTip().startsWith("Complete the task - Unavailable: "))
        << complete->toolTip().toStdString();
}

TEST_F(MainWindowTest, ALinkGivenAsTheFileOpensTheDefaultProjectInstead)
{
    // The link is held as a command for the loaded project, never read as
    // a file name.
    start_app({"RadaruDidizar://Note/Hello"});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->get_database()->get_filename(),
              OmDBManager::get_default_filename(AppProject::C_Application));
}

TEST_F(MainWindowTest, FileArgumentOpensThatFileAndAnUnknownUserIsTheFirstResource)
{
    const std::string file = project_file();
    start_app({"--user", "zed", file});
    EXPECT_EQ(m_app->get_startup_user(), "zed");
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->get_database()->get_filename(), file);
    const Resource* first = w->get_ririz().get_resource_by_index(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RirizQtData::instance().get_user(), first->get_id());

    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(row(*tree, "Alpha"), nullptr);
    ASSERT_NE(row(*tree, "Beta"), nullptr);
    shoot(*w, "main_file");
}

TEST_F(MainWindowTest, AKnownUserIsTheOneTheWindowStartsWith)
{
    const std::string file = project_file();
    start_app({"--user", "bob", file});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    const Resource* bob = w->get_ririz().get_resource_by_name("bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(RirizQtData::instance().get_user(), bob->get_id());
}

TEST_F(MainWindowTest, SelectingEnablesEntryCommandsAndTheyReachTheProject)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    widen(*w);
    QTreeWidgetItem* alpha = row(*tree, "Alpha");
    ASSERT_NE(alpha, nullptr);
    tree->setCurrentItem(alpha);
    ASSERT_EQ(w->get_selected().size(), 1);

    auto* complete = w->findChild<QAction*>("actionComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->isEnabled());
    EXPECT_EQ(complete->toolTip(), "Complete the task");
    auto* details = w->findChild<EntryDetailsQt*>("detailsPane");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->get_entry(), w->get_selected().first().m_id);
    shoot(*w, "main_selected");

    // The menu command runs the domain action: one undo step on the project.
    const int entryId = w->get_selected().first().m_id;
    complete->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    const RirizEntry* entry = w->get_ririz().get_entry_id(entryId);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->is_complete());
    EXPECT_TRUE(w->get_ririz().can_undo());
}

TEST_F(MainWindowTest, TheViewMenuSwitchesTabsAndTheSelectionFollows)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(tree, nullptr);
    tree->setCurrentItem(row(*tree, "Beta"));
    const OmIdList selected = w->get_selected();
    ASSERT_EQ(selected.size(), 1);

    struct Case {
        const char* action;
        const char* tab;
    };
    for (const Case& c : {Case{"actionDayList", "dayListTab"}, Case{"actionTree", "treeTab"}}) {
        auto* action = w->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), c.tab);
        EXPECT_EQ(w->get_selected(), selected) << c.tab;
        EXPECT_EQ(get_omerror()->error_details(), nullptr) << error_text();
        shoot(*w, c.tab);
    }
    ASSERT_NE(row(*tree, "Beta"), nullptr);
    EXPECT_TRUE(row(*tree, "Beta")->isSelected());
}

// The program's end as a user brings it about: a pick in the tree, Ctrl+Q,
// then the application object goes as main() lets it go. The layout is kept,
// and every window and view is destroyed on the way; "scripts/check.sh
// --program" runs this under the sanitizers, which stop at any use of a
// half-destroyed widget.
TEST_F(MainWindowTest, QuitClosesTheWindowAndKeepsTheLayout)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    widen(*w);
    auto* quit = w->findChild<QAction*>("actionQuit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence("Ctrl+Q"));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* beta = row(*tree, "Beta");
    ASSERT_NE(beta, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(beta).center());
    EXPECT_TRUE(omtest::wait_until([&] { return beta->isSelected(); }));
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(omtest::wait_until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_app->get_main_window() == nullptr;
    })) << asked();
    EXPECT_EQ(omparam()->get_system_value("DetailsView"), "1");
    const QString split = QString::fromStdString(omparam()->get_system_value("SplitterPercentage"));
    bool ok = false;
    const double share = split.toDouble(&ok);
    EXPECT_TRUE(ok && share > 0.5 && share < 0.8) << split.toStdString();
    EXPECT_EQ(split.size() - split.indexOf('.') - 1, 6) << split.toStdString();
    m_app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QMainWindow*>(top), nullptr) << "a window outlived the program";
    }
}

TEST_F(MainWindowTest, ANarrowWindowHidesTheDetailsAndClosingKeepsTheLayout)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    widen(*w);
    w->resize(RirizMainQt::C_DetailsMinWidth - 1, 600);
    EXPECT_TRUE(omtest::wait_until([&] { return !w->details_shown(); }));
    shoot(*w, "main_narrow");
    // A window of exactly the width has room for both panes.
    w->resize(RirizMainQt::C_DetailsMinWidth, 600);
    EXPECT_TRUE(omtest::wait_until([&] { return w->details_shown(); })) << w->width();

    close_window();
    EXPECT_EQ(omparam()->get_system_value("DetailsView"), "1");
    EXPECT_FALSE(omparam()->get_system_value("SplitterPercentage").empty());
}

// Help, User Manual, clicked in the menu, opens the manual on its front page,
// which says what the program does; each link on it, clicked, shows a page
// that is included, and Back returns to the front page.
TEST_F(MainWindowTest, TheUserManualOpensOnItsFrontPageAndItsLinksLeadToPages)
{
    start_app();
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    auto* help = w->findChild<QMenu*>("menuHelp");
    auto* manual = w->findChild<QAction*>("actionUserManual");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(manual, nullptr);
    QMenuBar* bar = w->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(omtest::wait_until([&] { return help->isVisible(); }));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(manual).center());
    OmHelpViewerQt* viewer = nullptr;
    ASSERT_TRUE(omtest::wait_until([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* v = qobject_cast<OmHelpViewerQt*>(top); v != nullptr && v->isVisible()) {
                viewer = v;
            }
        }
        return viewer != nullptr;
    }));
    OmTextBrowserQt& page = *viewer->textBrowser;
    EXPECT_EQ(page.source().fileName().toStdString(),
              AppProject::C_Application + std::string(".html"));
    EXPECT_EQ(viewer->titleLabel->text().toStdString(), "RadaruDidizar User Manual: Welcome");
    EXPECT_TRUE(page.toPlainText().startsWith("RadaruDidizar\nRadaruDidizar is a project planner."))
        << page.toPlainText().toStdString();
    shoot(*viewer, "manual_front");

    // The links, where they stand on the page.
    struct Link {
        QString href;
        int at;
    };
    std::vector<Link> links;
    for (QTextBlock b = page.document()->begin(); b.isValid(); b = b.next()) {
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment part = f.fragment();
            if (part.charFormat().isAnchor()) {
                links.push_back(
                    {part.charFormat().anchorHref(), part.position() + part.length() / 2});
            }
        }
    }
    EXPECT_GE(links.size(), 8u);
    for (const Link& link : links) {
        SCOPED_TRACE(link.href.toStdString());
        QTextCursor cursor(page.document());
        cursor.setPosition(link.at);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, page.cursorRect(cursor).center());
        ASSERT_TRUE(omtest::wait_until([&] { return page.source().fileName() == link.href; }))
            << page.source().toString().toStdString();
        EXPECT_EQ(viewer->titleLabel->text().indexOf("Page not included"), -1)
            << viewer->titleLabel->text().toStdString();
        QTest::mouseClick(viewer->m_backButton, Qt::LeftButton);
        ASSERT_TRUE(omtest::wait_until([&] {
            return page.source().fileName().toStdString() ==
                   AppProject::C_Application + std::string(".html");
        }));
    }
    viewer->close();
}

} // namespace
