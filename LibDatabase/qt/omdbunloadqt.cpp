#include "omdbunloadqt.h"
#include "omdbmanagerqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"

#include <QApplication>

const std::string OmDBUnloadQt::C_Save = "Save";
const std::string OmDBUnloadQt::C_Discard = "Discard";

OmDBUnloadQt::OmDBUnloadQt(OmDatabase& db, OmDBManagerQt& window, bool wait_sync)
    : QWidget(&window), m_db(db), m_window(window), m_wait_sync(wait_sync)
{
    setObjectName("OmDBUnloadQt");
    hide();
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &OmDBUnloadQt::step2);
}

bool OmDBUnloadQt::failed(int value)
{
    if (isomwarn(value) && m_db.is_loaded()) {
        OmDBManagerQt::note_changes_kept(m_db.get_filename());
    }
    if (omhandle_error(value, 2) < 2) {
        return false;
    }
    emit unload_failed();
    finish();
    return true;
}

void OmDBUnloadQt::finish()
{
    m_retry.stop();
    // Ended: a new close may start new questions before this one is gone.
    setObjectName(QString());
    deleteLater();
}

void OmDBUnloadQt::step1()
{
    try {
        if (!m_db.is_loaded()) {
            m_window.unlock();
            emit unload_complete();
            finish();
            return;
        }
        if (m_db.needs_save()) {
            if (!m_db.get_autosave()) {
                // Changes brought back from a run that ended without saving
                // are not the user's own of this session: the question says
                // so, or a Discard meant for today's edits drops them too.
                string text = m_db.get_filename() + " has changes and needs to be saved.";
                if (m_db.has_recovered_changes()) {
                    text += "\nSome were recovered from a session that ended without saving; "
                            "Discard drops those too.";
                }
                m_asked = true;
                OmMessageBoxQt::question(this, &OmDBUnloadQt::save_chosen, "Save", text, C_Save,
                                         C_Discard, OmMessageBox::C_Cancel, &m_window);
                if (!OmWindow::is_mobile()) {
                    // The box has closed; its answer, if it gave one, is
                    // queued ahead of this.
                    QMetaObject::invokeMethod(this, &OmDBUnloadQt::question_closed,
                                              Qt::QueuedConnection);
                }
                return;
            }
            if (failed(m_db.save(true, true, true))) {
                return;
            }
        }
        step2();
    } catch (const OmErrDetails&) {
        failed(omerrorvalue());
    }
}

void OmDBUnloadQt::question_closed()
{
    if (!m_asked) {
        return;
    }
    // Closed by its title bar: no answer is no consent to drop anything.
    m_asked = false;
    emit unload_cancelled();
    finish();
}

void OmDBUnloadQt::save_chosen(string option)
{
    m_asked = false;
    try {
        if (option == C_Save) {
            int r = OmErrC_ok;
            {
                OmSetCursorQt cursor(Qt::WaitCursor);
                QApplication::processEvents();
                m_window.repaint();
                r = m_db.save(true, true, true);
            }
            if (failed(r)) {
                return;
            }
        } else if (option == C_Discard) {
            if (failed(m_db.remove_partial(""))) {
                return;
            }
        } else {
            // Cancel, or an answer that is neither: the file stays open
            // with its changes, which an unload would take away.
            emit unload_cancelled();
            finish();
            return;
        }
        step2();
    } catch (const OmErrDetails&) {
        failed(omerrorvalue());
    }
}

void OmDBUnloadQt::step2()
{
    // Only a running transfer is waited for: a push that cannot happen now
    // (no service, a link pushed by hand) would keep a waiting unload for good.
    const bool syncing = m_db.is_syncing();
    if (m_wait_sync) {
        if (syncing) {
            m_retry.start(1000);
            return;
        }
        step3();
        return;
    }
    // Only a database with a cloud link has anything to push.
    if (!syncing && !(m_db.get_nexternals() > 0 && m_db.needs_push())) {
        step3();
        return;
    }
    OmMessageBoxQt::question(this, &OmDBUnloadQt::sync_chosen, "Sync In Progess",
                             m_db.get_filename() + " is being synced. Do you still want to quit?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, &m_window);
}

void OmDBUnloadQt::sync_chosen(string option)
{
    if (option == OmMessageBox::C_No) {
        emit unload_cancelled();
        finish();
        return;
    }
    step3();
}

void OmDBUnloadQt::step3()
{
    const int r = m_window.do_unload();
    if (r == OmErrC_ok) {
        emit unload_complete();
        finish();
        return;
    }
    omhandle_error(r, 2);
    emit unload_failed();
    finish();
}
