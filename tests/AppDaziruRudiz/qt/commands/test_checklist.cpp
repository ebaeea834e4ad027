// What a user does with the planner window once it is open, end to end:
// files in a second window, adding, selecting, a work session, completing,
// switching views, refreshing and recalculating, and the last window
// ending the program. Screenshots go to OM_SCREENSHOT_DIR.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/ririztreeqt.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

namespace
{

class ChecklistTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

TEST_F(ChecklistTest, AUserWorksThroughTheWindow)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QApplication::processEvents();
    shoot(*w, "checklist_open");

    // New: a second window on the new file; Close ends it.
    const std::string made = m_dir.filePath("Fresh.omp").toStdString();
    script(OmWidgetMgrQt::E_ModalFile, 0, made);
    script(OmWidgetMgrQt::E_ModalMessage, 2);
    // The new project greets its user.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok);
    EXPECT_EQ(action(*w, "actionNew")->shortcut(), QKeySequence(QKeySequence::New));
    action(*w, "actionNew")->trigger();
    ASSERT_TRUE(omtest::wait_until([] {
        return window_count() == 2 && window_no(1) != nullptr && window_no(1)->is_load_complete();
    })) << asked();
    RirizMainQt* second = window_no(1);
    second->findChild<QAction*>("actionClose")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(1); })) << asked();

    // Add Task: the create dialog, through its one door; Cancel makes nothing.
    const int entries = project(*w).get_nentries();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    action(*w, "actionAddTask")->trigger();
    EXPECT_EQ(project(*w).get_nentries(), entries) << asked();

    // Selecting a task enables its commands.
    const int alpha = entry(*w, "Alpha")->get_id();
    OmIdList selected;
    selected.add(OmId(alpha, -1, -1));
    w->set_selected(selected);
    for (const char* name :
         {"actionEdit", "actionComplete", "actionStartSession", "actionPlanTime", "actionDelete"}) {
        EXPECT_TRUE(action(*w, name)->isEnabled())
            << name << " " << action(*w, name)->toolTip().toStdString();
    }

    // A work session, shown to the second, then stopped.
    action(*w, "actionStartSession")->trigger();
    set_now(OmDate(2027, 0, 3, 9, 0, 1, 0, 0));
    auto* session = w->findChild<QPushButton*>("sessionButton");
    ASSERT_TRUE(omtest::wait_until([&] {
        session = w->findChild<QPushButton*>("sessionButton");
        return session != nullptr && session->text() == " [00:00:01] Alpha ";
    })) << (session ? session->text().toStdString() : "no button");
    shoot(*w, "checklist_session");
    // Stopping offers the progress of the task; the user leaves it as it is.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    action(*w, "actionStopSession")->trigger();
    EXPECT_EQ(project(*w).get_current_session(), nullptr);

    // Complete marks the task complete.
    w->set_selected(selected);
    action(*w, "actionComplete")->trigger();
    EXPECT_TRUE(entry(*w, "Alpha")->is_complete()) << asked();

    // Views, refresh and the full recalculation.
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    ASSERT_NE(tabs, nullptr);
    action(*w, "actionDayList")->trigger();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "dayListTab");
    shoot(*w, "checklist_daylist");
    action(*w, "actionTree")->trigger();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "treeTab");
    EXPECT_EQ(action(*w, "actionRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    action(*w, "actionRefresh")->trigger();
    EXPECT_EQ(action(*w, "actionRecalculate")->shortcut(), QKeySequence(Qt::Key_F7));
    action(*w, "actionRecalculate")->trigger();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
    shoot(*w, "checklist_done");

    // Closing the last window ends the program's windows.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    action(*w, "actionClose")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
}

} // namespace
