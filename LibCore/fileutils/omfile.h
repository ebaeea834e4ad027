// Record of one file on disk: cleaned path, creation and modification times
// and size, read from the file system on demand. Remote-file records of the
// synchronisation services derive from it.
#pragma once

#include "LibDate/date/omdate.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class OmFile
{
public:
    explicit OmFile(const std::string& path = std::string());
    OmFile(const OmFile& other) = default;
    OmFile& operator=(const OmFile& other) = default;
    virtual ~OmFile() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmFile& other) const;
    bool operator!=(const OmFile& other) const { return !(*this == other); }

    // Stores the cleaned path (slashes only), then refreshes.
    void set_pathname(const std::string& path);
    // Re-reads times and size; a missing file gives blank times and size 0.
    int refresh();
    const std::string& get_pathname() const { return m_pathName; }
    std::string get_filename() const;
    const OmDate& get_created() const { return m_created; }
    const OmDate& get_modified() const { return m_modified; }
    std::int64_t get_size() const { return m_size; }
    virtual bool is_directory() const { return false; }

    // Sets the access time to the first date and the modification time to
    // the second on disk, then refreshes.
    int set_times(const OmDate& accessed, const OmDate& modified);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

protected:
    std::string m_pathName;
    OmDate m_created;
    OmDate m_modified;
    std::int64_t m_size = 0;
};

std::ostream& operator<<(std::ostream& os, const OmFile& file);
