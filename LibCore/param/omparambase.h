// One named program parameter: its values with the source that supplied
// them, a change stamp, and bindings to the caller's variables. Options,
// positional values and the groups of the command-line grammar derive from it.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class OmParamBase
{
public:
    OmParamBase();
    OmParamBase(const std::string& name, const std::string& description, bool multiple,
                bool mandatory);
    OmParamBase(const OmParamBase& other);
    OmParamBase& operator=(const OmParamBase& other);
    virtual ~OmParamBase();

    bool operator==(const OmParamBase& other) const;
    bool operator!=(const OmParamBase& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int validate();

    const std::string& get_name() const;
    const std::string& get_description() const;
    const std::string& get_latest_source() const;
    int get_nvalues() const;
    const std::string& get_value(int index) const;
    bool allow_multiple() const;
    bool is_mandatory() const;
    bool get_hidden() const;
    void set_hidden(bool hidden);

    // A value from a source other than the latest replaces every value held;
    // values from the same source accumulate on a multi-valued parameter.
    void set_value(const std::string& value, const std::string& source);
    void set_environment_variable(const std::string& variable);
    void clear_values();

    // Tagged entries ("tag=value") of a multi-valued parameter.
    int set_tag_value(const std::string& tag, const std::string& value);
    std::string get_tag_value(const std::string& tag) const;
    bool has_tag(const std::string& tag) const;

    // One "name=value" line per value.
    int write_values(std::ostream& os) const;
    void assign_values() const;

    bool modified_since(std::int64_t stamp) const { return m_updateStamp > stamp; }
    std::int64_t get_update_stamp() const { return m_updateStamp; }
    static std::int64_t get_update_count();
    void mark_update();

    static const std::string C_EmptyString;
    static const std::string C_System;
    static const int C_NameSpacing = 25;

protected:
    void set_flags(bool multiple, bool mandatory);
    void set_name(const std::string& name);
    void set_description(const std::string& description);

    std::string* m_boundString = nullptr;
    OmPtrArray<std::string>* m_boundArray = nullptr;
    bool* m_boundFlag = nullptr;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::int64_t m_updateStamp = 0;
};

std::ostream& operator<<(std::ostream& os, const OmParamBase& param);

// Splits "tag=value" at the first "="; the value ends at the first newline.
// An entry without "=" gives the empty tag and the whole entry as value.
void om_param_tag_value(const std::string& entry, std::string& tag, std::string& value);

// Settings whose values must never be shown (cloud tokens, client secrets):
// dumps and messages print their names only.
bool om_param_is_secret(const std::string& tag);
// A value of the named parameter as it may be shown: the value itself, the
// tag alone for a tagged entry of a secret setting, empty for a secret option.
std::string om_param_shown_value(const std::string& name, const std::string& value);
