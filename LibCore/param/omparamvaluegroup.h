// One mode of the command line: the switch that selects it (none for the
// default mode), its positional values and the option groups it accepts.
#pragma once

#include "omparamoptiongroup.h"
#include "omparamvalue.h"

class OmParamSet;

class OmParamValueGroup : public OmParamOption
{
public:
    OmParamValueGroup();
    OmParamValueGroup(const std::string& name, const std::string& description,
                      const std::string& equivalent = std::string());
    OmParamValueGroup(const std::string& name, const std::string& description, bool& flag,
                      const std::string& equivalent = std::string());
    OmParamValueGroup(const OmParamValueGroup& other);
    OmParamValueGroup& operator=(const OmParamValueGroup& other);
    ~OmParamValueGroup() override;

    bool operator==(const OmParamValueGroup& other) const;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int validate() override;

    void add_value(const OmParamValue& value);
    void add_option_group(const OmParamOptionGroup& group);
    int get_nvalues() const { return m_value.size(); }
    OmParamValue& get_value_by_index(int index) const { return *m_value[index]; }
    int get_noption_groups() const { return m_optionGroup.size(); }
    OmParamOptionGroup& get_option_group_by_index(int index) const { return *m_optionGroup[index]; }
    OmParamOption* get_option_by_name(const std::string& name) const;
    OmParamValue* get_value_by_name(const std::string& name) const;
    void get_all_options(OmParamSet& set) const;

    // Parses this mode's words (the mode switch already removed), storing
    // into both sets; words are removed as they are used.
    int parse_cmdline(OmPtrArray<std::string>& words, OmParamSet& set, OmParamSet& ownset) const;
    void display_usage(const std::string& program, std::ostream& os) const;

private:
    // False when the value was refused; result then holds what raising gave.
    bool store_option(const OmParamOption& option, const std::string& word,
                      const std::string& value, OmParamSet& set, OmParamSet& ownset,
                      int& result) const;

    OmPtrArray<OmParamValue> m_value{true};
    OmPtrArray<OmParamOptionGroup> m_optionGroup{true};
};
