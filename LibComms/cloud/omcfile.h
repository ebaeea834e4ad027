// One (shared file, host) pair of a shared folder: the record of the index
// file, with what this machine last read of that host's copy.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmCFile : public OmObject
{
public:
    OmCFile();
    OmCFile(const std::string& file_name, const std::string& host);
    OmCFile(const OmCFile& other);
    OmCFile& operator=(const OmCFile& other);
    ~OmCFile() override = default;

    bool operator==(const OmCFile& other) const;
    bool operator!=(const OmCFile& other) const { return !(*this == other); }

    void set_defaults(bool full);

    const std::string& get_filename() const { return m_fileName; }
    const std::string& get_host() const { return m_host; }
    const std::string& get_hostfile() const { return m_hostFile; }
    const OmDate& get_lastwrite() const { return m_lastWrite; }
    const OmDate& get_lastread() const { return m_lastRead; }
    const OmDate& get_lastmodified() const { return m_lastModified; }
    const OmDate& get_expire() const { return m_expire; }
    bool get_active() const { return m_active; }
    void set_active(bool active) { m_active = active; }

    bool match(const OmCFile& other) const;
    bool match(const std::string& file_name, const std::string& host) const;
    // Takes the other record's write and expiry times only.
    void update(const OmCFile& other);
    // This machine has just written its copy.
    int mark_changed();
    // Makes the copy count as unread.
    void reset();
    // Reads the copy at path when it changed since it was last read.
    int check_read(const std::string& path);
    bool has_data() const { return !m_data.empty(); }
    std::string pop_data();

    static std::string host_filename(const std::string& file_name, const std::string& host);
    // 1 when a sorts after b (host, then file name, bytewise), else 0.
    static int compare(const OmCFile& a, const OmCFile& b);
    // A name taken from a shared index may be used in a path only when it is
    // a plain name: not empty, no folder separator, not "." or "..".
    static bool is_plain_name(const std::string& name);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& created, const OmObject* from);

    // A week of time: an age, not a calendar step.
    static constexpr int C_ExpireSeconds = 604800;

private:
    std::string m_fileName;
    std::string m_host;
    std::string m_hostFile;
    OmDate m_lastWrite;
    OmDate m_lastRead;
    OmDate m_lastModified;
    OmDate m_expire;
    bool m_active = false;
    std::string m_data;
};

std::ostream& operator<<(std::ostream& os, const OmCFile& file);

// Registers the stored classes of the sharing services with the class index.
void om_register_cloud_classes();
