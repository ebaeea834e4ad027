/*
 * Derives the command-line spelling of a switch from its name and uses it both for the usage text
 * and to test whether a word names the switch. om_param_switch_text picks the hyphens, get_switch
 * and match_cmdline apply it to the name and the optional equivalent, and extract_option goes the
 * other way, from word to name. The constructors differ in the variable they bind and in whether
 * an argument is taken.
 */
#include "omparamoption.h"
#include "LibCore/textstr/asciichar.h"

#include "LibCore/omdump.h"

#include <ostream>

std::string om_param_switch_text(const std::string& name)
{
    // An empty name would come out as a bare "--", so get_switch and match_cmdline test for one
    // before they call this.
    return (name.size() == 1 ? "-" : "--") + name;
}

OmParamOption::OmParamOption()
{
    set_defaults(false);
}

OmParamOption::OmParamOption(const std::string& name, const std::string& description, bool multiple,
                             bool takes_value, bool mandatory, const std::string& equivalent)
    : OmParamBase(name, description, multiple, mandatory)
{
    // Has to run before the assignments below: it resets the argument flag and the equivalent
    // name, and would wipe them if called later.
    set_defaults(false);
    m_setOptionValue = takes_value;
    m_equivalent = equivalent;
}

OmParamOption::OmParamOption(const std::string& name, const std::string& description,
                             std::string& variable, bool mandatory, const std::string& equivalent)
    : OmParamBase(name, description, false, mandatory)
{
    set_defaults(false);
    m_setOptionValue = true;
    m_equivalent = equivalent;
    // The address is kept, not the text, so the variable must stay alive until the parsed values
    // have been assigned.
    m_boundString = &variable;
}

OmParamOption::OmParamOption(const std::string& name, const std::string& description,
                             OmPtrArray<std::string>& variable, bool mandatory,
                             const std::string& equivalent)
    : OmParamBase(name, description, true, mandatory)
{
    set_defaults(false);
    m_setOptionValue = true;
    m_equivalent = equivalent;
    m_boundArray = &variable;
}

OmParamOption::OmParamOption(const std::string& name, const std::string& description,
                             bool& variable, const std::string& equivalent)
    : OmParamBase(name, description, false, false)
{
    set_defaults(false);
    // The argument flag stays false from set_defaults, so the usage shows no ARG for this switch
    // and requires_value says no.
    m_equivalent = equivalent;
    m_boundFlag = &variable;
}

OmParamOption::OmParamOption(const OmParamOption& other) : OmParamBase(other)
{
    m_setOptionValue = other.m_setOptionValue;
    m_equivalent = other.m_equivalent;
}

OmParamOption& OmParamOption::operator=(const OmParamOption& other)
{
    OmParamBase::operator=(other);
    m_setOptionValue = other.m_setOptionValue;
    m_equivalent = other.m_equivalent;
    return *this;
}

OmParamOption::~OmParamOption() = default;

bool OmParamOption::operator==(const OmParamOption& other) const
{
    return OmParamBase::operator==(other) && m_setOptionValue == other.m_setOptionValue &&
           m_equivalent == other.m_equivalent;
}

void OmParamOption::set_defaults(bool all)
{
    if (all) {
        OmParamBase::set_defaults(true);
    }
    m_setOptionValue = false;
    m_equivalent.clear();
}

std::ostream& OmParamOption::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamOption", os, indent);
    d.write_heading("Base Class");
    OmParamBase::dump(os, indent + 1);
    d.add("m_setOptionValue", m_setOptionValue);
    d.add_entry("m_equivalent", m_equivalent);
    return os;
}

int OmParamOption::validate()
{
    return OmParamBase::validate();
}

std::string OmParamOption::get_switch(bool trailing) const
{
    if (get_name().empty()) {
        return std::string();
    }
    std::string text = om_param_switch_text(get_name());
    if (!m_equivalent.empty()) {
        text += "|" + om_param_switch_text(m_equivalent);
    }
    if (m_setOptionValue) {
        text += " ARG";
    }
    if (trailing) {
        text += " ";
    }
    return text;
}

bool OmParamOption::match_cmdline(const std::string& word) const
{
    if (get_name().empty()) {
        return false;
    }
    if (word == om_param_switch_text(get_name())) {
        return true;
    }
    // The whole word must match, so "--Editor=x" does not match a switch named Editor. Without the
    // empty test, a bare "--" would match every option that has no equivalent.
    return !m_equivalent.empty() && word == om_param_switch_text(m_equivalent);
}

std::string OmParamOption::extract_option(const std::string& word)
{
    if (word.compare(0, 2, "--") == 0) {
        // Two hyphens belong to longer names: "--help" gives "help", but "--h" comes back whole,
        // hyphens included, so it is not taken for the one-letter "h". A bare "--" gives an empty
        // string.
        return word.size() == 3 ? word : word.substr(2);
    }
    if (word.empty() || word[0] != '-' || word.size() == 1) {
        return std::string();
    }
    // A negative number such as "-5" is no switch, so it can stand as a value.
    if (om_ascii_is_digit(word[1])) {
        return std::string();
    }
    // "-h" gives "h"; "-help" comes back whole, with its hyphen, and so does not pass for the name
    // "help".
    return word.size() == 2 ? word.substr(1) : word;
}

std::string OmParamOption::get_formatted_details(const std::string& indent, int width,
                                                 const std::string& separator) const
{
    const std::string sw = get_switch(false);
    // Blanks go before the switch, so switches line up at their right ends. With width 30, an
    // indent of 3 and "--Editor ARG" (12 characters), 15 blanks are added and the switch ends at
    // column 30. A longer switch gets no padding and pushes its description to the right.
    const int pad = width - static_cast<int>(indent.size()) - static_cast<int>(sw.size());
    std::string text = indent;
    if (pad >= 1) {
        text.append(static_cast<std::size_t>(pad), ' ');
    }
    text += sw + separator + get_description();
    if (is_mandatory() && m_setOptionValue) {
        text += " (required)";
    }
    return text;
}
