// The "Database Schema" dialog: its rows and details, the pane arrangement
// by width, adding, editing and cloning through the editors, import and
// export, the script report at opening, and the apply question at closing.
#include "schemafixture.h"

#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/qt/schema/omqueryeditqt.h"
#include "LibDatabase/qt/schema/omspeceditqt.h"
#include "LibDatabase/qt/schema/omspeclistqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

using namespace schematest;

namespace
{
// Puts two specs and a query under known names into the project before each test, then drives the
// schema dialog through its handlers and public widgets. A test queues its scripted answers first,
// calls the handler, and then reads the tree rows, the details text and the need_apply() flag.
class SpecList : public SchemaFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the adds below use its helpers. Task is added before
        // Note on purpose of the row test: sorted rows show Note first, so insertion order can't
        // pass for sorting.
        SchemaFixture::SetUp();
        m_task = &add_spec("Task", "$<owner> = init(\"me\");");
        m_note = &add_spec("Note", "$<text> = init(\"\");");
        m_late = &add_query("Late", "Field: Title=T, From=e, Value=Title;");
    }
    std::vector<std::string> our_rows(const OmSpecListQt& d) const
    {
        // Filters by exact row text and keeps the tree's order, so other rows of the project don't
        // disturb a comparison. A renamed object drops out of the result.
        std::vector<std::string> out;
        for (const std::string& r : rows(*d.specList)) {
            if (r == "OS: Note" || r == "OS: Task" || r == "Q: Late") {
                out.push_back(r);
            }
        }
        return out;
    }
    static void select(OmSpecListQt& d, int id)
    {
        // The marks are changed directly, so selection_changed() is called by hand to bring the
        // details in line. The id need not belong to an object.
        d.specList->m_selected.clear();
        d.specList->m_selected.add(id, -1, -1);
        d.selection_changed();
    }
    OmObjectSpec* m_task = nullptr;
    OmObjectSpec* m_note = nullptr;
    OmQuery* m_late = nullptr;
};
} // namespace

TEST_F(SpecList, RowsSortSpecsBeforeQueriesAndShowTheSelectedText)
{
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok) << last_error();
    EXPECT_EQ(our_rows(d), (std::vector<std::string>{"OS: Note", "OS: Task", "Q: Late"}));
    const std::vector<std::string> all = rows(*d.specList);
    // Plain string order is enough to put specs before queries, since "OS: " sorts before "Q: ".
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(all.back(), "Q: Late") << "specs come first";
    EXPECT_TRUE(d.specDetails->toPlainText().isEmpty());
    EXPECT_TRUE(d.buildBox->isHidden());
    select(d, m_task->get_id());
    EXPECT_EQ(d.specDetails->toPlainText().toStdString(), m_task->get_text());
    select(d, m_late->get_id());
    EXPECT_EQ(d.specDetails->toPlainText().toStdString(), m_late->get_text());
    // No object has this id. The query's text was showing a moment ago, so an empty pane proves
    // that it was cleared and not just left alone.
    select(d, 999999);
    EXPECT_TRUE(d.specDetails->toPlainText().isEmpty());
}

