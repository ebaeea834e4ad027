// The file steps of the database engine that a crash or a full disk can
// interrupt: appending a journal block and renaming a file aside. Each write,
// flush and rename is counted, so tests can stop the process or fail with an
// I/O error at a chosen step and check that what is on disk stays readable.
#pragma once

#include <string>

class OmDBFileIO
{
public:
    enum E_Fault : int {
        E_FaultNone = 0,
        E_FaultKill = 1,  // the process is killed before the step
        E_FaultTorn = 2,  // a write step writes half its bytes, then the process is killed
        E_FaultError = 3, // the step fails with an I/O error (disk full)
    };

    // Arms a fault at the step with that number (1 = the next step).
    static void set_fault(E_Fault fault, int step);
    // Reads "kill:N", "torn:N" or "error:N" from the environment variable
    // OM_DB_FAULT; nothing when it is unset.
    static void set_fault_from_environment();
    static void clear_fault();
    // Steps taken since the counter was last reset.
    static int steps();
    static void reset_steps();

    // Appends data to the file in one write and closes it; a failed write or
    // close truncates the file back to its earlier length, so a failure never
    // leaves a half block behind. Returns 0, the errno of a failed write, or
    // minus the errno when the file could not be opened.
    static int append(const std::string& file, const std::string& data);
    // Renames a file (a counted step); returns an error value.
    static int rename(const std::string& from, const std::string& to);

private:
    // Counts one step; returns 0, or the errno to fail with.
    static int step(bool write_step, const char* data, long size, int fd);
};
