// A parameter file of "name=value" lines, defined like the command line.
// The user configuration file is the one that holds the "System" settings
// and is written back.
#pragma once

#include "omparamcmdline.h"

#include <cstdint>

class OmParamFile : public OmParamCmdLine
{
public:
    OmParamFile();
    OmParamFile(const std::string& path, bool user_config);
    OmParamFile(const OmParamFile& other);
    OmParamFile& operator=(const OmParamFile& other);
    ~OmParamFile() override;

    bool operator==(const OmParamFile& other) const;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int validate() override;

    const std::string& get_name() const { return m_fileName; }
    bool is_user_config() const { return m_userConfig; }

    // Reads the file into its own set and into set; OmErrC_okEndOfFile when
    // it cannot be opened. A bad line is skipped with a warning. A "System"
    // setting named after an allowed option sets it after the option's own
    // lines, so the order of the lines does not matter.
    int read_file(OmParamSet& set);
    bool needs_write() const;
    // Writes the file anew through a temporary file readable by its owner
    // only, renamed over the old one; a failure leaves the old file whole.
    int rewrite_file();

    // Options that a "System" setting of the same name may set; nothing else
    // can be reached that way.
    static void allow_system_option(const std::string& name);
    static bool is_system_option_allowed(const std::string& name);

private:
    std::string m_fileName;
    bool m_userConfig = false;
    std::int64_t m_readStamp = 0;
};

std::ostream& operator<<(std::ostream& os, const OmParamFile& file);
