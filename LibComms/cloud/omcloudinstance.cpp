#include "omcloudinstance.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omcloudfile.h"
#include "omgcloudfile.h"
#include "omgcloudservice.h"
#include "omlocalfile.h"
#include "omlocalservice.h"

#include <ostream>

OmCloudInstance::OmCloudInstance() = default;

OmCloudInstance::OmCloudInstance(const OmCloudInstance& other)
{
    set_file(other.m_fileType, other.m_fileName);
}

OmCloudInstance& OmCloudInstance::operator=(const OmCloudInstance& other)
{
    if (this != &other) {
        set_file(other.m_fileType, other.m_fileName);
    }
    return *this;
}

OmCloudInstance::~OmCloudInstance() = default;

bool OmCloudInstance::operator==(const OmCloudInstance& other) const
{
    return m_fileType == other.m_fileType && m_fileName == other.m_fileName;
}

int OmCloudInstance::set_file(E_FileType type, const std::string& name)
{
    if (type != m_fileType) {
        m_cloudFile.reset();
        m_fileType = type;
        if (type == E_FileLocal) {
            OmLocalService::instance();
            m_cloudFile = std::make_unique<OmLocalFile>();
        } else if (type == E_FileGoogle) {
            OmGoogleService::instance();
            OmGCloudService::instance();
            m_cloudFile = std::make_unique<OmGCloudFile>();
        }
    }
    if (name != m_fileName) {
        m_fileName = name;
    }
    if (m_cloudFile) {
        m_cloudFile->set_filename(name);
    }
    return OmErrC_ok;
}

OmCloudInstance::E_FileType OmCloudInstance::to_file_type(int code)
{
    switch (code) {
    case E_FileLocal:
    case E_FileiCloud:
    case E_FileGoogle:
        return static_cast<E_FileType>(code);
    default:
        return E_FileNone;
    }
}

bool OmCloudInstance::filename_based(int code)
{
    return code == E_FileGoogle || code == E_FileiCloud;
}

bool OmCloudInstance::is_available() const
{
    return m_cloudFile && m_cloudFile->is_available();
}

bool OmCloudInstance::download_in_progress() const
{
    return m_cloudFile && m_cloudFile->download_in_progress();
}

bool OmCloudInstance::upload_in_progress() const
{
    return m_cloudFile && m_cloudFile->upload_in_progress();
}

bool OmCloudInstance::init_in_progress() const
{
    return m_cloudFile && m_cloudFile->init_in_progress();
}

int OmCloudInstance::get_state() const
{
    return m_cloudFile ? m_cloudFile->get_state() : 1;
}

bool OmCloudInstance::has_new_data()
{
    return m_cloudFile && m_cloudFile->has_data();
}

std::string OmCloudInstance::read()
{
    return m_cloudFile ? m_cloudFile->read() : std::string();
}

int OmCloudInstance::write(const std::string& text)
{
    if (!m_cloudFile) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_cloudFile->write(text));
    return OmErrC_ok;
}

std::string OmCloudInstance::get_name() const
{
    return m_cloudFile ? m_cloudFile->get_name() : "???";
}

std::string OmCloudInstance::debug_info()
{
    return m_cloudFile ? m_cloudFile->debug_info() : "???";
}

std::ostream& OmCloudInstance::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCloudInstance", os, indent);
    d.add("m_fileType", static_cast<int>(m_fileType));
    d.add("m_fileName", m_fileName);
    return os;
}
