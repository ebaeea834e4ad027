// The script panel of an object, the "Global Scripts" dialog, and the
// database window's hooks that open the schema dialog and the script editor.
#include "common/omuserevents.h"
#include "schemafixture.h"

#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/qt/schema/omglobalscriptqt.h"
#include "LibDatabase/qt/schema/omscripteditqt.h"
#include "LibDatabase/qt/schema/omscriptlistqt.h"
#include "LibDatabase/qt/schema/omspeclistqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

using namespace schematest;

namespace
{
// Fixture for the script panel and for the dialogs and window hooks that lead to the script
// editor. The tests compare the visible rows with the scripts held by the object, the spec or the
// database.
class ScriptList : public SchemaFixture
{
protected:
    // Joins name and shortcut of each row with a bar, so one comparison covers content, order and
    // number of rows. A script without a shortcut ends in the bar, as in "Mine|".
    std::vector<std::string> user_rows(const OmScriptListQt& l) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.userScriptList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = l.userScriptList->topLevelItem(i);
            out.push_back((r->text(0) + "|" + r->text(1)).toStdString());
        }
        return out;
    }
};

// A window whose schema hook is the real one.
class SchemaWindow : public OmDBManagerQt
{
public:
    explicit SchemaWindow(OmDatabase& db) : OmDBManagerQt(db, nullptr) {}
    // Records the ids in place of moving a real window to the object, which lets a test check what
    // was to be selected. Returning ok reports the selection as successful.
    int select_notify(const OmIdList& ids) override
    {
        m_selected = ids;
        return OmErrC_ok;
    }
    OmIdList m_selected;
};
} // namespace

