// Keeps one database file from being opened by two windows or two programs
// at once. The lock lives in the cache folder under a name keyed by the
// file's full path; a lock left by a process that no longer runs on this
// host is taken over. A holder whose lock was taken over by force leaves the
// new holder's lock file alone when it lets go.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class QLockFile;

class OmLockFile
{
public:
    OmLockFile();
    // A copy carries the names only, never the lock.
    OmLockFile(const OmLockFile& other);
    OmLockFile& operator=(const OmLockFile& other);
    virtual ~OmLockFile();

    void set_defaults();
    bool operator==(const OmLockFile& other) const;
    bool operator!=(const OmLockFile& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // OmErrC_ok when held; OmErrC_FileOpen (not a warning) when another
    // holder has it and force is false; a warning when the folder cannot be
    // made, the lock file cannot be written or a forced take-over fails.
    int lock(const std::string& file, bool force);
    // The age in seconds past which an empty lock file is one nobody holds.
    static constexpr int C_UnnamedLockAge = 5;
    int unlock();
    bool is_locked() const;

    const std::string& get_filename() const { return m_fileName; }
    const std::string& get_lockfilename() const { return m_lockFileName; }
    // Where the lock of a database file lives.
    static std::string lock_path(const std::string& file);

private:
    // Lets go of the lock; the lock file is deleted only while it is still
    // this object's own.
    void release();
    bool owns_file() const;
    void hold();

    std::string m_fileName;
    std::string m_lockFileName;
    std::unique_ptr<QLockFile> m_lock;
};
