// The entry commands of the planner window: every dialog opens through one
// place, an entry's commands run as their kind says,
// the running session is shown to the second, and Delete takes each entry
// once.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/entrycommand.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omduration.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <sstream>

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
    w->selected_ids(ids({beta}));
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

namespace
{

// What the create action showed: the create dialog itself (its dump) when
// the user chooses a kind, or, for a kind already given, the entry editor
// on a new entry of that kind, with the create dialog's dump behind it.
std::string create_dump(RirizMainQt& w, OmDialogQt& shown)
{
    std::string text;
    auto* create = dynamic_cast<CreateEntryQt*>(&shown);
    if (auto* editor = dynamic_cast<RirizEntryQt*>(&shown)) {
        text = "editor of kind " + std::to_string(editor->get_entry().get_entrytype()) + "\n";
        const QList<CreateEntryQt*> all = w.findChildren<CreateEntryQt*>();
        create = all.isEmpty() ? nullptr : all.back();
    }
    if (create == nullptr) {
        return text + "no create dialog behind " + shown.metaObject()->className();
    }
    std::ostringstream os;
    create->dump(os, 0);
    return text + os.str();
}

// The screen halves of the create, paste, note, command and repeat actions:
// each reaches the screen it names, for the entry it is given, and the
// action manager records its undo step.
TEST_F(EntryCommandsTest, CreatePasteNoteCommandAndRepeatReachTheirScreens)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    using M = RirizActionMgr;
    bool stop = false;

    // Create: the create dialog, for the action's type and parent.
    const struct {
        const std::string* name;
        int on;
    } creates[] = {
        {&M::C_ActAddEntry, -1},   {&M::C_ActAddTask, -1},        {&M::C_ActAddAppointment, -1},
        {&M::C_ActAddJournal, -1}, {&M::C_ActAddPerson, -1},      {&M::C_ActAddAddress, -1},
        {&M::C_ActAddPlace, -1},   {&M::C_ActCreateChild, alpha},
    };
    const int entries = project(*w).get_nentries();
    for (const auto& c : creates) {
        SCOPED_TRACE(*c.name);
        std::string dumped;
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
               [w, &dumped](OmDialogQt& d) { dumped = create_dump(*w, d); });
        RirizActionParam param;
        EXPECT_EQ(w->run_action_on_gui(*c.name, param, OmId(c.on, -1, -1), true, stop), OmErrC_ok)
            << error_text();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
        // The kind letter only picks the bookmarked parents offered; with
        // none bookmarked the project is the one offered and is taken, so
        // the new entry's editor opens straight away.
        EXPECT_NE(dumped.find("CreateEntryQt"), std::string::npos) << dumped;
        EXPECT_EQ(dumped.rfind("editor of kind ", 0), 0u) << dumped;
        if (c.on >= 0) {
            EXPECT_NE(dumped.find("\n parent: " + std::to_string(c.on) + "\n"), std::string::npos)
                << dumped;
        }
    }
    EXPECT_EQ(project(*w).get_nentries(), entries) << "every dialog was cancelled";
    EXPECT_FALSE(stop);

    // Paste: a copy of Alpha under Beta, whose row is open, one undo step.
    OmIdList copied;
    copied.add(OmId(alpha, -1, -1));
    ASSERT_EQ(w->get_clipboard().copy_objects(copied), OmErrC_ok);
    QAction* paste = w->findChild<QAction*>("actionPaste");
    ASSERT_NE(paste, nullptr);
    RirizActionParam under;
    under.m_selectedId.add(OmId(beta, -1, -1));
    EXPECT_EQ(w->start_action(paste, true, &under), OmErrC_ok) << error_text();
    ASSERT_EQ(entry(*w, "Beta")->get_nchildren(), 1);
    EXPECT_EQ(entry(*w, "Beta")->get_child_no(0)->get_summary(), "Alpha");
    // One undo step: the clipboard's own "Paste objects" (the label the
    // action would add finds no open operation left).
    EXPECT_EQ(project(*w).get_undo_operation(), "Paste objects");
    ASSERT_EQ(project(*w).undo(), OmErrC_ok) << error_text();
    EXPECT_EQ(entry(*w, "Beta")->get_nchildren(), 0);
    ASSERT_EQ(project(*w).redo(), OmErrC_ok) << error_text();
    ASSERT_EQ(entry(*w, "Beta")->get_nchildren(), 1);
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    QTreeWidgetItem* betaRow = tree->get_item(OmId(beta, -1, -1));
    ASSERT_NE(betaRow, nullptr);
    EXPECT_TRUE(betaRow->isExpanded());

    // Note: with a text, the project gets the note and the quick-note
    // window opens on it; without one, the user is asked for a note.
    const int notes = project(*w).get_nnotes();
    std::string opened;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
           [&opened](OmDialogQt& d) { opened = d.objectName().toStdString(); });
    RirizActionParam noted;
    noted.m_noteText = "ring the plumber";
    noted.m_action = true;
    EXPECT_EQ(w->run_action_on_gui(M::C_ActNote, noted, OmId(-1, -1, -1), true, stop), OmErrC_ok)
        << error_text();
    ASSERT_EQ(project(*w).get_nnotes(), notes + 1);
    EXPECT_EQ(project(*w).get_note_no(notes)->get_text(), "ring the plumber");
    EXPECT_EQ(opened, "RirizJotQt") << asked();
    opened.clear();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
           [&opened](OmDialogQt& d) { opened = d.objectName().toStdString(); });
    RirizActionParam asking;
    asking.m_action = true;
    EXPECT_EQ(w->run_action_on_gui(M::C_ActNote, asking, OmId(-1, -1, -1), true, stop), OmErrC_ok);
    EXPECT_EQ(opened, "OmNoteEntryQt") << asked();
    EXPECT_EQ(project(*w).get_nnotes(), notes + 1);

    // Command Run: the command at the chosen position; one outside the
    // entry's commands runs nothing.
    RirizEntry* a = entry(*w, "Alpha");
    a->edit_command().set_command("One,https://example.org/one;Two,https://example.org/two");
    a->edit_command().set_exec_command("");
    ASSERT_EQ(a->edit_command().update_commands(), OmErrC_ok);
    ASSERT_EQ(a->get_command().get_commands().size(), 2u);
    QAction* run = w->findChild<QAction*>("actionCommandRun");
    ASSERT_NE(run, nullptr);
    for (const int at : {1, 2, -1}) {
        SCOPED_TRACE(at);
        m_opened.clear();
        RirizActionParam cmd;
        cmd.m_selectedId.add(OmId(alpha, -1, -1));
        cmd.m_selectedCmd.add(OmId(at, -1, -1));
        EXPECT_EQ(w->start_action(run, true, &cmd), OmErrC_ok) << error_text();
        EXPECT_EQ(m_opened, at == 1 ? std::vector<std::string>{"https://example.org/two"}
                                    : std::vector<std::string>{});
    }
    EXPECT_TRUE(entry(*w, "Alpha")->get_command().get_commands()[1].is_executed());
    EXPECT_FALSE(entry(*w, "Alpha")->get_command().get_commands()[0].is_executed());

    // Repeat Instance: the occurrence becomes an entry of its own, opened
    // in the editor.
    auto* meeting = new RirizEntry;
    meeting->set_entrytype('A');
    meeting->set_summary("Standup");
    meeting->edit_etime().set_orig_date(
        OmDateSlot(OmDate(2027, 0, 3, 9, 0, 0, 0, 0), OmDate(2027, 0, 3, 10, 0, 0, 0, 0)));
    meeting->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    meeting->edit_repeat().set_interval(7);
    meeting->edit_repeat().set_at_times({OmDuration(9 * 3600)});
    // Under an entry: a repeat without a parent entry has no instances.
    ASSERT_EQ(project(*w).add_object(meeting, entry(*w, "Beta"), ZaZorad::C_EntryTag, "", -1,
                                     std::string(), -1),
              OmErrC_ok)
        << error_text();
    ASSERT_EQ(project(*w).save(true, false, false), OmErrC_ok);
    std::string edited;
    int editedId = -1;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        const RirizEntry& e = dynamic_cast<RirizEntryQt&>(d).get_entry();
        edited = e.get_summary();
        editedId = e.get_id();
    });
    QAction* instance = w->findChild<QAction*>("actionRepeatToInstance");
    ASSERT_NE(instance, nullptr);
    RirizActionParam second;
    second.m_selectedId.add(OmId(meeting->get_id(), -1, -1));
    second.m_date = OmDate(2027, 0, 10, 9, 0, 0, 0, 0);
    EXPECT_EQ(w->start_action(instance, true, &second), OmErrC_ok) << error_text();
    EXPECT_TRUE(omtest::wait_until([&] { return editedId >= 0; })) << asked();
    EXPECT_EQ(edited, "Standup");
    EXPECT_NE(editedId, meeting->get_id());
    const RirizEntry* made = project(*w).get_entry_id(editedId);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_etime().get_orig_date().m_start, OmDate(2027, 0, 10, 9, 0, 0, 0, 0));
    EXPECT_EQ(project(*w).get_undo_operation(), "Convert Repeat to Instance");
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace

namespace
{

// Create under an entry (the pages' and the quick-note window's request):
// nothing for an id that names no entry; otherwise the create dialog for a
// child of it, its tree row opened. The create dialog's quick-note choice
// asks for a note and leaves the editor queue alone; any other end takes
// the change in.
TEST_F(EntryCommandsTest, CreateUnderAnEntryAndTheCreateDialogsEnds)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);

    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    w->create_child_id(OmId(alpha + 1000, -1, -1));
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged) << asked();

    std::string dumped;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
           [w, &dumped](OmDialogQt& d) { dumped = create_dump(*w, d); });
    ASSERT_LT(tree->get_system_expanded().index_of(OmId(alpha, -1, -1)), 0);
    int notices = 0;
    QObject::connect(w, &RirizMainQt::entry_added, [&notices] { ++notices; });
    w->create_child_id(OmId(alpha, -1, -1));
    EXPECT_NE(dumped.find("\n parent: " + std::to_string(alpha) + "\n"), std::string::npos)
        << dumped;
    EXPECT_GE(tree->get_system_expanded().index_of(OmId(alpha, -1, -1)), 0);
    // Its end, cancelled, is taken in by the window.
    EXPECT_TRUE(omtest::wait_until([&] { return notices == 1; })) << asked();

    // The quick-note choice of the create dialog, as the dialog ends with it.
    std::string opened;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okNext);
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
           [&opened](OmDialogQt& d) { opened = d.objectName().toStdString(); });
    RirizDialogsQt::create_entry(*w, 'T', alpha);
    EXPECT_TRUE(omtest::wait_until([&] { return !opened.empty(); })) << asked();
    EXPECT_EQ(opened, "OmNoteEntryQt");
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1) << "a note instead of an entry";

    // Cancelled, it tells the window all the same.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    RirizDialogsQt::create_entry(*w, 'T', alpha);
    EXPECT_TRUE(omtest::wait_until([&] { return notices == 2; })) << asked();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace
