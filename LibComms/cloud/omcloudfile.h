// Handle of one shared file through one kind of sharing; the base answers as
// a handle that shares nothing.
#pragma once

#include <iosfwd>
#include <string>

class OmCloudFile
{
public:
    OmCloudFile() = default;
    OmCloudFile(const OmCloudFile& other) = default;
    OmCloudFile& operator=(const OmCloudFile& other) = default;
    virtual ~OmCloudFile() = default;
    bool operator==(const OmCloudFile& other) const { return m_fileName == other.m_fileName; }

    void set_defaults(bool) { m_fileName.clear(); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // Keeps the base name only.
    virtual void set_filename(const std::string& name);
    const std::string& get_filename() const { return m_fileName; }
    virtual bool is_available() const { return true; }
    virtual bool download_in_progress() const { return false; }
    virtual bool upload_in_progress() const { return false; }
    virtual bool init_in_progress() const { return false; }
    virtual bool has_data() { return false; }
    virtual std::string read() { return std::string(); }
    virtual int write(const std::string& text);
    virtual std::string get_name() const { return "???"; }
    virtual std::string debug_info() { return "???"; }

    // 1 not available, 0 initialising, 2 downloading, 3 uploading, 4 idle.
    int get_state() const;

    static const char* const C_AttrExtension;

protected:
    std::string m_fileName;
};
