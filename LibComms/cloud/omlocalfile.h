// Handle of a file shared through the share folder the user chose.
#pragma once

#include "omcloudfile.h"

class OmLocalFile : public OmCloudFile
{
public:
    explicit OmLocalFile(const std::string& name = std::string());
    std::ostream& dump(std::ostream& os, int indent) const override;
    // Not available while no share folder is set: the names would point at
    // the root folder.
    bool is_available() const override;
    bool has_data() override;
    std::string read() override;
    int write(const std::string& text) override;
    std::string get_name() const override { return "File: " + m_fileName; }
    std::string debug_info() override;
};
