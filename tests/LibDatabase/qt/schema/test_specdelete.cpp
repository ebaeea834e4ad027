// The schema dialog's deletion (refusals, the question, the merge offer),
// its build of every spec and query, and the apply of all specs.
#include "schemafixture.h"

#include "LibDatabase/qt/schema/omspeclistqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace schematest;

namespace
{
// Fixture for the deletion tests and for build, apply, close and help of the same dialog. Where a
// question is expected, the answer is queued before the press that raises it.
class SpecDelete : public SchemaFixture
{
protected:
    // Selects the spec or query and clicks Delete, as the user does.
    void press_delete(OmSpecListQt& d, int id)
    {
        // Replaces the selection, so exactly one id is marked when the button is clicked. Specs
        // and queries share this list and are both chosen by id.
        d.specList->m_selected.clear();
        d.specList->m_selected.add(id, -1, -1);
        // Emptied before the click, so that first message, last message and number of messages all
        // refer to this one deletion.
        messages().clear();
        d.show();
        OmButtonQt* button = d.get_delete_button();
        // A failed ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};
} // namespace

TEST_F(SpecDelete, RefusalsNameTheReason)
{
    // A and B both inherit Base, and the refusal lists them as "A, B". Used has no referrer but
    // one item, and no other spec has the same text, so it is refused without a merge offer.
    OmObjectSpec& base = add_spec("Base", "$<a> = init(\"1\");");
    add_spec("A", "inherits Base;");
    add_spec("B", "inherits Base;\n$<b> = init(\"2\");");
    OmObjectSpec& used = add_spec("Used", "$<u> = init(\"u\");");
    add_item("e", {{"Title", "x"}}, used.get_id());
    const OmObjectSpec* def = m_db.get_objectspec_by_name(OmDatabase::C_DefaultSpecName);
    const OmObjectSpec* top = m_db.get_objectspec_by_name(OmDatabase::C_TopLevelSpecName);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(top, nullptr);
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    // Compared again at the end: none of the refusals may change the number of specs.
    const int specs = m_db.get_nobjectspecs();
    struct Case {
        int id;
        std::string text;
    };
    const Case cases[] = {
        {base.get_id(), "Object spec \"Base\" is referenced in \"A, B\" and cannot be deleted."},
        {used.get_id(),
         "Object spec \"Used\" is in use and cannot be deleted.\nIf the text of this spec is "
         "made identical to the text of another spec, you will be able to merge the two."},
    };
    for (const Case& c : cases) {
        press_delete(d, c.id);
        settle();
        EXPECT_EQ(last_message(), c.text);
        EXPECT_EQ(messages().size(), 1u) << "no question follows a refusal";
    }
    // Default and TopLevel, unless a spec refers to them first.
    for (const OmObjectSpec* spec : {def, top}) {
        // Filled by objectspec_referenced with the names of the referring specs. Which message is
        // due depends on the fixture's database, so the expectation is chosen at run time; a
        // reference takes precedence over the rule that the spec must exist.
        std::string referrers;
        press_delete(d, spec->get_id());
        settle();
        if (m_db.objectspec_referenced(spec->get_name(), referrers)) {
            EXPECT_EQ(last_message(), "Object spec \"" + spec->get_name() +
                                          "\" is referenced in \"" + referrers +
                                          "\" and cannot be deleted.");
        } else {
            EXPECT_EQ(last_message(), "Cannot delete... All databases must have a \"" +
                                          spec->get_name() + "\" object spec.");
        }
    }
    // Nothing selected.
    d.specList->m_selected.clear();
    // Clicked directly, since press_delete would select an id first.
    QTest::mouseClick(d.get_delete_button(), Qt::LeftButton);
    EXPECT_EQ(last_message(), "Please select a spec to delete.");
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    // The dialog is marked as needing an apply although no deletion went through.
    EXPECT_TRUE(d.need_apply());
}

TEST_F(SpecDelete, QuestionNamesTheSpecAndYesDeletesAsOneStep)
{
    OmObjectSpec& note = add_spec("Note", "$<n> = init(\"\");");
    OmQuery& late = add_query("Late", "Field: Title=T, From=e, Value=Title;");
    // Closes the setup as an operation of its own, so that the undo below takes back the deletion
    // and not the added spec.
    ASSERT_EQ(m_db.complete_operation("setup"), OmErrC_ok);
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    const int specs = m_db.get_nobjectspecs();

    answer(OmMessageBox::C_No);
    press_delete(d, note.get_id());
    settle();
    EXPECT_EQ(last_message(), "Are you sure you want to delete \"Note\"?");
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);

