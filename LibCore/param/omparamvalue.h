// A positional command-line value, such as the file to open.
#pragma once

#include "omparambase.h"

class OmParamValue : public OmParamBase
{
public:
    OmParamValue();
    OmParamValue(const std::string& name, const std::string& description, bool multiple,
                 bool mandatory);
    OmParamValue(const std::string& name, const std::string& description, std::string& variable,
                 bool mandatory);
    OmParamValue(const std::string& name, const std::string& description,
                 OmPtrArray<std::string>& variable, bool mandatory);
    OmParamValue(const OmParamValue& other) = default;
    OmParamValue& operator=(const OmParamValue& other) = default;
    ~OmParamValue() override;

    bool operator==(const OmParamValue& other) const { return OmParamBase::operator==(other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int validate() override;

    // "[name]", "name...", "[name...]" for the usage line.
    std::string get_usage() const;
    std::string get_formatted_details(const std::string& indent, int width,
                                      const std::string& separator) const;
};
