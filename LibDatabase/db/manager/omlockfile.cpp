#include "omlockfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <ostream>

OmLockFile::OmLockFile() = default;

OmLockFile::OmLockFile(const OmLockFile& other)
    : m_fileName(other.m_fileName), m_lockFileName(other.m_lockFileName)
{
}

OmLockFile& OmLockFile::operator=(const OmLockFile& other)
{
    if (this != &other) {
        m_lock.reset();
        m_fileName = other.m_fileName;
        m_lockFileName = other.m_lockFileName;
    }
    return *this;
}

OmLockFile::~OmLockFile() = default;

void OmLockFile::set_defaults()
{
    m_fileName.clear();
    m_lockFileName.clear();
    m_lock.reset();
}

bool OmLockFile::operator==(const OmLockFile& other) const
{
    return m_fileName == other.m_fileName && m_lockFileName == other.m_lockFileName;
}

std::ostream& OmLockFile::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    os << pad << "OmLockFile\n";
    os << pad << "  m_fileName: " << m_fileName << "\n";
    os << pad << "  m_lockFileName: " << m_lockFileName << "\n";
    return os;
}

std::string OmLockFile::lock_path(const std::string& file)
{
    // The same file reached through a relative name or a link shares one
    // lock, and files of the same name in different folders never do.
    const QFileInfo info(QString::fromStdString(file));
    QString full = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (full.isEmpty()) {
        full = QDir::cleanPath(info.absoluteFilePath());
    }
    return OmDatabase::get_cache_name(full.toStdString(), true) + ".dblock";
}

int OmLockFile::lock(const std::string& file, bool force)
{
    m_lock.reset();
    m_fileName = file;
    m_lockFileName = lock_path(file);
    const std::string folder =
        QFileInfo(QString::fromStdString(m_lockFileName)).absolutePath().toStdString();
    OM_PROPAGATE(om_create_dir(folder, true));
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(m_lockFileName));
    // Age alone never makes a lock stale: only a holder that no longer runs.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        return OmErrC_ok;
    }
    if (!force) {
        return OmErrC_FileOpen;
    }
    m_lock->removeStaleLockFile();
    if (!m_lock->tryLock(0) &&
        !(QFile::remove(QString::fromStdString(m_lockFileName)) && m_lock->tryLock(0))) {
        return omwarning(OmErrC_FileOpen, OMLOC, "Could not lock %s", m_lockFileName.c_str());
    }
    return OmErrC_ok;
}

int OmLockFile::unlock()
{
    if (m_lock && m_lock->isLocked()) {
        m_lock->unlock();
    }
    set_defaults();
    return OmErrC_ok;
}

bool OmLockFile::is_locked() const
{
    return m_lock && m_lock->isLocked();
}
