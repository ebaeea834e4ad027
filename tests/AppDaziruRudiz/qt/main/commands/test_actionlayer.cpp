// How the planner window starts its named actions: a form action's trigger
// runs the action registered for it, on the window's selection or on the
// values a caller prepared; and the queue of entry editors that Edit fills
// opens them one at a time, as each one closes.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "LibCore/error/omerrdetails.h"
#include "LibGui/base/omactionparam.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QAction>
#include <QTabWidget>

#include <vector>

namespace
{

class ActionLayerTest : public CommandsFixture
{
protected:
    // The window on the fixture's project with a third task, Gamma.
    RirizMainQt* open_three()
    {
        RirizMainQt* w = open(project_file());
        if (w == nullptr) {
            return nullptr;
        }
        auto* e = new RirizEntry;
        e->set_entrytype('T');
        e->set_summary("Gamma");
        EXPECT_EQ(
            project(*w).add_object(e, &project(*w), ZaZorad::C_EntryTag, "", -1, std::string(), -1),
            OmErrC_ok)
            << error_text();
        return w;
    }
    static int id_of(RirizMainQt& w, const char* title)
    {
        const RirizEntry* e = entry(w, title);
        return e != nullptr ? e->get_id() : -1;
    }
    static const OmErrDetails* last_error() { return get_omerror()->error_details(); }
};

// Edit on several entries: one editor at a time, in selection order, each
// entry once; OK on one opens the next, Cancel ends the queue. Every end
// tells the window that the project changed.
TEST_F(ActionLayerTest, EditorsOpenOneAfterAnotherUntilOneIsCancelled)
{
    RirizMainQt* w = open_three();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        std::vector<const char*> selected;
        std::vector<int> answers; // the editors' ends, in order
        std::vector<const char*> opened;
        int notices;
    };
    const Case cases[] = {
        {"all confirmed",
         {"Alpha", "Beta", "Gamma"},
         {OmErrC_ok, OmErrC_ok, OmErrC_ok},
         {"Alpha", "Beta", "Gamma"},
         3},
        {"selection order kept", {"Gamma", "Alpha"}, {OmErrC_ok, OmErrC_ok}, {"Gamma", "Alpha"}, 2},
        {"second cancelled",
         {"Alpha", "Beta", "Gamma"},
         {OmErrC_ok, OmErrC_okCancel},
         {"Alpha", "Beta"},
         2},
        {"first cancelled", {"Beta", "Gamma"}, {OmErrC_okCancel}, {"Beta"}, 1},
        {"duplicates once",
         {"Beta", "Alpha", "Beta", "Alpha"},
         {OmErrC_ok, OmErrC_ok},
         {"Beta", "Alpha"},
         2},
    };
    QAction* edit = w->findChild<QAction*>("actionEdit");
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> opened;
        int notices = 0;
        const auto connection =
            QObject::connect(w, &RirizMainQt::entry_added, [&notices] { ++notices; });
        for (const int answer : c.answers) {
            script(OmWidgetMgrQt::E_ModalDialog, answer, "", [&opened](OmDialogQt& d) {
                opened.push_back(dynamic_cast<RirizEntryQt&>(d).get_entry().get_summary());
                // The second editor of a queue, as the user meets it.
                const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
                if (opened.size() == 2 && !dir.isEmpty()) {
                    d.grab().save(QString::fromLocal8Bit(dir) + "/edit_queue_second.png");
                }
            });
        }
        OmIdList ids;
        for (const char* title : c.selected) {
            ids.add(OmId(id_of(*w, title), -1, -1));
        }
        w->set_selected(ids);
        edit->trigger();
        EXPECT_TRUE(omtest::wait_until([&] { return notices == c.notices; })) << asked();
        // Nothing more comes once the queue has ended.
        omtest::wait_until([] { return false; }, 100);
        QObject::disconnect(connection);
        std::vector<std::string> expected(c.opened.begin(), c.opened.end());
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(w->get_pending_edit().size(), 0);
    }
}

// The form's actions are registered under their action names; the two
// Stop Session actions share one, and actions that start the same way
// from a trigger do so through the window's action_called.
TEST_F(ActionLayerTest, FormActionsCarryTheirActionNames)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    using M = RirizActionMgr;
    const struct {
        const char* action;
        const std::string& name;
    } rows[] = {
        {"actionCut", M::C_ActCut},
        {"actionCopy", M::C_ActCopy},
        {"actionPaste", M::C_ActPaste},
        {"actionPasteAs", M::C_ActPasteAs},
        {"actionDelete", M::C_ActDelete},
        {"actionEdit", M::C_ActEdit},
        {"actionEditEntry", M::C_ActEditEntry},
        {"actionUndo", M::C_ActUndo},
        {"actionRedo", M::C_ActRedo},
        {"actionFind", M::C_ActFind},
        {"actionAddNote", M::C_ActNote},
        {"actionShowHTML", M::C_ActShowHTML},
        {"actionComplete", M::C_ActComplete},
        {"actionCompact", M::C_ActCompact},
        {"actionLink", M::C_ActLink},
        {"actionPostpone", M::C_ActPostpone},
        {"actionPostponeDay", M::C_ActPostponeDay},
        {"actionAdjustComplete", M::C_ActAdjComplete},
        {"actionRepeatToInstance", M::C_ActRepeatInstance},
        {"actionBaselineHours", M::C_ActBaselineHours},
        {"actionBaselineHoursDate", M::C_ActBaselineDate},
        {"actionCreateEntry", M::C_ActAddEntry},
        {"actionAddTask", M::C_ActAddTask},
        {"actionAddAppointment", M::C_ActAddAppointment},
        {"actionAddJournal", M::C_ActAddJournal},
        {"actionAddPerson", M::C_ActAddPerson},
        {"actionAddAddress", M::C_ActAddAddress},
        {"actionAddPlace", M::C_ActAddPlace},
        {"actionCreateChild", M::C_ActCreateChild},
        {"actionCreateSibling", M::C_ActCreateSibling},
        {"actionStartSession", M::C_ActStartSession},
        {"actionStopSession", M::C_ActStopSession},
        {"actionStopSessionDetails", M::C_ActStopSession},
        {"actionCompleteSession", M::C_ActCompSession},
        {"actionPlanTime", M::C_ActPlan},
        {"actionMovePlanUp", M::C_ActMovePlanUp},
        {"actionMovePlanDown", M::C_ActMovePlanDown},
        {"actionLockSession", M::C_ActLockSession},
        {"actionLockTask", M::C_ActLockTaskDay},
        {"actionLockTaskAll", M::C_ActLockTaskAll},
        {"actionLockDay", M::C_ActLockDay},
        {"actionLockAll", M::C_ActLockAll},
        {"actionClearTask", M::C_ActUnlockTaskDay},
        {"actionClearTaskAll", M::C_ActUnlockTaskAll},
        {"actionClearDay", M::C_ActUnlockDay},
        {"actionClearAll", M::C_ActUnlockAll},
        {"actionCommandRun", M::C_ActCommandRun},
        {"actionCommandRunAll", M::C_ActCommandRunAll},
        {"actionCommandSkip", M::C_ActCommandSkip},
        {"actionCommandClear", M::C_ActCommandClear},
        {"actionCalNextDay", M::C_ActCalNextDay},
        {"actionCalPrevDay", M::C_ActCalLastDay},
        {"actionCalNextWeek", M::C_ActCalNextWeek},
        {"actionCalPrevWeek", M::C_ActCalLastWeek},
        {"actionCalNextMonth", M::C_ActCalNextMonth},
        {"actionCalPrevMonth", M::C_ActCalLastMonth},
        {"actionCalNextYear", M::C_ActCalNextYear},
        {"actionCalPrevYear", M::C_ActCalLastYear},
        {"actionCalGoDate", M::C_ActCalGoDate},
        {"actionCalToday", M::C_ActCalToday},
        {"actionGoToSession", M::C_ActGoSession},
        {"actionFirstTask", M::C_ActGoFirstTask},
        {"actionNextTask", M::C_ActGoNextTask},
        {"actionPreviousTask", M::C_ActGoLastTask},
        {"actionFirstPlan", M::C_ActGoFirstPlan},
        {"actionNextPlan", M::C_ActGoNextPlan},
        {"actionPreviousPlan", M::C_ActGoLastPlan},
        {"actionCloseTab", M::C_ActCloseTab},
        {"actionCollapseTree", M::C_ActCollapse},
        {"actionExpandTree", M::C_ActExpand},
        {"actionViewTree", M::C_ActTreeView},
        {"actionViewDay", M::C_ActDayView},
        {"actionViewJournal", M::C_ActJournalView},
        {"actionViewWeek", M::C_ActWeekView},
        {"actionViewMonth", M::C_ActMonthView},
        {"actionViewSummary", M::C_ActSummaryView},
        {"actionViewPlanning", M::C_ActPlanningView},
        {"actionViewProject", M::C_ActProjectView},
        {"actionViewFocus", M::C_ActFocusView},
        {"actionExportQuery", M::C_ActExportQuery},
        {"actionExportTreeView", M::C_ActExportTree},
        {"actionImportTasks", M::C_ActImportTasks},
    };
    for (const auto& row : rows) {
        auto* action = w->findChild<QAction*>(row.action);
        ASSERT_NE(action, nullptr) << row.action;
        EXPECT_EQ(w->action_name(action), row.name) << row.action;
    }
    // A trigger reaches the screen half through the registration: the
    // journal view shows its own tab, the day view the day list.
    for (const auto& view : {std::make_pair("actionViewWeek", "weekTab"),
                             std::make_pair("actionViewDay", "dayListTab"),
                             std::make_pair("actionViewJournal", "journalTab")}) {
        w->findChild<QAction*>(view.first)->trigger();
        EXPECT_EQ(w->get_main_tab()->currentWidget()->objectName(), view.second) << view.first;
        EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    }
}

