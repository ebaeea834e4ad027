// The spec, query and script editors: their opening modes, the build check,
// Ok and Cancel, the checked spec name, and the external editor round trip.
#include "schemafixture.h"

#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/qt/schema/omqueryeditqt.h"
#include "LibDatabase/qt/schema/omscripteditqt.h"
#include "LibDatabase/qt/schema/omspeceditqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QTest>
#include <QTextBlock>

#include <fstream>

using namespace schematest;

namespace
{
// Gives each test two specs, one inheriting the other, and one query, so that renames, clones and
// name clashes have something to act on. The pointers are handed to m_db when added; the fixture
// never deletes them.
class Editors : public SchemaFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it loads m_db, which the helpers below add to.
        SchemaFixture::SetUp();
        m_task = &add_spec("Task", "$<owner> = init(\"me\");");
        // Job comes after Task because add_spec parses the text at once, and Job's text refers to
        // Task by name.
        m_job = &add_spec("Job", "inherits Task;");
        m_late = &add_query("Late", "Field: Title=T, From=e, Value=Title;");
        ASSERT_EQ(m_db.complete_operation("setup"), OmErrC_ok);
        QDir().mkpath(QString::fromStdString(omapplication().get_cache_dir()));
    }
    void TearDown() override
    {
        // The native hooks and the script time limit are shared by the whole process. They are put
        // back here rather than at the end of the test that changes them, since a failed ASSERT
        // leaves that test early and would pass them on to the next one.
        om_reset_dbnative_hooks();
        OmDBScript::set_time_limit(0);
        SchemaFixture::TearDown();
    }
    // An editor program that records what it was given and appends a line.
    std::string fake_editor(const std::string& append)
    {
        const std::string path = temp_path("editor.sh");
        std::ofstream out(path);
        // The script copies the file before it appends, so seen.txt holds exactly what the editor
        // was handed. The append text lands inside a single-quoted printf format, so it must hold
        // no quote, and a percent sign or backslash in it would be interpreted.
        out << "#!/bin/sh\ncp \"$1\" '" << temp_path("seen.txt") << "'\necho \"$1\" > '"
            << temp_path("seen_path.txt") << "'\nprintf '" << append << "' >> \"$1\"\n";
        // Closing flushes the script to disk; Linux also refuses to execute a file that is still
        // open for writing.
        out.close();
        // A stream creates its file without the execute permission, so the script could not be
        // started without this step.
        QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
        OmEditorFileQt::set_test_editor(path, true);
        return path;
    }
    // Returns the whole file, or an empty string if it cannot be opened, so an editor that never
    // ran shows up as a failed comparison.
    std::string read(const std::string& name) const
    {
        std::ifstream in(temp_path(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Compares only the start of the tooltip, so text that follows it, such as a shortcut, does
    // not matter. The search covers nested children too, hidden ones included.
    static bool has_button(QWidget& w, const char* tip)
    {
        for (OmButtonQt* b : w.findChildren<OmButtonQt*>()) {
            if (b->toolTip().startsWith(tip)) {
                return true;
            }
        }
        return false;
    }
    OmObjectSpec* m_task = nullptr;
    OmObjectSpec* m_job = nullptr;
    OmQuery* m_late = nullptr;
};

// Collects the results that an editor reports through its slot. As a Q_OBJECT class declared in a
// source file, it needs the moc include at the end of this file.
struct SlotSink : public QObject {
    Q_OBJECT
public:
    std::vector<int> results;
public Q_SLOTS:
    void done(int r) { results.push_back(r); }
};
} // namespace

// Each answer is queued before start_edit, because the dialog runs inside that call and the checks
// on the open editor can only be made from the queued function.
TEST_F(Editors, SpecEditorOpensForEditCloneAndAdd)
{
    SlotSink sink;
    // The leading 1 is the code that Qt's SLOT macro puts before a signature. The name is matched
    // at run time, so renaming done() compiles but breaks the connection unless this string
    // follows.
    const OmSlotQt slot(&sink, "1done(int)");
    const int specs = m_db.get_nobjectspecs();
    // Clone: a copy named with "Copy", gone again after Cancel.
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        // Casting to a reference throws if another kind of dialog was opened, so a wrong editor
        // fails the test instead of being skipped.
        auto& e = dynamic_cast<OmSpecEditQt&>(dialog);
        EXPECT_EQ(e.specNameField->text(), "TaskCopy");
        EXPECT_EQ(e.specDetails->toPlainText().toStdString(), m_task->get_text());
        EXPECT_FALSE(e.is_changed()) << "showing is no change";
        // The copy is already in the database while its editor is open, which is why Cancel has to
        // take it out again.
        EXPECT_EQ(m_db.get_nobjectspecs(), specs + 1);
        shot(e, "spec_editor");
    });
    // The first id names a spec to edit and the second a spec to clone; -1 in both places adds a
    // new one.
    ASSERT_EQ(OmSpecEditQt::start_edit(m_db, -1, m_task->get_id(), slot, nullptr), OmErrC_ok);
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    EXPECT_EQ(m_db.get_objectspec_by_name("TaskCopy"), nullptr);
    // Add: empty fields; Cancel without typing asks nothing.
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmSpecEditQt&>(dialog);
        EXPECT_TRUE(e.specNameField->text().isEmpty());
        EXPECT_TRUE(e.specDetails->toPlainText().isEmpty());
    });
    ASSERT_EQ(OmSpecEditQt::start_edit(m_db, -1, -1, slot, nullptr), OmErrC_ok);
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    EXPECT_TRUE(messages().empty());
    // A new spec is not added without a name.
    answer_dialog(OmErrC_ok, [&](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmSpecEditQt&>(dialog);
        e.specDetails->setPlainText("$<x> = init(\"1\");");
        e.ok_pressed();
        EXPECT_FALSE(e.is_closing());
        EXPECT_TRUE(reported("Please give the spec a name.")) << reports_text();
        // Queued only after the refused Ok: the next message box takes the answer, so an earlier
        // one would be used up by the box about the empty name and leave the cancel question
        // without a reply.
        answer(OmMessageBox::C_Yes);
        e.cancel_pressed();
        settle();
        EXPECT_TRUE(e.is_closing());
    });
    ASSERT_EQ(OmSpecEditQt::start_edit(m_db, -1, -1, slot, nullptr), OmErrC_ok);
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    // One result arrives per dialog. The third is -1 as well, although its scripted result is Ok,
    // because the editor was cancelled from within.
    EXPECT_EQ(sink.results, (std::vector<int>{-1, -1, -1}));
    // A missing spec opens nothing.
    for (const auto& ids : {std::pair<int, int>{999999, -1}, {-1, 999999}}) {
        // The two pairs try the unknown id once as the spec to edit and once as the spec to clone.
        const int r = OmSpecEditQt::start_edit(m_db, ids.first, ids.second, slot, nullptr);
        EXPECT_TRUE(isomerr(r));
        EXPECT_NE(last_error().find("Assertion Failed: spec != nullptr"), std::string::npos)
            << last_error();
    }
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    // Only the box that refused the empty name went unanswered.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 1);
}

