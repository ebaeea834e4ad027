// The folder-sharing service for the cloud drive's local mirror folder, which
// the cloud-drive service keeps in step with the drive.
#pragma once

#include "omcloudservice.h"

class OmGCloudService : public OmCloudService
{
public:
    OmGCloudService();
    OmGCloudService(const OmGCloudService& other);
    OmGCloudService& operator=(const OmGCloudService& other);
    bool operator==(const OmGCloudService& other) const;

    void set_defaults(bool all);

    static OmGCloudService* instance();
    static std::string google_dir();
    static std::string gcloud_name(const std::string& name);
    static int check_google_dir();

    std::string index_file_name() const override;
    std::string cloud_name(const std::string& name) const override;
    int send(const std::string& name, const std::string& text) override;
    int check_main() override;
    int check_thread() override;

    std::ostream& dump(std::ostream& os, int indent) const override;

    static const char* const C_GDriveDir;

protected:
    void read_copies() override;
};
