#include "fuzzparam.h"

#include "LibCore/application/omapplication.h"

namespace omfuzz
{

namespace
{
const char* const C_Names[] = {"Editor", "user", "list", "ApiToken", "file"};
}

OmParamCmdLine fuzz_cmdline()
{
    OmParamCmdLine cmdline;
    cmdline.add_help_options();
    cmdline.add_version_options();
    OmParamOptionGroup db("DB", "Options.");
    db.add_option(OmParamOption("Editor", "External editor", false, true, false));
    db.add_option(OmParamOption("user", "User name", false, true, false));
    db.add_option(OmParamOption("list", "Several", true, true, false));
    db.add_option(OmParamOption("ApiToken", "A secret", false, true, false));
    OmParamValueGroup mode("", "Run");
    mode.add_option_group(db);
    mode.add_value(OmParamValue("file", "The file.", false, false));
    cmdline.add_value_group(mode);
    return cmdline;
}

std::string parsed_values(const OmParamSet& set)
{
    std::string text;
    for (const char* name : C_Names) {
        const OmParamBase* p = set.get_param_by_name(name);
        for (int i = 0; p != nullptr && i < p->get_nvalues(); ++i) {
            text += std::string(name) + "=" + p->get_value(i) + "\n";
        }
    }
    return text;
}

std::unique_ptr<OmParam> fuzz_param(const std::string& config,
                                    const std::vector<std::string>& words)
{
    static OmApplication* app = nullptr;
    if (app == nullptr) {
        app = new OmApplication(0, nullptr, "FuzzProg", "", "", "1.0", "", "", "", "OmFuzz", "", "",
                                "", "", "", "", "");
    }
    std::vector<std::string> args = words;
    args.insert(args.begin(), "/opt/fuzz/bin/fuzzprog");
    static std::vector<std::string> keep;
    keep = args;
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& a : keep) {
        argv.push_back(&a[0]);
    }
    auto param = std::make_unique<OmParam>(static_cast<int>(argv.size()), argv.data(), "FuzzProg",
                                           "1.0", "A fuzzed program", "Vendor", "Authors",
                                           "1 Jan 2026", "FuzzProg-1.0", "F-1-0");
    OmParamCmdLine cmdline = fuzz_cmdline();
    param->set_cmdline(cmdline);
    if (!config.empty()) {
        OmParamFile file(config, true);
        file.add_value_group(cmdline.get_value_group_by_index(cmdline.get_nvalue_groups() - 1));
        param->add_config_file(file);
    }
    return param;
}

} // namespace omfuzz