TEST_F(SpecList, PanesFollowTheWidthAndTheSelection)
{
    OmSpecListQt d(m_db, nullptr);
    // isVisible() is true only while the parents are shown too, so without this call the
    // visibility checks below would see false throughout.
    d.show();
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    struct Case {
        int width;
        bool selected;
        bool list, details, closeFrame, objectButtons, buildButtons;
    };
    // The limit is 700, which still counts as narrow. At 701 both panes show and the selection
    // makes no difference. At 700 one pane shows: the list with the build buttons when nothing is
    // selected, or the details with the close frame and the object buttons when something is.
    const Case cases[] = {
        {701, false, true, true, false, true, true},
        {701, true, true, true, false, true, true},
        {700, false, true, false, false, false, true},
        {700, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        d.resize(c.width, 600);
        // One dialog serves every case, so the mark of the case before has to go. The last case
        // ends narrow with a selection, which is the state the close-details step after the loop
        // starts from.
        d.specList->m_selected.clear();
        if (c.selected) {
            d.specList->m_selected.add(m_note->get_id(), -1, -1);
        }
        // Called after both the width and the marks are set, because the panes depend on the two
        // together.
        ASSERT_EQ(d.handle_selection(), OmErrC_ok);
        const std::string at = std::to_string(c.width) + (c.selected ? " selected" : " none");
        EXPECT_EQ(d.narrow_mode(), c.width <= 700) << at;
        EXPECT_EQ(d.specList->isVisible(), c.list) << at;
        EXPECT_EQ(d.specDetails->isVisible(), c.details) << at;
        EXPECT_EQ(d.closeButtonFrame->isVisible(), c.closeFrame) << at;
        EXPECT_EQ(d.get_edit_button()->isVisible(), c.objectButtons) << at;
        EXPECT_EQ(d.get_clone_button()->isVisible(), c.objectButtons) << at;
        EXPECT_EQ(d.get_delete_button()->isVisible(), c.objectButtons) << at;
        EXPECT_EQ(d.get_build_button()->isVisible(), c.buildButtons) << at;
        EXPECT_EQ(d.get_apply_button()->isVisible(), c.buildButtons) << at;
    }
    // The close-details button brings the list back.
    d.closeDetailsButton->click();
    EXPECT_TRUE(d.specList->isVisible());
    // The mark must go as well: at this width a selection hides the list, as the fourth case
    // shows.
    EXPECT_EQ(d.specList->m_selected.size(), 0);
}

TEST_F(SpecList, StartAtASpecReportsEachFailingScript)
{
    // The hook answers true for whichever database is passed, and stays in force until the reset
    // at the end of this test.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    QueryTestItem* item = add_item("e", {{"Title", "x"}});
    for (const char* name : {"First", "Second"}) {
        OmDBScript script(name, "var a = 1;\nthrow new Error(\"bad\");", "");
        // Running the script gives it an error text, and the assertion makes sure it really failed
        // before a copy goes to the spec.
        script.run(*item, false);
        ASSERT_FALSE(script.get_error_text().empty());
        m_task->add_script(new OmDBScript(script));
    }
    m_note->add_script(new OmDBScript("Fine", "var a = 1;", ""));

    // Note has one script without an error, so the report stays hidden although Task has two
    // failing ones. Starting at a spec reports on that spec alone.
    OmSpecListQt quiet(m_db, nullptr);
    ASSERT_EQ(quiet.start(m_note->get_id()), OmErrC_ok);
    EXPECT_TRUE(quiet.buildBox->isHidden());
    EXPECT_EQ(quiet.specDetails->toPlainText().toStdString(), m_note->get_text());

    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(m_task->get_id()), OmErrC_ok);
    EXPECT_FALSE(d.buildBox->isHidden());
    // The expected line takes its number and message from the script itself, so the wording of the
    // script engine isn't fixed here.
    const OmDBScript* s = m_task->get_script_no(0);
    const std::string line = "Task: Script First line " + std::to_string(s->get_error_line()) +
                             ": " + s->get_error_text();
    // Each entry starts with a line break, hence the one extra character in the comparison. The
    // first entry is compared in full, the second by its beginning.
    EXPECT_EQ(d.get_latest_compile().substr(0, line.size() + 1), "\n" + line);
    EXPECT_NE(d.get_latest_compile().find("\nTask: Script Second line "), std::string::npos);
    EXPECT_EQ(d.resultsText->toPlainText().toStdString(), d.get_latest_compile());
    // Puts the hooks back so that the answer set above doesn't reach later tests.
    om_reset_dbnative_hooks();
}

