// The planner window's file commands and its close: the base does the file
// work; the window stops the running session, runs a last periodic update
// and keeps its layout settings before a file or the program goes away.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "ririzdialogsqt.h"

#include <QCloseEvent>

namespace
{

std::string file_filter()
{
    return "*" + omapplication().get_extension();
}

} // namespace

void RirizMainQt::new_selected()
{
    const string title = Zizev::is_project() ? "New Project File Name" : "New Zizev File Name";
    const string proposed = OmDBManager::get_default_filename(omapplication().get_application());
    if (omhandle_error(user_create(title, file_filter(), proposed, true), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void RirizMainQt::open_selected()
{
    const string title = Zizev::is_project() ? "Open Project" : "Open Zizev";
    if (omhandle_error(user_open(title, file_filter(), true), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void RirizMainQt::close_selected()
{
    omhandle_error(user_close(true, false), 2);
}

void RirizMainQt::save_selected()
{
    handle_save_error(user_save());
}

void RirizMainQt::saveas_selected()
{
    omhandle_error(user_save_as(), 2);
}

int RirizMainQt::check_outstanding()
{
    const int r =
        m_outstandingCheck ? m_outstandingCheck(*this) : RirizDialogsQt::check_timesheet(*this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r == OmErrC_okCancel ? static_cast<int>(OmErrC_okCancel) : OmErrC_ok;
}

void RirizMainQt::quit_selected()
{
    const int check = check_outstanding();
    if (check == OmErrC_okCancel || omhandle_error(check, 2) >= 2) {
        return;
    }
    // The stopped session is part of what the unload saves.
    if (omhandle_error(m_ririz.stop_session(), 2) >= 2) {
        return;
    }
    if (omhandle_error(on_db_changed(), 2) >= 2) {
        return;
    }
    omhandle_error(user_quit(false), 2);
}

void RirizMainQt::closeEvent(QCloseEvent* event)
{
    // Kept before anything is asked, so a cancelled close keeps them too.
    store_state();
    const int check = check_outstanding();
    if (check == OmErrC_okCancel) {
        event->ignore();
        return;
    }
    // A step that fails is shown, and the steps after it are left out, but
    // the unload always runs: it is what offers to save the changes and
    // removes the lock, so a failure here never loses data.
    bool failed = omhandle_error(check, 2) >= 2;
    if (!failed) {
        failed = omhandle_error(m_ririz.stop_session(), 2) >= 2;
    }
    if (!failed && is_db_loaded()) {
        omhandle_error(on_db_changed(), 2);
    }
    OmDBManagerQt::closeEvent(event);
}
