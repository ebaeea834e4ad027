#include "omicloudservice.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <ostream>

OmiCloudService::OmiCloudService()
{
    set_defaults(true);
}

OmiCloudService::OmiCloudService(const OmiCloudService& other) : OmCloudService(other)
{
    set_defaults(false);
    *this = other;
}

OmiCloudService& OmiCloudService::operator=(const OmiCloudService& other)
{
    OmCloudService::operator=(other);
    return *this;
}

bool OmiCloudService::operator==(const OmiCloudService& other) const
{
    return OmCloudService::operator==(other);
}

void OmiCloudService::set_defaults(bool all)
{
    if (all) {
        OmCloudService::set_defaults(true);
    }
    m_hasChecked = false;
    m_available = false;
}

OmiCloudService* OmiCloudService::instance()
{
    // Made and started once, by whichever thread asks first.
    static OmiCloudService* const service = [] {
        auto* made = new OmiCloudService();
        made->start();
        return made;
    }();
    return service;
}

int OmiCloudService::send(const std::string& name, const std::string& text)
{
    OM_PROPAGATE(write_file(icloud_name(OmCFile::host_filename(name, m_hostName)), text));
    OM_PROPAGATE(mark_written(om_filename(name)));
    return OmErrC_ok;
}

void OmiCloudService::read_copies()
{
    for (OmCFile* f : m_file) {
        if (f->get_active() && f->get_host() != m_hostName) {
            f->check_read(icloud_name(f->get_hostfile()));
        }
    }
}

std::ostream& OmiCloudService::dump(std::ostream& os, int indent) const
{
    OmDump d("OmiCloudService", os, indent);
    d.write_heading("Base Class");
    OmCloudService::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}
