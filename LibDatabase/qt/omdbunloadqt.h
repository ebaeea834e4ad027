// Takes a database window's file out of use: offers to save or discard
// unsaved changes (and, when the save fails, to save again or go without
// saving), asks about a running cloud transfer, then unloads the database
// and releases the window's lock. It works through its questions while it
// stays a hidden child of the window, and ends with one signal.
#pragma once

#include <QTimer>
#include <QWidget>

#include <string>

class OmDatabase;
class OmDBManagerQt;

class OmDBUnloadQt : public QWidget
{
    Q_OBJECT
public:
    using string = std::string;

    static const std::string C_Save;
    static const std::string C_Discard;

    static const std::string C_SaveAgain;
    static const std::string C_QuitWithoutSaving;
    static const std::string C_CloseWithoutSaving;

    OmDBUnloadQt(OmDatabase& db, OmDBManagerQt& window, bool wait_sync);

    void step1();
    // The save before the unload failed, its error the current one: shows
    // it and asks whether to save again, go without saving (the session
    // journal keeps the changes) or keep the file open.
    void save_failed();

Q_SIGNALS:
    void unload_complete();
    void unload_cancelled();
    void unload_failed();

public Q_SLOTS:
    // The answer to the save question, or to the question after a failed
    // save.
    void save_chosen(string option);
    void step2();
    void sync_chosen(string option);
    void step3();

private:
    // The save before the unload: its result, an error thrown included.
    int save();
    // Shows a failed step; the chain stops there and reports the failure,
    // so the caller keeps the window and the database with its changes.
    bool failed(int value);
    void finish();
    // Runs after the save question's box has closed: a box closed without
    // an answer cancels the unload.
    void question_closed(int asked);
    // Asks a question of the unload, the answer going to the slot; a box
    // closed without an answer cancels the unload.
    void ask(void (OmDBUnloadQt::*answer)(string), const string& text, const string& option1,
             const string& option2);

    OmDatabase& m_db;
    OmDBManagerQt& m_window;
    bool m_wait_sync = false;
    // The save question is up and has not been answered.
    bool m_asked = false;
    // The number of the question last asked.
    int m_question = 0;
    // The user chose to go without saving after a save failed.
    bool m_keepJournal = false;
    QTimer m_retry;
};