    // Copied while the spec still exists; after the deletion the reference must not be used.
    const int noteId = note.get_id();
    answer(OmMessageBox::C_Yes);
    press_delete(d, noteId);
    settle();
    EXPECT_EQ(m_db.get_objectspec_by_name("Note"), nullptr) << reports_text();
    EXPECT_EQ(m_db.get_nobjectspecs(), specs - 1);
    for (const std::string& r : rows(*d.specList)) {
        EXPECT_NE(r, "OS: Note");
    }
    // One undo step, under the dialog's name, brings it back.
    EXPECT_EQ(m_db.get_undo_operation(), "Delete Object Spec");
    // The list was checked without the spec just before, so finding the name again shows that this
    // single undo restored it.
    ASSERT_EQ(m_db.undo(), OmErrC_ok) << last_error();
    EXPECT_NE(m_db.get_objectspec_by_name("Note"), nullptr);

    answer(OmMessageBox::C_Yes);
    press_delete(d, late.get_id());
    settle();
    // A query goes through the same question and is recorded under the same undo name as a spec.
    // It was the only query, hence the count of 0.
    EXPECT_EQ(messages().front(), "Are you sure you want to delete \"Late\"?");
    EXPECT_EQ(m_db.get_nqueries(), 0);
    EXPECT_EQ(m_db.get_undo_operation(), "Delete Object Spec");
}

TEST_F(SpecDelete, MergeMovesTheObjectsToTheIdenticalSpec)
{
    // The two texts are identical, which is what turns the refusal for a spec in use into an offer
    // to merge.
    OmObjectSpec& keep = add_spec("Keep", "$<k> = init(\"1\");");
    OmObjectSpec& gone = add_spec("Gone", "$<k> = init(\"1\");");
    // Two objects, so that the merge has to move all users of the spec and not only the first.
    QueryTestItem* a = add_item("e", {{"Title", "a"}}, gone.get_id());
    QueryTestItem* b = add_item("e", {{"Title", "b"}}, gone.get_id());
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);

    answer(OmMessageBox::C_No);
    press_delete(d, gone.get_id());
    settle();
    EXPECT_EQ(last_message(), "Object spec \"Gone\" is in use.\nWould you like to merge to spec "
                              "\"Gone\" with the spec \"Keep\"?");
    // No leaves the spec in place, so the same deletion can be tried again with Yes.
    EXPECT_NE(m_db.get_objectspec_by_name("Gone"), nullptr);

    const int goneId = gone.get_id();
    answer(OmMessageBox::C_Yes);
    press_delete(d, goneId);
    settle();
    EXPECT_EQ(m_db.get_objectspec_by_name("Gone"), nullptr);
    // The items outlive the spec they used; only their spec id changes, to that of the spec that
    // is kept.
    EXPECT_EQ(a->get_specid(), keep.get_id());
    EXPECT_EQ(b->get_specid(), keep.get_id());
    // Moving the objects does not get a name of its own: the merge is recorded like a plain
    // deletion.
    EXPECT_EQ(m_db.get_undo_operation(), "Delete Object Spec");
}

TEST_F(SpecDelete, BuildStopsAtTheFirstFailureAndSelectsIt)
{
    // The order matters. Good parses, Bad is the first failure, and AlsoBad must not be reached;
    // its parent has another name so that the result text can tell the two apart.
    add_spec("Good", "$<g> = init(\"1\");");
    OmObjectSpec& bad = add_spec("Bad", "inherits Nowhere;");
    add_spec("AlsoBad", "inherits Elsewhere;");
    add_query("Late", "Field: Title=T, From=e, Value=Title;");
    OmSpecListQt d(m_db, nullptr);
    d.show();
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.build_pressed();
    settle();
    // The failing spec becomes the selection, and the details pane shows its text beside the error
    // in the results pane.
    EXPECT_TRUE(d.specList->m_selected.is_marked(bad.get_id(), -1, -1));
    EXPECT_NE(d.get_latest_compile().find("Nowhere"), std::string::npos) << d.get_latest_compile();
    EXPECT_EQ(d.get_latest_compile().find("Elsewhere"), std::string::npos) << "later not parsed";
    EXPECT_EQ(d.specDetails->toPlainText().toStdString(), bad.get_text());
    EXPECT_EQ(d.resultsText->toPlainText().toStdString(), d.get_latest_compile());
    EXPECT_FALSE(d.buildBox->isHidden());
    shot(d, "schema_dialog_build_failed");

    // Applying with the same fault applies nothing.
    messages().clear();
    QSignalSpy applied(&d, &OmSpecListQt::specs_applied);
    // An apply builds first and gives up when that build fails. The flag therefore stays set, and
    // closing the dialog would still ask.
    d.apple_pressed();
    settle();
    EXPECT_EQ(messages().front(), "There were build error - See \"Results\"");
    EXPECT_TRUE(d.need_apply());
}

