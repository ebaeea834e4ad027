// The window in the moment before its file has loaded: the task tree's
// header already names its columns, and no entry command looks usable.
#include "commandsfixture.h"

#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>

namespace
{

class BeforeLoadTest : public CommandsFixture
{
};

// Tree headers that show a bare column number: what a tree shows before
// anyone named its columns.
std::vector<std::string> numbered_headers(QWidget& w)
{
    std::vector<std::string> out;
    for (QTreeWidget* tree : w.findChildren<QTreeWidget*>()) {
        if (tree->header()->isHidden()) {
            continue;
        }
        for (int c = 0; c < tree->columnCount(); ++c) {
            if (tree->headerItem()->text(c) == QString::number(c + 1)) {
                out.push_back(tree->objectName().toStdString());
            }
        }
    }
    return out;
}

TEST_F(BeforeLoadTest, NothingLooksLiveUntilTheFileIsThere)
{
    start_app({project_file()});
    ASSERT_EQ(m_app->run(), OmErrC_ok) << error_text();
    RirizMainQt* w = m_app->get_main_window();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->is_load_complete()) << "the load runs later, from the event loop";
    shoot(*w, "main_before_load");

    EXPECT_EQ(numbered_headers(*w), std::vector<std::string>());
    auto* tree = w->findChild<QTreeWidget*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_GE(tree->columnCount(), 1);
    EXPECT_EQ(tree->headerItem()->text(0), "Title");
    // The entry commands, and so the buttons that carry them, are off.
    std::vector<std::string> live;
    for (const char* name : {"actionEdit", "actionDelete", "actionComplete", "actionCreateChild",
                             "actionStartSession", "actionPostpone"}) {
        QAction* action = w->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        if (action->isEnabled()) {
            live.push_back(name);
        }
    }
    EXPECT_EQ(live, std::vector<std::string>());
    // Nor do the window's own commands that need a file: adding, the
    // details pane and Recalculate, in the menus or as buttons.
    for (const char* name :
         {"actionAddNote", "actionCreateEntry", "actionDetails", "actionRecalculate"}) {
        QAction* action = w->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
        for (OmButtonQt* button : w->findChildren<OmButtonQt*>()) {
            if (button->get_action() == action) {
                EXPECT_FALSE(button->isEnabled()) << name << " button";
            }
        }
    }

    // Loaded: the same header, and the commands follow the selection.
    ASSERT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << error_text();
    EXPECT_EQ(tree->headerItem()->text(0), "Title");
    EXPECT_EQ(tree->columnCount(), 9);
    OmIdList alpha;
    alpha.add(OmId(entry(*w, "Alpha")->get_id(), -1, -1));
    w->set_selected(alpha);
    EXPECT_TRUE(w->findChild<QAction*>("actionEdit")->isEnabled());
    for (const char* name : {"actionAddNote", "actionCreateEntry", "actionRecalculate"}) {
        EXPECT_TRUE(w->findChild<QAction*>(name)->isEnabled()) << name;
    }
    // Details opens the pane, so it is on while the pane is hidden.
    EXPECT_EQ(w->findChild<QAction*>("actionDetails")->isEnabled(), !w->details_shown());
}

} // namespace
