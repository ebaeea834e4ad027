// The periodic update on the settable clock, its timers, the notifications
// it makes, the application states, undo and redo from the menu, recent
// files, the title and the schema checks.
#include "dbwindowfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omnotifyitem.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <iterator>

using namespace dbwindowtest;

namespace
{
// Flattens a notification list into its message texts in index order, so a test can check number,
// order and wording with a single comparison. An empty list gives an empty vector.
std::vector<std::string> messages(const OmNotifyList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.get_nnotifications(); ++i) {
        out.push_back(list.get_notification(i)->get_message());
    }
    return out;
}
} // namespace

// Each row sets up one combination of pause, user activity, UI pause and open edit, then asks for
// a pass. do_periodic_update() returns OmErrC_ok whether the pass runs or waits, so the
// calculation count and the due flag tell the two apart.
TEST_F(DbWindowFixture, PassRunsOrWaits)
{
    TestWindow& w = started(project());
    ASSERT_TRUE(w.is_db_loaded());
    change(w.get_db(), "an object to edit");
    // The database holds a single note at this point, so index 0 is the one just added. Its id is
    // kept because edit_object() and revert_object() take the id, not the index.
    const int edited = w.get_db().get_note_no(0)->get_id();
    // The start-up pass was at C_Start.
    const struct {
        const char* note;
        bool paused;
        bool working;
        bool ui_pause;
        bool edited;
        std::int64_t later; // seconds after the last pass
        bool runs;
    } cases[] = {
        {"idle, nothing in the way", false, false, false, false, 60, true},
        {"paused", true, false, false, false, 60, false},
        {"ui pause while working", false, true, true, false, 60, false},
        {"ui pause cleared when idle", false, false, true, false, 60, true},
        {"working without ui pause", false, true, false, false, 60, true},
        {"object edited, 599 s", false, false, false, true, 599, false},
        {"object edited, 601 s", false, false, false, true, 601, true},
    };
    for (const auto& c : cases) {
        // Each case starts just after a pass.
        w.pause_periodic_update(false);
        // The previous row may have left the timer running or the UI pause set. Either could hold
        // back the starting pass, and the row's seconds would then count from an older pass.
        w.interact_timer().stop();
        w.set_ui_pause(false);
        advance(1);
        ASSERT_EQ(w.do_periodic_update(), OmErrC_ok);
        // Taken after the starting pass, so that a later rise can only come from the pass under
        // test.
        const int calcs = w.m_calcs;
        w.pause_periodic_update(c.paused);
        // A running interaction timer is what counts as the user working. It is a Qt timer on real
        // time, so moving the settable clock by 60 s below does not run out its 15 s.
        if (c.working) {
            w.interact_timer().start(15000);
        }
        w.set_ui_pause(c.ui_pause);
        // An open edit holds a pass back only for a time: 599 s after the last pass it still
        // waits, at 601 s it runs although the object is still being edited.
        if (c.edited) {
            ASSERT_EQ(w.get_db().edit_object(edited, false, 1), OmErrC_ok) << last_error();
        }
        // The slot is called directly to make a pass due, as the test does not wait for the real
        // period to elapse.
        w.periodic_timer_expired();
        EXPECT_TRUE(w.is_update_due());
        advance(c.later);
        EXPECT_EQ(w.do_periodic_update(), OmErrC_ok) << c.note;
        EXPECT_EQ(w.m_calcs > calcs, c.runs) << c.note;
        EXPECT_EQ(w.is_update_due(), !c.runs) << c.note << ": a pass that waits stays due";
        // Left under edit, the object could hold back the starting pass of the next row, which
        // comes only a second later on the clock.
        if (c.edited) {
            ASSERT_EQ(w.get_db().revert_object(edited), OmErrC_ok);
        }
    }
}

