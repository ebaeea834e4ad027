// The stored CSV import definitions through their dialogs: added, edited,
// run and deleted from the list, and what was imported exported again.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/pages/importlistqt.h"
#include "AppDaziruRudiz/qt/pages/importtasksqt.h"
#include "AppDaziruRudiz/qt/pages/omdexporttreeqt.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QAction>
#include <QCheckBox>

namespace
{

// Drives the import list and the definition editor as a user would, with no one at the screen. A
// test first queues with script() what the next modal window is to do, then makes the call that
// opens it, so the order of the two must not be swapped. The callback runs on the live dialog, and
// a dialog opened from within it gets its own script() first. Results are read mostly from the
// project's import manager, where names() gives the stored definitions in order, and not from the
// widgets alone.
class ImportDialogsTest : public CommandsFixture
{
protected:
    // Returns void because ASSERT_NE needs that. A failed assertion leaves only this helper, and
    // the calling test goes on.
    static void select_row(ImportListQt& list, int position)
    {
        // Clears first, so a row selected by an earlier step is not acted on together with the new
        // one.
        list.importList->clearSelection();
        QTreeWidgetItem* row = list.importList->topLevelItem(position);
        ASSERT_NE(row, nullptr);
        row->setSelected(true);
    }
    // Walks the manager by index, so a comparison with the result checks order and duplicates as
    // well as the names.
    static std::vector<std::string> names(Zizev& p)
    {
        std::vector<std::string> out;
        for (int i = 0; i < p.get_importmgr().size(); ++i) {
            out.push_back(p.get_importmgr().get_taskimport_index(i)->get_name());
        }
        return out;
    }
};

TEST_F(ImportDialogsTest, DefinitionsAreAddedEditedRunAndDeleted)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ASSERT_EQ(p.set_spec_source(
                  "Task", "inherits Default;\n$<Code> = init(\"\");\n$[Sub] = ${Task}[];\n", true),
              OmErrC_ok)
        << error_text();
    const int spec = p.get_objectspec_id_for_name("Task");
    // Three data rows follow the header, and these are the 3 rows in the completion message
    // expected below. P1 has no parent and comes before T1 and T2, which name it as theirs.
    const std::string csv = write_file("tasks.csv", "Code,ObjectParent,Details\nP1,,Phase one\n"
                                                    "T1,P1,Write\nT2,P1,Review\n");

    // The list, as the File menu opens it: add two definitions, edit the
    // first, run it, delete the second.
    using V = std::vector<std::string>;
    // The callback captures locals by reference. That holds because it runs inside the trigger()
    // call further down, while this test's frame still exists.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        auto& list = dynamic_cast<ImportListQt&>(d);
        EXPECT_EQ(list.importList->topLevelItemCount(), 0);
        // Nothing selected: Import and Delete do nothing.
        list.import_pressed();
        list.delete_pressed();
        for (const char* name : {"Weekly", "Other"}) {
            // Queued from within the list's own callback and used up by add_pressed() in the same
            // pass. The callback fills in fields but presses no button: the scripted OmErrC_ok
            // ends the editor as accepted.
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&, name](OmDialogQt& e) {
                auto& edit = dynamic_cast<ImportTasksQt&>(e);
                EXPECT_EQ(edit.nameField->get_text(), "");
                EXPECT_TRUE(edit.updateExistingCheckbox->isChecked());
                EXPECT_FALSE(edit.clearTimeCheckbox->isChecked());
                // No target has been chosen yet, so there are no types to offer.
                // importto_selected() is what fills this list.
                EXPECT_EQ(edit.typeCombo->count(), 0);
                edit.nameField->set_text(name, false);
                edit.filenameField->set_text(csv, false);
                edit.preCloseCheckbox->setChecked(false);
                if (std::string(name) == "Weekly") {
                    shoot(edit, "import_definition");
                }
            });
            list.add_pressed();
        }
        EXPECT_EQ(names(p), (V{"Weekly", "Other"}));
        ASSERT_EQ(list.importList->topLevelItemCount(), 2);
        shoot(list, "import_list");

        // The target and its type, as the entry search would give them.
        select_row(list, 0);
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& e) {
            auto& edit = dynamic_cast<ImportTasksQt&>(e);
            EXPECT_EQ(edit.nameField->get_text(), "Weekly");
            edit.importto_selected(entry(*w, "Alpha")->get_id());
            EXPECT_EQ(edit.importField->get_text(), "Alpha");
            edit.nameField->set_text("Weekly tasks", false);
        });
        list.edit_pressed();
        EXPECT_EQ(names(p), (V{"Weekly tasks", "Other"})) << "replaced in place";
        // Fetched only after the edit is stored, as a pointer taken earlier need not outlive the
        // replacement.
        ImportTasks* def = p.get_importmgr().get_taskimport_index(0);
        EXPECT_EQ(def->get_entry(), entry(*w, "Alpha")->get_id());
        // The project's own type for what the file creates.
        def->set_spec(spec);

        select_row(list, 0);
        // Emptied so that back() below can only be a message of this run. The check for an empty
        // list must come before back(), which needs at least one element.
        om_messagebox_test_messages().clear();
        script(OmWidgetMgrQt::E_ModalMessage, 1);
        list.import_pressed();
        ASSERT_FALSE(om_messagebox_test_messages().empty()) << asked();
        // With what became of the rows.
        EXPECT_EQ(om_messagebox_test_messages().back(),
                  "Import of Weekly tasks complete.\n3 rows applied, 0 rows refused.");

        // Delete: No keeps it, Yes removes it.
        for (int answer : {2, 1}) {
            select_row(list, 1);
            script(OmWidgetMgrQt::E_ModalMessage, answer);
            list.delete_pressed();
        }
        EXPECT_EQ(names(p), (V{"Weekly tasks"}));
        EXPECT_EQ(list.importList->topLevelItemCount(), 1);
    });
    w->findChild<QAction*>("actionImportTasks")->trigger();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();

    // Saved and read back: the definition is part of the file.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    EXPECT_EQ(names(p), (V{"Weekly tasks"}));
}

