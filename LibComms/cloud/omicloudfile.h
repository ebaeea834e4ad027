// Handle of a file shared through the iCloud folder, which this platform
// does not have.
#pragma once

#include "omcloudfile.h"

class OmiCloudFile : public OmCloudFile
{
public:
    OmiCloudFile() = default;
    std::ostream& dump(std::ostream& os, int indent) const override;
    bool is_available() const override { return false; }
    bool init_in_progress() const override;
    bool has_data() override;
    std::string read() override;
    int write(const std::string& text) override;
    std::string get_name() const override { return "iCloud"; }
    std::string debug_info() override;
};
