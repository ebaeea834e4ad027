/*
 * Appends blocks to a file and renames files, and can make either fail or end the process at a
 * chosen point. Both operations pass through step(), which counts in process-wide atomics and
 * compares the count with the planted fault. An append that fails after opening tries to cut the
 * file back to its former length.
 */
#include "omdbfileio.h"

#include "LibCore/error/omerror.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::atomic<int> g_steps{0};
std::atomic<int> g_fault{OmDBFileIO::E_FaultNone};
std::atomic<int> g_faultStep{0};

int write_all(int fd, const char* data, long size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                // A signal arrived before anything was written; the same bytes are tried again.
                continue;
            }
            return errno;
        }
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        data += n;
        size -= n;
    }
    return 0;
}
} // namespace

void OmDBFileIO::set_fault(E_Fault fault, int step)
{
    // The step is relative to the count so far: after 4 steps, a value of 1 plants the fault at
    // step 5, the next one. It is stored before the kind, so a step running meanwhile never pairs
    // the new kind with the old number.
    g_faultStep = g_steps.load() + step;
    g_fault = fault;
}

void OmDBFileIO::set_fault_from_environment()
{
    // Expects kind:step, such as torn:1; text without a colon or with an unknown kind changes
    // nothing.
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
    const int step = std::atoi(value.c_str() + colon + 1);
    if (kind == "kill") {
        set_fault(E_FaultKill, step);
    } else if (kind == "torn") {
        set_fault(E_FaultTorn, step);
    } else if (kind == "error") {
        set_fault(E_FaultError, step);
    }
}

void OmDBFileIO::clear_fault()
{
    g_fault = E_FaultNone;
    g_faultStep = 0;
}

int OmDBFileIO::steps()
{
    return g_steps.load();
}

void OmDBFileIO::reset_steps()
{
    g_steps = 0;
    clear_fault();
}

int OmDBFileIO::step(bool write_step, const char* data, long size, int fd)
{
    const int now = ++g_steps;
    const int fault = g_fault.load();
    // The count must match exactly, so an error fault strikes once and later steps pass until the
    // counter is reset.
    if (fault == E_FaultNone || now != g_faultStep.load()) {
        return 0;
    }
    if (fault == E_FaultError) {
        return ENOSPC;
    }
    if (fault == E_FaultTorn && write_step && fd >= 0) {
        // Half the block goes out before the process dies, 50 bytes of 101, leaving a partial
        // block for the next start to deal with.
        write_all(fd, data, size / 2);
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);
}

// Takes two steps, before the write and before the close, so on a fresh counter kill:2 ends the
// process with the block written but the file still open. Returns 0, a negative errno if the file
// could not be opened, or a positive one for a later failure.
int OmDBFileIO::append(const std::string& file, const std::string& data)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -errno;
    }
    struct stat info;
    // Remembered for the cut back; -1 means the length is unknown, and then the file is not
    // truncated.
    const off_t before = ::fstat(fd, &info) == 0 ? info.st_size : -1;
    int failure = step(true, data.data(), static_cast<long>(data.size()), fd);
    if (failure == 0) {
        failure = write_all(fd, data.data(), static_cast<long>(data.size()));
    }
    if (failure == 0) {
        failure = step(false, nullptr, 0, fd);
    }
    if (failure == 0 && ::close(fd) == 0) {
        return 0;
    }
    if (failure == 0) {
        // The close failed: the block may not have reached the disk whole.
        failure = errno;
        // The old descriptor must not be used after a failed close, so truncating needs a new one.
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

int OmDBFileIO::rename(const std::string& from, const std::string& to)
{
    // Counts as one step, taken before the rename: a fault here leaves both names as they were.
    int failure = step(false, nullptr, 0, -1);
    if (failure == 0 && std::rename(from.c_str(), to.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        return omerror(OmErrC_FileDelete, OMLOC, "Could not rename %s to %s (error %d - %s)",
                       from.c_str(), to.c_str(), failure, std::strerror(failure));
    }
    return OmErrC_ok;
}
