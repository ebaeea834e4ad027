#include "omlocalservice.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"

#include <mutex>
#include <ostream>

const char* const OmLocalService::C_CloudShareParam = "CloudShareDir";
const char* const OmLocalService::C_CloudShareBookmark = "CloudShareBookmark";
std::string OmLocalService::m_syncDir;
OmLocalService* OmLocalService::g_service = nullptr;

namespace
{
// Guards g_service: the first to ask makes the instance, whichever thread.
std::mutex& instance_mutex()
{
    static std::mutex m;
    return m;
}

// Guards m_syncDir: the watcher threads read it while the GUI thread may
// set it.
std::mutex& syncdir_mutex()
{
    static std::mutex m;
    return m;
}
} // namespace

OmLocalService::OmLocalService()
{
    set_defaults(false);
}

OmLocalService::OmLocalService(const OmLocalService& other) : OmCloudService(other)
{
    set_defaults(false);
    *this = other;
}

OmLocalService& OmLocalService::operator=(const OmLocalService& other)
{
    OmCloudService::operator=(other);
    return *this;
}

bool OmLocalService::operator==(const OmLocalService& other) const
{
    return OmCloudService::operator==(other);
}

void OmLocalService::set_defaults(bool all)
{
    if (all) {
        OmCloudService::set_defaults(true);
    }
    get_syncdir();
}

void OmLocalService::load_syncdir()
{
    const std::string dir = omparam()->get_system_value(C_CloudShareParam);
    std::lock_guard<std::mutex> lock(syncdir_mutex());
    if (m_syncDir.empty()) {
        m_syncDir = dir;
    }
}

OmLocalService* OmLocalService::exchange_instance(OmLocalService* service)
{
    std::lock_guard<std::mutex> lock(instance_mutex());
    OmLocalService* previous = g_service;
    g_service = service;
    return previous;
}

OmLocalService* OmLocalService::instance()
{
    std::lock_guard<std::mutex> lock(instance_mutex());
    if (g_service == nullptr) {
        g_service = new OmLocalService();
    }
    return g_service;
}

std::string OmLocalService::get_syncdir()
{
    {
        std::lock_guard<std::mutex> lock(syncdir_mutex());
        if (!m_syncDir.empty()) {
            return m_syncDir;
        }
    }
    load_syncdir();
    access_security_bookmark(C_CloudShareBookmark);
    std::lock_guard<std::mutex> lock(syncdir_mutex());
    return m_syncDir;
}

void OmLocalService::set_syncdir(const std::string& path)
{
    std::string grant = path;
    std::string dir = om_dirname(path);
    if (om_dir_exists(path)) {
        dir = path;
        grant.clear();
    }
    {
        std::lock_guard<std::mutex> lock(syncdir_mutex());
        m_syncDir = dir;
    }
    int r = omparam()->set_system_value(C_CloudShareParam, dir);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, 3) < 3) {
        if (!grant.empty()) {
            store_security_bookmark(C_CloudShareBookmark, grant);
        }
        OmLocalService* s = instance();
        s->set_index_file(s->index_file_name());
    }
}

std::string OmLocalService::local_name(const std::string& name) const
{
    return get_syncdir() + "/" + name;
}

std::string OmLocalService::index_file_name() const
{
    return local_name(omapplication().get_application() + "-Local-" + C_IndexName);
}

std::string OmLocalService::cloud_name(const std::string& name) const
{
    return local_name(om_filename(name));
}

int OmLocalService::send(const std::string& name, const std::string& text)
{
    if (get_syncdir().empty()) {
        // Without a share folder the names would point at the root folder.
        return omreport_user(OmErrC_FileWrite, OmErrSev_Warning, OMLOC,
                             "Could not write the file %s",
                             local_name(OmCFile::host_filename(name, m_hostName)).c_str());
    }
    OM_PROPAGATE(write_file(local_name(OmCFile::host_filename(name, m_hostName)), text));
    OM_PROPAGATE(mark_written(om_filename(name)));
    return OmErrC_ok;
}

int OmLocalService::check_main()
{
    OM_PROPAGATE(OmCloudService::check_main());
    read_copies();
    return OmErrC_ok;
}

void OmLocalService::read_copies()
{
    if (get_syncdir().empty()) {
        return;
    }
    for (OmCFile* f : m_file) {
        if (f->get_active()) {
            f->check_read(local_name(f->get_hostfile()));
        }
    }
}

std::ostream& OmLocalService::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLocalService", os, indent);
    d.write_heading("Base Class");
    OmCloudService::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}
