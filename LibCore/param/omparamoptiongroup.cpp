/*
 * Keeps its own copies of the options added to it and serves them in two ways: get_all_options
 * feeds them into a flat parameter set, and display_usage prints them as a block under the group's
 * name. Both go through the options in the order they were added.
 */
#include "omparamoptiongroup.h"
#include "omparamset.h"

#include "LibCore/omdump.h"

#include <ostream>

OmParamOptionGroup::OmParamOptionGroup() = default;

OmParamOptionGroup::OmParamOptionGroup(const std::string& name, const std::string& description)
    : OmParamBase(name, description, false, false)
{
}

OmParamOptionGroup::OmParamOptionGroup(const OmParamOptionGroup& other)
    : OmParamBase(other), m_option(other.m_option)
{
}

OmParamOptionGroup& OmParamOptionGroup::operator=(const OmParamOptionGroup& other)
{
    OmParamBase::operator=(other);
    if (this != &other) {
        m_option = other.m_option;
    }
    return *this;
}

OmParamOptionGroup::~OmParamOptionGroup() = default;

bool OmParamOptionGroup::operator==(const OmParamOptionGroup& other) const
{
    return OmParamBase::operator==(other) && m_option == other.m_option;
}

void OmParamOptionGroup::set_defaults(bool all)
{
    if (all) {
        OmParamBase::set_defaults(true);
    }
}

std::ostream& OmParamOptionGroup::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamOptionGroup", os, indent);
    d.write_heading("Base Class");
    OmParamBase::dump(os, indent + 1);
    for (int i = 0; i < m_option.size(); ++i) {
        d.write_heading("m_option", i);
        m_option[i]->dump(os, indent + 1);
    }
    return os;
}

int OmParamOptionGroup::validate()
{
    // Stops at the first option that gives a warning and returns its value; later options are not
    // checked then. An empty group is valid.
    for (OmParamOption* o : m_option) {
        const int v = o->validate();
        if (isomwarn(v)) {
            return v;
        }
    }
    return OmErrC_ok;
}

void OmParamOptionGroup::add_option(const OmParamOption& option)
{
    // The caller's object is copied, so later changes to it do not reach the group; use get_option
    // or get_option_by_name to change the stored one.
    m_option.push_back(new OmParamOption(option));
}

OmParamOption* OmParamOptionGroup::get_option_by_name(const std::string& name) const
{
    for (OmParamOption* o : m_option) {
        if (o->get_name() == name) {
            return o;
        }
    }
    return nullptr;
}

void OmParamOptionGroup::get_all_options(OmParamSet& set) const
{
    for (const OmParamOption* o : m_option) {
        // The set keeps the first parameter of a name and stores just the OmParamBase part, so the
        // equivalent name and argument flag can be had from the group but not from the set.
        set.add_parameter(*o);
    }
}

void OmParamOptionGroup::display_usage(std::ostream& os) const
{
    os << "  " << get_name() << " options:\n\n";
    for (const OmParamOption* o : m_option) {
        // Hidden options are left out of the usage text alone; get_all_options still hands them
        // on.
        if (!o->get_hidden()) {
            os << o->get_formatted_details("   ", C_NameSpacing, "  ") << '\n';
        }
    }
    os << '\n';
}
