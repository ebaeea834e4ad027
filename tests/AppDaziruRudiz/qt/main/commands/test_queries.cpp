// The Query menu: absent without stored queries, else their names in byte
// order; a chosen query runs into a tab of its own, one per query.
#include "commandsfixture.h"

#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace
{

class QueriesTest : public CommandsFixture
{
};

TEST_F(QueriesTest, TheMenuListsTheQueriesAndEachRunsIntoItsTab)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    auto* menu = w->findChild<QMenu*>("menuQuery");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->menuAction()->isVisible()) << "no stored queries";

    Zizev& p = project(*w);
    for (const char* name : {"open", "Due", "all"}) {
        auto* query = new OmQuery;
        query->set_name(name);
        query->set_text("# every entry\nfind");
        ASSERT_EQ(p.add_object(query, &p, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    }
    ASSERT_EQ(w->setup_queries(), OmErrC_ok);
    EXPECT_TRUE(menu->menuAction()->isVisible());
    std::vector<std::string> names;
    for (QAction* a : menu->actions()) {
        names.push_back(a->text().toStdString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Due", "all", "open"}));

    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    const int before = tabs->count();
    for (int run = 0; run < 2; ++run) {
        menu->actions()[0]->trigger();
        EXPECT_EQ(tabs->count(), before + 1) << "one tab per query";
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Due");
        EXPECT_NE(dynamic_cast<OmQueryResultQt*>(tabs->currentWidget()), nullptr);
    }
    shoot(*w, "query_tab");
    // A name no query has does nothing.
    EXPECT_EQ(w->run_query("missing", {}), OmErrC_ok);
    EXPECT_EQ(tabs->count(), before + 1);
}

} // namespace
