// Opening, creating, saving, exporting and closing the file of a database
// window.
#include "omdbimportqt.h"
#include "omdbloadqt.h"
#include "omdbmanagerqt.h"
#include "omdbunloadqt.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"

#include <QApplication>
#include <QCloseEvent>

namespace
{
// The name with the application's extension appended unless it ends in
// exactly that extension.
std::string with_extension(const std::string& name)
{
    const std::string& ext = omapplication().get_extension();
    return om_extension(name) == ext ? name : name + ext;
}

// Where the application has several windows and this one holds a file, the
// file (created first, if asked) opens in a window of its own: true when it
// went there.
bool opened_elsewhere(const OmDBManagerQt& manager, const std::string& file, bool create)
{
    if (!manager.multiple_windows() || !manager.is_db_loaded()) {
        return false;
    }
    OmDBManagerQt* window = nullptr;
    omhandle_error(manager.new_window(file, create, window), 2);
    return true;
}
} // namespace

void OmDBManagerQt::repaint_now()
{
    repaint();
    QApplication::processEvents();
}

// --- New and open -----------------------------------------------------------------

int OmDBManagerQt::create_new_file()
{
    const OmApplication& app = omapplication();
    return user_create("New " + app.get_application() + " File", "*" + app.get_extension(),
                       get_default_filename(app.get_application()), false);
}

int OmDBManagerQt::user_create(const string& caption, const string& filter, const string& path,
                               bool replace)
{
    if (m_db.is_loaded() && !multiple_windows()) {
        // One database per window: a new name while one is loaded would
        // only be listed and never created.
        OmMessageBoxQt::information("File Already Loaded", "There is already a file loaded.", this);
        return OmErrC_ok;
    }
    (void)replace;
    omhandle_error(OmFileSelectQt::get_save_file(caption, path, filter, OmWindow::is_mobile(),
                                                 mkslot("1file_new_selected( string )"), this),
                   2);
    return OmErrC_ok;
}

void OmDBManagerQt::file_new_selected(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    // The name the file gets, wherever it opens.
    const string name = with_extension(fileName);
    if (opened_elsewhere(*this, name, true)) {
        return;
    }
    if (omhandle_error(omapplication().add_recent(name, -1), 2) > 1) {
        return;
    }
    omhandle_error(do_create(name), 2);
}

int OmDBManagerQt::do_create(const string& file)
{
    if (m_db.is_loaded() || file.empty()) {
        return OmErrC_ok;
    }
    return OmDBLoadQt::start_create(m_db, file, "", false, *this, mkslot("1db_loaded( string )"),
                                    mkslot("1db_failed()"), mkslot("1db_cancelled()"));
}

int OmDBManagerQt::user_import(const string& title, const string& filter, bool ask_type,
                               bool auto_type)
{
    return OmDBImportQt::start_import(m_db, title, filter, ask_type, auto_type, *this,
                                      mkslot("1db_complete( string )"), mkslot("1db_cancelled( )"),
                                      mkslot("1db_cancelled( )"));
}

