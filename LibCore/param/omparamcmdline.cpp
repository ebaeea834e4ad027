#include "omparamcmdline.h"
#include "omparam.h"

#include "LibCore/omdump.h"

#include <ostream>

const std::string OmParamCmdLine::C_HelpSwitch1 = "h";
const std::string OmParamCmdLine::C_HelpSwitch2 = "help";
const std::string OmParamCmdLine::C_ManSwitch = "man";
const std::string OmParamCmdLine::C_VersionSwitch1 = "v";
const std::string OmParamCmdLine::C_VersionSwitch2 = "version";
const std::string OmParamCmdLine::C_TagSwitch = "tag";
const std::string OmParamCmdLine::C_ReleaseSwitch = "release";

bool OmParamCmdLine::m_showHelpPage = false;
bool OmParamCmdLine::m_showManPage = false;
bool OmParamCmdLine::m_showVersion = false;
bool OmParamCmdLine::m_showTag = false;
bool OmParamCmdLine::m_showRelease = false;

OmParamCmdLine::OmParamCmdLine()
{
    set_defaults(false);
}

OmParamCmdLine::OmParamCmdLine(const OmParamCmdLine& other)
    : m_params(other.m_params), m_valueGroup(other.m_valueGroup), m_optionGroup(other.m_optionGroup)
{
}

OmParamCmdLine& OmParamCmdLine::operator=(const OmParamCmdLine& other)
{
    if (this != &other) {
        m_params = other.m_params;
        m_valueGroup = other.m_valueGroup;
        m_optionGroup = other.m_optionGroup;
    }
    return *this;
}

OmParamCmdLine::~OmParamCmdLine() = default;

bool OmParamCmdLine::operator==(const OmParamCmdLine& other) const
{
    return m_valueGroup == other.m_valueGroup && m_optionGroup == other.m_optionGroup &&
           m_params == other.m_params;
}

void OmParamCmdLine::set_defaults(bool)
{
    m_valueGroup.clear();
    m_optionGroup.clear();
    m_params.set_defaults(true);
    OmParamOptionGroup group("SystemGroup", "System Values");
    group.set_hidden(true);
    OmParamOption system(OmParamBase::C_System, "System options", true, true, false);
    system.set_hidden(true);
    group.add_option(system);
    add_option_group(group);
}

void OmParamCmdLine::reset_show_flags()
{
    m_showHelpPage = m_showManPage = m_showVersion = m_showTag = m_showRelease = false;
}

std::ostream& OmParamCmdLine::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamCmdLine", os, indent);
    d.write_heading("m_params");
    m_params.dump(os, indent + 1);
    d.add("m_showHelpPage", m_showHelpPage);
    d.add("m_showManPage", m_showManPage);
    d.add("m_showVersion", m_showVersion);
    d.add("m_showTag", m_showTag);
    d.add("m_showRelease", m_showRelease);
    for (int i = 0; i < m_valueGroup.size(); ++i) {
        d.write_heading("m_valueGroup", i);
        m_valueGroup[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        d.write_heading("m_optionGroup", i);
        m_optionGroup[i]->dump(os, indent + 1);
    }
    return os;
}

