// Several rows picked at once in the task tree and in the day list, with
// the user's own Ctrl+click and Shift+click: the window's selection holds
// them all, and the commands that take several entries act on each: Delete
// asks about "2 entries", Edit opens their editors in turn, Plan Time plans
// one after the other in its dialog.
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/entrytitled.h"
#include "AppDaziruRudiz/qt/main/commands/commandsfixture.h"
#include "AppDaziruRudiz/qt/main/navigate/plannedtasks.h"
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

// The fixture writes a project file to disk, opens it in a planner window and drives the lists
// with simulated mouse and key events, so the tests go through the window's own selection and
// shortcut handling. A test calls open_window first, then list_on_show to make the rows exist,
// then click_row to pick and key to run a command. Picks are read back with selected from the
// window, not from the list widget. Entries are found by title or id at each step, because a
// command may delete them in between.
class MultiSelectTest : public CommandsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the clock is set. The month counts from 0, so month 0, day
        // 5, hour 9 is 5 January 2027 at 09:00.
        CommandsFixture::SetUp();
        // A Tuesday morning: every task has its hour today.
        set_now(OmDate(2027, 0, 5, 9, 0, 0, 0, 0));
    }
    void TearDown() override
    {
        // The planning dialog's static state outlives the window of one test, so it is reset here;
        // otherwise it would carry over into the next test of the same process.
        PlanQt::reset_statics();
        CommandsFixture::TearDown();
    }

    // The sample, and in its task folder three tasks of an hour each for
    // its person, planned today.
    std::string tasks_file()
    {
        // Classes and application mode are set before the project object is made. The function
        // returns a value, so it can't use ASSERT macros: failures are recorded with EXPECT or
        // ADD_FAILURE and the path is returned all the same.
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Several.omp").toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        EXPECT_EQ(ProjectSample::fill(p), OmErrC_ok) << error_text();
        RirizEntry* folder = entry_titled(p, ProjectSample::C_TaskFolder);
        if (folder == nullptr) {
            ADD_FAILURE() << "no sample";
            return file;
        }
        // The sample must hold at least one resource, as the first one is used without a check.
        const int user = p.get_resource_by_index(0)->get_id();
        // The creation order matters: Beta has to lie between Alpha and Gamma for the Shift+click
        // test to take it in with the run.
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            add_hour_task(p, folder, title, user);
        }
        p.edit_settings().set_issetup(true);
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        // Unloaded after the save, so that the window opens the project from the file and not
        // beside a second loaded copy.
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    RirizMainQt* open_window()
    {
        RirizMainQt* w = open(tasks_file());
        if (w == nullptr) {
            return nullptr;
        }
        // Gamma is the task added last; its predicted time is the sign waited for before the views
        // are drawn.
        draw_planned(*w, "Gamma");
        // Key shortcuts reach a window only while it is active, so the tests wait for that before
        // they send any.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Looks the entry up afresh and gives null once it is gone, which the delete test relies on.
    static RirizEntry* task(RirizMainQt& w, const std::string& title)
    {
        return entry_titled(project(w), title);
    }

    // The list the user picks in, on its tab, with the rows of the tasks
    // shown: in the tree the task folder opened, as the user opens it (the
    // tree makes the rows under a row as it opens).
    static OmTreeWidgetQt* list_on_show(RirizMainQt& w, bool tree)
    {
        EXPECT_TRUE(w.show_tab(tree ? "treeTab" : "dayListTab"));
        QApplication::processEvents();
        // The two branches need one common pointer type, hence the casts; a child that isn't found
        // stays null through them.
        OmTreeWidgetQt* list =
            tree ? static_cast<OmTreeWidgetQt*>(w.findChild<RirizTreeQt*>("treeView"))
                 : static_cast<OmTreeWidgetQt*>(w.findChild<DayViewQt*>("dayList"));
        if (list == nullptr) {
            return nullptr;
        }
        const int alpha = task(w, "Alpha")->get_id();
        if (tree) {
            const int folder = task(w, ProjectSample::C_TaskFolder)->get_id();
            if (QTreeWidgetItem* row = row_of(*list, folder)) {
                row->setExpanded(true);
            }
        }
        // On a timeout this records a failure but still returns the list, and a later click_row
        // then reports the missing row with false.
        EXPECT_TRUE(omtest::wait_until([&] { return row_of(*list, alpha) != nullptr; }))
            << "no row of Alpha";
        return list;
    }

    // The iterator walks the rows from the top down, children after their parent, so an entry with
    // several rows yields its topmost one. Null means that no row has been made for the id yet.
    static QTreeWidgetItem* row_of(OmTreeWidgetQt& list, int id)
    {
        for (QTreeWidgetItemIterator it(&list); *it != nullptr; ++it) {
            if (list.get_item_id(*it).m_id == id) {
                return *it;
            }
        }
        return nullptr;
    }

    // A click on the first row of the entry, with the keys held.
    static bool click_row(OmTreeWidgetQt& list, int id, Qt::KeyboardModifiers keys)
    {
        for (QTreeWidgetItemIterator it(&list); *it != nullptr; ++it) {
            if (list.get_item_id(*it).m_id != id) {
                continue;
            }
            // The rectangle is in viewport coordinates and depends on the scroll position, so the
            // row is scrolled into view before it is measured.
            list.scrollToItem(*it);
            const QRect r = list.visualItemRect(*it);
            // A row that isn't laid out, such as one under a closed parent, has no valid rectangle
            // and can't be clicked.
            if (!r.isValid()) {
                return false;
            }
            // The click goes to the viewport, where item views receive the mouse, 30 pixels in
            // from the row's left edge: a row starting at x 40 is clicked at x 70.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, keys,
                              QPoint(r.left() + 30, r.center().y()));
            QApplication::processEvents();
            return true;
        }
        return false;
    }

    // The entries the window's selection holds, by title, in its order.
    static std::vector<std::string> selected(RirizMainQt& w)
    {
        std::vector<std::string> out;
        const OmIdList& ids = w.get_selected();
        for (int i = 0; i < ids.size(); ++i) {
            const RirizEntry* e = project(w).get_entry_id(ids[i].m_id);
            // An id without an entry still takes a place as "?", so the size of the result matches
            // the selection.
            out.push_back(e != nullptr ? e->get_summary() : "?");
        }
        return out;
    }

    static void key(RirizMainQt& w, const char* keys)
    {
        // Keys go to the widget with the focus, as a user's would, and to the window itself when
        // nothing has it.
        QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
        QTest::keySequence(at, QKeySequence(QString::fromUtf8(keys)));
    }
};