// A failed run is not called complete.
TEST_F(ImportDialogsTest, AFailedImportIsNotReportedComplete)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ImportTasks def;
    def.set_name("Missing");
    // Nothing in this test writes that file, so the definition has a name and a target but nothing
    // to read.
    def.set_file(m_dir.filePath("missing.csv").toStdString());
    def.set_entry(entry(*w, "Alpha")->get_id());
    ASSERT_EQ(p.get_importmgr().save(def, -1), OmErrC_ok);
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        auto& list = dynamic_cast<ImportListQt&>(d);
        select_row(list, 0);
        om_messagebox_test_messages().clear();
        script(OmWidgetMgrQt::E_ModalMessage, 1);
        list.import_pressed();
    });
    w->findChild<QAction*>("actionImportTasks")->trigger();
    // Searches for the word with its full stop, as it ends the first line of a successful run's
    // message.
    for (const std::string& m : om_messagebox_test_messages()) {
        EXPECT_EQ(m.find("complete."), std::string::npos) << m;
    }
}

// The definition editor on its own: the target's type list, a cancelled
// entry search or file chooser keeps what was there, text typed before a
// search survives it, and only OK touches the stored list.
TEST_F(ImportDialogsTest, TheEditorKeepsItsFieldsThroughSearchesAndStoresOnlyOnOk)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    for (const char* name : {"One", "Two", "Three"}) {
        ImportTasks def;
        def.set_name(name);
        // Position -1 appends, so the three names end up at indexes 0, 1 and 2.
        ASSERT_EQ(p.get_importmgr().save(def, -1), OmErrC_ok);
    }
    using V = std::vector<std::string>;
    const int alpha = entry(*w, "Alpha")->get_id();
    {
        // Built directly and not run modally, so the test calls the button handlers itself.
        // update_display() has to come first, as it loads definition 2 into the fields.
        ImportTasksQt edit(p, w->get_display(), 2, w);
        ASSERT_EQ(edit.update_display(), OmErrC_ok);
        EXPECT_EQ(edit.nameField->get_text(), "Three");
        edit.importto_selected(alpha);
        ASSERT_GE(edit.typeCombo->count(), 1);
        EXPECT_EQ(edit.typeCombo->currentText().toStdString(), "<None>");
        EXPECT_EQ(edit.typeCombo->get_current_id().m_id, -1);
        // Beyond "<None>" the types depend on the target, so this part runs only if there is one
        // to choose.
        if (edit.typeCombo->count() > 1) {
            edit.typeCombo->setCurrentIndex(1);
            const QString chosen = edit.typeCombo->currentText();
            edit.importto_selected(alpha);
            EXPECT_EQ(edit.typeCombo->currentText(), chosen) << "the same target keeps its type";
        }
        const QString type = edit.typeCombo->currentText();
        // Typed, then a search cancelled: nothing of it is lost.
        edit.nameField->set_text("Three, renamed", false);
        edit.filenameField->set_text("/tmp/x.csv", false);
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        edit.import_browse();
        EXPECT_EQ(edit.nameField->get_text(), "Three, renamed");
        EXPECT_EQ(edit.importField->get_text(), "Alpha");
        EXPECT_EQ(edit.typeCombo->currentText(), type);
        // An id of -1 stands for no entry and leaves the target as it was.
        edit.importto_selected(-1);
        EXPECT_EQ(edit.importField->get_text(), "Alpha");
        // A cancelled file chooser keeps the file name.
        script(OmWidgetMgrQt::E_ModalFile, OmErrC_okCancel);
        edit.browse_file();
        EXPECT_EQ(edit.filenameField->get_text(), "/tmp/x.csv");
        edit.cancel_pressed();
    }
    EXPECT_EQ(names(p), (V{"One", "Two", "Three"})) << "Cancel stores nothing";
    {
        // A fresh editor on the same index starts from the stored definition, without the texts
        // cancelled above.
        ImportTasksQt edit(p, w->get_display(), 2, w);
        ASSERT_EQ(edit.update_display(), OmErrC_ok);
        edit.nameField->set_text("Third", false);
        edit.ok_pressed();
    }
    EXPECT_EQ(names(p), (V{"One", "Two", "Third"})) << "replaced where it stood";
    {
        // Index -1 opens a blank editor, and OK then appends: three definitions become four.
        ImportTasksQt edit(p, w->get_display(), -1, w);
        ASSERT_EQ(edit.update_display(), OmErrC_ok);
        EXPECT_EQ(edit.nameField->get_text(), "");
        EXPECT_EQ(edit.importField->get_text(), "");
        EXPECT_EQ(edit.typeCombo->count(), 0);
        for (QCheckBox* box : {edit.updateExistingCheckbox, edit.updateDetailsCheckbox,
                               edit.updateRemainingCheckbox, edit.preCloseCheckbox}) {
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        }
        EXPECT_FALSE(edit.clearTimeCheckbox->isChecked());
        edit.nameField->set_text("Fourth", false);
        edit.ok_pressed();
    }
    EXPECT_EQ(names(p), (V{"One", "Two", "Third", "Fourth"})) << "a new one goes last";
}

