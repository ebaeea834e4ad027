// Takes a database window's file out of use: offers to save or discard
// unsaved changes, asks about a running cloud transfer, then unloads the
// database and releases the window's lock. It works through its questions
// while it stays a hidden child of the window, and ends with one signal.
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

    OmDBUnloadQt(OmDatabase& db, OmDBManagerQt& window, bool wait_sync);

    void step1();

Q_SIGNALS:
    void unload_complete();
    void unload_cancelled();
    void unload_failed();

public Q_SLOTS:
    void save_chosen(string option);
    void step2();
    void sync_chosen(string option);
    void step3();

private:
    // Shows a failed step; the chain stops there and reports the failure,
    // so the caller keeps the window and the database with its changes.
    bool failed(int value);
    void finish();
    // Runs after the save question's box has closed: a box closed without
    // an answer cancels the unload.
    void question_closed();

    OmDatabase& m_db;
    OmDBManagerQt& m_window;
    bool m_wait_sync = false;
    // The save question is up and has not been answered.
    bool m_asked = false;
    QTimer m_retry;
};
