// The folder-sharing service for the iCloud folder, which this platform does
// not have: every name is empty and nothing is ever shared.
#pragma once

#include "omcloudservice.h"

class OmiCloudService : public OmCloudService
{
public:
    OmiCloudService();
    OmiCloudService(const OmiCloudService& other);
    OmiCloudService& operator=(const OmiCloudService& other);
    bool operator==(const OmiCloudService& other) const;

    void set_defaults(bool all);

    static OmiCloudService* instance();
    static bool has_icloud() { return false; }
    bool icloud_available() const { return m_hasChecked && m_available; }
    static std::string icloud_name(const std::string&) { return std::string(); }

    std::string index_file_name() const override { return std::string(); }
    std::string cloud_name(const std::string&) const override { return std::string(); }
    int send(const std::string& name, const std::string& text) override;

    std::ostream& dump(std::ostream& os, int indent) const override;

protected:
    void read_copies() override;

private:
    bool m_hasChecked = false;
    bool m_available = false;
};
