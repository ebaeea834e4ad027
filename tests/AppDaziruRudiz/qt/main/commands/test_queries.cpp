// The Query menu: absent without stored queries, else their names in byte
// order; a chosen query runs into a tab of its own, one per query.
#include "commandsfixture.h"

#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/schema/omqueryformqt.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace
{

// Stores queries in an open project, has the window build its Query menu from them, and runs them
// through the menu's actions or run_query, reading the outcome from the pages of mainTab. The
// order matters: a query goes in with add_object first, then setup_queries brings the menu up to
// date, and only then is it run.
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
    // Added in neither byte order nor alphabetical order, so the expected list can only come from
    // sorting: 'D' (68) sorts before 'a' (97), giving Due, all, open, where ignoring case would
    // give all, Due, open.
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
    // The count is taken before the first run, so both passes expect before + 1: the first adds
    // the tab and the second must find it again.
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

// A query with a prompt asks for it the first time it runs in its tab;
// every later run of the tab, chosen again or given other values, reuses
// the tab's value without asking.
TEST_F(QueriesTest, ATabKeepsItsPromptValuesForEveryLaterRun)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    auto* query = new OmQuery;
    query->set_name("Named");
    query->set_text("Prompt: Title=Who;\n"
                    "Condition: From=e, Value=Title, Text=$<Who>;\n"
                    "Field: Title=T, From=e, Value=Title;");
    // Parsing here makes a mistake in the query text fail at once, not later as a missing prompt
    // or an empty result.
    ASSERT_EQ(query->parse(false, nullptr), OmErrC_ok);
    ASSERT_EQ(p.add_object(query, &p, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(w->setup_queries(), OmErrC_ok);
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    // Reads the first column of the current tab; a page of another kind gives an empty list, so
    // the comparison fails without a null access.
    const auto shown = [tabs] {
        auto* result = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
        std::vector<std::string> rows;
        if (result != nullptr) {
            for (int r = 0; r < result->get_rows(); ++r) {
                rows.push_back(result->get_entry(0, r).get_text());
            }
        }
        return rows;
    };
    int asked_for = 0;
    // One answer is scripted, before the run that needs it. The callback fills in Who while the
    // form is open, and the reference cast throws if another dialog appears.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&asked_for](OmDialogQt& d) {
        ++asked_for;
        dynamic_cast<OmQueryFormQt&>(d).form_changed("Who", "Beta");
    });
    ASSERT_EQ(w->run_query("Named", {}), OmErrC_ok) << error_text();
    EXPECT_EQ(asked_for, 1);
    EXPECT_EQ(shown(), std::vector<std::string>{"Beta"});
    const int pages = tabs->count();
    // Taken after the first run, so a dialog logged by the three later runs would show as growth.
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    ASSERT_EQ(w->run_query("Named", {}), OmErrC_ok) << error_text();
    // Alpha is passed but must not replace the Beta kept by the tab, as the rows checked below
    // show.
    ASSERT_EQ(w->run_query("Named", {"Alpha"}), OmErrC_ok) << error_text();
    ASSERT_EQ(w->run_query(), OmErrC_ok) << error_text();
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged) << asked();
    EXPECT_EQ(asked_for, 1);
    EXPECT_EQ(tabs->count(), pages);
    EXPECT_EQ(shown(), std::vector<std::string>{"Beta"}) << "the tab's own value";
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace
