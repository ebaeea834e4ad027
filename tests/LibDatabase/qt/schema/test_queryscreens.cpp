// The query prompt form, the query result table and the search bar.
#include "schemafixture.h"

#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibDatabase/qt/schema/omqueryformqt.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <fstream>

using namespace schematest;

namespace
{
// Fixture that gives each test three items under "e", the name the queries use in From=e. Titles
// and Due values rise in the order of creation, so Alpha, Beta and Gamma.c are expected as result
// rows 0, 1 and 2, and the tests below rely on that order.
class QueryScreens : public SchemaFixture
{
protected:
    // The base SetUp has to run before the helpers are used. Job inherits Task but is a spec of
    // its own, which lets a search by spec tell an exact match from an inherited one.
    void SetUp() override
    {
        SchemaFixture::SetUp();
        m_task = &add_spec("Task", "$<owner> = init(\"me\");");
        m_job = &add_spec("Job", "inherits Task;");
        m_alpha = add_item("e", {{"Title", "Alpha"}, {"Due", "5"}}, m_task->get_id());
        m_beta = add_item("e", {{"Title", "Beta"}, {"Due", "7"}}, m_task->get_id());
        m_gamma = add_item("e", {{"Title", "Gamma.c"}, {"Due", "9"}}, m_job->get_id());
        // The search cases depend on these bindings. A fatal failure in SetUp makes googletest
        // skip the test body, so no test runs on wrongly assigned items.
        ASSERT_EQ(m_gamma->get_specid(), m_job->get_id());
        ASSERT_EQ(m_alpha->get_specid(), m_task->get_id());
    }
    OmObjectSpec* m_task = nullptr;
    OmObjectSpec* m_job = nullptr;
    QueryTestItem* m_alpha = nullptr;
    QueryTestItem* m_beta = nullptr;
    QueryTestItem* m_gamma = nullptr;
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    // Codes in order of arrival; comparing the whole vector therefore also checks how often the
    // slot was called.
    std::vector<int> results;
public Q_SLOTS:
    void done(int r) { results.push_back(r); }
};
} // namespace

TEST_F(QueryScreens, PromptFormAsksOnlyForWhatIsNotSupplied)
{
    Receiver r;
    // The leading 1 is the code that Qt's SLOT() macro puts before a signature. The slot is found
    // by this text at run time, so renaming done() would still compile but no longer connect.
    const OmSlotQt slot(&r, "1done(int)");
    // A query without prompts has nothing to ask, so start returns ok at once, where an opened
    // form makes it return okNotFinished.
    OmQuery none;
    EXPECT_EQ(OmQueryFormQt::start(slot, none, nullptr), OmErrC_ok);

    // Two prompts, of which the condition uses only Who. Due can take any value without changing
    // which items are found.
    const std::string text = "Prompt: Title=Who;\nPrompt: Title=Due;\n"
                             "Condition: From=e, Value=Title, Text=$<Who>;\n"
                             "Field: Title=T, From=e, Value=Title;";
    OmQuery all;
    all.set_text(text);
    ASSERT_EQ(all.parse(false, nullptr), OmErrC_ok);
    // Values are matched to prompts by position: "Alpha" goes to Who and "5" to Due. With both
    // supplied no form opens, and the slot stays silent too, as the single entry expected in
    // r.results further down shows.
    all.supply_prompts({"Alpha", "5"});
    EXPECT_EQ(OmQueryFormQt::start(slot, all, nullptr), OmErrC_ok);
    EXPECT_EQ(all.get_prompt_no(0)->get_value(), "Alpha");

    OmQuery some;
    some.set_text(text);
    ASSERT_EQ(some.parse(false, nullptr), OmErrC_ok);
    // One value for two prompts leaves Due open, which is enough to bring up the form. It shows
    // both prompts, with Who already filled in.
    some.supply_prompts({"Beta"});
    // The answer is queued before start opens the form. An ASSERT inside the lambda leaves only
    // the lambda, not the test.
    answer_dialog(OmErrC_ok, [&](OmDialogQt& dialog) {
        auto& f = dynamic_cast<OmQueryFormQt&>(dialog);
        ASSERT_EQ(f.queryForm->get_nitems(), 2);
        EXPECT_EQ(f.queryForm->get_item_by_tag("Who")->get_value(), "Beta");
        EXPECT_EQ(f.queryForm->get_item_by_tag("Due")->get_value(), "");
        f.update_display();
        EXPECT_EQ(f.queryForm->get_nitems(), 2) << "no duplicates";
        f.form_changed("Due", "7");
        // No prompt has this tag; the change must pass without disturbing the two real values.
        f.form_changed("Nobody", "x");
        shot(f, "query_values");
    });
    // The return value says only that a form was opened. The outcome arrives through the slot,
    // here as ok.
    EXPECT_EQ(OmQueryFormQt::start(slot, some, nullptr), OmErrC_okNotFinished);
    EXPECT_EQ(r.results, std::vector<int>{OmErrC_ok});
    EXPECT_EQ(some.get_prompt_no(1)->get_value(), "7");
    // Run into a result table, sorted and exported.
    OmQueryResultQt table;
    // With Who bound to "Beta" the condition reads Text=Beta and matches one of the three items,
    // hence the single row below.
    ASSERT_EQ(some.execute(m_db, table), OmErrC_ok) << last_error();
    ASSERT_EQ(table.update_display(), OmErrC_ok);
    ASSERT_EQ(table.get_table()->rowCount(), 1);
    EXPECT_EQ(table.get_table()->get_value(0, 0), "Beta");

    // Cancel keeps what was typed and does not bind it.
    OmQuery cancelled;
    cancelled.set_text(text);
    ASSERT_EQ(cancelled.parse(false, nullptr), OmErrC_ok);
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        dynamic_cast<OmQueryFormQt&>(dialog).form_changed("Who", "typed");
    });
    EXPECT_EQ(OmQueryFormQt::start(slot, cancelled, nullptr), OmErrC_okNotFinished);
    // The receiver still holds the ok of the earlier form, so only the last entry belongs to this
    // cancel.
    EXPECT_EQ(r.results.back(), OmErrC_okCancel);
    EXPECT_EQ(cancelled.get_prompt_no(0)->get_value(), "typed");
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

// A value that leaves a condition without its kind fails the substitution
// with a user warning: the user is told and the form closes as confirmed.
TEST_F(QueryScreens, PromptFormReportsAFailedSubstitutionAndCloses)
{
    Receiver r;
    const OmSlotQt slot(&r, "1done(int)");
    OmQuery q;
    q.set_text("Prompt: Title=Who;\n"
               "Condition: From=e, Value=Title, Text=$<Who>;\n"
               "Field: Title=T, From=e, Value=Title;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    // Read inside the lambda, directly after ok_pressed, so that nothing has to touch the form
    // once start has returned.
    bool closing = false;
    answer_dialog(OmErrC_ok, [&](OmDialogQt& dialog) {
        auto& f = dynamic_cast<OmQueryFormQt&>(dialog);
        // An empty value turns Text=$<Who> into a bare Text=, the condition without a kind that
        // the substitution rejects.
        f.form_changed("Who", "");
        f.ok_pressed();
        closing = f.is_closing();
    });
    EXPECT_EQ(OmQueryFormQt::start(slot, q, nullptr), OmErrC_okNotFinished);
    settle();
    EXPECT_TRUE(closing) << "a user warning closes the form after the message";
    EXPECT_EQ(r.results, std::vector<int>{OmErrC_ok});
    // The text may arrive as a report or as a message; either one satisfies the test, and both are
    // printed on failure.
    EXPECT_TRUE(reported("Unknown condition type") ||
                last_message().find("Unknown condition type") != std::string::npos)
        << reports_text() << last_message();
}

TEST_F(QueryScreens, ResultTableReportsRowsAndObjectsAndExports)
{
    OmQuery q;
    // Regex=.* matches any title, so the result holds all three items with one column for each
    // Field line.
    q.set_text("Condition: From=e, Value=Title, Regex=.*;\n"
               "Field: Title=Title, From=e, Value=Title;\nField: Title=Due, From=e, Value=Due;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    OmQueryResultQt w;
    w.show();
    ASSERT_EQ(q.execute(m_db, w), OmErrC_ok) << last_error();
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    OmTableViewQt* t = w.get_table();
    ASSERT_EQ(t->rowCount(), 3);
    ASSERT_EQ(t->columnCount(), 2);
    shot(w, "query_result");
    QSignalSpy ids(&w, &OmQueryResultQt::idSelected);
    QSignalSpy rowsSpy(&w, &OmQueryResultQt::rowSelected);
    QSignalSpy lists(&w, &OmQueryResultQt::idsSelected);
    // Both cells of one row: the row once, its object once.
    const int row = 1;
    // Each result row carries a list of ids; its first entry is the object that the row stands
    // for.
    const int object = w.get_id_no(row)->get_id_no(0).m_id;
    t->select_cell(row, 0, true);
    t->select_cell(row, 1, true);
    EXPECT_EQ(w.get_rows_selected().size(), 1);
    ASSERT_EQ(w.get_ids_selected().size(), 1);
    EXPECT_EQ(w.get_ids_selected().first_id(), object);
    // Two cells were selected one after the other, so the signal may come more than once. Only the
    // last emission has to name the object.
    ASSERT_GE(ids.count(), 1);
    EXPECT_EQ(ids.last().at(0).value<OmId>().m_id, object);
    EXPECT_EQ(rowsSpy.last().at(0).toInt(), row);
    // Clearing the selection raises nothing.
    const int before = lists.count();
    t->clearSelection();
    EXPECT_EQ(w.get_rows_selected().size(), 0);
    EXPECT_EQ(w.get_ids_selected().size(), 0);
    EXPECT_EQ(lists.count(), before);
    // The setters map ids to rows and back.
    OmIdList byId;
    byId.add(object, -1, -1);
    w.set_ids_selected(byId);
    EXPECT_TRUE(w.get_rows_selected().is_marked(row, -1, -1));
    // The same list type, but here it holds row numbers, not object ids: 0 means the first result
    // row, which is Alpha.
    OmIdList byRow;
    byRow.add(0, -1, -1);
    w.set_rows_selected(byRow);
    EXPECT_EQ(w.get_ids_selected().first_id(), w.get_id_no(0)->get_id_no(0).m_id);
    // Sorting the view leaves the result's order; the export follows it.
    t->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(t->get_value(0, 0), "Gamma.c");
    // A sorted row still names its result row, and a refill keeps the sort
    // and shows the selection the setters made.
    t->select_cell(0, 0, true);
    EXPECT_TRUE(w.get_rows_selected().is_marked(2, -1, -1));
    w.set_rows_selected(byRow);
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    EXPECT_EQ(t->get_value(0, 0), "Gamma.c");
    EXPECT_EQ(t->get_value(2, 0), "Alpha");
    // The m_id of a selected cell is the result row, not the view row: both cells report 0
    // although Alpha now stands in view row 2, which the selection model confirms.
    const std::vector<OmId> shown = t->selected_ids();
    ASSERT_EQ(shown.size(), 2U) << "both cells of result row 0";
    EXPECT_EQ(shown[0].m_id, 0);
    EXPECT_TRUE(t->selectionModel()->isSelected(t->model()->index(2, 1)));
    const std::string file = temp_path("result.csv");
    ASSERT_EQ(w.export_query(file), OmErrC_ok);
    std::ifstream in(file);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    // The rows come in result order, Alpha first, despite the descending view. Each value is
    // quoted and followed by a comma, the last one of a line included.
    EXPECT_EQ(csv, "\"Title\",\"Due\",\n\"Alpha\",\"5\",\n\"Beta\",\"7\",\n\"Gamma.c\",\"9\",\n");
    // Without a name a file is asked for.
    const std::string asked = temp_path("asked.csv");
    // The file name has to be queued before the export asks for it.
    script_file(asked);
    ASSERT_EQ(w.export_query(""), OmErrC_ok);
    settle();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(asked)));
}

TEST_F(QueryScreens, SearchBarPhrasesBecomeOneCondition)
{
    OmSearchFieldQt bar;
    ASSERT_EQ(bar.start(m_db, "e", "Title", ""), OmErrC_ok);
    bar.show();
    // Mouse events are sent to the button below, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, omtest::C_EventWaitMs));
    QSignalSpy selected(&bar, &OmSearchFieldQt::select_id);
    // The form $<Name>=value compares the whole value with its case: "Alpha" hits, "alpha" and
    // "Alp" do not. Spec=Task leaves out gamma, whose spec only inherits Task. An unknown name
    // such as $<spec> still runs and finds nothing. Plain text matches a part in either case, as
    // "LPH" finds Alpha, and an empty phrase finds everything.
    const struct {
        const char* phrase;
        // List the hits in order of creation. Only the ids found are sorted before the comparison,
        // so these must already ascend.
        std::vector<QueryTestItem*> hits;
        // False for a malformed phrase: an empty name, an empty value or a missing bracket. No
        // search takes place then.
        bool runs;
    } cases[] = {
        {"$<Spec>=Task", {m_alpha, m_beta}, true},
        {"$<Spec>=Job", {m_gamma}, true},
        {"$<spec>=Task", {}, true},
        {"$<Title>=Alpha", {m_alpha}, true},
        {"$<Title>=alpha", {}, true},
        {"$<Title>=Alp", {}, true},
        {"$<>=Alpha", {}, false},
        {"$<Title>=", {}, false},
        {"$<Title", {}, false},
        {"LPH", {m_alpha}, true},
        {"a.c", {m_gamma}, true},
        {"", {m_alpha, m_beta, m_gamma}, true},
    };
    for (const auto& c : cases) {
        bar.searchField->setText(c.phrase);
        // Emptied for each case, so the counts below belong to one click.
        selected.clear();
        QTest::mouseClick(bar.searchButton, Qt::LeftButton);
        // The flag drops once a search has run; a rejected phrase leaves the bar still waiting for
        // a new search.
        EXPECT_EQ(bar.is_new_search(), !c.runs) << c.phrase;
        if (!c.runs) {
            EXPECT_EQ(selected.count(), 0) << c.phrase;
            continue;
        }
        OmQueryResult result;
        bar.fill_results(result);
        std::vector<int> got;
        for (int i = 0; i < result.get_nids(); ++i) {
            got.push_back(result.get_id_no(i)->get_id_no(0).m_id);
        }
        std::vector<int> want;
        for (const QueryTestItem* item : c.hits) {
            want.push_back(item->get_id());
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << c.phrase;
        // One click selects only the first hit however many there are, and selects nothing when
        // there are none.
        EXPECT_EQ(selected.count(), c.hits.empty() ? 0 : 1) << c.phrase;
    }
}

TEST_F(QueryScreens, SearchBarStepsThroughHitsAndWraps)
{
    OmSearchFieldQt bar;
    bar.resize(943, 33);
    ASSERT_EQ(bar.start(m_db, "e", "Title", ""), OmErrC_ok);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, omtest::C_EventWaitMs));
    shot(bar, "search_bar");
    QSignalSpy selected(&bar, &OmSearchFieldQt::select_id);
    QSignalSpy done(&bar, &OmSearchFieldQt::search_done);
    // All three titles contain an "a", so the search has three hits. Four presses show hits 0, 1,
    // 2 and then 0 again.
    bar.searchField->setText("a");
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(bar.searchField, Qt::Key_Return);
        shown.push_back(selected.last().at(0).value<OmId>().m_id);
    }
    OmQueryResult result;
    bar.fill_results(result);
    ASSERT_EQ(result.get_nids(), 3);
    EXPECT_EQ(bar.get_selected(), 0) << "wrapped";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i], result.get_id_no(i)->get_id_no(0).m_id);
    }
    EXPECT_EQ(shown[3], shown[0]);
    // A changed phrase searches again from the first hit.
    bar.searchField->setText("Beta");
    QTest::mouseClick(bar.searchButton, Qt::LeftButton);
    EXPECT_EQ(selected.last().at(0).value<OmId>().m_id, m_beta->get_id());
    // The results page: every press hands the result over, hits or not.
    bar.tabCheckBox->setChecked(true);
    bar.searchField->setText("nothing like it");
    QTest::mouseClick(bar.searchButton, Qt::LeftButton);
    QTest::mouseClick(bar.searchButton, Qt::LeftButton);
    EXPECT_EQ(done.count(), 2);
    // Starting with a phrase searches at once.
    bar.tabCheckBox->setChecked(false);
    // Cleared before start, so that the one selection counted below can only come from start
    // itself.
    selected.clear();
    ASSERT_EQ(bar.start(m_db, "e", "Title", "Gamma"), OmErrC_ok);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.last().at(0).value<OmId>().m_id, m_gamma->get_id());
    QTest::mouseClick(bar.closeButton, Qt::LeftButton);
    EXPECT_TRUE(bar.isHidden());
}

#include "test_queryscreens.moc"
