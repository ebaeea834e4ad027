// A small program definition shared by the parameter tests, and file
// helpers for reading and writing a configuration file whole.
#pragma once

#include "LibCore/param/omparam.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace paramtest
{

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A parameter object for a program "TestProg" whose default mode has the
// options Editor and user and a file value, given to both the command line
// and the user configuration file at the path.
class Program
{
public:
    Program(const std::string& config, std::vector<std::string> args) : m_args(std::move(args))
    {
        m_args.insert(m_args.begin(), "/opt/test/bin/testprog");
        for (auto& a : m_args) {
            m_argv.push_back(&a[0]);
        }
        m_param = std::make_unique<OmParam>(static_cast<int>(m_argv.size()), m_argv.data(),
                                            "TestProg", "2.1", "A test program", "Vendor",
                                            "The authors", "12 May 2019", "TestProg-2.1", "T-2-1");
        OmParamCmdLine cmdline;
        cmdline.add_help_options();
        cmdline.add_version_options();
        OmParamOptionGroup db("DB", "Options.");
        OmParamOption editor("Editor", "External editor", false, true, false);
        editor.set_environment_variable("OMTEST_EDITOR");
        db.add_option(editor);
        db.add_option(OmParamOption("user", "User name", m_user, false));
        db.add_option(OmParamOption("list", "Several", true, true, false));
        OmParamValueGroup mode("", "Run");
        mode.add_option_group(db);
        mode.add_value(OmParamValue("file", "The file.", m_file, false));
        cmdline.add_value_group(mode);
        OmParamFile file(config, true);
        file.add_value_group(mode);
        m_param->set_cmdline(cmdline);
        m_param->add_config_file(file);
    }

    int parse(std::ostream* os = nullptr) { return m_param->parse(os); }
    OmParam& param() { return *m_param; }

    std::string m_user;
    std::string m_file;

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<OmParam> m_param;
};

} // namespace paramtest