TEST_F(SpecList, AddAsksSpecOrQueryAndRunsThatEditor)
{
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    const int specs = m_db.get_nobjectspecs();
    // Cancel to the question does nothing.
    answer(OmMessageBox::C_Cancel);
    d.add_pressed();
    settle();
    EXPECT_FALSE(d.need_apply());
    // A spec typed into the editor and confirmed.
    answer(OmSpecListQt::C_Spec);
    // Adding opens two dialogs in turn, the question and then the editor, so both answers are
    // queued before add_pressed(). The cast to a reference throws if some other dialog opens.
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmSpecEditQt&>(dialog);
        EXPECT_EQ(e.specNameField->text(), "");
        EXPECT_EQ(e.specDetails->toPlainText(), "");
        e.specNameField->setText("Job");
        e.specDetails->setPlainText("$<size> = init(\"1\");");
    });
    d.add_pressed();
    settle();
    EXPECT_TRUE(d.need_apply());
    ASSERT_EQ(m_db.get_nobjectspecs(), specs + 1);
    const OmObjectSpec* job = m_db.get_objectspec_by_name("Job");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_text(), "$<size> = init(\"1\");");
    // The new spec is marked by the id it got on being added, and its details follow without a
    // call to selection_changed() here.
    EXPECT_TRUE(d.specList->m_selected.is_marked(job->get_id(), -1, -1)) << "wide: selected";
    EXPECT_EQ(d.specDetails->toPlainText().toStdString(), job->get_text());
    // A query added and cancelled leaves no query behind.
    const int queries = m_db.get_nqueries();
    answer(OmSpecListQt::C_Query);
    answer_dialog(OmErrC_okCancel);
    d.add_pressed();
    settle();
    EXPECT_EQ(m_db.get_nqueries(), queries);
    // Zero means that no dialog came up without an answer queued for it.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(SpecList, EditAndCloneOpenTheEditorOnTheSelection)
{
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    // Clone with nothing selected says so.
    d.clone_pressed();
    EXPECT_EQ(last_message(), "Please select a spec or query to clone");
    // The flag goes up before anything is known to have changed. The closing test uses this to get
    // a dialog that asks, without editing anything.
    EXPECT_TRUE(d.need_apply()) << "set even when nothing opened";

    d.specList->m_selected.add(m_task->get_id(), -1, -1);
    // The editor is confirmed with the name it suggests, "Task" plus "Copy", so the lookup below
    // uses "TaskCopy".
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmSpecEditQt&>(dialog);
        EXPECT_EQ(e.specNameField->text(), "TaskCopy");
    });
    d.clone_pressed();
    const OmObjectSpec* copy = m_db.get_objectspec_by_name("TaskCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_text(), m_task->get_text());
    EXPECT_EQ(d.specList->m_selected.size(), 0) << "cleared after the editor returns";

    // No clearing is needed first, since the clone left the selection empty. The query is
    // therefore the one object the editor can open on.
    d.specList->m_selected.add(m_late->get_id(), -1, -1);
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmQueryEditQt&>(dialog);
        e.queryNameField->setText("Overdue");
    });
    // The handler gets a null item and still opens the right editor, because it works from
    // m_selected and not from its argument.
    d.on_specList_itemActivated(nullptr);
    // The query is edited in place, so the fixture's pointer shows the new name.
    EXPECT_EQ(m_late->get_name(), "Overdue");
    // our_rows() would leave out the renamed row, so the full list is searched.
    const std::vector<std::string> after = rows(*d.specList);
    EXPECT_NE(std::find(after.begin(), after.end(), "Q: Overdue"), after.end());
}

