// The folder-sharing service for a share folder the user chooses, which
// another program keeps in step between the user's machines.
#pragma once

#include "omcloudservice.h"

class OmLocalService : public OmCloudService
{
public:
    OmLocalService();
    OmLocalService(const OmLocalService& other);
    OmLocalService& operator=(const OmLocalService& other);
    bool operator==(const OmLocalService& other) const;

    void set_defaults(bool all);

    static OmLocalService* instance();
    // Puts another service in the instance's place and hands back the one it
    // replaces; tests give each simulated machine its own service.
    static OmLocalService* exchange_instance(OmLocalService* service);
    static std::string get_syncdir();
    static void set_syncdir(const std::string& path);

    std::string local_name(const std::string& name) const;
    std::string index_file_name() const override;
    std::string cloud_name(const std::string& name) const override;
    int send(const std::string& name, const std::string& text) override;
    int check_main() override;

    std::ostream& dump(std::ostream& os, int indent) const override;

    static const char* const C_CloudShareParam;
    static const char* const C_CloudShareBookmark;

protected:
    void read_copies() override;

private:
    static void load_syncdir();
    static std::string m_syncDir;
    static OmLocalService* g_service;
};
