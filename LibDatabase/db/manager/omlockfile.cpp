#include "omlockfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <map>
#include <mutex>
#include <ostream>
#include <vector>

namespace
{

// Which object of this process took each lock file last: a window that
// opened a file anyway takes its lock over, and the window it took it from
// must not delete the new holder's file when it closes.
struct LockHolders {
    std::mutex mutex;
    std::map<std::string, const OmLockFile*> holder;
};

LockHolders& lock_holders()
{
    static LockHolders holders;
    return holders;
}

} // namespace

OmLockFile::OmLockFile() = default;

OmLockFile::OmLockFile(const OmLockFile& other)
    : m_fileName(other.m_fileName), m_lockFileName(other.m_lockFileName)
{
}

OmLockFile& OmLockFile::operator=(const OmLockFile& other)
{
    if (this != &other) {
        release();
        m_fileName = other.m_fileName;
        m_lockFileName = other.m_lockFileName;
    }
    return *this;
}

OmLockFile::~OmLockFile()
{
    release();
}

void OmLockFile::set_defaults()
{
    release();
    m_fileName.clear();
    m_lockFileName.clear();
}

bool OmLockFile::owns_file() const
{
    {
        LockHolders& holders = lock_holders();
        const std::lock_guard<std::mutex> guard(holders.mutex);
        const auto at = holders.holder.find(m_lockFileName);
        if (at == holders.holder.end() || at->second != this) {
            return false;
        }
    }
    // Another program that opened the file anyway wrote its own lock file
    // in the place of this one.
    qint64 pid = 0;
    QString host;
    QString app;
    return m_lock->getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid() &&
           host == QSysInfo::machineHostName();
}

void OmLockFile::release()
{
    if (m_lock == nullptr) {
        return;
    }
    if (m_lock->isLocked() && !owns_file()) {
        // The toolkit's lock deletes the file at its name when it lets go,
        // and that file is now another holder's. It is kept, unreleased,
        // for the life of the program: it holds only a handle to a file
        // already gone.
        static auto* superseded = new std::vector<QLockFile*>();
        superseded->push_back(m_lock.release());
    }
    m_lock.reset();
    LockHolders& holders = lock_holders();
    const std::lock_guard<std::mutex> guard(holders.mutex);
    const auto at = holders.holder.find(m_lockFileName);
    if (at != holders.holder.end() && at->second == this) {
        holders.holder.erase(at);
    }
}

void OmLockFile::hold()
{
    LockHolders& holders = lock_holders();
    const std::lock_guard<std::mutex> guard(holders.mutex);
    holders.holder[m_lockFileName] = this;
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
    release();
    m_fileName = file;
    m_lockFileName = lock_path(file);
    const std::string folder =
        QFileInfo(QString::fromStdString(m_lockFileName)).absolutePath().toStdString();
    OM_PROPAGATE(om_create_dir(folder, true));
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(m_lockFileName));
    // Age alone never makes a lock stale: only a holder that no longer runs.
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError) {
        // A lock file that names no holder was left by a holder stopped
        // (or a disk failing) between making it and writing its name in
        // it: nobody holds it. One made a moment ago may still be written.
        const QFileInfo left(QString::fromStdString(m_lockFileName));
        if (left.exists() && left.size() == 0 &&
            left.lastModified().secsTo(QDateTime::currentDateTime()) > C_UnnamedLockAge &&
            QFile::remove(QString::fromStdString(m_lockFileName))) {
            locked = m_lock->tryLock(0);
        }
    }
    if (locked) {
        hold();
        return OmErrC_ok;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // No holder: the lock file itself could not be written (a full or
        // failing disk, a folder the user may not write to).
        const char* why = m_lock->error() == QLockFile::PermissionError
                              ? "the folder may not be written to"
                              : "the disk did not take it";
        const std::string lock_name = m_lockFileName;
        m_lock.reset();
        m_lockFileName.clear();
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not make the lock file %s for %s: %s.", lock_name.c_str(),
                             file.c_str(), why);
    }
    if (!force) {
        return OmErrC_FileOpen;
    }
    m_lock->removeStaleLockFile();
    if (!m_lock->tryLock(0) &&
        !(QFile::remove(QString::fromStdString(m_lockFileName)) && m_lock->tryLock(0))) {
        return omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC, "Could not lock %s",
                             m_lockFileName.c_str());
    }
    hold();
    return OmErrC_ok;
}

int OmLockFile::unlock()
{
    set_defaults();
    return OmErrC_ok;
}

bool OmLockFile::is_locked() const
{
    return m_lock && m_lock->isLocked();
}
