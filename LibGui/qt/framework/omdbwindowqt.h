// The main-window base of every database application, as far as the window
// framework needs it: it enters the application's window list, has an id,
// says whether its database is loaded and receives the program's URL
// commands. The database-window layer fills in the rest.
#pragma once

#include "ommainwindowqt.h"

#include <string>

class OmDatabase;
class OmTagValue;

class OmDBWindowQt : public OmMainWindowQt
{
    Q_OBJECT
public:
    explicit OmDBWindowQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmDBWindowQt() override;

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    // The window's database; identity only, never read here.
    virtual const OmDatabase* get_database() const { return nullptr; }
    // The window's database for the edits the framework makes for the user
    // on this window (the quick tour's undo and redo); null when none is open.
    virtual OmDatabase* edit_database() { return nullptr; }
    virtual bool is_db_loaded() const { return false; }
    // The step after a database has loaded: replays a held URL.
    virtual int replay_pending_url();
    // A URL command of the program's scheme; the base does nothing.
    virtual int url_called(const std::string& command, const std::string& argument,
                           const OmTagValue& tags);

public Q_SLOTS:
    virtual void application_state(Qt::ApplicationState state);

private:
    int m_id = -1;
};
