// A command-line switch: one hyphen and a one-letter name or two hyphens and
// a longer name, optionally with a second name and an argument.
#pragma once

#include "omparambase.h"

class OmParamOption : public OmParamBase
{
public:
    OmParamOption();
    OmParamOption(const std::string& name, const std::string& description, bool multiple,
                  bool takes_value, bool mandatory, const std::string& equivalent = std::string());
    OmParamOption(const std::string& name, const std::string& description, std::string& variable,
                  bool mandatory, const std::string& equivalent = std::string());
    OmParamOption(const std::string& name, const std::string& description,
                  OmPtrArray<std::string>& variable, bool mandatory,
                  const std::string& equivalent = std::string());
    OmParamOption(const std::string& name, const std::string& description, bool& variable,
                  const std::string& equivalent = std::string());
    OmParamOption(const OmParamOption& other);
    OmParamOption& operator=(const OmParamOption& other);
    ~OmParamOption() override;

    bool operator==(const OmParamOption& other) const;
    bool operator!=(const OmParamOption& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int validate() override;

    void set_equivalent(const std::string& name) { m_equivalent = name; }
    const std::string& get_equivalent() const { return m_equivalent; }
    bool requires_value() const { return m_setOptionValue; }

    // "-h|--help", "--Editor ARG"; one trailing blank when asked.
    std::string get_switch(bool trailing) const;
    bool match_cmdline(const std::string& word) const;
    // The option name a word stands for; "" when the word is no switch.
    static std::string extract_option(const std::string& word);
    std::string get_formatted_details(const std::string& indent, int width,
                                      const std::string& separator) const;

protected:
    void set_takes_value(bool takes) { m_setOptionValue = takes; }

private:
    bool m_setOptionValue = false;
    std::string m_equivalent;
};

// "-" for a one-letter name, "--" for a longer one, then the name.
std::string om_param_switch_text(const std::string& name);
