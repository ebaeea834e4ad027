#include "fileutils.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

QString qpath(const std::string& path)
{
    return QString::fromUtf8(path.data(), static_cast<int>(path.size()));
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// Raises an error or only a warning: renaming and copying differ in which of
// their failures are errors. Each names the file, and is the user's text
// too: a disk or a path that fails is no fault of the program.
int raise_file(bool error, int code, const std::string& location, const char* format, ...)
    OM_PRINTF_FORMAT(4, 5);

int raise_file(bool error, int code, const std::string& location, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = om_vsprintf(format, args);
    va_end(args);
    return omreport_user(code, error ? OmErrSev_Error : OmErrSev_Warning, location, "%s",
                         text.c_str());
}

class FileCloser
{
public:
    explicit FileCloser(std::FILE* file) : m_file(file) {}
    ~FileCloser()
    {
        if (m_file) {
            std::fclose(m_file);
        }
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    std::FILE* m_file;
};

// Copies from into a new temporary file beside to, makes it durable and then
// renames it over to, so an existing target is replaced in one step and stays
// untouched when any part of the copy fails.
bool copy_over(const std::string& from, const std::string& to)
{
    QFile source(qpath(from));
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QFileInfo target(qpath(to));
    // A short name of its own: the target's name may already be at the limit.
    QTemporaryFile temp(target.absolutePath() + QLatin1String("/.omcopy.XXXXXX"));
    if (!temp.open()) {
        return false;
    }
    std::vector<char> buffer(std::size_t(1) << 16);
    for (;;) {
        const qint64 n = source.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        if (temp.write(buffer.data(), n) != n) {
            return false;
        }
    }
    if (!temp.flush() || ::fsync(temp.handle()) != 0) {
        return false;
    }
    temp.setPermissions(source.permissions());
    temp.close();
    if (temp.error() != QFileDevice::NoError) {
        return false;
    }
    const QByteArray temp_name = QFile::encodeName(temp.fileName());
    if (std::rename(temp_name.constData(), to.c_str()) != 0) {
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

} // namespace

bool om_file_exists(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    // O_NONBLOCK so that a FIFO does not block the test.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool om_file_exists(const std::string& path)
{
    return om_file_exists(path.c_str());
}

bool om_dir_exists(const std::string& path)
{
    return QDir(qpath(path)).exists();
}

bool om_dir_writable(const std::string& path)
{
    if (!om_dir_exists(path)) {
        return false;
    }
    // A fresh, exclusively created file: never follows a planted link, never
    // truncates someone's file, and is removed again.
    QTemporaryFile probe(QDir(qpath(path)).filePath(QLatin1String(".omwritetest.XXXXXX")));
    if (!probe.open()) {
        return false;
    }
    const bool written = probe.write("\n", 1) == 1 && probe.flush();
    probe.close();
    return written && probe.error() == QFileDevice::NoError &&
           om_file_exists(QFile::encodeName(probe.fileName()).toStdString());
}

bool om_is_absolute_path(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    if (is_separator(path[0])) {
        return true;
    }
    const char c = path[0];
    return path.size() >= 2 && om_ascii_is_alpha(c) && path[1] == ':';
}

OmDate om_file_modified(const std::string& path)
{
    if (!om_file_exists(path)) {
        return OmDate::C_Blank;
    }
    const QDateTime modified = QFileInfo(qpath(path)).lastModified();
    if (!modified.isValid()) {
        return OmDate::C_Blank;
    }
    // Whole seconds, as OmFile::get_modified gives them, so the two compare
    // equal for the same file.
    OmDate date;
    date.set_time_t(modified.toSecsSinceEpoch(), OmDate::C_LocalTime);
    return date;
}

int om_file_compare(const char* first, const char* second)
{
    std::FILE* a = first ? std::fopen(first, "rb") : nullptr;
    if (a == nullptr) {
        raise_file(false, OmErrC_FileOpen, OMLOC, "om_file_compare: Could not open %s for reading.",
                   first ? first : "");
        return 10;
    }
    FileCloser close_a(a);
    std::FILE* b = second ? std::fopen(second, "rb") : nullptr;
    if (b == nullptr) {
        raise_file(false, OmErrC_FileOpen, OMLOC, "om_file_compare: Could not open %s for reading.",
                   second ? second : "");
        return 11;
    }
    FileCloser close_b(b);
    // Whole bytes, NULs included: two files are the same only when every byte is.
    const std::size_t size = std::size_t(1) << 16;
    std::vector<char> block_a(size);
    std::vector<char> block_b(size);
    for (;;) {
        const std::size_t na = std::fread(block_a.data(), 1, size, a);
        const std::size_t nb = std::fread(block_b.data(), 1, size, b);
        if (std::ferror(a) || std::ferror(b)) {
            return 1;
        }
        if (na != nb || std::memcmp(block_a.data(), block_b.data(), na) != 0) {
            return 1;
        }
        if (na < size) {
            return 0;
        }
    }
}

int om_file_compare(const std::string& first, const std::string& second)
{
    return om_file_compare(first.c_str(), second.c_str());
}

int om_create_dir(const std::string& path, bool exists_ok)
{
    if (om_dir_exists(path)) {
        if (exists_ok) {
            return OmErrC_ok;
        }
        return raise_file(false, OmErrC_FileExists, OMLOC, "%s already exists", path.c_str());
    }
    if (!QDir().mkpath(qpath(path))) {
        return raise_file(true, OmErrC_FileCreate, OMLOC, "Could not create %s", path.c_str());
    }
    return OmErrC_ok;
}

int om_delete_file(const std::string& path, bool must_exist)
{
    if (!om_file_exists(path)) {
        if (must_exist) {
            return raise_file(true, OmErrC_FileNotExist, OMLOC, "The file %s does not exist.",
                              path.c_str());
        }
        return OmErrC_ok;
    }
    if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        return raise_file(true, OmErrC_FileDelete, OMLOC, "Could not delete %s (error %d - %s)",
                          path.c_str(), err, std::strerror(err));
    }
    if (om_file_exists(path)) {
        return raise_file(true, OmErrC_FileDelete, OMLOC, "Could not delete %s", path.c_str());
    }
    return OmErrC_ok;
}

namespace
{

// The shared steps of renaming and copying. A rename reports its failures as
// errors, a copy as warnings; a missing folder is a warning for both.
int move_or_copy(const std::string& from, const std::string& to, bool overwrite, bool create_dir,
                 bool rename)
{
    const bool error = rename;
    if (!om_file_exists(from)) {
        return raise_file(error, OmErrC_FileNotExist, OMLOC, "The file %s does not exist.",
                          from.c_str());
    }
    const std::string dir = om_dirname(to);
    if (!om_dir_exists(dir)) {
        if (!create_dir) {
            return raise_file(false, OmErrC_FileNotExist, OMLOC, "The directory %s does not exist.",
                              dir.c_str());
        }
        OM_PROPAGATE(om_create_dir(dir, true));
    }
    bool replace = false;
    if (om_file_exists(to)) {
        if (!overwrite) {
            return raise_file(error, OmErrC_FileExists, OMLOC, "The file %s already exists.",
                              to.c_str());
        }
        replace = true;
    }
    bool done;
    if (rename) {
        if (replace) {
            // rename(2) replaces the target in one step; across file systems
            // the copy goes through a temporary file beside the target.
            done = std::rename(from.c_str(), to.c_str()) == 0;
            if (!done && errno == EXDEV) {
                done = copy_over(from, to);
                if (done) {
                    ::unlink(from.c_str());
                }
            }
        } else {
            done = QFile::rename(qpath(from), qpath(to));
        }
    } else {
        done = replace ? copy_over(from, to) : QFile::copy(qpath(from), qpath(to));
    }
    if (!done) {
        return raise_file(error, OmErrC_FileDelete, OMLOC,
                          rename ? "Could not rename %s to %s" : "Could not copy %s to %s",
                          from.c_str(), to.c_str());
    }
    if (!om_file_exists(to)) {
        return raise_file(error, OmErrC_FileDelete, OMLOC, "Could not create %s", to.c_str());
    }
    if (rename && om_file_exists(from)) {
        return raise_file(error, OmErrC_FileDelete, OMLOC, "Could not delete %s", from.c_str());
    }
    return OmErrC_ok;
}

} // namespace

int om_rename_file(const std::string& from, const std::string& to, bool overwrite, bool create_dir)
{
    return move_or_copy(from, to, overwrite, create_dir, true);
}

int om_copy_file(const std::string& from, const std::string& to, bool overwrite, bool create_dir)
{
    return move_or_copy(from, to, overwrite, create_dir, false);
}

int store_security_bookmark(const std::string& /*key*/, const std::string& /*path*/)
{
    return OmErrC_ok;
}

int access_security_bookmark(const std::string& /*key*/)
{
    return OmErrC_ok;
}

std::string om_filename(const std::string& path)
{
    const std::size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string om_dirname(const std::string& path)
{
    if (!path.empty() && path.back() == '\\') {
        return path;
    }
    const std::size_t pos = path.find_last_of("/\\");
    if (pos != std::string::npos) {
        return path.substr(0, pos + 1);
    }
    if (path == "." || path == "..") {
        return path + "/";
    }
    return "./";
}

namespace
{

// Position of the dot that starts the extension, or npos.
std::size_t extension_dot(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (is_separator(c)) {
            return std::string::npos;
        }
        if (c == '.') {
            return i - 1;
        }
    }
    return std::string::npos;
}

} // namespace

std::string om_basename(const std::string& path)
{
    const std::size_t dot = extension_dot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string om_extension(const std::string& path)
{
    const std::size_t dot = extension_dot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string om_clean_pathname(const std::string& path, bool backslashes)
{
    std::string cleaned = QDir::cleanPath(qpath(path)).toUtf8().toStdString();
    if (backslashes && !path.empty()) {
        for (char& c : cleaned) {
            if (c == '\\') {
                c = '/';
            }
        }
    }
    // Doubled separators go, except at the very start (network paths).
    std::string out;
    out.reserve(cleaned.size());
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const char c = cleaned[i];
        if (i >= 2 && (c == '/' || c == '\\') && cleaned[i - 1] == c) {
            continue;
        }
        out += c;
    }
    return out;
}

void om_split_path(const std::string& path, std::vector<std::string>& dirs, std::string& filename)
{
    filename = om_filename(path);
    dirs.clear();
    const std::string dir = om_dirname(path);
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || is_separator(dir[i])) {
            if (i > begin) {
                dirs.push_back(dir.substr(begin, i - begin));
            }
            begin = i + 1;
        }
    }
}
