// A named list of switches that belong together; its name heads a block of
// the usage text.
#pragma once

#include "omparamoption.h"

class OmParamSet;

class OmParamOptionGroup : public OmParamBase
{
public:
    OmParamOptionGroup();
    OmParamOptionGroup(const std::string& name, const std::string& description);
    OmParamOptionGroup(const OmParamOptionGroup& other);
    OmParamOptionGroup& operator=(const OmParamOptionGroup& other);
    ~OmParamOptionGroup() override;

    bool operator==(const OmParamOptionGroup& other) const;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int validate() override;

    void add_option(const OmParamOption& option);
    int get_noptions() const { return m_option.size(); }
    // The index is not checked here: it must lie between 0 and get_noptions() - 1.
    OmParamOption& get_option(int index) const { return *m_option[index]; }
    // Compares the main name, not the equivalent, and gives null when none fits. The pointer leads
    // to the group's own option, not to a copy.
    OmParamOption* get_option_by_name(const std::string& name) const;
    void get_all_options(OmParamSet& set) const;
    void display_usage(std::ostream& os) const;

private:
    // add_option fills this with objects made by new and the destructor is defaulted, so freeing
    // them is left to the array.
    OmPtrArray<OmParamOption> m_option{true};
};
