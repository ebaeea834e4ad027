#include "omicloudfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omicloudservice.h"

#include <ostream>

std::ostream& OmiCloudFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmiCloudFile", os, indent);
    d.write_heading("Base Class");
    OmCloudFile::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

bool OmiCloudFile::init_in_progress() const
{
    return OmiCloudService::instance()->icloud_available();
}

bool OmiCloudFile::has_data()
{
    return OmiCloudService::instance()->has_data(m_fileName);
}

std::string OmiCloudFile::read()
{
    std::string text;
    if (isomwarn(OmiCloudService::instance()->fetch(m_fileName, text))) {
        text.clear();
    }
    return text;
}

int OmiCloudFile::write(const std::string& text)
{
    OM_PROPAGATE(OmiCloudService::instance()->send(m_fileName, text));
    return OmErrC_ok;
}

std::string OmiCloudFile::debug_info()
{
    return OmiCloudService::instance()->debug_info();
}
