/*
 * Keeps named text logs in a folder below the cache directory. log() checks the name, trims that
 * file on its first write of a period and then appends a stamped line; read() returns the lines
 * reversed. m_mutex guards the files and the record of trimmed names, while a separate settings
 * mutex guards the folder override, which static functions use without an instance.
 */
#include "omlog.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

const char* const OmLog::C_LogDir = "logs";
const char* const OmLog::C_LogSuffix = ".log";

namespace
{

std::mutex& settings_mutex()
{
    static std::mutex m;
    return m;
}

std::string& cache_dir_override()
{
    static std::string path;
    return path;
}

std::string log_dir()
{
    return OmLog::get_cache_dir() + "/" + OmLog::C_LogDir;
}

// The file's lines; a last line without a newline counts too.
std::vector<QByteArray> read_lines(const std::string& path)
{
    std::vector<QByteArray> lines;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n')) {
            line.chop(1);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

OmLog::OmLog()
{
    set_defaults();
}

// A mutex cannot be copied, so the copy gets its own, along with an empty trim list and a new
// period.
OmLog::OmLog(const OmLog&) : OmSingleton<OmLog>()
{
    set_defaults();
}

OmLog& OmLog::operator=(const OmLog&)
{
    return *this;
}

void OmLog::set_defaults(bool)
{
    // log() does not create the folder. After set_cache_dir() names a new one, set_defaults() has
    // to run again before a log can be written there.
    QDir().mkpath(QString::fromStdString(log_dir()));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trimmed.clear();
    m_periodStart = OmDateUtils::now();
}

void OmLog::set_cache_dir(const std::string& path)
{
    std::lock_guard<std::mutex> lock(settings_mutex());
    cache_dir_override() = path;
}

std::string OmLog::get_cache_dir()
{
    {
        std::lock_guard<std::mutex> lock(settings_mutex());
        if (!cache_dir_override().empty()) {
            return cache_dir_override();
        }
    }
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
}

bool OmLog::is_valid_name(const std::string& name)
{
    // Together with the character check below, which lets no slash through, this keeps the file
    // directly inside the log folder.
    if (name.empty() || name[0] == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return om_ascii_is_alnum(c) || c == '_' || c == '-' || c == '.';
    });
}

std::string OmLog::get_log_path(const std::string& name)
{
    if (!is_valid_name(name)) {
        return std::string();
    }
    return log_dir() + "/" + name + C_LogSuffix;
}

int OmLog::log(const std::string& name, const std::string& text)
{
    if (!is_valid_name(name)) {
        return omwarning(OmErrC_FileName, OMLOC, "Invalid log name %s", name.c_str());
    }
    const OmDate now = OmDateUtils::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The period rolls over only when something is logged. With a start at 10:00, a write at 10:30
    // still belongs to it, while one at 10:31 starts a new period at 10:31 and makes each name due
    // for trimming again.
    if (m_periodStart + OmDuration(C_RotateTime) < now) {
        m_periodStart = now;
        m_trimmed.clear();
    }
    if (std::find(m_trimmed.begin(), m_trimmed.end(), name) == m_trimmed.end()) {
        // A failed trim returns before the name is recorded, so this entry is not written and the
        // next call tries the trim again.
        if (isomwarn(rotate_locked(name))) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        m_trimmed.push_back(name);
    }
    const std::string path = get_log_path(name);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not open the log file %s", path.c_str());
    }
    const std::string line = now.to_string("%D %T") + ": " + om_stream_out(text) + "\n";
    // flush() pushes out Qt's buffer, so a full disk is reported here and not lost at close().
    if (file.write(line.data(), static_cast<qint64>(line.size())) !=
            static_cast<qint64>(line.size()) ||
        !file.flush()) {
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the log file %s", path.c_str());
    }
    file.close();
    return OmErrC_ok;
}

int OmLog::rotate(const std::string& name)
{
    if (!is_valid_name(name)) {
        return omwarning(OmErrC_FileName, OMLOC, "Invalid log name %s", name.c_str());
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return rotate_locked(name);
}

// The caller must hold m_mutex, which is not recursive, and must have checked the name. A log
// without a file yet ends up as an empty file.
int OmLog::rotate_locked(const std::string& name)
{
    const std::string path = get_log_path(name);
    const std::vector<QByteArray> lines = read_lines(path);
    // With 1200 lines the first one kept is index 200. The comparison keeps the unsigned
    // subtraction from wrapping when there are fewer than C_Lines.
    const std::size_t first = lines.size() > C_Lines ? lines.size() - C_Lines : 0;
    // Written beside the log and renamed over it, so a failed trim keeps the old log.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not open the log file %s", path.c_str());
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
        file.write(lines[i]);
        file.write("\n", 1);
    }
    // QSaveFile remembers a failed write and makes commit() fail, so the writes above need no
    // checks of their own.
    if (!file.commit()) {
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the log file %s", path.c_str());
    }
    return OmErrC_ok;
}

std::string OmLog::read(const std::string& name)
{
    const std::string path = get_log_path(name);
    if (path.empty()) {
        return std::string();
    }
    std::vector<QByteArray> lines;
    {
        // The lock covers only the reading; the reversed text is built from the local lines.
        std::lock_guard<std::mutex> lock(m_mutex);
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::string();
        }
        lines = read_lines(path);
    }
    std::string result;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        result.append(it->constData(), static_cast<std::size_t>(it->size()));
        result += '\n';
    }
    return result;
}

std::ostream& OmLog::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLog", os, indent);
    return d.write();
}

OmLog* omlog()
{
    return OmSingleton<OmLog>::get_or_create([] { return new OmLog(); });
}
