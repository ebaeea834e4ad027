/*
 * Writes, appends, renames, copies and deletes files, taking care over what a failure part-way
 * leaves behind. New content is written to a temporary beside its target, flushed and then renamed
 * over it, while append() cuts the file back to its former length. These operations pass through
 * step(), which counts them and can fail one or kill the process at a chosen count, using the
 * atomics below. append(), write_file() and remove() return 0 or an errno value; rename(), copy()
 * and keep_copy() return the program's error codes and report to the user.
 */
#include "omdbfileio.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/numbertext.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::atomic<int> g_steps{0};
std::atomic<int> g_fault{OmDBFileIO::E_FaultNone};
std::atomic<int> g_faultStep{0};
std::atomic<bool> g_crossDevice{false};
std::atomic<int> g_uncountedFault{0};

std::string folder_of(const std::string& file)
{
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

// The whole content of a file; false when it cannot be read.
bool read_whole(const std::string& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    text = whole.str();
    return true;
}

// Removes the temporary a failed copy left; the words to add to the copy's
// failure when even that fails, so the user knows of the file left.
std::string drop_temporary(const std::string& temp)
{
    // remove() counts as a step of its own, so a fault that lasts can make this clean-up fail as
    // well. A temporary that was never created gives 0 and so adds no words.
    const int failure = OmDBFileIO::remove(temp);
    if (failure == 0) {
        return std::string();
    }
    return "\n" + temp + ", the part-made copy, could not be removed either (error " +
           std::to_string(failure) + " - " + std::strerror(failure) + ").";
}

// Returns 0 or the errno value. write() may take fewer bytes than asked: of 100 bytes the first
// call may take 60, and the loop then offers the remaining 40. A call broken off by a signal is
// repeated, not treated as a failure.
int write_all(int fd, const char* data, long size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}
} // namespace

void OmDBFileIO::set_fault(E_Fault fault, int step)
{
    // The step is relative to those already taken: after 10 steps, a fault set for step 3 comes at
    // count 13, the third one from now.
    g_faultStep = g_steps.load() + step;
    g_fault = fault;
}

void OmDBFileIO::set_fault_from_environment()
{
    // The variable holds a kind, a colon and a step number, so "torn:5" set before any step was
    // taken strikes at the fifth. Without a colon, or with an unknown kind, no fault is set.
    const char* text = std::getenv("OM_DB_FAULT");
    if (text == nullptr) {
        return;
    }
    const std::string value(text);
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        return;
    }
    const std::string kind = value.substr(0, colon);
    const int step = static_cast<int>(
        om_read_integer(std::string_view(value).substr(colon + 1), INT_MIN, INT_MAX));
    if (kind == "kill") {
        set_fault(E_FaultKill, step);
    } else if (kind == "torn") {
        set_fault(E_FaultTorn, step);
    } else if (kind == "error") {
        set_fault(E_FaultError, step);
    } else if (kind == "dying") {
        set_fault(E_FaultDying, step);
    }
}

void OmDBFileIO::clear_fault()
{
    g_fault = E_FaultNone;
    g_faultStep = 0;
    g_crossDevice = false;
    g_uncountedFault = 0;
}

void OmDBFileIO::set_cross_device(bool on)
{
    g_crossDevice = on;
}

void OmDBFileIO::fail_uncounted_append(int n)
{
    g_uncountedFault = n;
}

int OmDBFileIO::steps()
{
    return g_steps.load();
}

void OmDBFileIO::reset_steps()
{
    g_steps = 0;
    // Faults are kept as absolute counts, so one set against the old count would strike at the
    // wrong step once counting starts again.
    clear_fault();
}

int OmDBFileIO::step(bool write_step, const char* data, long size, int fd)
{
    const int now = ++g_steps;
    const int fault = g_fault.load();
    // This kind lasts: from its step on, every further step fails, clean-up included. The others
    // strike at one exact count, so with the fault at 3 an error is returned for step 3 and step 4
    // succeeds again.
    if (fault == E_FaultDying && now >= g_faultStep.load()) {
        return EIO;
    }
    if (fault == E_FaultNone || now != g_faultStep.load()) {
        return 0;
    }
    if (fault == E_FaultError) {
        return ENOSPC;
    }
    // A torn write puts the first half of the block in the file before the process dies. At a step
    // that is not a write, it acts as a plain kill.
    if (fault == E_FaultTorn && write_step && fd >= 0) {
        write_all(fd, data, size / 2);
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);
}

