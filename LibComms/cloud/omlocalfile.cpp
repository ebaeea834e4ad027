#include "omlocalfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "omlocalservice.h"

#include <ostream>

OmLocalFile::OmLocalFile(const std::string& name)
{
    set_filename(om_filename(name));
}

std::ostream& OmLocalFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLocalFile", os, indent);
    d.write_heading("Base Class");
    OmCloudFile::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

bool OmLocalFile::is_available() const
{
    return !OmLocalService::get_syncdir().empty();
}

bool OmLocalFile::has_data()
{
    return OmLocalService::instance()->has_data(m_fileName);
}

std::string OmLocalFile::read()
{
    std::string text;
    if (isomwarn(OmLocalService::instance()->fetch(m_fileName, text))) {
        text.clear();
    }
    return text;
}

int OmLocalFile::write(const std::string& text)
{
    OM_PROPAGATE(OmLocalService::instance()->send(m_fileName, text));
    return OmErrC_ok;
}

std::string OmLocalFile::debug_info()
{
    return OmLocalService::instance()->debug_info();
}