TEST_F(ScriptList, ListsTheObjectsAndTheSpecsScripts)
{
    // One script on the spec and one on the item: the panel must show the first in the system list
    // and the second in the user list.
    OmObjectSpec& spec = add_spec("Task", "$<owner> = init(\"me\");");
    spec.add_script(new OmDBScript("Check", "var c;", "C"));
    QueryTestItem* item = add_item("e", {{"Title", "x"}}, spec.get_id());
    item->add_script(new OmDBScript("Mine", "var m;", ""));
    // Created without a spec id, so the second panel has no spec to take system scripts from.
    QueryTestItem* bare = add_item("e", {{"Title", "y"}});

    OmScriptListQt l;
    ASSERT_EQ(l.initialise(m_db, *item), OmErrC_ok);
    ASSERT_EQ(l.update_display(), OmErrC_ok);
    EXPECT_EQ(user_rows(l), std::vector<std::string>{"Mine|"});
    ASSERT_EQ(l.specScriptList->topLevelItemCount(), 1);
    EXPECT_EQ(l.specScriptList->topLevelItem(0)->text(1), "C");

    OmScriptListQt none;
    ASSERT_EQ(none.initialise(m_db, *bare), OmErrC_ok);
    ASSERT_EQ(none.update_display(), OmErrC_ok);
    EXPECT_EQ(none.specScriptList->topLevelItemCount(), 0) << "no spec, no system scripts";

    // No selection: edit and delete do nothing; add opens a new script.
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l, omtest::C_EventWaitMs));
    QTest::mouseClick(l.editScriptButton, Qt::LeftButton);
    QTest::mouseClick(l.deleteScriptButton, Qt::LeftButton);
    settle();
    // Checked before the add button is pressed, while the log can hold only what the edit and
    // delete presses would have caused.
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmScriptEditQt&>(dialog);
        e.nameField->setText("Added");
        e.shortcutField->setText("A");
        e.scriptField->setPlainText("var a;");
    });
    QTest::mouseClick(l.addScriptButton, Qt::LeftButton);
    // The test does not call update_display again: the panel refreshes itself after the editor
    // closes, with the new script at the end.
    EXPECT_EQ(user_rows(l), (std::vector<std::string>{"Mine|", "Added|A"}));
    // Activating a system script opens it read only; it stays as it was.
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        EXPECT_FALSE(dynamic_cast<OmScriptEditQt&>(dialog).is_editable());
    });
    QTreeWidgetItem* system = l.specScriptList->topLevelItem(0);
    // visualItemRect is given in viewport coordinates; its centre is the point to click for this
    // row.
    omtest::double_click(l.specScriptList, l.specScriptList->visualItemRect(system).center());
    // The editor was closed with ok, yet the spec's text is the same as before.
    EXPECT_EQ(spec.get_script_no(0)->get_script(), "var c;");
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(ScriptList, DeleteAsksAndMarksTheChange)
{
    QueryTestItem* item = add_item("e", {{"Title", "x"}});
    item->add_script(new OmDBScript("Only", "var o;", ""));
    // Saving first clears the changed state, so needs_save at the end can only come from the
    // deletion.
    ASSERT_EQ(m_db.save(true, true, false), OmErrC_ok) << last_error();
    OmScriptListQt l;
    ASSERT_EQ(l.initialise(m_db, *item), OmErrC_ok);
    ASSERT_EQ(l.update_display(), OmErrC_ok);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l, omtest::C_EventWaitMs));
    QTreeWidgetItem* only = l.userScriptList->topLevelItem(0);
    ASSERT_NE(only, nullptr);
    // Item views take mouse events on their viewport, not on the widget itself. The click selects
    // the row; without a selection the delete button would do nothing.
    QTest::mouseClick(l.userScriptList->viewport(), Qt::LeftButton, {},
                      l.userScriptList->visualItemRect(only).center());
    // Each press of delete asks once, so an answer is queued before each. No keeps the script, and
    // the same row can be deleted by the next press.
    answer(OmMessageBox::C_No);
    QTest::mouseClick(l.deleteScriptButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(last_message(), "Are you sure you want to delete this script.");
    EXPECT_EQ(item->get_nscripts(), 1);
    answer(OmMessageBox::C_Yes);
    QTest::mouseClick(l.deleteScriptButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(item->get_nscripts(), 0);
    EXPECT_EQ(l.userScriptList->topLevelItemCount(), 0);
    EXPECT_TRUE(m_db.needs_save()) << "a deleted script reaches the next save";
}

TEST_F(ScriptList, GlobalScriptsEditTheDatabaseObject)
{
    ASSERT_EQ(m_db.save(true, true, false), OmErrC_ok) << last_error();
    // The database may already have scripts, so the test works with the difference: the new script
    // is expected at index before, the old count.
    const int before = m_db.get_nscripts();
    // Two dialogs are nested here. The outer lambda runs while the global dialog is open and
    // queues the answer for the editor before pressing add, which opens that editor.
    answer_dialog(OmErrC_ok, [&](OmDialogQt& dialog) {
        auto& g = dynamic_cast<OmGlobalScriptQt&>(dialog);
        EXPECT_EQ(g.windowTitle(), "Global Scripts");
        EXPECT_EQ(g.scriptList->userScriptList->topLevelItemCount(), before);
        answer_dialog(OmErrC_ok, [](OmDialogQt& editor) {
            auto& e = dynamic_cast<OmScriptEditQt&>(editor);
            e.nameField->setText("Everywhere");
            e.scriptField->setPlainText("var g;");
        });
        g.scriptList->on_addScriptButton_pressed();
        shot(g, "global_scripts");
    });
    ASSERT_EQ(OmGlobalScriptQt::start_edit(m_db, nullptr), OmErrC_ok);
    // Fatal on failure, because the next line reads the script at index before, which exists only
    // if one was added.
    ASSERT_EQ(m_db.get_nscripts(), before + 1);
    EXPECT_EQ(m_db.get_script_no(before)->get_name(), "Everywhere");
    EXPECT_TRUE(m_db.needs_save()) << "global script edits are saved, not lost at close";
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(ScriptList, WindowOpensTheSchemaDialogAndTheFailingScript)
{
    SchemaWindow w(m_db);
    // The schema hook runs the dialog and relays its end.
    int changed = 0;
    QObject::connect(&w, &OmDBManagerQt::schema_changed, [&] { ++changed; });
    OmObjectSpec& spec = add_spec("Task", "$<owner> = init(\"me\");");
    // The dialog ends with cancel, and schema_changed is still expected once: the window relays
    // the end of the dialog, not its result. The spec whose id was passed in is already selected.
    answer_dialog(OmErrC_okCancel, [&](OmDialogQt& dialog) {
        auto& d = dynamic_cast<OmSpecListQt&>(dialog);
        EXPECT_TRUE(d.specList->m_selected.is_marked(spec.get_id(), -1, -1));
    });
    ASSERT_EQ(w.open_schema(spec.get_id()), OmErrC_ok) << last_error();
    EXPECT_EQ(changed, 1);

    // A failing script of an object: activating its notification selects
    // the object and opens the script for mending.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    QueryTestItem* item = add_item("e", {{"Title", "x"}});
    item->add_script(new OmDBScript("Broken", "throw new Error(\"bad\");", ""));
    // The thrown error leaves its text in the script. That text is what the editor shows later, so
    // the test cannot go on without it.
    item->get_script_no(0)->run(*item, false);
    ASSERT_FALSE(item->get_script_no(0)->get_error_text().empty());
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmScriptEditQt&>(dialog);
        EXPECT_EQ(e.nameField->text(), "Broken");
        EXPECT_FALSE(e.errorText->isHidden());
        e.scriptField->setPlainText("var fixed = 1;");
    });
    // The id names the kind of notification, not an object. The window has to find the failing
    // script by itself, select its item and open the editor.
    w.notify_triggered(OmId(OmDBManager::C_ScriptError, -1, -1));
    EXPECT_TRUE(w.m_selected.is_marked(item->get_id(), -1, -1));
    EXPECT_EQ(item->get_script_no(0)->get_script(), "var fixed = 1;");
    // Storing the changed text also drops the old error, although the script has not been run
    // again here.
    EXPECT_TRUE(item->get_script_no(0)->get_error_text().empty());
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    om_reset_dbnative_hooks();
}

