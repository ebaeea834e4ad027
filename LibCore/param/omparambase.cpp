#include "omparambase.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/extract.h"
#include "omparam.h"

#include "LibCore/omdump.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <ostream>

namespace
{

std::atomic<std::int64_t> g_updateCounter{0};

std::string lower(std::string text)
{
    for (char& c : text) {
        c = om_ascii_tolower(c);
    }
    return text;
}

} // namespace

const std::string OmParamBase::C_EmptyString;
const std::string OmParamBase::C_System = "System";

struct OmParamBase::Impl {
    std::string name;
    std::string description;
    std::string latestSource;
    bool multipleValues = false;
    bool mandatory = false;
    bool hidden = false;
    OmPtrArray<std::string> value{true};
};

OmParamBase::OmParamBase() : impl(std::make_unique<Impl>())
{
    set_defaults(true);
}

OmParamBase::OmParamBase(const std::string& name, const std::string& description, bool multiple,
                         bool mandatory)
    : impl(std::make_unique<Impl>())
{
    set_defaults(true);
    impl->name = name;
    impl->description = description;
    impl->multipleValues = multiple;
    impl->mandatory = mandatory;
}

OmParamBase::OmParamBase(const OmParamBase& other) : impl(std::make_unique<Impl>())
{
    *this = other;
}

OmParamBase& OmParamBase::operator=(const OmParamBase& other)
{
    if (this != &other) {
        m_boundString = other.m_boundString;
        m_boundArray = other.m_boundArray;
        m_boundFlag = other.m_boundFlag;
        impl->name = other.impl->name;
        impl->description = other.impl->description;
        impl->latestSource = other.impl->latestSource;
        impl->multipleValues = other.impl->multipleValues;
        impl->mandatory = other.impl->mandatory;
        impl->hidden = other.impl->hidden;
        impl->value = other.impl->value;
    }
    mark_update();
    return *this;
}

OmParamBase::~OmParamBase() = default;

bool OmParamBase::operator==(const OmParamBase& other) const
{
    return impl->name == other.impl->name && impl->description == other.impl->description &&
           impl->latestSource == other.impl->latestSource &&
           impl->multipleValues == other.impl->multipleValues &&
           impl->mandatory == other.impl->mandatory && impl->hidden == other.impl->hidden &&
           impl->value == other.impl->value;
}

void OmParamBase::set_defaults(bool)
{
    impl->name.clear();
    impl->description.clear();
    impl->latestSource.clear();
    impl->multipleValues = false;
    impl->mandatory = false;
    impl->hidden = false;
    impl->value.clear();
    m_boundString = nullptr;
    m_boundArray = nullptr;
    m_boundFlag = nullptr;
    mark_update();
}

std::ostream& OmParamBase::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamBase", os, indent);
    d.add("m_boundString", static_cast<const void*>(m_boundString));
    d.add("m_boundArray", static_cast<const void*>(m_boundArray));
    d.add("m_boundFlag", static_cast<const void*>(m_boundFlag));
    d.add_entry("impl->m_name", impl->name);
    d.add_entry("impl->m_description", impl->description);
    d.add_entry("impl->m_latestSource", impl->latestSource);
    d.add("impl->m_multipleValues", impl->multipleValues);
    d.add("impl->m_mandatory", impl->mandatory);
    d.add("impl->m_hidden", impl->hidden);
    for (int i = 0; i < impl->value.size(); ++i) {
        d.add_entry("impl->m_value", om_param_shown_value(impl->name, *impl->value[i]), i);
    }
    d.add("m_updateStamp", m_updateStamp);
    return os;
}

int OmParamBase::validate()
{
    return OmErrC_ok;
}

const std::string& OmParamBase::get_name() const
{
    return impl->name;
}
const std::string& OmParamBase::get_description() const
{
    return impl->description;
}
const std::string& OmParamBase::get_latest_source() const
{
    return impl->latestSource;
}
int OmParamBase::get_nvalues() const
{
    return impl->value.size();
}

const std::string& OmParamBase::get_value(int index) const
{
    if (index < 0 || index >= impl->value.size()) {
        return C_EmptyString;
    }
    return *impl->value[index];
}

bool OmParamBase::allow_multiple() const
{
    return impl->multipleValues;
}
bool OmParamBase::is_mandatory() const
{
    return impl->mandatory;
}
bool OmParamBase::get_hidden() const
{
    return impl->hidden;
}
void OmParamBase::set_hidden(bool hidden)
{
    impl->hidden = hidden;
}

