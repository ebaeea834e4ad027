/*
 * Passes a window's requests on to the database it refers to and works out file names from the
 * application's settings. get_filename prefers the name it is given, then the first recent file,
 * and falls back on get_default_filename. The only state kept here is the pause flag, which is set
 * together with the database's own pause.
 */
#include "omdbmanager.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <ostream>

const std::string OmDBManager::C_AutoSave = "AutoSave";
const std::string OmDBManager::C_Backups = "Backups";

std::ostream& OmDBManager::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    os << pad << "OmDBManager\n";
    os << pad << "  m_pauseUpdate: " << m_pauseUpdate << "\n";
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDBManager& manager)
{
    return manager.dump(os, 0);
}

int OmDBManager::do_autosave(bool detailed)
{
    if (m_db.is_loaded() && m_db.get_autosave() && m_db.needs_save()) {
        OM_PROPAGATE(m_db.save(!detailed, false, detailed));
    }
    return OmErrC_ok;
}

void OmDBManager::pause_periodic_update(bool pause)
{
    m_pauseUpdate = pause;
    m_db.pause_background(pause);
}

std::string OmDBManager::get_default_filename(const std::string& name)
{
    const OmApplication& app = omapplication();
    std::string path;
    // Only a leading slash makes a name absolute; any other name is placed in the data folder, and
    // an empty one becomes the application's name there.
    if (name.empty() || name[0] != '/') {
        const std::string dir = app.get_data_dir();
        // A folder that cannot be made shows up at the load or create.
        om_create_dir(dir, true);
        path = dir + "/" + (name.empty() ? app.get_application() : name);
    } else {
        path = name;
    }
    // A given name that has an extension is returned as it stands. An empty name skips this test,
    // so a dot in the application's name is not taken for an extension.
    if (!name.empty() && !om_extension(path).empty()) {
        return path;
    }
    const std::string& ext = app.get_extension();
    // The dot is added only if the setting lacks it: "/data/notes" becomes "/data/notes.db" with
    // "db" as well as with ".db".
    if (!ext.empty() && ext[0] != '.') {
        path += ".";
    }
    return path + ext;
}

bool OmDBManager::get_filename(std::string& file, const std::string& application, bool)
{
    OmApplication& app = omapplication();
    if (isomwarn(app.load_recent())) {
        omsysinfo_append(OMLOC);
        return true;
    }
    if (file.empty()) {
        file = app.get_first_file();
    }
    if (file.empty()) {
        file = get_default_filename(application);
        return true;
    }
    return false;
}

const std::string& OmDBManager::get_dbname() const
{
    return m_db.get_filename();
}

bool OmDBManager::needs_push() const
{
    return m_db.needs_push();
}

bool OmDBManager::has_cloud() const
{
    return m_db.get_nexternals() > 0;
}

std::string OmDBManager::default_paste_buffer() const
{
    return omapplication().get_application() + "Buffer";
}
