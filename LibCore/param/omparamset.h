// A flat set of parameter copies with unique names, through which parsed
// values are stored and finally handed to the bound variables.
#pragma once

#include "omparambase.h"

class OmParamSet
{
public:
    OmParamSet();
    OmParamSet(const OmParamSet& other);
    OmParamSet& operator=(const OmParamSet& other);
    virtual ~OmParamSet();

    bool operator==(const OmParamSet& other) const;
    bool operator!=(const OmParamSet& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Keeps the first parameter of a name; a later one of the same name is ignored.
    void add_parameter(const OmParamBase& parameter);
    OmParamBase* get_param_by_name(const std::string& name) const;
    OmParamBase* get_param_by_index(int index) const;
    int get_nparameters() const;
    void set_value(const std::string& name, const std::string& value, const std::string& source);
    void assign_values() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmParamSet& set);
