// The file steps of the database engine that a crash or a full disk can
// interrupt: appending a journal block, writing a new file, copying and
// renaming. Each write, flush, close, copy and rename is counted, so tests can stop the process or
// fail with an I/O error at a chosen step and check that what is on disk stays readable.
#pragma once

#include "LibCore/textstr/format.h"

#include <string>

class OmDBFileIO
{
public:
    enum E_Fault : int {
        E_FaultNone = 0,
        E_FaultKill = 1,  // the process is killed before the step
        E_FaultTorn = 2,  // a write step writes half its bytes, then the process is killed
        E_FaultError = 3, // the step fails with an I/O error (disk full)
        E_FaultDying = 4, // the step and every one after it fail with EIO
    };

    // Arms a fault at the step with that number (1 = the next step).
    static void set_fault(E_Fault fault, int step);
    // Reads "kill:N", "torn:N", "error:N" or "dying:N" from the environment variable
    // OM_DB_FAULT; nothing when it is unset.
    static void set_fault_from_environment();
    static void clear_fault();
    // While on, a rename between two folders fails with EXDEV, as it does
    // between two file systems, so the copying fallback is taken.
    static void set_cross_device(bool on);
    // Makes the n-th append that is not counted (1 = the next) fail with an
    // I/O error: those appends take no part in the steps.
    static void fail_uncounted_append(int n);
    // Steps taken since the counter was last reset.
    static int steps();
    static void reset_steps();

    // Appends data to the file in one write and closes it; a failed write or
    // close truncates the file back to its earlier length, so a failure never
    // leaves a half block behind. Returns 0, the errno of a failed write, or
    // minus the errno when the file could not be opened. An append that is
    // not counted is never made to fail or stop by an armed fault.
    static int append(const std::string& file, const std::string& data, bool counted = true);
    // Renames a file (a counted step); returns an error value. Across file
    // systems the file is copied beside the target, flushed and read back,
    // renamed over the target and only then removed from its first place, so
    // a failure on the way leaves the source where it was and the target as
    // it was.
    static int rename(const std::string& from, const std::string& to);

    // Writes data to a file, created or truncated, in one write, then flushes
    // it to the disk and closes it; the write, the flush and the close are
    // steps. Returns 0, the errno of the failed step, or minus the errno when
    // the file could not be created.
    static int write_file(const std::string& file, const std::string& data);
    // Copies a file so that an existing target is replaced in one rename: the
    // copy is written whole under a temporary name beside the target first.
    // Returns an error value; on failure the target is as it was.
    static int copy(const std::string& from, const std::string& to);
    // Gives a file a second name, a hard link or where links are not possible
    // a copy, so the file is never missing under its first name. An existing
    // second name is replaced. Returns an error value.
    static int keep_copy(const std::string& from, const std::string& to);
    // Removes a file that a failed step left (a counted step); returns 0 or
    // the errno. A missing file is no failure.
    static int remove(const std::string& file);
    // Makes the renames inside a folder durable.
    static void sync_dir(const std::string& file_in_dir);
    // True when the path names a regular file (symbolic links are not), or
    // nothing; what else sits at a path is never renamed over.
    static bool regular_or_missing(const std::string& path);

    // Raises an I/O failure as an error the user reads as it is: the text
    // names the file, the operation and the system's message, and is the
    // user's text too, not a fault of the program.
    static int io_failure(int code, const std::string& location, const char* format, ...)
        OM_PRINTF_FORMAT(3, 4);
    // Whether an error code is that of a file that could not be opened,
    // read, written, renamed or removed, rather than of what a file holds.
    static bool is_io_failure(int code);

private:
    // Counts one step; returns 0, or the errno to fail with.
    static int step(bool write_step, const char* data, long size, int fd);
    static int move_across(const std::string& from, const std::string& to);
};
