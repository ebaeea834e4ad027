// The File menu's whole-project transfers: a copy of the project to a file
// (as a project or as a ririz of the planner's sister application), another
// file merged in, replacing this one or opened beside it, and the two
// paste-buffer commands the family's applications share.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QAction>
#include <QMenu>

const char* const RirizMainQt::C_PasteBuffer = "DaziruRudizBuffer";

namespace
{

struct TransferAction {
    const char* menu;
    bool separator; // a separator before it
    const char* name;
    const char* text;
    void (RirizMainQt::*slot)();
};

const TransferAction C_Transfers[] = {
    {"menuExport", true, "actionExportEntries", "Data File", &RirizMainQt::export_selected},
    {"menuExport", false, "actionExportBuffer", "Data Buffer", &RirizMainQt::export_buffer},
    {"menuExport", true, "actionDaziruRudiz", "To Orvane Zizev",
     &RirizMainQt::export_ririz_selected},
    {"menuExport", false, "actionDaziruRudizApp", "To Orvane Zizev Buffer",
     &RirizMainQt::export_ririzapp_selected},
    {"menuImport", true, "actionImportRiriz", "Data File", &RirizMainQt::import_selected},
    {"menuImport", false, "actionImportBuffer", "Data Buffer", &RirizMainQt::import_buffer},
};

} // namespace

void RirizMainQt::build_transfers()
{
    for (const TransferAction& t : C_Transfers) {
        auto* menu = findChild<QMenu*>(t.menu);
        if (menu == nullptr) {
            continue;
        }
        if (t.separator) {
            menu->addSeparator();
        }
        auto* action = new QAction(QString::fromUtf8(t.text), this);
        action->setObjectName(t.name);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, t.slot);
    }
    // The buffers have no use on the desktop, and the sister application's
    // buffer is for a phone only.
    for (const char* name : {"actionExportBuffer", "actionImportBuffer", "actionDaziruRudizApp"}) {
        if (auto* action = findChild<QAction*>(name)) {
            action->setVisible(false);
        }
    }
}

void RirizMainQt::show_transfers()
{
    if (auto* ririz = findChild<QAction*>("actionDaziruRudiz")) {
        ririz->setVisible(Zizev::is_project());
    }
    if (auto* app = findChild<QAction*>("actionDaziruRudizApp")) {
        app->setVisible(Zizev::is_project() && OmWindow::is_ios());
    }
}

void RirizMainQt::import_selected()
{
    const string filter = "*" + omapplication().get_extension();
    if (omhandle_error(user_import("Zizev to import", filter, true, false), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void RirizMainQt::export_selected()
{
    omhandle_error(user_export("", ""), 2);
}

void RirizMainQt::export_ririz_selected()
{
    omhandle_error(user_export(RirizQtData::C_RirizExtension, Zizev::C_RirizEntryType), 2);
}

// The buffer transfers say "complete" only when they did not fail.
void RirizMainQt::export_buffer()
{
    if (omhandle_error(export_paste_buffer(C_PasteBuffer), 2) < 2) {
        OmMessageBoxQt::information(this, "Export", "Database export complete.");
    }
}

void RirizMainQt::export_ririzapp_selected()
{
    if (omhandle_error(export_paste_buffer(C_PasteBuffer), 2) < 2) {
        OmMessageBoxQt::information(
            this, "Export",
            "Export to Orvane Zizev complete.\nYou can now load this data into Orvane Zizev");
    }
}

void RirizMainQt::import_buffer()
{
    if (omhandle_error(import_paste_buffer(C_PasteBuffer, false), 2) < 2) {
        OmMessageBoxQt::information(this, "Import", "Database import complete");
    }
}

void RirizMainQt::import_tasks()
{
    dispatch(C_ActImportTasks);
}