// Edit with a selected row, and activating a row, open that script of the
// object for editing; the list shows the edit afterwards.
TEST_F(ScriptList, EditAndActivationOpenTheSelectedScript)
{
    QueryTestItem* item = add_item("e", {{"Title", "x"}});
    item->add_script(new OmDBScript("First", "var f;", ""));
    item->add_script(new OmDBScript("Second", "var s;", "S"));
    OmScriptListQt l;
    ASSERT_EQ(l.initialise(m_db, *item), OmErrC_ok);
    ASSERT_EQ(l.update_display(), OmErrC_ok);
    // The list's selection holds row numbers: 1 is the second script. It is set directly and the
    // slot is called by hand, so no window has to be shown.
    l.userScriptList->m_selected.add(1, -1, -1);
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        auto& e = dynamic_cast<OmScriptEditQt&>(dialog);
        EXPECT_TRUE(e.is_editable());
        EXPECT_EQ(e.nameField->text(), "Second");
        e.nameField->setText("Renamed");
    });
    l.on_editScriptButton_pressed();
    // The rename shows up without a call to update_display, and the shortcut that was not touched
    // is kept.
    EXPECT_EQ(user_rows(l), (std::vector<std::string>{"First|", "Renamed|S"}));
    answer_dialog(OmErrC_ok, [](OmDialogQt& dialog) {
        EXPECT_EQ(dynamic_cast<OmScriptEditQt&>(dialog).nameField->text(), "First");
    });
    // The argument is the row to open, so "First" comes up although the selection was set to row
    // 1.
    l.user_id_activated(0);
    // A selection past the list opens nothing.
    l.userScriptList->m_selected.clear();
    l.userScriptList->m_selected.add(5, -1, -1);
    l.on_editScriptButton_pressed();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    // No answer is left over, so both editors queued above did open.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}