TEST_F(Editors, SpecBuildShowsTheProblemWithTheCursorOnItsLine)
{
    const std::string text = "$<a> = init(\"1\");\n$<b> = init(\"2\");\n$<c> = init(\"3\");\n"
                             "$<d> = init(\"4\");\ninherits Missing;\n";
    // Where the parser places this problem.
    OmObjectSpec probe;
    probe.set_name("Task");
    probe.set_text(text);
    int line = -1;
    // A separate spec with the same text is parsed first, so the expected line and message come
    // from the parser itself and need no change here when its wording does.
    ASSERT_TRUE(isomwarn(m_db.parse_objectspec(probe, &line)));
    // Read before the errors are cleared; the clearing keeps the probe's problem apart from those
    // the editor raises.
    const std::string problem = omuserinfo_get();
    get_omerror()->clear_all();

    // The editor is constructed directly here, without start_edit, so the test itself opens the
    // edit on the spec first.
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt e(m_db, *m_task, nullptr);
    e.show();
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    e.specDetails->setPlainText(QString::fromStdString(text));
    e.build_pressed();
    EXPECT_EQ(e.buildText->toPlainText().toStdString(), problem);
    EXPECT_FALSE(e.buildBox->isHidden());
    EXPECT_EQ(e.specDetails->textCursor().blockNumber(), std::max(line, 1) - 1);
    // Ok on the faulty text commits nothing and stays open.
    e.ok_pressed();
    EXPECT_FALSE(e.is_closing());
    EXPECT_EQ(last_message(), "There is an error in this spec (see build results).");
    // A correct text passes.
    e.specDetails->setPlainText("$<owner> = init(\"you\");");
    // Building again must replace the earlier problem, not add to it, as the whole text is
    // compared with "Passed".
    e.build_pressed();
    EXPECT_EQ(e.buildText->toPlainText(), "Passed");
    e.build_close_pressed();
    EXPECT_TRUE(e.buildBox->isHidden());
    answer(OmMessageBox::C_Yes);
    e.cancel_pressed();
    settle();
    EXPECT_TRUE(e.is_closing());
    EXPECT_EQ(m_task->get_text(), "$<owner> = init(\"me\");") << "reverted";
}