// start_action runs on the window's values unless the caller gives its
// own, which then stand for every field; an action without a name runs
// nothing; a parameter of the wrong kind is refused with the cast error.
TEST_F(ActionLayerTest, StartActionTakesTheCallersValuesOrTheWindows)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = id_of(*w, "Alpha");
    const int beta = id_of(*w, "Beta");
    OmIdList windowSelection;
    windowSelection.add(OmId(alpha, -1, -1));
    w->set_selected(windowSelection);
    QAction* complete = w->findChild<QAction*>("actionComplete");
    ASSERT_NE(complete, nullptr);

    // The caller's selection, not the window's.
    RirizActionParam given;
    given.m_selectedId.add(OmId(beta, -1, -1));
    EXPECT_EQ(w->start_action(complete, true, &given), OmErrC_ok) << error_text();
    EXPECT_TRUE(entry(*w, "Beta")->is_complete());
    EXPECT_FALSE(entry(*w, "Alpha")->is_complete());
    EXPECT_EQ(project(*w).get_undo_operation(), "Complete Task");
    // Without one, the window's.
    EXPECT_EQ(w->start_action(complete, true), OmErrC_ok) << error_text();
    EXPECT_TRUE(entry(*w, "Alpha")->is_complete());

    // No registration: nothing runs, and that is no error.
    QAction loose("Loose", w);
    const int entries = project(*w).get_nentries();
    const std::string undo = project(*w).get_undo_operation();
    EXPECT_EQ(w->action_name(&loose), "");
    EXPECT_EQ(w->start_action(&loose, true), OmErrC_ok);
    EXPECT_EQ(project(*w).get_nentries(), entries);
    EXPECT_EQ(project(*w).get_undo_operation(), undo);

    // The screen half: a name it does not handle changes nothing; the
    // wrong kind of parameter is refused.
    bool stop = false;
    RirizActionParam param;
    w->fill_parameters(param);
    EXPECT_EQ(
        w->run_action_on_gui(RirizActionMgr::C_ActComplete, param, OmId(beta, -1, -1), true, stop),
        OmErrC_ok);
    EXPECT_EQ(w->run_action_on_gui("NoSuchAction", param, OmId(beta, -1, -1), true, stop),
              OmErrC_ok);
    EXPECT_FALSE(stop);
    get_omerror()->clear_all();
    const OmActionParam plain;
    EXPECT_TRUE(isomwarn(
        w->run_action_on_gui(RirizActionMgr::C_ActTreeView, plain, OmId(-1, -1, -1), true, stop)));
    ASSERT_NE(last_error(), nullptr);
    EXPECT_EQ(last_error()->get_code(), OmErrC_DynamicCast);
    EXPECT_EQ(last_error()->get_details(OmErrAsp_System), "Could not cast to RirizActionParam");
    get_omerror()->clear_all();

    // fill_parameters: the selection, but never the date.
    RirizActionParam filled;
    filled.m_date = OmDate(2030, 1, 1, 0, 0, 0, 0, 0);
    w->fill_parameters(filled);
    EXPECT_EQ(filled.m_selectedId, windowSelection);
    EXPECT_EQ(filled.m_date, OmDate(2030, 1, 1, 0, 0, 0, 0, 0));

    // The commands chosen in the details on show: the focus page's own
    // on its tab, the pane's elsewhere.
    EntryDetailsQt* pane = w->findChild<EntryDetailsQt*>("detailsPane");
    ASSERT_NE(pane, nullptr);
    const struct {
        const char* tab;
        EntryDetailsQt* details;
    } shown[] = {{"focusTab", w->get_focus_widget()}, {"treeTab", pane}};
    for (const auto& s : shown) {
        ASSERT_TRUE(w->show_tab(s.tab));
        pane->get_selected_cmds().clear();
        w->get_focus_widget()->get_selected_cmds().clear();
        s.details->get_selected_cmds().add(OmId(1, -1, -1));
        RirizActionParam cmds;
        w->fill_parameters(cmds);
        ASSERT_EQ(cmds.m_selectedCmd.size(), 1) << s.tab;
        EXPECT_EQ(cmds.m_selectedCmd[0].m_id, 1) << s.tab;
    }
}

