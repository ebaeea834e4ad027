#include "omparamvaluegroup.h"
#include "omparam.h"
#include "omparamset.h"

#include "LibCore/omdump.h"

#include <ostream>

OmParamValueGroup::OmParamValueGroup() = default;

OmParamValueGroup::OmParamValueGroup(const std::string& name, const std::string& description,
                                     const std::string& equivalent)
    : OmParamOption(name, description, false, false, false, equivalent)
{
}

OmParamValueGroup::OmParamValueGroup(const std::string& name, const std::string& description,
                                     bool& flag, const std::string& equivalent)
    : OmParamOption(name, description, flag, equivalent)
{
}

OmParamValueGroup::OmParamValueGroup(const OmParamValueGroup& other)
    : OmParamOption(other), m_value(other.m_value), m_optionGroup(other.m_optionGroup)
{
}

OmParamValueGroup& OmParamValueGroup::operator=(const OmParamValueGroup& other)
{
    OmParamOption::operator=(other);
    if (this != &other) {
        m_value = other.m_value;
        m_optionGroup = other.m_optionGroup;
    }
    return *this;
}

OmParamValueGroup::~OmParamValueGroup() = default;

bool OmParamValueGroup::operator==(const OmParamValueGroup& other) const
{
    return OmParamOption::operator==(other) && m_value == other.m_value;
}

void OmParamValueGroup::set_defaults(bool all)
{
    if (all) {
        OmParamOption::set_defaults(true);
    }
    m_value.clear();
    m_optionGroup.clear();
}

std::ostream& OmParamValueGroup::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamValueGroup", os, indent);
    d.write_heading("Base Class");
    OmParamOption::dump(os, indent + 1);
    for (int i = 0; i < m_value.size(); ++i) {
        d.write_heading("m_value", i);
        m_value[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        d.write_heading("m_optionGroup", i);
        m_optionGroup[i]->dump(os, indent + 1);
    }
    return os;
}

int OmParamValueGroup::validate()
{
    int v = OmParamOption::validate();
    if (isomwarn(v)) {
        return v;
    }
    for (OmParamOptionGroup* g : m_optionGroup) {
        v = g->validate();
        if (isomwarn(v)) {
            return v;
        }
    }
    int variable = 0;
    for (OmParamValue* value : m_value) {
        v = value->validate();
        if (isomwarn(v)) {
            return v;
        }
        if (!value->is_mandatory() || value->allow_multiple()) {
            ++variable;
        }
    }
    if (variable >= 2) {
        return omerror(OmParam::OmErrC_ParamAmbiguous, OMLOC, "Greater than 1 optional values.");
    }
    return OmErrC_ok;
}

void OmParamValueGroup::add_value(const OmParamValue& value)
{
    m_value.push_back(new OmParamValue(value));
}

void OmParamValueGroup::add_option_group(const OmParamOptionGroup& group)
{
    m_optionGroup.push_back(new OmParamOptionGroup(group));
}

OmParamOption* OmParamValueGroup::get_option_by_name(const std::string& name) const
{
    for (OmParamOptionGroup* g : m_optionGroup) {
        if (OmParamOption* o = g->get_option_by_name(name)) {
            return o;
        }
    }
    return nullptr;
}

OmParamValue* OmParamValueGroup::get_value_by_name(const std::string& name) const
{
    for (OmParamValue* v : m_value) {
        if (v->get_name() == name) {
            return v;
        }
    }
    return nullptr;
}

void OmParamValueGroup::get_all_options(OmParamSet& set) const
{
    for (const OmParamOptionGroup* g : m_optionGroup) {
        g->get_all_options(set);
    }
    for (const OmParamValue* v : m_value) {
        set.add_parameter(*v);
    }
    set.add_parameter(*this);
}

