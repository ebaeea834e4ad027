// The tutorial page's Link step, done in the window as the page words it:
// the task selected before Link is the one waited for, and the task
// clicked after it comes to wait.
#include "commandsfixture.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "LibCore/help/omhelp.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFile>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace
{

// The text of a manual page's step, from its heading to the next one.
std::string tutorial_step(const std::string& heading)
{
    QFile file(QString::fromStdString(omhelp()->expand_section("project_intro.html")));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::string();
    }
    const std::string page = file.readAll().toStdString();
    const std::size_t from = page.find(heading);
    if (from == std::string::npos) {
        return std::string();
    }
    return page.substr(from, page.find("<h4>", from + 1) - from);
}

} // namespace

TEST_F(CommandsFixture, TheTutorialsLinkStepMakesTheTaskClickedAfterLinkWait)
{
    const std::string step = tutorial_step("<h4>4.");
    ASSERT_FALSE(step.empty());
    // The page: first the task that is waited for, then Link, then the one
    // that waits.
    const std::size_t link = step.find("<b>Link</b>");
    ASSERT_NE(link, std::string::npos) << step;
    EXPECT_NE(step.rfind("comes first", link), std::string::npos) << step;
    EXPECT_NE(step.find("waits for it", link), std::string::npos) << step;
    EXPECT_EQ(step.rfind("has to wait", link), std::string::npos) << step;

    // The window, by the user's clicks and the Link key.
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    design_size(*w);
    RirizEntry* first = entry(*w, "Alpha");
    RirizEntry* waits = entry(*w, "Beta");
    ASSERT_TRUE(w->show_tab("treeTab"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* tree = w->findChild<OmTreeWidgetQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    const auto click = [&](const RirizEntry& e) {
        QTreeWidgetItem* row = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr && row == nullptr; ++it) {
            row = tree->get_item_id(*it).m_id == e.get_id() ? *it : nullptr;
        }
        ASSERT_NE(row, nullptr);
        const QPoint at(tree->visualItemRect(row).left() + 20,
                        tree->visualItemRect(row).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    click(*first);
    ASSERT_TRUE(
        omtest::wait_until([&] { return w->get_selected().first_id() == first->get_id(); }));
    QApplication::setActiveWindow(w);
    tree->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L);
    ASSERT_EQ(w->get_link_from(), first->get_id());
    click(*waits);
    ASSERT_TRUE(omtest::wait_until([&] { return w->get_link_from() == -1; }));
    const std::vector<int>& ids = waits->get_depend().get_depend_ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), first->get_id()), ids.end());
    EXPECT_EQ(first->get_depend().get_ndepends(), 0);
}