// After an action the menus follow the state it left, as a fresh pass of
// the enabling gives it: Paste redraws the window itself and leaves an
// undo step, and Undo is enabled at its end; the Next Task
// key moves the selection with one fill of the page, and the enabling is
// the new selection's.
TEST_F(ActionLayerTest, EnablingFollowsEachActionAndANavigationKeyFillsOnce)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    const auto find = [w](const char* name) { return w->findChild<QAction*>(name); };
    const auto enabling = [w] {
        std::vector<std::pair<std::string, std::pair<bool, QString>>> states;
        for (QAction* a : w->findChildren<QAction*>()) {
            if (!w->action_name(a).empty()) {
                states.push_back({a->objectName().toStdString(), {a->isEnabled(), a->toolTip()}});
            }
        }
        return states;
    };
    const auto fresh = [&] {
        w->update_actions();
        return enabling();
    };
    QAction* undo = find("actionUndo");
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    // From a task that has a next one in the tree's order.
    int to = -1;
    for (const char* title : {"Alpha", "Beta"}) {
        OmDate due;
        const int from = id_of(*w, title);
        const RirizEntry* e = entry(*w, title);
        RirizQtData::instance().set_user(e->get_props().get_resource_calc());
        to = w->get_display().get_next_task(from, e->get_props().get_resource_calc(), due, false);
        if (to >= 0) {
            OmIdList ids;
            ids.add(OmId(from, -1, -1));
            w->set_selected(ids);
            break;
        }
    }
    ASSERT_GE(to, 0);
    const long redraws = w->get_redraws();
    find("actionNextTask")->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_selected().first_id(), to);
    EXPECT_EQ(w->get_redraws(), redraws + 1);
    auto keyed = enabling();
    EXPECT_EQ(keyed, fresh());
    w->set_selected(OmIdList());
    w->set_selected([&] {
        OmIdList ids;
        ids.add(OmId(id_of(*w, "Alpha"), -1, -1));
        return ids;
    }());
    ASSERT_FALSE(project(*w).can_undo());
    EXPECT_FALSE(undo->isEnabled());

    find("actionCut")->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    w->set_selected([&] {
        OmIdList ids;
        ids.add(OmId(id_of(*w, "Beta"), -1, -1));
        return ids;
    }());
    ASSERT_FALSE(project(*w).can_undo());
    find("actionPaste")->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    ASSERT_TRUE(project(*w).can_undo());
    EXPECT_TRUE(undo->isEnabled());
    auto shown = enabling();
    EXPECT_EQ(shown, fresh());

    EXPECT_TRUE(undo->isEnabled());
}

} // namespace