TEST_F(SpecList, ExportAndImportCarrySpecsAndQueries)
{
    const std::string file = temp_path("schema.omo");
    {
        OmSpecListQt d(m_db, nullptr);
        ASSERT_EQ(d.start(-1), OmErrC_ok);
        // The path is queued for the file dialog before export_pressed() asks for it.
        script_file(file);
        d.export_pressed();
        settle();
        EXPECT_FALSE(d.need_apply()) << "an export changes nothing";
        ASSERT_TRUE(QFile::exists(QString::fromStdString(file)));
    }
    // Into a second project that has neither.
    QueryTestDatabase other;
    ASSERT_EQ(other.load(project("other.omp"), false, "", false, true, true), OmErrC_ok);
    OmSpecListQt d(other, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    // An empty file name is accepted and leaves the dialog unchanged.
    d.confirm_import("");
    EXPECT_FALSE(d.need_apply());
    script_file(file);
    d.import_pressed();
    settle();
    EXPECT_TRUE(d.need_apply());
    EXPECT_NE(other.get_objectspec_by_name("Task"), nullptr);
    ASSERT_EQ(d.specList->topLevelItemCount(), static_cast<int>(rows(*d.specList).size()));
    const std::vector<std::string> imported = rows(*d.specList);
    EXPECT_NE(std::find(imported.begin(), imported.end(), "Q: Late"), imported.end());
    // A file that fails validation changes nothing.
    const std::string bad = temp_path("bad.omo");
    // The parent spec named here doesn't exist in the project, which is what makes the exported
    // file fail validation on import.
    add_spec("Broken", "inherits Nowhere;");
    ASSERT_EQ(m_db.export_specs(bad), OmErrC_ok);
    // The dialog above already has its flag set by the good import, so a new one is needed to show
    // that the failed import leaves it down.
    OmSpecListQt fresh(other, nullptr);
    ASSERT_EQ(fresh.start(-1), OmErrC_ok);
    const int before = fresh.specList->topLevelItemCount();
    fresh.confirm_import(bad);
    EXPECT_FALSE(fresh.need_apply());
    EXPECT_EQ(fresh.specList->topLevelItemCount(), before);
    other.unload();
}

TEST_F(SpecList, ClosingAsksToApplyOnlyAfterAChange)
{
    {
        OmSpecListQt d(m_db, nullptr);
        ASSERT_EQ(d.start(-1), OmErrC_ok);
        d.close_pressed();
        EXPECT_TRUE(d.is_closing());
        EXPECT_EQ(d.get_result(), OmErrC_ok);
        EXPECT_TRUE(messages().empty());
    }
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.clone_pressed(); // nothing selected: only the flag
    // The clone attempt logged its own message. It is cleared so that last_message() below can
    // come only from closing.
    messages().clear();
    answer(OmMessageBox::C_Cancel);
    d.close_pressed();
    settle();
    EXPECT_EQ(last_message(), "Do you want to apply the spec changes?");
    // Cancel keeps both the dialog and the flag, so the second close_pressed() asks again and can
    // be answered with Yes.
    EXPECT_FALSE(d.is_closing());
    EXPECT_TRUE(d.need_apply());
    answer(OmMessageBox::C_Yes);
    d.close_pressed();
    settle();
    EXPECT_TRUE(d.is_closing());
    EXPECT_FALSE(d.need_apply()) << "applied";
}

TEST_F(SpecList, StartRunsModallyAndReportsItsEnd)
{
    // Queued before start(), which returns only after the modal dialog has ended. The checks and
    // screenshots therefore run inside this callback.
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        auto& d = dynamic_cast<OmSpecListQt&>(dialog);
        EXPECT_TRUE(d.specList->m_selected.is_marked(m_note->get_id(), -1, -1));
        d.resize(874, 600);
        d.update_display();
        shot(d, "schema_dialog_wide");
        // 874 and 640 lie on either side of the 700 limit. With Note selected, the narrow picture
        // shows the details pane, once handle_selection() has arranged the panes for the new
        // width.
        d.resize(640, 600);
        d.handle_selection();
        shot(d, "schema_dialog_narrow");
    });
    dbwindowtest::TestWindow& w = make_window();
    int schemaChanged = 0;
    QObject::connect(&w, &OmDBManagerQt::schema_changed, [&] { ++schemaChanged; });
    // The leading "2" is Qt's code for a signal, so the end of the dialog is passed on to the
    // window's own schema_changed signal, which the lambda counts. It fires once even though the
    // dialog was cancelled, and start() still returns OmErrC_ok.
    ASSERT_EQ(OmSpecListQt::start(m_db, m_note->get_id(), OmSlotQt(&w, "2schema_changed()"), &w),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(schemaChanged, 1);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}
