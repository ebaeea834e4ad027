// A directory record holding the listing of its entries, filtered by
// comma-separated name patterns, optionally recursive (a flat listing). The
// file chooser and the synchronisation services list folders with it.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "omfile.h"

#include <set>
#include <string>
#include <vector>

class OmDirectory : public OmFile
{
public:
    explicit OmDirectory(const std::string& path = std::string());
    OmDirectory(const OmDirectory& other);
    OmDirectory& operator=(const OmDirectory& other);
    ~OmDirectory() override = default;

    void set_defaults(bool all = true);
    bool operator==(const OmDirectory& other) const;
    bool operator!=(const OmDirectory& other) const { return !(*this == other); }

    const std::string& get_filter() const { return m_filter; }
    void set_filter(const std::string& filter) { m_filter = filter; }

    int load(bool recursive);
    int load(const std::string& filter, bool recursive);
    // Appends the entries under path to the listing. A recursive walk stays
    // inside the folder it started from and visits each real folder once, so
    // symbolic links can neither lead it out nor make it loop.
    int load_contents(const std::string& path, const std::vector<std::string>& patterns,
                      bool recursive);

    int get_nfiles() const { return m_file.size(); }
    OmFile* get_file_by_index(int index) const;
    OmFile* get_file_by_pathname(const std::string& path) const;
    bool is_directory() const override { return true; }

    std::ostream& dump(std::ostream& os, int indent) const override;

private:
    int load_level(const std::string& path, const std::vector<std::string>& patterns,
                   bool recursive, const std::string& root, std::set<std::string>& visited);

    std::string m_filter;
    OmPtrArray<OmFile> m_file;
};
