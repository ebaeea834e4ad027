// The Script menu with nothing selected: emptied and left as the last
// selection had it, also after an entry without scripts was selected,
// completed and brought back by Undo.
#include "commandsfixture.h"

#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "LibGui/base/ommessagebox.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

class ScriptMenuTest : public CommandsFixture
{
};

TEST_F(ScriptMenuTest, UndoWithNothingSelectedLeavesTheMenuAsItWas)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    auto* scripts = w->findChild<QMenu*>("menuScript");
    ASSERT_NE(scripts, nullptr);
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    RirizEntry* alphaEntry = entry(*w, "Alpha");
    OmIdList alpha;
    alpha.add(OmId(alphaEntry->get_id(), -1, -1));
    w->set_selected(alpha);
    EXPECT_FALSE(scripts->menuAction()->isVisible()) << "Alpha has no scripts";
    w->findChild<QAction*>("actionComplete")->trigger();
    ASSERT_TRUE(alphaEntry->is_complete()) << error_text();
    ASSERT_TRUE(project(*w).can_undo());
    w->set_selected(OmIdList());

    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActUndo), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] {
        RirizEntry* e = entry(*w, "Alpha");
        return e != nullptr && !e->is_complete();
    })) << asked();
    QApplication::processEvents();
    EXPECT_EQ(w->get_selected().size(), 0);
    // Alpha, without scripts, took the menu away; nothing selected since.
    EXPECT_FALSE(scripts->menuAction()->isVisible());
    EXPECT_TRUE(scripts->actions().isEmpty());
    EXPECT_NE(w->menuBar()->actions().indexOf(scripts->menuAction()), -1);
}

// At the start, and after a restart, nothing is selected: the form's menu
// stands in the menu bar, empty.
TEST_F(ScriptMenuTest, AtTheStartTheMenuStandsThereEmpty)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    auto* scripts = w->findChild<QMenu*>("menuScript");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(w->get_selected().size(), 0);
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    EXPECT_TRUE(scripts->actions().isEmpty());
    EXPECT_NE(w->menuBar()->actions().indexOf(scripts->menuAction()), -1);
}

} // namespace
