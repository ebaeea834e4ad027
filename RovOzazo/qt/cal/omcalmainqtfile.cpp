// The file and data commands of the calorie window: the file life cycle,
// the whole-database export, the CSV export and import of the lists and
// the quick notes turned into records.
#include "omcalmainqt.h"
#include "omcalmainqtimpl.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAction>
#include <QTabWidget>

// Creation runs first, and the display is refreshed only if omhandle_error returns less than 2. At
// 2 or more the window keeps showing what it had. Open and import below follow the same pattern.
void OmCalMainQt::new_selected()
{
    if (omhandle_error(user_create("New Calorie Zizev", "*" + m_extension,
                                   OmDBManager::get_default_filename("Calorie"), true),
                       2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmCalMainQt::open_selected()
{
    if (omhandle_error(user_open("Open Calorie Zizev", "*" + m_extension, true), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmCalMainQt::import_selected()
{
    if (omhandle_error(user_import("Calorie Zizev to import", "*" + m_extension, true, false), 2) <
        2) {
        omhandle_error(update_display(), 2);
    }
}

void OmCalMainQt::export_selected()
{
    omhandle_error(user_export("", ""), 2);
}

// Works only when a signal calls it: sender() is null on a direct call, and the method then
// returns without loading. The action's text is used as the file name itself, so a menu entry must
// carry the full name and no decoration.
void OmCalMainQt::recent_seleted()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    const string file = action->text().toUtf8().toStdString();
    if (file.empty()) {
        return;
    }
    const int result = do_load(file, m_ririz.get_filename(), false, true);
    // Two tests, because a result can be something other than OmErrC_ok and still be rated below
    // 2. In that case the display is left alone.
    if (omhandle_error(result, 2) < 2 && result == OmErrC_ok) {
        omhandle_error(update_display(), 2);
    }
}

// The paste-buffer transfer tells the user how it went, not that it worked.
void OmCalMainQt::on_actionExportBuffer_triggered()
{
    const int result = export_paste_buffer(C_PasteBuffer);
    if (omhandle_error(result, 2) < 2) {
        OmMessageBoxQt::information(
            this, "Export",
            "Export of data complete.\nYou can now load this data into another app");
    }
}

void OmCalMainQt::on_actionImportBuffer_triggered()
{
    const int result = import_paste_buffer(C_PasteBuffer, false);
    if (omhandle_error(result, 2) < 2) {
        OmMessageBoxQt::information(this, "Import", "Database import complete");
    }
}

// The tab is made current first because display_tab fills only the current tab's list. The refresh
// that on_tabWidget_currentChanged starts comes 100 ms later, too late for the export, and Qt
// sends no change signal if the tab was already current. Hence the direct on_db_changed call
// before the list is written out.
void OmCalMainQt::on_actionExportMyFoods_triggered()
{
    ui.tabWidget->setCurrentWidget(ui.myFoodTab);
    if (omhandle_error(on_db_changed(), 2) < 2) {
        omhandle_error(ui.foodList->export_csv(), 2);
    }
}

void OmCalMainQt::on_actionExportMyExercise_triggered()
{
    ui.tabWidget->setCurrentWidget(ui.exerciseTab);
    if (omhandle_error(on_db_changed(), 2) < 2) {
        omhandle_error(ui.exerciseList->export_csv(), 2);
    }
}

void OmCalMainQt::on_actionExportSummary_triggered()
{
    ui.tabWidget->setCurrentWidget(ui.summaryTab);
    if (omhandle_error(on_db_changed(), 2) < 2) {
        omhandle_error(ui.summaryTable->export_table(), 2);
    }
}

void OmCalMainQt::on_actionImportMyFoods_triggered()
{
    // The chosen file comes back through confirm_import_food. The slot is given as text, with the
    // leading 1 that Qt's SLOT macro adds, so renaming that method or changing its parameter is
    // not caught by the compiler.
    omhandle_error(OmFileSelectQt::get_open_file(
                       "Import CSV File", omapplication().get_documents_dir(), "*.csv", false,
                       false, OmSlotQt(this, "1confirm_import_food(string)"), this),
                   2);
}

void OmCalMainQt::on_actionImportMyExercise_triggered()
{
    omhandle_error(OmFileSelectQt::get_open_file(
                       "Import CSV File", omapplication().get_documents_dir(), "*.csv", false,
                       false, OmSlotQt(this, "1confirm_import_exercise(string)"), this),
                   2);
}

// An empty name does nothing. The flag given to import_csv is the only difference from the
// exercise import: true here, false there.
void OmCalMainQt::confirm_import_food(string fileName)
{
    if (!fileName.empty() && omhandle_error(m_ririz.cal().import_csv(fileName, true), 2) < 2) {
        omhandle_error(on_db_changed(), 2);
    }
}

void OmCalMainQt::confirm_import_exercise(string fileName)
{
    if (!fileName.empty() && omhandle_error(m_ririz.cal().import_csv(fileName, false), 2) < 2) {
        omhandle_error(on_db_changed(), 2);
    }
}

void OmCalMainQt::quick_note()
{
    ui.notesBar->add_note(this);
}

void OmCalMainQt::get_feedback()
{
    omhandle_error(OmFeedbackQt::check(this, false), 2);
}

// The note stays until its record exists: the user may cancel the flow,
// and the note the bar shows need not be the one picked.
void OmCalMainQt::note_done(int noteID)
{
    // Stays empty if no note has this id; the record is then still started, just without text.
    string text;
    if (const OmDBNote* note = m_ririz.get_note_id(noteID)) {
        text = note->get_text();
    }
    // Stored before add_record starts, since take_note reads it to find the note that belongs to
    // the finished record.
    impl->m_noteId = noteID;
    set_ui_pause(true);
    // What is picked in My Foods, as the window's other record commands read it.
    const int food = ui.foodList->m_selected.first_id();
    omhandle_error(impl->m_recordMgr->add_record(food, -1, false, false, 0.0, text, this), 2);
}

// Finishes what note_done began. The stored id is read and reset at once, so a note is handed out
// at most once. With stored id 7 and an existing record 12, the call returns 7; a second call
// finds -1 and returns -1. The result is also -1 when either the note or the record can't be
// found.
int OmCalMainQt::take_note(int record_id)
{
    const int noteId = impl->m_noteId;
    impl->m_noteId = -1;
    const OmDBNote* note = noteId >= 0 ? m_ririz.get_note_id(noteId) : nullptr;
    OmDRecord* record = record_id > 0 ? m_ririz.cal().get_record_id(record_id) : nullptr;
    if (note == nullptr || record == nullptr) {
        return -1;
    }
    // Text already in the record wins; the note only fills an empty one.
    if (record->get_text().empty()) {
        record->set_text(note->get_text());
    }
    return noteId;
}