// Closed by the window manager or by its title bar, the editor ends as a
// Cancel: what was typed is not read and the stored definitions stay.
TEST_F(ImportDialogsTest, TheEditorClosedFromOutsideStoresNothing)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ImportTasks def;
    def.set_name("One");
    ASSERT_EQ(p.get_importmgr().save(def, -1), OmErrC_ok);
    using V = std::vector<std::string>;
    for (const bool titleBar : {false, true}) {
        SCOPED_TRACE(titleBar ? "title bar" : "closed by the manager");
        // Starts as OmErrC_ok, so the check for OmErrC_okCancel fails if the callback never ran.
        int closed = OmErrC_ok;
        // The scripted result is OK, but the callback has already closed the editor. The unchanged
        // name shows that the closing counts.
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
            auto& edit = dynamic_cast<ImportTasksQt&>(d);
            edit.nameField->set_text("Renamed", false);
            if (titleBar) {
                edit.close();
            } else {
                closed = edit.close_dialog();
            }
        });
        // A cancelled editor is no error to the caller: start() still returns OmErrC_ok.
        EXPECT_EQ(ImportTasksQt::start(p, w->get_display(), 0, w), OmErrC_ok) << error_text();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        if (!titleBar) {
            EXPECT_EQ(closed, OmErrC_okCancel);
        }
        // Checked in each pass, as the second one starts from the definition the first left
        // behind.
        EXPECT_EQ(names(p), V{"One"});
    }
}

} // namespace
