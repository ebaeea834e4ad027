// The sort orders of the View menu: one mark per group, following the
// project's stored orders, and a choice stored in the project.
#include "commandsfixture.h"

#include "AppDaziruRudiz/ririz/project/ririzsettings.h"

#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace
{

// Triggers the sort actions of the View menu and compares three things: the orders stored in the
// project's settings, the marks on the actions, and whether the window has something to save. The
// actions form three groups (tree, day list, summary), and a choice in one must leave the stored
// order and the mark of the others alone. The tests reach the orders from different sides: through
// the actions, through a file saved beforehand, and through mouse clicks in the open menu. Where a
// test sets an order straight on an open project, it calls update_display before it reads the
// marks.
class SortOrdersTest : public CommandsFixture
{
protected:
    // Gives the marked actions in the order of the list below, not in the order they were chosen,
    // so an expected list must name the tree's action first, then the day list's, then the
    // summary's.
    static std::vector<std::string> checked(RirizMainQt& w)
    {
        std::vector<std::string> out;
        for (const char* name :
             {"actionApplication", "actionAlphabetical", "actionChronological", "actionDue",
              "actionPriority", "actionSortDayType", "actionSortDayTime",
              "actionSummaryApplication", "actionSummaryDue", "actionSummaryPriority"}) {
            auto* a = w.findChild<QAction*>(name);
            // EXPECT rather than ASSERT, as a function that returns a value cannot use ASSERT; a
            // missing action is reported and then passed over.
            EXPECT_NE(a, nullptr) << name;
            if (a != nullptr && a->isChecked()) {
                out.emplace_back(name);
            }
        }
        return out;
    }
};

TEST_F(SortOrdersTest, EachChoiceIsStoredAndMarkedAlone)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    using V = std::vector<std::string>;
    EXPECT_EQ(checked(*w),
              (V{"actionApplication", "actionSortDayTime", "actionSummaryApplication"}));

    struct Case {
        const char* action;
        int tree, day, summary;
        V marks;
    };
    // The rows build on one another, since the project keeps what earlier rows chose.
    // "actionSortDayType", for instance, moves the day order from 2 to 0 while the tree order
    // stays at the 1 that "actionAlphabetical" stored, so moving or removing a row changes what
    // the later ones must expect.
    const Case cases[] = {
        {"actionDue", 4, 2, 0, {"actionDue", "actionSortDayTime", "actionSummaryApplication"}},
        {"actionAlphabetical",
         1,
         2,
         0,
         {"actionAlphabetical", "actionSortDayTime", "actionSummaryApplication"}},
        {"actionSortDayType",
         1,
         0,
         0,
         {"actionAlphabetical", "actionSortDayType", "actionSummaryApplication"}},
        {"actionSummaryPriority",
         1,
         0,
         5,
         {"actionAlphabetical", "actionSortDayType", "actionSummaryPriority"}},
        {"actionChronological",
         2,
         0,
         5,
         {"actionChronological", "actionSortDayType", "actionSummaryPriority"}},
        {"actionPriority",
         5,
         0,
         5,
         {"actionPriority", "actionSortDayType", "actionSummaryPriority"}},
        {"actionSummaryDue", 5, 0, 2, {"actionPriority", "actionSortDayType", "actionSummaryDue"}},
    };
    for (const Case& c : cases) {
        w->findChild<QAction*>(c.action)->trigger();
        const RirizSettings& s = project(*w).get_settings();
        EXPECT_EQ(s.get_sortorder(), c.tree) << c.action;
        EXPECT_EQ(s.get_daysortorder(), c.day) << c.action;
        EXPECT_EQ(s.get_summarysortorder(), c.summary) << c.action;
        EXPECT_EQ(checked(*w), c.marks) << c.action;
    }
    EXPECT_TRUE(w->needs_save());

    // The same choice again changes nothing to save.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    // Priority is still the tree's order here: the last row changed only the summary's.
    w->findChild<QAction*>("actionPriority")->trigger();
    EXPECT_FALSE(w->needs_save());
    EXPECT_EQ(checked(*w), (V{"actionPriority", "actionSortDayType", "actionSummaryDue"}));

    // An order without an action leaves its group unmarked.
    project(*w).set_sortorder(3);
    // The order was set on the project and not through an action, so the display has to be updated
    // before the marks can follow it.
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    EXPECT_EQ(checked(*w), (V{"actionSortDayType", "actionSummaryDue"}));
}