// Takes one window through idle, working and idle again. The order matters: the change made while
// working must still be unsaved when the second idle pass starts, or there would be nothing for it
// to autosave.
TEST_F(DbWindowFixture, IdlePassIsDetailedAndAutosaves)
{
    const std::string file = project();
    TestWindow& w = started(file);
    // The window turning active while the load ran counts as interaction;
    // once that has passed, a pass is idle and starts the detail timer.
    w.interact_timer().stop();
    advance(60);
    ASSERT_EQ(w.do_periodic_update(), OmErrC_ok);
    EXPECT_TRUE(w.detail_timer().isActive());
    EXPECT_EQ(w.detail_timer().interval(), 300000);

    // Working: level 0 and no autosave.
    change(w.get_db(), "while working");
    w.interact_timer().start(15000);
    advance(60);
    ASSERT_EQ(w.do_periodic_update(), OmErrC_ok);
    EXPECT_TRUE(w.needs_save()) << "no autosave while the user works";

    // Idle again: the pass starts the autosave, which runs in steps in the
    // turns of the loop after it, and the file then holds the change.
    w.interact_timer().stop();
    advance(60);
    ASSERT_EQ(w.do_periodic_update(), OmErrC_ok);
    // The pass returns with the save still under way, so needs_save() may only be checked after
    // waiting in the event loop.
    EXPECT_TRUE(w.get_db().save_under_way());
    EXPECT_TRUE(omtest::wait_until([&] { return !w.needs_save(); })) << last_error();
    EXPECT_FALSE(w.get_db().save_under_way());
    std::ifstream saved(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The note's text is then looked for in the raw bytes of the file.
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("while working"), std::string::npos);

    // A detailed pass on request restarts the detail timer even while working.
    w.detail_timer().stop();
    w.interact_timer().start(15000);
    w.trigger_detail_calculate();
    ASSERT_EQ(w.do_periodic_update(), OmErrC_ok);
    EXPECT_TRUE(w.detail_timer().isActive());
}

TEST_F(DbWindowFixture, InputMarksTheUserAsWorking)
{
    TestWindow& w = started(project());
    w.interact_timer().stop();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // sendEvent() delivers the key press before it returns, so the timer can be checked without
    // running the event loop.
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_TRUE(w.interact_timer().isActive());
    EXPECT_EQ(w.interact_timer().interval(), 15000);
    // Running out marks a pass due and restarts the period.
    w.periodic_timer().stop();
    // Calls the expiry slot instead of waiting 15 s. The periodic timer was stopped just before,
    // so its being active below shows the restart.
    w.interact_timer_expired();
    EXPECT_TRUE(w.is_update_due());
    EXPECT_TRUE(w.periodic_timer().isActive());
}

// Calls the poll by hand and follows the due flag through a failing pass. A failure clears the
// flag as a success does, so later polls find nothing to do until the next period marks a pass
// due.
TEST_F(DbWindowFixture, PollRunsDuePassesAndSurvivesAFailedOne)
{
    TestWindow& w = started(project());
    const int calcs = w.m_calcs;
    // Nothing due: the poll only re-arms.
    w.frequent_timer_expired();
    EXPECT_EQ(w.m_calcs, calcs);
    EXPECT_TRUE(w.frequent_timer().isActive());

    // A pass that fails shows its error once and is not retried every second.
    w.m_failCalcs = true;
    w.periodic_timer_expired();
    advance(1);
    w.frequent_timer_expired();
    EXPECT_EQ(OmErrorQt::reports().size(), 1u) << reports_text();
    EXPECT_FALSE(w.is_update_due());
    EXPECT_TRUE(w.frequent_timer().isActive()) << "the poll goes on";
    // Two more polls with the fault still set: another attempt would add a second report, so a
    // count still at 1 shows none was made.
    w.frequent_timer_expired();
    w.frequent_timer_expired();
    EXPECT_EQ(OmErrorQt::reports().size(), 1u) << reports_text();

    // The fault passes: the next period's pass succeeds.
    w.m_failCalcs = false;
    w.periodic_timer_expired();
    w.frequent_timer_expired();
    EXPECT_FALSE(w.is_update_due());
    EXPECT_EQ(OmErrorQt::reports().size(), 1u);
    // The count must rise by at least two over the whole test: from 3, for example, to 5 or more.
    // One calculation alone would not satisfy this.
    EXPECT_GT(w.m_calcs, calcs + 1);
}