bool OmParamValueGroup::store_option(const OmParamOption& option, const std::string& word,
                                     const std::string& value, OmParamSet& set, OmParamSet& ownset,
                                     int& result) const
{
    result = OmErrC_ok;
    if (option.get_name() != C_System) {
        set.set_value(option.get_name(), value, "");
        ownset.set_value(option.get_name(), value, "");
        return true;
    }
    // A setting given on the command line overrides that one tag for this
    // run; the stored settings stay in place.
    std::string tag;
    std::string text;
    om_param_tag_value(value, tag, text);
    if (tag.empty() || value.find_first_of("\r\n") != std::string::npos) {
        const std::string shown = om_param_shown_value(C_System, value);
        result = omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC, "Invalid value %s for option %s",
                            shown.c_str(), word.c_str());
        return false;
    }
    for (OmParamSet* s : {&set, &ownset}) {
        if (OmParamBase* p = s->get_param_by_name(C_System)) {
            p->set_tag_value(tag, text);
        }
    }
    return true;
}

int OmParamValueGroup::parse_cmdline(OmPtrArray<std::string>& words, OmParamSet& set,
                                     OmParamSet& ownset) const
{
    // Switches, walking back from the last word.
    for (int i = words.size() - 1; i >= 0; --i) {
        if (i >= words.size()) {
            continue;
        }
        const std::string word = *words[i];
        const std::string name = OmParamOption::extract_option(word);
        if (name.empty()) {
            continue;
        }
        const OmParamOption* option = get_option_by_name(name);
        if (option == nullptr) {
            return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC, "Invalid option %s",
                              word.c_str());
        }
        int v = OmErrC_ok;
        if (!option->requires_value()) {
            if (!store_option(*option, word, "", set, ownset, v)) {
                return v;
            }
            words.remove(i);
            continue;
        }
        if (i == words.size() - 1) {
            return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC, "Option %s requires a value",
                              word.c_str());
        }
        const std::string value = *words[i + 1];
        if (!store_option(*option, word, value, set, ownset, v)) {
            return v;
        }
        words.remove(i + 1);
        words.remove(i);
    }

    // Positional values, in order.
    int mandatory = 0;
    for (const OmParamValue* value : m_value) {
        if (value->is_mandatory()) {
            ++mandatory;
        }
    }
    int spare = words.size() - mandatory;
    if (spare < 0) {
        spare = 0;
    }
    for (const OmParamValue* value : m_value) {
        if (!value->is_mandatory() && spare == 0) {
            continue;
        }
        int count = 1;
        if (value->allow_multiple()) {
            count = value->is_mandatory() ? spare + 1 : spare;
        }
        if (words.empty()) {
            return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC,
                              "Too few parameters (missing %s).", value->get_name().c_str());
        }
        for (int k = 0; k < count; ++k) {
            if (words.empty()) {
                return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC,
                                  "Too few parameters (missing %s).", value->get_name().c_str());
            }
            set.set_value(value->get_name(), *words[0], "");
            ownset.set_value(value->get_name(), *words[0], "");
            words.remove(0);
        }
    }

    if (!words.empty()) {
        return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC,
                          "Too many parameters (starting from %s).", words[0]->c_str());
    }

    for (const OmParamOptionGroup* g : m_optionGroup) {
        for (int k = 0; k < g->get_noptions(); ++k) {
            const OmParamOption& o = g->get_option(k);
            if (!o.is_mandatory() || !o.requires_value()) {
                continue;
            }
            const OmParamBase* p = set.get_param_by_name(o.get_name());
            if (p != nullptr && p->get_nvalues() == 0) {
                return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC,
                                  "The %s option must have a value supplied", o.get_name().c_str());
            }
        }
    }
    return OmErrC_ok;
}

void OmParamValueGroup::display_usage(const std::string& program, std::ostream& os) const
{
    os << program << ' ' << get_switch(true);
    for (const OmParamOptionGroup* g : m_optionGroup) {
        if (!g->get_hidden()) {
            os << '(' << g->get_name() << " options) ";
        }
    }
    for (const OmParamValue* v : m_value) {
        if (!v->get_hidden()) {
            os << v->get_usage() << ' ';
        }
    }
    os << '\n';
    os << '\n' << "    " << get_description() << '\n' << '\n';
    for (const OmParamValue* v : m_value) {
        os << v->get_formatted_details("    ", C_NameSpacing, "  ") << '\n';
    }
    if (!m_value.empty()) {
        os << '\n';
    }
    for (const OmParamOptionGroup* g : m_optionGroup) {
        if (!g->get_hidden()) {
            g->display_usage(os);
        }
    }
}
