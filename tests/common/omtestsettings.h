// A parameter object with a user configuration file in a temporary folder,
// installed as the process-wide one for the scope's lifetime.
#pragma once

#include "LibCore/param/omparam.h"
#include "LibCore/param/omparamfile.h"
#include "LibCore/param/omparamvaluegroup.h"

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

// Writes the given text to a configuration file, parses it with a fixed command line that holds
// only the program name, and only then installs the result, so the installed object has already
// been through parse().
class TestSettings
{
public:
    explicit TestSettings(const std::string& config_text = std::string())
    {
        m_config = m_dir.filePath("TestProg.cfg").toStdString();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before parse() runs.
        std::ofstream(m_config) << config_text;
        static char arg0[] = "/opt/test/bin/testprog";
        static char* argv[] = {arg0, nullptr};
        m_param = std::make_unique<OmParam>(1, argv, "TestProg", "2.1", "A test program", "Vendor",
                                            "The authors", "12 May 2019", "TestProg-2.1", "T-2-1");
        OmParamCmdLine cmdline;
        OmParamValueGroup mode("", "Run");
        cmdline.add_value_group(mode);
        OmParamFile file(m_config, true);
        file.add_value_group(mode);
        m_param->set_cmdline(cmdline);
        m_param->add_config_file(file);
        m_param->parse(nullptr);
        OmParam::release();
        OmParam::install(m_param.get(), false);
    }
    // This body runs before the members are destroyed, so the detach happens while m_param still
    // keeps the object alive.
    ~TestSettings() { OmParam::detach(m_param.get()); }
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    // The configuration file's whole text.
    std::string text() const
    {
        // Read from disk on each call; a file that cannot be opened gives an empty string.
        std::ifstream in(m_config);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    // Declared first and so destroyed last: the folder outlasts m_param.
    QTemporaryDir m_dir;
    std::string m_config;
    std::unique_ptr<OmParam> m_param;
};
