// The process-wide parameter object: identity texts, the raw command line,
// the command-line definition, the parameter files and the merged values;
// also the front of the "System" settings kept in the user configuration
// file. Reached through omparam().
#pragma once

#include "omparamcmdline.h"
#include "omparamfile.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omsingleton.h"

#include <iosfwd>
#include <memory>
#include <string>

class OmParam : public OmSingleton<OmParam>
{
public:
    OmParam();
    OmParam(int argc, char** argv, const std::string& name, const std::string& version,
            const std::string& description, const std::string& vendor, const std::string& authors,
            const std::string& build_date, const std::string& release_tag,
            const std::string& build_tag);
    OmParam(const OmParam& other);
    OmParam& operator=(const OmParam& other);
    ~OmParam() override;

    bool operator==(const OmParam& other) const;

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_exe_details(const std::string& path);
    void set_manpg(const std::string& text);
    void set_cmdline(const OmParamCmdLine& definition);
    void add_config_file(const OmParamFile& file);
    int argc() const;
    char** argv() const;
    // A new array of argc new copies, no closing null; the caller owns them.
    char** clone_argv() const;
    std::string get_commandline() const;

    const std::string& get_exe_path() const;
    const std::string& get_program_name() const;

    // Reads the parameter files and the command line, then writes the text
    // of a standard switch to the stream (none when it is null).
    int parse(std::ostream* os);
    int validate();
    void get_all_options(OmParamSet& set);
    int parse_standard(std::ostream& os);

    void display_usage(std::ostream& os) const;
    void display_manpg(std::ostream& os) const;
    void display_version(std::ostream& os) const;
    void display_tag(std::ostream& os) const;
    void display_release(std::ostream& os) const;

    const std::string& get_value(const std::string& name, int index) const;
    int get_nvalues(const std::string& name) const;
    const OmParamSet& get_params() const;

    std::string default_user_config() const;
    OmParamFile* get_user_config() const;
    int write_user_config();
    int set_system_value(const std::string& tag, const std::string& value);
    std::string get_system_value(const std::string& tag) const;
    bool is_system_value_set(const std::string& tag) const;

    static const std::string C_ParamEditor;

    static const OmErrCodeVar OmErrC_ParamAmbiguous;
    static const OmErrCodeVar OmErrC_ParamInvalid;
    static const OmErrCodeVar OmErrC_ParamMissing;
    static const OmErrCodeVar OmErrC_okNotHandled;

private:
    std::string year() const;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmParam& param);

// The parameter singleton; a default instance is created on first use.
OmParam* omparam();

// The error codes of the parameters, for the registry checks.
const OmErrCodeTable& om_param_error_codes();
