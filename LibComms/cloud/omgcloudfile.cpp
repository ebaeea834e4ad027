#include "omgcloudfile.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omgcloudservice.h"

#include <ostream>

std::ostream& OmGCloudFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGCloudFile", os, indent);
    d.write_heading("Base Class");
    OmCloudFile::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

bool OmGCloudFile::is_available() const
{
    return OmGoogleService::instance()->is_available();
}

bool OmGCloudFile::download_in_progress() const
{
    return OmGoogleService::instance()->download_in_progress();
}

bool OmGCloudFile::upload_in_progress() const
{
    return OmGoogleService::instance()->upload_in_progress();
}

bool OmGCloudFile::init_in_progress() const
{
    const OmGoogleService* g = OmGoogleService::instance();
    return g->is_available() && !g->is_connected();
}

bool OmGCloudFile::has_data()
{
    return OmGCloudService::instance()->has_data(m_fileName);
}

std::string OmGCloudFile::read()
{
    std::string text;
    if (isomwarn(OmGCloudService::instance()->fetch(m_fileName, text))) {
        text.clear();
    }
    return text;
}

int OmGCloudFile::write(const std::string& text)
{
    OM_PROPAGATE(OmGCloudService::instance()->send(m_fileName, text));
    OmGoogleService::instance()->wake_up();
    return OmErrC_ok;
}

std::string OmGCloudFile::debug_info()
{
    return OmGCloudService::instance()->debug_info();
}
