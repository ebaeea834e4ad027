/*
 * Holds a snapshot of one file's times and size. Setting the path cleans it and calls refresh,
 * which asks QFileInfo; set_times writes to the disk and then takes the same way back. The getters
 * return stored values, so a later change on disk shows only after another refresh.
 */
#include "omfile.h"

#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <QDateTime>
#include <QFileInfo>

#include <sys/time.h>

namespace
{

// Whole seconds; a time the file system does not keep (an invalid
// QDateTime, as birth times often are) is blank.
OmDate to_omdate(const QDateTime& time)
{
    if (!time.isValid()) {
        return OmDate::C_Blank;
    }
    OmDate date;
    date.set_time_t(time.toSecsSinceEpoch(), OmDate::C_LocalTime);
    return date;
}

} // namespace

OmFile::OmFile(const std::string& path)
{
    set_defaults();
    set_pathname(path);
}

void OmFile::set_defaults(bool)
{
    m_pathName.clear();
    m_created.set_blank();
    m_modified.set_blank();
    m_size = 0;
}

// Compares snapshots: two records of one path can differ when the file changed between their
// refreshes.
bool OmFile::operator==(const OmFile& other) const
{
    return m_pathName == other.m_pathName && m_created == other.m_created &&
           m_modified == other.m_modified && m_size == other.m_size;
}

void OmFile::set_pathname(const std::string& path)
{
    m_pathName = om_clean_pathname(path, true);
    refresh();
}

int OmFile::refresh()
{
    const QFileInfo info(QString::fromStdString(m_pathName));
    // QFileInfo follows links, so a link whose target is gone counts as missing.
    if (!m_pathName.empty() && info.exists()) {
        m_created = to_omdate(info.birthTime());
        m_modified = to_omdate(info.lastModified());
        m_size = info.size();
    } else {
        m_created.set_blank();
        m_modified.set_blank();
        m_size = 0;
    }
    return OmErrC_ok;
}

std::string OmFile::get_filename() const
{
    return om_filename(m_pathName);
}

int OmFile::set_times(const OmDate& accessed, const OmDate& modified)
{
    // utimes expects the access time first and the modification time second. Microseconds are
    // written, but refresh keeps whole seconds: 12.75 s comes back as 12 s in m_modified.
    struct timeval times[2];
    times[0].tv_sec = static_cast<time_t>(accessed.get_time_t());
    times[0].tv_usec = accessed.get_microsecond();
    times[1].tv_sec = static_cast<time_t>(modified.get_time_t());
    times[1].tv_usec = modified.get_microsecond();
    utimes(m_pathName.c_str(), times);
    OM_PROPAGATE(refresh());
    return OmErrC_ok;
}

std::ostream& OmFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFile", os, indent);
    d.add("m_pathName", m_pathName);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmFile& file)
{
    return file.dump(os, 0);
}