TEST_F(MultiSelectTest, CtrlAndShiftClicksPickSeveralRows)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    const int alpha = task(*w, "Alpha")->get_id();
    const int gamma = task(*w, "Gamma")->get_id();
    // Both lists run in the same window; the plain click on Alpha replaces whatever the round
    // before left selected.
    for (const bool tree : {true, false}) {
        SCOPED_TRACE(tree ? "task tree" : "day list");
        OmTreeWidgetQt* list = list_on_show(*w, tree);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(click_row(*list, alpha, Qt::NoModifier));
        ASSERT_TRUE(click_row(*list, gamma, Qt::ControlModifier));
        EXPECT_EQ(selected(*w), (std::vector<std::string>{"Alpha", "Gamma"}));
        // Ctrl+click on a picked row lets it go.
        ASSERT_TRUE(click_row(*list, gamma, Qt::ControlModifier));
        EXPECT_EQ(selected(*w), (std::vector<std::string>{"Alpha"}));
        // Shift+click takes the run of rows from the one clicked before.
        ASSERT_TRUE(click_row(*list, alpha, Qt::NoModifier));
        ASSERT_TRUE(click_row(*list, gamma, Qt::ShiftModifier));
        // Sorted because only the content of a run is tested here, not its order.
        std::vector<std::string> run = selected(*w);
        std::sort(run.begin(), run.end());
        EXPECT_EQ(run, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    }
}

