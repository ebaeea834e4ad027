// The entry commands of the planner window: every dialog opens through one
// place, an entry's commands run as their kind says,
// the running session is shown to the second, and Delete takes each entry
// once.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/entrycommand.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "LibDate/date/omduration.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace
{

class EntryCommandsTest : public CommandsFixture
{
protected:
    // Runs an action on the window's selection as the menus do.
    static int act(RirizMainQt& w, const std::string& name, const OmIdList& ids)
    {
        w.set_selected(ids);
        return w.dispatch(name);
    }
    static OmIdList ids(std::initializer_list<int> list)
    {
        OmIdList out;
        for (int id : list) {
            out.add(OmId(id, -1, -1));
        }
        return out;
    }
};

// Every dialog of the later screens goes through one place, and none of
// them is missing any more: Find and a quick note without a note open
// their dialogs, the timesheet its tab; nothing changes the project.
TEST_F(EntryCommandsTest, DialogsNotYetThereSaySo)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* dialog;
        std::function<int()> run;
        int dialogs;
    };
    const Case cases[] = {
        {"search bar", [&] { return act(*w, RirizActionMgr::C_ActFind, ids({})); }, 0},
        {"quick note window", [&] { return RirizDialogsQt::quick_note(*w, -1); }, 1},
        {"timesheet", [&] { return RirizDialogsQt::timesheet(*w); }, 0},
    };
    const int entries = project(*w).get_nentries();
    for (const Case& c : cases) {
        om_messagebox_test_messages().clear();
        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        for (int i = 0; i < c.dialogs; ++i) {
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        }
        EXPECT_EQ(c.run(), OmErrC_ok) << c.dialog << "\n" << asked();
        EXPECT_TRUE(om_messagebox_test_messages().empty()) << c.dialog;
        EXPECT_EQ(OmWidgetMgrQt::test_log().size() - logged, static_cast<std::size_t>(c.dialogs))
            << c.dialog << "\n"
            << asked();
    }
    EXPECT_EQ(w->get_main_tab()->currentWidget(), static_cast<QWidget*>(w->get_timesheet()));
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    EXPECT_EQ(project(*w).get_nentries(), entries);
    // Nothing typed in the timesheet: nothing holds up a close.
    EXPECT_EQ(RirizDialogsQt::check_timesheet(*w), OmErrC_ok);
}

// The commands whose dialogs exist open them; closing each without OK
// leaves the project's entries as they were.
TEST_F(EntryCommandsTest, EntryDialogsOpenFromTheirCommands)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    struct Case {
        const char* dialog;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"entry editor", [&] { return act(*w, RirizActionMgr::C_ActEdit, ids({alpha})); }},
        {"create entry dialog", [&] { return act(*w, RirizActionMgr::C_ActAddTask, ids({})); }},
        {"adjust completion dialog",
         [&] { return act(*w, RirizActionMgr::C_ActAdjComplete, ids({alpha})); }},
        {"plan time dialog", [&] { return act(*w, RirizActionMgr::C_ActPlan, ids({alpha})); }},
        {"postpone dialog", [&] { return RirizDialogsQt::postpone(*w, ids({alpha})); }},
        {"resources dialog", [&] { return RirizDialogsQt::resources(*w); }},
        {"calendars dialog", [&] { return RirizDialogsQt::calendars(*w); }},
    };
    const int entries = project(*w).get_nentries();
    for (const Case& c : cases) {
        om_messagebox_test_messages().clear();
        for (int i = 0; i < 4; ++i) {
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        }
        c.run();
        for (const std::string& m : om_messagebox_test_messages()) {
            EXPECT_EQ(m.find("is not available"), std::string::npos) << c.dialog << ": " << m;
        }
        // Dialogs that stay open without blocking are closed as the user would.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top);
                dialog != nullptr && dialog->isVisible()) {
                dialog->reject();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(project(*w).get_nentries(), entries) << c.dialog;
    }
}

TEST_F(EntryCommandsTest, EditQueuesEverySelectedEntryBeforeTheFirstEditor)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActEdit, ids({alpha, beta})), OmErrC_ok);
    // The first went to the editor; the second waits for it to close.
    ASSERT_EQ(w->get_pending_edit().size(), 1);
    EXPECT_EQ(w->get_pending_edit()[0].m_id, beta);
    EXPECT_EQ(w->do_edits(true), OmErrC_ok);
    EXPECT_EQ(w->get_pending_edit().size(), 0);
}