namespace
{

// The clipboard, delete and create commands as the menus and keys run
// them: Cut and Copy only from the tree, Delete after its question, Paste
// and the create commands on the first selected entry alone.
TEST_F(ActionLayerTest, OwnSlotsCheckAskAndSelectBeforeTheirActions)
{
    RirizMainQt* w = open_three();
    ASSERT_NE(w, nullptr);
    const auto find = [w](const char* name) { return w->findChild<QAction*>(name); };
    const auto ids = [&](std::initializer_list<const char*> titles) {
        OmIdList out;
        for (const char* t : titles) {
            out.add(OmId(id_of(*w, t), -1, -1));
        }
        return out;
    };
    const auto last_message = [] {
        const auto& shown = om_messagebox_test_messages();
        return shown.empty() ? std::string() : shown.back();
    };
    const auto gone = [&](const char* title) {
        const RirizEntry* e = entry(*w, title);
        return e == nullptr || e->get_obj_state() == OmDBObject::E_StateDeleted;
    };

    // Away from the tree: a word to the user, the clipboard untouched.
    ASSERT_TRUE(w->show_tab("summaryTab"));
    w->set_selected(ids({"Alpha"}));
    const struct {
        void (RirizMainQt::*slot)();
        const char* title;
        const char* text;
    } clips[] = {{&RirizMainQt::cut_selected, "Cut Value",
                  "Cutting entries can only be done from the tree view."},
                 {&RirizMainQt::copy_selected, "Copy Value",
                  "Copying entries can only be done from the tree view."}};
    for (const auto& c : clips) {
        SCOPED_TRACE(c.title);
        script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Ok);
        (w->*c.slot)();
        EXPECT_EQ(last_message(), c.text);
        EXPECT_FALSE(w->get_clipboard().objects_cut());
        EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    }

    // Delete asks first, with the entry's name or the count; No keeps all.
    ASSERT_TRUE(w->show_tab("treeTab"));
    const struct {
        std::vector<const char*> selected;
        const char* question;
    } asks[] = {{{"Alpha"}, "Are you sure you want to delete \"Alpha\"?"},
                {{"Alpha", "Beta"}, "Are you sure you want to delete 2 entries?"}};
    for (const auto& a : asks) {
        SCOPED_TRACE(a.question);
        OmIdList sel;
        for (const char* t : a.selected) {
            sel.add(OmId(id_of(*w, t), -1, -1));
        }
        w->set_selected(sel);
        script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_No);
        find("actionDelete")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(last_message(), a.question);
        EXPECT_FALSE(gone("Alpha"));
        EXPECT_FALSE(gone("Beta"));
    }
    // Yes deletes, and the selection keeps nothing that is gone.
    w->set_selected(ids({"Gamma"}));
    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
    find("actionDelete")->trigger();
    EXPECT_TRUE(omtest::wait_until([&] { return gone("Gamma"); })) << asked();
    EXPECT_EQ(last_message(), "Are you sure you want to delete \"Gamma\"?");
    {
        // The question as the user sees it.
        OmMessageBoxQt box(OmIdList(), "", "Delete Entry", last_message(), "", OmMessageBox::C_Yes,
                           OmMessageBox::C_No, "", "", OmMessageBoxQt::question_icon(), w);
        box.show();
        shoot(box, "delete_question");
    }
    EXPECT_EQ(w->get_selected().size(), 0);
    EXPECT_FALSE(gone("Alpha"));

    // Paste goes under the first selected entry, which is then the
    // selection.
    w->set_selected(ids({"Alpha"}));
    find("actionCut")->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    ASSERT_TRUE(w->get_clipboard().objects_cut());
    w->set_selected(ids({"Beta", "Alpha"}));
    find("actionPaste")->trigger();
    EXPECT_EQ(w->get_last_result(), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_selected(), ids({"Beta"}));
    EXPECT_FALSE(w->get_clipboard().objects_cut());

    // Create Child: the first selected entry alone, its row open, and the
    // create dialog for a child of it (cancelled here).
    const int entries = project(*w).get_nentries();
    w->set_selected(ids({"Beta", "Alpha"}));
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    find("actionCreateChild")->trigger();
    EXPECT_EQ(w->get_selected(), ids({"Beta"}));
    EXPECT_EQ(project(*w).get_nentries(), entries);
}

} // namespace