TEST_F(Editors, SpecCancelAsksOnlyAfterAChange)
{
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt e(m_db, *m_task, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    EXPECT_FALSE(e.is_changed());
    e.specNameField->setText("Tasks");
    EXPECT_TRUE(e.is_changed());
    // No comes first to show that the dialog survives a refused cancel. Each answer serves one
    // box, so the second cancel needs its own.
    answer(OmMessageBox::C_No);
    e.cancel_pressed();
    settle();
    EXPECT_EQ(last_message(),
              "If you Cancel, you will lose your changes. Are you sure you want to cancel?");
    EXPECT_FALSE(e.is_closing());
    answer(OmMessageBox::C_Yes);
    e.cancel_pressed();
    settle();
    EXPECT_TRUE(e.is_closing());
    // A cancelled editor gives -1, where a successful Ok gives the id of the edited spec.
    EXPECT_EQ(e.get_result(), -1);
    EXPECT_EQ(m_task->get_name(), "Task");
}

TEST_F(Editors, SpecOkRenamesReferencesAndRefusesBadNames)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case refused[] = {
        {"", "Please give the spec a name."},
        {"Two words", "The spec name \"Two words\" may hold only letters, digits and \"_\"."},
        {"Job", "There is already a spec named \"Job\"."},
    };
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt e(m_db, *m_task, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    // All the names go through the same open editor, so a refusal must leave it usable for the
    // next try. The three messages differ, so a report from an earlier case cannot satisfy a later
    // one.
    for (const Case& c : refused) {
        e.specNameField->setText(c.name);
        e.ok_pressed();
        EXPECT_FALSE(e.is_closing()) << c.name;
        EXPECT_TRUE(reported(c.message)) << reports_text();
        EXPECT_EQ(m_task->get_name(), "Task");
        // Job's text is checked too, because a rename that is refused after the references were
        // rewritten would leave Job inheriting from a name that does not exist.
        EXPECT_EQ(m_job->get_text(), "inherits Task;");
        get_omerror()->clear_all();
    }
    e.specNameField->setText("Work");
    // The escapes are the opening and closing typographic quotes. Once they are cleaned the text
    // equals the one from SetUp, so the name is the only lasting change to this spec.
    e.specDetails->setPlainText("$<owner> = init(\u201cme\u201d);");
    e.ok_pressed();
    ASSERT_TRUE(e.is_closing()) << last_error();
    EXPECT_EQ(e.get_result(), m_task->get_id());
    EXPECT_EQ(m_task->get_name(), "Work");
    EXPECT_EQ(m_task->get_text(), "$<owner> = init(\"me\");") << "typographic quotes cleaned";
    EXPECT_EQ(m_job->get_text(), "inherits Work;") << "references follow the rename";
    // Ok has to end the edit that edit_object opened above.
    EXPECT_FALSE(m_task->is_edited());
}

TEST_F(Editors, ExternalEditGetsTheShownTextAndReturnsItsFile)
{
    // Set before the editor is constructed, since the check for the button comes straight after
    // construction.
    fake_editor("added");
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt e(m_db, *m_task, nullptr);
    EXPECT_TRUE(has_button(e, "Edit using the external editor."));
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    // Typing that was not built still reaches the editor.
    e.specDetails->setPlainText("$<owner> = init(\"typed\");");
    e.edit_pressed();
    EXPECT_EQ(read("seen.txt"), "$<owner> = init(\"typed\");");
    const std::string path = OmEditorFileQt::file_path(m_db, m_task->get_id());
    // The newline comes from echo in the script and is not part of the path.
    EXPECT_EQ(read("seen_path.txt"), path + "\n");
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).fileName().toStdString(),
              QFileInfo(QString::fromStdString(m_file)).fileName().toStdString() + ".editSpec." +
                  std::to_string(m_task->get_id()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "the file goes afterwards";
    // The script adds "added" with no line end, so the newline after it was supplied on the way
    // back into the editor.
    EXPECT_EQ(e.get_text(), "$<owner> = init(\"typed\");added\n") << "a final newline";
    EXPECT_EQ(m_task->get_text(), e.get_text());
    EXPECT_EQ(e.specDetails->toPlainText().toStdString(), e.get_text());
    EXPECT_TRUE(e.is_changed());
    EXPECT_TRUE(e.isEnabled());

    // A link planted at the path is not written through.
    const std::string target = temp_path("target.txt");
    std::ofstream(target) << "keep";
    // The link can be made because the first round removed its file from this path, as checked
    // above.
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), QString::fromStdString(path)));
    e.edit_pressed();
    EXPECT_EQ(read("target.txt"), "keep");
    EXPECT_TRUE(reported("Could not create the file " + path)) << reports_text();
    // Removes the link itself; the file it points to stays.
    QFile::remove(QString::fromStdString(path));
    answer(OmMessageBox::C_Yes);
    e.cancel_pressed();
    settle();

    // Without an editor there is no button.
    OmEditorFileQt::set_test_editor("", true);
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt plain(m_db, *m_task, nullptr);
    EXPECT_FALSE(has_button(plain, "Edit using the external editor."));
    // Nothing was typed in this editor, so no answer is queued for a question.
    plain.cancel_pressed();
}

TEST_F(Editors, QueryEditorClonesBuildsAndCommits)
{
    SlotSink sink;
    const OmSlotQt slot(&sink, "1done(int)");
    const int queries = m_db.get_nqueries();
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmQueryEditQt&>(dialog);
        EXPECT_EQ(e.queryNameField->text(), "LateCopy");
        EXPECT_EQ(e.queryDetails->toPlainText().toStdString(), m_late->get_text());
        shot(e, "query_editor");
    });
    ASSERT_EQ(OmQueryEditQt::start_edit(m_db, -1, m_late->get_id(), slot, nullptr), OmErrC_ok);
    EXPECT_EQ(m_db.get_nqueries(), queries);
    EXPECT_TRUE(isomerr(OmQueryEditQt::start_edit(m_db, 999999, -1, slot, nullptr)));
    EXPECT_NE(last_error().find("Assertion Failed: query != nullptr"), std::string::npos)
        << last_error();

    ASSERT_EQ(m_db.edit_object(m_late->get_id(), false, -1), OmErrC_ok);
    OmQueryEditQt e(m_db, *m_late, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    EXPECT_FALSE(e.is_changed());
    e.queryNameField->setText("Overdue");
    e.queryDetails->setPlainText("Field: Title=T, From=e, Value=Title;\nPrompt: Value=x;");
    e.build_pressed();
    EXPECT_FALSE(e.buildBox->isHidden());
    EXPECT_NE(e.get_test_results(), "Passed");
    // The first line is the valid query from SetUp and the fault is on the second, which is block
    // 1.
    EXPECT_EQ(e.queryDetails->textCursor().blockNumber(), 1) << e.get_test_results();
    e.ok_pressed();
    EXPECT_EQ(last_message(), "There is an error in this query (see build results).");
    EXPECT_FALSE(e.is_closing());
    e.queryDetails->setPlainText("Field: Title=T, From=e, Value=Title;");
    // Ok is pressed with no new Build in between, so the failed result of the earlier Build must
    // not count against the corrected text.
    e.ok_pressed();
    ASSERT_TRUE(e.is_closing());
    EXPECT_EQ(e.get_result(), m_late->get_id());
    EXPECT_EQ(m_late->get_name(), "Overdue");
}