// A negative result means the file could not be opened and nothing was written; a positive one is
// the errno value of a later failure. A counted append takes two steps, one before the data is
// written and one after, so a fault can strike on either side of the write.
int OmDBFileIO::append(const std::string& file, const std::string& data, bool counted)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -errno;
    }
    struct stat info;
    // The length to return to. If a file of 100 bytes has taken 15 of a 40-byte block when the
    // write fails, it is cut from 115 back to 100. When the length cannot be read, -1 turns the
    // cutting off.
    const off_t before = ::fstat(fd, &info) == 0 ? info.st_size : -1;
    int failure = counted ? step(true, data.data(), static_cast<long>(data.size()), fd) : 0;
    // Counts down over uncounted appends only: set to 2, the first brings it to 1 and writes
    // normally, the second brings it to 0 and fails. At 0 it stays off.
    if (!counted && g_uncountedFault.load() > 0 && --g_uncountedFault == 0) {
        // Half the data reaches the file first, as a full disk may leave it.
        write_all(fd, data.data(), static_cast<long>(data.size() / 2));
        failure = ENOSPC;
    }
    if (failure == 0) {
        failure = write_all(fd, data.data(), static_cast<long>(data.size()));
    }
    if (failure == 0 && counted) {
        failure = step(false, nullptr, 0, fd);
    }
    if (failure == 0 && ::close(fd) == 0) {
        return 0;
    }
    if (failure == 0) {
        // The close failed: the block may not have reached the disk whole.
        failure = errno;
        // The old descriptor may not be used after close(), even a failed one, so the file is
        // opened again by name to be cut back.
        const int again = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (again >= 0 && before >= 0) {
            (void)!::ftruncate(again, before);
        }
        if (again >= 0) {
            ::close(again);
        }
        return failure;
    }
    // Take back what part of the block reached the file, so the journal
    // still ends with the last complete block.
    if (before >= 0) {
        (void)!::ftruncate(fd, before);
    }
    ::close(fd);
    return failure;
}

int OmDBFileIO::io_failure(int code, const std::string& location, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = om_vsprintf(format, args);
    va_end(args);
    // The finished text goes through "%s", since a file name in it may contain a percent sign that
    // would otherwise be read as a format.
    return omreport_user(code, OmErrSev_Error, location, "%s", text.c_str());
}

bool OmDBFileIO::is_io_failure(int code)
{
    // OmErrC_FileNotExist, which copy() reports for a source it cannot open, is not among these
    // codes.
    return code == OmErrC_FileOpen || code == OmErrC_FileRead || code == OmErrC_FileWrite ||
           code == OmErrC_FileCreate || code == OmErrC_FileRename || code == OmErrC_FileDelete ||
           code == OmErrC_FileClose;
}

int OmDBFileIO::rename(const std::string& from, const std::string& to)
{
    int failure = step(false, nullptr, 0, -1);
    // With the cross-device switch on, a rename between different folders acts as if they lay on
    // two file systems: /a/x to /b/x takes the copying path, /a/x to /a/y is renamed as usual.
    if (failure == 0 && g_crossDevice.load() && folder_of(from) != folder_of(to)) {
        failure = EXDEV;
    } else if (failure == 0 && std::rename(from.c_str(), to.c_str()) != 0) {
        failure = errno;
    }
    if (failure == EXDEV) {
        return move_across(from, to);
    }
    if (failure != 0) {
        return io_failure(OmErrC_FileRename, OMLOC, "Could not rename %s to %s (error %d - %s)",
                          from.c_str(), to.c_str(), failure, std::strerror(failure));
    }
    return OmErrC_ok;
}

int OmDBFileIO::move_across(const std::string& from, const std::string& to)
{
    std::string data;
    if (!read_whole(from, data)) {
        return io_failure(OmErrC_FileRead, OMLOC, "Could not read the file %s", from.c_str());
    }
    // The copy gets its whole content on the target's file system under a
    // name of its own, and is read back before it takes the target's name.
    const std::string temp = to + ".copy";
    int failure = write_file(temp, data);
    std::string back;
    if (failure == 0 && (!read_whole(temp, back) || back != data)) {
        failure = EIO;
    }
    if (failure != 0) {
        // write_file() gives a negative errno when it could not open the file and a positive one
        // otherwise, so the sign is dropped before strerror().
        const int err = failure < 0 ? -failure : failure;
        const std::string left = drop_temporary(temp);
        return io_failure(OmErrC_FileWrite, OMLOC, "Could not copy %s to %s (error %d - %s)%s",
                          from.c_str(), to.c_str(), err, std::strerror(err), left.c_str());
    }
    // The temporary was created with write_file()'s default permissions, so the source's are put
    // on it before it takes the target's name. If they cannot be read, the defaults stay.
    struct stat info;
    if (::stat(from.c_str(), &info) == 0) {
        ::chmod(temp.c_str(), info.st_mode & 07777);
    }
    failure = step(false, nullptr, 0, -1);
    if (failure == 0 && std::rename(temp.c_str(), to.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        const std::string left = drop_temporary(temp);
        return io_failure(OmErrC_FileRename, OMLOC, "Could not rename %s to %s (error %d - %s)%s",
                          from.c_str(), to.c_str(), failure, std::strerror(failure), left.c_str());
    }
    // The target's folder is flushed before the source is deleted. In the other order a power loss
    // could keep the deletion but lose the rename, and with it the content.
    sync_dir(to);
    // Only now that the target holds the content does the source go.
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        return io_failure(OmErrC_FileDelete, OMLOC, "Could not delete %s (error %d - %s)",
                          from.c_str(), err, std::strerror(err));
    }
    sync_dir(from);
    return OmErrC_ok;
}

