// The file commands of the planner window as a user gives them: New and
// the recent files open a second window, Open asks with its own title,
// Save and Save As write the file, Close and Quit end cleanly, and a close
// that cannot go on keeps the window and the changes.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

namespace
{

class FileCommandsTest : public CommandsFixture
{
};

TEST_F(FileCommandsTest, NewOpensTheFileInASecondWindow)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::string made = m_dir.filePath("Second.omp").toStdString();
    script(OmWidgetMgrQt::E_ModalFile, 0, made);
    // The load wizard asks what to do about the missing file: create it.
    script(OmWidgetMgrQt::E_ModalMessage, 2);
    w->findChild<QAction*>("actionNew")->trigger();
    ASSERT_TRUE(omtest::wait_until([] {
        return window_count() == 2 && window_no(1) != nullptr && window_no(1)->is_load_complete();
    })) << asked();
    EXPECT_NE(OmWidgetMgrQt::test_log().front().find("New Project File Name"), std::string::npos)
        << asked();
    EXPECT_EQ(window_no(1)->edit_database()->get_filename(), made);
    // The first window keeps its own file.
    EXPECT_EQ(QFileInfo(QString::fromStdString(w->edit_database()->get_filename())).fileName(),
              "Plan.omp");
}

TEST_F(FileCommandsTest, OpenAsksWithTheProjectTitle)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::string other = project_file("Other.omp");
    script(OmWidgetMgrQt::E_ModalFile, 0, other);
    w->findChild<QAction*>("actionOpen")->trigger();
    ASSERT_TRUE(omtest::wait_until([] {
        return window_count() == 2 && window_no(1) != nullptr && window_no(1)->is_load_complete();
    })) << asked();
    EXPECT_EQ(OmWidgetMgrQt::test_log().front(), "2:Open Project") << asked();
    EXPECT_EQ(window_no(1)->edit_database()->get_filename(), other);
}

TEST_F(FileCommandsTest, RecentFileOpensAWindowOfItsOwnAndAnEmptyOneNothing)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::string other = project_file("Other.omp");
    QMenu menu;
    QAction* blank = menu.addAction(QString());
    QAction* file = menu.addAction(QString::fromStdString(other));
    QObject::connect(blank, SIGNAL(triggered()), w, SLOT(recent_selected()));
    QObject::connect(file, SIGNAL(triggered()), w, SLOT(recent_selected()));
    blank->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window_count(), 1);
    file->trigger();
    ASSERT_TRUE(omtest::wait_until([] {
        return window_count() == 2 && window_no(1) != nullptr && window_no(1)->is_load_complete();
    })) << asked();
    EXPECT_EQ(window_no(1)->edit_database()->get_filename(), other);
    EXPECT_NE(w->edit_database()->get_filename(), other);
}

TEST_F(FileCommandsTest, SaveAndSaveAsWriteTheFile)
{
    const std::string file = project_file();
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(project(*w).add_note("Remember"), OmErrC_ok);
    EXPECT_TRUE(w->needs_save());
    w->findChild<QAction*>("actionSave")->trigger();
    EXPECT_FALSE(w->needs_save()) << asked();

    const std::string copy = m_dir.filePath("Copy.omp").toStdString();
    script(OmWidgetMgrQt::E_ModalFile, 0, copy);
    w->findChild<QAction*>("actionSaveAs")->trigger();
    ASSERT_TRUE(omtest::wait_until([&] { return QFileInfo::exists(QString::fromStdString(copy)); }))
        << asked();
    EXPECT_EQ(w->edit_database()->get_filename(), copy);
}

TEST_F(FileCommandsTest, CloseClosesTheWindowAndKeepsTheLayout)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->findChild<QAction*>("actionClose")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
    // Six decimals, as the setting is read back.
    EXPECT_TRUE(
        QRegularExpression("^0\\.\\d{6}$")
            .match(QString::fromStdString(omparam()->get_system_value("SplitterPercentage")))
            .hasMatch())
        << omparam()->get_system_value("SplitterPercentage");
    const std::string details = omparam()->get_system_value("DetailsView");
    EXPECT_TRUE(details == "1" || details == "0") << details;
}

// The timesheet's Cancel keeps the window open with its session running; a
// check that fails is shown, and the unload still runs, so nothing is lost.
TEST_F(FileCommandsTest, CloseStopsOnlyWhenTheUserCancels)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ASSERT_EQ(p.start_session(entry(*w, "Alpha")->get_id(), p.get_resource_by_index(0)->get_id()),
              OmErrC_ok)
        << error_text();
    ASSERT_NE(p.get_current_session(), nullptr);

    w->set_outstanding_check([](RirizMainQt&) { return static_cast<int>(OmErrC_okCancel); });
    EXPECT_FALSE(w->close());
    QApplication::processEvents();
    EXPECT_EQ(window_count(), 1);
    EXPECT_NE(p.get_current_session(), nullptr) << "the session runs on";
    w->findChild<QAction*>("actionQuit")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window_count(), 1) << "Quit cancelled too";
    EXPECT_NE(p.get_current_session(), nullptr);

    // A failing check: shown, and the unload runs all the same. The
    // changes are saved when the unload asks.
    const std::string file = w->edit_database()->get_filename();
    w->set_outstanding_check([](RirizMainQt&) {
        return omwarning(OmErrC_InvalidValue, OMLOC, "The timesheet could not be read.");
    });
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    w->close();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file + ".lck")));
}

TEST_F(FileCommandsTest, QuitStopsTheSessionBeforeTheUnload)
{
    const std::string file = project_file();
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    const int alpha = entry(*w, "Alpha")->get_id();
    ASSERT_EQ(p.start_session(alpha, p.get_resource_by_index(0)->get_id()), OmErrC_ok);
    set_now(OmDate(2027, 0, 3, 10, 0, 0, 0, 0));
    // The unload asks to save: yes.
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    w->findChild<QAction*>("actionQuit")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();

    // The stopped session is in the saved file.
    Zizev again;
    ASSERT_EQ(again.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
    EXPECT_EQ(again.get_current_session(), nullptr);
    const RirizEntry* a = again.get_entry_id(alpha);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->get_spent().get_session().size(), 1);
    again.unload();
}

} // namespace
