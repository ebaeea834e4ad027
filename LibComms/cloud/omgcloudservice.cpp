#include "omgcloudservice.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <ostream>

const char* const OmGCloudService::C_GDriveDir = "GoogleDrive";

OmGCloudService::OmGCloudService()
{
    set_defaults(false);
}

OmGCloudService::OmGCloudService(const OmGCloudService& other) : OmCloudService(other)
{
    set_defaults(false);
    *this = other;
}

OmGCloudService& OmGCloudService::operator=(const OmGCloudService& other)
{
    OmCloudService::operator=(other);
    return *this;
}

bool OmGCloudService::operator==(const OmGCloudService& other) const
{
    return OmCloudService::operator==(other);
}

void OmGCloudService::set_defaults(bool all)
{
    if (all) {
        OmCloudService::set_defaults(true);
    }
}

OmGCloudService* OmGCloudService::instance()
{
    // Made once, by whichever thread asks first.
    static OmGCloudService* const service = new OmGCloudService();
    return service;
}

std::string OmGCloudService::google_dir()
{
    return omapplication().get_cache_dir() + "/" + C_GDriveDir;
}

std::string OmGCloudService::gcloud_name(const std::string& name)
{
    return google_dir() + "/" + om_filename(name);
}

int OmGCloudService::check_google_dir()
{
    const std::string dir = google_dir();
    if (!om_dir_exists(dir)) {
        OM_PROPAGATE(om_create_dir(dir, true));
    }
    return OmErrC_ok;
}

std::string OmGCloudService::index_file_name() const
{
    return gcloud_name(omapplication().get_application() + "-Google-" + C_IndexName);
}

std::string OmGCloudService::cloud_name(const std::string& name) const
{
    return gcloud_name(om_filename(name));
}

int OmGCloudService::send(const std::string& name, const std::string& text)
{
    OM_PROPAGATE(check_google_dir());
    OM_PROPAGATE(write_file(gcloud_name(OmCFile::host_filename(name, m_hostName)), text));
    OM_PROPAGATE(mark_written(om_filename(name)));
    return OmErrC_ok;
}

int OmGCloudService::check_main()
{
    OM_PROPAGATE(check_google_dir());
    OM_PROPAGATE(OmCloudService::check_main());
    read_copies();
    return OmErrC_ok;
}

int OmGCloudService::check_thread()
{
    OM_PROPAGATE(check_google_dir());
    OM_PROPAGATE(OmCloudService::check_thread());
    return OmErrC_ok;
}

void OmGCloudService::read_copies()
{
    for (OmCFile* f : m_file) {
        if (f->get_active() && f->get_host() != m_hostName) {
            f->check_read(gcloud_name(f->get_hostfile()));
        }
    }
}

std::ostream& OmGCloudService::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGCloudService", os, indent);
    d.write_heading("Base Class");
    OmCloudService::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}