void OmParamBase::set_flags(bool multiple, bool mandatory)
{
    impl->multipleValues = multiple;
    impl->mandatory = mandatory;
}

void OmParamBase::set_name(const std::string& name)
{
    impl->name = name;
}
void OmParamBase::set_description(const std::string& description)
{
    impl->description = description;
}

void OmParamBase::set_value(const std::string& value, const std::string& source)
{
    const std::string first = impl->value.empty() ? std::string() : *impl->value[0];
    if (source != impl->latestSource || !impl->multipleValues) {
        impl->value.clear();
    }
    impl->latestSource = source;
    impl->value.push_back(new std::string(value));
    if (impl->value.size() == 1 && *impl->value[0] == first) {
        return;
    }
    mark_update();
}

void OmParamBase::set_environment_variable(const std::string& variable)
{
    const char* text = std::getenv(variable.c_str());
    if (text == nullptr) {
        return;
    }
    impl->value.push_back(new std::string(text));
    impl->latestSource = "Environment";
    mark_update();
}

void OmParamBase::clear_values()
{
    impl->value.clear();
    impl->latestSource.clear();
}

int OmParamBase::set_tag_value(const std::string& tag, const std::string& value)
{
    if (!impl->multipleValues) {
        return omerror(OmParam::OmErrC_ParamInvalid, OMLOC,
                       "Attempting to set tag %s, value %s on single value param %s.", tag.c_str(),
                       (om_param_is_secret(tag) ? "" : value.c_str()), impl->name.c_str());
    }
    bool found = false;
    for (int i = 0; i < impl->value.size(); ++i) {
        std::string t;
        std::string v;
        om_param_tag_value(*impl->value[i], t, v);
        if (t != tag) {
            continue;
        }
        found = true;
        const std::string entry = tag + "=" + value;
        if (*impl->value[i] != entry) {
            *impl->value[i] = entry;
            mark_update();
        }
    }
    if (!found) {
        impl->value.push_back(new std::string(tag + "=" + value));
        mark_update();
    }
    return OmErrC_ok;
}

std::string OmParamBase::get_tag_value(const std::string& tag) const
{
    for (const std::string* entry : impl->value) {
        std::string t;
        std::string v;
        om_param_tag_value(*entry, t, v);
        if (t == tag) {
            return v;
        }
    }
    return std::string();
}

bool OmParamBase::has_tag(const std::string& tag) const
{
    for (const std::string* entry : impl->value) {
        std::string t;
        std::string v;
        om_param_tag_value(*entry, t, v);
        if (t == tag) {
            return true;
        }
    }
    return false;
}

int OmParamBase::write_values(std::ostream& os) const
{
    for (const std::string* value : impl->value) {
        os << impl->name << '=' << *value << '\n' << std::flush;
    }
    return OmErrC_ok;
}

void OmParamBase::assign_values() const
{
    if (impl->value.empty()) {
        return;
    }
    if (m_boundString != nullptr) {
        *m_boundString = *impl->value[0];
    }
    if (m_boundArray != nullptr) {
        m_boundArray->clear();
        for (std::string* value : impl->value) {
            m_boundArray->push_back(m_boundArray->is_managed() ? new std::string(*value) : value);
        }
    }
    if (m_boundFlag != nullptr) {
        *m_boundFlag = true;
    }
}

std::int64_t OmParamBase::get_update_count()
{
    return ++g_updateCounter;
}

void OmParamBase::mark_update()
{
    m_updateStamp = get_update_count();
}

std::ostream& operator<<(std::ostream& os, const OmParamBase& param)
{
    return param.dump(os, 0);
}

void om_param_tag_value(const std::string& entry, std::string& tag, std::string& value)
{
    om_tag_value(entry, '=', tag, value);
    const auto nl = value.find('\n');
    if (nl != std::string::npos && entry.find('=') != std::string::npos) {
        value.resize(nl);
    }
}

bool om_param_is_secret(const std::string& tag)
{
    static const char* const secrets[] = {"GoogleAuthToken", "GoogleRefreshToken",
                                          "GoogleAuthExpires"};
    for (const char* s : secrets) {
        if (tag == s) {
            return true;
        }
    }
    // Client secrets, whatever a subsystem names them.
    return lower(tag).find("secret") != std::string::npos;
}

std::string om_param_shown_value(const std::string& name, const std::string& value)
{
    if (om_param_is_secret(name)) {
        return std::string();
    }
    std::string tag;
    std::string v;
    om_param_tag_value(value, tag, v);
    if (!tag.empty() && om_param_is_secret(tag)) {
        return tag;
    }
    return value;
}