// Orders stored in the file show their marks from the window's first
// display on.
TEST_F(SortOrdersTest, StoredOrdersShowFromTheFirstDisplay)
{
    const std::string file = project_file();
    {
        Zizev p;
        // No window is open yet in this test, so the classes and the mode are set up here, ahead
        // of the load.
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        ASSERT_EQ(p.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
        // All three orders differ from the ones a new project starts with, so each mark expected
        // below can only come from the file.
        p.set_sortorder(4);
        p.edit_settings().set_daysortorder(0);
        p.edit_settings().set_summarysortorder(5);
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    using V = std::vector<std::string>;
    // Read right after opening, with no action triggered and no update_display call in between.
    EXPECT_EQ(checked(*w), (V{"actionDue", "actionSortDayType", "actionSummaryPriority"}));
}

// The tree's order chosen again changes nothing to save, yet the display
// order is worked out anew and the tree shows it.
TEST_F(SortOrdersTest, TheSameTreeOrderAgainRecomputesTheDisplayOrder)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    auto* tree = w->findChild<QTreeWidget*>("treeView");
    ASSERT_NE(tree, nullptr);
    // Reads the first column of the top-level rows afresh at each call, so it shows the tree as it
    // stands then.
    const auto rows = [tree] {
        std::vector<std::string> out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            out.push_back(tree->topLevelItem(i)->text(0).toStdString());
        }
        return out;
    };
    // False also when either name is missing, so a row that vanished fails the check instead of
    // passing as "not before".
    const auto before = [](const std::vector<std::string>& v, const char* a, const char* b) {
        const auto pa = std::find(v.begin(), v.end(), a);
        const auto pb = std::find(v.begin(), v.end(), b);
        return pa != v.end() && pb != v.end() && pa < pb;
    };
    QAction* alphabetical = w->findChild<QAction*>("actionAlphabetical");
    alphabetical->trigger();
    EXPECT_TRUE(before(rows(), "Alpha", "Beta")) << ::testing::PrintToString(rows());
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    // A rename alone leaves the order as it was.
    entry(*w, "Alpha")->set_summary("Zulu");
    // Saves the rename, so that needs_save at the end tells only of the second choice.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    // Zulu still stands in Alpha's old place, ahead of Beta, which shows that updating the display
    // does not sort again.
    EXPECT_TRUE(before(rows(), "Zulu", "Beta")) << ::testing::PrintToString(rows());
    alphabetical->trigger();
    EXPECT_TRUE(before(rows(), "Beta", "Zulu")) << ::testing::PrintToString(rows());
    EXPECT_FALSE(w->needs_save());
    // Triggering a checked action can uncheck it in Qt, so the mark is looked at again after the
    // second choice.
    EXPECT_TRUE(alphabetical->isChecked());
}

// Off the day list the View menu still offers the day list's orders, and
// one chosen there is stored; only their buttons keep to the day list,
// where the order in force has none.
TEST_F(SortOrdersTest, TheDayOrdersStayInTheViewMenuOffTheDayList)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->show_tab("treeTab"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QMenuBar* bar = w->menuBar();
    auto* view = w->findChild<QMenu*>("menuView");
    auto* day = w->findChild<QMenu*>("menuSortDayBy");
    auto* type = w->findChild<QAction*>("actionSortDayType");
    ASSERT_TRUE(view != nullptr && day != nullptr && type != nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(view->menuAction()).center());
    ASSERT_TRUE(omtest::wait_until([view] { return view->isVisible(); }));
    // The rectangle is empty when the menu does not show the action, so this also proves the
    // submenu is there to click.
    const QRect sub = view->actionGeometry(day->menuAction());
    ASSERT_FALSE(sub.isEmpty()) << "no Sort Day By in the View menu";
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, sub.center());
    ASSERT_TRUE(omtest::wait_until([day] { return day->isVisible(); }));
    std::vector<std::string> offered;
    for (QAction* a : day->actions()) {
        // Counts an entry only if a user could pick it: visible, enabled and with an area in the
        // open menu.
        if (a->isVisible() && a->isEnabled() && !day->actionGeometry(a).isEmpty()) {
            offered.push_back(a->text().toStdString());
        }
    }
    ASSERT_EQ(offered, (std::vector<std::string>{"Time", "Type"}));
    QTest::mouseClick(day, Qt::LeftButton, Qt::NoModifier, day->actionGeometry(type).center());
    // The pick closes the whole chain of menus; the checks wait for that.
    ASSERT_TRUE(omtest::wait_until([view] { return !view->isVisible(); }));
    EXPECT_EQ(project(*w).get_settings().get_daysortorder(), 0);
    EXPECT_TRUE(type->isChecked());

    const auto button_shown = [w](const char* action) {
        // Searches from the context box's parent, so buttons beside the box are found too.
        // isHidden tells of the button itself, where isVisible would also be false because of a
        // hidden parent.
        for (OmButtonQt* b : w->get_context_box()->parentWidget()->findChildren<OmButtonQt*>()) {
            if (b->get_action() != nullptr && b->get_action()->objectName() == action &&
                !b->isHidden()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(button_shown("actionSortDayType"));
    EXPECT_FALSE(button_shown("actionSortDayTime"));
    ASSERT_TRUE(w->show_tab("dayListTab"));
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    // Type was picked above and is in force, so only Time, the order one could change to, has a
    // button.
    EXPECT_FALSE(button_shown("actionSortDayType")) << "the order in force";
    EXPECT_TRUE(button_shown("actionSortDayTime"));
}

} // namespace