TEST_F(SpecDelete, BuildAndApplyPassWhenAllSpecsParse)
{
    add_spec("Good", "$<g> = init(\"1\");");
    add_query("Late", "Field: Title=T, From=e, Value=Title;");
    OmSpecListQt d(m_db, nullptr);
    d.show();
    d.activateWindow();
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.build_pressed();
    EXPECT_EQ(d.get_latest_compile(), "Passed");
    EXPECT_EQ(d.resultsText->toPlainText(), "Passed");
    EXPECT_FALSE(d.buildBox->isHidden());

    d.clone_pressed(); // nothing selected: only marks the need to apply
    settle();
    // Created after the flag has been set and before the apply, so it counts that apply alone.
    QSignalSpy applied(&d, &OmSpecListQt::specs_applied);
    d.apple_pressed();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(d.get_latest_compile(), "Applied");
    // This check means something only because clone_pressed had set the flag before.
    EXPECT_FALSE(d.need_apply());
    EXPECT_TRUE(m_db.needs_save()) << "an apply marks the database changed";
    messages().clear();
    // With nothing left to apply, close ends the dialog directly, so no answer is queued for it.
    d.close_pressed();
    EXPECT_TRUE(d.is_closing());
    EXPECT_TRUE(messages().empty()) << "closes without asking";
}

// With every spec sound, a failing query is the first failure: it becomes
// the selection and its text shows; a sound build gives the list the
// keyboard focus.
TEST_F(SpecDelete, BuildSelectsAFailingQueryAndFocusesTheList)
{
    add_spec("Good", "$<g> = init(\"1\");");
    // The line does not parse as part of a query. The one spec is sound, so the build gets past
    // the specs and fails here.
    OmQuery& broken = add_query("Broken", "Nonsense: here;");
    OmSpecListQt d(m_db, nullptr);
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.build_pressed();
    settle();
    EXPECT_TRUE(d.specList->m_selected.is_marked(broken.get_id(), -1, -1));
    EXPECT_EQ(d.specDetails->toPlainText().toStdString(), broken.get_text());
    EXPECT_NE(d.get_latest_compile(), "Passed");
    EXPECT_FALSE(d.buildBox->isHidden());

    // The text is changed on the query itself, not in the dialog. The second build must read the
    // current text from the database to pass.
    broken.set_text("Field: Title=T, From=e, Value=Title;");
    d.build_pressed();
    settle();
    EXPECT_EQ(d.get_latest_compile(), "Passed");
    // focusWidget names the child that last took the focus within this window, so the check does
    // not depend on the window being active.
    EXPECT_EQ(d.focusWidget(), d.specList);
}

// Closing after a change: No closes without applying.
TEST_F(SpecDelete, ClosingWithNoLeavesTheSpecsUnapplied)
{
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.clone_pressed(); // nothing selected: only the flag
    messages().clear();
    // Queued before close_pressed, which asks because clone_pressed has set the flag.
    answer(OmMessageBox::C_No);
    d.close_pressed();
    settle();
    EXPECT_EQ(last_message(), "Do you want to apply the spec changes?");
    EXPECT_TRUE(d.is_closing());
    // Answering No is not a cancel: the dialog closes with ok and simply leaves the flag set.
    EXPECT_EQ(d.get_result(), OmErrC_ok);
    EXPECT_TRUE(d.need_apply()) << "not applied";
}

// The help button (F1) belongs to the schema's manual page and opens the
// page introduction over the dialog.
TEST_F(SpecDelete, HelpOpensThePageIntroductionOfTheSchemaPage)
{
    OmSpecListQt d(m_db, nullptr);
    ASSERT_EQ(d.start(-1), OmErrC_ok);
    d.resize(600, 420);
    d.show();
    EXPECT_EQ(d.get_manual(), "ririz_dbschema.html");
    EXPECT_EQ(d.get_summary(), "This dialog lets you change the structure of underneath the "
                               "application by adding extra data or adding queries.");
    // The button belongs to the dialog's button box, which may have none, so it is checked before
    // use.
    OmButtonQt* help = d.buttonBox->get_help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence("F1"));
    // Compares only the first line of the tip; whatever follows the first line break is left open.
    EXPECT_EQ(help->toolTip().section('\n', 0, 0).toStdString(), "Show help for this page.");
    help->click();
    // Found as a child of the dialog, which ties its lifetime to it. The QPointer turns null by
    // itself if the introduction is destroyed.
    QPointer<OmPageIntroQt> tour = d.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull()) << "the introduction opens over the dialog";
    // Asks whether the button would show if the introduction were shown, so the answer does not
    // depend on the introduction being on screen yet.
    EXPECT_TRUE(tour->manualButton->isVisibleTo(tour)) << "the dialog has a manual page";
    tour->close();
}