int OmParamCmdLine::validate()
{
    for (OmParamValueGroup* g : m_valueGroup) {
        const int v = g->validate();
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    for (OmParamOptionGroup* g : m_optionGroup) {
        const int v = g->validate();
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    int unflagged = 0;
    for (const OmParamValueGroup* g : m_valueGroup) {
        if (g->get_name().empty()) {
            ++unflagged;
        }
    }
    if (unflagged >= 2) {
        return omerror(OmParam::OmErrC_ParamAmbiguous, OMLOC,
                       "Greater than 1 un-flagged value group");
    }
    return OmErrC_ok;
}

void OmParamCmdLine::add_option_group(const OmParamOptionGroup& group)
{
    m_optionGroup.push_back(new OmParamOptionGroup(group));
}

void OmParamCmdLine::add_value_group(const OmParamValueGroup& group)
{
    auto* copy = new OmParamValueGroup(group);
    for (const OmParamOptionGroup* g : m_optionGroup) {
        copy->add_option_group(*g);
    }
    m_valueGroup.push_back(copy);
}

void OmParamCmdLine::add_help_options()
{
    add_value_group(
        OmParamValueGroup(C_HelpSwitch1, "Display this help page.", m_showHelpPage, C_HelpSwitch2));
    add_value_group(OmParamValueGroup(C_ManSwitch, "Output the program options in man-page format.",
                                      m_showManPage));
}

void OmParamCmdLine::add_version_options()
{
    add_value_group(OmParamValueGroup(C_VersionSwitch1, "Output the program version information.",
                                      m_showVersion, C_VersionSwitch2));
    OmParamValueGroup tag(C_TagSwitch, "Show the executable tag version.", m_showTag);
    tag.set_hidden(true);
    add_value_group(tag);
    OmParamValueGroup release(C_ReleaseSwitch, "Show the executable release version.",
                              m_showRelease);
    release.set_hidden(true);
    add_value_group(release);
}

OmParamBase* OmParamCmdLine::get_param_by_name(const std::string& name) const
{
    for (const OmParamValueGroup* g : m_valueGroup) {
        if (OmParamOption* o = g->get_option_by_name(name)) {
            return o;
        }
        if (OmParamValue* v = g->get_value_by_name(name)) {
            return v;
        }
    }
    return nullptr;
}

void OmParamCmdLine::get_all_options(OmParamSet& set)
{
    for (const OmParamValueGroup* g : m_valueGroup) {
        g->get_all_options(set);
        g->get_all_options(m_params);
    }
}

int OmParamCmdLine::parse_cmdline(OmPtrArray<std::string>& words, OmParamSet& set)
{
    const OmParamValueGroup* mode = nullptr;
    for (int i = 0; i < words.size() && mode == nullptr; ++i) {
        for (const OmParamValueGroup* g : m_valueGroup) {
            if (g->match_cmdline(*words[i])) {
                mode = g;
                words.remove(i);
                break;
            }
        }
    }
    if (mode == nullptr) {
        for (const OmParamValueGroup* g : m_valueGroup) {
            if (g->get_name().empty()) {
                mode = g;
                break;
            }
        }
    }
    if (mode == nullptr) {
        std::string text = "Invalid commandline - Please specify one of:\n";
        for (const OmParamValueGroup* g : m_valueGroup) {
            text += "    " + g->get_switch(false) + "\n";
        }
        return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC, "%s", text.c_str());
    }
    set.set_value(mode->get_name(), "", "");
    m_params.set_value(mode->get_name(), "", "");
    const int v = mode->parse_cmdline(words, set, m_params);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return v;
}

int OmParamCmdLine::set_tag_value(const std::string& name, const std::string& tag,
                                  const std::string& value)
{
    OmParamBase* p = get_param_by_name(name);
    if (p == nullptr) {
        return omwarning(OmParam::OmErrC_ParamMissing, OMLOC,
                         "Could not get the system parameters.");
    }
    p->set_tag_value(tag, value);
    OmParamBase* q = m_params.get_param_by_name(name);
    if (q == nullptr) {
        return omwarning(OmParam::OmErrC_ParamMissing, OMLOC,
                         "Could not get the system parameters.");
    }
    q->set_tag_value(tag, value);
    return OmErrC_ok;
}

void OmParamCmdLine::display_usage(const std::string& program, std::ostream& os) const
{
    for (const OmParamValueGroup* g : m_valueGroup) {
        if (!g->get_hidden()) {
            g->display_usage(program, os);
        }
    }
}

std::ostream& operator<<(std::ostream& os, const OmParamCmdLine& cmdline)
{
    return cmdline.dump(os, 0);
}
