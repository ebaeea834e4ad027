// The entry context menu: the window's enabled actions for the selection,
// clipboard commands only over the tree, and never an empty group.
#include "commandsfixture.h"
#include "common/omtestutil.h"

#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace
{

class ContextMenusTest : public CommandsFixture
{
protected:
    static std::vector<std::string> entries(RirizMainQt& w)
    {
        QMenu menu;
        w.fill_context_menu(menu);
        std::vector<std::string> out;
        for (QAction* a : menu.actions()) {
            out.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        }
        return out;
    }
    static bool has(const std::vector<std::string>& list, const char* name)
    {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

TEST_F(ContextMenusTest, TheMenuFollowsTheSelectionTheTabAndTheClipboard)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    // The tab an earlier test left in the settings is not this test's.
    ASSERT_TRUE(w->show_tab("treeTab"));
    OmIdList selected;
    selected.add(OmId(entry(*w, "Alpha")->get_id(), -1, -1));
    w->set_selected(selected);

    std::vector<std::string> tree = entries(*w);
    for (const char* name : {"actionEdit", "actionComplete", "actionCut", "actionCopy",
                             "actionDelete", "actionCreateChild", "actionStartSession"}) {
        EXPECT_TRUE(has(tree, name)) << name;
    }
    EXPECT_FALSE(has(tree, "actionPaste")) << "nothing on the clipboard";
    // Groups are separated, never doubled, and the menu does not start with one.
    ASSERT_FALSE(tree.empty());
    EXPECT_NE(tree.front(), "-");
    for (std::size_t i = 1; i < tree.size(); ++i) {
        EXPECT_FALSE(tree[i] == "-" && tree[i - 1] == "-") << i;
    }

    w->findChild<QAction*>("actionCopy")->trigger();
    w->set_selected(selected);
    EXPECT_TRUE(has(entries(*w), "actionPaste")) << "something to paste now";

    // Over another view the clipboard commands are not offered.
    w->findChild<QAction*>("actionDayList")->trigger();
    const std::vector<std::string> day = entries(*w);
    EXPECT_FALSE(has(day, "actionCut"));
    EXPECT_FALSE(has(day, "actionPaste"));
    EXPECT_TRUE(has(day, "actionEdit"));

    // Nothing selected: no entry commands.
    w->set_selected(OmIdList());
    EXPECT_FALSE(has(entries(*w), "actionEdit"));
}

// A request for something that is not an entry shows nothing and keeps the
// selection.
TEST_F(ContextMenusTest, ANonEntryIsIgnored)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    OmIdList selected;
    selected.add(OmId(entry(*w, "Alpha")->get_id(), -1, -1));
    w->set_selected(selected);
    const int resource = project(*w).get_resource_by_index(0)->get_id();
    w->id_context_date(OmId(resource, -1, -1), QPoint(1, 1), OmDate(), w);
    EXPECT_EQ(w->get_selected(), selected);
}

// The summary and planning pages hand their rows' requests to the window:
// a context menu is the entry menu of that row, which becomes the selection,
// and a create request selects the parent and starts the create step.
TEST_F(ContextMenusTest, ThePagesRowsOpenTheEntryMenuAndCreateUnderThem)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const OmId alpha(entry(*w, "Alpha")->get_id(), -1, -1);
    OmIdList expected;
    expected.add(alpha);
    auto* summary = w->findChild<SummaryPageQt*>("summaryPage");
    auto* planning = w->findChild<OmDPlanningPageQt*>("planningPage");
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(planning, nullptr);
    // A Quit in an earlier test ended the program's loop while none was
    // running: the toolkit keeps that end pending and every later local loop
    // (the menu's) returns at once. One turn of the main loop takes it, as
    // the program's own loop would have.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const std::vector<std::function<void()>> asks = {
        [&] { emit summary->context_menu(alpha.m_id, QPoint(2, 2), summary); },
        [&] { emit planning->context_menu(alpha.m_id, QPoint(2, 2), planning); }};
    for (const auto& ask : asks) {
        w->set_selected(OmIdList());
        // A popup an earlier test left open would be taken for the menu.
        for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n) {
            QApplication::activePopupWidget()->close();
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        // The menu runs a loop of its own: this looks for it from inside
        // that loop until it is up, however slowly it comes on a busy
        // machine, and gives up only after a bound.
        std::string shown;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName().toStdString();
                poll.stop();
                popup->close();
            } else if (waited.elapsed() > omtest::C_EventWaitMs) {
                poll.stop();
            }
        });
        poll.start();
        ask();
        poll.stop();
        EXPECT_EQ(shown, "contextMenu");
        EXPECT_EQ(w->get_selected(), expected);
    }

    const int before = project(*w).get_nobjects();
    for (const auto& create :
         std::vector<std::function<void()>>{[&] { emit summary->create_child_id(alpha); },
                                            [&] { emit planning->create_child_id(alpha); }}) {
        w->set_selected(OmIdList());
        create();
        EXPECT_EQ(w->get_selected(), expected);
    }
    EXPECT_EQ(project(*w).get_nobjects(), before + 2)
        << "each request started a new entry for its editor";
}

} // namespace
