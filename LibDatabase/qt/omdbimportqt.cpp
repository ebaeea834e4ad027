#include "omdbimportqt.h"
#include "omdbmanagerqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"

#include <QApplication>

#include <fstream>

const std::string OmDBImportQt::C_Merge = "Merge";
const std::string OmDBImportQt::C_Replace = "Replace";
const std::string OmDBImportQt::C_Open = "Open";

OmDBImportQt::OmDBImportQt(OmDatabase& db, OmDBManagerQt& window)
    : OmWidgetQt(&window), m_db(db), m_window(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("OmDBImportQt");
    setWindowTitle("Form");
    resize(400, 595);
}

std::ostream& OmDBImportQt::dump(std::ostream& os, int indent) const
{
    return OmWidgetQt::dump(os, indent);
}

int OmDBImportQt::start_import(OmDatabase& db, const string& title, const string& filter,
                               bool ask_type, bool auto_type, OmDBManagerQt& window,
                               const OmSlotQt& complete, const OmSlotQt& failed,
                               const OmSlotQt& cancelled)
{
    auto* wizard = new OmDBImportQt(db, window);
    wizard->m_title = title;
    wizard->m_filter = filter;
    wizard->m_ask_type = ask_type;
    wizard->m_auto_type = auto_type;
    complete.connect(wizard, "2load_complete(string)");
    failed.connect(wizard, "2load_failed()");
    cancelled.connect(wizard, "2load_cancelled()");
    wizard->show();
    wizard->setGeometry(0, 0, window.width(), window.height());
    wizard->db_import1();
    return OmErrC_ok;
}

bool OmDBImportQt::stopped(int value)
{
    if (omhandle_error(value, 2) < 2) {
        return false;
    }
    finish();
    emit load_failed();
    return true;
}

void OmDBImportQt::finish()
{
    m_ended = true;
    // Ended: the window's next load or import is never taken for this one,
    // which goes at the next turn of the event loop.
    setObjectName(QString());
    close();
}

void OmDBImportQt::db_import1()
{
    const int r =
        OmFileSelectQt::get_open_file(m_title, omapplication().get_documents_dir(), m_filter, false,
                                      false, OmSlotQt(this, "1db_import2(string)"), &m_window);
    if (stopped(r)) {
        return;
    }
    if (!m_ended && m_import_filename.empty()) {
        // The chooser closed without a name: the page never stays over the
        // window.
        finish();
        emit load_cancelled();
    }
}

void OmDBImportQt::db_import2(string fileName)
{
    if (m_ended) {
        return;
    }
    if (fileName.empty()) {
        // The chooser was closed: the page never stays over the window.
        finish();
        emit load_cancelled();
        return;
    }
    m_import_filename = fileName;
    if (m_ask_type) {
        OmMessageBoxQt::start(
            OmId(-1, -1, -1), this, &OmDBImportQt::db_import3, "Import Type",
            "Choose one of the following:\n- Open - Load the import file into the app "
            "directory and open it in a new window.\n- Replace - Replace your current data with "
            "the import file.\n- Merge - Merge the import file into this database.",
            "", C_Merge, C_Replace, C_Open, OmMessageBox::C_Cancel, OmMessageBoxQt::question_icon(),
            &m_window);
    } else if (m_auto_type) {
        db_import3(m_db.is_loaded() ? C_Replace : C_Open);
    } else {
        finish();
        emit load_cancelled();
    }
}

void OmDBImportQt::db_import3(string option)
{
    if (m_ended) {
        return;
    }
    try {
        // Nothing to merge into or replace: the file opens as a copy.
        if ((option == C_Merge || option == C_Replace) && !m_db.is_loaded()) {
            option = C_Open;
        }
        m_import_type = option;
        if (option == C_Merge) {
            repaint();
            QApplication::processEvents();
            int r = OmErrC_ok;
            {
                OmSetCursorQt cursor(Qt::WaitCursor);
                r = m_db.import_db(m_import_filename, nullptr);
            }
            if (stopped(r)) {
                return;
            }
            finish();
            emit load_complete(m_import_filename);
        } else if (option == C_Replace) {
            std::ifstream in(m_import_filename, std::ios::binary);
            if (!in) {
                omwarnuser(OmErrC_FileRead, OMLOC, "Could not open the file %s",
                           m_import_filename.c_str());
                omhandle_error(omerrorvalue(), 2);
                finish();
                emit load_failed();
                return;
            }
            std::string text;
            std::string line;
            while (std::getline(in, line)) {
                text += line;
                text += '\n';
            }
            if (stopped(m_db.replace_file(text)) || stopped(m_db.push_all(true, true))) {
                return;
            }
            finish();
            emit load_complete(m_import_filename);
        } else if (option == C_Open) {
            const OmApplication& app = omapplication();
            string target = OmDBManager::get_default_filename(app.get_application());
            if (om_file_exists(target)) {
                target = OmDBManagerQt::app_file(m_import_filename);
            }
            if (stopped(om_copy_file(m_import_filename, target, false, true))) {
                return;
            }
            finish();
            emit load_complete(target);
        } else {
            finish();
            emit load_cancelled();
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        stopped(omerrorvalue());
    }
}
