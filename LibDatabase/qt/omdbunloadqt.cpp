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
const std::string OmDBUnloadQt::C_SaveAgain = "Save Again";
const std::string OmDBUnloadQt::C_QuitWithoutSaving = "Quit Without Saving";
const std::string OmDBUnloadQt::C_CloseWithoutSaving = "Close Without Saving";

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
                ask(&OmDBUnloadQt::save_chosen, text, C_Save, C_Discard);
                return;
            }
            if (isomwarn(save())) {
                save_failed();
                return;
            }
        }
        step2();
    } catch (const OmErrDetails&) {
        failed(omerrorvalue());
    }
}

int OmDBUnloadQt::save()
{
    OmSetCursorQt cursor(Qt::WaitCursor);
    QApplication::processEvents();
    m_window.repaint();
    try {
        return m_db.save(true, true, true);
    } catch (const OmErrDetails&) {
        return omerrorvalue();
    }
}

void OmDBUnloadQt::save_failed()
{
    const string file = m_db.get_filename();
    const string told = omuserinfo_get();
    get_omerror()->clear_all();
    // Whatever the journal has not taken yet goes there now, so that going
    // without saving loses nothing it can keep.
    try {
        if (isomwarn(m_db.save_partial(""))) {
            get_omerror()->clear_all();
        }
    } catch (const OmErrDetails&) {
        get_omerror()->clear_all();
    }
    const bool quit = m_window.quitting();
    const string& away = quit ? C_QuitWithoutSaving : C_CloseWithoutSaving;
    string text = (told.empty() ? string() : told + "\n\n") + file + " was not saved.\n";
    if (m_db.journal_holds_changes()) {
        text += away + " " + (quit ? "ends the program" : "closes it") +
                " and leaves the changes in its session file, which brings them back when " + file +
                " is next opened.";
    } else {
        text += away + " " + (quit ? "ends the program" : "closes it") +
                " and loses the changes: its session file could not take them either.";
    }
    text += "\nCancel keeps it open with them.";
    ask(&OmDBUnloadQt::save_chosen, text, C_SaveAgain, away);
}

void OmDBUnloadQt::ask(void (OmDBUnloadQt::*answer)(string), const string& text,
                       const string& option1, const string& option2)
{
    const int asked = ++m_question;
    m_asked = true;
    OmMessageBoxQt::question(this, answer, "Save", text, option1, option2, OmMessageBox::C_Cancel,
                             &m_window);
    if (!OmWindow::is_mobile()) {
        // The box has closed; its answer, if it gave one, is queued ahead
        // of this. A question asked after it has a number of its own.
        QMetaObject::invokeMethod(
            this, [this, asked] { question_closed(asked); }, Qt::QueuedConnection);
    }
}

void OmDBUnloadQt::question_closed(int asked)
{
    if (!m_asked || asked != m_question) {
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
        if (option == C_Save || option == C_SaveAgain) {
            if (isomwarn(save())) {
                save_failed();
                return;
            }
        } else if (option == C_QuitWithoutSaving || option == C_CloseWithoutSaving) {
            // After a failed save: the journal keeps the changes.
            m_keepJournal = true;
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
    const int r = m_window.unload_file(m_keepJournal);
    if (r == OmErrC_ok) {
        emit unload_complete();
        finish();
        return;
    }
    omhandle_error(r, 2);
    emit unload_failed();
    finish();
}
