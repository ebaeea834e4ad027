// How a database link reaches its shared copy: the kind of sharing, the file
// name, and a handle of the matching kind.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class OmCloudFile;

class OmCloudInstance
{
public:
    enum E_FileType : int {
        E_FileNone = 110,   // n
        E_FileLocal = 108,  // l
        E_FileGoogle = 103, // g
        E_FileiCloud = 105  // i
    };

    OmCloudInstance();
    OmCloudInstance(const OmCloudInstance& other);
    OmCloudInstance& operator=(const OmCloudInstance& other);
    virtual ~OmCloudInstance();
    bool operator==(const OmCloudInstance& other) const;

    int set_file(E_FileType type, const std::string& name);
    E_FileType get_file_type() const { return m_fileType; }
    const std::string& get_filename() const { return m_fileName; }
    const OmCloudFile* get_cloud_file() const { return m_cloudFile.get(); }

    static E_FileType to_file_type(int code);
    static bool filename_based(int code);

    bool is_available() const;
    bool download_in_progress() const;
    bool upload_in_progress() const;
    bool init_in_progress() const;
    int get_state() const;
    bool has_new_data();
    std::string read();
    int write(const std::string& text);
    std::string get_name() const;
    std::string debug_info();
    void refresh_cloud() {}

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::unique_ptr<OmCloudFile> m_cloudFile;
    E_FileType m_fileType = E_FileNone;
    std::string m_fileName;
};
