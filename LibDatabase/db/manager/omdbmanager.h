// The toolkit-free half of every database window: autosave, the pause of the
// database's background work, default file names and the cloud questions
// the window asks. The database windows of the screens derive from it.
#pragma once

#include <iosfwd>
#include <string>

class OmDatabase;

class OmDBManager
{
public:
    static const std::string C_AutoSave;
    static const std::string C_Backups;
    static constexpr int C_NotifySystem = 1000;
    static constexpr int C_NotifyNotes = 1001;
    static constexpr int C_DBCheckFailed = -100;
    static constexpr int C_SpecParseError = -101;
    static constexpr int C_ScriptError = -102;

    explicit OmDBManager(OmDatabase& db) : m_db(db) {}
    OmDBManager(const OmDBManager&) = delete;
    OmDBManager& operator=(const OmDBManager&) = delete;
    virtual ~OmDBManager() = default;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Saves only a loaded database with autosave on and unsaved changes; a
    // detailed save verifies the file and leaves the cloud links alone.
    int do_autosave(bool detailed);
    void pause_periodic_update(bool pause);
    bool is_update_paused() const { return m_pauseUpdate; }

    static std::string get_default_filename(const std::string& name);
    // Fills an empty name from the recent files, else the default name;
    // true when the default name was used.
    static bool get_filename(std::string& file, const std::string& application, bool lookup);
    const std::string& get_dbname() const;
    bool needs_push() const;
    bool has_cloud() const;

    // No paste buffer is shared between applications on this platform.
    int export_paste_buffer(const std::string&) const { return 0; }
    int import_paste_buffer(const std::string&, bool) { return 0; }
    bool paste_buffer_available(const std::string&) const { return false; }
    std::string default_paste_buffer() const;

    OmDatabase& get_db() const { return m_db; }

protected:
    OmDatabase& m_db;

private:
    bool m_pauseUpdate = false;
};

std::ostream& operator<<(std::ostream& os, const OmDBManager& manager);
