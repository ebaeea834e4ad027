// The planning commands of the planner window, the selection from other
// views, and what stored data the window's own commands change.
#include "commandsfixture.h"

#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"

#include <QAction>

namespace
{

class PlanningTest : public CommandsFixture
{
protected:
    static OmId slot(int entry, int index) { return OmId(entry, 'p' * 100000 + index, -1); }
};

// Plan Time asks about clearing only when a plan slot is selected; either
// answer goes on to the plan dialog.
TEST_F(PlanningTest, PlanTimeAsksToClearOnlyForPlanSlots)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    struct Case {
        OmId selected;
        int answer; // 0: no question expected, 1 Yes, 2 No
    };
    const Case cases[] = {
        {OmId(alpha, -1, -1), 0},
        {slot(alpha, 0), 1},
        {slot(alpha, 0), 2},
    };
    for (const Case& c : cases) {
        om_messagebox_test_messages().clear();
        OmIdList ids;
        ids.add(c.selected);
        w->set_selected(ids);
        if (c.answer != 0) {
            script(OmWidgetMgrQt::E_ModalMessage, c.answer);
        }
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        w->findChild<QAction*>("actionPlanTime")->trigger();
        if (c.answer == 0) {
            EXPECT_TRUE(om_messagebox_test_messages().empty()) << c.answer;
        } else {
            ASSERT_EQ(om_messagebox_test_messages().size(), 1u) << asked();
            EXPECT_EQ(om_messagebox_test_messages()[0],
                      "Do you want to clear out the existing plans?");
        }
        // The plan dialog opened in every case.
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << c.answer << "\n" << asked();
        EXPECT_GE(OmWidgetMgrQt::test_log().size(), logged + 1);
    }
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// Move Plan Down hands the last selected slot first.
TEST_F(PlanningTest, MovePlanDownTakesTheSelectionLastFirst)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    OmIdList ids;
    ids.add(slot(alpha, 0));
    ids.add(slot(beta, 1));
    ids.add(slot(alpha, 2));
    w->set_selected(ids);
    RirizActionParam param;
    w->fill_plan_down_parameters(param);
    ASSERT_EQ(param.m_selectedId.size(), 3);
    EXPECT_EQ(param.m_selectedId[0], slot(alpha, 2));
    EXPECT_EQ(param.m_selectedId[1], slot(beta, 1));
    EXPECT_EQ(param.m_selectedId[2], slot(alpha, 0));
    // The command itself runs without a question or a dialog.
    w->findChild<QAction*>("actionMovePlanDown")->trigger();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// Postpone opens its dialog on the selection as it is, a plan slot
// included.
TEST_F(PlanningTest, PostponeOpensOnTheSelectedSlot)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    for (const OmId& id : {OmId(alpha, -1, -1), slot(alpha, 0)}) {
        OmIdList ids;
        ids.add(id);
        w->set_selected(ids);
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        w->findChild<QAction*>("actionPostpone")->trigger();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << id.m_seq << "\n" << asked();
        // The selection stays as it was.
        ASSERT_EQ(w->get_selected().size(), 1);
        EXPECT_EQ(w->get_selected()[0], id);
    }
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// On the tree tab the selection stands for whole entries, each once; the
// other views keep their occurrences. Delete takes an entry selected twice
// once.
TEST_F(PlanningTest, SelectionCleanUpKeepsEachEntryOnce)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    OmIdList ids;
    ids.add(slot(alpha, 0));
    ids.add(OmId(beta, -1, -1));
    ids.add(slot(alpha, 1));
    ids.add(OmId(alpha, -1, -1));

    ASSERT_TRUE(w->show_tab("dayListTab"));
    w->set_selected(ids);
    w->cleanup_selected();
    EXPECT_EQ(w->get_selected(), ids);

    ASSERT_TRUE(w->show_tab("treeTab"));
    w->set_selected(ids);
    w->cleanup_selected();
    ASSERT_EQ(w->get_selected().size(), 2);
    EXPECT_EQ(w->get_selected()[0], OmId(alpha, -1, -1));
    EXPECT_EQ(w->get_selected()[1], OmId(beta, -1, -1));

    // Delete with the same entry three times: one entry goes.
    OmIdList thrice;
    for (int i = 0; i < 3; ++i) {
        thrice.add(OmId(beta, -1, -1));
    }
    const int entries = project(*w).get_nentries();
    w->set_selected(thrice);
    for (int i = 0; i < 3; ++i) {
        script(OmWidgetMgrQt::E_ModalMessage, 1);
    }
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActDelete), OmErrC_ok) << error_text();
    EXPECT_EQ(project(*w).get_nentries(), entries - 1) << asked();
    EXPECT_EQ(entry(*w, "Beta"), nullptr);
    EXPECT_NE(entry(*w, "Alpha"), nullptr);
}

// Every stored setting the window's commands change reaches the project's
// change record, so it is journalled and saved.
TEST_F(PlanningTest, StoredSettingsChangedByTheWindowAreMarked)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    // Each order other than the stored one.
    const int tree = p.get_settings().get_sortorder() == 5 ? 1 : 5;
    const int day = p.get_settings().get_daysortorder() == 2 ? 0 : 2;
    const int summary = p.get_settings().get_summarysortorder() == 5 ? 2 : 5;
    struct Case {
        const char* what;
        std::function<void()> run;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"tree order", [&] { w->sort_by(RirizMainQt::E_SortTree, tree); },
         [&] { return p.get_settings().get_sortorder() == tree; }},
        {"day order", [&] { w->sort_by(RirizMainQt::E_SortDay, day); },
         [&] { return p.get_settings().get_daysortorder() == day; }},
        {"summary order", [&] { w->sort_by(RirizMainQt::E_SortSummary, summary); },
         [&] { return p.get_settings().get_summarysortorder() == summary; }},
        {"note", [&] { w->quick_note_entered("Ring back"); }, [&] { return p.get_nnotes() == 1; }},
    };
    for (const Case& c : cases) {
        const long before = p.get_last_db_update();
        if (std::string(c.what) == "note") {
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        }
        c.run();
        EXPECT_TRUE(c.applied()) << c.what;
        EXPECT_TRUE(p.db_has_changed_since(before)) << c.what;
    }
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// The periodic test passes: nothing asked, nothing done.
TEST_F(PlanningTest, SpeedTestWithoutPassesDoesNothing)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const long before = project(*w).get_last_db_update();
    EXPECT_EQ(w->speed_test(false, false, false), OmErrC_ok);
    EXPECT_FALSE(project(*w).db_has_changed_since(before));
    EXPECT_EQ(w->speed_test(true, true, true), OmErrC_ok) << error_text();
}

} // namespace