// Takes three steps: before the write, between write and flush, and after the flush. On failure
// the part-written file is left in place, and the callers remove it.
int OmDBFileIO::write_file(const std::string& file, const std::string& data)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -errno;
    }
    int failure = step(true, data.data(), static_cast<long>(data.size()), fd);
    if (failure == 0) {
        failure = write_all(fd, data.data(), static_cast<long>(data.size()));
    }
    if (failure == 0) {
        failure = step(false, nullptr, 0, fd);
    }
    // The content must be on disk before a caller renames the file; otherwise a crash could leave
    // the new name on an empty or partial file.
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (failure == 0) {
        failure = step(false, nullptr, 0, fd);
    }
    if (failure != 0) {
        ::close(fd);
        return failure;
    }
    if (::close(fd) != 0) {
        return errno;
    }
    return 0;
}

int OmDBFileIO::copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return omreport_user(OmErrC_FileNotExist, OmErrSev_Warning, OMLOC,
                             "The file %s does not exist.", from.c_str());
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) {
        return omreport_user(OmErrC_FileRead, OmErrSev_Warning, OMLOC, "Could not read the file %s",
                             from.c_str());
    }
    // The temporary lies in the target's folder, so the final rename stays on one file system and
    // replaces the target in one go. Until then an older target is untouched.
    const std::string temp = to + ".copy";
    const int failure = write_file(temp, whole.str());
    if (failure != 0) {
        const int err = failure < 0 ? -failure : failure;
        const std::string left = drop_temporary(temp);
        return io_failure(OmErrC_FileWrite, OMLOC, "Could not copy %s to %s (error %d - %s)%s",
                          from.c_str(), to.c_str(), err, std::strerror(err), left.c_str());
    }
    const int r = rename(temp, to);
    if (isomwarn(r)) {
        // rename() has already told the user why it failed, so words about a temporary left behind
        // are added to that message and do not replace it.
        const std::string left = drop_temporary(temp);
        if (!left.empty()) {
            const std::string told = omuserinfo_get();
            omuserinfo_set("%s%s", told.c_str(), left.c_str());
        }
        return r;
    }
    sync_dir(to);
    return OmErrC_ok;
}

// Prefers a hard link, which takes no time or space for the content. Both names then share one
// file, so a later write in place through one shows in the other, while replacing one by a rename
// leaves the other as it was.
int OmDBFileIO::keep_copy(const std::string& from, const std::string& to)
{
    // link() refuses an existing target, so the old one has to go first; its being absent already
    // is fine.
    if (::unlink(to.c_str()) != 0 && errno != ENOENT) {
        const int err = errno;
        return io_failure(OmErrC_FileDelete, OMLOC, "Could not delete %s (error %d - %s)",
                          to.c_str(), err, std::strerror(err));
    }
    int failure = step(false, nullptr, 0, -1);
    if (failure == 0) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            sync_dir(to);
            return OmErrC_ok;
        }
        failure = errno;
    }
    // These errors say that a link is not possible here, for instance across file systems or with
    // too many links, so the content is copied instead. Other errors are reported.
    if (failure == EXDEV || failure == EPERM || failure == ENOTSUP || failure == EMLINK) {
        return copy(from, to);
    }
    return io_failure(OmErrC_FileCreate, OMLOC, "Could not copy %s to %s (error %d - %s)",
                      from.c_str(), to.c_str(), failure, std::strerror(failure));
}

int OmDBFileIO::remove(const std::string& file)
{
    struct stat info;
    // A missing file is a success and takes no step, so the step count depends on which files
    // exist. lstat() looks at a link itself, so a link pointing nowhere is still found and
    // removed.
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) {
        return 0;
    }
    int failure = step(false, nullptr, 0, -1);
    if (failure == 0 && ::unlink(file.c_str()) != 0 && errno != ENOENT) {
        failure = errno;
    }
    return failure;
}

// Flushes the folder's entries, so that a created, renamed or deleted name lasts through a crash.
// Failures are not reported to the caller.
void OmDBFileIO::sync_dir(const std::string& file_in_dir)
{
    const std::size_t slash = file_in_dir.find_last_of('/');
    // The slash is kept so that "/x" gives "/" and not an empty path; a bare name gives the
    // current folder.
    const std::string dir = slash == std::string::npos ? "." : file_in_dir.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

bool OmDBFileIO::regular_or_missing(const std::string& path)
{
    struct stat info;
    // lstat() does not follow links, so a symbolic link gives false even when it points to a
    // regular file. A path that cannot be examined for another reason than being absent gives
    // false too.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode);
}