TEST_F(EntryCommandsTest, LinkMarksThenTheNextSelectionDepends)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    // Link twice: marked, then cancelled.
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActLink, ids({alpha})), OmErrC_ok);
    EXPECT_EQ(w->get_link_from(), alpha);
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActLink, ids({alpha})), OmErrC_ok);
    EXPECT_EQ(w->get_link_from(), -1);

    EXPECT_EQ(act(*w, RirizActionMgr::C_ActLink, ids({alpha})), OmErrC_ok);
    w->day_selected(ids({beta}));
    EXPECT_EQ(w->get_link_from(), -1);
    const std::vector<int>& depends = project(*w).get_entry_id(beta)->get_depend().get_depend_ids();
    EXPECT_NE(std::find(depends.begin(), depends.end(), alpha), depends.end()) << error_text();
}

// Each kind of command: what is opened and whether it counts as done.
TEST_F(EntryCommandsTest, CommandsRunAsTheirKindSays)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    RirizEntry* alpha = entry(*w, "Alpha");
    struct Case {
        const char* text;
        bool works; // the desktop opens links
        int answer; // a message box's answer, 0 for none expected
        bool opened;
        bool marked;
        const char* message;
    };
    const Case cases[] = {
        {"reminder: call Ann", true, 0, false, true, ""},
        {"macro:Weekly", true, 0, false, false, ""},
        {"https://example.org/a", true, 0, true, true, ""},
        {"mailto:ann@example.org", true, 0, true, true, ""},
        // No program for it: the command stays open, and the user is told.
        {"https://example.org/b", false, 1, true, false,
         "Could not open \"https://example.org/b\"."},
        // Not a web link: opened only when the user agrees.
        {"file:///etc/passwd", true, 2, false, false, ""},
        {"ftp://example.org/x", true, 1, true, true, ""},
        {"http://exa mple.org/%zz", true, 1, false, false,
         "The URL \"http://exa mple.org/%zz\" is not valid."},
        {"just/a/path", true, 1, false, false, "The URL \"just/a/path\" is not valid."},
    };
    for (const Case& c : cases) {
        alpha->edit_command().set_command(std::string("Step,") + c.text);
        alpha->edit_command().set_exec_command("");
        ASSERT_EQ(alpha->edit_command().update_commands(), OmErrC_ok);
        ASSERT_EQ(alpha->get_command().get_commands().size(), 1u) << c.text;
        const RirizCommand command = alpha->get_command().get_commands()[0];
        m_opened.clear();
        m_openWorks = c.works;
        om_messagebox_test_messages().clear();
        if (c.answer != 0) {
            script(OmWidgetMgrQt::E_ModalMessage, c.answer);
        }
        EXPECT_EQ(w->run_process(*alpha, command), OmErrC_ok) << c.text << "\n" << error_text();
        EXPECT_EQ(!m_opened.empty(), c.opened) << c.text;
        EXPECT_EQ(alpha->get_command().get_commands()[0].is_executed(), c.marked) << c.text;
        if (*c.message != '\0') {
            ASSERT_FALSE(om_messagebox_test_messages().empty()) << c.text;
            EXPECT_EQ(om_messagebox_test_messages().back(), c.message);
        }
    }
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
}

TEST_F(EntryCommandsTest, SessionTextCountsWholeSecondsAndHoursPastADay)
{
    struct Case {
        OmDuration span;
        const char* text;
    };
    const Case cases[] = {
        {OmDuration(0), " [00:00:00] Report "},
        {OmDuration(0, 3723, 500000), " [01:02:03] Report "},
        {OmDuration(1, 7200, 0), " [26:00:00] Report "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RirizMainQt::session_text(c.span, "Report"), c.text);
    }
}

// Start, tick and stop on the settable clock.
TEST_F(EntryCommandsTest, TheRunningSessionShowsOnItsButton)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1200, 700);
    const int alpha = entry(*w, "Alpha")->get_id();
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActStartSession, ids({alpha})), OmErrC_ok) << error_text();
    ASSERT_NE(project(*w).get_current_session(), nullptr);
    set_now(OmDate(2027, 0, 3, 10, 2, 3, 0, 0));
    auto button = [&] { return w->findChild<QPushButton*>("sessionButton"); };
    ASSERT_TRUE(omtest::wait_until([&] {
        return button() != nullptr && button()->text() == " [01:02:03] Alpha ";
    })) << (button() ? button()->text().toStdString() : "no button");
    EXPECT_TRUE(button()->isVisible());
    shoot(*w, "session_running");

    // Stop: the adjust dialog is not there yet, and the session ends.
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActStopSession, ids({})), OmErrC_ok) << error_text();
    EXPECT_EQ(project(*w).get_current_session(), nullptr);
    EXPECT_EQ(w->get_selected().first_id(), alpha) << "the stopped entry is selected";
    ASSERT_TRUE(omtest::wait_until([&] { return !button()->isVisible(); }));
}

} // namespace
