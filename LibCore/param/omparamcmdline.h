// The command-line grammar: alternative modes (value groups), command-wide
// option groups, the standard help and version modes, and the hidden
// "System" settings option that every mode carries.
#pragma once

#include "omparamset.h"
#include "omparamvaluegroup.h"

class OmParamCmdLine
{
public:
    OmParamCmdLine();
    OmParamCmdLine(const OmParamCmdLine& other);
    OmParamCmdLine& operator=(const OmParamCmdLine& other);
    virtual ~OmParamCmdLine();

    bool operator==(const OmParamCmdLine& other) const;

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int validate();

    void add_option_group(const OmParamOptionGroup& group);
    // The copy receives every option group added so far.
    void add_value_group(const OmParamValueGroup& group);
    void add_help_options();
    void add_version_options();

    int get_nvalue_groups() const { return m_valueGroup.size(); }
    OmParamValueGroup& get_value_group_by_index(int index) const { return *m_valueGroup[index]; }
    int get_noption_groups() const { return m_optionGroup.size(); }
    OmParamOptionGroup& get_option_group_by_index(int index) const { return *m_optionGroup[index]; }
    OmParamBase* get_param_by_name(const std::string& name) const;
    void get_all_options(OmParamSet& set);

    // Selects the mode and parses its words into set and the own set.
    int parse_cmdline(OmPtrArray<std::string>& words, OmParamSet& set);
    int set_tag_value(const std::string& name, const std::string& tag, const std::string& value);
    void display_usage(const std::string& program, std::ostream& os) const;

    OmParamSet& own_params() { return m_params; }
    const OmParamSet& own_params() const { return m_params; }

    static bool show_help_page() { return m_showHelpPage; }
    static bool show_man_page() { return m_showManPage; }
    static bool show_version() { return m_showVersion; }
    static bool show_tag() { return m_showTag; }
    static bool show_release() { return m_showRelease; }
    // For tests that parse more than once in a process.
    static void reset_show_flags();

    static const std::string C_HelpSwitch1;
    static const std::string C_HelpSwitch2;
    static const std::string C_ManSwitch;
    static const std::string C_VersionSwitch1;
    static const std::string C_VersionSwitch2;
    static const std::string C_TagSwitch;
    static const std::string C_ReleaseSwitch;

protected:
    OmParamSet m_params;

private:
    static bool m_showHelpPage;
    static bool m_showManPage;
    static bool m_showVersion;
    static bool m_showTag;
    static bool m_showRelease;

    OmPtrArray<OmParamValueGroup> m_valueGroup{true};
    OmPtrArray<OmParamOptionGroup> m_optionGroup{true};
};

std::ostream& operator<<(std::ostream& os, const OmParamCmdLine& cmdline);