// Ctrl+B builds wherever the cursor is, the name field included, and the
// field still takes the letters typed into it.
TEST_F(Editors, CtrlBBuildsFromTheNameField)
{
    ASSERT_EQ(m_db.edit_object(m_task->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(m_db.edit_object(m_late->get_id(), false, -1), OmErrC_ok);
    OmSpecEditQt spec(m_db, *m_task, nullptr);
    OmQueryEditQt query(m_db, *m_late, nullptr);
    struct Case {
        OmSourceEditQt* editor;
        OmLineEditQt* name;
    };
    // The cases hold the shared base type, so both editors go through identical steps; the trace
    // names the one that failed.
    for (const Case& c : {Case{&spec, spec.specNameField}, Case{&query, query.queryNameField}}) {
        SCOPED_TRACE(c.editor->objectName().toStdString());
        ASSERT_EQ(c.editor->update_display(), OmErrC_ok);
        c.editor->show();
        // Key focus and shortcuts depend on the active window, so the test waits for both
        // activation and focus before it sends keys.
        QApplication::setActiveWindow(c.editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.editor));
        c.name->setFocus();
        ASSERT_TRUE(omtest::wait_until([&] { return c.name->hasFocus(); }));
        ASSERT_TRUE(c.editor->buildBox->isHidden());
        // End moves the cursor behind the name and drops any selection, so the typed letter is
        // appended: "Task" becomes "Taskb" and "Late" becomes "Lateb".
        QTest::keyClick(c.name, Qt::Key_End);
        QTest::keyClick(c.name, Qt::Key_B);
        EXPECT_TRUE(c.name->text().endsWith("b")) << c.name->text().toStdString();
        EXPECT_TRUE(c.editor->buildBox->isHidden()) << "a plain b is typed, not a build";
        EXPECT_TRUE(c.name->hasFocus());
        QTest::keyClick(c.name, Qt::Key_B, Qt::ControlModifier);
        // The shortcut clicks the button as it shows being pressed.
        EXPECT_TRUE(omtest::wait_until([&] { return !c.editor->buildBox->isHidden(); }))
            << "Ctrl+B did not build";
        EXPECT_EQ(c.editor->get_test_results(), "Passed");
        // Hidden so that this window does not compete with the next editor for activation.
        c.editor->hide();
    }
}

TEST_F(Editors, QueryCancelRestoresTheName)
{
    ASSERT_EQ(m_db.edit_object(m_late->get_id(), false, -1), OmErrC_ok);
    OmQueryEditQt e(m_db, *m_late, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    e.queryNameField->setText("Other");
    // The query takes the typed name at once, while a spec keeps its old name until Ok. Cancel
    // therefore has to put the query's name back, not just drop the field.
    EXPECT_EQ(m_late->get_name(), "Other");
    answer(OmMessageBox::C_Yes);
    e.cancel_pressed();
    settle();
    ASSERT_TRUE(e.is_closing());
    EXPECT_EQ(m_late->get_name(), "Late");
}

// A query may not take another query's name, while keeping its own name or
// taking a free one goes through; a refused name leaves the dialog open.
TEST_F(Editors, QueryOkRefusesAnotherQuerysName)
{
    add_query("Overdue", "Field: Title=T, From=e, Value=Title;");
    ASSERT_EQ(m_db.complete_operation("second query"), OmErrC_ok);
    ASSERT_EQ(m_db.edit_object(m_late->get_id(), false, -1), OmErrC_ok);
    OmQueryEditQt e(m_db, *m_late, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    e.queryNameField->setText("Overdue");
    e.ok_pressed();
    EXPECT_FALSE(e.is_closing());
    EXPECT_TRUE(reported("There is already a query named \"Overdue\".")) << reports_text();
    get_omerror()->clear_all();
    e.queryNameField->setText("Overdue2");
    e.ok_pressed();
    ASSERT_TRUE(e.is_closing()) << last_error();
    EXPECT_EQ(m_late->get_name(), "Overdue2");

    // The query's own, unchanged name is no clash.
    ASSERT_EQ(m_db.edit_object(m_late->get_id(), false, -1), OmErrC_ok);
    OmQueryEditQt again(m_db, *m_late, nullptr);
    ASSERT_EQ(again.update_display(), OmErrC_ok);
    // The name check has to leave out the query being edited; otherwise "Overdue2" would be found
    // in the database and reported as a clash with itself.
    again.ok_pressed();
    EXPECT_TRUE(again.is_closing()) << last_error();
}

TEST_F(Editors, ScriptEditorModes)
{
    QueryTestItem* item = add_item("e", {{"Title", "x"}}, m_task->get_id());
    m_task->add_script(new OmDBScript("SpecScript", "var s = 1;", "S"));
    // The number counts from 0, and the flag chooses between the object's own scripts and those of
    // its spec. The item has none of its own, so 0 fails there; the spec has one, so 3 is past its
    // end.
    const struct {
        int no;
        bool own;
        const char* error;
    } missing[] = {
        {0, true, "Could not locate the numbered script."},
        {3, false, "Could not locate the numbered script."},
    };
    for (const auto& c : missing) {
        EXPECT_TRUE(isomerr(OmScriptEditQt::start(m_db, *item, c.no, c.own, nullptr)));
        EXPECT_NE(last_error().find(c.error), std::string::npos) << last_error();
    }
    QueryTestItem* orphan = add_item("e", {{"Title", "y"}});
    // Set after the item was added, to an id that no spec has, so the failure comes from looking
    // up the spec and not from adding the item.
    orphan->set_specid(999999);
    EXPECT_TRUE(isomerr(OmScriptEditQt::start(m_db, *orphan, 0, false, nullptr)));
    EXPECT_NE(last_error().find("Could not locate the object spec."), std::string::npos);

    // The spec's script: read only, only Close and help; nothing changes.
    for (int result : {static_cast<int>(OmErrC_ok), static_cast<int>(OmErrC_okCancel)}) {
        answer_dialog(result, [&](OmDialogQt& dialog) {
            auto& e = dynamic_cast<OmScriptEditQt&>(dialog);
            EXPECT_FALSE(e.nameField->isEnabled());
            EXPECT_FALSE(e.scriptField->isEnabled());
            EXPECT_EQ(e.nameField->text(), "SpecScript");
            EXPECT_TRUE(has_button(e, "Close this window."));
            EXPECT_FALSE(has_button(e, "Test build the spec."));
            // Setting text from code works on a disabled field too. With the Ok result in the
            // first round, this shows that the read-only mode itself keeps the change from being
            // stored.
            e.scriptField->setPlainText("changed");
        });
        ASSERT_EQ(OmScriptEditQt::start(m_db, *item, 0, false, nullptr), OmErrC_ok);
        EXPECT_EQ(m_task->get_script_no(0)->get_script(), "var s = 1;");
    }
    // A new script of the object: empty, no error pane; Ok appends it.
    answer_dialog(OmErrC_ok, [&](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmScriptEditQt&>(dialog);
        EXPECT_TRUE(e.nameField->text().isEmpty());
        EXPECT_TRUE(e.errorText->isHidden());
        EXPECT_EQ(e.shortcutField->maxLength(), 10);
        e.nameField->setText("Mine");
        e.shortcutField->setText("M");
        e.scriptField->setPlainText("var m = 2;");
        shot(e, "script_editor");
    });
    // With the own flag set, -1 asks for a new script instead of being refused as a missing
    // number.
    ASSERT_EQ(OmScriptEditQt::start(m_db, *item, -1, true, nullptr), OmErrC_ok);
    ASSERT_EQ(item->get_nscripts(), 1);
    EXPECT_EQ(item->get_script_no(0)->get_name(), "Mine");
    EXPECT_EQ(item->get_script_no(0)->get_shortcut(), "M");
    EXPECT_EQ(item->get_script_no(0)->get_script(), "var m = 2;");
    // Cancel after typing stores nothing and asks nothing.
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        dynamic_cast<OmScriptEditQt&>(dialog).scriptField->setPlainText("var z;");
    });
    // The script now exists under number 0, so this opens it for editing. Unlike the spec editor,
    // this one drops typed changes on Cancel without a question.
    ASSERT_EQ(OmScriptEditQt::start(m_db, *item, 0, true, nullptr), OmErrC_ok);
    EXPECT_EQ(item->get_script_no(0)->get_script(), "var m = 2;");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(Editors, ScriptWrittenBuiltAndRunUnderTheStoredLimits)
{
    // The hook must answer true before the first run, or the script would not execute and there
    // would be no error text to show.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    QueryTestItem* item = add_item("e", {{"Title", "x"}});
    item->add_script(new OmDBScript("Broken", "var a = 1;\nthrow new Error(\"bad\");", ""));
    item->get_script_no(0)->run(*item, false);
    ASSERT_FALSE(item->get_script_no(0)->get_error_text().empty());
    // A copy by value, so the expected line and message do not depend on the item's script, which
    // Ok changes later.
    const OmDBScript failed = *item->get_script_no(0);
    // Saving first brings needs_save to false, so that it being true after Ok can only come from
    // the edit.
    ASSERT_EQ(m_db.save(true, true, false), OmErrC_ok) << last_error();
    ASSERT_FALSE(m_db.needs_save());

    OmScriptEditQt e(m_db, *item, item->get_script_no(0), true, nullptr);
    ASSERT_EQ(e.update_display(), OmErrC_ok);
    EXPECT_FALSE(e.errorText->isHidden());
    EXPECT_EQ(e.errorText->toPlainText().toStdString(),
              "Line " + std::to_string(failed.get_error_line()) + ", " + failed.get_error_text());
    // Build: a syntax error shows the check's message; a good text hides it.
    e.scriptField->setPlainText("var = ;");
    e.build_pressed();
    EXPECT_FALSE(e.errorText->isHidden());
    EXPECT_FALSE(e.errorText->toPlainText().isEmpty());
    // Typographic quotes pass Build, and Ok stores what Build approved.
    e.scriptField->setPlainText("var t = \u201ca\u201d; while (true) {}");
    // Build accepts the endless loop, so it checks the script without running it; running it would
    // not return here, as no time limit has been set yet.
    e.build_pressed();
    EXPECT_TRUE(e.errorText->isHidden());
    e.ok_pressed();
    ASSERT_TRUE(e.is_closing());
    // Looked up again after Ok rather than kept from before, as the edit may have replaced the
    // object.
    const OmDBScript* stored = item->get_script_no(0);
    EXPECT_EQ(stored->get_script(), "var t = \"a\"; while (true) {}");
    EXPECT_TRUE(stored->get_error_text().empty()) << "Ok clears the error";
    EXPECT_TRUE(m_db.needs_save()) << "the edit reaches the next save";
    // The user's script runs under the same time limit as a stored one.
    OmDBScript::set_time_limit(200);
    // Only the time limit ends this loop, so without the call above the test would hang.
    EXPECT_EQ(item->get_script_no(0)->run(*item, false), OmErrC_okCancel);
    EXPECT_EQ(item->get_script_no(0)->get_error_text(), OmDBScript::C_TimeLimitText);
    // And not at all when the file is not trusted.
    om_reset_dbnative_hooks();
    // The time limit's message has to go first, or it would still be there for the last check.
    item->get_script_no(0)->clear_error();
    item->get_script_no(0)->set_script("throw new Error(\"ran\");");
    EXPECT_EQ(item->get_script_no(0)->run(*item, false), OmErrC_okCancel);
    // Both a stopped run and a refused one return okCancel, so the return value cannot tell them
    // apart. The empty text does: had the script run, its error would have left "ran" here.
    EXPECT_TRUE(item->get_script_no(0)->get_error_text().empty());
}

#include "test_editors.moc"
