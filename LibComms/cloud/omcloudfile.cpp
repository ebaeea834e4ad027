#include "omcloudfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <ostream>

const char* const OmCloudFile::C_AttrExtension = ".attr";

std::ostream& OmCloudFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCloudFile", os, indent);
    d.add("m_fileName", m_fileName);
    return os;
}

void OmCloudFile::set_filename(const std::string& name)
{
    m_fileName = om_filename(name);
}

int OmCloudFile::write(const std::string&)
{
    return OmErrC_ok;
}

int OmCloudFile::get_state() const
{
    if (!is_available()) {
        return 1;
    }
    if (init_in_progress()) {
        return 0;
    }
    if (download_in_progress()) {
        return 2;
    }
    if (upload_in_progress()) {
        return 3;
    }
    return 4;
}