TEST_F(MultiSelectTest, DeleteAsksForAllThePickedEntries)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    OmTreeWidgetQt* list = list_on_show(*w, true);
    ASSERT_TRUE(click_row(*list, task(*w, "Alpha")->get_id(), Qt::NoModifier));
    ASSERT_TRUE(click_row(*list, task(*w, "Gamma")->get_id(), Qt::ControlModifier));
    ASSERT_EQ(selected(*w).size(), 2u);
    struct Case {
        const char* answer;
        bool deleted;
    };
    // No comes first: it must leave entries and selection as they were, since the Yes round
    // deletes without picking again.
    for (const Case& c : {Case{OmMessageBox::C_No, false}, Case{OmMessageBox::C_Yes, true}}) {
        SCOPED_TRACE(c.answer);
        // Emptied in each round, or the first question would satisfy the second round's wait
        // before the new one is asked.
        om_messagebox_test_messages().clear();
        // The answer is queued before the key is sent, as the message box is modal and would
        // otherwise have none ready.
        script(OmWidgetMgrQt::E_ModalMessage, 0, c.answer);
        key(*w, "Del");
        ASSERT_TRUE(omtest::wait_until([] { return !om_messagebox_test_messages().empty(); }))
            << asked();
        EXPECT_EQ(om_messagebox_test_messages().back(),
                  "Are you sure you want to delete 2 entries?");
        // After No the condition holds at once; after Yes it waits until Alpha can't be found any
        // more.
        ASSERT_TRUE(omtest::wait_until([&] { return (task(*w, "Alpha") == nullptr) == c.deleted; }))
            << asked();
        EXPECT_EQ(task(*w, "Gamma") == nullptr, c.deleted);
        EXPECT_NE(task(*w, "Beta"), nullptr) << "only the picked entries go";
    }
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
}

TEST_F(MultiSelectTest, EditOpensTheEditorOfEachPickedEntryInTurn)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    for (const bool tree : {true, false}) {
        SCOPED_TRACE(tree ? "task tree" : "day list");
        OmTreeWidgetQt* list = list_on_show(*w, tree);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(click_row(*list, task(*w, "Alpha")->get_id(), Qt::NoModifier));
        ASSERT_TRUE(click_row(*list, task(*w, "Gamma")->get_id(), Qt::ControlModifier));
        ASSERT_EQ(selected(*w).size(), 2u);
        // Fresh for each list, so a size of 2 counts this round's editors alone.
        std::vector<std::string> edited;
        // One answer per editor, since each picked entry opens a dialog of its own.
        for (int i = 0; i < 2; ++i) {
            omtest::answer_dialog<RirizEntryQt>(OmErrC_ok, [&edited](RirizEntryQt& ed) {
                edited.push_back(ed.windowTitle().toStdString());
            });
        }
        key(*w, "Ctrl+E");
        ASSERT_TRUE(omtest::wait_until([&] { return edited.size() == 2; })) << asked();
        // The order is tested too: Alpha was picked first and has to open first. The window title
        // need only contain the entry's title.
        EXPECT_NE(edited[0].find("Alpha"), std::string::npos) << edited[0];
        EXPECT_NE(edited[1].find("Gamma"), std::string::npos) << edited[1];
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    }
}

TEST_F(MultiSelectTest, PlanTimePlansThePickedTasksOneAfterTheOther)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    OmTreeWidgetQt* list = list_on_show(*w, true);
    ASSERT_TRUE(click_row(*list, task(*w, "Beta")->get_id(), Qt::NoModifier));
    ASSERT_TRUE(click_row(*list, task(*w, "Gamma")->get_id(), Qt::ControlModifier));
    ASSERT_EQ(selected(*w).size(), 2u);
    std::vector<std::string> planned;
    // A single answer serves both tasks, because one dialog stays open and moves from Beta to
    // Gamma.
    omtest::answer_dialog<PlanQt>(OmErrC_ok, [&planned](PlanQt& plan) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&plan));
        // Ok takes the time the dialog offers and moves to the next task.
        for (int i = 0; i < 2 && !plan.is_closing(); ++i) {
            // The label is read before Ok is clicked, as the click already changes it to the next
            // task. The limit of 2 ends the loop even if the dialog doesn't close.
            planned.push_back(plan.planTaskLabel->text().toStdString());
            QTest::mouseClick(plan.buttonBox->get_ok(), Qt::LeftButton);
        }
    });
    key(*w, "F6");
    ASSERT_TRUE(omtest::wait_until([&] { return planned.size() == 2; })) << asked();
    EXPECT_EQ(planned, (std::vector<std::string>{"Beta", "Gamma"}));
    // This is the planned time that Ok stores, apart from the predicted time the tasks already had
    // when the window was drawn.
    EXPECT_GT(task(*w, "Beta")->get_plan().get_planned().size(), 0);
    EXPECT_GT(task(*w, "Gamma")->get_plan().get_planned().size(), 0);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
}

} // namespace
