// Handle of a file shared through the cloud drive's mirror folder.
#pragma once

#include "omcloudfile.h"

class OmGCloudFile : public OmCloudFile
{
public:
    OmGCloudFile() = default;
    std::ostream& dump(std::ostream& os, int indent) const override;
    bool is_available() const override;
    bool download_in_progress() const override;
    bool upload_in_progress() const override;
    bool init_in_progress() const override;
    bool has_data() override;
    std::string read() override;
    int write(const std::string& text) override;
    std::string get_name() const override { return "Google Drive"; }
    std::string debug_info() override;
};