void OmDBManagerQt::db_complete(string fileName)
{
    try {
        const auto* wizard = qobject_cast<const OmDBImportQt*>(sender());
        const bool opened = wizard == nullptr || wizard->get_import_type() == OmDBImportQt::C_Open;
        if (!opened) {
            // Merged or replaced: the data here changed in place.
            omhandle_error(on_db_changed(), 2);
            omhandle_error(update_all_display(), 2);
            return;
        }
        if (fileName.empty()) {
            return;
        }
        // The copy opens in a window of its own where the application has
        // several, else in place of the file open here.
        if (opened_elsewhere(*this, fileName, false)) {
            return;
        }
        omhandle_error(
            do_load(fileName, m_db.is_loaded() ? m_db.get_filename() : string(), false, true), 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

int OmDBManagerQt::user_open(const string& caption, const string& filter, bool replace)
{
    if (m_db.is_loaded() && !replace && !multiple_windows()) {
        OmMessageBoxQt::information("File Already Loaded", "There is already a file loaded.", this);
        return OmErrC_ok;
    }
    omhandle_error(OmFileSelectQt::get_open_file(caption, omapplication().get_data_dir(), filter,
                                                 false, OmWindow::is_mobile(),
                                                 mkslot("1file_open_selected( string )"), this),
                   2);
    return OmErrC_ok;
}

void OmDBManagerQt::file_open_selected(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    if (opened_elsewhere(*this, fileName, false)) {
        return;
    }
    omhandle_error(do_load(fileName, m_db.get_filename(), false, true), 2);
}

int OmDBManagerQt::open_cloud_file(const string& file)
{
    if (!om_file_exists(file)) {
        return omreport_user(OmErrC_FileNotExist, OmErrSev_Warning, OMLOC, "Could not open %s",
                             file.c_str());
    }
    const string local = omapplication().get_data_dir() + "/" + om_filename(file);
    const string backup = local + ".cloudBack";
    if (!(om_file_exists(local) && m_db.has_user_data())) {
        if (om_file_exists(local)) {
            OM_PROPAGATE(om_rename_file(local, backup, true, true));
            // The old copy's history goes with it: changes it never saved (a
            // session that ended without saving) are never replayed onto the
            // cloud copy, and its recovery copies are never offered as the
            // cloud copy's.
            OM_PROPAGATE(OmDatabase::move_side_files(local, backup));
        }
        OM_PROPAGATE(om_copy_file(file, local, false, true));
    }
    OM_PROPAGATE(do_load(local, backup, false, true));
    return OmErrC_ok;
}

std::string OmDBManagerQt::app_file(const string& file)
{
    const string dir = omapplication().get_data_dir();
    const string name = om_filename(file);
    const string first = dir + "/" + name;
    if (!om_file_exists(first)) {
        return first;
    }
    const string base = om_basename(name);
    const string ext = om_extension(name);
    for (int n = 0; n < 1000; ++n) {
        const string path = dir + "/" + base + std::to_string(n) + ext;
        if (!om_file_exists(path)) {
            return path;
        }
    }
    return string();
}

// --- Save, save as, export, push ------------------------------------------------

int OmDBManagerQt::user_save()
{
    return do_save(false);
}

int OmDBManagerQt::user_push()
{
    return do_save(true);
}

int OmDBManagerQt::do_save(bool push)
{
    if (!m_db.is_loaded()) {
        OmMessageBoxQt::information("Save", "There is no database file loaded.", this);
        return OmErrC_ok;
    }
    repaint_now();
    OmSetCursorQt cursor(Qt::WaitCursor);
    try {
        OM_PROPAGATE(m_db.save(true, push, true));
    } catch (const OmErrDetails&) {
        // Returned rather than passed on, so that the command shows it as
        // the failure of a save.
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    emit push_state_changed();
    // Room again: the autosave goes on as before.
    m_autosaveFailed = OmDate(OmDate::E_InitBlank);
    show_save_note();
    return OmErrC_ok;
}

int OmDBManagerQt::handle_save_error(int value, int severity)
{
    // A file the disk would not take (full, read-only, gone) is the user's
    // to mend, not a fault of the program: confirming the error leaves the
    // program open, with the work in the window and in its journal, to free
    // room or save elsewhere.
    const bool disk = OmDBFileIO::is_io_failure(OmErrDetails::compute_code(value));
    return omhandle_error(value, disk ? OmErrSev_All : severity);
}

int OmDBManagerQt::user_save_as()
{
    const OmApplication& app = omapplication();
    const string path = app.get_documents_dir() + "/" + om_filename(m_db.get_filename());
    omhandle_error(OmFileSelectQt::get_save_file("New File Name", path, "*" + app.get_extension(),
                                                 OmWindow::is_mobile(),
                                                 mkslot("1file_saveas_selected( string )"), this),
                   2);
    return OmErrC_ok;
}

void OmDBManagerQt::file_saveas_selected(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    try {
        const string name = with_extension(fileName);
        // The new file is this window's from now on: it must not be open
        // elsewhere, and its lock replaces the old one only once written.
        OmLockFile target;
        const int locked = target.lock(name, false);
        if (locked != OmErrC_ok) {
            if (!isomwarn(locked)) {
                omwarnuser(OmErrC_FileOpen, OMLOC, "%s is locked by another user.", name.c_str());
            }
            handle_save_error(omerrorvalue());
            return;
        }
        repaint_now();
        int r = OmErrC_ok;
        {
            OmSetCursorQt cursor(Qt::WaitCursor);
            try {
                r = m_db.save_as(name, false);
            } catch (const OmErrDetails&) {
                omsysinfo_append(OMLOC);
                r = omerrorvalue();
            }
        }
        // A failure after the work moved leaves the project under the new
        // name; the lock, the title and the recent files follow the name it
        // has. A name that took nothing is no recent file, and the next
        // start must not open it.
        if (handle_save_error(r) > 1 && m_db.get_filename() != name) {
            return;
        }
        target.unlock();
        handle_save_error(lock(name, false));
        set_window_title();
        handle_save_error(omapplication().add_recent(name, -1));
        if (r == OmErrC_ok) {
            show_save_note();
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        handle_save_error(omerrorvalue());
    }
}

int OmDBManagerQt::user_export(const string& extension, const string& appType)
{
    m_exportAppType = appType;
    OM_PROPAGATE(OmFileSelectQt::get_save_file("Export As", omapplication().get_documents_dir(),
                                               "*" + extension, OmWindow::is_mobile(),
                                               mkslot("1db_export( string )"), this));
    return OmErrC_ok;
}

void OmDBManagerQt::db_export(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    try {
        repaint_now();
        int r = OmErrC_ok;
        {
            OmSetCursorQt cursor(Qt::WaitCursor);
            r = m_db.export_db(fileName, nullptr, true, m_exportAppType);
        }
        omhandle_error(r, 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

// --- Close and quit ---------------------------------------------------------------

int OmDBManagerQt::do_unload(bool wizardFlag, const OmSlotQt& done, const OmSlotQt& cancelled)
{
    if (!m_db.is_loaded()) {
        unlock();
        return OmErrC_ok;
    }
    // A second close while the questions are up asks nothing twice.
    if (findChild<OmDBUnloadQt*>("OmDBUnloadQt", Qt::FindDirectChildrenOnly) != nullptr) {
        return OmErrC_okCancel;
    }
    const auto questions = [&]() {
        auto* wizard = new OmDBUnloadQt(m_db, *this, wizardFlag);
        // Queued: a wizard that ends without a question must not close the
        // window from inside the close that started it.
        done.connect(wizard, "2unload_complete()", Qt::QueuedConnection);
        cancelled.connect(wizard, "2unload_cancelled()", Qt::QueuedConnection);
        cancelled.connect(wizard, "2unload_failed()", Qt::QueuedConnection);
        return wizard;
    };
    if ((m_db.needs_save() && !m_db.get_autosave()) || m_db.is_syncing() ||
        (has_cloud() && needs_push())) {
        questions()->step1();
        return OmErrC_okCancel;
    }
    if (m_db.needs_save()) {
        int saved = OmErrC_ok;
        try {
            saved = m_db.save(true, true, true);
        } catch (const OmErrDetails&) {
            saved = omerrorvalue();
        }
        if (isomwarn(saved)) {
            // The file and its changes stay until the user says what to do:
            // try again, or go and leave them in the session journal.
            questions()->save_failed();
            return OmErrC_okCancel;
        }
    }
    OM_PROPAGATE(do_unload());
    return OmErrC_ok;
}

bool OmDBManagerQt::quitting() const
{
    if (m_quitting || !has_omapplicationqt()) {
        return m_quitting;
    }
    for (int i = 0; i < omapplicationqt()->get_nwindows(); ++i) {
        const auto* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_no(i));
        if (window != nullptr && window->m_quitting) {
            return true;
        }
    }
    return false;
}

void OmDBManagerQt::show_save_note()
{
    const string& note = m_db.get_save_note();
    if (!note.empty()) {
        OmMessageBoxQt::information("Save", note, this);
    }
}

int OmDBManagerQt::do_unload()
{
    return unload_file(false);
}

int OmDBManagerQt::unload_file(bool keep_journal)
{
    if (m_db.is_loaded()) {
        omapplication().add_recent(m_db.get_filename(), -1);
        OM_PROPAGATE(m_db.stop_recalc_thread());
        OM_PROPAGATE(m_db.unload(keep_journal));
    }
    m_periodicTimer.stop();
    m_frequentTimer.stop();
    m_loadComplete = false;
    unlock();
    return OmErrC_ok;
}

int OmDBManagerQt::user_close(bool closeWindow, bool wizardFlag)
{
    const OmSlotQt done = mkslot(closeWindow ? "1db_close_window()" : "1db_close_file()");
    const int r = do_unload(wizardFlag, done, mkslot("1db_cancelled()"));
    OM_PROPAGATE(r);
    if (r != OmErrC_ok) {
        return OmErrC_okCancel;
    }
    if (closeWindow || (has_omapplicationqt() && omapplicationqt()->get_nwindows() > 1)) {
        close();
    }
    return OmErrC_ok;
}

int OmDBManagerQt::user_quit(bool wizardFlag)
{
    OmApplication& app = omapplication();
    const int count = has_omapplicationqt() ? omapplicationqt()->get_nwindows() : 0;
    if (!m_quitting) {
        m_quitting = true;
        app.record_open_windows(count, false);
    }
    for (int i = count - 1; i >= 0; --i) {
        OmDBManagerQt* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_no(i));
        if (window == nullptr) {
            continue;
        }
        const int r =
            window->do_unload(wizardFlag, mkslot("1db_quit()"), mkslot("1db_cancelled()"));
        if (isomwarn(r)) {
            m_quitting = false;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (r != OmErrC_ok) {
            return OmErrC_okCancel;
        }
        if (window != this) {
            window->close();
        }
    }
    m_quitting = false;
    OmGoogleService::instance()->stop();
    close();
    QCoreApplication::exit(0);
    return OmErrC_ok;
}

void OmDBManagerQt::closeEvent(QCloseEvent* event)
{
    int r = OmErrC_ok;
    try {
        r = do_unload(false, mkslot("1db_close_window()"), mkslot("1db_cancelled()"));
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (isomwarn(r) && m_db.is_loaded()) {
        // The save before closing failed: the window and the changes stay.
        note_changes_kept(m_db.get_filename());
    }
    const int severity = omhandle_error(r, 2);
    if ((severity < 2 && r != OmErrC_ok) || (isomwarn(r) && m_db.is_loaded())) {
        event->ignore();
        return;
    }
    OmDBWindowQt::closeEvent(event);
}

void OmDBManagerQt::note_changes_kept(const string& file)
{
    const string before = omuserinfo_get();
    const string kept = "The changes were not saved, so " + file + " stays open with them.";
    omuserinfo_set("%s", before.empty() ? kept.c_str() : (before + "\n" + kept).c_str());
}

void OmDBManagerQt::db_close_window()
{
    omhandle_error(user_close(true, false), 2);
}

void OmDBManagerQt::db_close_file()
{
    omhandle_error(user_close(false, false), 2);
}

void OmDBManagerQt::db_quit()
{
    omhandle_error(user_quit(false), 2);
}
