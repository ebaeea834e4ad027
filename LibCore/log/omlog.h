// Named logs: plain text files of time-stamped lines, one per activity (the
// database engine keeps its cloud history in "cloud"), kept short by trimming
// each to its last 1000 lines once per 30-minute period. Thread-safe.
#pragma once

#include "LibCore/omsingleton.h"
#include "LibDate/date/omdate.h"

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

class OmLog : public OmSingleton<OmLog>
{
public:
    OmLog();
    // A copy is a fresh service; nothing is copied.
    OmLog(const OmLog& other);
    OmLog& operator=(const OmLog& other);
    ~OmLog() override = default;

    bool operator==(const OmLog&) const { return true; }

    // Creates the folder of the logs and starts a new period now.
    void set_defaults(bool all = true);

    // The file of a log; empty for a name that is not a plain file name
    // (letters, digits, '_', '-', '.', no leading dot). Touches nothing on disk.
    static std::string get_log_path(const std::string& name);
    static bool is_valid_name(const std::string& name);

    // Appends one line; line breaks in the text are escaped, so every line of
    // the file is one entry.
    int log(const std::string& name, const std::string& text);
    // Trims the log's file to its last C_Lines lines.
    int rotate(const std::string& name);
    // The whole log, newest line first, each line ending in a newline.
    std::string read(const std::string& name);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Where the cache folder comes from; empty restores the standard
    // location. Tests and the application object point it elsewhere.
    static void set_cache_dir(const std::string& path);
    static std::string get_cache_dir();

    static const char* const C_LogDir;
    static const char* const C_LogSuffix;
    static const int C_RotateTime = 1800;
    static const int C_Lines = 1000;

private:
    int rotate_locked(const std::string& name);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_trimmed;
    OmDate m_periodStart;
};

// The named-log service (distinct from omlog(location, format, ...), which
// passes a log record to the error handlers).
OmLog* omlog();