TEST_F(DbWindowFixture, AZeroPeriodStartsNoTimers)
{
    TestWindow& w = make_window();
    // The third argument is the period. With 0 neither the periodic timer nor the poll starts,
    // even though a detail interval of 300000 is still given.
    ASSERT_EQ(w.start(project(), false, 0, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(w.periodic_timer().isActive());
    EXPECT_FALSE(w.frequent_timer().isActive());
    const int calcs = w.m_calcs;
    w.do_update();
    EXPECT_EQ(w.m_calcs, calcs + 1) << "passes still run on demand";
}

TEST_F(DbWindowFixture, ApplicationStates)
{
    TestWindow& w = started(project());
    ASSERT_TRUE(w.get_db().get_autosave());

    change(w.get_db(), "before suspend");
    // Unlike the autosave of an idle pass, this save is finished when the call returns: the check
    // below follows without turning the event loop.
    w.app_state_changed(Qt::ApplicationSuspended);
    EXPECT_TRUE(w.is_periodic_paused());
    EXPECT_FALSE(w.needs_save()) << "a suspended program saves first";

    // Stopped so that only the change to active can account for the timer running below.
    w.interact_timer().stop();
    w.app_state_changed(Qt::ApplicationActive);
    EXPECT_FALSE(w.is_periodic_paused());
    EXPECT_TRUE(w.interact_timer().isActive());

    change(w.get_db(), "before hide");
    // Paused on purpose: going inactive has to save in spite of the pause, and to lift it as well.
    w.pause_periodic_update(true);
    w.app_state_changed(Qt::ApplicationInactive);
    EXPECT_FALSE(w.needs_save()) << "inactive autosaves";
    EXPECT_FALSE(w.is_periodic_paused());
}

TEST_F(DbWindowFixture, NotesBecomeNotifications)
{
    TestWindow& w = started(project());
    change(w.get_db(), "first line\nsecond line");
    change(w.get_db(), "another");
    advance(1);
    ASSERT_EQ(w.on_db_changed(), OmErrC_ok);
    // Only the first line of a note reaches its notification, so "first line\nsecond line" becomes
    // "Note: first line". The rows keep the order in which the notes were added.
    const std::vector<std::string> expected = {"Note: first line", "Note: another"};
    EXPECT_EQ(messages(w.get_notify()), expected);
    const OmNotifyItem* first = w.get_notify().get_notification(0);
    EXPECT_EQ(first->get_object_id(), OmId(-1001, 0, -1));
    EXPECT_EQ(first->get_scheme(), OmDBManager::C_NotifyNotes);
    EXPECT_EQ(w.m_generated, 2);
    ASSERT_EQ(w.get_notify().get_nschemes(), 2);
    EXPECT_EQ(w.get_notify().get_scheme_no(0)->get_name(), "Database error");
    EXPECT_EQ(w.get_notify().get_scheme_no(1)->get_name(), "Notes");
    // Qt reports a child widget as visible only once its window is shown, so this has to come
    // before the checks on the bar.
    w.show();
    EXPECT_TRUE(w.m_bar->isVisible());
    EXPECT_EQ(w.m_tree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
        << "one row high, the list has no scroll bar";
    grab(w, "dbwindow_notifications");
    QTest::mouseClick(w.m_bar->expandButton, Qt::LeftButton);
    EXPECT_TRUE(w.m_bar->is_expanded());
    grab(w, "dbwindow_notifications_expanded");
}

// Selection and activation treat the special ids differently. Selecting drops both problem ids and
// passes on ordinary ones, while activating passes on a failed database check like an ordinary id
// and sends a spec error to the schema instead.
TEST_F(DbWindowFixture, NotificationSelectionAndActivation)
{
    TestWindow& w = started(project());
    OmIdList picked;
    picked.add(OmId(OmDBManager::C_SpecParseError, -1, -1));
    picked.add(OmId(OmDBManager::C_DBCheckFailed, -1, -1));
    w.notify_selected(picked);
    EXPECT_EQ(w.m_selected.size(), 0) << "problem rows select nothing";
    picked.add(OmId(7, -1, -1));
    // The list now holds three ids, the two problem rows and 7. Just 7 comes through, so a mixed
    // selection is filtered rather than refused.
    w.notify_selected(picked);
    ASSERT_EQ(w.m_selected.size(), 1);
    EXPECT_EQ(w.m_selected[0], OmId(7, -1, -1));

    w.notify_triggered(OmId(12, -1, -1));
    w.notify_triggered(OmId(OmDBManager::C_DBCheckFailed, -1, -1));
    EXPECT_EQ(w.m_activated, (std::vector<int>{12, OmDBManager::C_DBCheckFailed}));
    // A spec error opens the schema; without changes there is no question.
    w.notify_triggered(OmId(OmDBManager::C_SpecParseError, -1, -1));
    EXPECT_EQ(w.m_schemaOpened, (std::vector<int>{-1}));
    // Opening the schema from a spec error leaves the spec check due again, where an ordinary
    // first pass has it cleared.
    EXPECT_TRUE(w.validate_specs_due());
}

// Either answer opens the schema; they differ in whether the change is saved first. Each row has
// its own file, so the save in the "Yes" row cannot affect the "No" row.
TEST_F(DbWindowFixture, SchemaOffersASaveFirst)
{
    const struct {
        const char* answer;
        bool saved;
    } cases[] = {{"Yes", true}, {"No", false}};
    for (const auto& c : cases) {
        TestWindow& w = started(project(std::string("schema-") + c.answer + ".gt"));
        change(w.get_db());
        // The answer must be scripted before start_speclist() asks. The call returns OmErrC_ok
        // before the schema need be open, hence the wait that follows.
        script_message(c.answer);
        EXPECT_EQ(w.start_speclist(), OmErrC_ok);
        EXPECT_TRUE(omtest::wait_until([&] { return !w.m_schemaOpened.empty(); }));
        EXPECT_EQ(w.needs_save(), !c.saved) << c.answer;
        EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Spec Edit");
    }
}

TEST_F(DbWindowFixture, SpecChecksRecordTheirOutcome)
{
    TestWindow& w = started(project());
    EXPECT_FALSE(w.validate_specs_due()) << "the first pass checked them";
    EXPECT_FALSE(w.spec_errors());
    EXPECT_EQ(w.validate_queries(), OmErrC_ok);
    EXPECT_FALSE(w.query_errors());
}

TEST_F(DbWindowFixture, UndoAndRedoAreConfirmed)
{
    TestWindow& w = started(project());
    change(w.get_db(), "undoable");
    ASSERT_EQ(w.get_db().get_nnotes(), 1);
    // Read while the undo is still on offer; it serves only to add detail to the failure text of
    // the last check.
    const std::string label = w.get_db().get_undo_operation();

    script_message("No");
    w.undo_selected();
    // "No" changes nothing that could be waited for. The test waits until the answer is taken and
    // then handles the remaining events, so that a wrongly started undo would show in the note
    // count.
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.get_db().get_nnotes(), 1) << "No leaves it";
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Undo");

    script_message(OmMessageBox::C_Yes);
    w.undo_selected();
    EXPECT_TRUE(omtest::wait_until([&] { return w.get_db().get_nnotes() == 0; }));

    script_message(OmMessageBox::C_Yes);
    w.redo_selected();
    EXPECT_TRUE(omtest::wait_until([&] { return w.get_db().get_nnotes() == 1; }));
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Redo");
    EXPECT_TRUE(OmErrorQt::reports().empty()) << reports_text() << label;
}

TEST_F(DbWindowFixture, RecentFilesMenu)
{
    const std::string a = project("a.gt");
    TestWindow& w = started(a);
    ASSERT_EQ(w.recent_menu(*w.m_recentMenu, &w, SLOT(do_update())), OmErrC_ok);
    // The action that stands for the menu in its parent is checked, since the menu itself is
    // visible only while popped up.
    EXPECT_FALSE(w.m_recentMenu->menuAction()->isVisible()) << "only the open file";

    const std::string b = project("b.gt");
    ASSERT_EQ(omapplication().add_recent(b, -1), OmErrC_ok);
    ASSERT_EQ(w.recent_menu(*w.m_recentMenu, &w, SLOT(do_update())), OmErrC_ok);
    EXPECT_TRUE(w.m_recentMenu->menuAction()->isVisible());
    const QList<QAction*> actions = w.m_recentMenu->actions();
    ASSERT_EQ(actions.size(), 2);
    // The file added last comes first, and the open file is listed too once there is another
    // beside it.
    EXPECT_EQ(actions[0]->text().toStdString(), b);
    EXPECT_EQ(actions[1]->text().toStdString(), a);
}

TEST_F(DbWindowFixture, TitleAndHelpEntries)
{
    TestWindow& w = make_window();
    EXPECT_EQ(w.window_title_text(), "GuiTest");
    const std::string data = omapplication().get_data_dir();
    // A folder whose name merely begins like the data folder's is not it.
    w.get_db().set_filename(data + "2/x.gt");
    EXPECT_EQ(w.window_title_text(), data + "2/x.gt");
    w.get_db().set_filename(data + "/x.gt");
    EXPECT_EQ(w.window_title_text(), "x.gt");
    w.get_db().set_filename("");

    const QList<QAction*> help = w.m_helpMenu->actions();
    ASSERT_EQ(help.size(), 4);
    EXPECT_TRUE(help[0]->isSeparator());
    EXPECT_EQ(help[1]->text().toStdString(), "User Manual");
    EXPECT_EQ(help[1]->shortcut().toString().toStdString(), "F1");
    EXPECT_EQ(help[1]->toolTip().toStdString(), "Open the user manual for GuiTest");
    EXPECT_EQ(help[2]->statusTip().toStdString(), "List new features in GuiTest");
    EXPECT_EQ(help[3]->text().toStdString(), "Feedback");
}
