/*
 * Describes an argument given by position, without a switch, for the usage text. The constructors
 * choose whether one text or a list is bound, get_usage gives the short form for the command
 * summary, and get_formatted_details gives the line with the description.
 */
#include "omparamvalue.h"

#include "LibCore/omdump.h"

OmParamValue::OmParamValue() = default;

OmParamValue::OmParamValue(const std::string& name, const std::string& description, bool multiple,
                           bool mandatory)
    : OmParamBase(name, description, multiple, mandatory)
{
}

OmParamValue::OmParamValue(const std::string& name, const std::string& description,
                           std::string& variable, bool mandatory)
    : OmParamBase(name, description, false, mandatory)
{
    m_boundString = &variable;
}

OmParamValue::OmParamValue(const std::string& name, const std::string& description,
                           OmPtrArray<std::string>& variable, bool mandatory)
    : OmParamBase(name, description, true, mandatory)
{
    // Binding an array goes with multiple set to true above, while the single-string constructor
    // passes false. The array must outlive the assigning of values.
    m_boundArray = &variable;
}

OmParamValue::~OmParamValue() = default;

void OmParamValue::set_defaults(bool all)
{
    if (all) {
        OmParamBase::set_defaults(true);
    }
}

std::ostream& OmParamValue::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamValue", os, indent);
    d.write_heading("Base Class");
    OmParamBase::dump(os, indent + 1);
    return os;
}

int OmParamValue::validate()
{
    return OmParamBase::validate();
}

std::string OmParamValue::get_usage() const
{
    // Brackets mark an optional value and dots a repeatable one: "file" gives "file" when
    // mandatory and single, "[file...]" when optional and multiple.
    std::string text = is_mandatory() ? "" : "[";
    text += get_name();
    if (allow_multiple()) {
        text += "...";
    }
    if (!is_mandatory()) {
        text += "]";
    }
    return text;
}

std::string OmParamValue::get_formatted_details(const std::string& indent, int width,
                                                const std::string& separator) const
{
    // Right-aligns the name: width 20, an indent of 3 and a name of 4 letters give 13 blanks. A
    // result below 1 adds none.
    const int pad = width - static_cast<int>(indent.size()) - static_cast<int>(get_name().size());
    std::string text = indent;
    if (pad >= 1) {
        text.append(static_cast<std::size_t>(pad), ' ');
    }
    return text + get_name() + separator + get_description();
}
